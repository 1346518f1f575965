#pragma once
// Deleting and copying the user's files. Neither ever leaves a file half-written.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/base/error.h"

namespace pixolo::system {

// Moves the file to the desktop's trash, so that the user can get it back; where its file
// system has no usable trash, deletes it for good. A directory is refused.
Status delete_file(const std::string& path);

// The file a copy made, as it left it: which file stands at the destination, and the size and
// modification time the copy gave it.
struct CopyStamp {
    std::string path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_seconds = 0, modified_nanoseconds = 0;
    bool operator==(const CopyStamp&) const = default;
};

// Copies a whole regular file, keeping its mode and modification time. The copy is written to
// a temporary file beside the destination and renamed over it only when complete, so a failed
// copy leaves the destination as it was. A copy onto the source itself is refused, and so is a
// source that is no regular file (a FIFO in its place is never waited on). The copy first
// sweeps the destination's folder of what earlier copies, killed half-way, left there.
Result<CopyStamp> copy_file(const std::string& source, const std::string& destination);

// Whether the copy still stands where it was made, as it was made: not removed, replaced or
// written to since.
bool still_as_copied(const CopyStamp& copy);

// A temporary that nothing wrote to for this long is left over from a copy or a save that
// died: a live copy writes to it every block, and the longest it stays quiet is its final
// flush, which on a slow stick can take minutes for a file of gigabytes. Half an hour is well
// past that; a leftover costs only disk space until the next copy or save into its folder.
inline constexpr std::time_t stale_temporary_age = 30 * 60;

// Removes from `directory` the temporaries that died: regular files of this user's, named
// `prefix` and then the six letters or digits a temporary's name ends in, untouched for
// stale_temporary_age before `now`.
void sweep_stale_temporaries(const std::string& directory, std::string_view prefix, std::time_t now);

// The sweep for the temporaries of copies, named as a copy names them.
void sweep_stale_copies(const std::string& directory, std::time_t now);

}  // namespace pixolo::system

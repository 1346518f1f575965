#pragma once
// Sequential text files as the settings file uses them: one value per line, CP932 on disk,
// UTF-8 in memory.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/base/faults.h"

namespace pixolo::system {

// Strings in memory are UTF-8; on disk CP932 (glibc iconv "CP932"), lines ended by CR LF.
std::optional<std::string> cp932_to_utf8(std::string_view bytes);   // nullopt: invalid CP932
std::optional<std::string> utf8_to_cp932(std::string_view utf8);     // nullopt: not representable / invalid UTF-8

// A file opened for reading line by line.
//
// Damage is reported where a sequential reader would meet it: open refuses what cannot be a
// text file at all (not a regular file, larger than the file limit), and read_line refuses the
// line it is asked for (longer than the line limit, holding a NUL byte, invalid CP932). Lines
// past the last one read are never judged.
class TextFile {
public:
    // `op` names the platform operation for fault injection (Operation::read_ini).
    static Result<TextFile> open(const std::string& path, Operation op);

    bool at_end() const;                 // no more bytes to read
    // A refused line is still consumed, so a caller looping until at_end() always finishes.
    Result<std::string> read_line();     // next line without its end, UTF-8

private:
    TextFile() = default;

    std::string content_;
    std::size_t position_ = 0;
};

// Replaces the file with these lines, each ended by CR LF, whole or not at all. Every line is
// converted first, so a text CP932 cannot hold is refused (`other`) before anything is written.
// The bytes go to a temporary file beside the file, reach the disk, and only then take the
// file's place by a rename: at every moment the file is either as it was or complete. The
// file's mode is kept; a file that is a symbolic link keeps its link, and the file it leads to
// is replaced. A file the user may not write is refused (`path_access`) and left as it is; one
// he may write in a folder that takes no new name is written over in place. On failure no
// temporary is left behind, and the temporaries of saves that died are swept as a copy sweeps
// its own. `op` names the platform operation for fault injection (Operation::save).
Status replace_text_file(const std::string& path, const std::vector<std::string>& lines, Operation op);

}  // namespace pixolo::system

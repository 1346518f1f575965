#pragma once
// Listing directories as the file and directory lists show them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/name_list.h"
#include "platform/system/natural_order.h"

namespace pixolo::system {

// A file-name mask with * and ?, matched regardless of letter case.
bool mask_matches(std::string_view mask, std::string_view name);

// Masks separated by ";", each looked at once: a folder of a million names is matched a name
// at a time, against masks that are most often a star and an ending, as "*.BMP".
class NamePattern {
public:
    explicit NamePattern(std::string_view pattern);
    // Whether the name matches any mask of the pattern.
    bool matches(std::string_view name) const;

private:
    struct Mask {
        std::string text;  // an ending: folded, without its star
        bool is_ending;
    };
    std::vector<Mask> masks_;
};

// Whether the name matches any mask of the pattern, masks separated by ";".
bool pattern_matches(std::string_view pattern, std::string_view name);

// Names of the regular files in `directory` that match any mask of `pattern` (masks
// separated by ";"), and with `executables` also those the user may run, in natural order.
// Hidden (dot) files are left out; an unreadable directory lists nothing.
NameList list_files(const std::string& directory, std::string_view pattern, bool executables = false);

// What a directory's entries were when it was looked at. Adding, removing or renaming an
// entry moves the directory's modification time; a time younger than the coarsest step file
// systems keep (two seconds) could still be shared by a change to come, so such a directory
// has no settled stamp, and is read again every time it is listed.
struct DirectoryStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t seconds = 0, nanoseconds = 0;
    bool operator==(const DirectoryStamp&) const = default;
};
std::optional<DirectoryStamp> settled_stamp(const std::string& directory);

// A file list's last listing, kept while its directory stands as it was listed.
class FileListing {
public:
    // What list_files gives, or nothing when the last call listed the same directory with
    // the same pattern and the directory has not changed since: those names still hold.
    // Lists with executables are always listed anew, since a file's mode can change
    // without its directory.
    std::optional<NameList> fresh_names(const std::string& directory, std::string_view pattern, bool executables);

private:
    struct Listed {
        std::string directory, pattern;
        DirectoryStamp stamp;
        bool operator==(const Listed&) const = default;
    };

    std::optional<Listed> listed_;
};

// Names of the subdirectories of `directory`, in natural order, hidden ones left out.
NameList list_directories(const std::string& directory);

// The directory path, then the separator unless the path already ends with it, then the name.
std::string build_path(std::string_view directory, std::string_view name);

// The path without its last component; a root stays itself.
std::string parent_directory(std::string_view path);

}  // namespace pixolo::system

#pragma once
// Listing directories as the file and directory lists show them.

#include <string>
#include <string_view>
#include <vector>

namespace pixolo::system {

// The order users expect of a file manager: letter case ignored, runs of digits compared as
// numbers (IMG2 before IMG10), and the exact bytes as the last word so the order is total.
bool natural_less(std::string_view a, std::string_view b);

// A file-name mask with * and ?, matched regardless of letter case.
bool mask_matches(std::string_view mask, std::string_view name);

// Names of the regular files in `directory` that match any mask of `pattern` (masks
// separated by ";"), and with `executables` also those the user may run, in natural order.
// Hidden (dot) files are left out; an unreadable directory lists nothing.
std::vector<std::string> list_files(const std::string& directory, std::string_view pattern,
                                    bool executables = false);

// Names of the subdirectories of `directory`, in natural order, hidden ones left out.
std::vector<std::string> list_directories(const std::string& directory);

// The directory path, then the separator unless the path already ends with it, then the name.
std::string build_path(std::string_view directory, std::string_view name);

// The path without its last component; a root stays itself.
std::string parent_directory(std::string_view path);

}  // namespace pixolo::system

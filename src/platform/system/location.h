#pragma once
// What a path given to the program names: a folder to browse, or a file in one.

#include <string>
#include <string_view>
#include <variant>

namespace pixolo::system {

struct Location {
    std::string folder;     // absolute, with links and ".." resolved as the system resolves them
    std::string file_name;  // the file's name in that folder; empty when the path names the folder
};

// The folder or file `path` names, a relative path taken from the current directory; or,
// when it names neither a folder the program can list nor a regular file it can read in
// one, the reason in the system's words ("No such file or directory").
std::variant<Location, std::string> locate(const std::string& path);

// Makes the user's configuration folder of `program` the current directory of the process:
// $XDG_CONFIG_HOME/PROGRAM, or ~/.config/PROGRAM where that variable is unset or relative (the
// base directory rules ignore a relative one), made for the user alone where missing. Gives
// the folder, or why it cannot be entered in the system's words.
std::variant<Location, std::string> enter_config_folder(std::string_view program);

}  // namespace pixolo::system

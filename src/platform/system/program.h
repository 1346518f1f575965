#pragma once
// Finding and starting external programs, without a shell.

#include <optional>
#include <string>
#include <vector>

namespace pixolo::system {

// The executable a program word names, as starting it would find it: a word with a
// separator is a path, any other word is looked up on PATH.
std::optional<std::string> find_program(const std::string& word);

// The words of a program setting: split at blanks, double quotes group, nothing expanded.
std::vector<std::string> split_command(const std::string& command);

}  // namespace pixolo::system

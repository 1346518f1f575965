#pragma once
// The words of a scenario line: blanks separate them, double quotes group them, and
// \" \\ \n \r \t \xHH are escapes inside quotes.

#include <optional>
#include <string>
#include <vector>

namespace pixolo::scenario {

// The words of a line, or nothing with `error` set when its quoting is broken.
std::optional<std::vector<std::string>> split_words(const std::string& line, std::string& error);

// Replaces $ROOT, $SEP and ${NAME}; `error` names an environment variable that is unset.
std::optional<std::string> expand(const std::string& word, const std::string& root, std::string& error);

}  // namespace pixolo::scenario

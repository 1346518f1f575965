#include "platform/system/program.h"

#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/directory.h"

namespace pixolo::system {

namespace {

bool is_executable_file(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> find_program(const std::string& word)
{
    if (word.empty())
        return std::nullopt;
    if (word.find('/') != std::string::npos)
        return is_executable_file(word) ? std::optional(word) : std::nullopt;
    const char* search = std::getenv("PATH");
    std::string_view directories = search ? search : "/usr/bin:/bin";
    while (true) {
        const auto colon = directories.find(':');
        const auto directory = directories.substr(0, colon);
        const std::string candidate = build_path(directory.empty() ? "." : directory, word);
        if (is_executable_file(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return std::nullopt;
        directories.remove_prefix(colon + 1);
    }
}

std::vector<std::string> split_command(const std::string& command)
{
    std::vector<std::string> words;
    std::string word;
    bool in_word = false, quoted = false;
    for (const char c : command) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (c == ' ' && !quoted) {
            if (in_word)
                words.push_back(std::move(word));
            word.clear();
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (in_word)
        words.push_back(std::move(word));
    return words;
}

}  // namespace pixolo::system

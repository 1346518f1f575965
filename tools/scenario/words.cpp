#include "words.h"

#include <cstdlib>

namespace pixolo::scenario {

namespace {

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the escape after a backslash at line[i]; advances i past it.
bool read_escape(const std::string& line, std::size_t& i, std::string& word)
{
    if (++i >= line.size())
        return false;
    switch (line[i]) {
    case '"': word += '"'; break;
    case '\\': word += '\\'; break;
    case 'n': word += '\n'; break;
    case 'r': word += '\r'; break;
    case 't': word += '\t'; break;
    case 'x': {
        if (i + 2 >= line.size())
            return false;
        const int high = hex_digit(line[i + 1]), low = hex_digit(line[i + 2]);
        if (high < 0 || low < 0)
            return false;
        word += static_cast<char>(high * 16 + low);
        i += 2;
        break;
    }
    default:
        return false;
    }
    ++i;
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> split_words(const std::string& line, std::string& error)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return words;
        std::string word;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') {
                if (line[i] != '\\')
                    word += line[i++];
                else if (!read_escape(line, i, word)) {
                    error = "bad escape in quoted word";
                    return std::nullopt;
                }
            }
            if (i >= line.size()) {
                error = "unterminated quote";
                return std::nullopt;
            }
            ++i;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                word += line[i++];
        }
        words.push_back(std::move(word));
    }
}

std::optional<std::string> expand(const std::string& word, const std::string& root, std::string& error)
{
    std::string out;
    for (std::size_t i = 0; i < word.size();) {
        if (word.compare(i, 5, "$ROOT") == 0) {
            out += root;
            i += 5;
        } else if (word.compare(i, 4, "$SEP") == 0) {
            out += '/';
            i += 4;
        } else if (word.compare(i, 2, "${") == 0 && word.find('}', i) != std::string::npos) {
            const auto close = word.find('}', i);
            const std::string name = word.substr(i + 2, close - i - 2);
            const char* value = std::getenv(name.c_str());
            if (!value) {
                error = "environment variable " + name + " is not set";
                return std::nullopt;
            }
            out += value;
            i = close + 1;
        } else {
            out += word[i++];
        }
    }
    return out;
}

}  // namespace pixolo::scenario

#include "platform/system/directory.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pixolo::system {

namespace {

// File names are compared byte by byte; only ASCII letters have a case to ignore.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Compares the digit runs starting at a[i] and b[j] by value and advances past them.
int compare_numbers(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j)
{
    while (i < a.size() && a[i] == '0')
        ++i;
    while (j < b.size() && b[j] == '0')
        ++j;
    const std::size_t start_a = i, start_b = j;
    while (i < a.size() && is_digit(a[i]))
        ++i;
    while (j < b.size() && is_digit(b[j]))
        ++j;
    const auto digits_a = a.substr(start_a, i - start_a);
    const auto digits_b = b.substr(start_b, j - start_b);
    if (digits_a.size() != digits_b.size())
        return digits_a.size() < digits_b.size() ? -1 : 1;
    return digits_a.compare(digits_b);
}

int natural_compare(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (is_digit(a[i]) && is_digit(b[j])) {
            if (const int order = compare_numbers(a, i, b, j))
                return order;
            continue;
        }
        const char x = fold(a[i++]), y = fold(b[j++]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

enum class EntryType { file, directory, other };

// The entry's type as the directory reports it, asking the file itself only where the
// directory does not say (some file systems) or the entry is a link.
EntryType type_of(int directory, const dirent& entry)
{
    if (entry.d_type == DT_REG)
        return EntryType::file;
    if (entry.d_type == DT_DIR)
        return EntryType::directory;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK)
        return EntryType::other;
    struct stat info {};
    if (fstatat(directory, entry.d_name, &info, 0) != 0)
        return EntryType::other;
    return S_ISREG(info.st_mode) ? EntryType::file : S_ISDIR(info.st_mode) ? EntryType::directory : EntryType::other;
}

// A key whose byte order is the natural order of the names: each character folded, bytes
// turned so that comparing them unsigned orders them as natural_compare does (as char), and
// a run of digits written as a marker that sorts where digits do, its length without leading
// zeros, then those digits, so runs compare by value.
std::string natural_key(std::string_view name)
{
    constexpr auto turned = [](char c) { return static_cast<char>(static_cast<unsigned char>(c) ^ 0x80); };
    std::string key;
    key.reserve(name.size() + 4);
    for (std::size_t i = 0; i < name.size();) {
        if (!is_digit(name[i])) {
            key += turned(fold(name[i++]));
            continue;
        }
        while (i < name.size() && name[i] == '0')
            ++i;
        const std::size_t start = i;
        while (i < name.size() && is_digit(name[i]))
            ++i;
        key += turned('0');
        key += static_cast<char>(i - start);  // a name is at most 255 bytes
        key.append(name.substr(start, i - start));
    }
    return key;
}

// Sorts the names in natural order, each name's key made once rather than at every
// comparison: in a folder of 100,000 files the comparisons are millions.
void sort_naturally(std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& name : names)
        keyed.emplace_back(natural_key(name), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

bool runnable(const std::string& directory, std::string_view name)
{
    return access(build_path(directory, name).c_str(), X_OK) == 0;
}

template <class Keep>
std::vector<std::string> list_entries(const std::string& path, Keep keep)
{
    std::vector<std::string> names;
    DIR* directory = opendir(path.c_str());
    if (!directory)
        return names;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with('.') && keep(type_of(dirfd(directory), *entry), name))
            names.emplace_back(name);
    }
    closedir(directory);
    sort_naturally(names);
    return names;
}

}  // namespace

bool natural_less(std::string_view a, std::string_view b)
{
    const int order = natural_compare(a, b);
    return order != 0 ? order < 0 : a < b;
}

bool mask_matches(std::string_view mask, std::string_view name)
{
    // Backtracking over the last star keeps this linear in practice and never recursive.
    std::size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            star = m++;
            resume = n;
        } else if (m < mask.size() && (mask[m] == '?' || fold(mask[m]) == fold(name[n]))) {
            ++m, ++n;
        } else if (star != std::string_view::npos) {
            m = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size() && !mask.empty();
}

bool pattern_matches(std::string_view pattern, std::string_view name)
{
    while (true) {
        const auto end = pattern.find(';');
        if (mask_matches(pattern.substr(0, end), name))
            return true;
        if (end == std::string_view::npos)
            return false;
        pattern.remove_prefix(end + 1);
    }
}

std::vector<std::string> list_files(const std::string& directory, std::string_view pattern, bool executables)
{
    return list_entries(directory, [&](EntryType type, std::string_view name) {
        return type == EntryType::file &&
               (pattern_matches(pattern, name) || (executables && runnable(directory, name)));
    });
}

std::optional<FileListing::Stamp> FileListing::settled_stamp(const std::string& directory)
{
    constexpr std::int64_t coarsest_step = 2;  // seconds
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0)
        return std::nullopt;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (info.st_mtim.tv_sec + coarsest_step >= now.tv_sec)
        return std::nullopt;
    return Stamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

std::optional<std::vector<std::string>> FileListing::fresh_names(const std::string& directory,
                                                                 std::string_view pattern, bool executables)
{
    // The stamp is taken before listing: a change made while listing moves it past this one.
    const auto stamp = executables ? std::nullopt : settled_stamp(directory);
    const auto asked = stamp ? std::optional<Listed>({directory, std::string(pattern), *stamp}) : std::nullopt;
    if (asked && asked == listed_)
        return std::nullopt;
    listed_ = asked;
    return list_files(directory, pattern, executables);
}

std::vector<std::string> list_directories(const std::string& directory)
{
    return list_entries(directory, [](EntryType type, std::string_view) { return type == EntryType::directory; });
}

std::string build_path(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    if (!path.ends_with('/'))
        path += '/';
    path += name;
    return path;
}

std::string parent_directory(std::string_view path)
{
    while (path.size() > 1 && path.ends_with('/'))
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

}  // namespace pixolo::system

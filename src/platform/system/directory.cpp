#include "platform/system/directory.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pixolo::system {

namespace {

// Masks are matched byte by byte; only ASCII letters have a case to ignore.
char fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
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

// Sorts the names in natural order, each name folded once rather than at every comparison:
// in a folder of 100,000 files the comparisons are millions.
void sort_naturally(std::vector<std::string>& names)
{
    std::vector<std::pair<std::u32string, std::string>> folded;
    folded.reserve(names.size());
    for (auto& name : names)
        folded.emplace_back(folded_name(name), std::move(name));
    std::sort(folded.begin(), folded.end(), [](const auto& a, const auto& b) {
        const int order = compare_folded(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;
    });
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = std::move(folded[i].second);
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

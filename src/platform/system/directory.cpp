#include "platform/system/directory.h"

#include <algorithm>
#include <ctime>
#include <dirent.h>
#include <malloc.h>
#include <memory>
#include <mutex>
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

bool runnable(const std::string& directory, std::string_view name)
{
    return access(build_path(directory, name).c_str(), X_OK) == 0;
}

// A directory's regular files and subdirectories as one read found them, hidden ones left
// out, each in natural order: each name's key is made once, not at every comparison, for in
// a folder of a million files the comparisons are tens of millions, and names are sorted in
// batches while the directory is still being read.
struct DirectoryRead {
    NameList files, directories;
};

DirectoryRead read_entries(const std::string& path)
{
    DIR* directory = opendir(path.c_str());
    if (!directory)
        return {};
    NameSorter files(natural_key), directories(natural_key);
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with('.'))
            continue;
        const EntryType type = type_of(dirfd(directory), *entry);
        if (type != EntryType::other)
            (type == EntryType::file ? files : directories).add(name);
    }
    closedir(directory);
    return {files.sorted(), directories.sorted()};
}

// Sorting a large folder's names leaves tens of megabytes of keys and orders freed amid the
// heap, where the allocator keeps them; they are handed back to the system at once.
void give_back_freed_memory(std::size_t names)
{
    constexpr std::size_t many_names = 10'000;
    if (names >= many_names)
        malloc_trim(0);
}

// The directory as last read, while it stands as it was: the directory list and the file
// list that show one directory, and a file list given another pattern, share one read. The
// lists keep what they show, sharing its names' bytes; this keeps the last read alone.
std::shared_ptr<const DirectoryRead> read_directory(const std::string& path)
{
    struct LastRead {
        std::string path;
        DirectoryStamp stamp;
        std::shared_ptr<const DirectoryRead> read;
    };
    static std::mutex lock;
    static LastRead last;
    const auto stamp = settled_stamp(path);
    const std::lock_guard guard(lock);
    if (stamp && last.read && last.path == path && last.stamp == *stamp)
        return last.read;
    auto read = std::make_shared<const DirectoryRead>(read_entries(path));
    last = stamp ? LastRead{path, *stamp, read} : LastRead{};
    give_back_freed_memory(read->files.size() + read->directories.size());
    return read;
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

NamePattern::NamePattern(std::string_view pattern)
{
    while (true) {
        const std::string_view mask = pattern.substr(0, pattern.find(';'));
        if (mask.starts_with('*') && mask.find_first_of("*?", 1) == std::string_view::npos) {
            std::string ending(mask.substr(1));
            std::ranges::transform(ending, ending.begin(), fold);
            masks_.push_back({std::move(ending), true});
        } else {
            masks_.push_back({std::string(mask), false});
        }
        if (mask.size() == pattern.size())
            return;
        pattern.remove_prefix(mask.size() + 1);
    }
}

bool NamePattern::matches(std::string_view name) const
{
    return std::ranges::any_of(masks_, [name](const Mask& mask) {
        if (!mask.is_ending)
            return mask_matches(mask.text, name);
        return name.size() >= mask.text.size() &&
               std::equal(mask.text.rbegin(), mask.text.rend(), name.rbegin(),
                          [](char ending, char c) { return ending == fold(c); });
    });
}

bool pattern_matches(std::string_view pattern, std::string_view name) { return NamePattern(pattern).matches(name); }

NameList list_files(const std::string& directory, std::string_view pattern, bool executables)
{
    const NamePattern masks(pattern);
    return read_directory(directory)->files.filtered([&](std::string_view name) {
        return masks.matches(name) || (executables && runnable(directory, name));
    });
}

std::optional<DirectoryStamp> settled_stamp(const std::string& directory)
{
    constexpr std::int64_t coarsest_step = 2;  // seconds
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0)
        return std::nullopt;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    if (info.st_mtim.tv_sec + coarsest_step >= now.tv_sec)
        return std::nullopt;
    return DirectoryStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                          static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
}

std::optional<NameList> FileListing::fresh_names(const std::string& directory, std::string_view pattern,
                                                bool executables)
{
    // The stamp is taken before listing: a change made while listing moves it past this one.
    const auto stamp = executables ? std::nullopt : settled_stamp(directory);
    const auto asked = stamp ? std::optional<Listed>({directory, std::string(pattern), *stamp}) : std::nullopt;
    if (asked && asked == listed_)
        return std::nullopt;
    listed_ = asked;
    return list_files(directory, pattern, executables);
}

NameList list_directories(const std::string& directory) { return read_directory(directory)->directories; }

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

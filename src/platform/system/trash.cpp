#include "platform/system/trash.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/base/posix.h"
#include "platform/system/directory.h"

namespace pixolo::system {

namespace {

// A trash directory, which holds files/ and info/. A trash at the top of a file system records
// where its files came from relative to that top; the home trash records absolute paths.
struct Trash {
    std::string directory;
    std::string top;  // empty for the home trash
};

// The file to trash: its directory with every link resolved, and its own name, which is not
// resolved: a link is trashed as the link.
struct Origin {
    std::string directory;
    std::string name;
    dev_t device;

    std::string path() const { return build_path(directory, name); }
};

std::optional<Origin> origin_of(const std::string& path)
{
    const auto slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = path.substr(slash + 1);
    const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(directory.c_str(), nullptr), &std::free);
    struct stat info {};
    if (!resolved || name.empty() || name == "." || name == ".." || lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    return Origin{resolved.get(), name, info.st_dev};
}

// $XDG_DATA_HOME/Trash, else $HOME/.local/share/Trash. The base directory rules say to ignore a
// relative path in either variable; with neither there is no home trash, and certainly none
// in the current directory.
std::optional<std::string> home_trash_directory()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return build_path(data, "Trash");
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return build_path(home, ".local/share/Trash");
    return std::nullopt;
}

// The file system a directory lies on, or will lie on once made: that of its nearest existing
// ancestor.
std::optional<dev_t> file_system_of(std::string directory)
{
    for (struct stat info {};; directory = parent_directory(directory)) {
        if (stat(directory.c_str(), &info) == 0)
            return info.st_dev;
        if (directory == "/")
            return std::nullopt;
    }
}

// The top of the origin's file system: its highest ancestor on the same device.
std::string top_directory(const Origin& origin)
{
    std::string top = origin.directory;
    for (struct stat info {}; top != "/"; top = parent_directory(top)) {
        const std::string up = parent_directory(top);
        if (stat(up.c_str(), &info) != 0 || info.st_dev != origin.device)
            break;
    }
    return top;
}

// An administrator's shared trash: a real directory, no link, with the sticky bit, so that
// users can make their own directories in it but not remove each other's.
bool shared_trash_allowed(const std::string& directory)
{
    struct stat info {};
    return lstat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0;
}

// A user's trash at the top of a file system, made if missing: a real directory, no link, and
// the user's own, since anyone who can write the top directory could have put it there.
bool own_directory(const std::string& directory)
{
    struct stat info {};
    if (lstat(directory.c_str(), &info) != 0 && (errno != ENOENT || ::mkdir(directory.c_str(), 0700) != 0 ||
                                                  lstat(directory.c_str(), &info) != 0))
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid();
}

bool make_directory(const std::string& directory) { return ::mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST; }

bool prepare(const Trash& trash)
{
    const bool ready = trash.top.empty() ? make_directories(trash.directory) : own_directory(trash.directory);
    return ready && make_directory(build_path(trash.directory, "files")) &&
           make_directory(build_path(trash.directory, "info"));
}

// The trashes that may take the origin, in the order they are tried.
std::vector<Trash> trashes_for(const Origin& origin)
{
    if (const auto home = home_trash_directory(); home && file_system_of(*home) == origin.device)
        return {{*home, ""}};
    const std::string top = top_directory(origin);
    const std::string user = std::to_string(geteuid());
    std::vector<Trash> trashes;
    if (const std::string shared = build_path(top, ".Trash"); shared_trash_allowed(shared))
        trashes.push_back({build_path(shared, user), top});
    trashes.push_back({build_path(top, ".Trash-" + user), top});
    return trashes;
}

// Path= is a URI path: every byte but the unreserved ones and the separator percent-encoded,
// so that a name with a line end, blanks, quotes or no valid UTF-8 keeps its exact bytes.
std::string percent_encoded(const std::string& path)
{
    constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 15];
        }
    }
    return encoded;
}

std::string trash_record(const Origin& origin, const Trash& trash)
{
    const std::string path = origin.path();
    const std::string recorded = trash.top.empty() ? path : trash.top == "/" ? path.substr(1) : path.substr(trash.top.size() + 1);
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    char date[32] = {};
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", localtime_r(&now, &local));
    return "[Trash Info]\nPath=" + percent_encoded(recorded) + "\nDeletionDate=" + date + "\n";
}

// The n-th name tried for a file in the trash. The record's name adds ".trashinfo", and both
// must fit a file name, so a very long name is shortened: trash browsers show the name the
// record holds, not this one.
std::string entry_name(const std::string& name, int n)
{
    constexpr std::size_t longest = NAME_MAX - sizeof ".trashinfo" - sizeof ".999999";
    const std::string stem = name.substr(0, longest);
    return n == 1 ? stem : stem + "." + std::to_string(n);
}

enum class Move { done, taken, failed };

// A rename that never replaces what another trash put there first. File systems without
// RENAME_NOREPLACE get a look before the rename instead.
Move move_without_replacing(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return Move::done;
    if (errno == EEXIST)
        return Move::taken;
    struct stat info {};
    if (errno != EINVAL)
        return Move::failed;
    if (lstat(to.c_str(), &info) == 0)
        return Move::taken;
    return ::rename(from.c_str(), to.c_str()) == 0 ? Move::done : Move::failed;
}

bool write_record(int descriptor, const std::string& record)
{
    return write_all(descriptor, record) && fsync(descriptor) == 0;
}

// The record comes first, created with O_EXCL so that two deletes of one name never share it,
// and durable before the file moves: a trashed file is never without its origin.
bool place(const Trash& trash, const Origin& origin)
{
    if (!prepare(trash))
        return false;
    const std::string record = trash_record(origin, trash);
    const std::string info = build_path(trash.directory, "info"), files = build_path(trash.directory, "files");
    for (int n = 1; n <= 999999; ++n) {
        const std::string entry = entry_name(origin.name, n);
        const std::string record_path = build_path(info, entry + ".trashinfo");
        Descriptor out(::open(record_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
        if (!out.valid() && errno == EEXIST)
            continue;
        if (!out.valid())
            return false;
        const Move moved = write_record(out.get(), record) && out.close()
                               ? move_without_replacing(origin.path(), build_path(files, entry))
                               : Move::failed;
        if (moved == Move::done)
            return true;
        ::unlink(record_path.c_str());
        if (moved == Move::failed)
            return false;
    }
    return false;
}

}  // namespace

bool move_to_trash(const std::string& path)
{
    const auto origin = origin_of(path);
    if (!origin)
        return false;
    for (const Trash& trash : trashes_for(*origin))
        if (place(trash, *origin))
            return true;
    return false;
}

}  // namespace pixolo::system

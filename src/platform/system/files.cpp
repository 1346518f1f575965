#include "platform/system/files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/faults.h"
#include "platform/base/posix.h"
#include "platform/system/directory.h"
#include "platform/system/trash.h"

namespace pixolo::system {

namespace {

constexpr std::size_t block_size = 1 << 20;
constexpr std::string_view copy_prefix = ".pixolo-copy-";

bool same_file(const struct stat& a, const std::string& path)
{
    struct stat b {};
    return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

Status copy_content(int from, int to)
{
    std::string block(block_size, '\0');
    while (true) {
        const ssize_t count = ::read(from, block.data(), block.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return last_error();
        if (count == 0)
            return {};
        if (const auto kind = injected_failure(Operation::copy_write))
            return *kind;
        if (const Status written = write_all(to, std::string_view(block.data(), static_cast<std::size_t>(count))); !written)
            return written;
    }
}

// The copy's content and mode, then its times, each made durable before the copy can take the
// target's place. Every block written refreshes the temporary's modification time, which tells
// a sweep in another instance that this copy is alive; the first flush can take long on a slow
// disk, so the source's older time comes only after it, and the second flush has only that
// time to write.
Status write_copy(int from, const struct stat& source, int to)
{
    if (const Status copied = copy_content(from, to); !copied)
        return copied;
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (fchmod(to, source.st_mode & 07777) != 0 || fsync(to) != 0 || futimens(to, times) != 0 || fsync(to) != 0)
        return last_error();
    return {};
}

CopyStamp stamp_of(const std::string& path, const struct stat& file)
{
    return {path, file.st_dev, file.st_ino, file.st_size, file.st_mtim.tv_sec, file.st_mtim.tv_nsec};
}

// Six letters and digits after the prefix, as mkostemp puts them there, and nothing else.
bool is_temporary(std::string_view name, std::string_view prefix)
{
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 6)
        return false;
    name.remove_prefix(prefix.size());
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

}  // namespace

Status delete_file(const std::string& path)
{
    if (const auto kind = injected_failure(Operation::remove))
        return *kind;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return ErrorKind::other;
    // Where no trash can take the file it goes for good, as a delete always did: that is what
    // the user was asked and said yes to.
    if (move_to_trash(path))
        return {};
    return ::unlink(path.c_str()) == 0 ? Status{} : last_error();
}

void sweep_stale_temporaries(const std::string& directory, std::string_view prefix, std::time_t now)
{
    DIR* listing = opendir(directory.c_str());
    if (!listing)
        return;
    const int folder = dirfd(listing);
    while (const dirent* entry = readdir(listing)) {
        struct stat info {};
        if (is_temporary(entry->d_name, prefix) && fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == geteuid() && now - info.st_mtime >= stale_temporary_age)
            unlinkat(folder, entry->d_name, 0);
    }
    closedir(listing);
}

void sweep_stale_copies(const std::string& directory, std::time_t now)
{
    sweep_stale_temporaries(directory, copy_prefix, now);
}

Result<CopyStamp> copy_file(const std::string& source, const std::string& destination)
{
    if (const auto kind = injected_failure(Operation::copy))
        return *kind;
    const auto from = open_regular_file(source);
    if (!from)
        return from.kind();
    if (same_file(from->status, destination))
        return ErrorKind::other;
    const std::string folder = parent_directory(destination);
    sweep_stale_copies(folder, std::time(nullptr));
    std::string temporary = build_path(folder, std::string(copy_prefix) + "XXXXXX");
    Descriptor to(mkostemp(temporary.data(), O_CLOEXEC));
    if (to.get() < 0)
        return last_error();
    Status copied = write_copy(from->descriptor.get(), from->status, to.get());
    struct stat made {};
    if (copied && fstat(to.get(), &made) != 0)
        copied = last_error();
    if (const Status closed = to.close(); copied && !closed)
        copied = closed;
    if (copied && ::rename(temporary.c_str(), destination.c_str()) != 0)
        copied = last_error();
    if (!copied) {
        ::unlink(temporary.c_str());
        return copied.kind();
    }
    // A move removes its source next: the copy's name must be on the disk before that, even
    // when the two folders are on different file systems, each with its own journal.
    flush_directory(folder);
    return stamp_of(destination, made);
}

bool still_as_copied(const CopyStamp& copy)
{
    struct stat now {};
    return ::stat(copy.path.c_str(), &now) == 0 && stamp_of(copy.path, now) == copy;
}

}  // namespace pixolo::system

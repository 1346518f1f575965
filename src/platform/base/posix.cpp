#include "platform/base/posix.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pixolo {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept
{
    if (this != &other) {
        close();
        fd_ = other.release();
    }
    return *this;
}

Descriptor::~Descriptor() { close(); }

int Descriptor::release() { return std::exchange(fd_, -1); }

Status Descriptor::close()
{
    const int fd = release();
    if (fd < 0 || ::close(fd) == 0)
        return {};
    return last_error();
}

Result<RegularFile> open_regular_file(const std::string& path, bool* not_regular)
{
    if (not_regular)
        *not_regular = false;
    // O_NOCTTY: a terminal in the file's place must not become the process's own. On a regular
    // file O_NONBLOCK changes nothing, so the flag can stay.
    RegularFile file{Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)), {}};
    if (!file.descriptor.valid() || fstat(file.descriptor.get(), &file.status) != 0)
        return last_error();
    if (!S_ISREG(file.status.st_mode)) {
        if (not_regular)
            *not_regular = true;
        return ErrorKind::other;
    }
    return file;
}

std::optional<std::size_t> read_at(int fd, void* into, std::size_t count, std::size_t offset)
{
    auto* bytes = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = pread(fd, bytes + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void flush_directory(const std::string& directory)
{
    const Descriptor folder(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid())
        fsync(folder.get());
}

bool make_directories(const std::string& directory)
{
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string part = directory.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0)
        return false;
    errno = S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    return errno == 0;
}

Status write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return last_error();
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

ErrorKind error_kind(int error_number)
{
    switch (error_number) {
    case ENOMEM:
        return ErrorKind::out_of_memory;
    case ENOSPC:
    case EDQUOT:
        return ErrorKind::disk_full;
    case EROFS:
    case EACCES:
    case EPERM:
        return ErrorKind::path_access;
    default:
        return ErrorKind::other;
    }
}

ErrorKind last_error() { return error_kind(errno); }

}  // namespace pixolo

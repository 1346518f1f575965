#include "platform/system/files.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/faults.h"
#include "platform/base/posix.h"
#include "platform/system/directory.h"

namespace pixolo::system {

namespace {

constexpr std::size_t block_size = 1 << 20;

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

// The copy's content, mode and times, made durable before it can take the target's place.
Status write_copy(int from, const struct stat& source, int to)
{
    if (const Status copied = copy_content(from, to); !copied)
        return copied;
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    if (fchmod(to, source.st_mode & 07777) != 0 || futimens(to, times) != 0 || fsync(to) != 0)
        return last_error();
    return {};
}

// Qt names files by QString. A path whose bytes are no UTF-8 would reach it as another name,
// one with replacement characters, and Qt would trash the file of that name if there is one.
bool qt_can_name(const std::string& path) { return QString::fromStdString(path).toStdString() == path; }

// The trash's record of where a file came from: the path's bytes as a URI path.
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

// The freedesktop home trash by our own hand, for the names Qt cannot hold: the file is
// renamed into Trash/files, beside the record of its origin in Trash/info. Only a rename, so
// a file on another file system than the trash is not moved.
bool move_to_home_trash(const std::string& path)
{
    const std::string data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    if (data.empty())
        return false;
    const std::string trash = build_path(data, "Trash");
    const std::string files = build_path(trash, "files"), info = build_path(trash, "info");
    std::error_code failed;
    std::filesystem::create_directories(data, failed);
    for (const std::string& dir : {trash, files, info})
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::time_t now = std::time(nullptr);
    char date[32] = {};
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
    const std::string record = "[Trash Info]\nPath=" + percent_encoded(std::filesystem::absolute(path).string()) +
                               "\nDeletionDate=" + date + "\n";
    for (int n = 1; n <= 1000; ++n) {
        const std::string entry = n == 1 ? name : name + "." + std::to_string(n);
        const std::string record_path = build_path(info, entry + ".trashinfo");
        Descriptor out(::open(record_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (out.get() < 0 && errno == EEXIST)
            continue;
        if (out.get() < 0)
            return false;
        struct stat taken {};
        const std::string target = build_path(files, entry);
        if (::lstat(target.c_str(), &taken) == 0) {
            ::unlink(record_path.c_str());
            continue;
        }
        const bool moved = write_all(out.get(), record) && out.close() &&
                           ::rename(path.c_str(), target.c_str()) == 0;
        if (!moved)
            ::unlink(record_path.c_str());
        return moved;
    }
    return false;
}

}  // namespace

Status delete_file(const std::string& path)
{
    if (const auto kind = injected_failure(Operation::remove))
        return *kind;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return ErrorKind::other;
    if (qt_can_name(path) ? QFile::moveToTrash(QString::fromStdString(path)) : move_to_home_trash(path))
        return {};
    return ::unlink(path.c_str()) == 0 ? Status{} : last_error();
}

Status copy_file(const std::string& source, const std::string& destination)
{
    if (const auto kind = injected_failure(Operation::copy))
        return *kind;
    const Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (from.get() < 0 || fstat(from.get(), &info) != 0)
        return last_error();
    if (!S_ISREG(info.st_mode) || same_file(info, destination))
        return ErrorKind::other;
    std::string temporary = build_path(parent_directory(destination), ".pixolo-copy-XXXXXX");
    Descriptor to(mkostemp(temporary.data(), O_CLOEXEC));
    if (to.get() < 0)
        return last_error();
    Status copied = write_copy(from.get(), info, to.get());
    if (const Status closed = to.close(); copied && !closed)
        copied = closed;
    if (copied && ::rename(temporary.c_str(), destination.c_str()) != 0)
        copied = last_error();
    if (!copied)
        ::unlink(temporary.c_str());
    return copied;
}

}  // namespace pixolo::system

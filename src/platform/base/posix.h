#pragma once
// The POSIX plumbing every file operation shares: a descriptor that closes itself, files
// opened for reading without waiting, writes that go through whole, and the failure kind of a
// system error.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/base/error.h"

namespace pixolo {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;
    ~Descriptor();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release();
    // Closes now, reporting a write error that the system kept until the close.
    Status close();

private:
    int fd_;
};

// A regular file open for reading, with what fstat said of it.
struct RegularFile {
    Descriptor descriptor;
    struct stat status;
};

// Opens a file for reading only if it is a regular file. It never waits: a FIFO in the file's
// place would hold a plain open() until a writer came, so the open is non-blocking and the
// type is tested on the open descriptor, where the name can no longer change. Fails with the
// system's error, or with `other` for what is no regular file; `not_regular` then says which.
Result<RegularFile> open_regular_file(const std::string& path, bool* not_regular = nullptr);

// Reads `count` bytes at `offset`, going on after interruptions and short reads: the number
// read, fewer only where the file ends, or nothing for an error.
std::optional<std::size_t> read_at(int fd, void* into, std::size_t count, std::size_t offset);

// Makes a directory's entries durable, as a rename or a new name in it is only once they
// are. A failure cannot undo what was done in it, and the files are complete either way, so
// it is not reported.
void flush_directory(const std::string& directory);

// Makes the directory and as much of the way to it as is missing, each for the user alone
// (mode 0700, as the desktop's base folders are made). False, errno saying why, when it is not
// a directory afterwards.
bool make_directories(const std::string& directory);

// Writes every byte, going on after interruptions and short writes.
Status write_all(int fd, std::string_view bytes);

// The failure kind of a system error number.
ErrorKind error_kind(int error_number);

// The failure kind of errno as the last system call left it.
ErrorKind last_error();

}  // namespace pixolo

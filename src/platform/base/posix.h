#pragma once
// The POSIX plumbing every file operation shares: a descriptor that closes itself, writes
// that go through whole, and the failure kind of a system error.

#include <string_view>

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

// Writes every byte, going on after interruptions and short writes.
Status write_all(int fd, std::string_view bytes);

// The failure kind of a system error number.
ErrorKind error_kind(int error_number);

// The failure kind of errno as the last system call left it.
ErrorKind last_error();

}  // namespace pixolo

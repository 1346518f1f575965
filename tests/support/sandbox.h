#pragma once
// Real file systems for the file tests: a child process with a mount namespace of its own, in
// which a test can mount a small tmpfs (a second file system, or a disk that fills up), make a
// folder read-only, or go on as another user. Whatever the child mounts ends with it.

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace pixolo::testing {

// What a child found wrong, a line for each check that failed; empty when every check held.
class Findings {
public:
    void expect(bool holds, const std::string& what)
    {
        if (!holds)
            text_ += what + "\n";
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Runs `body` in a child in a private mount namespace and returns what it found, or nothing
// when this system allows no such namespace (mounting needs root, and some containers forbid
// it even then). A child that dies is a finding of its own.
std::optional<std::string> in_mount_namespace(const std::function<void(Findings&)>& body);

// Inside such a child: a tmpfs of `bytes` at `directory`, its top owned by root with `mode`.
bool mount_tmpfs(const std::string& directory, std::size_t bytes, mode_t mode = 0755);

// Inside such a child: the folder as a read-only view of itself.
bool make_read_only(const std::string& directory);

// The user nobody, whom root can become and who owns nothing here.
inline constexpr uid_t other_user = 65534;
inline constexpr gid_t other_group = 65534;

// Inside such a child: the child goes on as `other_user`, for good.
bool become_other_user();

// Runs `body` as a user whom permissions bind: this one when it is not root, else the other
// user in a child of its own (root passes every permission); nothing when no such child can
// be made.
std::optional<std::string> as_bound_user(const std::function<void(Findings&)>& body);

// While it lives, a system call that blocks is interrupted after `seconds`, so a test of
// something that must never wait fails instead of hanging.
class Deadline {
public:
    explicit Deadline(unsigned seconds);
    ~Deadline();
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

}  // namespace pixolo::testing

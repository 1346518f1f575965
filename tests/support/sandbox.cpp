#include "support/sandbox.h"

#include <cerrno>
#include <cstdio>
#include <grp.h>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pixolo::testing {

namespace {

constexpr int no_namespace = 200;

void send(int pipe, const std::string& text)
{
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t count = ::write(pipe, text.data() + sent, text.size() - sent);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        sent += static_cast<std::size_t>(count);
    }
}

std::string receive(int pipe)
{
    std::string text;
    char chunk[4096];
    for (ssize_t count; (count = ::read(pipe, chunk, sizeof chunk)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        text.append(chunk, static_cast<std::size_t>(count));
    }
    return text;
}

}  // namespace

std::optional<std::string> in_mount_namespace(const std::function<void(Findings&)>& body)
{
    int ends[2];
    if (pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(ends[0]);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(no_namespace);
        Findings findings;
        body(findings);
        send(ends[1], findings.text());
        _exit(0);
    }
    ::close(ends[1]);
    std::string findings = receive(ends[0]);
    ::close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return "the child was lost\n";
    if (WIFEXITED(status) && WEXITSTATUS(status) == no_namespace)
        return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        findings += "the child died (status " + std::to_string(status) + ")\n";
    return findings;
}

bool mount_tmpfs(const std::string& directory, std::size_t bytes, mode_t mode)
{
    char mode_text[8];
    std::snprintf(mode_text, sizeof mode_text, "%o", static_cast<unsigned>(mode));
    const std::string options = "size=" + std::to_string(bytes) + ",mode=" + mode_text;
    return mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

bool make_read_only(const std::string& directory)
{
    const char* d = directory.c_str();
    return mount(d, d, nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, d, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool become_other_user()
{
    return setgroups(0, nullptr) == 0 && setresgid(other_group, other_group, other_group) == 0 &&
           setresuid(other_user, other_user, other_user) == 0;
}

std::optional<std::string> as_bound_user(const std::function<void(Findings&)>& body)
{
    if (geteuid() != 0) {
        Findings found;
        body(found);
        return found.text();
    }
    return in_mount_namespace([&](Findings& found) {
        found.expect(become_other_user(), "becoming the other user");
        body(found);
    });
}

namespace {
void interrupt(int) {}
}  // namespace

// Without SA_RESTART the alarm ends a blocked open() or read() with EINTR.
Deadline::Deadline(unsigned seconds)
{
    struct sigaction action {};
    action.sa_handler = interrupt;
    sigaction(SIGALRM, &action, nullptr);
    alarm(seconds);
}

Deadline::~Deadline()
{
    alarm(0);
    signal(SIGALRM, SIG_DFL);
}

}  // namespace pixolo::testing

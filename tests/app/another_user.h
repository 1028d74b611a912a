#pragma once
// Runs a part of a test as a user that is not the owner of the test's files.
// The superuser reads and writes whatever the modes say, so a test run as root
// runs that part in a child process that first takes the ids of the user
// "nobody" (65534); run as anyone else, the part runs in the test's own process
// (the files are then its own, but their modes refuse their owner just the same).

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

namespace velmoray {

inline constexpr unsigned NobodyId = 65534;

// Whether a part of the test can run as another user than the owner of its files.
inline bool CanBeAnotherUser() { return ::geteuid() == 0; }

// What `part` returned, run as another user; nothing when the child could not
// take the other user's ids or did not end by itself.
inline std::optional<std::string> AsAnotherUser(const std::function<std::string()>& part) {
    if (!CanBeAnotherUser()) return part();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(NobodyId) != 0 || ::setuid(NobodyId) != 0) ::_exit(2);
        const std::string text = part();
        const ssize_t written = ::write(pipeFds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ADD_FAILURE() << "the other user's part ended with " << status;
        return std::nullopt;
    }
    return text;
}

}  // namespace velmoray

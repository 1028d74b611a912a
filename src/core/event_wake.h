#pragma once
// Wakes a thread that waits in poll() (or an event loop watching a descriptor)
// from any other thread, JACK's real-time one included: no lock, no allocation,
// one write to an eventfd, and none while a wake is already due. The waiting
// side calls Take once Fd turned readable and only then looks at what the
// posting threads left for it, so nothing posted is ever left unlooked at.

#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace velmoray {

class EventWake {
public:
    EventWake() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~EventWake() {
        if (fd_ >= 0) close(fd_);
    }
    EventWake(const EventWake&) = delete;
    EventWake& operator=(const EventWake&) = delete;

    bool Ready() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

    // Any thread: makes Fd readable, unless a wake is due already.
    void Post() {
        if (fd_ < 0 || due_.exchange(true)) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
    }

    // The waiting thread, once Fd is readable, before it looks at what was
    // posted. The count is read first and the flag cleared after: a post
    // between the two finds the flag still set and writes nothing, and what
    // it left is looked at next anyway; a post after the clear writes again.
    // (Cleared first, a post in between would write a count the read then
    // swallows, leaving the flag set with nothing to wake the thread ever again.)
    void Take() {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
        due_.store(false);
    }

private:
    int fd_ = -1;
    std::atomic<bool> due_{false};
};

}  // namespace velmoray

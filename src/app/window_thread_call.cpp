#include "app/window_thread_call.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace velmoray {

WindowThreadCall::WindowThreadCall(std::function<void()> call) : call_(std::move(call)) {
    fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        // Cleared before the read: a post after it makes another call.
        due_.store(false);
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
        if (call_) call_();
    });
}

WindowThreadCall::~WindowThreadCall() {
    notifier_.reset();
    if (fd_ >= 0) close(fd_);
}

void WindowThreadCall::Post() {
    if (fd_ < 0 || due_.exchange(true)) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

WindowThreadCalls::WindowThreadCalls() : wake_([this] { runQueued(); }) {}

void WindowThreadCalls::Post(std::function<void()> call) {
    {
        const std::lock_guard lock(mutex_);
        queued_.push_back(std::move(call));
    }
    wake_.Post();
}

// One at a time: a call that waits in an event loop of its own (a message box)
// lets the calls after it run there, still in their order.
void WindowThreadCalls::runQueued() {
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard lock(mutex_);
            if (queued_.empty()) return;
            call = std::move(queued_.front());
            queued_.pop_front();
        }
        call();
    }
}

}  // namespace velmoray

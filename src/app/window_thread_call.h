#pragma once
// Hands "something happened" from any thread to the window thread. Post()
// only writes to an eventfd, once for a burst of posts (no lock, no
// allocation, no Qt call on the posting thread); the window thread's event
// loop finds the eventfd readable and runs the call once for the burst. The
// eventfd is also what shows a race detector that the call comes after what
// the posting thread did before Post(). Once the object is gone nothing is
// called: a post still waiting is dropped with it.

#include <QSocketNotifier>
#include <atomic>
#include <functional>
#include <memory>

namespace velmoray {

class WindowThreadCall {
public:
    explicit WindowThreadCall(std::function<void()> call);
    ~WindowThreadCall();
    WindowThreadCall(const WindowThreadCall&) = delete;
    WindowThreadCall& operator=(const WindowThreadCall&) = delete;

    // Any thread.
    void Post();

private:
    int fd_ = -1;
    std::atomic<bool> due_{false};
    std::function<void()> call_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace velmoray

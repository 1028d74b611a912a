#pragma once
// Hands "something happened" from any thread to the window thread. Post()
// only writes to an eventfd, once for a burst of posts (no lock, no
// allocation, no Qt call on the posting thread); the window thread's event
// loop finds the eventfd readable and runs the call once for the burst. The
// eventfd is also what shows a race detector that the call comes after what
// the posting thread did before Post(). Once the object is gone nothing is
// called: a post still waiting is dropped with it.
//
// WindowThreadCalls does the same for calls that carry what they tell (a
// save's result, an error's text): each is queued under a lock and run on the
// window thread in the order posted, with no Qt call on the posting thread
// (Qt's own hand-over waits where a race detector cannot see it). Calls still
// queued when it is gone are dropped with it.

#include <QSocketNotifier>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/event_wake.h"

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
    EventWake wake_;
    std::function<void()> call_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

class WindowThreadCalls {
public:
    WindowThreadCalls();
    WindowThreadCalls(const WindowThreadCalls&) = delete;
    WindowThreadCalls& operator=(const WindowThreadCalls&) = delete;

    // Any thread: `call` runs on the window thread after those posted before it.
    void Post(std::function<void()> call);

private:
    void runQueued();

    std::mutex mutex_;
    std::deque<std::function<void()>> queued_;  // under mutex_
    WindowThreadCall wake_;
};

}  // namespace velmoray

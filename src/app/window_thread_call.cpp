#include "app/window_thread_call.h"

namespace velmoray {

WindowThreadCall::WindowThreadCall(std::function<void()> call) : call_(std::move(call)) {
    if (!wake_.Ready()) return;
    notifier_ = std::make_unique<QSocketNotifier>(wake_.Fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        wake_.Take();
        if (call_) call_();
    });
}

// The notifier goes before the eventfd it watches.
WindowThreadCall::~WindowThreadCall() { notifier_.reset(); }

void WindowThreadCall::Post() { wake_.Post(); }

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

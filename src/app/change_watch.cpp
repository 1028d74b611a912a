/*
 * Turns application-wide Qt events and direct pokes into one delayed save: the event filter calls
 * Poke, Poke restarts the single-shot timer, and its timeout runs the callback unless Stop came
 * first.
 */
#include "app/change_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace velmoray {

// A latest below quiet is raised to quiet, since the first poke waits the full quiet time.
ChangeWatch::ChangeWatch(std::chrono::milliseconds quiet, std::chrono::milliseconds latest,
                         std::function<void()> save)
    : quiet_(quiet), latest_(std::max(latest, quiet)), save_(std::move(save)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (!stopped_ && save_) save_();
    });
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

ChangeWatch::~ChangeWatch() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void ChangeWatch::Poke() {
    if (stopped_) return;
    if (!timer_.isActive()) {
        armed_.start();
        timer_.start(static_cast<int>(quiet_.count()));
        return;
    }
    // Each poke puts the save off by `quiet`, but never past `latest` after the first.
    const auto left = latest_.count() - armed_.elapsed();
    // With quiet 500 and latest 3000, a poke 2800 ms after the first waits only 200 ms; a negative
    // remainder becomes 0.
    timer_.start(static_cast<int>(std::max<long long>(0, std::min<long long>(quiet_.count(), left))));
}

void ChangeWatch::Stop() {
    stopped_ = true;
    timer_.stop();
}

bool ChangeWatch::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::MetaCall:
            Poke();
            break;
        default:
            break;
    }
    // The base filter returns false, so the events still reach their receivers.
    return QObject::eventFilter(watched, event);
}

}  // namespace velmoray

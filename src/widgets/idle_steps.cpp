#include "widgets/idle_steps.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace velmoray {

UserFirst::UserFirst(QObject* parent) : QObject(parent) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool UserFirst::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
        acted_ = true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool UserFirst::RunQueueAndTakeActed() {
    const QPointer<UserFirst> self(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return self && std::exchange(acted_, false);
}

IdleSteps::IdleSteps(QWidget* watched, int delayMs, QObject* parent)
    : QObject(parent), watched_(watched), delayMs_(delayMs), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &IdleSteps::next);
    if (watched) watched->installEventFilter(this);
}

void IdleSteps::Add(std::function<void()> step) {
    steps_.push_back(std::move(step));
    if (!userFirst_) userFirst_ = new UserFirst(this);
}

bool IdleSteps::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Paint && !steps_.empty()) timer_->start(delayMs_);
    return QObject::eventFilter(watched, event);
}

void IdleSteps::next() {
    if (steps_.empty() || (May && !May())) return;
    // What waits runs first; a window the user's key opened may run its own
    // event loop in there, and this may be gone when it returns.
    const QPointer<IdleSteps> self(this);
    const bool acted = userFirst_ && userFirst_->RunQueueAndTakeActed();
    if (!self || timer_->isActive()) return;  // gone, or put back by a paint of the watched window
    if (acted) {
        timer_->start(delayMs_);
        return;
    }
    if (steps_.empty() || (May && !May())) return;
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    if (!steps_.empty()) timer_->start(0);
    else delete userFirst_.data();
}

}  // namespace velmoray

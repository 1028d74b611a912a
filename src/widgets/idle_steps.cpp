#include "widgets/idle_steps.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace velmoray {

namespace {

// The user acting: a key, a click, a wheel turn, a context menu.
bool UsersInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

// The user is in the middle of something: a modal dialog, a menu or another popup is open.
bool DialogOrMenuOpen() { return QApplication::activeModalWidget() || QApplication::activePopupWidget(); }

}  // namespace

IdleSteps::IdleSteps(QWidget* watched, int delayMs, QObject* parent)
    : QObject(parent), delayMs_(delayMs), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &IdleSteps::next);
    Watch(watched);
}

void IdleSteps::Add(std::function<void()> step) {
    steps_.push_back(std::move(step));
    listen(true);
}

void IdleSteps::Watch(QWidget* window) {
    if (window && !watching(window)) watched_.emplace_back(window);
}

bool IdleSteps::watching(const QObject* object) const {
    return std::any_of(watched_.begin(), watched_.end(), [object](const QPointer<QWidget>& w) { return w == object; });
}

void IdleSteps::listen(bool on) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || on == listening_) return;
    listening_ = on;
    if (on) app->installEventFilter(this);
    else app->removeEventFilter(this);
}

bool IdleSteps::eventFilter(QObject* watched, QEvent* event) {
    // A watched window's paint starts the wait for a quiet moment; the user's
    // input puts back by one the steps already started.
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint && watching(watched)) timer_->start(delayMs_);
    else if (UsersInput(type) && timer_->isActive()) timer_->start(delayMs_);
    return QObject::eventFilter(watched, event);
}

void IdleSteps::next() {
    if (steps_.empty()) return listen(false);
    if (May && !May()) return;  // until a watched window paints again
    if (DialogOrMenuOpen()) {
        heldBack_ = true;
        timer_->start(delayMs_);
        return;
    }
    // Closed since the last look: a quiet moment after it first.
    if (std::exchange(heldBack_, false)) {
        timer_->start(delayMs_);
        return;
    }
    const QPointer<IdleSteps> self(this);
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    if (!self) return;
    if (steps_.empty()) listen(false);
    else if (!timer_->isActive()) timer_->start(0);  // unless the step itself put the next back
}

}  // namespace velmoray

#include "widgets/idle_steps.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace velmoray {

IdleSteps::IdleSteps(QWidget* watched, int delayMs, QObject* parent)
    : QObject(parent), watched_(watched), delayMs_(delayMs), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &IdleSteps::next);
    if (watched) watched->installEventFilter(this);
}

void IdleSteps::Add(std::function<void()> step) { steps_.push_back(std::move(step)); }

bool IdleSteps::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watched_ && event->type() == QEvent::Paint && !steps_.empty()) timer_->start(delayMs_);
    return QObject::eventFilter(watched, event);
}

void IdleSteps::next() {
    if (steps_.empty() || (May && !May())) return;
    const std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    step();
    if (!steps_.empty()) timer_->start(0);
}

}  // namespace velmoray

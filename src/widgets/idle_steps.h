#pragma once
// Work done beforehand while the editor is idle, one step at a time, so that
// a window the user opens next shows at once: the first step runs once the
// watched window has painted and then not painted again for a while (what its
// show set going is on the screen by then), each next one after what waited
// meanwhile (the user's clicks and keys first). A step runs only while `may`
// says so; a paint of the watched window puts the next step back by the delay.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

class QTimer;
class QWidget;

namespace velmoray {

class IdleSteps : public QObject {
public:
    IdleSteps(QWidget* watched, int delayMs, QObject* parent = nullptr);

    // A step may add further steps, which run after those already waiting.
    void Add(std::function<void()> step);
    // When unset, steps may always run.
    std::function<bool()> May;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void next();

    QPointer<QWidget> watched_;
    int delayMs_;
    QTimer* timer_;
    std::deque<std::function<void()>> steps_;
};

}  // namespace velmoray

#pragma once
// Runs a save a moment after the user or the instrument may have changed
// something. Every key or mouse button let go, wheel turn or drop anywhere in
// the program, every call delivered to the object given to WatchCallsTo (where
// the MIDI input arrives) and every call of Poke arms one single-shot timer:
// the save runs once things have been quiet for `quiet`, and at the latest
// `latest` after the first poke that armed it, so steady work is saved too.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace velmoray {

class ChangeWatch : public QObject {
public:
    ChangeWatch(std::chrono::milliseconds quiet, std::chrono::milliseconds latest, std::function<void()> save);
    ~ChangeWatch() override;
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    void Poke();
    // Calls queued to `target` from other threads arm the timer as input does.
    void WatchCallsTo(QObject* target) { calls_ = target; }
    // No save runs any more (the editor is closing).
    void Stop();
    bool Armed() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::chrono::milliseconds quiet_, latest_;
    std::function<void()> save_;
    QTimer timer_;
    QElapsedTimer armed_;  // since the first poke of this round
    bool stopped_ = false;
    QObject* calls_ = nullptr;
};

}  // namespace velmoray

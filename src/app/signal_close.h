#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, `kill`, Ctrl+C in a terminal) become
// the editor's ordinary close. The handler only writes the signal's number to a
// pipe; a QSocketNotifier on the pipe's other end hands it to the window thread,
// where the close runs like any other event.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace velmoray {

class SignalClose : public QObject {
public:
    // `close` runs on the window thread with the signal's number.
    explicit SignalClose(std::function<void(int signal)> close, QObject* parent = nullptr);
    ~SignalClose() override;
    SignalClose(const SignalClose&) = delete;
    SignalClose& operator=(const SignalClose&) = delete;

    // "SIGTERM", "SIGINT", "SIGHUP" or "signal N".
    static const char* Name(int signal);

private:
    void readSignal();

    std::function<void(int)> close_;
    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace velmoray

/*
 * Carries a signal out of its handler, where hardly anything may be called, into the Qt event
 * loop. The constructor makes a connected socket pair and installs the handler; the handler writes
 * one byte to one end, and the notifier on the other end leads to readSignal, which calls the
 * stored function.
 */
#include "app/signal_close.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmoray {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler can reach nothing but this: the write end of the pipe of the one
// SignalClose that is installed (-1 while there is none).
volatile std::sig_atomic_t g_writeFd = -1;

extern "C" void WriteSignal(int signal) {
    const int fd = g_writeFd;
    if (fd < 0) return;
    // The interrupted code may be about to read errno, so the write must not change it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    errno = saved;
}

}  // namespace

SignalClose::SignalClose(std::function<void(int)> close, QObject* parent)
    : QObject(parent), close_(std::move(close)) {
    // A second instance keeps its descriptors at -1, so its destructor leaves the first one's
    // handlers alone.
    if (g_writeFd >= 0) return;  // one at a time
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds_) != 0) return;
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalClose::readSignal);
    // Set before the handlers go in, so that the first signal already finds its descriptor.
    g_writeFd = fds_[0];
    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
}

SignalClose::~SignalClose() {
    if (fds_[0] < 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The handlers go before the descriptors close; otherwise a late signal could write to a
    // closed or reused number.
    for (int s : kSignals) ::sigaction(s, &action, nullptr);
    g_writeFd = -1;
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

const char* SignalClose::Name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a signal";
    }
}

void SignalClose::readSignal() {
    unsigned char byte = 0;
    int last = 0;
    while (::read(fds_[1], &byte, 1) == 1) last = byte;
    // Signals that piled up give one close: after 2 and then 15, close_ gets 15.
    if (last != 0 && close_) close_(last);
}

}  // namespace velmoray

#include "midi/midi_system_watch.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "midi/alsa_seq_out.h"
#include "midi/jack_client.h"

namespace velmoray {

namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

MidiSystemWatch::MidiSystemWatch(std::shared_ptr<JackClient> jack, std::vector<SocketPlace> sockets,
                                 const std::string& ownClient, std::chrono::milliseconds slowLook)
    : jack_(std::move(jack)), slowLook_(slowLook) {
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (jack_) {
        sockets_ = std::make_unique<ServerSockets>(std::move(sockets));
        socketsStop_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    if (OpenSequencerQuietly(&seq_, SND_SEQ_OPEN_INPUT) >= 0) {
        // A port that only takes the announcements: nobody can subscribe to it, so no list shows it.
        snd_seq_set_client_name(seq_, ownClient.c_str());
        const int port = snd_seq_create_simple_port(seq_, "watch", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                    SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0 || snd_seq_connect_from(seq_, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0) {
            snd_seq_close(seq_);
            seq_ = nullptr;
        }
    } else {
        seq_ = nullptr;
    }
    if (wake_ < 0) return;
    thread_ = std::thread([this] { run(); });
    if (sockets_ && socketsStop_ >= 0) socketsThread_ = std::thread([this] { runSockets(); });
}

MidiSystemWatch::~MidiSystemWatch() {
    stop_ = true;
    if (socketsThread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(socketsStop_, &one, sizeof one);
        socketsThread_.join();
    }
    if (thread_.joinable()) {
        poke();
        thread_.join();
    }
    if (seq_) snd_seq_close(seq_);
    if (wake_ >= 0) close(wake_);
    if (socketsStop_ >= 0) close(socketsStop_);
}

void MidiSystemWatch::SetChanged(std::function<void()> changed) {
    std::lock_guard lock(changedMutex_);
    changed_ = std::move(changed);
    // What the watch told while nobody listened (a server that started while
    // the window thread was still making its windows, a start-up message up)
    // is told once to whoever listens now: nothing else may come to tell it.
    if (changed_ && unheard_) {
        unheard_ = false;
        changed_();
    }
}

void MidiSystemWatch::tell() {
    ++news_;
    // Called under the lock: once SetChanged has replaced it, the old one is never running.
    std::lock_guard lock(changedMutex_);
    if (changed_) changed_();
    else unheard_ = true;
}

void MidiSystemWatch::poke() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
}

bool MidiSystemWatch::ServerSocketThere() const { return sockets_ && sockets_->AnyThere(); }

void MidiSystemWatch::LookAgainIn(std::chrono::milliseconds delay) {
    {
        std::lock_guard lock(lookMutex_);
        const Clock::time_point at = Clock::now() + delay;
        if (lookAt_ && *lookAt_ <= at) return;
        lookAt_ = at;
    }
    poke();
}

void MidiSystemWatch::runSockets() {
    pthread_setname_np(pthread_self(), "midi sockets");  // as ps and debuggers show it
    // While a place cannot be watched (no inotify, a folder the user may not
    // read), the places are looked at now and then: from the start, or from
    // the look that found it so, until a look finds every place watched again.
    bool slowLooks = !sockets_->Watchable();
    Clock::time_point nextSlowLook = Clock::now() + slowLook_;
    for (;;) {
        pollfd fds[2] = {{socketsStop_, POLLIN, 0}, {sockets_->Fd(), POLLIN, 0}};
        const nfds_t count = sockets_->Fd() >= 0 ? 2 : 1;
        int timeout = -1;
        if (slowLooks) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextSlowLook - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
        }
        if (poll(fds, count, timeout) < 0) continue;
        if (stop_) return;
        ++socketWakes_;
        const Clock::time_point now = Clock::now();
        const bool slowLookDue = slowLooks && now >= nextSlowLook;
        if (slowLookDue) nextSlowLook = now + slowLook_;
        if (!slowLookDue && !(count > 1 && (fds[1].revents & POLLIN))) continue;
        const std::uint64_t looks = sockets_->Looks();
        const bool found = sockets_->Changed();
        if (const bool unwatched = !sockets_->Watchable(); unwatched != slowLooks) {
            slowLooks = unwatched;
            nextSlowLook = Clock::now() + slowLook_;
        }
        if (found) {
            ++socketNews_;
            poke();
        } else if (sockets_->Looks() == looks) {
            // Other programs' files alone: their next news gathers in the kernel meanwhile.
            pollfd stop{socketsStop_, POLLIN, 0};
            poll(&stop, 1, static_cast<int>(OtherFilesPause.count()));
            if (stop_) return;
        }
    }
}

void MidiSystemWatch::run() {
    pthread_setname_np(pthread_self(), "midi watch");  // as ps and debuggers show it
    std::uint64_t heard = 0;        // JACK's news told so far
    std::uint64_t socketsTold = 0;  // sockets found and told so far
    for (;;) {
        std::vector<pollfd> fds{{wake_, POLLIN, 0}};
        const std::size_t jackAt = fds.size();
        if (jack_) fds.push_back({jack_->WakeFd(), POLLIN, 0});
        const std::size_t seqAt = fds.size();
        if (seq_) {
            const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
            fds.resize(seqAt + static_cast<std::size_t>(std::max(count, 0)));
            snd_seq_poll_descriptors(seq_, fds.data() + seqAt, static_cast<unsigned>(count), POLLIN);
        }
        std::optional<Clock::time_point> due;
        {
            std::lock_guard lock(lookMutex_);
            due = lookAt_;
        }
        int timeout = -1;
        if (due) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
            timeout = static_cast<int>(std::clamp<long long>(left, 0, 24 * 3600 * 1000));
        }
        const int ready = poll(fds.data(), fds.size(), timeout);
        if (ready < 0) continue;
        ++wakes_;
        if (stop_) return;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(wake_, &count, sizeof count);
        }
        bool changed = false;
        if (jack_ && (fds[jackAt].revents & POLLIN)) {
            jack_->TakeWake();
            jack_->Drain();
        }
        if (jack_) {
            // Every change JACK told of since the last time is one look.
            const std::uint64_t now = jack_->GraphNews();
            if (now != heard) {
                heard = now;
                changed = true;
            }
        }
        // A socket the sockets thread found since the last time: one look.
        if (const std::uint64_t found = socketNews_; found != socketsTold) {
            socketsTold = found;
            changed = true;
        }
        const Clock::time_point now = Clock::now();
        {
            std::lock_guard lock(lookMutex_);
            if (lookAt_ && *lookAt_ <= now) {
                lookAt_.reset();
                changed = true;
            }
        }
        bool announced = false;
        for (std::size_t i = seqAt; i < fds.size(); ++i) announced = announced || fds[i].revents != 0;
        if (announced) {
            snd_seq_event_t* event = nullptr;
            while (snd_seq_event_input(seq_, &event) >= 0) {
            }
            changed = true;
        }
        if (changed) tell();
    }
}

}  // namespace velmoray

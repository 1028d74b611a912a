#include "midi/midi_system_watch.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <cerrno>

#include "midi/jack_probe.h"
#include "midi/rtmidi_common.h"

namespace velmoray {

namespace {

void Silent(const char*) {}
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// Looking for a server: soon after it went (a restart takes a moment), then
// less and less often.
constexpr int kFirstLookMs = 250;
constexpr int kLongestLookMs = 3000;

}  // namespace

int MidiSystemWatch::JackLookPauseMs(int looksSoFar) {
    int pause = kFirstLookMs;
    for (int i = 0; i < looksSoFar && pause < kLongestLookMs; ++i) pause *= 2;
    return std::min(pause, kLongestLookMs);
}

MidiSystemWatch::MidiSystemWatch(std::function<void()> changed, const std::string& ownClient)
    : changed_(std::move(changed)), own_(ownClient) {
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    openJack();
    snd_lib_error_set_handler(QuietAlsa);
    if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) >= 0) {
        // A port that only takes the announcements: nobody can subscribe to it, so no list shows it.
        snd_seq_set_client_name(seq_, own_.c_str());
        const int port = snd_seq_create_simple_port(seq_, "watch", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                    SND_SEQ_PORT_TYPE_APPLICATION);
        if (port < 0 || snd_seq_connect_from(seq_, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0) {
            snd_seq_close(seq_);
            seq_ = nullptr;
        }
    } else {
        seq_ = nullptr;
    }
    snd_lib_error_set_handler(nullptr);
    if (wake_ >= 0) thread_ = std::thread([this] { run(); });
}

MidiSystemWatch::~MidiSystemWatch() {
    stop_ = true;
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
        thread_.join();
    }
    closeJack();
    if (seq_) snd_seq_close(seq_);
    if (wake_ >= 0) close(wake_);
}

bool MidiSystemWatch::LookForJack() {
    if (jackDead_) closeJack();
    return openJack();
}

void MidiSystemWatch::SeekJack(bool on) {
    if (seek_.exchange(on) == on || wake_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(wake_, &one, sizeof one);
}

bool MidiSystemWatch::openJack() {
    const auto clients = JackClientLock();
    std::lock_guard lock(jackMutex_);
    if (jack_) return jackUp_;
    // Without a server the library's complaints are the expected answer.
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    jack_status_t status{};
    jack_client_t* client = jack_client_open((own_ + " watch").c_str(), JackNoStartServer, &status);
    jack_set_info_function(Silent);
    if (!client) return false;
    const auto tellPort = [](jack_port_id_t id, int registered, void* self) {
        auto* watch = static_cast<MidiSystemWatch*>(self);
        if (registered) watch->noteRegistered(id);
        watch->tell();
    };
    const auto tellConnection = [](jack_port_id_t, jack_port_id_t, int, void* self) {
        static_cast<MidiSystemWatch*>(self)->tell();
    };
    // A port renamed by its program (a bridge renames its ports as devices come and go).
    const auto tellRename = [](jack_port_id_t id, const char* oldName, const char* newName, void* self) {
        auto* watch = static_cast<MidiSystemWatch*>(self);
        watch->noteRenamed(id, oldName, newName);
        watch->tell();
    };
    // The server's end: the client is closed on the watch's thread, then the look is asked for.
    const auto ended = [](void* self) {
        auto* watch = static_cast<MidiSystemWatch*>(self);
        watch->jackUp_ = false;
        watch->jackDead_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(watch->wake_, &one, sizeof one);
    };
    heard_ = client;
    jack_set_port_registration_callback(client, tellPort, this);
    jack_set_port_connect_callback(client, tellConnection, this);
    jack_set_port_rename_callback(client, tellRename, this);
    jack_on_shutdown(client, ended, this);
    if (jack_activate(client) != 0) {
        heard_ = nullptr;
        jack_client_close(client);
        return false;
    }
    jack_ = client;
    jackDead_ = false;
    jackUp_ = true;
    return true;
}

void MidiSystemWatch::closeJack() {
    const auto clients = JackClientLock();
    std::lock_guard lock(jackMutex_);
    if (!jack_) return;
    heard_ = nullptr;
    if (!jackDead_) jack_deactivate(jack_);
    jack_client_close(jack_);
    jack_ = nullptr;
    jackUp_ = false;
    jackDead_ = false;
    ownPorts_.clear();  // the clients of another server run are new ones
    devices_.clear();
}

void MidiSystemWatch::noteRegistered(jack_port_id_t id) {
    jack_client_t* client = heard_;
    jack_port_t* port = client ? jack_port_by_id(client, id) : nullptr;
    const char* name = port ? jack_port_name(port) : nullptr;
    if (!name) return;
    std::lock_guard lock(registeredMutex_);
    registered_.emplace_back(name);
}

std::vector<std::string> MidiSystemWatch::TakeRegistered() {
    std::lock_guard lock(registeredMutex_);
    return std::exchange(registered_, {});
}

void MidiSystemWatch::noteRenamed(jack_port_id_t id, const char* oldName, const char* newName) {
    if (!oldName || !newName) return;
    // Whole names as the port lists give them; a short name takes the client's from the port itself.
    jack_client_t* client = heard_;
    jack_port_t* port = client ? jack_port_by_id(client, id) : nullptr;
    const char* now = port ? jack_port_name(port) : nullptr;
    const std::string whole = now ? now : newName;
    const std::string clientPart = whole.substr(0, whole.find(':') + 1);
    const auto full = [&clientPart](const std::string& name) {
        return name.find(':') == std::string::npos ? clientPart + name : name;
    };
    std::lock_guard lock(registeredMutex_);
    renamed_.emplace_back(full(oldName), full(newName));
}

std::vector<std::pair<std::string, std::string>> MidiSystemWatch::TakeRenamed() {
    std::lock_guard lock(registeredMutex_);
    return std::exchange(renamed_, {});
}

std::vector<std::string> MidiSystemWatch::portsCalledLocked(const std::string& ownPort) const {
    std::vector<std::string> found;
    if (!jack_ || !jackUp_) return found;
    if (const char** names = jack_get_ports(jack_, nullptr, JACK_DEFAULT_MIDI_TYPE, 0)) {
        for (const char** n = names; *n; ++n) {
            const std::string name = *n;
            const std::size_t colon = name.find(':');
            if (colon != std::string::npos && IsOwnPort(name, own_) && name.substr(colon + 1) == ownPort)
                found.push_back(name);
        }
        jack_free(names);
    }
    return found;
}

std::vector<std::string> MidiSystemWatch::JackPortsCalled(const std::string& ownPort) const {
    std::lock_guard lock(jackMutex_);
    return portsCalledLocked(ownPort);
}

void MidiSystemWatch::NoteOwnPort(const std::string& ownPort, const std::vector<std::string>& before) {
    std::lock_guard lock(jackMutex_);
    std::vector<std::string> came;
    for (std::string& name : portsCalledLocked(ownPort))
        if (std::find(before.begin(), before.end(), name) == before.end()) came.push_back(std::move(name));
    if (came.size() == 1) ownPorts_[ownPort] = came.front();
}

std::string MidiSystemWatch::ownPortLocked(const std::string& ownPort) const {
    if (const auto known = ownPorts_.find(ownPort); known != ownPorts_.end()) return known->second;
    // Alone on the server with a port of that name: that one is the editor's.
    const std::vector<std::string> ports = portsCalledLocked(ownPort);
    return ports.size() == 1 ? ports.front() : std::string();
}

std::string MidiSystemWatch::JackOwnPort(const std::string& ownPort) const {
    std::lock_guard lock(jackMutex_);
    return ownPortLocked(ownPort);
}

void MidiSystemWatch::ForgetOwnPorts() {
    std::lock_guard lock(jackMutex_);
    ownPorts_.clear();
}

bool MidiSystemWatch::connectedLocked(jack_port_t* device, const std::string& own) const {
    const char** names = jack_port_get_all_connections(jack_, device);
    bool connected = false;
    for (const char** n = names; n && *n && !connected; ++n) connected = own == *n;
    if (names) jack_free(names);
    return connected;
}

bool MidiSystemWatch::JackConnected(const std::string& device, const std::string& ownPort) const {
    std::lock_guard lock(jackMutex_);
    if (!jack_ || !jackUp_) return true;
    jack_port_t* port = jack_port_by_name(jack_, device.c_str());
    if (!port) return false;
    devices_[device] = port;
    const std::string own = ownPortLocked(ownPort);
    if (own.empty()) return true;  // cannot be told from another editor's port
    return connectedLocked(port, own);
}

std::string MidiSystemWatch::JackRenamed(const std::string& device, const std::string& ownPort) {
    std::lock_guard lock(jackMutex_);
    if (!jack_ || !jackUp_ || jack_port_by_name(jack_, device.c_str())) return {};
    const auto known = devices_.find(device);
    if (known == devices_.end()) return {};
    jack_port_t* port = known->second;
    const char* now = jack_port_name(port);
    const std::string own = ownPortLocked(ownPort);
    // A port that took the place of one that went has no connection to the editor's port yet.
    if (!now || device == now || own.empty() || !connectedLocked(port, own)) return {};
    devices_.erase(known);
    devices_[now] = port;
    return now;
}

bool MidiSystemWatch::JackConnect(const std::string& device, const std::string& ownPort) {
    std::lock_guard lock(jackMutex_);
    if (!jack_ || !jackUp_) return false;
    jack_port_t* port = jack_port_by_name(jack_, device.c_str());
    if (!port) return false;
    // The editor's own port of that name, never another editor's.
    const std::string own = ownPortLocked(ownPort);
    if (own.empty()) return false;
    const bool fromDevice = (jack_port_flags(port) & JackPortIsOutput) != 0;
    const int result = fromDevice ? jack_connect(jack_, device.c_str(), own.c_str())
                                  : jack_connect(jack_, own.c_str(), device.c_str());
    return result == 0 || result == EEXIST;
}

void MidiSystemWatch::run() {
    pthread_setname_np(pthread_self(), "midi watch");  // as ps and debuggers show it
    int looks = 0;  // looks for a server that found none, since the last change
    for (;;) {
        std::vector<pollfd> fds{{wake_, POLLIN, 0}};
        const std::size_t seqAt = fds.size();
        if (seq_) {
            const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
            fds.resize(seqAt + static_cast<std::size_t>(std::max(count, 0)));
            snd_seq_poll_descriptors(seq_, fds.data() + seqAt, static_cast<unsigned>(count), POLLIN);
        }
        // Without a server the watch wakes only to look for one, and only while
        // the editor waits for JACK ports.
        const bool seeking = seek_ && !jackUp_;
        const int ready = poll(fds.data(), fds.size(), seeking ? JackLookPauseMs(looks) : -1);
        if (ready < 0) continue;
        if (stop_) return;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(wake_, &count, sizeof count);
            if (jackDead_) {
                closeJack();
                looks = 0;
                tell();
            }
            if (!seek_) looks = 0;
        }
        if (ready == 0 && seeking) {
            ++looks_;
            if (openJack()) {
                looks = 0;
                tell();
            } else {
                ++looks;
            }
        }
        bool announced = false;
        for (std::size_t i = seqAt; i < fds.size(); ++i) announced = announced || fds[i].revents != 0;
        if (announced) {
            snd_seq_event_t* event = nullptr;
            while (snd_seq_event_input(seq_, &event) >= 0) {
            }
            tell();
        }
    }
}

}  // namespace velmoray

#include "midi/midi_system_watch.h"

#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "midi/rtmidi_common.h"

namespace velmoray {

namespace fs = std::filesystem;

namespace {

void Silent(const char*) {}
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// A server that has just made its socket may not answer yet: it is asked
// again for a while.
constexpr int kJackTries = 20;
constexpr auto kJackTryPause = std::chrono::milliseconds(100);

}  // namespace

std::string MidiSystemWatch::JackServerFolder(const std::string& tmp) {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    return (fs::path(tmp) / ("jack-" + std::to_string(getuid())) / (server && *server ? server : "default")).string();
}

MidiSystemWatch::MidiSystemWatch(std::function<void()> changed, const std::string& ownClient)
    : changed_(std::move(changed)), own_(ownClient) {
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    inotify_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    watchFolders();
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
    if (inotify_ >= 0) close(inotify_);
    if (wake_ >= 0) close(wake_);
}

bool MidiSystemWatch::LookForJack() {
    if (jackDead_) closeJack();
    return openJack();
}

bool MidiSystemWatch::openJack() {
    std::lock_guard lock(jackMutex_);
    if (jack_) return jackUp_;
    // Without a server the library's complaints are the expected answer.
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    jack_status_t status{};
    jack_client_t* client = jack_client_open((own_ + " watch").c_str(), JackNoStartServer, &status);
    jack_set_info_function(Silent);
    if (!client) return false;
    const auto tellPort = [](jack_port_id_t, int, void* self) { static_cast<MidiSystemWatch*>(self)->tell(); };
    const auto tellConnection = [](jack_port_id_t, jack_port_id_t, int, void* self) {
        static_cast<MidiSystemWatch*>(self)->tell();
    };
    // The server's end: the client is closed on the watch's thread, then the look is asked for.
    const auto ended = [](void* self) {
        auto* watch = static_cast<MidiSystemWatch*>(self);
        watch->jackUp_ = false;
        watch->jackDead_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = write(watch->wake_, &one, sizeof one);
    };
    jack_set_port_registration_callback(client, tellPort, this);
    jack_set_port_connect_callback(client, tellConnection, this);
    jack_on_shutdown(client, ended, this);
    if (jack_activate(client) != 0) {
        jack_client_close(client);
        return false;
    }
    jack_ = client;
    jackDead_ = false;
    jackUp_ = true;
    return true;
}

void MidiSystemWatch::closeJack() {
    std::lock_guard lock(jackMutex_);
    if (!jack_) return;
    if (!jackDead_) jack_deactivate(jack_);
    jack_client_close(jack_);
    jack_ = nullptr;
    jackUp_ = false;
    jackDead_ = false;
}

bool MidiSystemWatch::JackConnected(const std::string& device, const std::string& ownPort) const {
    std::lock_guard lock(jackMutex_);
    if (!jack_ || !jackUp_) return true;
    jack_port_t* port = jack_port_by_name(jack_, device.c_str());
    if (!port) return false;
    const char** names = jack_port_get_all_connections(jack_, port);
    bool connected = false;
    for (const char** n = names; n && *n && !connected; ++n) {
        const std::string name = *n;
        const std::size_t colon = name.find(':');
        connected = colon != std::string::npos && IsOwnPort(name, own_) && name.substr(colon + 1) == ownPort;
    }
    if (names) jack_free(names);
    return connected;
}

bool MidiSystemWatch::JackConnect(const std::string& device, const std::string& ownPort) {
    std::lock_guard lock(jackMutex_);
    if (!jack_ || !jackUp_) return false;
    jack_port_t* port = jack_port_by_name(jack_, device.c_str());
    if (!port) return false;
    // The editor's own port of that name, on whichever of its clients it is.
    std::string own;
    if (const char** names = jack_get_ports(jack_, nullptr, JACK_DEFAULT_MIDI_TYPE, 0)) {
        for (const char** n = names; *n && own.empty(); ++n) {
            const std::string name = *n;
            const std::size_t colon = name.find(':');
            if (colon != std::string::npos && IsOwnPort(name, own_) && name.substr(colon + 1) == ownPort) own = name;
        }
        jack_free(names);
    }
    if (own.empty()) return false;
    const bool fromDevice = (jack_port_flags(port) & JackPortIsOutput) != 0;
    const int result = fromDevice ? jack_connect(jack_, device.c_str(), own.c_str())
                                  : jack_connect(jack_, own.c_str(), device.c_str());
    return result == 0 || result == EEXIST;
}

// Only the deepest folder on the way to the server's socket that exists is
// watched: what else happens in the shared memory folder does not wake the editor.
void MidiSystemWatch::watchFolders() {
    if (inotify_ < 0) return;
    const fs::path server = JackServerFolder();
    std::error_code error;
    for (const fs::path& folder : {server, server.parent_path(), server.parent_path().parent_path()}) {
        if (!fs::is_directory(folder, error)) continue;
        // Watched already: taking the watch off and on again would itself be an event.
        if (folder == watchedFolder_) return;
        if (folderWatch_ >= 0) inotify_rm_watch(inotify_, folderWatch_);
        folderWatch_ = inotify_add_watch(inotify_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR);
        watchedFolder_ = folderWatch_ >= 0 ? folder.string() : std::string();
        return;
    }
}

void MidiSystemWatch::run() {
    for (;;) {
        std::vector<pollfd> fds{{wake_, POLLIN, 0}};
        if (inotify_ >= 0) fds.push_back({inotify_, POLLIN, 0});
        const std::size_t seqAt = fds.size();
        if (seq_) {
            const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
            fds.resize(seqAt + static_cast<std::size_t>(std::max(count, 0)));
            snd_seq_poll_descriptors(seq_, fds.data() + seqAt, static_cast<unsigned>(count), POLLIN);
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (stop_) return;
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t n = read(wake_, &count, sizeof count);
            if (jackDead_) {
                closeJack();
                tell();
            }
        }
        if (inotify_ >= 0 && (fds[1].revents & POLLIN)) {
            alignas(inotify_event) char buffer[4096];
            for (ssize_t got; (got = read(inotify_, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if ((event->mask & IN_IGNORED) && event->wd == folderWatch_) {  // the watched folder went
                        folderWatch_ = -1;
                        watchedFolder_.clear();
                    }
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
            watchFolders();
            const bool was = jackUp_;
            bool found = was;
            for (int i = 0; i < kJackTries && !found && !stop_ && fs::exists(JackServerFolder()); ++i) {
                if (i > 0) std::this_thread::sleep_for(kJackTryPause);
                found = openJack();
            }
            if (found && !was) tell();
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

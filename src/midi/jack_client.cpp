#include "midi/jack_client.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/session.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include "core/model.h"
#include "midi/jack_probe.h"
#include "midi/rtmidi_common.h"

namespace velmoray {

namespace {

// The instrument's input holds a burst of the largest transfer (all user drum
// kits) until the watch takes it; the keyboard sends short messages only.
constexpr std::size_t kInstrumentRing = std::size_t{1} << 20;
constexpr std::size_t kKeyboardRing = std::size_t{1} << 16;
// The longest system-exclusive message joined from pieces.
constexpr std::size_t kLongestMessage = static_cast<std::size_t>(DrumKitBankDumpSize) + 4096;
// Port ids registered between two looks, renames, and connection news (three
// words each: thousands between two looks).
constexpr std::size_t kRegisteredRing = 4096;
constexpr std::size_t kRenamedRing = 8192;
constexpr std::size_t kLinksRing = std::size_t{1} << 16;
// A port name as JACK gives it is shorter than this.
constexpr std::size_t kNameRoom = 512;

// The output port's buffer of one cycle, as the output stream asks for it.
struct CycleBuffer {
    void* buffer;
    std::uint8_t* Reserve(std::size_t n) { return jack_midi_event_reserve(buffer, 0, n); }
};

// How long the window thread waits for a cycle: the cycle copies a few bytes
// and returns, so it is over in a moment unless the server stalls. It looks
// again every kCycleLook, for at most kCycleWait by the clock.
constexpr std::chrono::microseconds kCycleLook{50};
constexpr std::chrono::milliseconds kCycleWait{1000};

// Waits until `done`, or kCycleWait has passed.
template <class Done>
void waitForCycle(Done done) {
    for (const auto until = std::chrono::steady_clock::now() + kCycleWait;
         !done() && std::chrono::steady_clock::now() < until;)
        std::this_thread::sleep_for(kCycleLook);
}

}  // namespace

// What JACK's threads run: copies, counts and wakes, nothing else.
struct JackCallbacks {
    static int process(jack_nframes_t frames, void* self) {
        auto* c = static_cast<JackClient*>(self);
        c->cycles_.fetch_add(1);  // odd: a cycle runs
        // Cycles this client missed (PipeWire's JACK tells of no xrun) show in
        // the server's count of frames.
        if (jack_client_t* client = c->cycleClient_.load(std::memory_order_relaxed))
            c->out_.CycleStarts(jack_last_frame_time(client), frames);
        bool arrived = false;
        for (JackPort which : {JackPort::InstrumentIn, JackPort::KeyboardIn}) {
            JackClient::Slot& s = c->slot(which);
            jack_port_t* port = s.port.load();
            if (!port || !s.open.load()) continue;
            void* buffer = jack_port_get_buffer(port, frames);
            const jack_nframes_t count = jack_midi_get_event_count(buffer);
            for (jack_nframes_t i = 0; i < count; ++i) {
                jack_midi_event_t event;
                if (jack_midi_event_get(&event, buffer, i) != 0) continue;
                s.in->Take(event.buffer, event.size);
                arrived = true;
            }
        }
        if (jack_port_t* port = c->slot(JackPort::Out).port.load()) {
            // An output's buffer is cleared every cycle, or its last events go
            // again. The stream hands on what waits, or drops what a port that
            // closed left.
            void* buffer = jack_port_get_buffer(port, frames);
            jack_midi_clear_buffer(buffer);
            CycleBuffer cycle{buffer};
            c->out_.Cycle(cycle);
        }
        c->cycles_.fetch_add(1);
        if (arrived) c->wake();
        return 0;
    }
    static void registration(jack_port_id_t id, int registered, void* self) {
        auto* c = static_cast<JackClient*>(self);
        if (registered && !c->registered_.Write(&id, sizeof id)) c->registeredLost_ = true;
        c->told();
    }
    // JACK1 runs it on the client's own thread (the process thread, between
    // cycles) before the server answers whoever asked for the change; JACK2
    // on the client's thread for the server's news, a moment after the
    // server took the change (the cycles take it up from the next period);
    // PipeWire's on its own thread, for a link of the editor's port once the
    // link is made whole. All of them tell the client that asked too.
    static void connection(jack_port_id_t a, jack_port_id_t b, int connected, void* self) {
        auto* c = static_cast<JackClient*>(self);
        const std::uint32_t news[3] = {a, b, connected ? 1u : 0u};
        if (!c->links_.Write(news, sizeof news)) c->linksLost_ = true;
        c->told();
    }
    static void rename(jack_port_id_t, const char* oldName, const char* newName, void* self) {
        auto* c = static_cast<JackClient*>(self);
        if (oldName && newName) {
            std::uint8_t both[2 * kNameRoom];
            const std::size_t a = strnlen(oldName, kNameRoom - 1), b = strnlen(newName, kNameRoom - 1);
            std::memcpy(both, oldName, a);
            both[a] = 0;
            std::memcpy(both + a + 1, newName, b);
            c->renamed_.WriteMessage(both, static_cast<std::uint32_t>(a + 1 + b));
        }
        c->told();
    }
    static void client(const char*, int, void* self) { static_cast<JackClient*>(self)->told(); }
    // A cycle went wrong (a client was late). On JACK1 this may run on the
    // process thread: one atomic increment, nothing more.
    static int xrun(void* self) {
        static_cast<JackClient*>(self)->out_.XrunTold();
        return 0;
    }
    // A client activated or deactivated (its ports can be connected only once it runs).
    static int graph(void* self) {
        static_cast<JackClient*>(self)->told();
        return 0;
    }
    // The server ended the client. A JACK calls one of the two: the one with
    // a reason where both are set (JACK1, JACK2), or the plain one alone (a
    // PipeWire daemon that went away tells only that).
    static void shutdown(jack_status_t, const char* reason, void* self) { ended(self, reason); }
    static void shutdownPlain(void* self) { ended(self, "the server went away"); }
    static void ended(void* self, const char* reason) {
        auto* c = static_cast<JackClient*>(self);
        if (!c->endTold_.exchange(true) && reason) {
            std::strncpy(c->endReason_.data(), reason, c->endReason_.size() - 1);
        }
        c->ended_ = true;
        c->told();
    }
};

JackClient::JackClient(std::string name)
    : name_(std::move(name)), registered_(kRegisteredRing), renamed_(kRenamedRing), links_(kLinksRing) {
    slots_[0].name = "MIDI IN Sysex";
    slots_[0].input = true;
    slots_[0].in = std::make_unique<JackInStream>(kInstrumentRing, kLongestMessage);
    slots_[1].name = "MIDI IN - Midi Controller";
    slots_[1].input = true;
    slots_[1].in = std::make_unique<JackInStream>(kKeyboardRing, kLongestMessage);
    slots_[2].name = "Velmoray out";
    slots_[2].input = false;
}

JackClient::~JackClient() {
    Close();
}

void JackClient::told() {
    news_.fetch_add(1);
    wake();
}

void JackClient::wake() { wake_.Post(); }

void JackClient::TakeWake() { wake_.Take(); }

namespace {

// The name the server lists the client under (by the client's uuid); "" when it cannot tell.
std::string ListedName(jack_client_t* client) {
    std::string listed;
    char* uuid = jack_client_get_uuid(client);
    if (!uuid) return listed;
    if (char* name = jack_get_client_name_by_uuid(client, uuid)) {
        listed = name;
        jack_free(name);
    }
    jack_free(uuid);
    return listed;
}

}  // namespace

namespace {

// Where JACK2's libjack finds the registry of its servers' shared memory.
constexpr const char* kRegistryFile = "/dev/shm/jack-shm-registry";

}  // namespace

// libjack maps the registry file once per process, at its first client, and
// keeps that mapping for good. A server started after the file was removed
// (the cure for a stuck JACK2: its files in /dev/shm taken away) makes a new
// one, which libjack never reads: it looks the new server's segments up in the
// old registry, and every client it opens fails ("Cannot open shm segment").
// The new file is mapped where the old one was (the same address, length and
// access), as libjack would map it at its first client.
JackClient::Registry JackClient::renewRegistry() {
    std::ifstream maps("/proc/self/maps");
    const std::string removed = std::string(kRegistryFile) + " (deleted)";
    for (std::string line; std::getline(maps, line);) {
        if (!line.ends_with(" " + removed)) continue;
        // "start-end perms offset device inode path"
        std::istringstream fields(line);
        std::string span, perms;
        fields >> span >> perms;
        const std::size_t dash = span.find('-');
        if (dash == std::string::npos || perms.size() < 4 || perms[3] != 's') return Registry::Stale;
        const std::uintptr_t start = std::stoull(span.substr(0, dash), nullptr, 16);
        const std::uintptr_t end = std::stoull(span.substr(dash + 1), nullptr, 16);
        const int fd = ::open(kRegistryFile, (perms[1] == 'w' ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return Registry::Stale;
        // A mapping covers whole pages: the file ends in its last one.
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        struct stat file {};
        void* at = MAP_FAILED;
        const bool whole = fstat(fd, &file) == 0 && S_ISREG(file.st_mode) &&
                           static_cast<std::uintptr_t>(file.st_size) + page > end - start;
        if (whole)
            at = mmap(reinterpret_cast<void*>(start), end - start,
                      (perms[0] == 'r' ? PROT_READ : 0) | (perms[1] == 'w' ? PROT_WRITE : 0), MAP_SHARED | MAP_FIXED,
                      fd, 0);
        ::close(fd);
        return at == reinterpret_cast<void*>(start) ? Registry::Renewed : Registry::Stale;
    }
    return Registry::Current;
}

bool JackClient::Open() {
    if (client_) return !ended_;
    const auto lock = JackClientLock();
    // No client of the editor's is open: libjack holds no segment the registry names.
    registry_ = renewRegistry();
    ended_ = false;
    endTold_ = false;
    endReason_.fill(0);
    // A second client of one name is listed numbered ("Velmoray-38"), and the JACK
    // calls of most servers then know the client's ports by that name. One whose
    // own calls still name them after the name asked for (PipeWire's) cannot tell
    // its ports from the first client's by name, nor connect them: it is opened
    // again under the name it is listed by, which is its alone.
    std::string name = name_;
    for (int tries = 0; tries < 3; ++tries) {
        jack_client_t* client = openClient(name);
        if (!client) return false;
        const std::string listed = ListedName(client);
        if (listed.empty() || listed == jack_get_client_name(client)) {
            client_ = client;
            given_ = jack_get_client_name(client);
            out_.SetLinkCycles(JackOutStream::LinkCycles(jack_get_sample_rate(client), jack_get_buffer_size(client)));
            return true;
        }
        jack_deactivate(client);
        jack_client_close(client);
        name = listed;
    }
    return false;
}

jack_client_t* JackClient::openClient(const std::string& name) {
    jack_status_t status{};
    jack_client_t* client = jack_client_open(name.c_str(), JackNoStartServer, &status);
    serverAnswered_ = !(status & JackServerFailed);
    if (!client) return nullptr;
    jack_set_process_callback(client, JackCallbacks::process, this);
    jack_set_port_registration_callback(client, JackCallbacks::registration, this);
    jack_set_port_connect_callback(client, JackCallbacks::connection, this);
    jack_set_port_rename_callback(client, JackCallbacks::rename, this);
    jack_set_client_registration_callback(client, JackCallbacks::client, this);
    jack_set_graph_order_callback(client, JackCallbacks::graph, this);
    jack_set_xrun_callback(client, JackCallbacks::xrun, this);
    jack_on_info_shutdown(client, JackCallbacks::shutdown, this);
    jack_on_shutdown(client, JackCallbacks::shutdownPlain, this);
    // No cycle runs before it is activated: its first has none before it.
    out_.ForgetFrames();
    cycleClient_.store(client, std::memory_order_relaxed);
    if (jack_activate(client) != 0) {
        jack_client_close(client);
        cycleClient_.store(nullptr, std::memory_order_relaxed);
        return nullptr;
    }
    return client;
}

void JackClient::Close() {
    if (!client_) return;
    const auto lock = JackClientLock();
    for (Slot& s : slots_) {
        s.open = false;
        s.port = nullptr;
        s.device.clear();
        s.deviceHandle = nullptr;
        s.peers.clear();
    }
    // What the output still holds is lost; a cycle of the next client drops it.
    out_.Drop();
    // No cycle and no callback runs once the client is deactivated (and none
    // runs any more for a client JACK ended).
    if (!ended_) jack_deactivate(client_);
    jack_client_close(client_);
    cycleClient_.store(nullptr, std::memory_order_relaxed);
    client_ = nullptr;
    given_.clear();
    ended_ = false;
    for (Slot& s : slots_)
        if (s.input) clearInput(s);
    registered_.SkipAll();
    renamed_.SkipAll();
    links_.SkipAll();
    registeredLost_ = false;
    linksLost_ = false;
    broke_ = false;
    devices_.clear();
}

std::string JackClient::EndReason() const { return ended_ ? std::string(endReason_.data()) : std::string(); }

std::vector<std::string> JackClient::Devices(bool inputs) const {
    std::vector<std::string> names;
    if (!IsOpen()) return names;
    if (const char** ports =
            jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, inputs ? JackPortIsInput : JackPortIsOutput)) {
        for (const char** p = ports; *p; ++p) {
            const std::string name = *p;
            if (name.compare(0, given_.size() + 1, given_ + ":") == 0 || IsOwnPort(name, name_)) continue;
            names.push_back(name);
        }
        jack_free(ports);
    }
    return names;
}

void JackClient::waitOutOfCycle() const {
    const std::uint64_t now = cycles_.load();
    if (now % 2 == 0) return;
    waitForCycle([this, now] { return cycles_.load() != now; });
}

void JackClient::clearInput(Slot& s) {
    std::lock_guard lock(drainMutex_);
    s.in->Clear();
}

bool JackClient::OpenPort(JackPort which, const std::string& device) {
    ClosePort(which);
    if (!IsOpen()) return false;
    Slot& s = slot(which);
    jack_port_t* port = s.port.load();
    if (!port) {
        port = jack_port_register(client_, s.name, JACK_DEFAULT_MIDI_TYPE, s.input ? JackPortIsInput : JackPortIsOutput, 0);
        if (!port) return false;
        // News of an earlier port of this slot are not this one's.
        takeLinks();
        s.peers.clear();
        s.port = port;
    }
    if (!device.empty() && !connect(s, port, device)) return false;
    s.device = device;
    if (!s.input) linked(s, device);
    s.open = true;
    return true;
}

void JackClient::linked(Slot& s, const std::string& device) {
    s.deviceHandle = device.empty() ? nullptr : jack_port_by_name(client_, device.c_str());
    // News of disconnections before this connection are not the output's.
    takeLinks();
    broke_ = false;
    out_.SetLinked(s.deviceHandle != nullptr && reachesNow());
}

void JackClient::ClosePort(JackPort which) {
    Slot& s = slot(which);
    if (!s.open.exchange(false)) return;
    if (s.input) {
        waitOutOfCycle();
        clearInput(s);
    } else {
        // Only the cycle reads the output's ring: it drops what waits and says
        // so. Where no cycle comes (the client ended, the server stalls), what
        // waits counts as lost all the same and a later cycle drops it.
        out_.Drop();
        waitForCycle([this] { return !IsOpen() || out_.Dropped(); });
    }
    jack_port_t* port = s.port.load();
    if (IsOpen() && port && !s.device.empty() && ConnectedTo(which, s.device)) {
        const char* own = jack_port_name(port);
        const int result =
            s.input ? jack_disconnect(client_, s.device.c_str(), own) : jack_disconnect(client_, own, s.device.c_str());
        // Gone once the server took it, though its news may come later (JACK2's).
        if (result == 0)
            std::erase_if(s.peers, [&](const Peer& p) {
                return (s.deviceHandle && p.handle == s.deviceHandle) || p.name == s.device;
            });
    }
    s.device.clear();
    s.deviceHandle = nullptr;
}

void JackClient::ReleasePort(JackPort which) {
    ClosePort(which);
    Slot& s = slot(which);
    if (IsOpen()) takeLinks();
    jack_port_t* port = s.port.exchange(nullptr);
    s.peers.clear();
    if (!port || !IsOpen()) return;
    waitOutOfCycle();
    jack_port_unregister(client_, port);
}

std::string JackClient::PortName(JackPort which) const {
    jack_port_t* port = slot(which).port.load();
    return port && client_ ? jack_port_name(port) : "";
}

bool JackClient::ConnectedTo(JackPort which, const std::string& device) {
    if (!IsOpen()) return true;
    const Slot& s = slot(which);
    jack_port_t* other = jack_port_by_name(client_, device.c_str());
    if (other) devices_[device] = other;
    if (!s.port.load()) return false;
    takeLinks();
    return std::any_of(s.peers.begin(), s.peers.end(),
                       [&](const Peer& p) { return (other && p.handle == other) || p.name == device; });
}

bool JackClient::Connect(JackPort which, const std::string& device) {
    Slot& s = slot(which);
    jack_port_t* port = s.port.load();
    if (!IsOpen() || !port || !jack_port_by_name(client_, device.c_str())) return false;
    if (!connect(s, port, device)) return false;
    s.device = device;
    if (!s.input) linked(s, device);
    return true;
}

bool JackClient::connect(Slot& s, jack_port_t* port, const std::string& device) {
    const char* own = jack_port_name(port);
    const int result = s.input ? jack_connect(client_, device.c_str(), own) : jack_connect(client_, own, device.c_str());
    if (result != 0 && result != EEXIST) return false;
    // A server may answer the request before it tells the client of the
    // connection (JACK2's news come a moment later, PipeWire's once the link
    // is whole): it counts as made once the news came, as every later look
    // and write know it.
    jack_port_t* other = jack_port_by_name(client_, device.c_str());
    const auto seen = [&] {
        takeLinks();
        return std::any_of(s.peers.begin(), s.peers.end(),
                           [&](const Peer& p) { return (other && p.handle == other) || p.name == device; });
    };
    waitForCycle(seen);
    if (seen()) return true;
    // No news of it: the server's own list decides.
    askPeers(s);
    return seen();
}

std::string JackClient::RenamedTo(const std::string& device, JackPort which) {
    jack_port_t* own = slot(which).port.load();
    if (!IsOpen() || !own || jack_port_by_name(client_, device.c_str())) return {};
    const auto known = devices_.find(device);
    if (known == devices_.end()) return {};
    jack_port_t* port = known->second;
    const char* now = jack_port_name(port);
    // A port that took the place of one that went has no connection to the editor's port yet.
    if (!now || device == now || !ConnectedTo(which, now)) return {};
    devices_.erase(known);
    devices_[now] = port;
    return now;
}

JackClient::Slot* JackClient::ownSlot(jack_port_t* port) {
    for (Slot& s : slots_)
        if (s.port.load() == port) return &s;
    // A JACK may hand out another handle for the same port: its name tells.
    const char* name = jack_port_name(port);
    if (!name) return nullptr;
    for (Slot& s : slots_) {
        jack_port_t* own = s.port.load();
        const char* ownName = own ? jack_port_name(own) : nullptr;
        if (ownName && std::strcmp(ownName, name) == 0) return &s;
    }
    return nullptr;
}

void JackClient::takeLinks() {
    Slot& out = slot(JackPort::Out);
    for (std::uint32_t news[3]; links_.Read(news, sizeof news);) {
        if (!client_) continue;
        jack_port_t* a = jack_port_by_id(client_, news[0]);
        jack_port_t* b = jack_port_by_id(client_, news[1]);
        for (const auto& [end, other, otherId] : {std::tuple{a, b, news[1]}, std::tuple{b, a, news[0]}}) {
            Slot* s = end ? ownSlot(end) : nullptr;
            if (!s) continue;
            // A port gone by now has no name: its news still name it by its id.
            const char* name = other ? jack_port_name(other) : nullptr;
            const std::string otherName = name ? name : "";
            const auto same = [&, otherId = otherId, other = other](const Peer& p) {
                return p.id == otherId || (p.id == kNoPort && ((other && p.handle == other) ||
                                                               (!otherName.empty() && p.name == otherName)));
            };
            const auto at = std::find_if(s->peers.begin(), s->peers.end(), same);
            if (news[2] != 0) {
                if (at == s->peers.end()) s->peers.push_back(Peer{otherId, other, otherName});
                else *at = Peer{otherId, other, otherName};
            } else if (at != s->peers.end()) {
                if (s == &out && reaches(*at)) broke_ = true;
                s->peers.erase(at);
            } else if (s == &out && otherName.empty()) {
                broke_ = true;  // a port that went, not known: it may have been the instrument
            }
        }
    }
    if (linksLost_.exchange(false) && client_) {
        // More news came at once than the ring holds: the server's list tells what is left.
        for (Slot& s : slots_)
            if (s.port.load()) askPeers(s);
        broke_ = true;
    }
}

void JackClient::askPeers(Slot& s) {
    jack_port_t* port = s.port.load();
    if (!client_ || !port) return;
    std::vector<Peer> now;
    if (const char** names = jack_port_get_all_connections(client_, port)) {
        for (const char** n = names; *n; ++n) {
            const auto known = std::find_if(s.peers.begin(), s.peers.end(), [&](const Peer& p) { return p.name == *n; });
            now.push_back(known != s.peers.end() ? *known : Peer{kNoPort, jack_port_by_name(client_, *n), *n});
        }
        jack_free(names);
    }
    if (&s == &slot(JackPort::Out))
        for (const Peer& p : s.peers)
            if (reaches(p) && std::none_of(now.begin(), now.end(), [&](const Peer& q) { return q.name == p.name; }))
                broke_ = true;
    s.peers = std::move(now);
}

bool JackClient::reaches(const Peer& peer) const {
    const Slot& s = slot(JackPort::Out);
    const auto is = [&peer](const std::string& name, jack_port_t* handle) {
        return (handle && peer.handle == handle) || (!name.empty() && peer.name == name);
    };
    // The device the user chose, and nothing else, whatever the output stands in on meanwhile.
    if (instrument_) return is(*instrument_, s.device == *instrument_ ? s.deviceHandle : nullptr);
    // A device of the default output's; a port of its own the user connected.
    if (!s.device.empty()) return is(s.device, s.deviceHandle);
    return true;
}

bool JackClient::reachesNow() const {
    const Slot& s = slot(JackPort::Out);
    if (!IsOpen() || !s.port.load()) return false;
    return std::any_of(s.peers.begin(), s.peers.end(), [this](const Peer& p) { return reaches(p); });
}

void JackClient::SetOutputInstrument(std::optional<std::string> port) {
    if (port == instrument_) return;
    instrument_ = std::move(port);
    // What was handed meanwhile went to what counted before.
    if (!IsOpen()) return;
    takeLinks();
    out_.SetLinked(slot(JackPort::Out).deviceHandle != nullptr && reachesNow());
}

void JackClient::ConfirmOutput() {
    const Slot& s = slot(JackPort::Out);
    jack_port_t* port = s.port.load();
    if (!IsOpen() || !port || !s.open.load() || !s.deviceHandle) {
        takeLinks();
        broke_ = false;
        // Marks confirmed while the link held still come to their time.
        out_.Settle(JackOutStream::Clock::now());
        return;
    }
    // Whatever the cycles handed before now went to the device if the
    // connection is there after it and was not broken meanwhile. The mark
    // comes before the news are read: news read first would miss a break and
    // a new connection made between them and the mark, and the bytes handed
    // meanwhile would count as arrived. News that come later than the break
    // are heard at a later look, before the mark's time.
    const std::uint64_t mark = out_.Handed();
    takeLinks();
    const bool held = !std::exchange(broke_, false) && reachesNow();
    out_.SetLinked(held);
    if (held) out_.Confirm(mark, JackOutStream::Clock::now());
}

void JackClient::WaitHandedOn(std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    const auto waitFor = [&](auto done) {
        while (!done() && IsOpen() && slot(JackPort::Out).open.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(kCycleLook);
        return done();
    };
    const std::uint64_t written = out_.Written();
    if (!waitFor([&] { return out_.Handed() >= written; })) return;
    // The cycle running now (the count is odd while one runs) ends, then two more.
    const std::uint64_t now = cycles_.load();
    const std::uint64_t over = now + now % 2 + 4;
    waitFor([&] { return cycles_.load() >= over; });
}

WireResult JackClient::Write(const Bytes& bytes) {
    if (!slot(JackPort::Out).open.load()) return WireResult::Error("the port is closed");
    if (ended_) return WireResult::Error("JACK closed the editor's client");
    if (!OutputReachesInstrument()) return WireResult::Error(NoInstrumentText);
    return out_.Write(bytes);
}

bool JackClient::OutputReachesInstrument() {
    takeLinks();
    return reachesNow();
}

void JackClient::SetSink(JackPort which, JackInputSink* sink) {
    std::lock_guard lock(drainMutex_);
    slot(which).sink = sink;
}

void JackClient::Drain() {
    std::lock_guard lock(drainMutex_);
    for (JackPort which : {JackPort::InstrumentIn, JackPort::KeyboardIn}) {
        Slot& s = slot(which);
        JackInputSink* sink = s.sink;
        if (!sink) {
            s.in->Clear();
            continue;
        }
        s.in->Drain([sink](Bytes message) { sink->Arrived(std::move(message)); });
        const JackInStream::Dropped dropped = s.in->TakeDropped();
        if (dropped.Events > 0) sink->Dropped(dropped.Events, dropped.Bytes);
    }
}

JackClient::Registered JackClient::TakeRegistered() {
    Registered taken;
    taken.Unknown = registeredLost_.exchange(false);
    for (jack_port_id_t id = 0; registered_.Read(&id, sizeof id);) {
        if (!IsOpen()) continue;
        jack_port_t* port = jack_port_by_id(client_, id);
        if (const char* name = port ? jack_port_name(port) : nullptr) taken.Names.emplace_back(name);
    }
    return taken;
}

std::vector<std::pair<std::string, std::string>> JackClient::TakeRenamed() {
    std::vector<std::pair<std::string, std::string>> taken;
    std::vector<char> both;
    for (std::uint32_t n = 0; renamed_.NextMessage(n);) {
        both.assign(n + 1, 0);
        renamed_.Skip(sizeof n);
        renamed_.Read(both.data(), n);
        const std::string oldName = both.data();
        const std::string newName = both.data() + oldName.size() + 1;
        // Whole names as the port lists give them; a short name takes its client's.
        const std::string clientPart = newName.find(':') != std::string::npos ? newName.substr(0, newName.find(':') + 1)
                                       : oldName.find(':') != std::string::npos ? oldName.substr(0, oldName.find(':') + 1)
                                                                                : std::string();
        const auto whole = [&clientPart](const std::string& name) {
            return name.find(':') == std::string::npos ? clientPart + name : name;
        };
        taken.emplace_back(whole(oldName), whole(newName));
    }
    return taken;
}

bool JackClient::Sync() {
    if (!IsOpen()) return false;
    char* uuid = jack_get_uuid_for_client_name(client_, given_.c_str());
    if (uuid) jack_free(uuid);
    return uuid != nullptr;
}

}  // namespace velmoray

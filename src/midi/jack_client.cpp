#include "midi/jack_client.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/session.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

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
// Port ids registered between two looks, renames, and disconnections.
constexpr std::size_t kRegisteredRing = 4096;
constexpr std::size_t kRenamedRing = 8192;
constexpr std::size_t kBrokenRing = 4096;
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
    static void connection(jack_port_id_t a, jack_port_id_t b, int connected, void* self) {
        auto* c = static_cast<JackClient*>(self);
        if (!connected) {
            const jack_port_id_t both[2] = {a, b};
            if (!c->broken_.Write(both, sizeof both)) c->brokenLost_ = true;
        }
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
    : name_(std::move(name)), registered_(kRegisteredRing), renamed_(kRenamedRing), broken_(kBrokenRing) {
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
    broken_.SkipAll();
    registeredLost_ = false;
    brokenLost_ = false;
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
    outputBroke();
    out_.SetLinked(s.deviceHandle != nullptr);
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
    if (IsOpen() && port && !s.device.empty() && jack_port_connected_to(port, s.device.c_str())) {
        const char* own = jack_port_name(port);
        if (s.input) jack_disconnect(client_, s.device.c_str(), own);
        else jack_disconnect(client_, own, s.device.c_str());
    }
    s.device.clear();
    s.deviceHandle = nullptr;
}

void JackClient::ReleasePort(JackPort which) {
    ClosePort(which);
    jack_port_t* port = slot(which).port.exchange(nullptr);
    if (!port || !IsOpen()) return;
    waitOutOfCycle();
    jack_port_unregister(client_, port);
}

std::string JackClient::PortName(JackPort which) const {
    jack_port_t* port = slot(which).port.load();
    return port && client_ ? jack_port_name(port) : "";
}

bool JackClient::ConnectedTo(JackPort which, const std::string& device) const {
    if (!IsOpen()) return true;
    jack_port_t* port = slot(which).port.load();
    if (jack_port_t* other = jack_port_by_name(client_, device.c_str())) devices_[device] = other;
    return port && jack_port_connected_to(port, device.c_str());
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

bool JackClient::connect(const Slot& s, jack_port_t* port, const std::string& device) {
    const char* own = jack_port_name(port);
    const int result = s.input ? jack_connect(client_, device.c_str(), own) : jack_connect(client_, own, device.c_str());
    if (result != 0 && result != EEXIST) return false;
    // A server may answer the request before the client's own view lists the
    // connection (PipeWire's tells of the new link a moment later): it counts
    // as made once the client sees it, as every later look does.
    waitForCycle([&] { return jack_port_connected_to(port, device.c_str()) != 0; });
    return jack_port_connected_to(port, device.c_str()) != 0;
}

std::string JackClient::RenamedTo(const std::string& device, JackPort which) {
    jack_port_t* own = slot(which).port.load();
    if (!IsOpen() || !own || jack_port_by_name(client_, device.c_str())) return {};
    const auto known = devices_.find(device);
    if (known == devices_.end()) return {};
    jack_port_t* port = known->second;
    const char* now = jack_port_name(port);
    // A port that took the place of one that went has no connection to the editor's port yet.
    if (!now || device == now || !jack_port_connected_to(own, now)) return {};
    devices_.erase(known);
    devices_[now] = port;
    return now;
}

bool JackClient::outputBroke() {
    bool broke = brokenLost_.exchange(false);
    jack_port_t* own = slot(JackPort::Out).port.load();
    jack_port_t* device = slot(JackPort::Out).deviceHandle;
    const std::string ownName = own && client_ ? jack_port_name(own) : "";
    const std::string deviceName = device ? jack_port_name(device) : "";
    for (jack_port_id_t both[2]; broken_.Read(both, sizeof both);) {
        if (ownName.empty() || broke) continue;
        // A port already gone has no name any more: it may have been the device.
        const auto name = [this](jack_port_id_t id) {
            jack_port_t* p = jack_port_by_id(client_, id);
            const char* n = p ? jack_port_name(p) : nullptr;
            return n ? std::string(n) : std::string();
        };
        const std::string a = name(both[0]), b = name(both[1]);
        if (a == ownName) broke = b.empty() || b == deviceName;
        else if (b == ownName) broke = a.empty() || a == deviceName;
    }
    return broke;
}

void JackClient::ConfirmOutput() {
    const Slot& s = slot(JackPort::Out);
    jack_port_t* port = s.port.load();
    if (!IsOpen() || !port || !s.open.load() || !s.deviceHandle) {
        outputBroke();
        // Marks confirmed while the link held still come to their time.
        out_.Settle(JackOutStream::Clock::now());
        return;
    }
    // Whatever the cycles handed before now went to the device if the
    // connection is there after it and was not broken meanwhile. The mark and
    // the look come before the news of breaks are drained: news drained first
    // would miss a break and a new connection made between them and the mark,
    // and the bytes handed meanwhile would count as arrived. News that come
    // later than the break are heard at a later look, before the mark's time.
    const std::uint64_t mark = out_.Handed();
    const char* device = jack_port_name(s.deviceHandle);
    const bool connected = device && jack_port_connected_to(port, device);
    const bool held = !outputBroke() && connected;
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

bool JackClient::OutputReachesInstrument() const {
    const Slot& s = slot(JackPort::Out);
    jack_port_t* port = s.port.load();
    if (!IsOpen() || !port) return false;
    if (s.device.empty()) return jack_port_connected(port) > 0;
    // The device by its handle: a device its program renamed keeps it.
    const char* device = s.deviceHandle ? jack_port_name(s.deviceHandle) : s.device.c_str();
    return device && jack_port_connected_to(port, device);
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

#include "midi/jack_client.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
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
// Port ids registered between two looks, and renames.
constexpr std::size_t kRegisteredRing = 4096;
constexpr std::size_t kRenamedRing = 8192;
// A port name as JACK gives it is shorter than this.
constexpr std::size_t kNameRoom = 512;

// The output port's buffer of one cycle, as the output stream asks for it.
struct CycleBuffer {
    jack_port_t* port;
    void* buffer;
    bool Connected() const { return jack_port_connected(port) > 0; }
    std::uint8_t* Reserve(std::size_t n) { return jack_midi_event_reserve(buffer, 0, n); }
};

}  // namespace

// What JACK's threads run: copies, counts and wakes, nothing else.
struct JackCallbacks {
    static int process(jack_nframes_t frames, void* self) {
        auto* c = static_cast<JackClient*>(self);
        c->cycles_.fetch_add(1);  // odd: a cycle runs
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
        JackClient::Slot& out = c->slot(JackPort::Out);
        if (jack_port_t* port = out.port.load()) {
            // An output's buffer is cleared every cycle, or its last events go again.
            void* buffer = jack_port_get_buffer(port, frames);
            jack_midi_clear_buffer(buffer);
            if (out.open.load()) {
                CycleBuffer cycle{port, buffer};
                c->out_.Cycle(cycle);
            }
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
    static void connection(jack_port_id_t, jack_port_id_t, int, void* self) { static_cast<JackClient*>(self)->told(); }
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
    // A client activated or deactivated (its ports can be connected only once it runs).
    static int graph(void* self) {
        static_cast<JackClient*>(self)->told();
        return 0;
    }
    static void shutdown(jack_status_t, const char* reason, void* self) {
        auto* c = static_cast<JackClient*>(self);
        if (!c->endTold_.exchange(true) && reason) {
            std::strncpy(c->endReason_.data(), reason, c->endReason_.size() - 1);
        }
        c->ended_ = true;
        c->told();
    }
};

JackClient::JackClient(std::string name)
    : name_(std::move(name)), registered_(kRegisteredRing), renamed_(kRenamedRing) {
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

bool JackClient::Open() {
    if (client_) return !ended_;
    const auto lock = JackClientLock();
    jack_status_t status{};
    jack_client_t* client = jack_client_open(name_.c_str(), JackNoStartServer, &status);
    serverAnswered_ = !(status & JackServerFailed);
    if (!client) return false;
    ended_ = false;
    endTold_ = false;
    endReason_.fill(0);
    jack_set_process_callback(client, JackCallbacks::process, this);
    jack_set_port_registration_callback(client, JackCallbacks::registration, this);
    jack_set_port_connect_callback(client, JackCallbacks::connection, this);
    jack_set_port_rename_callback(client, JackCallbacks::rename, this);
    jack_set_client_registration_callback(client, JackCallbacks::client, this);
    jack_set_graph_order_callback(client, JackCallbacks::graph, this);
    jack_on_info_shutdown(client, JackCallbacks::shutdown, this);
    if (jack_activate(client) != 0) {
        jack_client_close(client);
        return false;
    }
    client_ = client;
    given_ = jack_get_client_name(client);
    return true;
}

void JackClient::Close() {
    if (!client_) return;
    const auto lock = JackClientLock();
    for (Slot& s : slots_) {
        s.open = false;
        s.port = nullptr;
        s.device.clear();
    }
    // No cycle and no callback runs once the client is deactivated (and none
    // runs any more for a client JACK ended).
    if (!ended_) jack_deactivate(client_);
    jack_client_close(client_);
    client_ = nullptr;
    given_.clear();
    ended_ = false;
    out_.Stop();
    for (Slot& s : slots_)
        if (s.input) clearInput(s);
    registered_.SkipAll();
    renamed_.SkipAll();
    registeredLost_ = false;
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
    // The cycle copies a few bytes and returns: it is over in a moment.
    for (int i = 0; i < 20000 && cycles_.load() == now; ++i) std::this_thread::sleep_for(std::chrono::microseconds(50));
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
    if (!device.empty()) {
        const char* own = jack_port_name(port);
        const int result = s.input ? jack_connect(client_, device.c_str(), own) : jack_connect(client_, own, device.c_str());
        if (result != 0 && result != EEXIST) return false;
    }
    s.device = device;
    s.open = true;
    return true;
}

void JackClient::ClosePort(JackPort which) {
    Slot& s = slot(which);
    if (!s.open.exchange(false)) return;
    waitOutOfCycle();
    if (s.input) clearInput(s);
    else out_.Stop();
    jack_port_t* port = s.port.load();
    if (IsOpen() && port && !s.device.empty() && jack_port_connected_to(port, s.device.c_str())) {
        const char* own = jack_port_name(port);
        if (s.input) jack_disconnect(client_, s.device.c_str(), own);
        else jack_disconnect(client_, own, s.device.c_str());
    }
    s.device.clear();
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
    const Slot& s = slot(which);
    jack_port_t* port = s.port.load();
    if (!IsOpen() || !port || !jack_port_by_name(client_, device.c_str())) return false;
    const char* own = jack_port_name(port);
    const int result = s.input ? jack_connect(client_, device.c_str(), own) : jack_connect(client_, own, device.c_str());
    if (result != 0 && result != EEXIST) return false;
    slot(which).device = device;
    return true;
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

WireResult JackClient::Write(const Bytes& bytes) {
    if (!slot(JackPort::Out).open.load()) return WireResult::Error("the port is closed");
    if (ended_) return WireResult::Error("JACK closed the editor's client");
    return out_.Write(bytes);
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

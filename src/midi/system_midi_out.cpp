#include "midi/system_midi_out.h"

#include <algorithm>

#include "midi/jack_probe.h"
#include "midi/rtmidi_common.h"

namespace velmoray {

SystemMidiOut::SystemMidiOut(bool withJack, const std::string& clientName) : client_(clientName), alsa_(clientName) {
    Outgoing().SetPace(OutPace::Wire());
    UseJack(withJack);
}

void SystemMidiOut::UseJack(bool on) {
    if (on == (jack_ != nullptr)) return;
    // The JACK side opens its client when it is built and closes it when it goes.
    const auto clients = JackClientLock();
    if (!on) {
        // The server is gone: a port open on it is closed, its client let go.
        if (side_ == Side::Jack) side_ = Side::None;
        jack_.reset();
        return;
    }
    auto out = std::make_unique<JackMidiOut>(client_);
    if (out->Ready()) jack_ = std::move(out);  // else no JACK after all: ALSA alone
}

SystemMidiOut::~SystemMidiOut() {
    Close();
    const auto clients = JackClientLock();
    jack_.reset();
}

std::vector<std::string> SystemMidiOut::PortNames() const {
    std::vector<std::string> names = alsa_.PortNames();
    if (!jack_) return names;
    for (auto& n : names) n = "ALSA: " + n;
    for (const auto& n : jack_->PortNames(client_)) names.push_back("JACK: " + n);
    return names;
}

bool SystemMidiOut::Open(int device) {
    if (device == -1) {
        // The default output: ALSA's first device, else JACK's first (or a
        // port of our own when neither lists one).
        Close();
        const std::vector<std::string> alsa = alsa_.Ready() ? alsa_.PortNames() : std::vector<std::string>{};
        if (alsa_.Ready() && (!alsa.empty() || !jack_)) {
            if (!alsa_.Open(-1, OutPortName)) return false;
            side_ = Side::Alsa;
            if (!alsa.empty()) defaultDevice_ = (jack_ ? "ALSA: " : "") + alsa.front();
            return true;
        }
        return openJack({});
    }
    const std::vector<std::string> names = PortNames();
    if (device < 0 || static_cast<std::size_t>(device) >= names.size()) {
        Close();
        return false;
    }
    return OpenNamed(names[static_cast<std::size_t>(device)]);
}

bool SystemMidiOut::OpenNamed(const std::string& name) {
    Close();
    std::string device = name;
    if (jack_) {
        if (name.rfind("JACK: ", 0) == 0) return openJack(name.substr(6));
        if (name.rfind("ALSA: ", 0) != 0) return false;
        device = name.substr(6);
    }
    if (!alsa_.OpenNamed(device, OutPortName)) return false;
    side_ = Side::Alsa;
    return true;
}

// The JACK device listed under `name`; none: the first device, or a port of
// our own when JACK lists none.
bool SystemMidiOut::openJack(const std::string& name) {
    if (!jack_ || IsOwnPort(name, client_)) return false;
    std::string device = name;
    if (device.empty()) {
        const std::vector<std::string> listed = jack_->PortNames(client_);
        if (!listed.empty()) {
            device = listed.front();
            defaultDevice_ = "JACK: " + device;
        }
    } else {
        const std::vector<std::string> listed = jack_->PortNames(client_);
        if (std::find(listed.begin(), listed.end(), device) == listed.end()) return false;
    }
    if (!jack_->Open(device, OutPortName)) return false;
    side_ = Side::Jack;
    // The JACK side counts its own bytes; the queue counts every byte written.
    jackBase_ = Outgoing().Written() - jack_->Written();
    return true;
}

void SystemMidiOut::Close() {
    defaultDevice_.clear();
    if (side_ == Side::Alsa) alsa_.Close();
    if (side_ == Side::Jack && jack_) jack_->Close();
    side_ = Side::None;
}

WireResult SystemMidiOut::Write(const Bytes& bytes) {
    switch (side_) {
        case Side::Alsa:
            return alsa_.Write(bytes);
        case Side::Jack:
            return jack_->Write(bytes);
        case Side::None:
            break;
    }
    return WireResult::Error("the port is closed");
}

std::optional<OutArrival> SystemMidiOut::Arrival() const {
    if (side_ != Side::Jack || !jack_) return std::nullopt;
    return OutArrival{jack_->Settled() + jackBase_, jack_->LostBefore() + jackBase_};
}

}  // namespace velmoray

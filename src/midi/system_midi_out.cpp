#include "midi/system_midi_out.h"

#include <algorithm>

#include "midi/device_identity.h"
#include "midi/rtmidi_common.h"

namespace velmoray {

SystemMidiOut::SystemMidiOut(std::shared_ptr<JackClient> jack, const std::string& clientName)
    : client_(clientName), alsa_(clientName), jack_(std::move(jack)) {
    Outgoing().SetPace(OutPace::Wire());
    jackListed_ = jack_ && jack_->IsOpen();
}

void SystemMidiOut::UseJack(bool on) {
    jackListed_ = on && jack_ && jack_->IsOpen();
    // The client went (or was made again): a port open on it went with it.
    if (side_ == Side::Jack) side_ = Side::None;
}

SystemMidiOut::~SystemMidiOut() { Release(); }

void SystemMidiOut::SetInstrument(const std::string& device) {
    const bool none = device.empty() || device == DefaultOutputName;
    const bool onJack = device.rfind("JACK: ", 0) == 0;
    // A device of one system is no device of the other.
    if (jack_) jack_->SetOutputInstrument(none ? std::nullopt : std::optional<std::string>(onJack ? device.substr(6) : ""));
    alsa_.SetInstrument(none     ? std::nullopt
                        : onJack ? std::optional<std::string>("")
                                 : std::optional<std::string>(device.rfind("ALSA: ", 0) == 0 ? device.substr(6) : device));
}

std::vector<std::string> SystemMidiOut::PortNames() const {
    std::vector<std::string> names = alsa_.PortNames();
    if (!jackListed_) return names;
    for (auto& n : names) n = "ALSA: " + n;
    for (const auto& n : jack_->Devices(true)) names.push_back("JACK: " + n);
    return names;
}

bool SystemMidiOut::Open(int device) {
    if (device == -1) {
        // The default output: ALSA's first device, else JACK's first (or a
        // port of our own when neither lists one).
        Close();
        const std::vector<std::string> alsa = alsa_.Ready() ? alsa_.PortNames() : std::vector<std::string>{};
        if (alsa_.Ready() && (!alsa.empty() || !jackListed_)) {
            if (jack_) jack_->ReleasePort(JackPort::Out);
            if (!alsa_.Open(-1, OutPortName)) return false;
            side_ = Side::Alsa;
            jackAccount_ = false;
            if (!alsa.empty()) defaultDevice_ = (jackListed_ ? "ALSA: " : "") + alsa.front();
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
    if (jackListed_) {
        if (name.rfind("JACK: ", 0) == 0) return openJack(name.substr(6));
        if (name.rfind("ALSA: ", 0) != 0) return false;
        device = name.substr(6);
    }
    if (jack_) jack_->ReleasePort(JackPort::Out);
    if (!alsa_.OpenNamed(device, OutPortName)) return false;
    side_ = Side::Alsa;
    jackAccount_ = false;
    return true;
}

// The JACK device listed under `name`; none: the first device, or a port of
// our own when JACK lists none.
bool SystemMidiOut::openJack(const std::string& name) {
    if (!jackListed_) return false;
    std::string device = name;
    const std::vector<std::string> listed = jack_->Devices(true);
    if (device.empty()) {
        if (!listed.empty()) {
            device = listed.front();
            defaultDevice_ = "JACK: " + device;
        }
    } else if (std::find(listed.begin(), listed.end(), device) == listed.end()) {
        return false;
    }
    if (!jack_->OpenPort(JackPort::Out, device)) return false;
    side_ = Side::Jack;
    // The JACK side counts its own bytes; the queue counts every byte written.
    jackBase_ = Outgoing().Written() - jack_->Output().Written();
    jackAccount_ = !device.empty();
    return true;
}

void SystemMidiOut::Close() {
    defaultDevice_.clear();
    if (side_ == Side::Alsa) alsa_.Close();
    if (side_ == Side::Jack) jack_->ClosePort(JackPort::Out);
    side_ = Side::None;
}

void SystemMidiOut::Release() {
    Close();
    if (jack_) jack_->ReleasePort(JackPort::Out);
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
    // A port of the editor's own, connected elsewhere by the user, has no
    // device whose connection could tell. Once a port on a device closes, the
    // account of what it handed on still comes to its end.
    if (!jackAccount_) return std::nullopt;
    const OutArrival own = jack_->Output().Account();
    OutArrival arrival{own.Settled + jackBase_};
    if (own.LostBefore > 0) arrival.Lose(own.LostFrom + jackBase_, own.LostBefore + jackBase_, true);
    if (own.UnlinkedBefore > 0) arrival.Lose(own.UnlinkedFrom + jackBase_, own.UnlinkedBefore + jackBase_);
    return arrival;
}

void SystemMidiOut::WaitHandedOn(std::chrono::milliseconds limit) {
    if (side_ == Side::Jack) jack_->WaitHandedOn(limit);
}

void SystemMidiOut::ConfirmArrival() {
    if (jackAccount_) jack_->ConfirmOutput();
}

}  // namespace velmoray

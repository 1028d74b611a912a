#include "midi/system_midi_out.h"

#include <RtMidi.h>

#include "midi/jack_probe.h"
#include "midi/rtmidi_common.h"

namespace velmoray {

SystemMidiOut::SystemMidiOut(bool withJack, const std::string& clientName) : client_(clientName), alsa_(clientName) {
    Outgoing().SetPace(OutPace::Wire());
    UseJack(withJack);
}

void SystemMidiOut::UseJack(bool on) {
    if (on == (jack_ != nullptr)) return;
    // RtMidi opens its JACK client when the port is built and closes it when it goes.
    const auto clients = JackClientLock();
    if (!on) {
        // The server is gone: a port open on it is closed, its client let go.
        if (side_ == Side::Jack) side_ = Side::None;
        jack_.reset();
        return;
    }
    try {
        auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client_);
        if (out->getCurrentApi() != RtMidi::UNIX_JACK) return;
        out->setErrorCallback(
            [](RtMidiError::Type type, const std::string& text, void* self) {
                static_cast<SystemMidiOut*>(self)->OnJackError(static_cast<int>(type), text);
            },
            this);
        jack_ = std::move(out);
    } catch (const RtMidiError&) {
        // No JACK after all: ALSA alone.
    }
}

SystemMidiOut::~SystemMidiOut() {
    Close();
    const auto clients = JackClientLock();
    jack_.reset();
}

void SystemMidiOut::OnJackError(int type, const std::string& text) {
    if (type == RtMidiError::DEBUG_WARNING) return;
    if (type == RtMidiError::WARNING) {
        jackWarning_ = text;  // a write that did not go through
        return;
    }
    if (jackOpening_) {
        jackFailed_ = true;  // told by the caller's own message
        return;
    }
    ReportError(text);
}

std::vector<std::string> SystemMidiOut::PortNames() const {
    std::vector<std::string> names = alsa_.PortNames();
    if (!jack_) return names;
    for (auto& n : names) n = "ALSA: " + n;
    // RtMidi opens its JACK client again here when it has none.
    const auto clients = JackClientLock();
    try {
        for (const auto& n : RtMidiPortNames(jack_.get(), client_)) names.push_back("JACK: " + n);
    } catch (const RtMidiError&) {
    }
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
    const auto clients = JackClientLock();
    jackOpening_ = true;
    jackFailed_ = false;
    bool ok = false;
    try {
        const std::vector<std::string> listed = RtMidiPortNames(jack_.get(), client_);
        const int index = RtMidiPortIndex(jack_.get(), name.empty() ? (listed.empty() ? "" : listed.front()) : name);
        if (name.empty() && listed.empty()) {
            jack_->openVirtualPort(OutPortName);
            ok = true;
        } else if (index >= 0) {
            jack_->openPort(static_cast<unsigned>(index), OutPortName);
            ok = jack_->isPortOpen();
            if (name.empty()) defaultDevice_ = "JACK: " + listed.front();
        }
    } catch (const RtMidiError&) {
        ok = false;
    }
    jackOpening_ = false;
    if (ok && !jackFailed_) {
        side_ = Side::Jack;
        return true;
    }
    try {
        jack_->closePort();
    } catch (const RtMidiError&) {
    }
    return false;
}

void SystemMidiOut::Close() {
    defaultDevice_.clear();
    if (side_ == Side::Alsa) alsa_.Close();
    if (side_ == Side::Jack) {
        const auto clients = JackClientLock();
        try {
            jack_->closePort();
        } catch (const RtMidiError&) {
        }
    }
    side_ = Side::None;
}

WireResult SystemMidiOut::Write(const Bytes& bytes) {
    switch (side_) {
        case Side::Alsa:
            return alsa_.Write(bytes);
        case Side::Jack:
            try {
                jackWarning_.clear();
                jack_->sendMessage(bytes.data(), bytes.size());
                if (!jackWarning_.empty()) return WireResult::Full(jackWarning_);
                return WireResult::Ok();
            } catch (const RtMidiError& e) {
                return WireResult::Error(e.getMessage());
            }
        case Side::None:
            break;
    }
    return WireResult::Error("the port is closed");
}

}  // namespace velmoray

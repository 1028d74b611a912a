#include "midi/system_midi_out.h"

#include <RtMidi.h>

#include "midi/rtmidi_common.h"

namespace velmoray {

SystemMidiOut::SystemMidiOut(bool withJack, const std::string& clientName) : alsa_(clientName) {
    Outgoing().SetPace(OutPace::Wire());
    if (!withJack) return;
    try {
        auto out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, clientName);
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

SystemMidiOut::~SystemMidiOut() { Close(); }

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
    for (const auto& n : RtMidiPortNames(jack_.get())) names.push_back("JACK: " + n);
    return names;
}

bool SystemMidiOut::Open(int device) {
    Close();
    if (device < -1) return false;
    if (alsa_.Ready()) {
        const int alsaCount = static_cast<int>(alsa_.PortNames().size());
        if (device < alsaCount) {
            if (!alsa_.Open(device, OutPortName)) return false;
            side_ = Side::Alsa;
            return true;
        }
        return openJack(device - alsaCount);
    }
    return openJack(device);
}

// The JACK device `device` (0-based among JACK's); -1: the first, or a port of
// our own when JACK lists none.
bool SystemMidiOut::openJack(int device) {
    if (!jack_) return false;
    jackOpening_ = true;
    jackFailed_ = false;
    bool ok = false;
    try {
        const unsigned count = jack_->getPortCount();
        if (device == -1 && count == 0) {
            jack_->openVirtualPort(OutPortName);
            ok = true;
        } else if (device == -1 || static_cast<unsigned>(device) < count) {
            jack_->openPort(device == -1 ? 0u : static_cast<unsigned>(device), OutPortName);
            ok = jack_->isPortOpen();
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
    if (side_ == Side::Alsa) alsa_.Close();
    if (side_ == Side::Jack) {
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

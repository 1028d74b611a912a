/*
 * Owns one RtMidi output client on ALSA and sends short and system-exclusive messages through it.
 * The constructor either keeps a working client or records why there is none, and without one the
 * other calls send and open nothing. Open first drops the previous port, and the send methods work
 * only while open_ is set. Errors that RtMidi reports pass through one handler, which records them
 * during an open and reports them at other times.
 */
#include "midi/rtmidi_out.h"

#include <RtMidi.h>

#include "midi/rtmidi_common.h"

namespace velmoray {

RtMidiOutPort::RtMidiOutPort(const std::string& clientName) {
    try {
        auto out = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, clientName);
        // RtMidi falls back to another system when the one asked for is not compiled in, so the
        // result is checked; returning here leaves out_ null.
        if (out->getCurrentApi() != RtMidi::LINUX_ALSA) {
            errorNumber_ = RtMidiError::NO_DEVICES_FOUND;
            errorText_ = "The ALSA sequencer is not available.";
            return;
        }
        out->setErrorCallback(
            [](RtMidiError::Type type, const std::string& text, void* self) {
                static_cast<RtMidiOutPort*>(self)->OnRtMidiError(static_cast<int>(type), text);
            },
            this);
        out_ = std::move(out);
    } catch (const RtMidiError& e) {
        errorNumber_ = static_cast<int>(e.getType());
        errorText_ = e.getMessage();
    } catch (const std::exception& e) {
        errorNumber_ = RtMidiError::UNSPECIFIED;
        errorText_ = e.what();
    }
}

RtMidiOutPort::~RtMidiOutPort() = default;

// Warnings are dropped before quiet_ is looked at, so a warning alone never makes an open fail.
void RtMidiOutPort::OnRtMidiError(int type, const std::string& text) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
    if (quiet_) {
        openFailed_ = true;  // told by the caller's own message
        return;
    }
    ReportError(text);
}

std::vector<std::string> RtMidiOutPort::PortNames() const { return RtMidiPortNames(out_.get()); }

bool RtMidiOutPort::Open(int device) {
    Close();
    if (!out_) return false;
    // A failure while opening is told by the caller's own message, not by the error event.
    quiet_ = true;
    // With an error callback set, RtMidi calls it instead of throwing, so this flag catches
    // failures the catch below does not see.
    openFailed_ = false;
    bool ok = false;
    try {
        // With three ports, -1 and 0 open the first and 2 the last; 3 or -2 matches neither branch
        // and leaves ok false.
        const unsigned count = out_->getPortCount();
        if (device == -1 && count == 0) {
            // No system mapper here: the default output is the first device, or a
            // port of our own that a patchbay can connect when there is none.
            out_->openVirtualPort("Velmoray out");
            // isPortOpen() does not count virtual ports, so success is assumed here and
            // openFailed_ can still overrule it.
            ok = true;
        } else if (device == -1 || (device >= 0 && static_cast<unsigned>(device) < count)) {
            out_->openPort(device == -1 ? 0u : static_cast<unsigned>(device), "Velmoray out");
            ok = out_->isPortOpen();
        }
    } catch (const RtMidiError&) {
        ok = false;
    }
    quiet_ = false;
    open_ = ok && !openFailed_;
    return open_;
}

void RtMidiOutPort::Close() {
    if (out_ && open_) out_->closePort();
    open_ = false;
}

void RtMidiOutPort::SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (!out_ || !open_) return;
    const Bytes wire = ShortMessageBytes(status, data1, data2);
    // An empty result means there is nothing to send for this status.
    if (wire.empty()) return;
    try {
        out_->sendMessage(wire.data(), wire.size());
    } catch (const RtMidiError& e) {
        ReportError(e.getMessage());
    }
}

void RtMidiOutPort::SendSysex(const Bytes& message) {
    if (!out_ || !open_ || message.empty()) return;
    try {
        out_->sendMessage(message.data(), message.size());
    } catch (const RtMidiError& e) {
        ReportError(e.getMessage());
    }
}

}  // namespace velmoray

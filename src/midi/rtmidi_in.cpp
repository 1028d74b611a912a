#include "midi/rtmidi_in.h"

#include <RtMidi.h>

#include "midi/rtmidi_common.h"

#include "core/model.h"

namespace velmoray {

namespace {
// Room for the all-kits dump with some to spare, in case a back end assembles
// system-exclusive messages in buffers of a fixed size.
constexpr unsigned kInputBufferSize = static_cast<unsigned>(DrumKitBankDumpSize) + 4096;
constexpr unsigned kInputBufferCount = 4;
constexpr unsigned kQueueSizeLimit = 1024;
}  // namespace

RtMidiInPort::RtMidiInPort(std::string tag, const std::string& clientName) : MidiInPort(std::move(tag)) {
    try {
        auto in = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, clientName, kQueueSizeLimit);
        if (in->getCurrentApi() != RtMidi::LINUX_ALSA) {
            errorNumber_ = RtMidiError::NO_DEVICES_FOUND;
            errorText_ = "The ALSA sequencer is not available.";
            return;
        }
        in->setErrorCallback(
            [](RtMidiError::Type type, const std::string& text, void* self) {
                static_cast<RtMidiInPort*>(self)->OnRtMidiError(static_cast<int>(type), text);
            },
            this);
        in->setBufferSize(kInputBufferSize, kInputBufferCount);
        in->ignoreTypes(false, true, true);  // keep system-exclusive; drop clock and active sensing
        in->setCallback(&RtMidiInPort::OnMessage, this);
        in_ = std::move(in);
    } catch (const RtMidiError& e) {
        errorNumber_ = static_cast<int>(e.getType());
        errorText_ = e.getMessage();
    } catch (const std::exception& e) {
        errorNumber_ = RtMidiError::UNSPECIFIED;
        errorText_ = e.what();
    }
}

RtMidiInPort::~RtMidiInPort() {
    if (in_) {
        try {
            in_->cancelCallback();
            if (open_) in_->closePort();
        } catch (const RtMidiError&) {
        }
    }
}

void RtMidiInPort::OnMessage(double, std::vector<unsigned char>* message, void* self) {
    if (!message || message->empty()) return;
    static_cast<RtMidiInPort*>(self)->Deliver(Bytes(message->data(), message->size()));
}

void RtMidiInPort::OnRtMidiError(int type, const std::string& text) {
    if (quiet_) {
        if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) openFailed_ = true;
        return;
    }
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
    ReportError(text);
}

std::vector<std::string> RtMidiInPort::PortNames() const { return RtMidiPortNames(in_.get()); }

bool RtMidiInPort::Open(int device) {
    Close();
    if (!in_ || device < 0) return false;
    // A failure while opening is told by the caller's own message, not by the error event.
    quiet_ = true;
    openFailed_ = false;
    bool ok = false;
    try {
        if (static_cast<unsigned>(device) < in_->getPortCount()) {
            in_->openPort(static_cast<unsigned>(device), Tag());
            ok = in_->isPortOpen();
        }
    } catch (const RtMidiError&) {
        ok = false;
    }
    quiet_ = false;
    open_ = ok && !openFailed_;
    if (open_) StartDelivery();
    return open_;
}

void RtMidiInPort::Close() {
    if (in_ && open_) {
        try {
            in_->closePort();
        } catch (const RtMidiError&) {
        }
    }
    open_ = false;
}

}  // namespace velmoray

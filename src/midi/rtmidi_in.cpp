#include "midi/rtmidi_in.h"

#include <RtMidi.h>

#include "midi/jack_probe.h"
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

std::unique_ptr<RtMidiIn> RtMidiInPort::make(int api, const std::string& clientName) {
    auto in = std::make_unique<RtMidiIn>(static_cast<RtMidi::Api>(api), clientName, kQueueSizeLimit);
    if (in->getCurrentApi() != api) return nullptr;
    in->setErrorCallback(
        [](RtMidiError::Type type, const std::string& text, void* self) {
            static_cast<RtMidiInPort*>(self)->OnRtMidiError(static_cast<int>(type), text);
        },
        this);
    in->setBufferSize(kInputBufferSize, kInputBufferCount);
    in->ignoreTypes(false, true, true);  // keep system-exclusive; drop clock and active sensing
    in->setCallback(&RtMidiInPort::OnMessage, this);
    return in;
}

RtMidiInPort::RtMidiInPort(std::string tag, bool withJack, const std::string& clientName)
    : MidiInPort(std::move(tag)), client_(clientName) {
    try {
        in_ = make(RtMidi::LINUX_ALSA, clientName);
        if (!in_) {
            errorNumber_ = RtMidiError::NO_DEVICES_FOUND;
            errorText_ = "The ALSA sequencer is not available.";
        }
    } catch (const RtMidiError& e) {
        errorNumber_ = static_cast<int>(e.getType());
        errorText_ = e.getMessage();
    } catch (const std::exception& e) {
        errorNumber_ = RtMidiError::UNSPECIFIED;
        errorText_ = e.what();
    }
    UseJack(withJack);
}

void RtMidiInPort::UseJack(bool on) {
    if (on == (jack_ != nullptr)) return;
    // RtMidi opens its JACK client when the port is built and closes it when it goes.
    const auto clients = JackClientLock();
    if (!on) {
        // The server is gone: its client is let go without waiting for an answer.
        if (opened_ == jack_.get()) {
            opened_ = nullptr;
            open_ = false;
        }
        try {
            jack_->cancelCallback();
        } catch (const RtMidiError&) {
        }
        jack_.reset();
        return;
    }
    try {
        jack_ = make(RtMidi::UNIX_JACK, client_);
    } catch (const std::exception&) {
        // No JACK after all: ALSA alone.
    }
}

RtMidiInPort::~RtMidiInPort() {
    const auto clients = JackClientLock();
    for (auto* in : {in_.get(), jack_.get()}) {
        if (!in) continue;
        try {
            in->cancelCallback();
            if (in == opened_) in->closePort();
        } catch (const RtMidiError&) {
        }
    }
    jack_.reset();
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

std::vector<std::string> RtMidiInPort::PortNames() const {
    std::vector<std::string> names;
    try {
        names = RtMidiPortNames(in_.get(), client_);
        if (!jack_) return names;
        for (auto& n : names) n = "ALSA: " + n;
        // RtMidi opens its JACK client again here when it has none.
        const auto clients = JackClientLock();
        for (const auto& n : RtMidiPortNames(jack_.get(), client_)) names.push_back("JACK: " + n);
    } catch (const RtMidiError&) {
    }
    return names;
}

bool RtMidiInPort::Open(int device) {
    const std::vector<std::string> names = PortNames();
    if (device < 0 || static_cast<std::size_t>(device) >= names.size()) {
        Close();
        return false;
    }
    return OpenNamed(names[static_cast<std::size_t>(device)]);
}

bool RtMidiInPort::OpenNamed(const std::string& name) {
    Close();
    if (!in_ && !jack_) return false;
    // With JACK the name says which system the device belongs to.
    RtMidiIn* side = in_.get();
    std::string device = name;
    if (jack_) {
        const bool alsa = name.rfind("ALSA: ", 0) == 0;
        if (!alsa && name.rfind("JACK: ", 0) != 0) return false;
        side = alsa ? in_.get() : jack_.get();
        device = name.substr(6);
    }
    if (!side || IsOwnPort(device, client_)) return false;
    std::unique_lock<std::recursive_mutex> clients;
    if (side == jack_.get()) clients = JackClientLock();
    int found = -1;
    try {
        found = RtMidiPortIndex(side, device);
    } catch (const RtMidiError&) {
        return false;
    }
    if (found < 0) return false;
    const auto index = static_cast<unsigned>(found);
    // A failure while opening is told by the caller's own message, not by the error event.
    quiet_ = true;
    openFailed_ = false;
    bool ok = false;
    try {
        if (index < side->getPortCount()) {
            side->openPort(index, Tag());
            ok = side->isPortOpen();
        }
    } catch (const RtMidiError&) {
        ok = false;
    }
    quiet_ = false;
    open_ = ok && !openFailed_;
    if (open_) opened_ = side;
    return open_;
}

void RtMidiInPort::Close() {
    if (opened_ && open_) {
        std::unique_lock<std::recursive_mutex> clients;
        if (opened_ == jack_.get()) clients = JackClientLock();
        try {
            opened_->closePort();
        } catch (const RtMidiError&) {
        }
    }
    opened_ = nullptr;
    open_ = false;
}

}  // namespace velmoray

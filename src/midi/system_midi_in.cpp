/*
 * Takes in MIDI from an ALSA device through RtMidi or from a JACK device through the shared
 * client, and passes the messages on to Deliver(). At most one side is open, and side_ says which.
 * PortNames() puts a system prefix on the names while JACK is listed, and OpenNamed() reads it off
 * again, so both go by jackListed_. Each attempt to open closes the present port first. RtMidi's
 * errors are reported, except during an opening, where they only make it fail.
 */
#include "midi/system_midi_in.h"

#include <RtMidi.h>

#include <algorithm>

#include "core/model.h"
#include "midi/rtmidi_common.h"

namespace velmoray {

namespace {
// Room for the all-kits dump with some to spare, in case a back end assembles
// system-exclusive messages in buffers of a fixed size.
constexpr unsigned kInputBufferSize = static_cast<unsigned>(DrumKitBankDumpSize) + 4096;
constexpr unsigned kInputBufferCount = 4;
constexpr unsigned kQueueSizeLimit = 1024;
}  // namespace

// A failure on the ALSA side does not leave the constructor: it leaves alsa_ null and the error
// kept for the caller, and JACK is still joined.
SystemMidiIn::SystemMidiIn(std::string tag, std::shared_ptr<JackClient> jack, JackPort port,
                           const std::string& clientName)
    : MidiInPort(std::move(tag)), jack_(std::move(jack)), jackPort_(port), client_(clientName) {
    try {
        alsa_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, clientName, kQueueSizeLimit);
        // RtMidi falls back to another system when the one asked for was not built in, so the
        // choice has to be checked.
        if (alsa_->getCurrentApi() != RtMidi::LINUX_ALSA) {
            alsa_.reset();
            errorNumber_ = RtMidiError::NO_DEVICES_FOUND;
            errorText_ = "The ALSA sequencer is not available.";
        } else {
            alsa_->setErrorCallback(
                [](RtMidiError::Type type, const std::string& text, void* self) {
                    static_cast<SystemMidiIn*>(self)->OnRtMidiError(static_cast<int>(type), text);
                },
                this);
            alsa_->setBufferSize(kInputBufferSize, kInputBufferCount);
            alsa_->ignoreTypes(false, true, true);  // keep system-exclusive; drop clock and active sensing
            // Set before any port opens, so that no message lands in RtMidi's own queue, which
            // nothing here reads.
            alsa_->setCallback(&SystemMidiIn::OnMessage, this);
        }
    } catch (const RtMidiError& e) {
        // A half-prepared input is thrown away too: alsa_ is non-null only when the whole setup
        // went through.
        alsa_.reset();
        errorNumber_ = static_cast<int>(e.getType());
        errorText_ = e.getMessage();
    } catch (const std::exception& e) {
        alsa_.reset();
        errorNumber_ = RtMidiError::UNSPECIFIED;
        errorText_ = e.what();
    }
    if (jack_) {
        jack_->SetSink(jackPort_, this);
        jackListed_ = jack_->IsOpen();
    }
}

SystemMidiIn::~SystemMidiIn() {
    if (jack_) {
        // Nothing is delivered here once the sink is gone.
        jack_->SetSink(jackPort_, nullptr);
        Release();
    }
    if (!alsa_) return;
    // An exception leaving a destructor would end the program, so errors while closing are
    // swallowed.
    try {
        alsa_->cancelCallback();
        // With a JACK client, Release() has closed the port already and side_ is None; this serves
        // the input without one.
        if (side_ == Side::Alsa) alsa_->closePort();
    } catch (const RtMidiError&) {
    }
}

// Even with `on` true an open JACK port counts as closed afterwards and must be opened again. An
// open ALSA port stays open, though its listed name may gain or lose the prefix.
void SystemMidiIn::UseJack(bool on) {
    jackListed_ = on && jack_ && jack_->IsOpen();
    // The client went (or was made again): a port open on it went with it.
    if (side_ == Side::Jack) side_ = Side::None;
}

void SystemMidiIn::OnMessage(double, std::vector<unsigned char>* message, void* self) {
    if (!message || message->empty()) return;
    static_cast<SystemMidiIn*>(self)->Deliver(Bytes(message->data(), message->size()));
}

void SystemMidiIn::OnRtMidiError(int type, const std::string& text) {
    // openAlsa() sets quiet_ around its attempt: a real error then marks the attempt as failed
    // instead of being reported. Warnings count in neither case.
    if (quiet_) {
        if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING) openFailed_ = true;
        return;
    }
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
    ReportError(text);
}

void SystemMidiIn::Dropped(std::uint64_t messages, std::uint64_t bytes) {
    ReportError("More came at once than the editor could take: " + std::to_string(messages) +
                (messages == 1 ? " message" : " messages") + " (" + std::to_string(bytes) +
                " bytes) dropped. The editor may not show what was sent: send it again.");
}

std::vector<std::string> SystemMidiIn::PortNames() const {
    std::vector<std::string> names;
    // When RtMidi fails, the ALSA part stays empty and JACK's devices are still listed.
    try {
        names = RtMidiPortNames(alsa_.get(), client_);
    } catch (const RtMidiError&) {
    }
    if (!jackListed_) return names;
    for (auto& n : names) n = "ALSA: " + n;
    for (const auto& n : jack_->Devices(false)) names.push_back("JACK: " + n);
    return names;
}

bool SystemMidiIn::Open(int device) {
    const std::vector<std::string> names = PortNames();
    if (device < 0 || static_cast<std::size_t>(device) >= names.size()) {
        // A number outside the list also closes the port that was open.
        Close();
        return false;
    }
    // Passes on the name, not the number, because OpenNamed() looks the device up afresh and the
    // list may have changed.
    return OpenNamed(names[static_cast<std::size_t>(device)]);
}

bool SystemMidiIn::OpenNamed(const std::string& name) {
    Close();
    // Without JACK the names carry no prefix, so the whole text is the device.
    if (!jackListed_) return openAlsa(name);
    // With JACK the name says which system the device belongs to.
    if (name.rfind("ALSA: ", 0) == 0) {
        jack_->ReleasePort(jackPort_);
        return openAlsa(name.substr(6));
    }
    // While JACK is listed, a name without a prefix is refused; the earlier port is closed by
    // then.
    if (name.rfind("JACK: ", 0) != 0) return false;
    const std::string device = name.substr(6);
    const std::vector<std::string> listed = jack_->Devices(false);
    if (std::find(listed.begin(), listed.end(), device) == listed.end()) return false;
    if (!jack_->OpenPort(jackPort_, device)) return false;
    side_ = Side::Jack;
    return true;
}

bool SystemMidiIn::openAlsa(const std::string& device) {
    if (!alsa_ || IsOwnPort(device, client_)) return false;
    int found = -1;
    try {
        found = RtMidiPortIndex(alsa_.get(), device);
    } catch (const RtMidiError&) {
        return false;
    }
    if (found < 0) return false;
    // A failure while opening is told by the caller's own message, not by the error event.
    quiet_ = true;
    // With an error callback set, RtMidi calls it instead of throwing, so a failed openPort() can
    // show up here alone.
    openFailed_ = false;
    bool ok = false;
    try {
        alsa_->openPort(static_cast<unsigned>(found), Tag());
        ok = alsa_->isPortOpen();
    } catch (const RtMidiError&) {
        ok = false;
    }
    quiet_ = false;
    if (ok && !openFailed_) side_ = Side::Alsa;
    // side_ was None on entry, as OpenNamed() closed first, so it is Alsa only if this attempt
    // succeeded.
    return side_ == Side::Alsa;
}

void SystemMidiIn::Close() {
    if (side_ == Side::Alsa) {
        try {
            alsa_->closePort();
        } catch (const RtMidiError&) {
        }
    }
    if (side_ == Side::Jack) jack_->ClosePort(jackPort_);
    // Reached even when closePort() throws, so IsOpen() is false after each Close().
    side_ = Side::None;
}

void SystemMidiIn::Release() {
    Close();
    // Done whichever side was open, whereas Close() turns to JACK only for an open JACK port.
    if (jack_) jack_->ReleasePort(jackPort_);
}

}  // namespace velmoray

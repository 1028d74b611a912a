/*
 * Turns channel and system-exclusive messages into entries of the outgoing queue, and opens and
 * closes the output by list entry or by name. The queue calls back into the port's Write, so
 * sending a message only enqueues it. Opening resolves the Setup window's entry to a device
 * number, while closing cancels the queue before the port itself.
 */
#include "midi/midi_port.h"

#include <algorithm>

#include "core/app_state.h"
#include "midi/device_identity.h"

namespace velmoray {

// Looks the name up in a fresh list and passes its position to Open, so PortNames and Open must
// number devices alike. A name that is not listed also closes a port that was open before.
bool MidiOutPort::OpenNamed(const std::string& name) {
    const std::vector<std::string> names = PortNames();
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) {
        Close();
        return false;
    }
    return Open(static_cast<int>(at - names.begin()));
}

MidiOutPort::MidiOutPort() {
    // The lambda holds this, which stays valid because the port owns the queue and cannot be
    // copied. Write is pure virtual here, so nothing may be written until the derived port is
    // constructed.
    queue_.SetWriter([this](const Bytes& bytes) { return Write(bytes); });
}

OutId MidiOutPort::SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    return queue_.Enqueue(ShortMessageBytes(status, data1, data2));
}

OutId MidiOutPort::SendSysex(const Bytes& message) { return queue_.Enqueue(message); }

static std::uint8_t Clamp7(std::uint8_t v) { return v > 0x7F ? 0x7F : v; }

// For example, 90 3C 90 gives 90 3C 7F, and C0 05 with any third value gives C0 05.
Bytes ShortMessageBytes(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    if (status < 0x80 || status > 0xEF) return {};
    const std::uint8_t kind = status & 0xF0;
    if (kind == 0xC0 || kind == 0xD0) return Bytes{status, Clamp7(data1)};
    return Bytes{status, Clamp7(data1), Clamp7(data2)};
}

std::string PortFailureText(const std::string& tag) { return tag + "\nInterface could not be set!"; }

std::string InterfaceFailureText(int number, const std::string& description) {
    return "Midi Interface could not be set!\nError # " + std::to_string(number) + "\r" + description +
           "\nMidi Interface is not setup or available at this time";
}

bool OpenMidiOut(MidiOutPort& port, int listIndex, const ShowMessageFn& showMessage) {
    return OpenMidiOut(port, std::string(), listIndex, showMessage);
}

bool OpenMidiOut(MidiOutPort& port, const std::string& name, int listIndex, const ShowMessageFn& showMessage) {
    // A name wins over listIndex. Entry 0 becomes -1, the default output, and entry 3 becomes
    // device 2.
    const bool opened = name.empty()               ? port.Open(listIndex - 1)
                        : name == DefaultOutputName ? port.Open(-1)
                                                    : port.OpenNamed(name);
    if (opened) return true;
    if (showMessage) showMessage(PortFailureText(port.Tag()));
    return false;
}

std::vector<OutDone> CloseMidiOut(MidiOutPort& port) {
    // Has to come before Close, while the port can still take the F7 that ends a message cut
    // short.
    std::vector<OutDone> given = port.Outgoing().CancelAll();
    if (port.IsOpen()) port.Close();
    return given;
}

bool OpenMidiPorts(AppState& state, MidiOutPort& out, int outListIndex, const ShowMessageFn& showMessage) {
    state.OffLineEditing = true;
    CloseMidiPorts(out);
    if (!out.InterfaceReady()) {
        // Nothing can be sent at all: stay off-line so that editing goes on locally.
        if (showMessage) showMessage(InterfaceFailureText(out.InterfaceErrorNumber(), out.InterfaceErrorText()));
        return false;
    }
    const bool opened = OpenMidiOut(out, outListIndex, showMessage);
    // Lowered even when the output failed to open, so callers learn of that only from the return
    // value.
    state.OffLineEditing = false;
    return opened;
}

void CloseMidiPorts(MidiOutPort& out) { CloseMidiOut(out); }

}  // namespace velmoray

/*
 * Drains the queues of the two MIDI inputs and opens and closes the three ports. Instrument
 * messages split on their status byte: F0 goes to the receive road, channel messages go through
 * follow and may then be echoed. Keyboard messages go through relay, which drives an on-screen
 * control or sends them to the output. OpenMidiPorts raises OffLineEditing while it works, and
 * that flag holds back system-exclusive messages and program change reports, but not the echo or
 * the relay.
 */
#include "midi/midi_input_events.h"

#include <chrono>
#include <exception>
#include <tuple>

#include "core/formatters.h"

namespace velmoray {

namespace {

// Bytes::at counts from 1 here, so at(1) is the status byte and at(2), at(3) the data bytes. The
// empty test must come first.
bool isChannelMessage(const Bytes& m) { return !m.empty() && m.at(1) >= 0x80 && m.at(1) <= 0xEF; }

// Clamps instead of masking: 200 becomes 127, not 72.
std::uint8_t data7(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 127 ? 127 : v); }

}  // namespace

MidiInputHandler::MidiInputHandler(AppState& app, MidiOutPort& out, ReceiveRoad& road, StatusSink& status)
    : app_(app), out_(&out), road_(road), status_(status) {}

int MidiInputHandler::OnInstrumentInput(MidiInPort& in) {
    int taken = 0;
    Bytes message;
    std::optional<std::chrono::microseconds> takenAt;
    while (in.Queue().Take(message, takenAt)) {
        ++taken;
        // The try sits inside the loop, so a throw costs one message and not the rest of the
        // queue. A throw from SysexFromInstrument also keeps that message from ReceiveSysex.
        try {
            if (message.at(1) == 0xF0) {
                if (!app_.OffLineEditing) {
                    if (SysexFromInstrument) SysexFromInstrument(message);
                    // An answer counts from when the input took it, not from now.
                    const EditBuffers::TakenAtScope stamped(app_.Edit, takenAt);
                    road_.ReceiveSysex(message);
                }
            } else if (isChannelMessage(message)) {
                // Runs before the echo and whatever LocalThru says, so bank selects are tracked
                // with the echo off too.
                follow(message);
                if (Options.LocalThru == 1) out_->SendShort(message.at(1), data7(message.at(2)), data7(message.at(3)));
            }
        } catch (const std::exception&) {
            // That message is abandoned; the next one is handled as usual.
        }
    }
    return taken;
}

void MidiInputHandler::follow(const Bytes& message) {
    const int status = message.at(1);
    // Only the low four bits count on both sides, as the low nibble of a status byte is the
    // channel.
    if ((status & 0x0F) != (app_.GlobalChannel & 0x0F)) return;
    // Each half of the bank is kept until it is replaced, also off-line, and a program change does
    // not reset it. On global channel 0, B0 00 3F, B0 20 02, C0 05 reports (63, 2, 5); a following
    // C0 06 reports (63, 2, 6).
    if ((status & 0xF0) == 0xB0 && message.size() >= 3) {
        if (message.at(2) == 0) bankMsb_ = message.at(3);
        if (message.at(2) == 32) bankLsb_ = message.at(3);
    } else if ((status & 0xF0) == 0xC0 && message.size() >= 2 && !app_.OffLineEditing && InstrumentSelected) {
        InstrumentSelected(bankMsb_, bankLsb_, message.at(2));
    }
}

int MidiInputHandler::OnKeyboardInput(MidiInPort& kbd) {
    int taken = 0;
    // -1 means that no channel message came in this batch; relayed values are 0 to 127. The level
    // is therefore shown at most once per call, with the last value, however many messages were
    // queued.
    int lastValue = -1;
    Bytes message;
    while (kbd.Queue().Take(message)) {
        ++taken;
        try {
            relay(message, lastValue);
        } catch (const std::exception&) {
        }
    }
    if (lastValue >= 0 && Keyboard.ShowJoystickLevel) Keyboard.ShowJoystickLevel(lastValue);
    return taken;
}

void MidiInputHandler::relay(const Bytes& message, int& lastValue) {
    // Only channel messages go on to the instrument: system-exclusive, clock and
    // other system messages from the keyboard stay here.
    if (!isChannelMessage(message)) return;
    int status = message.at(1);
    const std::uint8_t data1 = data7(message.at(2)), data2 = data7(message.at(3));
    // Set before the controller test below, so a value that drives the on-screen control also
    // counts for the joystick level.
    lastValue = data2;

    const int playChannel = app_.PlayChannel & 0x0F;
    // Must be tested while status still holds the keyboard's own channel; the next step may
    // replace it with channel 1. With PlayChannel 2 and KbdControlCC 7, B2 07 40 calls
    // ExtKbdDriveControl(64) and is not sent on.
    if (Options.KbdControlCC > 0 && status == 0xB0 + playChannel && data1 == Options.KbdControlCC) {
        if (Keyboard.ExtKbdDriveControl) Keyboard.ExtKbdDriveControl(data2);
        return;
    }
    // Clears the channel nibble: 93h is 147, 147 % 16 is 3, which leaves 90h, channel 1. The
    // status line below then shows the channel sent, not the one played.
    if (!Options.KbdChannelThru) status -= status % 16;
    if (Options.KbdStatusBar) {
        if (Keyboard.ShowProgress) Keyboard.ShowProgress(127, data2);
        status_.EchoStatA("Ext. Kbd Playing Chn: " + std::to_string(status % 16 + 1) +
                         " Note: " + NoteOctaveText(data1));
    }
    out_->SendShort(static_cast<std::uint8_t>(status), data1, data2);
}

// ---- ports --------------------------------------------------------------------------

bool OpenMidiIn(MidiInPort& port, int device, const ShowMessageFn& showMessage) {
    return OpenMidiIn(port, std::string(), device, showMessage);
}

bool OpenMidiIn(MidiInPort& port, const std::string& name, int device, const ShowMessageFn& showMessage) {
    if (name.empty() ? port.Open(device) : port.OpenNamed(name)) return true;
    if (showMessage) showMessage(PortFailureText(port.Tag()));
    return false;
}

void CloseMidiIn(MidiInPort& port) {
    if (port.IsOpen()) port.Close();
    // Cleared even when the port was not open, so messages left from before a close are not
    // handled after the next open.
    port.Queue().Clear();
}

PortsOpened OpenMidiPorts(AppState& app, MidiPorts ports, PortChoice& choice, const ShowMessageFn& showMessage) {
    PortsOpened opened;
    // Raised before the ports close and lowered only at the end; the early return below leaves it
    // raised.
    app.OffLineEditing = true;
    CloseMidiPorts(ports);
    // Without the MIDI system nothing can be opened: stay off-line and say why.
    for (const auto& [ready, number, text] :
         {std::tuple{ports.In.InterfaceReady(), ports.In.InterfaceErrorNumber(), ports.In.InterfaceErrorText()},
          std::tuple{ports.Out.InterfaceReady(), ports.Out.InterfaceErrorNumber(), ports.Out.InterfaceErrorText()}}) {
        // The input is looked at first, and the first side that is not ready ends the call, so the
        // user gets one message even when both fail.
        if (!ready) {
            if (showMessage) showMessage(InterfaceFailureText(number, text));
            return opened;
        }
    }
    opened.Interface = true;
    opened.In = OpenMidiIn(ports.In, choice.MidiInName, choice.MidiInPort, showMessage);
    // Names decide only when both are known; otherwise the indexes are compared. With no names and
    // both indexes 2, the keyboard counts as the instrument's device and is not opened.
    const bool sameDevice = !choice.KbdInName.empty() && !choice.MidiInName.empty()
                                ? choice.KbdInName == choice.MidiInName
                                : choice.KbdInPort == choice.MidiInPort;
    if (choice.KbdActivate && !sameDevice)
        opened.Kbd = OpenMidiIn(ports.Kbd, choice.KbdInName, choice.KbdInPort, showMessage);
    else
        choice.KbdActivate = false;
    opened.Out = OpenMidiOut(ports.Out, choice.MidiOutName, choice.MidiOutPort, showMessage);
    app.OffLineEditing = false;
    return opened;
}

void CloseMidiPorts(MidiPorts ports) {
    CloseMidiIn(ports.In);
    CloseMidiIn(ports.Kbd);
    CloseMidiOut(ports.Out);
}

}  // namespace velmoray

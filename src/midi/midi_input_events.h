#pragma once
// The events of the MIDI inputs, on the window thread: the instrument's input
// (system-exclusive messages to the receive dispatcher, notes and controllers
// echoed back when "Keyboard LOCAL ON-OFF" is on) and the extra keyboard's
// relay to the instrument; and the opening and closing of all three ports.
//
// Wiring: each input's queue wake-up posts a call of OnInstrumentInput /
// OnKeyboardInput to the window thread; they empty the queue in one go.

#include <functional>

#include "core/app_state.h"
#include "midi/midi_input.h"
#include "midi/midi_port.h"
#include "midi/receive_road.h"

namespace velmoray {

struct MidiInputOptions {
    int LocalThru = 0;            // 1: echo the instrument's channel messages back to it
    bool KbdChannelThru = false;  // "Midi Channel Thru": the relay keeps the keyboard's channel
    bool KbdStatusBar = false;    // "Status Bar": relayed notes are shown on the main window
    int KbdControlCC = 0;         // the controller that drives an on-screen control (0 = off)
};

// Where the relay reaches the main window and the performance tools.
struct KeyboardLinks {
    // The learned controller's value, for the focused on-screen control.
    std::function<void(int value)> ExtKbdDriveControl;
    // The main window's progress bar (maximum, value).
    std::function<void(int maximum, int value)> ShowProgress;
    // The joystick window's level indicator, after each batch (when that window is loaded).
    std::function<void(int value)> ShowJoystickLevel;
};

class MidiInputHandler {
public:
    MidiInputHandler(AppState& app, MidiOutPort& out, ReceiveRoad& road, StatusSink& status);

    MidiInputOptions Options;
    KeyboardLinks Keyboard;
    // The instrument chose a sound of its own accord (its front panel, or a
    // program change it took from elsewhere): the program change on the global
    // channel, with the bank select (controllers 0 and 32) that came before it
    // on that channel (-1 for a controller not received since the ports opened).
    std::function<void(int msb, int lsb, int program)> InstrumentSelected;
    // Every system-exclusive message the instrument sent, before it goes to
    // ReceiveSysex (on line only).
    std::function<void(const Bytes& message)> SysexFromInstrument;

    // Data arrival on the instrument's input: every queued message in turn.
    // System-exclusive ones go to ReceiveSysex unless OFF-LINE Editing is on;
    // a program change on the global channel goes to InstrumentSelected on line;
    // channel messages are echoed when LocalThru is 1 (also off-line), else dropped.
    // Returns how many messages were taken off the queue.
    int OnInstrumentInput(MidiInPort& in);
    // Forgets the bank select heard so far (the ports opened again).
    void ForgetBankSelect() { bankMsb_ = bankLsb_ = -1; }

    // Data arrival on the extra keyboard's input: channel messages only are
    // relayed to the instrument (also off-line), on channel 1 unless
    // "Midi Channel Thru"; the learned controller on the play channel drives the
    // on-screen control instead.
    int OnKeyboardInput(MidiInPort& kbd);

private:
    void relay(const Bytes& message, int& lastValue);
    void follow(const Bytes& message);

    int bankMsb_ = -1, bankLsb_ = -1;  // the last bank select on the global channel

    AppState& app_;
    MidiOutPort* out_;
    ReceiveRoad& road_;
    StatusSink& status_;
};

// The three ports and the devices chosen for them.
struct MidiPorts {
    MidiInPort& In;   // "MIDI IN Sysex"
    MidiInPort& Kbd;  // "MIDI IN - Midi Controller"
    MidiOutPort& Out; // "MIDI OUT Sysex"
};

struct PortChoice {
    int MidiInPort = 0;        // input device of the instrument
    int MidiOutPort = 0;       // the Setup window's output entry: 0 default output, k device k - 1
    int KbdInPort = 0;         // input device of the extra keyboard
    bool KbdActivate = false;  // the "Activate" box of the extra keyboard
    // The same devices by their whole names as listed when they were chosen;
    // a port with a name is opened by it (the lists change as devices come and
    // go), one without by its index.
    std::string MidiInName, MidiOutName, KbdInName;
};

struct PortsOpened {
    bool Interface = false;  // the MIDI system could be reached
    bool In = false, Kbd = false, Out = false;
};

// Opens an input: on failure shows the port's Tag and "Interface could not be set!".
bool OpenMidiIn(MidiInPort& port, int device, const ShowMessageFn& showMessage);
// The same by the device's whole name (an empty name takes `device`).
bool OpenMidiIn(MidiInPort& port, const std::string& name, int device, const ShowMessageFn& showMessage);
void CloseMidiIn(MidiInPort& port);

// Opens all ports from the choice with OFF-LINE Editing raised meanwhile. A
// port that fails shows its own message and the others still open; the program
// then goes on line. The extra keyboard opens only when activated and on a
// device other than the instrument's (else "Activate" is unchecked in `choice`).
// When the MIDI system itself cannot be reached, nothing opens, the program
// stays off-line and the message box says why.
PortsOpened OpenMidiPorts(AppState& app, MidiPorts ports, PortChoice& choice, const ShowMessageFn& showMessage);
void CloseMidiPorts(MidiPorts ports);

}  // namespace velmoray

#pragma once
// The whole MIDI side of one run, wired together: the instrument's input, the
// extra keyboard's input and the output, the senders, the receive dispatcher,
// the input events and the state they keep. The shell owns one MidiRoad, fills
// Receive.Links and Input.Options, and calls the entry points below on the
// window thread:
//   - input arrived (posted by the wake-ups): OnInstrumentInput / OnKeyboardInput;
//   - the 1 ms timers ParTmr / DmParTmr, after stopping themselves: ParTmrTick / DmParTmrTick;
//   - start-up and shutdown: Open / Close; a file dialog: PauseInput.

#include <functional>
#include <memory>

#include "core/app_state.h"
#include "midi/midi_input.h"
#include "midi/midi_input_events.h"
#include "midi/midi_port.h"
#include "midi/midi_transmit.h"
#include "midi/receive_dispatcher.h"

namespace velmoray {

class MidiRoad {
public:
    MidiRoad(AppState& app, StatusSink& status, std::unique_ptr<MidiInPort> in, std::unique_ptr<MidiInPort> kbd,
             std::unique_ptr<MidiOutPort> out);
    // The same on RtMidi's ALSA ports (built off-line when there is no ALSA sequencer).
    static std::unique_ptr<MidiRoad> WithRtMidi(AppState& app, StatusSink& status);
    ~MidiRoad();

    MidiInPort& In() { return *in_; }
    MidiInPort& Kbd() { return *kbd_; }
    MidiOutPort& Out() { return *out_; }
    MidiPorts Ports() { return MidiPorts{*in_, *kbd_, *out_}; }

    ReceiveState Rx;
    MIDI_Receive Receive;
    MIDI_Transmit Transmit;
    MidiInputHandler Input;

    // Called on the MIDI system's thread when an input's queue turns non-empty:
    // each should post the matching On...Input call to the window thread.
    // Error events of the three ports go to `showError` (on the thread that met them).
    void SetWakeUps(std::function<void()> instrument, std::function<void()> keyboard);
    void SetErrorHandler(const std::function<void(const std::string&)>& showError);

    int OnInstrumentInput() { return Input.OnInstrumentInput(*in_); }
    int OnKeyboardInput() { return Input.OnKeyboardInput(*kbd_); }
    int ParTmrTick() { return Receive.DrainParChangeQueue(); }
    int DmParTmrTick() { return Receive.DrainDrumParChangeQueue(); }

    PortsOpened Open(PortChoice& choice, const ShowMessageFn& showMessage);
    void Close();
    // The instrument's input stays paused while the result lives.
    [[nodiscard]] MidiInputPause PauseInput() { return MidiInputPause(in_.get()); }

private:
    std::unique_ptr<MidiInPort> in_, kbd_;
    std::unique_ptr<MidiOutPort> out_;
    AppState& app_;
};

}  // namespace velmoray

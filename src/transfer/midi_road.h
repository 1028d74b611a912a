#pragma once
// The whole MIDI side of one run, wired together: the instrument's input, the
// extra keyboard's input and the output, the senders, the receive dispatcher,
// the input events and the state they keep. The shell owns one MidiRoad, fills
// Receive.Links and Input.Options, and calls the entry points below on the
// window thread:
//   - input arrived (posted by the wake-ups): OnInstrumentInput / OnKeyboardInput;
//   - the 1 ms timers ParTmr / DmParTmr, after stopping themselves: ParTmrTick / DmParTmrTick;
//   - start-up and shutdown: Open / Close; a file dialog: PauseInput;
//   - whenever the MIDI system tells of a change (WatchSystem's call, posted
//     to the window thread): LookAtPorts;
//   - the output's queue: after its wake-up, Out().Outgoing().Tick() on a timer
//     until it returns nothing (see out_queue.h).
// A message the output refuses is told in the status line (StatB); a transfer
// given up when the ports close or on StopOutgoing is told in StatA.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "midi/midi_input.h"
#include "midi/midi_input_events.h"
#include "midi/midi_port.h"
#include "midi/midi_transmit.h"
#include "transfer/bulk_receive.h"
#include "transfer/bulk_transmit.h"
#include "transfer/receive_dispatcher.h"

namespace velmoray {

class MidiSystemWatch;
class PortWatch;
struct PortLook;

// What the status line says when the ports are opened without the ALSA
// sequencer: with a JACK server the editor uses JACK's ports, else it works off-line.
inline constexpr const char* NoMidiSystemText =
    "No ALSA MIDI on this computer and no JACK server: the editor works off-line";
inline constexpr const char* NoAlsaWithJackText = "No ALSA MIDI on this computer: the editor uses the JACK server's MIDI ports";

class MidiRoad {
public:
    MidiRoad(AppState& app, StatusSink& status, std::unique_ptr<MidiInPort> in, std::unique_ptr<MidiInPort> kbd,
             std::unique_ptr<MidiOutPort> out);
    // The same on the computer's MIDI system: the ALSA sequencer, and JACK's
    // ports too when a JACK server runs (built off-line when neither can be reached).
    static std::unique_ptr<MidiRoad> WithRtMidi(AppState& app, StatusSink& status);
    // An editor with no port at all, as off line with nothing connected:
    // nothing is sent and nothing arrives.
    static std::unique_ptr<MidiRoad> WithoutPorts(AppState& app, StatusSink& status);
    ~MidiRoad();

    MidiInPort& In() { return *in_; }
    MidiInPort& Kbd() { return *kbd_; }
    MidiOutPort& Out() { return *out_; }
    MidiPorts Ports() { return MidiPorts{*in_, *kbd_, *out_}; }

    ReceiveState Rx;
    MIDI_Receive Receive;
    MIDI_Transmit Transmit;
    MidiInputHandler Input;
    // The Receive and Transmit windows' jobs; the dispatcher's bulk receive and
    // transmit pacing are wired to them.
    BulkReceive BulkRx;
    BulkTransmit BulkTx;

    // Called on the MIDI system's thread when an input's queue turns non-empty:
    // each should post the matching On...Input call to the window thread.
    // Error events of the three ports go to `showError` (on the thread that met them).
    void SetWakeUps(std::function<void()> instrument, std::function<void()> keyboard);
    void SetErrorHandler(const std::function<void(const std::string&)>& showError);

    int OnInstrumentInput() { return Input.OnInstrumentInput(*in_); }
    int OnKeyboardInput() { return Input.OnKeyboardInput(*kbd_); }
    int ParTmrTick() { return Receive.DrainParChangeQueue(); }
    int DmParTmrTick() { return Receive.DrainDrumParChangeQueue(); }

    // The ports of this run: the user's choice from the settings, except that a
    // chosen device missing at start-up is replaced by its list's first entry
    // for this run only (the MIDI Setup window sets it; the settings keep the
    // choice).
    PortChoice Choice;
    // What the user chose (the settings' ports at start-up, else the last
    // "Enable "): a port that stands in for a missing one of these moves to it
    // as soon as it comes.
    PortChoice Wanted;

    // On the computer's MIDI system: `changed` is called (on another thread)
    // whenever the system tells of a change; it should post LookAtPorts to the
    // window thread. Ports of the editor's own (tests) have nothing to watch.
    void WatchSystem(std::function<void()> changed);

    // Opens the ports from `choice` and watches the devices of those that
    // opened. A JACK server that started since the last look is taken up first.
    PortsOpened Open(PortChoice& choice, const ShowMessageFn& showMessage);
    void Close();
    // One look at the MIDI system and the device lists for the ports in use
    // (see port_watch.h): a device gone, connected again or moved to the
    // chosen one is told in the status line (StatB), and so is the JACK server
    // going away (the editor works off-line meanwhile) or coming.
    PortLook LookAtPorts();
    // Asks at once whether a JACK server is there (the user looks at the
    // ports) and offers its ports if so; true when that changed.
    bool TakeUpJack();
    // Whether the watch looks for a JACK server now and then.
    bool SeekingJack() const;
    // Whether a device of the ports in use is gone now.
    bool PortsMissing() const;
    // Whether the instrument's input and output are both open, on devices that are there.
    bool PortsReady() const;
    // Gives up everything still waiting to go out; the status line names the
    // transfer that did not complete. Returns whether anything was given up.
    bool StopOutgoing();
    // The instrument's input stays paused while the result lives.
    [[nodiscard]] MidiInputPause PauseInput() { return MidiInputPause(in_.get()); }

private:
    std::unique_ptr<MidiInPort> in_, kbd_;
    std::unique_ptr<MidiOutPort> out_;
    AppState& app_;
    StatusSink& status_;
    // Offers JACK's ports on all three ports exactly while a server is there
    // (asked at once when `ask`); returns whether that changed.
    bool followJack(bool ask);
    // Tells the watch whether to look for a JACK server: while none is there
    // and a port in use waits for a JACK device.
    void seekJack();
    // Runs `open`, which may open ports, and learns from the JACK ports that
    // came meanwhile which ones are the editor's own: another editor on the
    // same server has ports of the same names, on a client numbered by JACK.
    void learnOwnPorts(const std::function<void()>& open);

    std::unique_ptr<PortWatch> watch_;  // the ports in use (port_watch.h)
    std::optional<OutTime> outputSeenAt_;  // the last look that found every device in use
    bool systemPorts_ = false;  // the ports are the computer's (WithRtMidi)
    bool jackPorts_ = false;    // they offer JACK's ports now
    bool offLineForSystem_ = false;  // OFF-LINE Editing was raised for want of a MIDI system
    std::string systemTold_;         // what the status line last said about the MIDI system
    std::unique_ptr<MidiSystemWatch> system_;
    std::uint64_t newsLookedAt_ = 0;  // the system's news the last look had heard of
    int refusals_ = 0;
};

}  // namespace velmoray

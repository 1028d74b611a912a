/*
 * Builds the MIDI side from three ports it owns and hands their opening and closing to the port
 * routines. The senders, the receiver and the input handler refer to the same output and to each
 * other, so construction and teardown order matter.
 */
#include "midi/midi_road.h"

#include "midi/rtmidi_in.h"
#include "midi/rtmidi_out.h"

namespace velmoray {

// Members are built in the order the class declares them, so out is still filled when Transmit and
// Input take *out. The later move changes the owner, not the port's address. out must not be null.
MidiRoad::MidiRoad(AppState& app, StatusSink& status, std::unique_ptr<MidiInPort> in,
                   std::unique_ptr<MidiInPort> kbd, std::unique_ptr<MidiOutPort> out)
    : Receive(app, Rx, status),
      Transmit(app, *out, Receive, status),
      Input(app, *out, Receive, status),
      in_(std::move(in)),
      kbd_(std::move(kbd)),
      out_(std::move(out)),
      app_(app) {
    // Transmit takes Receive in its constructor, so the link back can be set only once both exist.
    Receive.Links.Transmit = &Transmit;
}

std::unique_ptr<MidiRoad> MidiRoad::WithRtMidi(AppState& app, StatusSink& status) {
    return std::make_unique<MidiRoad>(app, status, std::make_unique<RtMidiInPort>(InstrumentInTag),
                                      std::make_unique<RtMidiInPort>(KeyboardInTag),
                                      std::make_unique<RtMidiOutPort>());
}

MidiRoad::~MidiRoad() {
    // Nothing may arrive on a thread of its own while the road is taken apart.
    Close();
    // Drops the shell's callbacks after the ports have closed and before the queues are destroyed.
    in_->Queue().SetWake({});
    kbd_->Queue().SetWake({});
}

void MidiRoad::SetWakeUps(std::function<void()> instrument, std::function<void()> keyboard) {
    in_->Queue().SetWake(std::move(instrument));
    kbd_->Queue().SetWake(std::move(keyboard));
}

void MidiRoad::SetErrorHandler(const std::function<void(const std::string&)>& showError) {
    in_->SetErrorHandler(showError);
    kbd_->SetErrorHandler(showError);
    out_->SetErrorHandler(showError);
}

PortsOpened MidiRoad::Open(PortChoice& choice, const ShowMessageFn& showMessage) {
    return OpenMidiPorts(app_, Ports(), choice, showMessage);
}

void MidiRoad::Close() { CloseMidiPorts(Ports()); }

}  // namespace velmoray

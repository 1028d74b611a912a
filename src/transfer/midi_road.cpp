#include "transfer/midi_road.h"

#include "midi/jack_probe.h"
#include "midi/loopback_midi.h"
#include "midi/rtmidi_in.h"
#include "midi/system_midi_out.h"

namespace velmoray {

MidiRoad::MidiRoad(AppState& app, StatusSink& status, std::unique_ptr<MidiInPort> in,
                   std::unique_ptr<MidiInPort> kbd, std::unique_ptr<MidiOutPort> out)
    : Receive(app, Rx, status),
      Transmit(app, *out, Receive, status),
      Input(app, *out, Receive, status),
      BulkRx(Transmit),
      BulkTx(app, Transmit, Rx),
      in_(std::move(in)),
      kbd_(std::move(kbd)),
      out_(std::move(out)),
      app_(app),
      status_(status) {
    Receive.Links.Transmit = &Transmit;
    Receive.Links.Receive = &BulkRx;
    Receive.Links.Pacing = &BulkTx;
    BulkTx.StatusLine = &status;
    BulkTx.OutputSeenAt = [this] { return outputSeenAt_; };
    refusals_ = out_->Outgoing().AddListener([this](const OutDone& done) {
        if (done.Outcome == OutOutcome::Refused) status_.SetStatB(NotSentText(done));
    });
}

std::unique_ptr<MidiRoad> MidiRoad::WithRtMidi(AppState& app, StatusSink& status) {
    // JACK is asked once, before RtMidi's JACK side is touched.
    const bool jack = JackServerRunning();
    return std::make_unique<MidiRoad>(app, status, std::make_unique<RtMidiInPort>(InstrumentInTag, jack),
                                      std::make_unique<RtMidiInPort>(KeyboardInTag, jack),
                                      std::make_unique<SystemMidiOut>(jack));
}

std::unique_ptr<MidiRoad> MidiRoad::WithoutPorts(AppState& app, StatusSink& status) {
    auto out = std::make_unique<LoopbackMidi>();
    out->Close();
    return std::make_unique<MidiRoad>(app, status, std::make_unique<LoopbackMidiIn>(),
                                      std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(out));
}

MidiRoad::~MidiRoad() {
    // Nothing may arrive on a thread of its own while the road is taken apart.
    out_->Outgoing().RemoveListener(refusals_);
    out_->Outgoing().CancelAll();
    CloseMidiPorts(Ports());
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
    StopOutgoing();
    const PortsOpened opened = OpenMidiPorts(app_, Ports(), choice, showMessage);
    watch_.Watch(Ports(), choice, opened);
    return opened;
}

void MidiRoad::Close() {
    StopOutgoing();
    CloseMidiPorts(Ports());
    watch_.Forget();
}

PortLook MidiRoad::LookAtPorts() {
    const PortLook look = watch_.Look(Ports());
    if (look.Changed()) status_.SetStatB(PortLookText(look));
    if (!watch_.Missing()) outputSeenAt_ = out_->Outgoing().Now();
    return look;
}

bool MidiRoad::StopOutgoing() {
    const std::vector<OutDone> given = out_->Outgoing().CancelAll();
    if (given.empty()) return false;
    status_.SetStatA(NotCompletedText(given.front()));
    return true;
}

}  // namespace velmoray

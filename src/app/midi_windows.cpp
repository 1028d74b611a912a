// The MIDI windows of the composition root: the MIDI Setup window, the
// Receive and Transmit windows of the bulk jobs and the single drum-kit popup.

#include "app/application.h"
#include "app/change_watch.h"

#include <memory>
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"
#include "transfer/ui/bulk_windows.h"
#include "transfer/ui/midi_io.h"
#include "transfer/ui/rpq.h"

namespace velmoray {

void Application::RegisterMidiWindows() {
    WindowRegistry& windows = Window->Windows();
    windows.AddFactory("MIDI_IO", [this] {
        MidiSetupLinks links;
        links.State = &State;
        links.SettingsFile = &SettingsFile;
        links.Midi = Midi.get();
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        links.OpenPorts = [this] { return OpenPorts(); };
        // The settings and the chosen ports go to the keeper's thread at once.
        links.SaveSettings = [this] { SaveWhatChanged(); };
        links.AllNotesOff = [this] { Window->Piano().AllNotesOff(); };
        // "Close": the Program bank window offers its bank F list exactly while the board is set.
        links.MossBankShown = [this](bool mossBoard) {
            const RegisteredWindow* entry = Window->Windows().Find("BANKS_Prg");
            if (auto* w = entry ? qobject_cast<BankWindow*>(entry->widget.data()) : nullptr) w->SetMossBoard(mossBoard);
        };
        return new MIDI_IO(std::move(links), Window.get());
    });
    windows.AddFactory("M_REC", [this] { return new M_REC(Midi->BulkRx, Window.get()); });
    windows.AddFactory("M_TRN", [this] { return new M_TRN(Midi->BulkTx, Window.get()); });
    windows.AddFactory("RPQ", [this] {
        RPQLinks links;
        links.State = &State;
        links.Midi = Midi.get();
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        return new RPQ(std::move(links), Window.get());
    });
    // A kit that arrives outside a bulk receive closes the popup that asked for it.
    Midi->BulkRx.CloseRequestWindow = [this] {
        if (Window) Window->Windows().HideIfOpen("RPQ");
    };
    Bulk = std::make_unique<BulkWindows>(windows, *Midi);
    // The Setup window loads at start-up without showing: a saved port that the
    // device lists no longer hold falls back to the first entry before the ports open.
    windows.Get("MIDI_IO");

    // The MIDI system tells of its changes on a thread of its own; one look is
    // made for a burst of them.
    portNews_ = std::make_unique<WindowThreadCall>([this] {
        LookAtPorts();
        if (changeWatch_) changeWatch_->Poke();  // as any call queued to the window thread (change_watch.h)
    });
    Midi->WatchSystem([wake = portNews_.get()] { wake->Post(); });
}

void Application::LookAtPorts() {
    if (ended_ || !Window || !Midi) return;
    // The road looks by itself: a device gone or back is told in the status
    // line, and an instrument that was away, or on the other end of a MIDI
    // system that was, is put on the header's slot (MidiRoad::StartSequence).
    // The Setup window, where it is made, shows what the look found.
    const bool wasReady = Midi->PortsReady();
    const PortLook look = Midi->LookAtPorts();
    const RegisteredWindow* entry = Window->Windows().Find("MIDI_IO");
    if (auto* setup = entry ? qobject_cast<MIDI_IO*>(entry->widget.data()) : nullptr) setup->ShowLook(look, wasReady);
}

}  // namespace velmoray

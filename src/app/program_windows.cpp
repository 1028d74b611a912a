// The program editor's windows, registered in the main window's registry and
// bound to the keys and hooks that reach them.

#include <QWidget>

#include "app/application.h"
#include "core/sample_list.h"
#include "global/drum_kit.h"
#include "program/ui/a_snd_voice.h"
#include "program/ui/prop_prg.h"
#include "program/ui/snap.h"
#include "shell/main_window.h"

namespace velmoray {

void Application::RegisterProgramWindows() {
    WindowRegistry& windows = Window->Windows();

    windows.AddFactory("A_Snd_Voice", [this] {
        SampleChooserLinks links;
        links.Table = &Samples.MultisampleNames;
        links.Groups = MultisampleGroups();
        links.Dialog = Dialog.get();
        links.NamesFile = State.DataDir / "mltsampl.txt";
        links.TakeNames = [this](const std::string& text) { SetMultisampleNamesFromText(Samples, text); };
        // The list is written on the keeper's thread; the names are taken from what was read.
        links.Write = [this](const std::filesystem::path& path, const Bytes& bytes) { return WriteOnKeeper(path, bytes); };
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        return new A_Snd_Voice(ProgramCtx(), Midi->Transmit, std::move(links), Window.get());
    });

    RegisteredWindow& snap = windows.AddFactory("SNAP", [this] {
        return new SNAP(ProgramCtx(), Midi->Transmit, Window.get());
    });
    snap.menuShort = [this](int key) {
        if (SNAP* w = Existing<SNAP>(Window->Windows(), "SNAP")) w->MENUSHORT(key);
    };

    windows.AddFactory("PROP_PRG", [this] {
        PropPrgLinks links;
        links.App = &State;
        links.DrumKitName = [this](int kit) { return DrumKitName(State.WorkingSet, kit); };
        links.BankManager = &BankManager;
        links.BankManagerWindow = [this] { return BankManagerWindow(); };
        return new PROP_PRG(std::move(links), Samples.MultisampleNames, Window.get());
    });

    // F7 and F8 of the PC piano.
    MainWindowLinks links = Window->links();
    links.Actions.TakeSnapshot = [this] { TakeSnapshot(ProgramCtx()); };
    links.Actions.ShowSnapshots = [this] { Window->Windows().ShowRestored("SNAP"); };
    Window->SetLinks(links);

    // A received current program refills the open properties window.
    Midi->Receive.Links.RefreshProgramProperties = [this] {
        if (PROP_PRG* w = Existing<PROP_PRG>(Window->Windows(), "PROP_PRG"))
            w->ShowProgramProperty(State.WorkingSet, -1, 0, 0);
    };
    // The extra keyboard's controller drives the piano's target control.
    Midi->Input.Keyboard.ExtKbdDriveControl = [this](int value) { Window->Piano().ExtKbdDriveControl(value); };
}

QWidget* Application::BankManagerWindow() {
    const RegisteredWindow* entry = Window ? Window->Windows().Find("Zod_Load") : nullptr;
    return entry ? entry->widget.data() : nullptr;
}

bool Application::ShowProgramProperty(const BankSet& set, int bank, int slot, int type) {
    if (!Window) return false;
    auto* w = qobject_cast<PROP_PRG*>(Window->Windows().Get("PROP_PRG"));
    return w && w->ShowProgramProperty(set, bank, slot, type);
}

}  // namespace velmoray

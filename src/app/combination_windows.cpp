// The combination's Common, Program Select and properties windows and the song
// setup windows of Sequencer mode, registered by name.
#include <QWidget>

#include "app/application.h"
#include "combination/ui/cmb_common.h"
#include "combination/ui/cmb_prgsel.h"
#include "combination/ui/prop_cmb.h"
#include "combination/ui/song_windows.h"
#include "shell/main_window.h"

namespace velmoray {

namespace {

QWidget* AsTool(QWidget* window) {
    window->setWindowFlag(Qt::Tool, true);
    return window;
}

}  // namespace

void Application::RegisterCombinationWindows() {
    WindowRegistry& windows = Window->Windows();

    windows.AddFactory("Cmb_Common", [this] {
        CommonWindowLinks links;
        links.App = &State;
        links.Cmb = &Combi;
        links.Transmit = &Midi->Transmit;
        links.Menus = [this] { return &Window->Menus(); };
        return AsTool(new Cmb_Common(std::move(links), Window.get()));
    });

    windows.AddFactory("Cmb_PrgSel", [this, &windows] {
        PrgSelLinks links;
        links.App = &State;
        links.Cmb = &Combi;
        links.Song = &Song;
        links.Transmit = &Midi->Transmit;
        links.Windows = &windows;
        // Shown without owner from the Song Setup window; a tool window of the main window otherwise.
        return AsTool(new Cmb_PrgSel(std::move(links), Window.get()));
    });

    const auto songLinks = [this, &windows] {
        SongWindowLinks links;
        links.App = &State;
        links.Song = &Song;
        links.Transmit = &Midi->Transmit;
        links.Windows = &windows;
        links.Dialog = Dialog.get();
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        return links;
    };
    windows.AddFactory("Seq_Main", [this, songLinks] { return new Seq_Main(songLinks(), Window.get()); }).isOpen =
        [this] { return Song.SongWinOpen[0] > 0; };
    windows.AddFactory("Seq_Cnt", [this, songLinks, &windows] {
        auto* sliders = new Seq_Cnt(songLinks(), Window.get());
        sliders->setWindowFlag(Qt::Tool, true);
        // Each slider's value shows on the Song Setup window as well.
        sliders->Changed = [&windows](int, int ch) {
            if (auto* song = Existing<Seq_Main>(windows, "Seq_Main")) song->ShowTrack(ch);
        };
        return sliders;
    }).isOpen = [this] { return Song.SongWinOpen[1] > 0; };

    windows.AddFactory("PROP_CMB", [this] {
        auto* properties = new PROP_CMB(State, Window.get());
        properties->SetBankManager(&BankManager, [this] { return BankManagerWindow(); });
        return properties;
    });
    // A current combination that arrives refills an open properties window.
    Midi->Receive.Links.RefreshCombiProperties = [this, &windows] {
        if (auto* properties = Existing<PROP_CMB>(windows, "PROP_CMB"))
            properties->ShowCombiProperty(State.WorkingSet, -1, 0);
    };
}

bool Application::ShowCombiProperty(const BankSet& set, int bank, int slot, int type) {
    if (!Window) return false;
    auto* w = qobject_cast<PROP_CMB*>(Window->Windows().Get("PROP_CMB"));
    return w && w->ShowCombiProperty(set, bank, slot, type);
}

}  // namespace velmoray

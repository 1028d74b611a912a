// The program editor's overview panel and its Common, Pitch EG and Output Mix
// windows: the windows registered by name and told of the program's changes,
// and the panel made for the Program bank window that holds it.

#include <QWidget>

#include "app/application.h"
#include "effects/ui/effect_windows.h"
#include "moss/ui/moss_cnt.h"
#include "program/ui/a_snd_voice.h"
#include "program/ui/prg_windows.h"
#include "program/ui/tritonle_prg.h"
#include "shell/main_window.h"
#include "transfer/ui/bulk_windows.h"

namespace velmoray {

void Application::RegisterProgramPanels() {
    PrgWindowLinks links;
    links.App = &State;
    links.Prg = &Program;
    links.Transmit = &Midi->Transmit;
    links.Windows = &Window->Windows();
    links.Menus = [this] { return &Window->Menus(); };
    links.Owner = Window.get();
    // The block edit menu lives on the multisample chooser (loaded, not shown).
    links.BlockMenu = [this](int start, QPoint at) {
        if (auto* chooser = qobject_cast<A_Snd_Voice*>(Window->Windows().Get("A_Snd_Voice")))
            chooser->PopupBlockMenu(start, at);
    };
    // Chained before the views that held the place (the KARMA and effect windows).
    prgWindows_ = std::make_unique<ProgramEditWindows>(links, Program.Windows);
    RegisterProgramEditWindows(Window->Windows(), *prgWindows_);
    Program.Windows = prgWindows_.get();
}

TritonLE_Prg* Application::MakeProgramOverview(TritonLE_PrgHost* host, QWidget* parent) {
    TritonLE_Prg* panel = NewProgramOverview(host, parent);
    if (panel) ShowHeldProgram(*panel);
    return panel;
}

TritonLE_Prg* Application::NewProgramOverview(TritonLE_PrgHost* host, QWidget* parent, TritonLE_Prg::Pictures pictures) {
    if (!Window || !prgWindows_) return nullptr;
    TritonLE_PrgLinks links;
    links.App = &State;
    links.Prg = &Program;
    links.Moss = &Moss;
    links.Transmit = &Midi->Transmit;
    links.Multisamples = &Samples.MultisampleNames;
    links.PrgWindows = prgWindows_.get();
    links.Windows = &Window->Windows();
    links.Drums = drumModel_.get();
    links.Owner = Window.get();
    links.OpenFXWindow = [this](int slot) {
        if (Effects) Effects->OpenFXWindow(slot, FXOpener::Program);
    };
    links.ShowEQWindow = [this] {
        if (Effects) Effects->ShowEQWindow();
    };
    links.HidePianoPanel = [this] {
        if (Window && Window->VPiano) Window->VPiano->hide();
    };
    links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
    // The one-kit popup RPQ asks the instrument for the kit the editor opens on.
    links.SendDatas = [this](const QString& mode) {
        if (Bulk) Bulk->SendDatas(mode.toStdString());
    };
    // The MOSS panel's pages and value menus (nothing while it is not placed).
    links.ShowMossPage = [this](int page) { ShowMossPage(page); };
    links.ShowMossPopUp = [this](int row) {
        if (MossC) MossC->ShowPopUp(row);
    };
    links.ShowChooser = [this](int page, int numberPar) {
        if (auto* chooser = qobject_cast<A_Snd_Voice*>(Window->Windows().Get("A_Snd_Voice")))
            chooser->ShowFor(page, numberPar);
    };
    return new TritonLE_Prg(std::move(links), host, parent, pictures);
}

void Application::ShowHeldProgram(TritonLE_Prg& panel) {
    Program.Overview = &panel;
    // The panel shows the program the editor holds from the moment it is tied to it.
    if (programEditor_) {
        const Bytes held = programEditor_->GetProgramData();
        if (!held.empty()) programEditor_->UnpackProgram(held);
    }
}

}  // namespace velmoray

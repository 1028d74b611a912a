// The combination editor page and the Signal Flow and Mixer windows.

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "app/application.h"
#include "combination/combi_record.h"
#include "combination/ui/cmb_prgsel.h"
#include "combination/ui/routing_windows.h"
#include "combination/ui/tritonle_cmb.h"
#include "effects/ui/effect_windows.h"
#include "widgets/controls.h"
#include "shell/main_window.h"
#include "shell/popup_menus.h"
#include "shell/ui/bank_window.h"

namespace velmoray {

CombiPageLinks Application::CombiLinks() {
    CombiPageLinks links;
    links.App = &State;
    links.Cmb = &Combi;
    links.Karma = &Karma;
    links.Transmit = &Midi->Transmit;
    links.Windows = Window ? &Window->Windows() : nullptr;
    links.OpenFXWindow = [this](int slot) {
        if (Effects) Effects->OpenFXWindow(slot, FXOpener::Combination);
    };
    links.ShowFlow = [this] {
        if (Window) velmoray::ShowFlow(Window->Windows());
    };
    links.ShowMixer = [this] {
        if (Window) velmoray::ShowMixer(Window->Windows());
    };
    // The page's category shows on the Combination window's category panel.
    links.ShowCategory = [this](int, const std::string& name) {
        const RegisteredWindow* entry = Window ? Window->Windows().Find("BANKS_Cmb") : nullptr;
        if (auto* w = entry ? qobject_cast<BankWindow*>(entry->widget.data()) : nullptr) w->ShowCategory(Latin1(name));
    };
    // The channel Edit menu lives on Program Select.
    links.PopupChannelMenu = [this](const QString& copy, const QString& init, bool pasteEnabled, const QPoint& where) {
        auto* select = Window ? qobject_cast<Cmb_PrgSel*>(Window->Windows().Get("Cmb_PrgSel")) : nullptr;
        if (!select) return;
        select->mnuCopyCh->setText(copy);
        select->mnuInitCh->setText(init);
        select->mnuPasteCh->setEnabled(pasteEnabled);
        select->mnuEditCH->popup(where);
    };
    return links;
}

void Application::RegisterCombiWindows() {
    RoutingWindowLinks links;
    links.Page = CombiLinks();
    links.Menus = [this] { return &Window->Menus(); };
    links.ProgramEQ = [this] { return &Program.PrgRec.EQ; };
    velmoray::RegisterCombiWindows(Window->Windows(), links, Window.get());
    // The Mixer's EQ sliders follow the mode: enabled in the edit modes only.
    Window->Modes().ModeChanged.push_back([this](int) {
        const RegisteredWindow* w = Window->Windows().Find("Cmb_Mix");
        if (auto* mixer = w ? qobject_cast<Cmb_Mix*>(w->widget.data()) : nullptr) mixer->UpdateEQ();
    });
    // The shared bus and channel menus send through the mixer's one dispatch
    // (the popup menus are made on their first use).
    MainWindowLinks mainLinks = Window->links();
    mainLinks.Popups.ChangeMix = [this](int code, int index, int value) {
        ChangeMix(State, &Midi->Transmit, code, index, value);
    };
    Window->SetLinks(mainLinks);
}

QWidget* Application::MakeCombiEditorPage(QWidget* parent) {
    CombiPageLinks links = CombiLinks();
    // The page tells its own window the category, also while the window is being made.
    if (auto* window = qobject_cast<BankWindow*>(parent))
        links.ShowCategory = [window = QPointer<BankWindow>(window)](int, const std::string& name) {
            if (window) window->ShowCategory(Latin1(name));
        };
    auto* page = new TritonLE_Cmb(std::move(links), parent);
    // The page shows the combination the editor holds (a load sends nothing).
    Bytes held = GetCombiData(Combi.CmbRec);
    if (held.size() != CombiSize) held = State.WorkingSet.CurCombi;
    if (combiEditor_ && held.size() == CombiSize) {
        UpdatingScope loading(State);
        combiEditor_->UnpackCombi(held);
    }
    return page;
}

}  // namespace velmoray

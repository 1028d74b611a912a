// The MOSS editor panel in the composition root: made on the Program bank
// window, tied to the popup menus and to the program overview's oscillator labels.

#include "app/application.h"
#include "moss/ui/moss_cnt.h"
#include "shell/main_window.h"

namespace velmoray {

MossCnt* Application::PlaceMossPanel(QWidget* banksPrg) {
    if (MossC) return MossC;
    MossCntLinks links;
    links.App = &State;
    links.Moss = &Moss;
    links.Transmit = Midi ? &Midi->Transmit : nullptr;
    links.EGMaster = &Program.EGMaster;
    links.Menus = [this]() -> MENUS* { return Window ? &Window->Menus() : nullptr; };
    links.VoiceCaption = [this](int osc, const std::string& caption) {
        if (Program.Overview) Program.Overview->ShowMossOscType(osc, caption);
    };
    MossC = new MossCnt(std::move(links), banksPrg);
    MossC->move(162, 276);  // (2430, 4140) twips, below the overview
    MossC->setFixedSize(MossPanelWidth, 533);
    MossC->hide();
    // The popup menus (made when first needed) reach the panel.
    if (Window) Window->SetMossPopupTarget(MossC);
    QObject::connect(MossC, &QObject::destroyed, [this] {
        if (Window) Window->SetMossPopupTarget(nullptr);
    });
    return MossC;
}

void Application::ShowMossPage(int page) {
    if (MossC) MossC->ShowMossPage(page);
}

void Application::ShowMossOscPage(int osc) {
    if (MossC) MossC->ShowOscillatorPage(osc);
}

}  // namespace velmoray

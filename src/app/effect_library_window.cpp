// The effect-system library "PhanFX", registered by name: the effect slot
// windows' "&Library" panel shows it, and its "Send" cells paste through the
// effect windows' PasteMFX into the program or combination being edited.
#include <QWidget>

#include "app/application.h"
#include "effects/ui/effect_windows.h"
#include "library/ui/effect_library_window.h"
#include "shell/main_window.h"

namespace velmoray {

namespace {
PhanFX* EffectLibraryWindow(WindowRegistry& windows) {
    RegisteredWindow* entry = windows.Find("PhanFX");
    return entry ? qobject_cast<PhanFX*>(entry->widget.data()) : nullptr;
}
}  // namespace

void Application::RegisterEffectLibraryWindow() {
    WindowRegistry& windows = Window->Windows();
    RegisteredWindow& entry = windows.AddFactory("PhanFX", [this]() -> QWidget* {
        EffectLibraryLinks links;
        links.Dialog = Dialog.get();
        links.DataDir = State.DataDir;
        links.Write = options_.Write;
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        links.AskConfirm = [this](const std::string& text) { return askBeforeWriting(text); };
        links.AskSave = [this](const std::string& text) { return askSaveWork(text); };
        links.PasteMFX = [this](const Bytes& block, int slot) { return Effects && Effects->PasteMFX(block, slot); };
        return new PhanFX(State, std::move(links), Window.get());
    });
    entry.isOpen = [this] {
        PhanFX* w = EffectLibraryWindow(Window->Windows());
        return w && w->PhanFXVisible;
    };
    entry.menuShort = [this](int key) {
        if (PhanFX* w = EffectLibraryWindow(Window->Windows())) w->MENUSHORT(key);
    };
}

void Application::ReleaseEffectLibraryWindow() {
    if (!Window) return;
    if (PhanFX* w = EffectLibraryWindow(Window->Windows())) {
        const std::string problem = w->Unload();
        if (!problem.empty()) problems_.push_back(problem);
    }
}

}  // namespace velmoray

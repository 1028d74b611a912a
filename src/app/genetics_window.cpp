// The Genetics window "GENE", registered by name: the senders, the shared
// file dialog, the program library it hands kids to and the drag buffer.
#include <QWidget>

#include "app/application.h"
#include "genetics/ui/gene_window.h"
#include "library/ui/library_window.h"
#include "shell/main_window.h"

namespace velmoray {

void Application::RegisterGeneticsWindow() {
    WindowRegistry& windows = Window->Windows();
    RegisteredWindow& entry = windows.AddFactory("GENE", [this]() -> QWidget* {
        GeneLinks links;
        links.Transmit = &Midi->Transmit;
        links.Dialog = Dialog.get();
        links.Write = options_.Write;
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        // The program library is loaded for this when it is not yet, without being shown.
        links.SendToLibrary = [this](const std::vector<Bytes>& programs) {
            if (auto* lib = qobject_cast<Lib_PRG*>(Window->Windows().Get("Lib_PRG"))) lib->SortItOut(programs);
        };
        links.DragBuffer = &State.PrgDragBuffer;
        return new GENE(State, Genetics, std::move(links), Window.get());
    });
    // The mode change away from Program mode hides the window while GeneVisible is set.
    entry.isOpen = [this] { return Genetics.GeneVisible != 0; };
    entry.menuShort = [this](int key) {
        RegisteredWindow* gene = Window->Windows().Find("GENE");
        if (auto* w = gene ? qobject_cast<GENE*>(gene->widget.data()) : nullptr) w->MENUSHORT(key);
    };
}

}  // namespace velmoray

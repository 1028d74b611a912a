// The Global Settings window, the user scale editor and the category menus'
// receivers, registered by name.
#include <QWidget>

#include "app/application.h"
#include "global/ui/global_settings_window.h"
#include "global/ui/user_scale_window.h"
#include "program/program_pack.h"
#include "shell/main_window.h"

namespace velmoray {

void Application::RegisterGlobalWindows() {
    WindowRegistry& windows = Window->Windows();
    Categories.CurrentProgram = [this](int category, const QString&) {
        // The overview tells the Program window's category panel.
        SetCurrentPrgCategory(ProgramContext{State, Program, Karma, Moss}, category);
    };
    Categories.CurrentCombi = [this](int category, const QString&) {
        // The editor page tells the Combination window's category panel.
        if (SetCombiCategory(Combi.CmbRec, category) && Combi.Panel)
            Combi.Panel->ShowCategory(category, State.CmbCategoryNames[static_cast<std::size_t>(category)]);
    };

    // Global Settings: made once (also when a category menu is first needed),
    // then only hidden until shutdown.
    windows.AddFactory("A_Cnt_Glb", [this]() -> QWidget* {
        GlobalSettingsLinks links;
        links.Transmit = &Midi->Transmit;
        links.Windows = &Window->Windows();
        links.Categories = &Categories;
        links.Dialog = Dialog.get();
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        return new A_Cnt_Glb(State, std::move(links), Window.get());
    });
    // The user scale editor, owned by Global Settings; Esc or its close box unloads it.
    windows.AddFactory("A_Cnt_Scale", [this]() -> QWidget* {
        auto* scale = new A_Cnt_Scale(State, Window->Windows().Get("A_Cnt_Glb"));
        scale->setAttribute(Qt::WA_DeleteOnClose);
        return scale;
    });
}

void Application::ReleaseGlobalWindows() {
    if (!Window) return;
    if (RegisteredWindow* entry = Window->Windows().Find("A_Cnt_Glb"))
        if (auto* global = qobject_cast<A_Cnt_Glb*>(entry->widget.data())) global->GlobalWinLoaded = false;
}

}  // namespace velmoray

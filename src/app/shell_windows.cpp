// The performance and write windows of the shell.

#include "app/application.h"
#include "shell/main_window.h"
#include "shell/ui/controller_window.h"
#include "shell/ui/joystick_window.h"
#include "shell/ui/write_dialog.h"

namespace velmoray {

// The lambdas that capture `windows` by reference refer to the registry itself, not to a local of
// this method, so they hold for as long as the main window keeps its registry.
void Application::RegisterShellWindows() {
    WindowRegistry& windows = Window->Windows();

    windows.AddFactory("jsk", [this] {
        JoystickLinks links;
        links.Transmit = &Midi->Transmit;
        links.Config = &SettingsFile;
        // The controller names file, written on the keeper's thread when it is missing.
        links.Write = [this](const std::filesystem::path& path, const Bytes& bytes) { return WriteOnKeeper(path, bytes); };
        return new jsk(State, std::move(links), Window.get());
    }).isOpen = [&windows] {
        // Find leaves a missing window missing, and JoystickOpen, not the widget's existence,
        // decides the answer.
        const RegisteredWindow* w = windows.Find("jsk");
        const auto* window = w ? qobject_cast<const jsk*>(w->widget.data()) : nullptr;
        return window && window->JoystickOpen();
    };
    // A level that comes in before the window is made is dropped; controller movements do not
    // create it.
    Midi->Input.Keyboard.ShowJoystickLevel = [&windows](int value) {
        const RegisteredWindow* w = windows.Find("jsk");
        if (auto* window = w ? qobject_cast<jsk*>(w->widget.data()) : nullptr) window->ShowLevel(value);
    };

    windows.AddFactory("CntCnt", [this] { return new CntCnt(State, &Midi->Transmit, &Status, Window.get()); });

    windows.AddFactory("WRITE_Edit", [this] {
        WriteLinks links;
        links.Transmit = &Midi->Transmit;
        links.Config = &SettingsFile;
        links.Piano = Window->KeyPiano();
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        links.StatusLine = &Status;
        return new WRITE_Edit(State, ProgramContext{State, Program, Karma, Moss}, Combi, links, Window.get());
    });
    // The program a waiting write asked for arrived.
    Midi->Receive.Links.WriteToLocation = [&windows](int bank, int slot) {
        // Only a dialog that already exists can be waiting, so this uses Find, where the menu
        // action below uses Get and makes the dialog if needed.
        const RegisteredWindow* w = windows.Find("WRITE_Edit");
        if (auto* dialog = w ? qobject_cast<WRITE_Edit*>(w->widget.data()) : nullptr) dialog->WriteToLocation(bank, slot);
    };
    // The current links are copied, one action is changed and the whole is set again, which keeps
    // the actions other registrations have put in.
    MainWindowLinks links = Window->links();
    links.Actions.WriteDialog = [&windows] {
        if (auto* dialog = qobject_cast<WRITE_Edit*>(windows.Get("WRITE_Edit"))) dialog->exec();
    };
    Window->SetLinks(links);
}

}  // namespace velmoray

// The phantom bank windows "Phan_PRG", "Phan_CMB" and "Phan_MOSS", registered
// by name; the category menus' phantom Tags and the bank windows' names after
// "Copy To Bank".
#include <QWidget>

#include "app/application.h"
#include "library/ui/phantom_window.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"

namespace velmoray {

namespace {

// Gives null when the name is not registered, when the window has not been made, or when the
// widget is of another class. It never makes a window, so callers can ask at any time and must
// test the result.
Phan_PRG* PhantomWindow(WindowRegistry& windows, const char* name) {
    RegisteredWindow* entry = windows.Find(name);
    return entry ? qobject_cast<Phan_PRG*>(entry->widget.data()) : nullptr;
}

}  // namespace

// One class, Phan_PRG, serves the program, combination and MOSS windows; the kind chooses the
// hooks, drag buffer and bank window for each. The factories keep the pointer to the kind, so the
// kinds must outlive the registry's entries.
void Application::RegisterPhantomWindows() {
    WindowRegistry& windows = Window->Windows();
    for (const PhantomKind* kind : PhantomKinds()) {
        const QString name = kind->WindowName;
        RegisteredWindow& entry = windows.AddFactory(name, [this, kind]() -> QWidget* {
            PhantomWindowLinks links;
            links.Transmit = &Midi->Transmit;
            links.Dialog = Dialog.get();
            links.Windows = &Window->Windows();
            links.Write = options_.Write;
            links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
            links.AskConfirm = [this](const std::string& text) { return askBeforeWriting(text); };
            links.AskSave = [this](const std::string& text) { return askSaveWork(text); };
            // The hook is called anew each time, so the window gets the sound as it is at that
            // moment.
            links.GetCurrentData = [this, kind] {
                return kind->Sound == SoundKind::Combination ? Midi->Transmit.Hooks.GetCombiData()
                                                             : Midi->Transmit.Hooks.GetProgramData();
            };
            // The bank windows (and Genetics' kids) put the sound being dragged here.
            links.DragBuffer = kind->Sound == SoundKind::Combination ? &CmbDragBuffer : &State.PrgDragBuffer;
            // The kinds are told apart by address, so a copy of ProgramPhantomKind would not get
            // this link. For the other kinds it stays unset.
            if (kind == &ProgramPhantomKind) links.TopOffspring = [this] { return Genetics.TopOffspring; };
            // The bank window's list of that bank, when it is loaded.
            const char* banksName = kind->Sound == SoundKind::Combination ? "BANKS_Cmb" : "BANKS_Prg";
            // Capturing the bare pointer is enough, since banksName points to a string literal,
            // which lives as long as the program.
            links.RefreshBankNames = [this, banksName](int bank) {
                if (RegisteredWindow* banks = Window->Windows().Find(banksName))
                    if (auto* w = qobject_cast<BankWindow*>(banks->widget.data())) w->RefreshBankNames(bank);
            };
            return new Phan_PRG(*kind, State, std::move(links), Window.get());
        });
        // The name is captured by value because the loop's own variable is gone by the time this
        // is called.
        entry.isOpen = [this, name] {
            Phan_PRG* w = PhantomWindow(Window->Windows(), name.toLatin1().constData());
            return w && w->PhanLoaded;
        };
        entry.menuShort = [this, name](int key) {
            if (Phan_PRG* w = PhantomWindow(Window->Windows(), name.toLatin1().constData())) w->MENUSHORT(key);
        };
    }
    // The category cells pop up the category menus with these Tags.
    Categories.ProgramTags["p"] = [this](int c) {
        if (Phan_PRG* w = PhantomWindow(Window->Windows(), "Phan_PRG")) w->changecategory(c);
    };
    // Both program windows share the ProgramTags table and so need different keys. Combinations
    // have a table of their own, where "p" can be used again.
    Categories.ProgramTags["moss"] = [this](int c) {
        if (Phan_PRG* w = PhantomWindow(Window->Windows(), "Phan_MOSS")) w->changecategory(c);
    };
    Categories.CombiTags["p"] = [this](int c) {
        if (Phan_PRG* w = PhantomWindow(Window->Windows(), "Phan_CMB")) w->changecategory(c);
    };
}

// Needs the main window, whose registry holds the entries, so it must run before Window is
// released. Windows that were never made are skipped; PhanLoaded is not asked.
void Application::ReleasePhantomWindows() {
    if (!Window) return;
    for (const PhantomKind* kind : PhantomKinds())
        if (Phan_PRG* w = PhantomWindow(Window->Windows(), kind->WindowName)) w->Unload();
}

}  // namespace velmoray

// The category libraries "Lib_PRG", "Lib_CMB" and "Lib_MOSS", registered by
// name; the category menus' library Tags and the MOSS library's reply road; the
// close's questions of every library and phantom bank window.
#include <QWidget>

#include "app/application.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "bankmanager/ui/zod_load.h"
#include "global/ui/drum_library_window.h"
#include "core/list_files.h"
#include "library/ui/effect_library_window.h"
#include "library/ui/library_window.h"
#include "library/ui/phantom_window.h"
#include "shell/main_window.h"

namespace velmoray {

namespace {
Lib_PRG* LibraryWindow(WindowRegistry& windows, const char* name) {
    RegisteredWindow* entry = windows.Find(name);
    return entry ? qobject_cast<Lib_PRG*>(entry->widget.data()) : nullptr;
}
}  // namespace

void Application::RegisterLibraryWindows() {
    WindowRegistry& windows = Window->Windows();
    for (const LibraryKind* kind : LibraryKinds()) {
        const QString name = kind->WindowName;
        RegisteredWindow& entry = windows.AddFactory(name, [this, kind]() -> QWidget* {
            LibraryWindowLinks links;
            links.Transmit = &Midi->Transmit;
            links.Dialog = Dialog.get();
            links.Windows = &Window->Windows();
            links.DataDir = State.DataDir;
            // A slot dragged from a bank window and dropped on the library.
            links.DragBuffer = kind->Combination ? &CmbDragBuffer : &State.PrgDragBuffer;
            links.Write = options_.Write;
            links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
            links.AskConfirm = [this](const std::string& text) { return askBeforeWriting(text); };
            links.AskSave = [this](const std::string& text) { return askSaveWork(text); };
            links.GetCurrentData = [this, kind] {
                return kind->Combination ? Midi->Transmit.Hooks.GetCombiData()
                                         : Midi->Transmit.Hooks.GetProgramData();
            };
            if (kind == &MossLibraryKind) {
                links.RequestCurrentProgram = [this] {
                    Midi->Rx.PendingAction = PendingMossLibrary;
                    Midi->Transmit.RequestDump(Request::CurrentProgram, State.CurPrgBank, State.CurPrgNo);
                };
                links.DropCurrentProgramRequest = [this] {
                    if (Midi->Rx.PendingAction == PendingMossLibrary) Midi->Rx.PendingAction = PendingNothing;
                };
            }
            return new Lib_PRG(*kind, State, std::move(links), Window.get());
        });
        entry.isOpen = [this, name] {
            Lib_PRG* w = LibraryWindow(Window->Windows(), name.toLatin1().constData());
            return w && w->LibLoaded;
        };
        // The combination library leaves with Combination mode only when it was visible at
        // its last activation or deactivation.
        if (kind == &CombiLibraryKind)
            entry.hideWithMode = [this, name] {
                Lib_PRG* w = LibraryWindow(Window->Windows(), name.toLatin1().constData());
                return w && w->VisibleWhenActive;
            };
        entry.menuShort = [this, name](int key) {
            if (Lib_PRG* w = LibraryWindow(Window->Windows(), name.toLatin1().constData())) w->MENUSHORT(key);
        };
    }
    // The "Cat" cells pop up the category menus with these Tags.
    Categories.ProgramTags["l"] = [this](int c) {
        if (Lib_PRG* w = LibraryWindow(Window->Windows(), "Lib_PRG")) w->changecategory(c);
    };
    Categories.ProgramTags["m"] = [this](int c) {
        if (Lib_PRG* w = LibraryWindow(Window->Windows(), "Lib_MOSS")) w->changecategory(c);
    };
    Categories.CombiTags["l"] = [this](int c) {
        if (Lib_PRG* w = LibraryWindow(Window->Windows(), "Lib_CMB")) w->changecategory(c);
    };
    // The reply to the MOSS library's "Add Current Program".
    Midi->Receive.Links.MossLibraryPasteAdd = [this](const Bytes& program) {
        if (Lib_PRG* w = LibraryWindow(Window->Windows(), "Lib_MOSS")) w->PasteAdd(program);
    };
}

bool Application::AskSaveQuestions() {
    if (!Window) return true;
    WindowRegistry& windows = Window->Windows();
    // Each window is looked up again after every question: a signal may close
    // the editor while one is up, and nothing more is asked then.
    const bool endedBefore = ended_;
    const auto go = [this, endedBefore](auto* w) { return !w || (ended_ && !endedBefore) || w->AskSaveBeforeClose(); };
    if (RegisteredWindow* entry = windows.Find("PhanDrm"))
        if (!go(qobject_cast<PhanDrm*>(entry->widget.data()))) return false;
    for (const LibraryKind* kind : LibraryKinds())
        if (!go(LibraryWindow(windows, kind->WindowName))) return false;
    if (RegisteredWindow* entry = windows.Find("PhanFX"))
        if (!go(qobject_cast<PhanFX*>(entry->widget.data()))) return false;
    for (const PhantomKind* kind : PhantomKinds())
        if (RegisteredWindow* entry = windows.Find(kind->WindowName))
            if (!go(qobject_cast<Phan_PRG*>(entry->widget.data()))) return false;
    // The PCG Manager's file and the Bank Manager's sets, which no working file keeps.
    if (RegisteredWindow* entry = windows.Find("Cnt_PCG"))
        if (!go(qobject_cast<Cnt_PCG*>(entry->widget.data()))) return false;
    if (RegisteredWindow* entry = windows.Find("Zod_Load"))
        if (!go(qobject_cast<Zod_Load*>(entry->widget.data()))) return false;
    return true;
}

void Application::SetAsideOddLibraryIndexes() {
    std::vector<std::string> names{EffectLibrary::IndexFile, DrumLibraryIndexFile};
    for (const LibraryKind* kind : LibraryKinds()) names.emplace_back(kind->IndexFile);
    for (const std::string& name : names) {
        std::string line = SetAsideOddIndexFile(State.DataDir / name);
        if (!line.empty()) problems_.push_back(std::move(line));
    }
}

void Application::ReleaseLibraryWindows() {
    if (!Window) return;
    for (const LibraryKind* kind : LibraryKinds())
        if (Lib_PRG* w = LibraryWindow(Window->Windows(), kind->WindowName)) {
            const std::string problem = w->Unload();
            if (!problem.empty()) problems_.push_back(problem);
        }
}

}  // namespace velmoray

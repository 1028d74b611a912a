// The Bank Manager window "Zod_Load", registered by name, and the main window's
// items and file drops that open it.

#include <QWidget>

#include "app/application.h"
#include "bankmanager/ui/zod_load.h"
#include "shell/main_window.h"
#include "transfer/ui/bulk_windows.h"

namespace velmoray {

void Application::RegisterBankManagerWindow() {
    WindowRegistry& windows = Window->Windows();
    windows.AddFactory("Zod_Load", [this]() -> QWidget* {
        ZodLoadLinks links;
        links.App = &State;
        links.Manager = &BankManager;
        links.Transmit = &Midi->Transmit;
        links.Bulk = Bulk.get();
        links.Dialog = Dialog.get();
        links.Files = Files.get();
        links.Windows = &Window->Windows();
        links.RecentFiles = &RecentFiles;
        links.RecentFilesFile = RecentFilesPath(State);
        // The recent-files list and the working drum kit file, written on the keeper's thread.
        links.Write = [this](const std::filesystem::path& path, const Bytes& bytes) { return WriteOnKeeper(path, bytes); };
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        links.AskSave = [this](const std::string& text) { return askSaveWork(text); };
        links.ShowProgramProperty = [this](const BankSet& set, int bank, int slot, int type) {
            return ShowProgramProperty(set, bank, slot, type);
        };
        links.ShowCombiProperty = [this](const BankSet& set, int bank, int slot) {
            return ShowCombiProperty(set, bank, slot, 1);
        };
        links.ShowDrumKit = [this] {
            if (drumModel_) drumModel_->ShowDrumKit();
        };
        links.RefreshProgramBankNames = [this](int bank) {
            if (Window->links().Actions.RefreshProgramBankNames) Window->links().Actions.RefreshProgramBankNames(bank);
        };
        links.RefreshCombiBankNames = [this](int bank) {
            if (Window->links().Actions.RefreshCombiBankNames) Window->links().Actions.RefreshCombiBankNames(bank);
        };
        return new Zod_Load(std::move(links), Window.get());
    });

    // "&Load All Karma Data", "&Karma Banks Manager" and a data file dropped on
    // the main window or a bank window.
    MainWindowLinks links = Window->links();
    links.Actions.LoadAllData = [this] {
        if (auto* w = qobject_cast<Zod_Load*>(Window->Windows().Get("Zod_Load"))) w->AutoShow(0);
    };
    links.Actions.BankManager = [this] {
        if (auto* w = qobject_cast<Zod_Load*>(Window->Windows().Get("Zod_Load"))) w->AutoShow(1);
    };
    Window->SetLinks(links);
    // A data file dropped on the main window or a bank list (OpenDroppedDataFile).
    BankManagerAutoLoad = [this](int kind, const std::string& path) {
        if (auto* w = qobject_cast<Zod_Load*>(Window->Windows().Get("Zod_Load"))) w->AutoLoad(kind, path);
    };
}

}  // namespace velmoray

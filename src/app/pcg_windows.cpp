// The PCG Manager "Cnt_PCG" and its contents window "PCG_Prop", registered by name.
#include <QWidget>

#include "app/application.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "global/drum_kit_model.h"
#include "shell/main_window.h"
#include "widgets/message_boxes.h"
#include "transfer/ui/bulk_windows.h"

namespace velmoray {

// The factories run when the registry makes a window, not here. The links that test Bulk,
// drumModel_ or an action do so on each call, so a part that is not there at that moment makes the
// call do nothing.
void Application::RegisterPcgWindows() {
    WindowRegistry& windows = Window->Windows();
    RegisteredWindow& entry = windows.AddFactory("Cnt_PCG", [this]() -> QWidget* {
        PcgWindowLinks links;
        links.Dialog = Dialog.get();
        links.Windows = &Window->Windows();
        links.Write = options_.Write;
        links.WriteWorking = [this](const std::filesystem::path& path, const Bytes& bytes) {
            return WriteOnKeeper(path, bytes);
        };
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        links.AskConfirm = [this](const std::string& text) {
            // An answer other than ConfirmOK counts as a refusal.
            return AskConfirm(MessageText(text), true, false, Window.get()) == ConfirmOK;
        };
        links.AskSave = [this](const std::string& text) { return askSaveWork(text); };
        links.Transmit = [this](int job, int bank) {
            if (Bulk) Bulk->Transmit(job, bank);
        };
        links.SendProgramDump = [this](const Bytes& program) { return Midi->Transmit.SendProgramDump(program); };
        links.SendGlobalDump = [this](const Bytes& global) { return Midi->Transmit.SendGlobalDump(global); };
        links.ShowDrumKit = [this] {
            if (drumModel_) drumModel_->ShowDrumKit();
        };
        links.RefreshProgramBankNames = [this](int bank) {
            // The action is looked up on each call, so one put in later through SetLinks is the
            // one used. The test comes first because an empty std::function throws when called.
            if (Window->links().Actions.RefreshProgramBankNames) Window->links().Actions.RefreshProgramBankNames(bank);
        };
        links.RefreshCombiBankNames = [this](int bank) {
            if (Window->links().Actions.RefreshCombiBankNames) Window->links().Actions.RefreshCombiBankNames(bank);
        };
        auto* w = new Cnt_PCG(State, BankManager.Pcg, std::move(links), Window.get());
        // Centred on the screen at its first show.
        return w;
    });
    // Open means that the manager has set PcgMgrLoaded, not merely that its widget exists. Find
    // makes nothing, so asking never creates the window, and one not made yet counts as closed.
    entry.isOpen = [this] {
        const RegisteredWindow* e = Window->Windows().Find("Cnt_PCG");
        auto* w = e ? qobject_cast<Cnt_PCG*>(e->widget.data()) : nullptr;
        return w && w->PcgMgrLoaded;
    };
    windows.AddFactory("PCG_Prop", [this]() -> QWidget* {
        const RegisteredWindow* e = Window->Windows().Find("Cnt_PCG");
        // The owner is settled when PCG_Prop is made: the manager if its widget exists by then,
        // otherwise the main window.
        QWidget* owner = e && e->widget ? e->widget.data() : Window.get();
        return new PCG_Prop(BankManager.Pcg, owner);
    });
}

}  // namespace velmoray

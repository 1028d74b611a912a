// The Global Settings window, the user scale editor and the category menus'
// receivers, registered by name.
#include <QApplication>
#include <QMdiArea>
#include <QWidget>

#include "app/application.h"
#include "core/list_files.h"
#include "core/single_files.h"
#include "global/ui/drum_kits_window.h"
#include "global/ui/drum_library_window.h"
#include "global/ui/drum_sample_picker.h"
#include "global/ui/global_settings_window.h"
#include "global/ui/user_scale_window.h"
#include "program/program_pack.h"
#include "shell/main_window.h"
#include "transfer/ui/bulk_windows.h"
#include "transfer/ui/rpq.h"
#include "widgets/message_boxes.h"

namespace velmoray {

namespace fs = std::filesystem;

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
        links.Write = [this](const fs::path& path, const Bytes& bytes) { return WriteOnKeeper(path, bytes); };
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        return new A_Cnt_Glb(State, std::move(links), Window.get());
    });
    // The user scale editor, owned by Global Settings; Esc or its close box unloads it.
    windows.AddFactory("A_Cnt_Scale", [this]() -> QWidget* {
        auto* scale = new A_Cnt_Scale(State, Window->Windows().Get("A_Cnt_Glb"));
        scale->setAttribute(Qt::WA_DeleteOnClose);
        return scale;
    });
    RegisterDrumWindows();
}

namespace {

// The drum model's message box.
class BoxDrumMessages : public DrumMessages {
public:
    explicit BoxDrumMessages(std::function<void(const std::string&)> show) : show_(std::move(show)) {}
    void ShowMessage(const std::string& text) override { show_(text); }

private:
    std::function<void(const std::string&)> show_;
};

}  // namespace

DrumKitsLinks Application::DrumWindowLinks() {
    DrumKitsLinks links;
    links.Model = drumModel_.get();
    links.Sender = drumSender_.get();
    links.Transmit = &Midi->Transmit;
    links.Naming = drumNames_.get();
    links.Samples = &Samples;
    links.Windows = &Window->Windows();
    links.Files = Files.get();
    // The drum sample names list, written on the keeper's thread.
    links.Write = [this](const fs::path& path, const Bytes& bytes) { return WriteOnKeeper(path, bytes); };
    links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
    links.Confirm = [this](const std::string& text) {
        return AskConfirm(MessageText(text), true, false, Window.get()) == ConfirmOK;
    };
    // The one-kit popup asks for or sends the current kit; the Receive and
    // Transmit windows run the jobs of all user kits.
    links.SendDatas = [this](const std::string& mode) {
        if (Bulk) Bulk->SendDatas(mode);
        else SendDrumKitDatas(State, Midi->Transmit, mode);
    };
    links.ReceiveJob = [this](int job) {
        if (Bulk) Bulk->Receive(job);
    };
    links.TransmitJob = [this](int job) {
        if (Bulk) Bulk->Transmit(job);
    };
    links.LoadDrumKitBank = [this] { return LoadDrumKitBank(); };
    links.WriteDrumMapIns = [this] { WriteDrumMapIns(); };
    links.ShowDrumMapEditor = [this] { ShowDrumMapEditor(); };
    links.DrumProgram = [this] { return Program.OscMode == 2; };
    links.HidePiano = [this] {
        if (Window && Window->VPiano) Window->VPiano->hide();
    };
    return links;
}

void Application::RegisterDrumWindows() {
    WindowRegistry& windows = Window->Windows();
    drumMessages_ = std::make_unique<BoxDrumMessages>([this](const std::string& text) { ShowMessage(text); });
    drumModel_->Links().messages = drumMessages_.get();

    // The Drum Kits window: a borderless child of the main window's work area,
    // made once and only hidden until shutdown; the model shows into it. It is
    // active while the focus is inside it.
    RegisteredWindow& kits = windows.AddFactory("BANKS_Drm", [this]() -> QWidget* {
        auto* w = new BANKS_Drm(State, Drums, DrumWindowLinks(), Window->MDIArea->viewport());
        w->setFocusPolicy(Qt::ClickFocus);
        w->hide();
        QObject::connect(qApp, &QApplication::focusChanged, w, [w](QWidget* before, QWidget* now) {
            const bool was = before && (before == w || w->isAncestorOf(before));
            const bool is = now && (now == w || w->isAncestorOf(now));
            if (is && !was) w->Activated();
            if (was && !is) w->Deactivated();
        });
        drumModel_->Links().view = w;
        return w;
    });
    // The program editor's drum-kit edit button opens it this way.
    kits.showForMode = [&windows](int) {
        if (auto* w = qobject_cast<BANKS_Drm*>(windows.Get("BANKS_Drm"))) w->OpenFromProgram();
    };
    kits.escCloses = true;
    // The instrument coming back is left in Global mode while a kit is edited.
    MainWindowLinks links = Window->links();
    links.Actions.KitsEdited = [&windows] {
        const RegisteredWindow* entry = windows.Find("BANKS_Drm");
        return entry && entry->widget && entry->widget->isVisible();
    };
    links.Actions.AskKitAgain = [&windows] {
        const RegisteredWindow* entry = windows.Find("RPQ");
        auto* box = entry ? qobject_cast<RPQ*>(entry->widget.data()) : nullptr;
        if (box && box->isVisible() && box->Mode() == "RDRM") box->SendDatas("RDRM");
    };
    Window->SetLinks(links);
    // The drum sample picker, which also holds the kit menus.
    windows.AddFactory("A_Drm_Voice", [this]() -> QWidget* { return new A_Drm_Voice(State, Drums, DrumWindowLinks(), Window.get()); });

    // The drum sound library, owned by the main window; its items live for the run.
    RegisteredWindow& library = windows.AddFactory("PhanDrm", [this]() -> QWidget* {
        DrumLibraryLinks links;
        links.Library = &DrumSounds;
        links.Model = drumModel_.get();
        links.Dialog = Dialog.get();
        links.WriteLibrary = [this](const fs::path& path, const Bytes& bytes) {
            return options_.Write ? options_.Write(path, bytes) : WriteFile(path, bytes, 0);
        };
        links.WriteIndex = [](const fs::path& path, const std::vector<std::string>& lines) {
            return WriteLinesFile(path, lines);
        };
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        links.Confirm = [this](const std::string& text) { return askBeforeWriting(text); };
        links.AskSave = [this](const std::string& text) { return askSaveWork(text); };
        return new PhanDrm(State, Drums, std::move(links), Window.get());
    });
    library.menuShort = [&windows](int key) {
        if (RegisteredWindow* entry = windows.Find("PhanDrm"))
            if (auto* w = qobject_cast<PhanDrm*>(entry->widget.data())) w->MENUSHORT(key);
    };
}

void Application::ReleaseGlobalWindows() {
    if (!Window) return;
    if (RegisteredWindow* entry = Window->Windows().Find("A_Cnt_Glb"))
        if (auto* global = qobject_cast<A_Cnt_Glb*>(entry->widget.data())) global->GlobalWinLoaded = false;
    if (RegisteredWindow* entry = Window->Windows().Find("PhanDrm"))
        if (auto* library = qobject_cast<PhanDrm*>(entry->widget.data())) {
            library->DrumLibLoaded = 0;
        }
    if (RegisteredWindow* entry = Window->Windows().Find("BANKS_Drm"))
        if (auto* kits = qobject_cast<BANKS_Drm*>(entry->widget.data())) kits->BanksDrmLoaded = false;
    if (RegisteredWindow* entry = Window->Windows().Find("A_Drm_Voice"))
        if (auto* picker = qobject_cast<A_Drm_Voice*>(entry->widget.data())) picker->DrmVoiceLoaded = 0;
}

}  // namespace velmoray

// The Program and Combination bank windows in the main window's document area,
// with the editor panels they hold and the receive road's view of their lists.

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/application.h"
#include "combination/ui/routing_windows.h"
#include "core/file_kinds.h"
#include "core/model.h"
#include "midi/channel_messages.h"
#include "moss/ui/moss_cnt.h"
#include "program/program_pack.h"
#include "program/ui/prog_edit_host.h"
#include "program/ui/snap.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_prog_edit.h"
#include "widgets/controls.h"
#include "widgets/idle_steps.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"
#include "transfer/ui/bulk_windows.h"

namespace velmoray {

namespace {

// The receive road rewrites list rows and the current-sound panels of
// whichever bank window exists.
// The Program bank window as the overview panel's host: its drum kit list, its
// scroll bar and its category panel. Until the overview panel is made (on the
// first edit view) the host itself hears the program's category for the panel.
class OverviewHost : public TritonLE_PrgHost, public ProgramOverviewListener {
public:
    OverviewHost(BankWindow& window, const AppState& state, ProgramState& program)
        : window_(&window), state_(state), program_(program) {
        program_.Overview = this;
    }
    ~OverviewHost() override {
        if (program_.Overview == this) program_.Overview = nullptr;
    }
    void HideDrumKitList() override {
        if (window_ && window_->DBNList) window_->DBNList->hide();
    }
    void ShowDrumKitList(const std::vector<std::string>& names, QPoint at) override {
        if (!window_ || !window_->DBNList) return;
        QListWidget* list = window_->DBNList;
        list->clear();
        for (const std::string& name : names) list->addItem(ShownName(name));
        const QPoint corner = window_->Overview() ? window_->Overview()->mapTo(window_, at) : at;
        const int rows = std::min<int>(static_cast<int>(names.size()), 16);
        list->setGeometry(corner.x(), corner.y(), 220,
                          rows * std::max(1, list->sizeHintForRow(0)) + 2 * list->frameWidth());
        list->show();
        list->raise();
        list->setFocus();
    }
    void SetScrollValue(int value) override {
        if (window_ && window_->VScroll1) window_->VScroll1->setValue(value);
    }
    void PanelHeightChanged(int) override {
        if (window_) window_->EditPanelsChanged();
    }
    void HideHost() override {
        if (window_) window_->hide();
    }
    void ShowCategory(int category) override {
        if (window_)
            window_->ShowCategory(QString::fromLatin1(state_.PrgCategoryNames[static_cast<std::size_t>(category & 15)].c_str()));
    }

private:
    QPointer<BankWindow> window_;
    const AppState& state_;
    ProgramState& program_;
};

class BankWindowsView : public BankListView {
public:
    explicit BankWindowsView(WindowRegistry& windows) : windows_(windows) {}
    void ShowProgramSlotName(int bank, int slot, const std::string& name) override {
        if (BankWindow* w = Existing<BankWindow>(windows_, "BANKS_Prg")) w->ShowSlotName(bank, slot, name);
    }
    void ShowCombiSlotName(int bank, int slot, const std::string& name) override {
        if (BankWindow* w = Existing<BankWindow>(windows_, "BANKS_Cmb")) w->ShowSlotName(bank, slot, name);
    }
    void ShowCurrentProgramName(const std::string& name) override {
        if (BankWindow* w = Existing<BankWindow>(windows_, "BANKS_Prg")) w->ShowCurrentName(name);
    }
    void ShowCurrentCombiName(const std::string& name) override {
        if (BankWindow* w = Existing<BankWindow>(windows_, "BANKS_Cmb")) w->ShowCurrentName(name);
    }

private:
    WindowRegistry& windows_;
};

}  // namespace

void Application::RegisterBankWindows() {
    WindowRegistry& windows = Window->Windows();
    bankViews_ = std::make_unique<BankWindowsView>(windows);
    Midi->Receive.Links.Banks = bankViews_.get();

    const auto make = [this](BankKind kind) -> QWidget* {
        BankWindow* w = nullptr;
        if (kind == BankKind::Combi) w = new BANKS_Cmb(State, *Window, &Midi->Rx);
        else if (premadeProgramWindow_) w = premadeProgramWindow_.release();
        else w = new BANKS_Prg(State, *Window, &Midi->Rx, nullptr, BankLists::AtOnce);
        QMdiSubWindow* frame = Window->MDIArea->addSubWindow(w);
        frame->setWindowTitle(w->windowTitle());
        if (kind == BankKind::Program) {
            overviewHost_ = std::make_unique<OverviewHost>(*w, State, Program);
            // The category of the program the editor already holds.
            if (const int category = CurrentPrgCategory(ProgramCtx()); category >= 0) overviewHost_->ShowCategory(category);
            PrepareProgramEditPanels(*w);
            // A bank change reaches the overview, which shows the MOSS or the PCM panels.
            w->Actions.ChangeBank = [w](int bank) {
                if (auto* overview = qobject_cast<TritonLE_Prg*>(w->Overview())) overview->ChangeBank(bank);
                w->EditPanelsChanged();
            };
        }
        if (kind == BankKind::Combi) w->SetEditPanels(MakeCombiEditorPage(w));
        BindBankWindowActions(*w);
        return w;
    };
    RegisteredWindow& programs = windows.AddFactory("BANKS_Prg", [make] { return make(BankKind::Program); });
    programs.showForMode = [&windows](int mode) {
        if (auto* w = qobject_cast<BankWindow*>(windows.Get("BANKS_Prg"))) w->Me_show(mode);
    };
    programs.menuShort = [&windows](int key) {
        if (BankWindow* w = Existing<BankWindow>(windows, "BANKS_Prg")) w->MENUSHORT(key);
    };
    RegisteredWindow& combis = windows.AddFactory("BANKS_Cmb", [make] { return make(BankKind::Combi); });
    combis.showForMode = [&windows](int mode) {
        if (auto* w = qobject_cast<BankWindow*>(windows.Get("BANKS_Cmb"))) w->Me_show(mode);
    };
    combis.menuShort = [&windows](int key) {
        if (BankWindow* w = Existing<BankWindow>(windows, "BANKS_Cmb")) w->MENUSHORT(key);
    };
    // The main window's "Open" refreshes the names; its file drop goes to the Bank Manager.
    MainWindowLinks links = Window->links();
    links.Actions.RefreshProgramBankNames = [&windows](int bank) {
        if (BankWindow* w = Existing<BankWindow>(windows, "BANKS_Prg")) w->RefreshBankNames(bank);
    };
    links.Actions.RefreshCombiBankNames = [&windows](int bank) {
        if (BankWindow* w = Existing<BankWindow>(windows, "BANKS_Cmb")) w->RefreshBankNames(bank);
    };
    links.Actions.OpenDroppedDataFile = [this](const QString& path, int kind) {
        OpenDroppedDataFile(path.toStdString(), kind);
    };
    Window->SetLinks(links);
    // A sound the instrument chose itself: the header of its mode follows.
    Midi->Input.InstrumentSelected = [this, &windows](int msb, int lsb, int program) {
        const bool programs = State.CurrentMode == ModeProgram || State.CurrentMode == ModeProgramEdit;
        const bool combis = State.CurrentMode == ModeCombi || State.CurrentMode == ModeCombiEdit;
        if (!programs && !combis) return;
        const int bank = programs ? SelectedPrgBank(msb, lsb, State.CurPrgBank) : SelectedCmbBank(msb, lsb, State.CurCmbBank);
        if (bank < 0) return;
        if (auto* w = qobject_cast<BankWindow*>(windows.Get(programs ? "BANKS_Prg" : "BANKS_Cmb")))
            w->FollowInstrument(bank, program);
    };
    // A write into the slot chosen: its new sound becomes the one held.
    Midi->Transmit.Hooks.ChosenSlotWritten = [&windows](EditKind kind, SlotRef slot) {
        if (auto* w = qobject_cast<BankWindow*>(windows.Get(kind == EditKind::Program ? "BANKS_Prg" : "BANKS_Cmb")))
            w->ChosenSlotWritten(slot.Bank, slot.Slot);
    };
    // The Program window's edit panel (VScroll1) shows in Program Edit only.
    Window->Modes().ShowEditPanel = [&windows](bool visible) {
        if (BankWindow* w = Existing<BankWindow>(windows, "BANKS_Prg"))
            if (w->SSSPan) w->SSSPan->setVisible(visible);
    };
}

void Application::PrepareProgramWindowWhileIdle() {
    auto* steps = new IdleSteps(Window.get(), static_cast<int>(options_.IdleQuiet.count()), Window.get());
    steps->May = [this] { return Window && Window->isVisible(); };
    const auto made = [this]() -> BankWindow* {
        const RegisteredWindow* entry = Window->Windows().Find("BANKS_Prg");
        return entry ? qobject_cast<BankWindow*>(entry->widget.data()) : nullptr;
    };
    // Its lists, their texts and its layout are for the window while it has not
    // shown yet (shown, it has them all).
    const auto unseen = [made]() -> BankWindow* {
        BankWindow* w = made();
        return w && !w->isVisible() ? w : nullptr;
    };
    // The edit panels' steps, one at a time, while the window has not shown or
    // shows in bank view; the last of them adds the strips that paint them unseen.
    struct PanelStep {
        std::function<BankWindow*()> made;
        IdleSteps* steps;
        void operator()() const {
            BankWindow* w = made();
            if (w && w->PrepareEditPanelsStep() && !w->PrepareEditPanels.empty()) steps->Add(*this);
        }
    };
    const PanelStep panelStep{made, steps};
    // Laid out at the size it shows at (the whole document area), then the
    // texts of its lists, a quarter of a list a step, then its edit panels.
    const auto layout = [this, steps, unseen, panelStep] {
        if (BankWindow* w = unseen()) {
            w->LayOutUnseen(Window->MDIArea->viewport()->size());
            constexpr int rows = SlotsPerBank / 4;
            for (int b = 0; b < w->BankCount(); ++b)
                for (int first = 0; first < SlotsPerBank; first += rows) steps->Add([unseen, b, first] {
                    if (BankWindow* hidden = unseen()) hidden->PrepareList(b, first, rows);
                });
        }
        steps->Add(panelStep);
    };
    // Its bank lists, one a step; then the layout.
    struct ListStep {
        std::function<BankWindow*()> unseen;
        IdleSteps* steps;
        std::function<void()> then;
        void operator()() const {
            BankWindow* w = unseen();
            if (w && w->MakeNextList()) steps->Add(*this);
            else steps->Add(then);
        }
    };
    steps->Add([this, steps, made, unseen, layout] {
        // Made already on the user's word: laid out while it has not shown, and its edit panels.
        if (BankWindow* w = made()) {
            steps->Watch(w);
            steps->Add(layout);
            return;
        }
        // Made here, and put in the document area in the next step (unless the
        // user's word needs it first).
        premadeProgramWindow_ = std::make_unique<BANKS_Prg>(State, *Window, &Midi->Rx, nullptr, BankLists::InSteps);
        steps->Add([this, steps, unseen, layout] {
            auto* w = qobject_cast<BankWindow*>(Window->Windows().Get("BANKS_Prg"));
            if (!w) return;
            // Its paints, as the main window's, put the next step back.
            steps->Watch(w);
            steps->Add(ListStep{unseen, steps, layout});
        });
    });
}

void Application::PrepareProgramEditPanels(BankWindow& w) {
    // Made hidden on the window, in steps of about the same work; tied to the
    // program and handed in by the last step, or by the first edit view when it
    // comes before.
    struct Panels {
        QPointer<X_ProgEdit> detail;
        QPointer<TritonLE_Prg> overview;
    };
    auto panels = std::make_shared<Panels>();
    // The overview's pictures: the step that draws what is left of them over
    // `steps` steps (most of their work is loading the fonts of their captions).
    const auto pictures = [panels](int steps) -> std::function<void()> {
        return [panels, steps] {
            if (panels->overview) panels->overview->DrawPictures((panels->overview->PicturesLeft() + steps - 1) / steps);
        };
    };
    w.PrepareEditPanels = {
        [this, &w, panels] {
            // The oscillator panel below the overview, scrolled by the window's VScroll1.
            progEditHost_ = std::make_unique<ScrollAreaProgEditHost>(w.VScroll1, [this] { return &Window->Menus(); });
            // The first view shows its upper bands: the lower ones are made when
            // needed. It is measured in the next step.
            panels->detail = new X_ProgEdit(State, Program, Midi->Transmit, progEditHost_.get(), &w,
                                            X_ProgEdit::LowerBands::Later, X_ProgEdit::Sizing::Later);
            // Hidden until the edit view shows it, also where the window has not shown yet.
            panels->detail->hide();
        },
        [panels] {
            if (panels->detail) panels->detail->TakeItsSize();
        },
        [this, &w, panels] {
            // Its pictures are drawn in the steps after it.
            panels->overview = NewProgramOverview(overviewHost_.get(), &w, TritonLE_Prg::Pictures::Later);
            panels->overview->hide();
        },
        pictures(4),
        pictures(3),
        pictures(2),
        pictures(1),
        [this, &w] { PlaceMossPanel(&w); },
        [&w, panels] {
            // The oscillator panel's lower bands, when the edit view at the window's size shows them;
            // they are measured in the next step.
            if (panels->detail && panels->overview &&
                X_ProgEdit::LowerBandsInSight(panels->overview->height(), panels->detail->sizeHint().height(),
                                              w.EditViewHeight({panels->overview, panels->detail})))
                panels->detail->MakeAllBands(X_ProgEdit::Sizing::Later);
        },
        [panels] {
            if (panels->detail && panels->detail->LowerBandsWaitForTheirSize()) panels->detail->TakeItsSize();
        },
        [&w] { w.HandInEditPanels(); },
    };
    w.MakeEditPanels = [this, &w, panels] {
        Program.Detail = panels->detail;
        if (panels->overview) ShowHeldProgram(*panels->overview);
        QWidget* moss = PlaceMossPanel(&w);
        if (panels->overview) panels->overview->SetPanels(panels->detail, moss);
        w.SetEditPanels(panels->overview, panels->detail, moss);
    };
    // As the edit view first opens, the panels show the program the editor holds,
    // with what was edited since it arrived (a load sends nothing).
    w.FirstEditView = [this] {
        Bytes held = programEditor_->GetProgramData();
        if (held.empty()) held = State.WorkingSet.CurProgram;
        programEditor_->UnpackProgram(held);
    };
}

void Application::BindBankWindowActions(BankWindow& w) {
    WindowRegistry& windows = Window->Windows();
    const bool program = w.Kind() == BankKind::Program;
    BankWindowActions& a = w.Actions;
    a.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
    w.SetDragBuffer(program ? &State.PrgDragBuffer : &CmbDragBuffer);

    // The properties windows.
    // Shown: a selection refills it.
    a.PropertyOpen = [&windows, program] {
        const RegisteredWindow* entry = windows.Find(program ? "PROP_PRG" : "PROP_CMB");
        return entry && entry->widget && entry->widget->isVisible();
    };
    a.ShowProperty = [this, program](int bank, int slot) {
        if (program) ShowProgramProperty(State.WorkingSet, bank, slot, 0);
        else ShowCombiProperty(State.WorkingSet, bank, slot, 0);
    };
    a.CurrentProperty = [this, program] {
        if (program) {
            if (State.CurPrgBank == MossBankIndex || !Midi->Transmit.Hooks.GetProgramData) return;
            State.WorkingSet.CurProgram = Midi->Transmit.Hooks.GetProgramData();
            ShowProgramProperty(State.WorkingSet, -1, 0, 0);
        } else {
            if (!Midi->Transmit.Hooks.GetCombiData) return;
            State.WorkingSet.CurCombi = Midi->Transmit.Hooks.GetCombiData();
            ShowCombiProperty(State.WorkingSet, -1, 0, 0);
        }
    };
    // The Snapshots menu and the SNAP panel (Program window), the Display menu
    // (Combination window): the same windows the main window's keys open.
    if (program) {
        a.TakeSnapshot = [this] { velmoray::TakeSnapshot(ProgramCtx()); };
        a.ShowSnapshots = [&windows] { windows.ShowRestored("SNAP"); };
    } else {
        a.ShowFlow = [&windows] { velmoray::ShowFlow(windows); };
        a.ShowMixer = [&windows] { velmoray::ShowMixer(windows); };
    }
    a.RenameEditRecord = [this, program](const std::string& name) {
        if (program) Program.PrgRec.Name = Bytes::fromText(name);
        else Combi.CmbRec.Name = Bytes::fromText(name);
    };

    // Bank files.
    a.LoadBank = [this, &w, program](int bank) {
        const int kind = !program ? FileKind::LoadCombiBank
                                  : bank == MossBankIndex ? FileKind::LoadMossBank : FileKind::LoadProgramBank;
        if (AskLoadWorkingPart(bank, kind)) w.RefreshBankNames(bank);
    };
    a.SaveBank = [this, program](int bank) {
        std::string name;
        const int kind = !program ? FileKind::SaveCombiBank
                                  : bank == MossBankIndex ? FileKind::SaveMossBank : FileKind::SaveProgramBank;
        Files->SaveToFile(State.WorkingSet, bank, kind, name);
    };
    // Single sounds: loads go to the edit buffer; saves write the stored slot.
    a.LoadRecord = [this, program](bool moss, Bytes& record) {
        return program ? Files->LoadProgramFile(moss, record) : Files->LoadCombiFile(record);
    };
    a.SaveRecord = [this, program](const Bytes& record) {
        if (program) Files->SaveProgramFile(record);
        else Files->SaveCombiFile(record);
    };
    a.LoadSingle = [this, program] {
        Bytes record;
        if (program) Files->LoadProgramFile(State.CurPrgBank == MossBankIndex, record);
        else Files->LoadCombiFile(record);
    };
    a.SaveSingle = [this, program] {
        if (program) {
            if (Bytes* r = SlotRecord(State, BankKind::Program, State.CurPrgBank, State.CurPrgNo)) Files->SaveProgramFile(*r);
        } else if (Bytes* r = SlotRecord(State, BankKind::Combi, State.CurCmbBank, State.CurCmbNo)) {
            Files->SaveCombiFile(*r);
        }
    };

    // Receive and transmit: the job is set, then the window shows.
    const int bankJob = program ? 28 : 29;
    a.ReceiveBank = [this, bankJob](int bank) {
        if (!Bulk) return;
        if (bank < 0 || bank >= GMBankIndex) Bulk->Receive(bankJob, 0, true);
        else Bulk->Receive(bankJob, bank);
    };
    a.TransmitBank = [this, program, bankJob](int bank) {
        if (!Bulk) return;
        if (bank < 0 || bank >= GMBankIndex) Bulk->Transmit(bankJob);
        else Bulk->Transmit(program ? 114 : 115, bank);
    };
    a.ReceiveAllData = [this] { if (Bulk) Bulk->Receive(35); };
    a.TransmitAllData = [this] { if (Bulk) Bulk->Transmit(35); };
    a.ReceiveUserGEs = [this] { if (Bulk) Bulk->Receive(58); };
    a.TransmitUserGEs = [this] { if (Bulk) Bulk->Transmit(113); };
}

void Application::OpenDroppedDataFile(const std::string& path, int kind) {
    if (BankManagerAutoLoad) BankManagerAutoLoad(kind, path);
}

void Application::ReleaseBankWindows() {
    if (!Window) return;
    for (const char* name : {"BANKS_Prg", "BANKS_Cmb"})
        if (BankWindow* w = Existing<BankWindow>(Window->Windows(), name)) w->Loaded = false;
}

}  // namespace velmoray

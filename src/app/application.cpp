#include "app/application.h"

#include "app/change_watch.h"
#include "app/signal_close.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "bankmanager/bank_files.h"
#include "core/ge_names.h"
#include "core/records.h"
#include "core/value_names.h"
#include "effects/ui/effect_windows.h"
#include "export/drum_note_map.h"
#include "export/ui/cub_drm_map.h"
#include "export/ui/patch_view.h"
#include "karma/ge_defs.h"
#include "karma/ui/karma_windows.h"
#include "program/prg_par_table.h"
#include "program/program_pack.h"
#include "program/ui/prg_windows.h"
#include "program/ui/prog_edit_host.h"
#include "program/ui/tritonle_prg.h"
#include "shell/main_window.h"
#include "widgets/message_boxes.h"
#include "shell/splash_window.h"
#include "shell/ui/bank_window.h"
#include "shell/ui/save_failed_box.h"
#include "transfer/bank_operations.h"
#include "transfer/clipboard_links.h"
#include "transfer/sound_selection.h"
#include "transfer/ui/bulk_windows.h"

namespace velmoray {

namespace fs = std::filesystem;

// ---- Status before the main window exists ----------------------------------------

void StatusRelay::SetStatA(const std::string& text) { TellStatus(StatusField::A, StatusHold::Passing, text); }

void StatusRelay::SetStatB(const std::string& text) { TellStatus(StatusField::B, StatusHold::Passing, text); }

void StatusRelay::TellStatus(StatusField field, StatusHold hold, const std::string& text) {
    (field == StatusField::A ? LastA : LastB) = text;
    if (sink_) sink_->TellStatus(field, hold, text);
}

void StatusRelay::EndStatus(const std::string& text) {
    if (sink_) sink_->EndStatus(text);
}

void StatusRelay::Attach(StatusSink* sink) { sink_ = sink; }

fs::path SettingsPath(const AppState& state) { return state.DataDir / "velmoray.ini"; }
fs::path RecentFilesPath(const AppState& state) { return state.DataDir / "files.log"; }
fs::path LastFolderPath(const AppState& state) { return state.DataDir / LastFolderFileName; }

// The windows closed at shutdown, in this order; a window nobody made is skipped.
static const char* const kUnloadOrder[] = {
    "KDial", "Cmb_Mix", "Krm_Com", "Krm_GE", "Krm_Mod", "Krm_Sw", "Krmc_Chord", "A_Cnt_EQ", "A_Cnt_Glb",
    "A_Cnt_Scale", "A_Snd_Voice", "A_Drm_Voice", "BANKS_Drm", "BANKS_Prg", "BANKS_Cmb", "Cmb_Common",
    "Cmb_PrgSel", "Cmb_Flow", "Cnt_PCG", "CntCnt", "GENE", "jsk", "Lib_MOSS", "Lib_PRG", "Lib_CMB", "PROP_CMB",
    "PCG_Prop", "RPQ", "CubDrmMap", "MENUS", "PatchView", "Phan_CMB", "Phan_PRG", "PhanFX", "Phan_MOSS", "PhanDrm",
    "Prg_Common", "Prg_Out", "Prg_PitchEG", "PROP_PRG", "Seq_Main", "Seq_Cnt", "SNAP", "FXWindows0",
    "FXWindows1", "FXWindows2", "FXWindows3", "FXWindows4", "FXWindows5", "FXWindows6", "ZOD_MFX", "Zod_Load",
    "WRITE_Edit"};

// ---- Start-up ---------------------------------------------------------------------

Application::Application(Options options) : options_(std::move(options)) {
    State.DataDir = options_.DataDir;
    if (!options_.DataDirProblem.empty()) problems_.push_back(options_.DataDirProblem);
    if (!options_.LockProblem.empty()) problems_.push_back(options_.LockProblem);
    keeperNews_ = std::make_unique<WindowThreadCalls>();
}

Application::~Application() {
    State.KeptChanged = nullptr;
    changeWatch_.reset();
    keeper_.Wait();  // what is being written is told nowhere once the editor is gone
    // No input call may reach the MIDI side once it is taken apart.
    if (Midi) {
        Midi->SetWakeUps({}, {});
        Midi->SetErrorHandler({});
        Midi->WatchSystem({});
        Midi->StartSequence = {};
    }
    State.Questions.Wake = {};
    instrumentInput_.reset();
    keyboardInput_.reset();
    midiErrors_.reset();
    portNews_.reset();
    // The windows go before the MIDI side and the states they point into.
    premadeProgramWindow_.reset();
    delete Splash.data();
    if (Midi) Midi->Out().Outgoing().SetWake({});
    Program.Effects = nullptr;
    Program.EffectRows = nullptr;
    Program.Windows = nullptr;
    Combi.Effects = nullptr;
    Combi.EffectRows = nullptr;
    Combi.EQWindow = nullptr;
    Effects.reset();
    Bulk.reset();
    Window.reset();
    if (Karma.Views == karmaWindows_.get()) Karma.Views = nullptr;
}

void Application::ShowMessage(const std::string& text) {
    if (options_.ShowMessage) {
        options_.ShowMessage(text);
    } else if (options_.Quiet || closeSignal_ != 0) {
        std::fprintf(stderr, "%s\n", text.c_str());
    } else {
        velmoray::ShowMessage(MessageText(text), Window.get());
    }
}

void Application::Main(bool showSplash) {
    // What a save cut short by a crash or a kill left in the data folder goes first.
    RemoveLeftoverTemporaryFiles(State.DataDir);
    // The line break is CR LF throughout the text files the editor writes.
    LoadSettings();
    // The model: the header takes the global channel just read; the name tables.
    State.GlobalChannel = SettingsFile.GlobalChannel & 0x0F;
    State.CurrentMode = SettingsFile.CurrentMode;
    State.PlayChannel = SettingsFile.PlayChannel & 0x0F;
    BuildSampleNames(Samples, State.DataDir);
    BuildFXNames();
    // Whatever the file held, the piano starts at velocity 100.
    State.PlayVelocity = 100;
    // Every file dialog starts in the folder of the last file chosen, in an
    // earlier run too; before any file was ever chosen, in the current folder.
    LastFolder = LoadLastFolder(LastFolderPath(State), &problems_);
    lastFolderKept_ = !LastFolder.empty();
    if (lastFolderKept_) {
        keeper_.Remember(LastFolderFile());
    } else {
        std::error_code ec;
        LastFolder = fs::current_path(ec);
    }
    LoadMidiWindow();
    HelpFile = State.DataDir / "velmoray.hlp";
    BuildValueTables();
    BuildGENames();
    BuildPrgParTable();
    BuildMossTable(Moss);
    BuildEXBSampleNames(Samples);
    RecentFiles = LoadRecentFiles(RecentFilesPath(State), &problems_);
    MarkWorkingSetPresent(State.WorkingSet);
    if (showSplash) {
        Splash = new intr([this](int tick) { SplashStage(tick); });
        Splash->setAttribute(Qt::WA_DeleteOnClose);
        Splash->show();
    }
}

void Application::LoadSettings() {
    SettingsFile = velmoray::LoadSettings(SettingsPath(State), &problems_);
    keeper_.Remember(PortNamesFile());  // as the file beside the settings holds them
}

void Application::BuildGENames() {
    BuildPresetGENames(State.WorkingSet);
    const std::size_t told = problems_.size();
    const int taken = LoadUserGEs(State.WorkingSet, State.DataDir, &problems_);
    // A damaged file was told and set aside: what was taken from it becomes the new file.
    userGEsToWriteBack_ = taken > 0 && problems_.size() > told;
    KarmaNameIDs = BuildIDNames();
}

// The MIDI side is made here, before any window; its status texts wait for the
// main window.
void Application::LoadMidiWindow() {
    Midi = options_.MakeMidi ? options_.MakeMidi(State, Status) : MidiRoad::WithRtMidi(State, Status);
    Midi->Rx.MossBoard = SettingsFile.MossBoard != 0;
    Midi->Input.Options.LocalThru = SettingsFile.LocalThru != 0;
    Midi->Input.Options.KbdControlCC = SettingsFile.KbdControlCC;
    Midi->Transmit.BankMap = SettingsFile.BankMap;

    ProgramContext programContext{State, Program, Karma, Moss};
    programEditor_ = std::make_unique<ProgramStateEditor>(programContext);
    combiEditor_ = std::make_unique<CombiStateEditor>(CombiContext{State, Combi, Karma});
    drumSender_ = std::make_unique<TransmitDrumSender>(Midi->Transmit);
    drumStore_ = std::make_unique<WorkingDrumKitStore>(State);
    drumNames_ = std::make_unique<SampleTableNaming>(Samples);
    DrumLinks drumLinks;
    drumLinks.sender = drumSender_.get();
    drumLinks.store = drumStore_.get();
    drumLinks.names = drumNames_.get();
    drumLinks.receive = &Midi->BulkRx;
    drumModel_ = std::make_unique<DrumKitModel>(State, Drums, drumLinks);
    shownKit_ = std::make_unique<WorkingDrumKit>(State, *drumNames_);

    ReceiveLinks& links = Midi->Receive.Links;
    links.Program = programEditor_.get();
    links.Combi = combiEditor_.get();
    links.Drums = drumModel_.get();
    links.Karma = &Karma;
    links.Transmit = &Midi->Transmit;
    links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };

    TransmitHooks& hooks = Midi->Transmit.Hooks;
    hooks.GetProgramData = [this] { return programEditor_->GetProgramData(); };
    hooks.GetCombiData = [this] { return GetCombiData(Combi.CmbRec); };
    hooks.SaveDrumKitStore = [this](int kit) {
        if (!drumStore_->SaveDrumKitStore(kit)) ShowMessage(drumStore_->Problem());
    };

    // The clipboards reach the editors and the instrument through the MIDI side.
    LinkClipboards(State, Midi->Transmit, Midi->Receive, Midi->Rx);
    State.Clips.Links.DrumSoundText = [this](const Bytes& block) { return drumModel_->DrumSoundText(block); };
    State.Clips.Links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };

    // The shared file dialog holds the instrument's input while it is up. What
    // arrived meanwhile came before the answer: it is handled as soon as the
    // dialog closes, before the answer is acted on (a file opened then is
    // sent to the instrument after the sound the instrument sent earlier).
    Dialog = std::make_unique<FileDialog>(LastFolder);
    Dialog->PauseInput = [this, road = Midi.get()](const std::function<void()>& run) {
        {
            MidiInputPause paused = road->PauseInput();
            run();
        }
        if (road->In().Delivering()) ReadInstrumentInput();
    };
    Dialog->Chooser = options_.ChooseFile;
    Files = std::make_unique<FileCommands>(State, *Dialog);
    Files->Transmit = &Midi->Transmit;
    Files->Drums = drumModel_.get();
    Files->ShowMessage = [this](const std::string& text) { ShowMessage(text); };

    Karma.RequestUserGE = [this](int ge) { Midi->Transmit.RequestDump(58, 0, ge); };
    Karma.Receive = &Midi->BulkRx;
    // The Transmit window's pauses live in the settings file.
    Midi->BulkTx.Intervals = &SettingsFile.TransmitIntervals;
    Midi->BulkTx.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
    Midi->BulkRx.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
    Karma.ShowMessage = [this](const std::string& text) { ShowMessage(text); };

    // Input arrives on a thread of the MIDI side's; only a wake-up crosses over,
    // to objects of this run: calls still waiting when the run ends are dropped
    // with them, never delivered to a road that is gone.
    // Each arms the save a moment later, as any call queued to the window thread does (change_watch.h).
    MidiRoad* road = Midi.get();
    instrumentInput_ = std::make_unique<WindowThreadCall>([this] {
        ReadInstrumentInput();
        if (changeWatch_) changeWatch_->Poke();
    });
    keyboardInput_ = std::make_unique<WindowThreadCall>([this, road] {
        road->OnKeyboardInput();
        if (changeWatch_) changeWatch_->Poke();
    });
    Midi->SetWakeUps([wake = instrumentInput_.get()] { wake->Post(); }, [wake = keyboardInput_.get()] { wake->Post(); });
    midiErrors_ = std::make_unique<WindowThreadCalls>();
    Midi->SetErrorHandler([this](const std::string& text) { midiErrors_->Post([this, text] { ShowMessage(text); }); });

    // What the output cannot send at once goes out piece by piece on this timer.
    outTimer_ = std::make_unique<QTimer>();
    outTimer_->setSingleShot(true);
    outTimer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(outTimer_.get(), &QTimer::timeout, [this] { TickOutput(); });
    Midi->Out().Outgoing().SetWake([this] {
        if (!outTimer_->isActive()) outTimer_->start(0);
    });

    // A question the instrument did not answer in time is closed when its wait
    // ends, on the output's clock, whether or not anything else arrives.
    questionTimer_ = std::make_unique<QTimer>();
    questionTimer_->setSingleShot(true);
    questionTimer_->setTimerType(Qt::PreciseTimer);
    QObject::connect(questionTimer_.get(), &QTimer::timeout,
                     [this] { State.Questions.Expire(Midi->Out().Outgoing().Now()); });
    State.Questions.Wake = [this] {
        const std::optional<LedgerTime> due = State.Questions.NextDue();
        if (!due) {
            questionTimer_->stop();
            return;
        }
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*due - Midi->Out().Outgoing().Now()).count();
        questionTimer_->start(static_cast<int>(std::clamp<long long>(ms + 1, 1, 60000)));
    };
}

void Application::ReadInstrumentInput() {
    Midi->OnInstrumentInput();
}

void Application::TickOutput() {
    const std::optional<OutTime> next = Midi->Out().Outgoing().Tick();
    ShowOutputProgress();
    if (!next) return;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*next).count();
    outTimer_->start(static_cast<int>(std::max<long long>(ms, 1)));
}

// A long message shows how far it has gone on the main window's progress bar.
void Application::ShowOutputProgress() {
    if (!Window) return;
    const std::optional<OutProgress> p = Midi->Out().Outgoing().Progress();
    if (p && p->Long) {
        Window->pbar->setMaximum(static_cast<int>(p->Total));
        Window->pbar->setValue(static_cast<int>(p->Sent));
        showingOutput_ = true;
    } else if (showingOutput_) {
        Window->pbar->setValue(0);
        showingOutput_ = false;
    }
}

void Application::SplashStage(int tick) {
    switch (tick) {
        case 2: {
            const StoreReport report = LoadWorkingStore(State);
            storeRead_ = true;
            problems_.insert(problems_.end(), report.problems.begin(), report.problems.end());
            SetAsideOddLibraryIndexes();
            if (options_.DataDirProblem.empty()) {
                const std::string unwritable = DataDirWriteProblem(State.DataDir);
                if (!unwritable.empty()) problems_.push_back(unwritable);
            }
            // From here on a change is written a moment after it is made.
            // The working store counts as written where the folder holds it already;
            // the user GEs as read, unless what was taken must become the new file.
            // The copies the saves compare with start as what was read.
            storeCopy_.Take(State);
            CopyWhenChanged(userGEsCopy_, UserGERecords(State.WorkingSet));
            const bool storeThere = keeper_.RememberWhatIsThere(WorkingStoreFiles(storeCopy_));
            if (!userGEsToWriteBack_) keeper_.Remember(UserGEsFile());
            changeWatch_ = std::make_unique<ChangeWatch>(options_.SaveQuiet, options_.SaveLatest,
                                                         [this] { SaveWhatChanged(); });
            // And so may a load, a receive or a send that no input of the user's follows.
            State.KeptChanged = [this] { changeWatch_->Poke(); };
            if (userGEsToWriteBack_ || !storeThere) changeWatch_->Poke();
            break;
        }
        case 3:
            LoadMainWindow();
            break;
        case 6:
            OpenPorts();
            break;
        case 8:
            ShowMainWindow();
            keeper_.Remember(SettingsFiles()[0]);  // the settings are written once they change
            break;
        default:
            break;
    }
}

void Application::LoadMainWindow() {
    Window = std::make_unique<MainWindow>(State);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        Window->resize(area.width() - 240 / 15, area.height() - 1000 / 15);
    }
    MainWindowLinks links;
    links.Transmit = &Midi->Transmit;
    links.Receive = &Midi->Receive;
    links.Actions.MayClose = [this] { return MayClose(); };
    links.Actions.Shutdown = [this] { Shutdown(); };
    links.Actions.ReceiveAllData = [this] {
        if (Bulk) Bulk->Receive(35);
    };
    links.Actions.TransmitAllData = [this] {
        if (Bulk) Bulk->Transmit(35);
    };
    // The toolbar's "Open": a program bank (a MOSS bank while bank F is current) or
    // a combination bank into the working set.
    links.Actions.AskLoadSetPart = [this](int bank, int kind) {
        if (kind == FileKind::LoadProgramBank && bank == MossBankIndex) kind = FileKind::LoadMossBank;
        return AskLoadWorkingPart(bank, kind);
    };
    // "&Save All Karma Data": the working set as one all-data file.
    links.Actions.SaveAllData = [this] {
        std::string name;
        Files->SaveToFile(State.WorkingSet, 0, FileKind::SaveAllData, name);
    };
    links.Actions.SaveToFile = [this](int bank, int kind) {
        std::string name;
        Files->SaveToFile(State.WorkingSet, bank, kind, name);
    };
    // The filter type menu sends for the oscillator the detail panel shows.
    links.Popups.CurOsc = [this] { return Program.CurOsc; };
    // "KC" picks of the controller menu reach page 10 + the module the KARMA windows show.
    links.Popups.CurCmbModule = [this] { return Karma.CurCmbModule; };
    Window->SetLinks(links);
    Dialog->Parent = Window.get();
    RegisterWindows();
    Window->SetupShown = SettingsFile.SetupShown;
    if (const ModeLook* look = ModeLookOf(State.CurrentMode)) Window->ShowModeLook(*look);
    Status.Attach(Window.get());
    Midi->Receive.Links.Timers = Window.get();
    Midi->Receive.Links.ChangeMode = [this](int mode) { Window->Modes().ChangeMode(mode); };
    // Whatever the instrument was left on (the ports just opened, it came
    // back), it is put on the slot the header names.
    Midi->StartSequence = [this] { return Window && Window->InstrumentSlotUnknown(); };
    // Until the instrument answers (off line, until another slot is chosen) the
    // editors hold the working bank's own record of the slot the header names,
    // so the header, the list and SENDdump agree; each panel shows what they
    // hold when it is made.
    for (const BankKind kind : {BankKind::Program, BankKind::Combi}) {
        const bool program = kind == BankKind::Program;
        const SlotRef slot = program ? SlotRef{State.CurPrgBank, State.CurPrgNo} : SlotRef{State.CurCmbBank, State.CurCmbNo};
        const Bytes* stored = SlotRecord(State, kind, slot.Bank, slot.Slot);
        const bool fits = stored && FitsBank(kind, slot.Bank, *stored);
        Bytes& held = program ? State.WorkingSet.CurProgram : State.WorkingSet.CurCombi;
        held = fits ? *stored : program ? InitialPrg(State) : InitialCmb();
        if (program) Midi->Receive.LoadCurrentProgram(held);
        else Midi->Receive.LoadCurrentCombi(held);
        const EditKind sound = program ? EditKind::Program : EditKind::Combi;
        if (fits) State.Edit.Loaded(sound, slot, SoundSource::WorkingBank, HeldSound(Midi->Transmit, sound));
    }
    // With the Setup window's "Status Bar" on, the extra keyboard's values show on the level bar.
    Midi->Input.Keyboard.ShowProgress = [this](int maximum, int value) {
        Window->pbar->setMaximum(maximum);
        Window->pbar->setValue(value);
    };
}

// The effect-slot windows and the Master EQ window, and the editors that tell them.
void Application::RegisterEffectWindows() {
    WindowRegistry& registry = Window->Windows();
    EffectWindowLinks fx;
    fx.State = &State;
    fx.Program = &Program;
    fx.Combi = &Combi;
    fx.Transmit = &Midi->Transmit;
    fx.Windows = &registry;
    fx.Menus = [this] { return &Window->Menus(); };
    fx.Owner = Window.get();
    fx.RequestEditMode = [this](int mode) { Window->Modes().RequestMode(mode, "A_Cnt_EQ"); };
    fx.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
    fx.Files = Files.get();
    Effects = std::make_unique<EffectWindows>(fx);
    velmoray::RegisterEffectWindows(registry, *Effects);
    Program.Effects = Effects.get();
    Program.EffectRows = Effects.get();
    Program.Windows = Effects.get();
    Combi.Effects = Effects.get();
    Combi.EffectRows = Effects.get();
    Combi.EQWindow = Effects.get();
    Window->Modes().ModeChanged.push_back([this](int mode) { Effects->ModeChanged(mode); });
}

// Every window the editor has, made on first use and owned by the main window.
void Application::RegisterWindows() {
    WindowRegistry& windows = Window->Windows();
    windows.AddFactory("PatchView", [this] {
        PatchViewLinks links;
        links.State = &State;
        links.SettingsFile = &SettingsFile;
        links.Midi = Midi.get();
        links.Write = options_.Write;
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        links.SaveDialog = options_.SaveDialog;
        return new PatchView(std::move(links), Window.get());
    });
    RegisteredWindow& drumMap = windows.AddFactory("CubDrmMap", [this] {
        CubDrmMapLinks links;
        links.Kit = shownKit_.get();
        links.Midi = Midi.get();
        links.Write = options_.Write;
        links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
        links.SaveDialog = options_.SaveDialog;
        links.HandleShortcut = [this](int w, int key, int shift) {
            return Window->Shortcuts().HandleShortcut(w, key, shift);
        };
        // At the editor's close it is asked like the libraries: save or not.
        links.AskSave = [this](const std::string& text) {
            if (ended_ || closeSignal_ != 0) return askBeforeWriting(text) ? SaveAnswer::Save : SaveAnswer::Discard;
            return AskSaveChanges(MessageText(text), Window.get());
        };
        return new CubDrmMap(std::move(links), Window.get());
    });
    drumMap.menuShort = [this](int key) {
        const RegisteredWindow* entry = Window->Windows().Find("CubDrmMap");
        if (auto* map = entry ? qobject_cast<CubDrmMap*>(entry->widget.data()) : nullptr) map->MENUSHORT(key);
    };
    RegisterEffectWindows();

    // The KARMA windows.
    KarmaWindowLinks karma;
    karma.App = &State;
    karma.Prg = &Program;
    karma.Cmb = &Combi;
    karma.Karma = &Karma;
    karma.Transmit = &Midi->Transmit;
    karma.NameIDs = &KarmaNameIDs;
    karma.Menus = [this] { return &Window->Menus(); };
    karmaWindows_ = std::make_unique<KarmaEditorWindows>(karma);
    RegisterKarmaWindows(windows, *karmaWindows_, Window.get());
    Karma.Views = karmaWindows_.get();
    karmaProgramWindows_ = std::make_unique<KarmaProgramWindows>(*karmaWindows_, Program.Windows);
    Program.Windows = karmaProgramWindows_.get();
    karmaCombiWindows_ = std::make_unique<KarmaCombiWindows>(*karmaWindows_, Combi.KarmaWindows);
    Combi.KarmaWindows = karmaCombiWindows_.get();
    RegisterProgramPanels();
    RegisterGlobalWindows();
    RegisterShellWindows();
    RegisterMidiWindows();
    RegisterCombiWindows();
    RegisterCombinationWindows();
    RegisterProgramWindows();
    RegisterBankWindows();
    RegisterPcgWindows();
    RegisterLibraryWindows();
    RegisterContentsWindow();
    RegisterGeneticsWindow();
    RegisterEffectLibraryWindow();
    RegisterBankManagerWindow();
    RegisterPhantomWindows();
}

bool Application::AskLoadWorkingPart(int bank, int kind) {
    BankSet& set = State.WorkingSet;
    BankFileLinks links;
    links.ShowMessage = [this](const std::string& text) { ShowMessage(text); };
    links.OpenDialog = [this](int k, std::string& name) { return Dialog && Dialog->ShowFileDialog(k, name, "open"); };
    links.WorkingLastKit = set.LastKit;
    std::string name;
    switch (kind) {
        case FileKind::LoadCombiBank: name = set.CmbBankFile; break;
        case FileKind::LoadGlobal: name = set.GlobalFile; break;
        case FileKind::LoadUserGEBank: name = set.UserGEFile; break;
        case FileKind::LoadDrumKitBank: name = set.DrumKitFile; break;
        default: name = set.PrgBankFile; break;
    }
    const KeptChangeScope kept(State);
    return AskLoadSetPart(set, bank, kind, name, links);
}

bool Application::LoadDrumKitBank() {
    if (!AskLoadWorkingPart(0, FileKind::LoadDrumKitBank)) return false;
    if (drumModel_) {
        UpdatingScope updating(State);
        drumModel_->ShowDrumKit();
    }
    return true;
}

void Application::ShowDrumMapEditor() {
    if (Window) Window->Windows().ShowRestored("CubDrmMap");
}

void Application::WriteDrumMapIns() {
    // The shared dialog, kind 37 ("Save Cakewalk Ins File", ".ins").
    const auto choose = [this](const std::string& proposed) -> std::optional<std::string> {
        std::string name = ProposedPath(proposed);
        if (!Dialog || !Dialog->ShowFileDialog(37, name, "save")) return std::nullopt;
        return name;
    };
    velmoray::WriteDrumMapIns(*shownKit_, choose, options_.Write, [this](const std::string& text) { ShowMessage(text); });
}

bool Application::OpenPorts() {
    // The ports of this run, as the MIDI Setup window set them from the settings.
    PortChoice& choice = Midi->Choice;
    const bool relay = choice.KbdActivate;
    const PortsOpened opened = Midi->Open(choice, [this](const std::string& text) { ShowMessage(text); });
    // The extra keyboard on the instrument's own input stays off, in the settings too.
    if (relay && !choice.KbdActivate) SettingsFile.KbdRelayOn = 0;
    // Whatever the instrument was left on, it now plays the slot the header names.
    if (opened.Out) Midi->SendStartSequence();
    return opened.Interface && opened.In && opened.Out;
}

void Application::ShowMainWindow() {
    if (!Window) return;
    Window->show();
    PrepareProgramWindowWhileIdle();
    if (!problems_.empty()) {
        std::string text;
        for (const auto& p : problems_) text += (text.empty() ? "" : "\n") + p;
        ShowMessage(text);
        problems_.clear();
    }
}

// ---- Shutdown ---------------------------------------------------------------------

std::string Application::TakeSettings() {
    Settings& s = SettingsFile;
    s.PlayVelocity = State.PlayVelocity;
    s.PlayChannel = State.PlayChannel;
    s.GlobalChannel = State.GlobalChannel;
    s.CurrentMode = State.CurrentMode;
    s.BankMap = Midi->Transmit.BankMap;
    if (Window) {
        s.SetupShown = Window->SetupShown;
        // Top, left, width and height in twips (15 to a pixel).
        const QRect g = Window->geometry();
        s.MainWindowTwips = {g.top() * 15, g.left() * 15, g.width() * 15, g.height() * 15};
    }
    return FormatSettings(s);
}

std::vector<KeptFile> Application::SettingsFiles() {
    const std::string text = TakeSettings();
    std::vector<KeptFile> files = {{SettingsPath(State), Bytes::fromText(text), {}, true}, PortNamesFile()};
    // The folder is kept once a file has been chosen in it (in this run or before).
    if (lastFolderKept_ || (Dialog && Dialog->FileChosen())) files.push_back(LastFolderFile());
    return files;
}

KeptFile Application::LastFolderFile() const {
    return {LastFolderPath(State), Bytes::fromText(FormatLastFolder(LastFolder)), {}, false};
}

KeptFile Application::PortNamesFile() const {
    return {State.DataDir / PortNamesFileName, Bytes::fromText(FormatPortNames(SettingsFile)), {}, false};
}

KeptFile Application::UserGEsFile() const {
    return {State.DataDir / GEUserFileName, UserGEFileBytes(State.WorkingSet), {}, false};
}

std::vector<KeptFile> Application::KeptFiles() const {
    std::vector<KeptFile> files = WorkingStoreFiles(State);
    files.push_back(UserGEsFile());
    return files;
}

std::vector<KeptFile> Application::SettingsAndKeptFiles() {
    std::vector<KeptFile> files = SettingsFiles();
    std::vector<KeptFile> store = KeptFiles();
    files.insert(files.end(), std::make_move_iterator(store.begin()), std::make_move_iterator(store.end()));
    return files;
}

StoreKeeper::Maker Application::SettingsAndKeptFilesMaker() {
    storeCopy_.Take(State);
    CopyWhenChanged(userGEsCopy_, UserGERecords(State.WorkingSet));
    return [settings = SettingsFiles(), store = storeCopy_, userGEs = userGEsCopy_]() mutable {
        std::vector<KeptFile> files = std::move(settings);
        std::vector<KeptFile> kept = WorkingStoreFiles(store);
        files.insert(files.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
        files.push_back({store.dataDir / GEUserFileName, UserGEFileBytes(*userGEs), {}, false});
        return files;
    };
}

void Application::SaveWhatChanged() {
    if (ended_ || !storeRead_) return;
    // What the files are made of is copied already: the files are made and
    // written on the keeper's thread, and what it could not write is told
    // here once it is through.
    ++savesUntold_;
    keeper_.SaveLater(SettingsAndKeptFilesMaker(), options_.Write, [this](StoreKeeper::Problems failed) {
        keeperNews_->Post([this, failed = std::move(failed)] { TellSaveFailures(failed); });
    });
}

WriteResult Application::WriteOnKeeper(const fs::path& path, const Bytes& bytes) {
    ++savesUntold_;
    keeper_.WriteLater(path, bytes, options_.Write, [this](WriteResult w) {
        keeperNews_->Post([this, w = std::move(w)] {
            --savesUntold_;
            if (!w && !ended_) ShowMessage(w.message);
        });
    });
    return {true, {}};
}

bool Application::SavePending() const { return savesUntold_ > 0 || (changeWatch_ && changeWatch_->Armed()); }

void Application::TellSaveFailures(const std::vector<std::string>& failed) {
    --savesUntold_;
    if (ended_) return;
    // Each failure is told once, and again only when it comes back after a save that worked.
    const auto told = [this](const std::string& f) {
        return std::find(toldFailures_.begin(), toldFailures_.end(), f) != toldFailures_.end();
    };
    std::string text;
    std::vector<std::string> stillTold;
    for (const std::string& f : failed) {
        if (told(f)) stillTold.push_back(f);
        else text += f + "\n";
    }
    if (!text.empty() && QApplication::activeModalWidget()) {  // not over a dialog: after it
        toldFailures_ = stillTold;
        if (changeWatch_) changeWatch_->Poke();
        return;
    }
    toldFailures_ = failed;
    if (!text.empty()) ShowMessage(text + "The editor saves again after the next change and when it closes.");
}

void Application::UnloadAllWindows() {
    if (!Window) return;
    // A close that did not ask yet (on a signal: the questions are only noted) asks now.
    if (!closeQuestionsAnswered_) AskSaveQuestions();
    ReleaseGlobalWindows();
    ReleaseBankWindows();
    ReleaseLibraryWindows();
    ReleaseEffectLibraryWindow();
    ReleasePhantomWindows();
    for (const char* name : kUnloadOrder) Window->Windows().Unload(name);
    Window->Windows().Unload("MIDI_IO");
}

// At shutdown, what is still going out is waited for; the user may stop it,
// and the status line then names the transfer that did not complete.
void Application::WaitForOutput() {
    OutQueue& q = Midi->Out().Outgoing();
    if (!q.Busy()) return;
    if (closeSignal_ != 0) {  // nobody is there to wait: what is still going out stops
        if (const std::optional<OutProgress> p = q.Progress())
            leftUnsaved_.push_back("sending to the instrument: " + p->Label + " (stopped)");
        Midi->StopOutgoing();
        return;
    }
    QProgressDialog dialog(Window.get());
    dialog.setObjectName("OutputWait");
    dialog.setWindowTitle("Velmoray");
    dialog.setCancelButtonText("Stop");
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    bool stopped = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, [&] {
        stopped = true;
        loop.quit();
    });
    QTimer poll;
    const auto look = [&] {
        const std::optional<OutProgress> p = q.Progress();
        if (!p) {
            loop.quit();
            return;
        }
        dialog.setLabelText(QString::fromStdString("Still sending to the instrument:\n" + p->Label));
        dialog.setMaximum(static_cast<int>(p->Total));
        dialog.setValue(static_cast<int>(p->Sent));
    };
    QObject::connect(&poll, &QTimer::timeout, look);
    look();
    if (!q.Busy()) return;
    poll.start(50);
    dialog.show();
    loop.exec();
    poll.stop();
    dialog.hide();
    if (stopped) Midi->StopOutgoing();
}

// The last few short messages (notes off) go out before the ports close: the
// queue hands them to the port, and the port on to the instrument (on JACK the
// server's cycles carry them, after the queue is done).
void Application::FlushOutput(std::chrono::milliseconds limit) {
    OutQueue& q = Midi->Out().Outgoing();
    const auto until = std::chrono::steady_clock::now() + limit;
    while (q.Busy() && std::chrono::steady_clock::now() < until) {
        const std::optional<OutTime> next = q.Tick();
        if (!next) break;
        std::this_thread::sleep_for(std::clamp<OutTime>(*next, OutTime{100}, OutTime{10000}));
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left > std::chrono::milliseconds::zero()) Midi->Out().WaitHandedOn(left);
}

// Settings and the chosen ports first, then the working banks (every time), then
// the drum kits, global block and user GEs where they changed. While a write
// fails the user is asked to try again or to close without it; closing on a
// signal, or with nobody to ask, the failures are told instead.
std::vector<std::string> Application::SaveAtExit() {
    for (;;) {
        const std::vector<std::string> failed = keeper_.Save(SettingsAndKeptFiles(), options_.Write, true);
        if (failed.empty()) return {};
        if (closeSignal_ != 0 || options_.Quiet || !Window) {
            problems_.insert(problems_.end(), failed.begin(), failed.end());
            if (closeSignal_ != 0) leftUnsaved_.insert(leftUnsaved_.end(), failed.begin(), failed.end());
            return {};
        }
        QApplication::restoreOverrideCursor();
        bool again = true;
        {
            SaveFailed box(failed, Window.get());
            exitQuestion_ = &box;
            QApplication::beep();
            box.exec();
            exitQuestion_ = nullptr;
            again = !box.Discard;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!again) return failed;
    }
}

void Application::Shutdown() {
    if (ended_) return;
    ended_ = true;
    if (changeWatch_) changeWatch_->Stop();
    WaitForOutput();
    if (Window) {
        Window->Piano().AllNotesOff();
    } else {
        SendAllNotesOff(&Midi->Transmit);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int signalBefore = closeSignal_;
    const std::vector<std::string> closedWithout = SaveAtExit();
    const std::size_t beforeUnload = problems_.size();
    UnloadAllWindows();
    // Closing on a signal, what the windows could not write (a library's index)
    // was left unsaved too: the closing line names it.
    if (closeSignal_ != 0)
        leftUnsaved_.insert(leftUnsaved_.end(), problems_.begin() + static_cast<std::ptrdiff_t>(beforeUnload),
                            problems_.end());
    FlushOutput(std::chrono::seconds(2));
    Midi->Close();
    QApplication::restoreOverrideCursor();
    if (!problems_.empty()) {
        std::string text;
        for (const auto& p : problems_) text += (text.empty() ? "" : "\n") + p;
        ShowMessage(text);
    }
    // What the user chose to close without is not told again, but the run ends with it.
    problems_.insert(problems_.end(), closedWithout.begin(), closedWithout.end());
    if (closeSignal_ != 0 && signalBefore == 0)  // the signal came while the close was asking
        std::fprintf(stderr, "%s\n", ClosingLine(closeSignal_, leftUnsaved_).c_str());
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

std::string Application::ClosingLine(int signal, const std::vector<std::string>& leftUnsaved) {
    std::string line = std::string("Velmoray closed on ") + SignalClose::Name(signal) + "; ";
    if (leftUnsaved.empty()) {
        line += "nothing was left unsaved.";
    } else {
        line += "left unsaved:";
        for (const std::string& what : leftUnsaved) line += " [" + what + "]";
    }
    return line;
}

void Application::noteLeftUnsaved(const std::string& question) {
    std::string line;  // the question on one line
    for (char c : question) {
        const bool lineBreak = c == '\r' || c == '\n';
        if (!lineBreak) line += c;
        else if (!line.empty() && line.back() != ' ') line += ' ';
    }
    leftUnsaved_.push_back(line);
}

bool Application::askBeforeWriting(const std::string& text) {
    if (closeSignal_ != 0) {
        noteLeftUnsaved(text);
        return false;
    }
    return AskConfirm(MessageText(text), true, false, Window.get()) == ConfirmOK;
}

SaveAnswer Application::askSaveWork(const std::string& text) {
    if (closeSignal_ != 0) {
        noteLeftUnsaved(text);
        return SaveAnswer::Discard;
    }
    return AskSaveChanges(MessageText(text), Window.get());
}

bool Application::MayClose() {
    if (ended_ || closeSignal_ != 0) return true;
    closeQuestionsAnswered_ = AskSaveQuestions();
    // A signal that came while a question was up has closed the editor already.
    return closeQuestionsAnswered_ || ended_;
}

int Application::ExitStatus() const {
    if (closeSignal_ != 0) return leftUnsaved_.empty() ? 0 : 1;  // as the closing line says
    return problems_.empty() ? 0 : 1;
}

void Application::CloseOnSignal(int signal) {
    if (exitQuestion_ && closeSignal_ == 0) {  // the close is asking about a failed save: nobody will answer
        closeSignal_ = signal;
        exitQuestion_->reject();
        return;
    }
    if (ended_ || closeSignal_ != 0) return;
    closeSignal_ = signal;
    const std::string name = SignalClose::Name(signal);
    if (!storeRead_) {
        // Nothing was read yet, so nothing is written.
        ended_ = true;
        std::fprintf(stderr, "Velmoray closed on %s before its start-up finished; nothing was written.\n",
                     name.c_str());
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    if (Window) Window->close();  // File > Exit
    if (!ended_) Shutdown();
    std::fprintf(stderr, "%s\n", ClosingLine(signal, leftUnsaved_).c_str());
}

}  // namespace velmoray

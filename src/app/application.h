#pragma once
// One run of the editor: everything it holds and the order in which it starts
// and stops. Main() runs the start-up until the splash window shows; the
// splash's 200 ms ticks finish it (the working store at tick 2, the main window
// at tick 3, the MIDI ports at tick 6, the main window shown at tick 8); closing
// the main window runs Shutdown().

#include <QObject>
#include <QPointer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/window_thread_call.h"
#include "bankmanager/bank_mgr_sets.h"
#include "combination/combi_state.h"
#include "combination/song_setup.h"
#include "combination/ui/tritonle_cmb.h"
#include "core/app_state.h"
#include "core/sample_names.h"
#include "core/store_keeper.h"
#include "core/working_store.h"
#include "export/shown_drum_kit.h"
#include "export/ui/save_dialog.h"
#include "genetics/genetics_state.h"
#include "global/drum_bindings.h"
#include "global/drum_kit_model.h"
#include "global/drum_library.h"
#include "global/drum_sample_naming.h"
#include "global/ui/drum_kits_links.h"
#include "karma/karma_state.h"
#include "moss/moss_state.h"
#include "program/program_state.h"
#include "program/ui/tritonle_prg.h"
#include "widgets/category_menus.h"
#include "shell/file_commands.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"
#include "widgets/settings.h"
#include "transfer/combi_editor_link.h"
#include "transfer/midi_road.h"
#include "transfer/program_editor_link.h"

class QTimer;

namespace velmoray {

class MainWindow;
class intr;
class EffectWindows;
class KarmaEditorWindows;
class ProgramEditWindows;
class TritonLE_PrgHost;
class KarmaProgramWindows;
class KarmaCombiWindows;
class BulkWindows;
class MossCnt;
class ProgEditHost;
class BankWindow;
class ChangeWatch;
class SaveFailed;

// Passes the status texts on to the main window once it exists; before that
// (the ports open before the window shows) they are kept as the last texts.
class StatusRelay : public StatusSink {
public:
    void SetStatA(const std::string& text) override;
    void SetStatB(const std::string& text) override;
    void TellStatus(StatusField field, StatusHold hold, const std::string& text) override;
    void EndStatus(const std::string& text) override;
    void Attach(StatusSink* sink);
    std::string LastA, LastB;

private:
    StatusSink* sink_ = nullptr;
};

class Application {
public:
    struct Options {
        std::filesystem::path DataDir;
        std::string DataDirProblem;  // told with the store's problems
        std::string LockProblem;     // what the start did with the folder's lock file; told likewise
        // Problems go to the error output instead of message boxes.
        bool Quiet = false;
        // The MIDI side; unset: RtMidi on ALSA.
        std::function<std::unique_ptr<MidiRoad>(AppState&, StatusSink&)> MakeMidi;
        // Writes the settings file and the banks at exit. What is saved a moment
        // after a change is written through it on the keeper's own thread.
        FileWriter Write = WriteWholeFile;
        // Tells the user something; unset: the message box (or the error output when quiet).
        std::function<void(const std::string&)> ShowMessage;
        // The export windows' save dialogs; unset: QFileDialog.
        SaveDialogFn SaveDialog;
        // Answers the shared open/save dialog; unset: QFileDialog.
        FileChooser ChooseFile;
        // What the close saves without asking is also written once input has been
        // quiet this long after a change, and at the latest this long after it.
        std::chrono::milliseconds SaveQuiet{2000};
        std::chrono::milliseconds SaveLatest{10000};
        // The Program window is made ready while the editor is idle once the
        // windows have not painted for this long, and each step of it waits
        // this long after the user's key or click, or after a dialog or menu closed.
        std::chrono::milliseconds IdleQuiet{150};
    };

    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The start-up routine, up to showing the splash window.
    void Main(bool showSplash = true);
    // One stage of the splash timer (ticks 1..8).
    void SplashStage(int tick);
    // Closing the main window: what is still going out to the instrument (waited
    // for, unless the user stops it), notes off, settings, banks, windows, ports.
    // A save that fails is told, and the user tries again or closes without it.
    void Shutdown();
    // Before the close: each changed library and phantom bank asks once whether
    // to save it; false when the user went back (Cancel), and the editor stays.
    bool MayClose();
    // The questions themselves, window by window (library_windows.cpp); false at the first Cancel.
    bool AskSaveQuestions();
    // What the close saves without asking (settings and chosen ports, working
    // banks, drum kits, user GEs, global data), written now where it changed
    // since it was read or last written. Runs a moment after any input; a failed
    // write is told once and tried again after the next change.
    void SaveWhatChanged();
    // A file the user chose, handed to the keeper's thread: written after what
    // was handed over before, and a failure told then. Always answers "ok".
    WriteResult WriteOnKeeper(const std::filesystem::path& path, const Bytes& bytes);
    // True while a save is due, or being written and its failures not yet told.
    bool SavePending() const;
    // SIGTERM, SIGINT or SIGHUP: the same close as File > Exit, but nothing is
    // asked. What the close saves without asking is saved; what it would first
    // ask about stays unsaved, and the closing line on the error output names it.
    // Before the working store is read nothing is written at all.
    void CloseOnSignal(int signal);
    // What the program's exit status says: 1 when the run ended with something
    // unsaved or a problem untold (closing on a signal: as its closing line says).
    int ExitStatus() const;
    // The questions a close on a signal left unanswered (so unsaved), in order.
    const std::vector<std::string>& LeftUnsaved() const { return leftUnsaved_; }
    // The output queue's timer: sends what is due, shows the progress of a long
    // message on the main window's progress bar and sets itself for the next piece.
    void TickOutput();
    // What arrived on the instrument's input, read on the window thread (posted
    // by the input's wake-up).
    void ReadInstrumentInput();
    QTimer* OutputTimer() const { return outTimer_.get(); }
    // One look at the MIDI system and the ports in use, after it told of a
    // change (posted by the system's watch): an instrument that came back is
    // put on the slot the header names.
    void LookAtPorts();

    void ShowMessage(const std::string& text);
    // The drum sample picker's "Make Cakewalk Drum Map": the note-name map of the
    // kit shown in the Drum Kits window, to a file the user chooses.
    void WriteDrumMapIns();
    // The drum sample picker's "Cubase Drum Map Editor": the CubDrmMap window.
    void ShowDrumMapEditor();
    // The program overview panel for the Program bank window `host` that holds
    // it (program_panels.cpp); it becomes the program's overview listener.
    TritonLE_Prg* MakeProgramOverview(TritonLE_PrgHost* host, QWidget* parent);
    // The same panel made alone, not yet told of the program.
    TritonLE_Prg* NewProgramOverview(TritonLE_PrgHost* host, QWidget* parent,
                                     TritonLE_Prg::Pictures pictures = TritonLE_Prg::Pictures::Now);
    // Ties `panel` to the program as its overview listener and shows the program held.
    void ShowHeldProgram(TritonLE_Prg& panel);
    // The Program bank window's editor panels (overview, oscillator and MOSS
    // panels): made hidden while the editor is idle, before the window shows or
    // after, and tied to the program, showing the program held, on its first edit view.
    void PrepareProgramEditPanels(BankWindow& window);
    // The drum sample picker's "&Load Drum Kit Bank": a drum kit bank file into the
    // working set's user kits, then the current kit shown again. True when loaded.
    bool LoadDrumKitBank();
    // A bank or global file into a part of the working set through the shared open
    // dialog (kinds 5, 40, 7, 17, 21, 27), proposing the part's last file; "Error:
    // Nothing Loaded!" when the file is refused. True when loaded.
    bool AskLoadWorkingPart(int bank, int kind);
    // The combination editor page (TritonLE_Cmb, "Karma_EditCmb") for the
    // Combination bank window, filled with the current combination.
    QWidget* MakeCombiEditorPage(QWidget* parent);
    // The program editor's state as its routines take it.
    ProgramContext ProgramCtx() { return ProgramContext{State, Program, Karma, Moss}; }
    // Fills and shows the program properties window (bank -1: the set's current
    // program; type 0 the working set, 1 a Bank Manager set); false when the
    // record is too short to show.
    bool ShowProgramProperty(const BankSet& set, int bank, int slot, int type);
    // The same for the combination properties window (bank -1: CurCombi).
    bool ShowCombiProperty(const BankSet& set, int bank, int slot, int type);
    // The Bank Manager window ("Zod_Load") while it exists, else null: the owner
    // of the property windows for its sets.
    QWidget* BankManagerWindow();
    // Problems met at start-up and shutdown, one per line (empty when none).
    const std::vector<std::string>& Problems() const { return problems_; }
    bool Ended() const { return ended_; }

    AppState State;
    Settings SettingsFile;
    SampleNames Samples;
    std::vector<std::string> KarmaNameIDs;
    std::vector<std::string> RecentFiles;
    std::filesystem::path LastFolder;
    // The shared open/save dialog (starting in LastFolder) and the file commands
    // on it: single sounds, bank parts. Made with the MIDI side.
    std::unique_ptr<FileDialog> Dialog;
    std::unique_ptr<FileCommands> Files;
    std::filesystem::path HelpFile;
    // The Bank Manager's sets, its GE clipboard and the PCG Manager's images.
    BankManagerState BankManager;

    KarmaState Karma;
    MossState Moss;
    ProgramState Program;
    CombiState Combi;
    DrumState Drums;
    // The song setup of Sequencer mode (its windows Seq_Main and Seq_Cnt).
    SongState Song;
    DrumLibrary DrumSounds;  // the drum sound library, kept for the whole run
    // Genetics: the kids, the Top Offspring (the program phantom bank's "From
    // Genetics Top Offspring" reads Genetics.TopOffspring), "RAM Samples" and
    // the breeding runs' random generator, kept for the whole run.
    GeneticsState Genetics;

    // Where a category chosen from PrgCat or CmbCat goes: the current program or
    // combination, and the libraries and phantom banks by their Tags.
    CategoryRoutes Categories;

    StatusRelay Status;
    std::unique_ptr<MidiRoad> Midi;
    std::unique_ptr<MainWindow> Window;
    QPointer<intr> Splash;
    // The MOSS editor panel (MossC), made once on the Program bank window by
    // PlaceMossPanel; null until then.
    QPointer<MossCnt> MossC;
    // The Program bank window's factory calls this once with the window: the
    // panel stands below the program overview, hidden until a page is shown.
    MossCnt* PlaceMossPanel(QWidget* banksPrg);
    // The program overview's hooks: its section buttons and ShowMossPage
    // (ProgramOverviewListener) show a page, its oscillator buttons the model
    // page of that oscillator. Nothing happens while there is no panel.
    void ShowMossPage(int page);
    void ShowMossOscPage(int osc);
    // The effect-slot windows and the Master EQ window with what they share;
    // the editors' slot and EQ buttons open them through it.
    std::unique_ptr<EffectWindows> Effects;
    // Starts the bulk receive and transmit jobs and the single drum-kit popup
    // (see transfer/bulk_jobs.h); windows that offer them get this pointer.
    std::unique_ptr<BulkWindows> Bulk;
    // The combination dragged from the Combination bank window (CmbDragBuffer; the
    // programs use State.PrgDragBuffer): the library and phantom bank windows take
    // it when the drag ends over them.
    std::vector<Bytes> CmbDragBuffer;
    // A file dropped on the main window or on a bank list that is no bank file:
    // the Bank Manager's AutoLoad(kind, path), bound once that window exists.
    std::function<void(int kind, const std::string& path)> BankManagerAutoLoad;
    void OpenDroppedDataFile(const std::string& path, int kind);

private:
    void LoadSettings();
    // Takes the run's values into SettingsFile; the settings file's text.
    std::string TakeSettings();
    // The settings file (written at every exit) and the chosen ports' names
    // beside it, as the run holds them now.
    std::vector<KeptFile> SettingsFiles();
    KeptFile PortNamesFile() const;  // the chosen ports' names as SettingsFile holds them
    KeptFile LastFolderFile() const;  // LastFolder, for the next run's first dialog
    void BuildGENames();
    void LoadMidiWindow();
    void LoadMainWindow();
    void RegisterWindows();
    void RegisterEffectWindows();
    // Global Settings and the user scale editor (global_windows.cpp); Release
    // lets Global Settings close for good at shutdown.
    void RegisterGlobalWindows();
    // The Common, Pitch EG and Output Mix windows (program_panels.cpp).
    void RegisterProgramPanels();
    void ReleaseGlobalWindows();
    void RegisterShellWindows();  // shell_windows.cpp
    void RegisterMidiWindows();
    // The Signal Flow and Mixer windows (combi_windows.cpp).
    void RegisterCombiWindows();
    CombiPageLinks CombiLinks();
    // Common, Program Select, Song Setup and the combination properties
    // (combination_windows.cpp).
    void RegisterCombinationWindows();
    // The program editor's windows: the multisample chooser, Snapshots, the
    // program properties (program_windows.cpp).
    void RegisterProgramWindows();
    void RegisterBankWindows();   // bank_windows.cpp
    // The Program bank window made while the editor is idle after start-up,
    // unseen, with the texts of its lists laid out and its edit panels made, so
    // that its first show and its first edit view come at once; a window the
    // user opened before gets its edit panels made the same way.
    void PrepareProgramWindowWhileIdle();
    // The PCG Manager and its contents window (pcg_windows.cpp).
    void RegisterPcgWindows();
    // The Bank Manager's contents window ZOD_Prop (contents_window.cpp).
    void RegisterContentsWindow();
    void BindBankWindowActions(BankWindow& window);
    // The Bank Manager "Zod_Load" and the main window's items that open it
    // (bank_manager_window.cpp).
    void RegisterBankManagerWindow();
    void ReleaseBankWindows();
    // The Drum Kits window and the drum sample picker (global_windows.cpp).
    void RegisterDrumWindows();
    DrumKitsLinks DrumWindowLinks();
    // The category libraries (library_windows.cpp); Release writes the index
    // files at shutdown, after the close's questions (AskSaveQuestions).
    void RegisterLibraryWindows();
    void ReleaseLibraryWindows();
    // At start-up: a library index file that is no file the editor can read is
    // told once and set aside (library_windows.cpp).
    void SetAsideOddLibraryIndexes();
    void RegisterGeneticsWindow();  // genetics_window.cpp
    // The effect-system library "PhanFX" (effect_library_window.cpp); Release
    // writes "fx_lib.ini" at shutdown.
    void RegisterEffectLibraryWindow();
    void ReleaseEffectLibraryWindow();
    // The phantom banks (phantom_windows.cpp).
    void RegisterPhantomWindows();
    void ReleasePhantomWindows();
    // Opens the ports from SettingsFile; true when the instrument's input and output both opened.
    bool OpenPorts();
    void ShowMainWindow();
    void UnloadAllWindows();
    void ShowOutputProgress();
    void WaitForOutput();
    void FlushOutput(std::chrono::milliseconds limit);

    Options options_;
    std::unique_ptr<ProgramStateEditor> programEditor_;
    std::unique_ptr<CombiStateEditor> combiEditor_;
    std::unique_ptr<TransmitDrumSender> drumSender_;
    std::unique_ptr<WorkingDrumKitStore> drumStore_;
    std::unique_ptr<SampleTableNaming> drumNames_;
    std::unique_ptr<DrumKitModel> drumModel_;
    std::unique_ptr<WorkingDrumKit> shownKit_;
    std::unique_ptr<DrumMessages> drumMessages_;
    std::vector<std::string> problems_;
    bool ended_ = false;
    bool storeRead_ = false;  // the working store was read (splash tick 2)
    bool userGEsToWriteBack_ = false;  // geuser.dat was set aside with GEs taken from it
    int closeSignal_ = 0;     // the signal the editor is closing on, 0: none
    std::vector<std::string> leftUnsaved_;
    // What is written without asking: the working store and the user GEs as the
    // working set holds them now, and what the data folder was last known to hold.
    std::vector<KeptFile> KeptFiles() const;
    KeptFile UserGEsFile() const;
    std::vector<KeptFile> SettingsAndKeptFiles();  // in the order the exit writes them
    // The same files, made on the keeper's thread from copies taken now of
    // what changed since the last copy (the window thread only compares and copies).
    StoreKeeper::Maker SettingsAndKeptFilesMaker();
    WorkingStoreCopy storeCopy_;
    std::shared_ptr<const std::vector<Bytes>> userGEsCopy_;
    // How a save went, told by the keeper's thread; it arms no save of its own.
    // Gone after the keeper: the keeper's end waits for the writes still handed
    // over, whose ends are told here.
    std::unique_ptr<WindowThreadCalls> keeperNews_;
    StoreKeeper keeper_;
    bool lastFolderKept_ = false;  // LastFolder came from the last-folder file
    int savesUntold_ = 0;                     // saves handed to the keeper and not yet told
    // Tells what a save a moment after a change could not write: each failure
    // once, and again only when it comes back after a save that worked.
    void TellSaveFailures(const std::vector<std::string>& failed);
    std::unique_ptr<ChangeWatch> changeWatch_;
    std::vector<std::string> toldFailures_;  // failed saves already told, until they fail no more
    // The close's saves; a failure asks to try again or close without saving.
    // The failures the user chose to close without are returned.
    std::vector<std::string> SaveAtExit();
    QPointer<SaveFailed> exitQuestion_;  // that question while it is up
    // The line a close on a signal ends with: what it left unsaved.
    static std::string ClosingLine(int signal, const std::vector<std::string>& leftUnsaved);
    // The OK/Cancel question of the windows that ask before they write a file;
    // while closing on a signal it answers Cancel and keeps the question.
    bool askBeforeWriting(const std::string& text);
    // The question that guards unsaved work (Save, Don't Save, Cancel); while
    // closing on a signal it answers Don't Save and keeps the question.
    SaveAnswer askSaveWork(const std::string& text);
    void noteLeftUnsaved(const std::string& question);
    bool closeQuestionsAnswered_ = false;  // the close asked about every changed library
    std::unique_ptr<QTimer> outTimer_;
    std::unique_ptr<QTimer> questionTimer_;  // closes the questions the instrument left unanswered
    // What the MIDI side's threads hand to the window thread: input that came,
    // an error event's texts, the MIDI system's news of its ports.
    std::unique_ptr<WindowThreadCall> instrumentInput_, keyboardInput_, portNews_;
    std::unique_ptr<WindowThreadCalls> midiErrors_;
    bool showingOutput_ = false;
    // The KARMA windows: the KARMA model's view and the program's and
    // combination's block notices for them, chained before the views that
    // held those slots.
    std::unique_ptr<BankListView> bankViews_;
    std::unique_ptr<ProgEditHost> progEditHost_;
    std::unique_ptr<TritonLE_PrgHost> overviewHost_;
    // The Program window the idle preparation made (its lists to be made one a
    // step), until the next step or the user's first word puts it in the
    // document area.
    std::unique_ptr<BankWindow> premadeProgramWindow_;
    std::unique_ptr<KarmaEditorWindows> karmaWindows_;
    std::unique_ptr<KarmaProgramWindows> karmaProgramWindows_;
    std::unique_ptr<KarmaCombiWindows> karmaCombiWindows_;
    // The Common, Pitch EG and Output Mix windows, chained before the KARMA windows.
    std::unique_ptr<ProgramEditWindows> prgWindows_;
};

// The settings file and the recent-files list beside the program.
std::filesystem::path SettingsPath(const AppState& state);
std::filesystem::path RecentFilesPath(const AppState& state);
std::filesystem::path LastFolderPath(const AppState& state);

}  // namespace velmoray

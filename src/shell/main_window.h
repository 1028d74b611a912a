#pragma once
// Qmain: the editor's multiple-document frame. It holds the bank windows and
// editors as child windows, carries the menus, the toolbar, the status panel and
// the piano panel, and drains the receive dispatcher's queues of received
// parameter changes with its two 1 ms timers (the dispatcher switches them on
// through ParTimerSwitch). It also owns the window registry, the mode switcher, the
// shortcut dispatcher (installed for the whole application) and the popup menus.
//
// Build it with the state and what it sends through; everything in the links may
// be left out (or filled in later through links()), and an action without its
// collaborator does nothing.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <map>
#include <memory>

#include "midi/receive_road.h"
#include "midi/status_lines.h"
#include "shell/help_window.h"
#include "shell/modes.h"
#include "shell/pc_piano.h"
#include "shell/popup_menus.h"
#include "shell/status_line_label.h"
#include "widgets/shortcuts.h"
#include "widgets/window_registry.h"
#include "transfer/receive_dispatcher.h"

class QAction;
class QCloseEvent;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSlider;
class QTimer;
class QToolBar;

namespace velmoray {

struct AppState;
class MIDI_Transmit;
class HelpWindow;
class WindowPlacer;

// Menu and toolbar actions that belong to other parts of the editor.
struct MainWindowActions {
    std::function<void()> LoadAllData;   // "&Load All Karma Data": the Bank Manager with a new empty set
    std::function<void()> SaveAllData;   // "&Save All Karma Data": the working set to an all-data file
    std::function<void()> BankManager;   // "&Karma Banks Manager"
    std::function<void()> ReceiveAllData;   // the Receive window, job 35, modal
    std::function<void()> TransmitAllData;  // the Transmit window, job 35, modal
    std::function<void()> WriteDialog;      // the Write dialog, modal
    // "Open": a program (kind 5) or combination (kind 7) bank file into the working
    // set; true when it loaded. "Save": kind 6 or 8.
    std::function<bool(int bank, int kind)> AskLoadSetPart;
    std::function<void(int bank, int kind)> SaveToFile;
    std::function<void(int bank)> RefreshProgramBankNames;
    std::function<void(int bank)> RefreshCombiBankNames;
    // A file dropped on the window (kind 29: all-data or PCG file).
    std::function<void(const QString& path, int kind)> OpenDroppedDataFile;
    // Closing the window: first the questions about unsaved work (false: the
    // user went back and the editor stays open), then the shutdown sequence.
    std::function<bool()> MayClose;
    std::function<void()> Shutdown;
    // F7 and F8 of the PC piano in the Program modes: take a snapshot, show the Snapshots window.
    std::function<void()> TakeSnapshot;
    std::function<void()> ShowSnapshots;
    // Opens an address in the desktop browser (QDesktopServices when not set).
    std::function<bool(const QUrl&)> OpenUrl;
    // Whether the Drum Kits window edits a kit now (the instrument then is in Global mode).
    std::function<bool()> KitsEdited;
    // The instrument came back while the drum kit asked for had not come: it is asked again.
    std::function<void()> AskKitAgain;
};

struct MainWindowLinks {
    MIDI_Transmit* Transmit = nullptr;
    MIDI_Receive* Receive = nullptr;      // whose queues the timers drain
    PcKeyboardPiano* Piano = nullptr;     // who gets the keys; none: the window's own PcPiano
    MainWindowActions Actions;
    PopupLinks Popups;                    // for MENUS (its Transmit defaults to the one above)
};

class MainWindow : public QMainWindow, public StatusSink, public ModeView, public ParTimerSwitch {
    Q_OBJECT
public:
    explicit MainWindow(AppState& state, MainWindowLinks links = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The collaborators may come after the window (the MIDI side takes the window
    // as its status labels): SetLinks hands them to the mode switcher, the
    // shortcut dispatcher and the popup menus as well.
    void SetLinks(MainWindowLinks links);
    const MainWindowLinks& links() const { return links_; }
    WindowRegistry& Windows() { return windows_; }
    ModeSwitcher& Modes() { return modes_; }
    ShortcutDispatcher& Shortcuts() { return shortcuts_; }
    // The popup menus window, loaded on first use.
    MENUS& Menus();
    // The MOSS panel the popup menus' MOSS entries go to (null: none), kept
    // for the menus until they are loaded.
    void SetMossPopupTarget(MossPopupTarget* moss);
    // The PC piano: the PC keyboard and the key pictures.
    PcPiano& Piano() { return *piano_; }
    // Who gets the windows' keys: the links' piano when one was given, else Piano().
    PcKeyboardPiano* KeyPiano() { return links_.Piano ? links_.Piano : piano_.get(); }
    // Marks key picture `note` as played (a border) or released.
    void MarkPianoKey(int note, bool marked);

    // Window parts.
    QMdiArea* MDIArea = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QWidget* SSPanel1 = nullptr;
    StatusLineLabel* StatA = nullptr;
    StatusLineLabel* StatB = nullptr;
    QProgressBar* pbar = nullptr;
    QLabel* FLY = nullptr;
    QWidget* VPiano = nullptr;
    QVector<QLabel*> PianoG;  // 128 key pictures, one per note, made when the piano first shows
    QSlider* VolS = nullptr;
    QLabel* VolP = nullptr;
    QSlider* MidS = nullptr;
    QLabel* MidP = nullptr;
    QLabel* PiLab = nullptr;
    QTimer* ParTmr = nullptr;
    QTimer* DmParTmr = nullptr;

    // Menus and their items.
    QMenu* FileMenu = nullptr;
    QMenu* ModeMenu = nullptr;
    QMenu* MidiMenu = nullptr;
    QMenu* OptionsMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QAction* ModeItem[3] = {};      // "&PROGRAM", "&COMBINATION", "&SEQUENCER"
    QAction* SaveAllItem = nullptr; // "&Save All Karma Data": enabled only with its action
    QAction* OffLineItem = nullptr; // "OFF-LINE Editing"
    QAction* TipsItem = nullptr;    // "Help Tips ON/OFF"
    QAction* VersionItem = nullptr; // "Ver. "
    // Toolbar buttons by key ("PRGmode" ... "piano"), separators not included.
    QAction* Button(const QString& key) const;
    // Every toolbar entry in order, separators included (20).
    QList<QAction*> ToolbarEntries() const;

    // The address the Help Contents item opens (a setting; empty: the built-in
    // contents).
    QString TutorialAddress;
    // 0 until the MIDI Setup window has been shown once (a setting).
    int SetupShown = 1;

    // Actions, as the menus, the toolbar and the keys reach them.
    void ButtonClick(const QString& key);
    void MENUSHORT(int key);
    void ToggleVPiano();
    void ShowHelp(int context);
    // "OFF-LINE Editing" on or off. Leaving it is one of the moments when the
    // editor cannot know the instrument's slot (InstrumentSlotUnknown).
    void SetOffLine(bool on);
    // The instrument may be on any slot now (the ports just opened, the
    // instrument or the MIDI system came back, OFF-LINE Editing was left): on
    // line, the instrument is put on the slot the header of the current mode
    // names (bank select and program change on the global channel, then the
    // request for the current sound), so that the header, the editor and the
    // instrument agree again. The other kind of sound follows the same way the
    // first time its mode is entered.
    //
    // With changes not written, the sound being edited goes to the instrument's
    // edit buffer instead of the request (see PutInstrumentOnSlot). While a
    // drum kit is edited (MainWindowActions::KitsEdited), the instrument is
    // left in Global mode, where it edits kits, and a kit asked for and not
    // come is asked again (AskKitAgain). Returns whether the instrument
    // was put on a slot (it answers the request, or the edit buffer sent).
    bool InstrumentSlotUnknown();
    // Files dropped from the desktop: the first one opens in the Bank Manager.
    bool FilesDropped(const QList<QUrl>& urls);
    HelpWindow* Help() const { return help_; }

    // StatusSink: the two status labels, holding a text that stays (StatusHold).
    void SetStatA(const std::string& text) override;
    void SetStatB(const std::string& text) override;
    void TellStatus(StatusField field, StatusHold hold, const std::string& text) override;
    void EndStatus(const std::string& text) override;
    // The recent status texts that were not echoes, newest first (at most
    // StatusHistoryLength), each whole.
    static constexpr int StatusHistoryLength = 40;
    QStringList StatusHistory() const;
    // A click on either label: the recent texts in a list above the status
    // line, each wrapped to its width (StatusList, closed by a click outside or Esc).
    void ShowStatusHistory();
    QListWidget* StatusList = nullptr;
    // ModeView: the mode buttons, the mode tooltips and the Mode menu check.
    void ShowModeLook(const ModeLook& look) override;

    // ParTimerSwitch: the dispatcher has queued a change.
    void EnableParTmr() override;
    void EnableDmParTmr() override;
    // Timer ticks (also callable directly).
    void ParTmr_Timer();
    void DmParTmr_Timer();


protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusPanel();
    void buildPiano();
    void buildPianoKeys();
    void helpAboutToShow();
    void helpContents();
    bool inProgramModes() const;
    bool inCombiModes() const;
    // SENDdump of the sound of `kind`: into the instrument's edit buffer and the working slot it came from.
    void sendDump(EditKind kind);
    // Selects the header's slot of the current mode's kind on the instrument
    // and asks for its sound (on line only); false when it did not.
    bool putInstrumentOnHeaderSlot();
    void popupPlayModes(const QPoint& at);
    PopupLinks popupLinks();
    void linkPiano();
    int pianoKeyAt(const QPoint& global) const;
    bool pianoMouse(QObject* watched, QEvent* event);

    void showStatus(StatusField field);

    AppState& state_;
    MainWindowLinks links_;
    StatusLines statusLines_;
    std::deque<QString> statusHistory_;  // newest first
    WindowRegistry windows_;
    ModeSwitcher modes_;
    // Whether the instrument is known to be on the slot the header names, by
    // kind (until InstrumentSlotUnknown says otherwise).
    bool programSlotKnown_ = true, combiSlotKnown_ = true;
    ShortcutDispatcher shortcuts_;
    ShortcutFilter* filter_ = nullptr;
    WindowPlacer* placer_ = nullptr;
    std::map<QString, QAction*> buttons_;
    QPointer<MENUS> menus_;
    QPointer<HelpWindow> help_;
    std::unique_ptr<PcPiano> piano_;
    QHBoxLayout* pianoKeys_ = nullptr;
    bool pianoDragging_ = false;
    int pianoEntered_ = -1;
};

}  // namespace velmoray

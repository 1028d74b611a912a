#pragma once
// The two bank windows of the main window's document area: BANKS_Prg
// ("Program") and BANKS_Cmb ("Combi Banks"). Each lists every bank of its sound
// kind in the working bank set, one list of 128 slots per bank, selects a sound
// on the instrument (the reply loads the editors through the receive road) and
// hosts the editor panels of its kind: bank view in Program (Combination) mode,
// edit view with the editor beneath the current bank in Program Edit
// (Combination Edit) mode.
//
// The two are twins: one class, told which kind it is. The editor panels live
// in other window libraries; the composition root hands them in as plain
// widgets (SetEditPanels) and binds the hooks below.

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QList>
#include <QUrl>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "transfer/bank_operations.h"
#include "transfer/receive_links.h"

class QAction;
class QDrag;
class QMimeData;
class QProgressBar;
class QTimer;
class QWheelEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QScrollBar;
class QTableWidget;
class QTableWidgetItem;

namespace velmoray {

struct AppState;
struct ReceiveState;
class ClickLabel;
class PanelWheel;
class MainWindow;
class MIDI_Receive;
class MIDI_Transmit;

// The exchange progress window of an on-line exchange by drag and drop: it shows
// 50 while the instrument writes the first slot and 100 when the second was
// written, then closes. Closed by the user, or when the instrument does not
// answer in time (TimeoutMs), it tells its owner the exchange was not confirmed.
class TRN_SMALL : public QDialog {
    Q_OBJECT
public:
    explicit TRN_SMALL(QWidget* parent = nullptr);
    QProgressBar* ProgressBar1 = nullptr;

    // Shows the window (not blocking) at `value`, until the exchange ends.
    void Start(int value);
    // The exchange ended (the instrument answered its writes, or did not).
    void FinishSmallTransmit();

signals:
    // The user closed the window before the exchange ended.
    void Unconfirmed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool finished_ = false;
};

// The commands the menus, the slot popup and the panels start that belong to
// the bank operations, the libraries and other windows. A command whose hook is
// not set stays disabled.
struct BankWindowActions {
    // The selection's neighbours: the overview panel makes a program bank current
    // (CurPrgBank, IsMossProgram, the PCM or MOSS panels).
    std::function<void(int bank)> ChangeBank;
    // The properties window of the selected sound, while it is open.
    std::function<bool()> PropertyOpen;
    std::function<void(int bank, int slot)> ShowProperty;
    // Snapshots of the current program.
    std::function<void()> TakeSnapshot;
    std::function<void()> ShowSnapshots;
    // The combination editor page's windows.
    std::function<void()> ShowFlow;
    std::function<void()> ShowMixer;
    // Bank operations (the File, Edit and Midi menus and the slot popup), by bank.
    std::function<void(int bank)> InitializeBank;
    std::function<void(int bank)> LoadBank;
    std::function<void(int bank)> SaveBank;
    std::function<void()> LoadSingle;
    std::function<void()> SaveSingle;
    std::function<void()> CopyCurrent;
    std::function<void()> PasteCurrent;
    std::function<void()> InitializeCurrent;
    std::function<void()> CurrentProperty;
    std::function<void(int bank)> ReceiveBank;   // bank 6 (or -1): all banks
    std::function<void(int bank)> TransmitBank;  // bank 6 (or -1): all banks
    std::function<void()> ReceiveAllData;
    std::function<void()> TransmitAllData;
    std::function<void()> ReceiveUserGEs;
    std::function<void()> TransmitUserGEs;
    // The single-sound files of the slot popup: "&Save" writes the record to a
    // file; "&Load Single Program" / "&Load" reads one (the MOSS kind for bank F),
    // sends it to the edit buffer and hands it back; false when cancelled.
    std::function<void(const Bytes& record)> SaveRecord;
    std::function<bool(bool moss, Bytes& record)> LoadRecord;
    // The rename box committed: the 16 characters for the edit record's name.
    std::function<void(const std::string& name)> RenameEditRecord;
    // The modal message box (unset: the shell's message box).
    std::function<void(const std::string& text)> ShowMessage;
};

// The header's name while the sound of the slot chosen has not come and the
// editors still hold the sound of another slot.
inline constexpr const char* NotReceivedText = "(not received yet)";

// How a bank window makes its bank lists: all of them as it is made, or one a
// step (MakeNextList) while the editor is idle, the rest at once when the window
// is first used (shown or placed, laid out, a slot chosen, a bank initialized).
enum class BankLists { AtOnce, InSteps };

class BankWindow : public QMainWindow {
    Q_OBJECT
public:
    BankWindow(BankKind kind, AppState& state, MainWindow& main, ReceiveState* rx, QWidget* parent = nullptr,
               BankLists lists = BankLists::AtOnce);
    ~BankWindow() override;

    BankKind Kind() const { return kind_; }
    BankWindowActions Actions;

    // --- Controls (the Combination window has no GM list, no SSnap, DBNList, SSSPan).
    std::vector<QTableWidget*> PrGrid;  // the bank lists, 128 rows x 2 columns
    std::vector<ClickLabel*> BnPanel;   // their headers
    QWidget* SSTool = nullptr;
    QLabel* CurSndN = nullptr;          // slot label of the current sound
    ClickLabel* CurSndT = nullptr;      // its name (CurMltT in the Combination window)
    QLineEdit* ReText = nullptr;        // rename box, hidden
    ClickLabel* Cat = nullptr;          // category of the current sound
    ClickLabel* PBnCom = nullptr;       // bank shown in edit view, or "CATEGORY"
    ClickLabel* RecMen = nullptr;       // the Midi menu as a popup
    ClickLabel* SEdit = nullptr;        // "EDIT" / "BANKS"
    QWidget* SSCommandmx = nullptr;     // the library window
    QWidget* SSCommandPh = nullptr;     // the phantom banks window
    ClickLabel* SSnap = nullptr;        // add a snapshot (Program window)
    QScrollBar* MoreB = nullptr;        // scrolls the bank columns in bank view
    QScrollBar* MoreC = nullptr;        // scrolls the combination editor page (Combination window)
    QListWidget* BNList = nullptr;      // bank and category chooser, hidden
    QTableWidget* CatGrid = nullptr;    // one category across all banks, hidden
    QListWidget* DBNList = nullptr;     // drum kit chooser (Program window), hidden
    QMenu* PopMenu = nullptr;           // the slot popup ("Pop" / "pop")
    QAction *PopCopy = nullptr, *PopPaste = nullptr, *PopSave = nullptr, *PopLoad = nullptr,
            *PopInsert = nullptr, *PopProperty = nullptr;
    TRN_SMALL* SmallTransmit = nullptr; // the exchange progress window
    QWidget* SSSPan = nullptr;          // right edge panel with VScroll1 (Program window)
    QScrollBar* VScroll1 = nullptr;
    // Below the editor panels of the Program window: scrolls them sideways
    // when they are wider than the window; hidden when they fit.
    QScrollBar* HScroll1 = nullptr;

    // Column widths of bank view in twips (2355 wide, 720 narrow), by bank index.
    std::array<int, 21> BankWidths{};
    bool DragDropEnabled() const;

    // --- Menus.
    QMenu* FileMenu = nullptr;
    QMenu* EditMenu = nullptr;
    QMenu* DisplayMenu = nullptr;   // Combination window
    QMenu* ModeMenu = nullptr;
    QMenu* MidiMenu = nullptr;
    QMenu* SnapshotsMenu = nullptr; // Program window
    QMenu* OptionsMenu = nullptr;
    QMenu* ToolsMenu = nullptr;     // Program window
    QMenu* HelpMenu = nullptr;      // Program window
    // Per-bank items of the five bank submenus (index = bank; bank 6 invisible).
    std::vector<QAction*> InitializeItems, LoadBankItems, SaveBankItems, ReceiveItems, TransmitItems;
    QAction* ReceiveAllBanksItem = nullptr;
    QAction* TransmitAllBanksItem = nullptr;
    QAction* DragDropItem = nullptr;  // "Enable Drag-Drop between banks"
    QAction* OffLineItem = nullptr;   // "OFF-LINE"
    QAction* FlowItem = nullptr;      // "&Signal Flow"
    QAction* MixerItem = nullptr;     // "&Mixer"
    // Every menu item by its caption (for the tests and the key commands).
    QAction* Item(const QString& caption) const;

    // --- The editor panels, handed in by the composition root.
    // Program window: the overview strip, the oscillator panel and the MOSS panel;
    // Combination window: the editor page as `overview`.
    void SetEditPanels(QWidget* overview, QWidget* detail = nullptr, QWidget* moss = nullptr);
    // Makes the panels (and hands them in, hidden) when the edit view first
    // opens, or before in the last of the steps below; set, it runs once.
    std::function<void()> MakeEditPanels;
    // The last of the steps below: runs MakeEditPanels before the edit view
    // opens, and adds the steps that paint the panels once where nobody sees
    // it, a strip of UnseenStripHeight pixels each, so that their texts,
    // pictures and sizes are ready for the edit view's first paint.
    void HandInEditPanels();
    static constexpr int UnseenStripHeight = 48;
    // Runs once as the edit view first opens, the panels handed in.
    std::function<void()> FirstEditView;
    // Steps that make beforehand, hidden, what MakeEditPanels hands in: the
    // editor runs them one at a time while it is idle, the window not shown yet
    // or shown in bank view. Those left run when the edit view first opens,
    // before MakeEditPanels. A step shows nothing, sends nothing and changes no
    // selection.
    std::vector<std::function<void()>> PrepareEditPanels;
    // Runs the next of them now (the window not shown yet, or shown in bank
    // view); false when none was left.
    bool PrepareEditPanelsStep();
    // Lays the window out at `size` while it has not shown yet (its lists and
    // panels placed as they will show).
    void LayOutUnseen(const QSize& size);
    // The height of the area the edit view shows `panels` in, at the window's
    // present size: less the sideways scroll bar when the widest of them is
    // wider than the area.
    int EditViewHeight(std::initializer_list<const QWidget*> panels = {});
    QWidget* Overview() const { return overview_; }
    QWidget* Detail() const { return detail_; }
    QWidget* Moss() const { return moss_; }

    // --- Public members.
    void Me_show(int mode);
    void PlaceBanks(int mode);
    void Change_Selection(int bank, int slot);
    // The instrument chose this slot itself: the header follows and the editor
    // asks for the sound, as a selection does, without selecting it again.
    void FollowInstrument(int bank, int slot);
    // The chosen slot was written (an exchange, a paste or a load into it):
    // the instrument is put on it again and asked for its new sound.
    void ChosenSlotWritten(int bank, int slot);
    void MENUSHORT(int key);
    // Rewrites column 1 of a list row (a slot or a bank changed).
    void ShowSlotName(int bank, int slot, const std::string& name);
    void RefreshBankNames(int bank);
    // The name of the sound the editors hold, or NotReceivedText (see
    // EditBuffers::NotCome); its category, or nothing while that shows.
    void ShowCurrentName(const std::string& name);
    void ShowCategory(const QString& caption);
    // An edit panel changed its height: the panels below it move.
    void EditPanelsChanged() {
        if (editView_) arrange();
    }
    // Lays out the texts of `rows` rows of list `bank` from `firstRow` as its
    // first paint will (a window made before it shows, while the editor is idle).
    void PrepareList(int bank, int firstRow = 0, int rows = SlotsPerBank);
    // The bank lists of the current kind, bank 6 included in the Program
    // window: those made so far, which is all of them once the window is used.
    int BankCount() const { return static_cast<int>(PrGrid.size()); }
    // A window made with its lists in steps: makes the next list; true while others are left.
    bool MakeNextList();
    // The left edge of bank list i in the window, in pixels (tests read it).
    int BankLeft(int bank) const;
    // The MOSS board decides whether bank F takes clicks.
    void SetMossBoard(bool fitted);
    // The bank chooser (edit view only).
    void OpenBankChooser();
    void ChooseBankEntry(int entry);
    void CatGridDoubleClick(int row);
    // Twips as pixels in this window.
    static int Px(int twips) { return twips / 15; }

    // --- Slot operations.
    // The popup's target (the list and row of the last right-click).
    int PopBank = 0, PopSlot = 0;
    // Sets the popup's items for a slot and opens it at `at` (no popup: only set).
    void OpenSlotPopup(int bank, int slot, const QPoint& at, bool show = true);
    // Drag state: where a drag of this window started and what a drop exchanges with.
    int DragSlot = 0, DragBank = 0, DropSlot = 0, DropBank = 0;
    bool DragOn = false;
    // The dragged record (PrgDragBuffer / CmbDragBuffer): the library and phantom
    // bank windows take it when a drag ends over them: the Program window's is
    // AppState::PrgDragBuffer, the Combination window keeps its own until
    // SetDragBuffer points it at a shared one.
    std::vector<Bytes>& DragBuffer() { return *dragBuffer_; }
    void SetDragBuffer(std::vector<Bytes>* buffer) { dragBuffer_ = buffer ? buffer : &ownDragBuffer_; }
    // Runs a started drag (unset: QDrag::exec). Tests drive the drag events themselves.
    std::function<void(QDrag* drag)> ExecDrag;
    // Starts a drag of a slot (false: its record does not fit its bank).
    bool StartSlotDrag(int bank, int slot);
    // A drag of this window over list `bank` at `row`, and its drop there.
    void DragOverList(int bank, int row);
    void DropOnList(int bank, int row);
    // Files dropped from the desktop on list `bank` (only the first counts).
    void DropFilesOnList(int bank, const QList<QUrl>& urls);
    // Opens the rename box over the current sound's name; CommitRename takes its text.
    void StartRename();
    void CommitRename();
    // "&Initialize" > bank: the list shows the 128 initial names.
    void InitializeBankList(int bank);
    // The data-load-completed reply wrote an exchange's second slot.
    void FinishSmallTransmit();

    // Loaded flag (BanksPrgLoaded / BanksCmbLoaded): cleared at shutdown, when the
    // window may really close.
    bool Loaded = true;

    // Shown and hidden together with the document-area frame that holds it.
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolStrip();
    void buildLists(BankLists lists);
    // One bank list, filled; those not made yet, at once (the window is used).
    void makeList(int bank);
    void makeLists();
    void buildMenus();
    void buildFileMenu();
    void buildMidiMenu();
    void fillList(int bank);
    // The current slot in the header and the lists, the current sound's name, the MOSS bank's state.
    void showHeld();
    void layoutEditPanels();
    // The width a panel needs; the sideways scroll of the Program window's
    // panels (the bar set for panels starting at `left`); the wheel over them.
    static int panelWidth(const QWidget* panel);
    int sideScroll(int left);
    bool wheelOverPanels(QWheelEvent* wheel);
    void placeEditViewList();
    int bankWidth(int bank) const;
    void relayout();
    void arrange();
    void showCatGridGeometry();
    // The slot marked in its list and named in the header.
    void showSlot(int bank, int slot);
    // The lists mark that slot and no other (no selection is made).
    void markRow(int bank, int slot);
    void select(int bank, int slot, bool onInstrument);
    void changeBank(int bank);
    void enterCell(int bank, int row);
    void doubleClickCell(int bank, int row);
    void setBold(int bank, int row, bool bold);
    void showCatGrid(int category);
    void editSwitch();
    void focusMoved(QWidget* old, QWidget* now);
    void listFocused();
    void panelFocused();
    void dbnClicked(int row);
    QString slotLabel(int bank, int slot) const;
    std::string slotName(int bank, int slot) const;
    bool soundNotCome() const;
    int editPanelsLeft() const;  // where the edit view puts the panels' left edge, unscrolled
    bool program() const { return kind_ == BankKind::Program; }
    int editMode() const;
    int bankMode() const;
    int& curBank();
    int& curNo();
    QAction* addItem(QMenu* menu, const QString& caption, const QKeySequence& keys = {});
    void openWindow(const QString& name);
    void enableByRegistry(QAction* item, const QString& name);
    void buildSlotPopup();
    void bindOwnCommands();
    void tell(const std::string& text);
    int listOf(QObject* viewport) const;
    void endDrag(bool clearStatus = true);  // clearStatus: the drag's text goes from the status line
    void exchangeUnconfirmed();
    bool slotEvent(QObject* watched, QEvent* event);

    // Bank list widths in twips, and where the editor panels start, right of the edit view's list.
    static constexpr int WideTwips = 2355;
    static constexpr int NarrowTwips = 720;
    static constexpr int EditLeftTwips = 2430;
    // What the tool strip's changing panels show.
    static constexpr const char* EditCaption = "EDIT";
    static constexpr const char* BanksCaption = "BANKS";
    static constexpr const char* CategoryCaption = "CATEGORY";
    static constexpr const char* MossBankPanel = "Bank F - MOSS";  // the Program window's bank F header
    static constexpr const char* MossChooserSuffix = " (MOSS)";    // and its entry in the bank chooser

    BankKind kind_;
    AppState& state_;
    MainWindow& main_;
    ReceiveState* rx_;
    QWidget* banksArea_ = nullptr;
    PanelWheel* panelWheel_ = nullptr;
    QPointer<QWidget> overview_, detail_, moss_;
    int banks_ = 0;  // the bank lists it has when whole
    std::map<QString, QAction*> items_;
    std::vector<std::pair<QAction*, std::function<bool()>>> enablers_;
    int boldBank_ = -1, boldRow_ = -1;
    bool editView_ = false;
    std::pair<int, int> listWidths_{0, 0};
    std::vector<Bytes> ownDragBuffer_;
    std::vector<Bytes>* dragBuffer_ = &ownDragBuffer_;
    QPoint pressAt_;
    int pressBank_ = -1;
    bool renaming_ = false;
    std::string heldName_;   // the name of the sound the editors hold
    QString heldCategory_;   // and its category
    QPointer<QWidget> focusBeforeRename_;  // where Enter in the rename box gives the focus back
    bool placing_ = false;  // PlaceBanks runs: focus moves and cell changes are the layout's
    bool showingFrame_ = false;  // setVisible shows or hides the document-area frame
    bool shownOnce_ = false;
    bool editViewShown_ = false;
    QSize unseenSize_;  // LayOutUnseen's
};

// The Program window, "Program".
class BANKS_Prg : public BankWindow {
    Q_OBJECT
public:
    BANKS_Prg(AppState& state, MainWindow& main, ReceiveState* rx, QWidget* parent = nullptr,
              BankLists lists = BankLists::AtOnce)
        : BankWindow(BankKind::Program, state, main, rx, parent, lists) {}
};

// The Combination window, "Combi Banks".
class BANKS_Cmb : public BankWindow {
    Q_OBJECT
public:
    BANKS_Cmb(AppState& state, MainWindow& main, ReceiveState* rx, QWidget* parent = nullptr)
        : BankWindow(BankKind::Combi, state, main, rx, parent) {}
};

}  // namespace velmoray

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

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAction;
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
class MainWindow;
class MIDI_Receive;
class MIDI_Transmit;

enum class BankKind { Program, Combi };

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
    // The slot popup on a right click (bank list, row).
    std::function<void(int bank, int slot)> SlotPopup;
    // Opens the "Edit" menu's state for the current sound before it shows.
    std::function<void(QMenu* edit)> EditMenuOpening;
};

class BankWindow : public QMainWindow {
    Q_OBJECT
public:
    BankWindow(BankKind kind, AppState& state, MainWindow& main, ReceiveState* rx, QWidget* parent = nullptr);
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
    QWidget* SSSPan = nullptr;          // right edge panel with VScroll1 (Program window)
    QScrollBar* VScroll1 = nullptr;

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
    QWidget* Overview() const { return overview_; }
    QWidget* Detail() const { return detail_; }
    QWidget* Moss() const { return moss_; }

    // --- Public members.
    void Me_show(int mode);
    void PlaceBanks(int mode);
    void Change_Selection(int bank, int slot);
    void MENUSHORT(int key);
    // Rewrites column 1 of a list row (a slot or a bank changed).
    void ShowSlotName(int bank, int slot, const std::string& name);
    void RefreshBankNames(int bank);
    void ShowCurrentName(const std::string& name);
    void ShowCategory(const QString& caption);
    // An edit panel changed its height: the panels below it move.
    void EditPanelsChanged() {
        if (editView_) arrange();
    }
    // The bank lists of the current kind, bank 6 included in the Program window.
    int BankCount() const { return static_cast<int>(PrGrid.size()); }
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
    void buildLists();
    void buildMenus();
    void buildFileMenu();
    void buildMidiMenu();
    void fillList(int bank);
    void layoutEditPanels();
    void placeEditViewList();
    int bankWidth(int bank) const;
    void relayout();
    void arrange();
    void showCatGridGeometry();
    void changeSelection(int bank, int slot, int wasBank, int wasNo);
    void changeBank(int bank);
    void enterCell(int bank, int row);
    void doubleClickCell(int bank, int row);
    void setBold(int bank, int row, bool bold);
    void selectBankInEditView(int bank);
    void showCatGrid(int category);
    void editSwitch();
    void listFocused();
    void panelFocused();
    void dbnClicked(int row);
    QString slotLabel(int bank, int slot) const;
    std::string slotName(int bank, int slot) const;
    bool program() const { return kind_ == BankKind::Program; }
    int editMode() const;
    int bankMode() const;
    int& curBank();
    int& curNo();
    QAction* addItem(QMenu* menu, const QString& caption, const QKeySequence& keys = {});
    void openWindow(const QString& name);
    void enableByRegistry(QAction* item, const QString& name);

    BankKind kind_;
    AppState& state_;
    MainWindow& main_;
    ReceiveState* rx_;
    QWidget* banksArea_ = nullptr;
    QPointer<QWidget> overview_, detail_, moss_;
    std::map<QString, QAction*> items_;
    std::vector<std::pair<QAction*, std::function<bool()>>> enablers_;
    int boldBank_ = -1, boldRow_ = -1;
    bool editView_ = false;
    std::pair<int, int> listWidths_{0, 0};
};

// The Program window, "Program".
class BANKS_Prg : public BankWindow {
    Q_OBJECT
public:
    BANKS_Prg(AppState& state, MainWindow& main, ReceiveState* rx, QWidget* parent = nullptr)
        : BankWindow(BankKind::Program, state, main, rx, parent) {}
};

// The Combination window, "Combi Banks".
class BANKS_Cmb : public BankWindow {
    Q_OBJECT
public:
    BANKS_Cmb(AppState& state, MainWindow& main, ReceiveState* rx, QWidget* parent = nullptr)
        : BankWindow(BankKind::Combi, state, main, rx, parent) {}
};

}  // namespace velmoray

#pragma once
// Zod_Load, "Karma Bank Manager": one bank set of the Bank Manager shown part by
// part (a program bank, a combination bank, the drum kits, the 320 user GEs and
// the category names), loaded from an all-data or PCG file, assembled from the
// working set and bank files, edited entry by entry, saved, and moved into the
// working set and on to the instrument.
//
//   AutoShow(1)        "&Karma Banks Manager": set 1, modeless, kept between openings
//   AutoShow(0)        "&Load All Karma Data": set 0 emptied, modal, the open dialog
//                      one second later (Timer1); Cancel hides the window again
//   AutoLoad(29, p)    a dropped data file: set 0, the contents window, then the
//                      manager modal
//
// Closing only hides the window while BankMgrLoaded (cleared at shutdown). While
// it exists it serves the manager state's CategoryList (the property windows read
// the set's category names from it).
//
// A set holds work no working file keeps once it differs from what it held when
// it was emptied, loaded whole or saved whole: before such a set is emptied or
// replaced (New, Load All User Banks Data, a load from a file, a dropped file,
// "&Load All Karma Data" for set 0) and at the editor's close, the window asks
// Save (as an all-data file), Don't Save or Cancel.

#include <QTimer>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bankmanager/bank_manager.h"
#include "bankmanager/bank_mgr_sets.h"
#include <optional>
#include "core/working_store.h"
#include "widgets/message_boxes.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QTableWidget;

namespace velmoray {

struct AppState;
class BulkJobs;
class FileCommands;
class FileDialog;
class MIDI_Transmit;
class WindowRegistry;

struct ZodLoadLinks {
    AppState* App = nullptr;                // the working set, the clipboards, the mode
    BankManagerState* Manager = nullptr;    // the sets and the GE clipboard
    MIDI_Transmit* Transmit = nullptr;      // audition and the global dump
    BulkJobs* Bulk = nullptr;               // the Transmit window
    FileDialog* Dialog = nullptr;           // the open dialogs
    FileCommands* Files = nullptr;          // SaveToFile
    WindowRegistry* Windows = nullptr;      // the contents window "ZOD_Prop"
    std::vector<std::string>* RecentFiles = nullptr;
    std::filesystem::path RecentFilesFile;  // files.log
    FileWriter Write = WriteWholeFile;      // files.log and the working drum kit file
    // Unset: the shared message boxes.
    std::function<void(const std::string&)> ShowMessage;
    std::function<bool(const std::string&)> AskConfirm;  // true on OK
    // The question that guards unsaved work (Save, Don't Save, Cancel). Unset: the shared box.
    SaveQuestion AskSave;
    // The property windows of a set's entry (type 1).
    std::function<bool(const BankSet&, int bank, int slot, int type)> ShowProgramProperty;
    std::function<bool(const BankSet&, int bank, int slot)> ShowCombiProperty;
    // The Drum Kits window shows its kit again (called with IsUpdating raised).
    std::function<void()> ShowDrumKit;
    // The bank windows' name lists after a bank of the working set changed.
    std::function<void(int bank)> RefreshProgramBankNames;
    std::function<void(int bank)> RefreshCombiBankNames;
};

class Zod_Load : public QWidget {
    Q_OBJECT
public:
    explicit Zod_Load(ZodLoadLinks links, QWidget* parent = nullptr);
    ~Zod_Load() override;

    // ---- Controls
    QWidget* SSPan = nullptr;
    std::array<QPushButton*, 6> mnpFile{};   // " &File", "  &Program", " &Combi", " &Drum Kit", "  &User GE", " &Global"
    std::array<QPushButton*, 6> BnCom{};     // "A".."F"
    QCheckBox* AutoS = nullptr;              // "Show Property"
    QCheckBox* AutoP = nullptr;              // program audition
    std::array<QGroupBox*, 5> ZOZFrame{};
    std::array<QTableWidget*, 5> ZOZGrid{};  // programs, combinations, kits, user GEs, categories
    QLineEdit* RenText = nullptr;
    QTimer* Timer1 = nullptr;

    // ---- Menus
    QMenu* mnuFile = nullptr;
    QAction *mnuNew = nullptr, *mnuLoadAll = nullptr, *mnuSaveAs = nullptr, *mnuLoadFile = nullptr,
            *mnuTransfer = nullptr, *mnuSendAll = nullptr, *mnuProperty = nullptr, *mnuExit = nullptr;
    std::array<QAction*, 10> MNUHistory{};

    QMenu* mnuPrg = nullptr;
    QMenu *mnuPB = nullptr, *mnuSendP = nullptr;           // "&Load Bank", "Send To"
    std::array<QAction*, 6> mnuPBItem{}, mnuSendPItem{};
    QAction *mnuPBFile = nullptr, *mnuSaveP = nullptr, *mnuRemoveP = nullptr;

    QMenu* mnuCMB = nullptr;
    QMenu *mnuCB = nullptr, *mnuSendC = nullptr;
    std::array<QAction*, 6> mnuCBItem{}, mnuSendCItem{};
    QAction *mnuCBFile = nullptr, *mnuSaveC = nullptr, *mnuRemoveC = nullptr;

    QMenu* mnuDRM = nullptr;
    QAction *mnuDKLoad = nullptr, *mnuDKFile = nullptr, *mnuDKSave = nullptr, *mnuDKSend = nullptr,
            *mnuDKRemove = nullptr;
    QMenu* mnuARP = nullptr;
    QAction *mnuGELoad = nullptr, *mnuGEFile = nullptr, *mnuGESave = nullptr, *mnuGESend = nullptr,
            *mnuGERemove = nullptr;
    QMenu* mnuGLB = nullptr;
    QAction *mnuGLInsert = nullptr, *mnuGLFile = nullptr, *mnuGLSave = nullptr, *mnuGLSend = nullptr,
            *mnuGLRemove = nullptr;

    QMenu* mnuPOP = nullptr;
    QAction *mnuCopy = nullptr, *mnuPaste = nullptr;

    // ---- Entry points
    void AutoShow(int n);
    void AutoLoad(int kind, const std::string& path);
    void BnComClick(int n);
    void New();
    // "&Load from File" and the tick of Timer1.
    void LoadFromFile();
    void ChooseRecentFile(int i);
    void ShowSetProgramBank(int b);
    void ShowSetCombiBank(int b);
    void ShowSetDrumKits();
    void ShowSetUserGEs();
    void ShowSetCategories();

    // Sending (the part kinds 6, 8, 18, 22, 28).
    void SendSetPart(int kind, int bank, int target);
    void SendAllSetParts();

    // Menus prepared as they open (also callable directly).
    void PrepareFileMenu();
    void PreparePrgMenu();
    void PrepareCmbMenu();
    void PrepareDrmMenu();
    void PrepareArpMenu();
    void PrepareGlbMenu();
    // The copy and paste popup for `row` of list `list`; false (no menu) for the
    // category list or a list without a current row.
    bool PreparePopup(int list, int row);
    void CopyEntry();
    void PasteEntry();

    // A click on a row of a list; a double click opens the rename box.
    void ClickRow(int list, int row);
    void OpenRename(int list, int row);
    // Hides the rename box, committing what it holds.
    void HideRename();
    // A file dropped on a list or its frame.
    void DropFiles(int list, const QMimeData* mime);
    // Activation: the audition box follows the mode.
    void Activate();

    // The question that guards set `set` when it holds changes; true when the
    // caller may go on (saved, or not to be saved), false on Cancel or a save
    // not made.
    bool AskSaveSet(int set);
    // At the editor's close: each changed set once.
    bool AskSaveBeforeClose();

    int BankMgrSet() const;
    BankSet& Set();
    bool SendingAll() const { return sendingAll_; }
    bool BankMgrLoaded() const;

    // Row `row` of the category list while it is shown; nothing while it is hidden.
    std::optional<std::string> CategoryCell(int row) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildMenus();
    void showModal();
    void showModeless();
    // Shows ZOD_Prop owned by this window; `modal`: returns when it has been
    // closed. False when it is not registered.
    bool showContents(bool modal);
    bool contentsAvailable() const;
    void popupBelow(QMenu* menu, QPushButton* button);
    void fillList(QTableWidget* grid, int rows);
    void setRow(QTableWidget* grid, int row, const QString& number, const QString& name,
                const QString& category = {}, bool withCategory = false);
    BankMgrLoadLinks loadLinks();
    MovePartLinks moveLinks();
    void message(const std::string& text);
    bool confirm(const std::string& text);
    void loadPart(int list, int kind);
    void savePart(int kind, int index);
    int listOf(QObject* watched) const;
    void commitRename();

    ZodLoadLinks links_;
    bool sendingAll_ = false;
    int renameList_ = -1;
    int renameRow_ = -1;
    int popupList_ = -1;
    int popupRow_ = -1;
    bool committing_ = false;
};

}  // namespace velmoray

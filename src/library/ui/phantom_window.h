#pragma once
// The phantom bank windows: "Phan_PRG" (programs), "Phan_CMB" (combinations)
// and "Phan_MOSS" (MOSS programs), one class with the kind's parameter row.
// The list on the left holds the 128 bank captions; the grid on the right the
// 128 slots of the selected bank (label, name, category, send picture). A
// click on a filled slot's category cell re-files it, on its send cell sends
// it; a double click on a name renames it; dragging in the label column moves
// a slot; a drop takes the record the bank window put up for the drag.
//
// Closing (Esc, the close box) only hides the window while it is loaded; at
// shutdown the composition root clears `PhanLoaded` and each changed bank asks
// once whether to save it.

#include <QMainWindow>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/working_store.h"
#include "library/phantom_bank.h"
#include "widgets/message_boxes.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace velmoray {

struct AppState;
class FileDialog;
class MIDI_Transmit;
class WindowRegistry;

struct PhantomWindowLinks {
    MIDI_Transmit* Transmit = nullptr;
    FileDialog* Dialog = nullptr;
    WindowRegistry* Windows = nullptr;  // the category popups; Phan_MOSS shows Phan_PRG through it
    FileWriter Write = WriteWholeFile;
    // The OK/Cancel question; true on OK. Unset: the shared message box.
    std::function<bool(const std::string& text)> AskConfirm;
    // The question that guards unsaved work (Save, Don't Save, Cancel). Unset: the shared box.
    SaveQuestion AskSave;
    // Unset: the shared message box.
    std::function<void(const std::string& text)> ShowMessage;
    // The sound being edited, packed.
    std::function<Bytes()> GetCurrentData;
    // The records the bank window put up for a drag (emptied by every drop);
    // null: drops do nothing.
    std::vector<Bytes>* DragBuffer = nullptr;
    // Genetics' Top Offspring programs, in order; unset: the item is disabled.
    std::function<std::vector<Bytes>()> TopOffspring;
    // The bank window's name column of a working bank, rewritten after Copy To
    // Bank (only while that window is loaded).
    std::function<void(int bank)> RefreshBankNames;
};

class Phan_PRG : public QMainWindow, private PhantomBanksListener {
    Q_OBJECT
public:
    Phan_PRG(const PhantomKind& kind, AppState& app, PhantomWindowLinks links, QWidget* parent = nullptr);
    ~Phan_PRG() override;

    PhantomBanks& Banks() { return banks_; }
    const PhantomKind& Kind() const { return banks_.Kind(); }
    PhantomWindowLinks& Links() { return links_; }

    // Cleared by the shell at shutdown; while set, closing only hides.
    bool PhanLoaded = true;
    // -1 while activated; the window's visibility after it was deactivated.
    int PhanVisible = 0;

    // Controls (object names as named here; the grid is "LCmBrid" in Phan_CMB).
    QWidget* SSPan = nullptr;
    std::array<QPushButton*, 4> mnpFile{};  // 0 "&File", 1 " &Add Current …", 2 "&Edit", 3 "&Sort"
    QCheckBox* AutoWrite = nullptr;
    QListWidget* Combo1 = nullptr;
    QTableWidget* LPrGrid = nullptr;
    QStatusBar* StatBar = nullptr;
    QLineEdit* RenText = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QMenu* mnuLF = nullptr;      // "Load &From" (Phan_MOSS: none, one item)
    QMenu* mnuCopTB = nullptr;   // "&Copy To Bank" (Phan_MOSS: none, one item)
    std::vector<QAction*> mnuLSB, mnuCTB;
    QAction* mnuGTO = nullptr;   // "From Genetics Top Offspring" (not in Phan_CMB)
    QMenu* mnuEdit = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuRen = nullptr;
    QAction* mnuDel = nullptr;
    QAction* mnuINS = nullptr;
    QAction* mnuCB = nullptr;
    QMenu* SortMe = nullptr;
    QAction* mnuSort = nullptr;
    std::vector<QAction*> mnuSortByte;

    void SelectBank(int bank);
    // The current slot (row), or -1.
    int CurrentSlot() const;
    void SetCurrentSlot(int slot, int column = 1);

    // Ctrl+letter (key code): o Load, s Save, c Copy, v Paste, n Rename, "." (46, Delete) Delete.
    void MENUSHORT(int key);
    void changecategory(int newCat);

    // File menu commands.
    void PrepareFileMenu();
    void LoadBankData();
    bool SaveBankData();
    bool SaveBankAs(int bank);
    void LoadFrom(int workingBank);
    void CopyToBank(int workingBank);
    void FromTopOffspring();
    // Edit menu commands.
    void PrepareEditMenu();
    void CopySlots();
    void PasteSlots();
    void Rename();
    void FinishRename();
    void DeleteSlot();
    void InsertInitial();
    void ClearBank();
    // Sort menu commands.
    void SortAZ();
    void SortByByte(std::size_t position);
    void AddCurrent();

    // A click on a slot's cell (column 0..3).
    void ClickSlot(int slot, int column, const QPoint& globalPos = {});
    // What was dropped on the grid: the bank window's drag buffer.
    void DropOnSlots();
    // The move gesture's end: from the row pressed in the label column to `to`.
    void MoveSlot(int from, int to);

    // Activation: the Auto write caption and whether the window may stay.
    void Activate();
    // Whether the window serves the current program bank.
    bool FitsCurrentBank() const;

    // The close's question for each changed bank, once: false when the user
    // went back (Cancel, or a save that did not complete).
    bool AskSaveBeforeClose();
    // Shutdown, after the close's questions.
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SlotChanged(int bank, int slot) override;
    void BankTied(int bank) override;

    void build();
    void buildMenus();
    void showBank();
    void setRow(int slot);
    void showStatus();
    bool askConfirm(const std::string& text);
    // A changed bank's question: true when the caller may go on (saved, or not to be saved).
    bool askSaveBank(int bank);
    bool saveBank(int bank);
    void message(const std::string& text);
    bool renaming() const;
    std::vector<Bytes>* workingBank(int bank);
    bool mayUseWorkingBank(int bank) const;
    const std::array<std::string, 16>& categoryNames() const;
    // Runs `change` with the grid's updates off and the busy mark raised.
    template <class F> void bulk(F change);

    AppState& app_;
    PhantomWindowLinks links_;
    PhantomBanks banks_;
    int bank_ = 0;
    bool busy_ = false;
    bool bulk_ = false;
    int moveFrom_ = -1;
    int renameRow_ = -1;
};

// The two other windows are the same class with their own parameter rows.
using Phan_CMB = Phan_PRG;
using Phan_MOSS = Phan_PRG;

}  // namespace velmoray

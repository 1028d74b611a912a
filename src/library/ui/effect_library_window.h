#pragma once
// The effect-system library window "PhanFX" ("Karma MFX Library"): the library
// on the left (GridX), a source list on the right (GridY) filled from a bank of
// the working set (the A..D, G and combination A..C buttons) or from an older
// effect file dropped on it. Entries reach the library by dragging a source row
// or the source heading, or by Copy and Paste Add; a click on a "Send" cell
// applies the entry's effect to the slot chosen under "Send Destination:" of
// the program or combination being edited.
//
// Closing (Esc, "&Exit", "Exit", the close box) only hides the window while it
// is loaded; at the editor's close the composition root asks the save question
// of a changed library once (AskSaveBeforeClose), then Unload writes "fx_lib.ini" back.

#include <QMainWindow>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/working_store.h"
#include "library/effect_library.h"
#include "widgets/message_boxes.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPushButton;
class QStatusBar;
class QTableWidget;

namespace velmoray {

struct AppState;
class FileDialog;

struct EffectLibraryLinks {
    FileDialog* Dialog = nullptr;
    std::filesystem::path DataDir;  // "fx_lib.ini" lives here
    FileWriter Write = WriteWholeFile;
    // The OK/Cancel question; true on OK. Unset: the shared message box.
    std::function<bool(const std::string& text)> AskConfirm;
    // The question that guards unsaved work (Save, Don't Save, Cancel). Unset: the shared box.
    SaveQuestion AskSave;
    // Unset: the shared message box.
    std::function<void(const std::string& text)> ShowMessage;
    // Writes 20 bytes over effect slot `slot` of the program or combination
    // being edited, which is then stored and sent (the effect windows' paste);
    // false when nothing was applied (another mode). Unset: nothing is applied.
    std::function<bool(const Bytes& block, int slot)> PasteMFX;
};

class PhanFX : public QMainWindow {
    Q_OBJECT
public:
    // The mime type of a drag from the source grid ("row") or its heading ("all").
    static constexpr const char* SourceMime = "application/x-velmoray-effect-source";
    enum class Focus { Library, Source };

    PhanFX(AppState& app, EffectLibraryLinks links, QWidget* parent = nullptr);
    ~PhanFX() override;

    EffectLibrary& Library() { return lib_; }
    const EffectSourceList& Source() const { return source_; }

    // Cleared at shutdown; while set, closing only hides.
    bool FXLoaded = true;
    // Set when the window is activated, the window's visibility when it is left;
    // the mode switcher hides the window when it is set.
    bool PhanFXVisible = false;

    // Window members.
    Bytes CopyFX;
    std::vector<Bytes> CopyItemF;
    Focus GridFocus = Focus::Library;
    int SendDest = 1;

    // Controls (object names as named here).
    QWidget* SSPan = nullptr;
    std::array<QPushButton*, 3> mnpFile{};  // 0 "&File", 1 the destination, 2 "&Edit"
    std::array<QLabel*, 3> Label1{};        // 1 "Effect List:", 2 "Send Destination:"
    QTableWidget* GridX = nullptr;
    QLabel* label = nullptr;
    QTableWidget* GridY = nullptr;
    QWidget* BkPanel = nullptr;
    std::array<QPushButton*, 5> BnCom{};
    std::array<QPushButton*, 3> BcCom{};
    QPushButton* BfCom = nullptr;
    std::array<QLabel*, 3> FXLab{};
    QCheckBox* Check4 = nullptr;
    QPushButton* SSCommand1 = nullptr;
    QStatusBar* Stat = nullptr;
    QLineEdit* ReText = nullptr;
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuDest = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuLoad = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuSort = nullptr;
    std::array<std::array<QAction*, 3>, 3> mnuDestItem{};

    // Ctrl+letter (key code): o Load Library, s Save, c Copy, x Cut, v Paste
    // Add, "." (the Delete key) Delete; any other key does nothing.
    void MENUSHORT(int key);

    // File menu.
    void NewLibrary();
    void LoadLibrary();
    bool Save();
    bool SaveAs();
    // A library file dropped on the library grid; a refused file gets a message.
    bool Load_Lib_Files(const std::filesystem::path& path);
    // An older effect file dropped on the source grid.
    bool Load_FX_Files(const std::filesystem::path& path);

    // Edit menu.
    void SetEditMenuStates();
    void CopyEntries();
    void PasteToLib();
    void CutEntries();
    void DeleteEntries();
    void SortEntries();

    // The bank buttons: program bank 0..3 (A..D) or 6 (GM), combination bank 0..2.
    void ListProgramBank(int bank);
    void ListCombiBank(int bank);
    // Dest menu: source s 0..2, slot k 0..2.
    void ChooseDest(int source, int slot);

    // A click on a row of either grid (the labels, and in the "Send" column the apply).
    void ClickRow(Focus grid, int row, int column);
    // Applies an entry to the chosen destination; false when nothing was applied.
    bool Send_FX(const Bytes& entry);

    void OpenRename(int row);
    void FinishRename();

    // The mime data of a drag from the source grid: its current row, or all rows.
    QMimeData* SourceDragData(bool all) const;
    // What is dropped on the library grid or the source grid.
    void DropOnLibrary(const QMimeData* mime);
    void DropOnSource(const QMimeData* mime);

    // Rebuilds the library grid from the library (numbers, texts, send cells).
    void ShowLibrary();
    void ShowSource();

    // The close's question when the library has changed: false when the user
    // went back (Cancel, or the save did not complete).
    bool AskSaveBeforeClose() { return askSaveIfChanged(); }
    // Shutdown, after the close's question: the index file; returns a problem text or "".
    std::string Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void buildMenus();
    void setFocusGrid(Focus f);
    bool askConfirm(const std::string& text);
    void message(const std::string& text);
    bool askSaveIfChanged();
    bool renaming() const;
    void setCaption();
    void insertEntries(const std::vector<Bytes>& entries);
    void startSourceDrag(bool all);
    bool libraryFilter(QEvent* event);

    AppState& app_;
    EffectLibraryLinks links_;
    EffectLibrary lib_;
    EffectSourceList source_;
    std::array<int, 2> clickRows_{1, 1};
    int renameRow_ = 0;
    QPoint dragStart_;
    bool dragArmed_ = false;
    bool labelDrag_ = false;
};

}  // namespace velmoray

#pragma once
// The category library windows: "Lib_PRG" (programs), "Lib_CMB" (combinations)
// and "Lib_MOSS" (MOSS programs), one class with the library's parameter row.
// The category grid on the left lists the 16 categories with their counts; the
// entry grid on the right shows the entries of the chosen category. Clicking an
// entry's "Cat" cell re-files it, its "Send" cell sends it; a double click on a
// name renames it; dragging in the number column swaps two entries.
//
// Closing (Esc, "&Exit", the close box) only hides the window while it is
// loaded (a library its file holds as it is lets go of its records until the
// window shows again); at shutdown the composition root clears `LibLoaded`, asks the save
// question of a changed library and writes the index file back.

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/working_store.h"
#include "library/category_library.h"
#include "library/library_send.h"
#include "library/ui/library_entries.h"
#include "widgets/message_boxes.h"

class QAction;
class QCheckBox;
class QLineEdit;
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

struct LibraryWindowLinks {
    MIDI_Transmit* Transmit = nullptr;
    FileDialog* Dialog = nullptr;
    WindowRegistry* Windows = nullptr;  // the category popups of Global Settings
    std::filesystem::path DataDir;      // the index file lives here
    FileWriter Write = WriteWholeFile;
    // The OK/Cancel question; true on OK. Unset: the shared message box.
    std::function<bool(const std::string& text)> AskConfirm;
    // The question that guards unsaved work (Save, Don't Save, Cancel). Unset: the shared box.
    SaveQuestion AskSave;
    // Unset: the shared message box.
    std::function<void(const std::string& text)> ShowMessage;
    // The sound being edited, packed (programs and combinations).
    std::function<Bytes()> GetCurrentData;
    // MOSS " &Add Current Program": asks the instrument for its current program
    // (the reply comes back through PasteAdd); Drop forgets an unanswered ask.
    std::function<void()> RequestCurrentProgram;
    std::function<void()> DropCurrentProgramRequest;
    // The records the bank window put up for a drag (emptied by every drop).
    std::vector<Bytes>* DragBuffer = nullptr;
};

class Lib_PRG : public QMainWindow, private CategoryLibraryListener {
    Q_OBJECT
public:
    // How long an unanswered MOSS "Add Current Program" is kept.
    static constexpr int PendingAddMs = 5000;

    Lib_PRG(const LibraryKind& kind, AppState& app, LibraryWindowLinks links, QWidget* parent = nullptr);
    ~Lib_PRG() override;

    CategoryLibrary& Library() { return lib_; }
    const LibraryKind& Kind() const { return lib_.Kind(); }

    // Cleared by the shell at shutdown; while set, closing only hides.
    bool LibLoaded = true;
    // Visible at its last activation or deactivation (LibCmbVisible of the
    // combination library): the mode switcher hides it only then.
    bool VisibleWhenActive = false;

    // Controls (object names as named here).
    QWidget* SSPan = nullptr;
    std::array<QPushButton*, 3> mnpFile{};  // 0 "&File", 1 " &Add Current …", 2 "&Edit"
    QCheckBox* AutoWrite = nullptr;
    QTableWidget* CatGrid = nullptr;
    LibEntryGrid* GridX = nullptr;  // a view over the shown list (LibEntryModel)
    QLineEdit* ReText = nullptr;
    QStatusBar* Stat = nullptr;
    QMenu* mnuF = nullptr;
    QMenu* mnuEd = nullptr;
    QAction* mnuCl = nullptr;
    QAction* mnuLL = nullptr;
    QAction* mnuImport = nullptr;
    QMenu* mnuLPF = nullptr;
    std::vector<QAction*> mnuLSB;
    QAction* mnuARB = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSL = nullptr;
    QAction* mnuEX = nullptr;
    QAction* mnuC = nullptr;
    QAction* mnuPA = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuDel = nullptr;
    QAction* mnuSort = nullptr;

    // Ctrl+letter (key code): o Load, i Import, s Save, c Copy, the paste letter, x Cut.
    void MENUSHORT(int key);
    void PasteToLib();
    void changecategory(int newCat);
    int SortItOut(const std::vector<Bytes>& records);
    // A file dropped from the desktop: added, and the library's file.
    bool Load_Lib_Files(const std::filesystem::path& path);
    // The receive side hands a requested current program here (MOSS library).
    void PasteAdd(const Bytes& record);
    // Whether a MOSS "Add Current Program" is waiting for its reply.
    bool AddPending() const { return addPending_; }

    // Activation: the Auto write caption, the category names, hiding where the
    // current bank belongs to the other program library.
    void Activate();
    // Whether the window may show with the current bank.
    bool FitsCurrentBank() const;

    // File menu commands.
    void NewLibrary();
    void LoadLibrary();
    void ImportFile();
    void LoadBank(int bank);
    void LoadAllBanks();
    bool Save();
    bool SaveAs();
    // Edit menu commands.
    void SetEditMenuStates();
    void CopyEntries();
    void CutEntries();
    void DeleteEntries();
    void SortEntries();
    void AddCurrent();

    // The entry grid's row clicked in a column (1-based row, column 0..3).
    void ClickEntry(int row, int column, const QPoint& globalPos = {});
    void OpenRename(int row);
    void FinishRename();

    // The close's question when the library has changed: false when the user
    // went back (Cancel, or the save did not complete).
    bool AskSaveBeforeClose() { return askSaveIfChanged(); }
    // Shutdown, after the close's question: the index file; returns a problem text or "".
    std::string Unload();

    void ShowAllEntries();
    // What was dropped on the entry grid: files from the desktop (the first is
    // read and becomes the library's file) or the bank window's drag buffer.
    void DropOnEntries(const QMimeData* mime);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EntryAdded(int category) override;
    void LibraryChanged() override;
    void StatusChanged(const std::string& text) override;
    void CaptionChanged(const std::string& text) override;

    void build();
    void beginBulk();
    void endBulk();
    void fillCategoryGrid();
    void updateCount(int category);
    bool askConfirm(const std::string& text);
    void message(const std::string& text);
    bool askSaveIfChanged();
    bool renaming() const;
    void dropPending();
    void hideClosed();
    SoundKind soundKind() const;

    AppState& app_;
    LibraryWindowLinks links_;
    CategoryLibrary lib_;
    LibEntryModel* entries_ = nullptr;
    bool fillingCats_ = false;
    bool bulk_ = false;  // many adds at once: the grid and the status follow once at the end
    std::optional<std::string> bulkStatus_;  // the last status text of a bulk add
    int boldRow_ = -1;
    int pressedRow_ = 0;
    int renameRow_ = 0;
    bool addPending_ = false;
    QTimer pendingTimer_;
};

// The two other windows are the same class with their own parameter rows.
using Lib_CMB = Lib_PRG;
using Lib_MOSS = Lib_PRG;

}  // namespace velmoray

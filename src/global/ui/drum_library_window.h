#pragma once
// The drum sound library window: the library's items in a grid (number, name,
// send cell), the File and Edit menus, the current key's sound added with one
// button, names edited in place, items reordered by a drag in the number
// column, and an item sent into the current key with a click on its send cell.

#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/working_store.h"
#include "global/drum_kit_model.h"
#include "global/drum_library.h"
#include "widgets/controls.h"
#include "widgets/message_boxes.h"

namespace velmoray {

class FileDialog;

struct DrumLibraryLinks {
    DrumLibrary* Library = nullptr;   // lives for the whole run
    DrumKitModel* Model = nullptr;    // the current key's sound, the paste into the kit
    FileDialog* Dialog = nullptr;     // kinds 25 and 26
    // The .dtl file and the index file, written through a temporary file.
    std::function<WriteResult(const std::filesystem::path&, const Bytes&)> WriteLibrary;
    std::function<WriteResult(const std::filesystem::path&, const std::vector<std::string>&)> WriteIndex;
    std::function<void(const std::string&)> ShowMessage;
    std::function<bool(const std::string&)> Confirm;  // true for OK
    // The question that guards unsaved work (Save, Don't Save, Cancel). Unset: the shared box.
    SaveQuestion AskSave;
};

class PhanDrm : public QWidget {
    Q_OBJECT
public:
    PhanDrm(AppState& app, DrumState& drums, DrumLibraryLinks links, QWidget* parent = nullptr);
    ~PhanDrm() override;

    std::array<ClickLabel*, 3> mnpFile{};  // "&File", "&Add Current Drum Sound", "&Edit"
    QTableWidget* GridX = nullptr;
    QLineEdit* ReText = nullptr;
    QStatusBar* Stat = nullptr;
    QMenu* mnuF = nullptr;
    QAction *mnuCl = nullptr, *mnuLL = nullptr, *mnuSave = nullptr, *mnuSL = nullptr, *mnuEX = nullptr;
    QMenu* mnuEd = nullptr;
    QAction *mnuC = nullptr, *mnuPA = nullptr, *mnuCut = nullptr, *mnuDel = nullptr, *mnuSort = nullptr;

    int DrumLibLoaded = 1;                // cleared at shutdown; while set, closing hides
    std::vector<std::string> IndexLines;  // drm_lib.ini, read at load, written back at the final unload
    bool IndexKept = false;               // drm_lib.ini was there but not read: it is not written back

    // Ctrl+O, S, C, X, V and Ctrl+Delete (46).
    void MENUSHORT(int key);
    // Reads a library file into the library; false (nothing changed, the user
    // told) when it cannot be read or is not a library.
    bool Load_Lib_Files(const std::string& path);
    void PasteToLib();
    void AddCurrent();
    void Copy();
    void Cut();
    void Delete();
    void Sort();
    void New();
    void LoadLibrary();
    bool Save();
    bool SaveAs();
    void SendItem(int row);
    void PrepareEditMenu();
    // Swaps two rows as a drag in the number column ends.
    void DragRows(int pressRow, int releaseRow);
    void StartRename(int row);
    void EndRename();
    bool Renaming() const { return ReText->isVisible(); }
    // The close's question when the library has changed: false when the user
    // went back (Cancel, or the save did not complete).
    bool AskSaveBeforeClose();
    // The final unload: the index lines written back.
    void Unload();
    void FillDrumLibGrid();
    int CurrentItem() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set_Bar();
    void ShowDrumLibRow(int row);
    void setCurrentItem(int n);
    int selectionEnd() const;
    bool askSave(const std::string& question);
    void message(const std::string& text);
    void showCaption();

    AppState& app_;
    DrumState& drums_;
    DrumLibraryLinks links_;
    DrumLibrary& lib_;
    int pressRow_ = -1;
    int renameRow_ = -1;
    bool dragging_ = false;
};

// The send cells' picture: an arrow into a key, drawn in code.
QPixmap DrumSendPicture(int size);

}  // namespace velmoray

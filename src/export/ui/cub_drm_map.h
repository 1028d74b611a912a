#pragma once
// CubDrmMap ("Cubase Drum Map Editor"): the drum kit shown in the Drum Kits
// window as a Cubase drum map in one of three note layouts, one grid row per
// note. Sounds are renamed, channel, output port and the four velocity levels
// set (for a row, or a row and all below it), a pressed row plays its note on
// the instrument, and the map is saved as a ".drm" file.

#include <QMainWindow>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/working_store.h"
#include "export/cubase_drum_map.h"
#include "export/ui/save_dialog.h"
#include "widgets/message_boxes.h"

class QAction;
class QFont;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace velmoray {

class MidiRoad;
class ShownDrumKit;

struct CubDrmMapLinks {
    const ShownDrumKit* Kit = nullptr;  // the kit of the Drum Kits window
    MidiRoad* Midi = nullptr;           // notes go out through its senders; its input pauses for the dialog
    FileWriter Write = WriteWholeFile;
    std::function<void(const std::string& text)> ShowMessage;  // unset: the message box
    SaveDialogFn SaveDialog;                                   // unset: QFileDialog
    // Asked when the window closes with a map changed since it was last saved
    // or built; unset: the Save / Discard / Cancel box.
    std::function<SaveAnswer(const std::string& text)> AskSave;
    // The shortcut dispatcher (window number, key code, shift state); unset:
    // Ctrl+letter goes to the window's own MENUSHORT.
    std::function<bool(int window, int key, int shift)> HandleShortcut;
};

class CubDrmMap : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int WindowNumber = 10;
    static constexpr int ColumnCount = 16;

    explicit CubDrmMap(CubDrmMapLinks links, QWidget* parent = nullptr);
    // A column's width in pixels: the layout's twips / 15, wider where the font
    // needs it; 0 for the hidden columns 7, 14 and 15.
    static int ColumnWidth(int col, const QFont& font);

    QMenu* FileMenu = nullptr;
    QAction* mnuSave = nullptr;             // "&Save Cubase Drum Map As..."
    QAction* mnuExit = nullptr;             // "&Exit            Esc"
    QMenu* CreateMenu = nullptr;            // "&Create Cubase Drum Map"
    std::array<QAction*, 3> mnuCM{};        // GM 64, GM 88, Expanded
    QTableWidget* GL = nullptr;             // the one-row header grid
    QTableWidget* Grid = nullptr;           // one row per note
    QLineEdit* TxtEdit = nullptr;           // the name and level editor laid over a cell
    QMenu* mnuOut = nullptr;                // output popup
    QMenu* mnuOutAll = nullptr;             // its "Apply to All from " submenu
    std::vector<QAction*> OutItems, OutAllItems;
    QMenu* mnuChn = nullptr;                // channel popup
    QMenu* mnuChnAll = nullptr;
    std::vector<QAction*> ChnItems, ChnAllItems;

    // The window's data.
    Bytes DrumMapText;
    CubaseDrumMap Map;
    DrumMapNames DrumMapSoundNames;
    QString DrumMapFileName;        // proposed by the save dialog
    int EditRow = -1, EditCol = -1;

    void ChooseLayout(int item);  // a mnuCM item
    void Display_DrumM();
    void MENUSHORT(int key);
    // Whether the map was written (false: nothing to save, cancelled, failed).
    bool SaveDrumMap();
    // Whether the map was edited since it was last saved or built.
    bool MapChanged() const;
    // The record shown in a grid row (its hidden column 14), or -1.
    int RecordOfRow(int row) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildGrids();
    void buildPopups();
    void showRow(int row, int record);
    void refreshRow(int row);
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    void openEditor(int row, int col);
    void editorChanged(const QString& text);
    void closeEditor();
    bool editing() const;
    void applyToRows(bool all, const std::function<void(int record)>& edit);
    void pressNote(int row, int col);
    void releaseNote();
    bool keyDown(QObject* watched, QKeyEvent* event);
    DrumMapLayout layout() const;
    void message(const std::string& text);

    CubDrmMapLinks links_;
    bool placing_ = false;
    int heldChannel_ = -1, heldNote_ = -1;  // the note sounding since a press
    Bytes savedMap_;                        // the map as last saved or built
};

}  // namespace velmoray

#pragma once
// SNAP ("Snapshots"): the list of snapshots of the program being edited
// (ProgramState::Snapshots, alive for the run) in a two-column grid, the
// newest first: the row's number and the snapshot's name. A click on a row
// sends that snapshot to the instrument's edit buffer while "&Auto Audition"
// is checked (the editor loads it through the receive road); the "&Edit" menu
// copies a snapshot to the program clipboard (an 876-byte MOSS program to the
// MOSS clipboard), pastes the clipboard of the current program kind back as
// the newest snapshot, and renames one in place (also by a double click).
// "&Clear Snaps" empties the list. Owned by the main window, it stays in front of
// it and comes to the front when a snapshot is added.
//
// Keys: Ctrl+C, Ctrl+V, Ctrl+N reach MENUSHORT through the shortcut dispatcher
// (window number 21); plain keys play the PC piano, except in the rename box.
// The first close after the window was made, while it has not been deactivated
// since, only hides it; any other close unloads it. TakeSnapshot works whether
// the window exists or not.

#include <QMainWindow>
#include <string>

#include "program/program_state.h"

class QAction;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace velmoray {

class MIDI_Transmit;

// F7 and "Add Snap Shot": the program being edited becomes the newest
// snapshot, with a beep. Nothing for a program that packs to nothing.
void TakeSnapshot(ProgramContext context);

class SNAP : public QMainWindow, public SnapshotView {
    Q_OBJECT
public:
    static constexpr int WindowNumber = 21;

    SNAP(ProgramContext context, MIDI_Transmit& transmit, QWidget* parent = nullptr);
    ~SNAP() override;

    QTableWidget* SnGrid = nullptr;
    QLineEdit* RenText = nullptr;
    QMenu* EditMenu = nullptr;       // "&Edit"
    QAction* mnuCopy = nullptr;      // "&Copy"
    QAction* mnuPaste = nullptr;     // "&Paste"
    QAction* mnuRename = nullptr;    // "&Rename"
    QAction* mnuAudition = nullptr;  // "&Auto Audition", checked at first
    QAction* mnuClear = nullptr;     // "&Clear Snaps"

    // Ctrl+letter: "c" Copy, "v" Paste, "n" Rename.
    void MENUSHORT(int key);
    // The grid from the list (when its row count differs).
    void RebuildGrid();
    void EditMenu_Open();  // enables the entries
    void Copy_Click();
    void Paste_Click();
    void Rename_Click();
    void CommitRename();
    void Clear_Click();
    void Audition(int row);

    // SnapshotView.
    void SnapshotTaken(const std::string& name, int dropped) override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int selectedRow() const;
    void setRow(int row, const QString& number, const QString& name);
    void boldCurrent(int row, int column, int previousRow, int previousColumn);
    void activated();
    void fitNameColumn();

    ProgramContext context_;
    MIDI_Transmit& transmit_;
    bool deactivated_ = false;
};

}  // namespace velmoray

#pragma once
// WRITE_Edit, "Write": the program or combination being edited is written, under
// the name in the name box, to a chosen location of the instrument. Opened
// modally by the main window's "Write" button in the program and combination
// modes; it stays open after a write until Cancel or Esc.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "program/program_state.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmoray {

struct AppState;
struct CombiState;
struct ReceiveState;
struct Settings;
class MIDI_Transmit;
class PcKeyboardPiano;

struct WriteLinks {
    MIDI_Transmit* Transmit = nullptr;
    ReceiveState* Receive = nullptr;  // PendingAction, PendingWriteBank
    Settings* Config = nullptr;       // UpdateCubaseScript
    PcKeyboardPiano* Piano = nullptr; // key releases
    // Tells why a write stored nothing (unset: nothing is told).
    std::function<void(const std::string& text)> ShowMessage;
};

// What the dialog says when a write stores nothing.
inline constexpr const char* WriteNoLocationText = "Choose the location to write to in the list first.";
inline constexpr const char* WriteDoesNotFitText =
    "The program does not fit that bank: MOSS programs go to bank F, the others to banks A to E.";

class WRITE_Edit : public QDialog {
    Q_OBJECT
public:
    WRITE_Edit(AppState& state, ProgramContext program, CombiState& combi, WriteLinks links,
               QWidget* parent = nullptr);

    std::vector<QPushButton*> SSbnk;  // A..F, Tag = bank index
    QListWidget* Combo1 = nullptr;    // the 128 locations of the chosen bank
    QLabel* Label2 = nullptr;         // "  >>> " & the chosen line
    QLineEdit* scnam = nullptr;       // the name, at most 16 characters
    QCheckBox* WriteType = nullptr;   // "Use WRITE command"
    QCheckBox* UCSChek = nullptr;     // "Update Cubase Script"
    QPushButton* CancelButton = nullptr;
    QPushButton* WriteButton = nullptr;

    // Fills the dialog for the current mode and sound (on every activation); in
    // a mode without a sound to write the dialog closes itself.
    void Activate();
    // The chosen bank's 128 lines, the bank's button marked.
    void ChooseBank(int bank);
    int ChosenBank() const { return chosenBank_; }
    // "&Write" or Enter.
    void Write();
    // Writes the sound to the selected line of `bank`, or leaves it pending for
    // the next current program while "Use WRITE command" asked for it. Off-line
    // no program comes back to write on: the sound is stored in the working
    // bank at once.
    void WriteToLocation(int bank);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool programModes() const;
    bool combiModes() const;
    void tell(const char* text);

    AppState& state_;
    ProgramContext program_;
    CombiState& combi_;
    WriteLinks links_;
    int chosenBank_ = 0;
};

}  // namespace velmoray

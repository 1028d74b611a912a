#pragma once
// WRITE_Edit, "Write": the program or combination being edited is written, under
// the name in the name box, to a chosen location of the instrument. Opened
// modally by the main window's "Write" button in the program and combination
// modes; it stays open after a write until Cancel or Esc.
//
// With "Use WRITE command" the program written is the instrument's own, its
// panel edits included: the dialog asks for it at once and writes it when it
// arrives, only if it is the program of the slot the write started from. While
// it waits, the dialog and the status line say so; the wait ends unwritten when
// the dialog closes or another program is chosen first (AppState::Edit keeps it),
// and when its request ends unanswered: not sent (no instrument connected), not
// answered in the reply wait, or unable to be answered (the input not open).
// A write is told done once the instrument confirmed it (its data-load reply);
// one not sent, refused or not confirmed says so and that only the editor's
// bank holds it, in the dialog and on the status line.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/edit_buffer.h"
#include "core/question_ledger.h"
#include "midi/receive_road.h"
#include "program/program_state.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace velmoray {

struct AppState;
struct CombiState;
struct Settings;
class MIDI_Transmit;
class PcKeyboardPiano;

struct WriteLinks {
    MIDI_Transmit* Transmit = nullptr;
    Settings* Config = nullptr;       // UpdateCubaseScript
    PcKeyboardPiano* Piano = nullptr; // key releases
    // Tells why a write stored nothing (unset: nothing is told).
    std::function<void(const std::string& text)> ShowMessage;
    // The main window's status line: the wait and a write not done stay
    // there until the write is done or something else is told.
    StatusSink* StatusLine = nullptr;
};

// What the dialog says when a write stores nothing.
inline constexpr const char* WriteNoLocationText = "Choose the location to write to in the list first.";
inline constexpr const char* WriteDoesNotFitText =
    "The program does not fit that bank: MOSS programs go to bank F, the others to banks A to E.";
// What it says of a write that waits for the instrument's program, by its target ("B005").
std::string WriteWaitingText(const std::string& target);
// A write to `target` that waits for the sound of the chosen slot `chosen`.
std::string WriteWaitsForSoundText(const std::string& chosen, const std::string& target);
std::string WriteDroppedText(const std::string& target);    // another program was chosen first
std::string WriteCancelledText(const std::string& target);  // the dialog closed first
std::string WrittenText(const std::string& target);
// A write that did not reach the instrument's slot (the editor's bank took it):
// not sent (`why`: the port's words), refused by the instrument, or not confirmed.
std::string WriteNotSentText(const std::string& target, const std::string& why);
std::string WriteRefusedText(const std::string& target);
std::string WriteUnconfirmedText(const std::string& target);
// A waiting write whose request for the instrument's program ended without
// it: nothing was written.
std::string WriteRequestNotSentText(const std::string& target, const std::string& why);
std::string WriteNoProgramText(const std::string& target);       // no answer within the wait
std::string WriteProgramCannotComeText(const std::string& target);  // the instrument's input is not open

class WRITE_Edit : public QDialog {
    Q_OBJECT
public:
    WRITE_Edit(AppState& state, ProgramContext program, CombiState& combi, WriteLinks links,
               QWidget* parent = nullptr);
    ~WRITE_Edit() override;

    std::vector<QPushButton*> SSbnk;  // A..F, Tag = bank index
    QListWidget* Combo1 = nullptr;    // the 128 locations of the chosen bank
    QLabel* Label2 = nullptr;         // "  >>> " & the chosen line; empty with none
    QLineEdit* scnam = nullptr;       // the name, at most 16 characters
    QCheckBox* WriteType = nullptr;   // "Use WRITE command"
    QCheckBox* UCSChek = nullptr;     // "Update Cubase Script"
    QLabel* WaitLabel = nullptr;      // a write that waits for the instrument's program, and how it ended
    QPushButton* CancelButton = nullptr;
    QPushButton* WriteButton = nullptr;  // greyed out while no line is chosen

    // Fills the dialog for the current mode and sound (on every activation); in
    // a mode without a sound to write the dialog closes itself.
    void Activate();
    // The chosen bank's 128 lines, the bank's button marked.
    void ChooseBank(int bank);
    int ChosenBank() const { return chosenBank_; }
    // "&Write" or Enter: the sound is written to the selected line of the
    // chosen bank; with "Use WRITE command" the instrument's program is asked
    // for and written when it arrives. Off-line no program comes back to write
    // on: the sound is stored in the working bank at once.
    void Write();
    // Writes the sound being edited, under the name in the name box, to
    // (bank, slot): into the working bank and to the instrument's slot.
    void WriteToLocation(int bank, int slot);
    // The caption and the name box name the sound held (or say that the
    // chosen slot's sound has not come), until the user types a name.
    void FollowHeldSound();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool programModes() const;
    bool combiModes() const;
    // The list's chosen (highlighted) line, however it was chosen; null with none.
    QListWidgetItem* chosenLine() const;
    // The ">>>" line and the Write button follow the chosen line.
    void showChosen();
    void tell(const char* text);
    // Writes `record` to the instrument's `target`, told when it ends.
    void sendToSlot(EditKind kind, SlotRef target, const Bytes& record);
    // How the slot write of `record` to `target` ended (its question in the ledger).
    void writeEnded(EditKind kind, SlotRef target, const Bytes& record, QuestionLedger::Ending why,
                    const QuestionLedger::Answer& answer);
    // How the request of the waiting write numbered `wait` ended.
    void requestEnded(std::uint64_t wait, SlotRef target, QuestionLedger::Ending why,
                      const QuestionLedger::Answer& answer);
    // The wait's news, in the dialog and on the status line (where a wait
    // and a write not done stay, and a write done ends them).
    void showWait(const std::string& text, StatusHold hold);
    // The write to `target` once a sound is held.
    void writeTo(SlotRef target);
    void dropWaitingCommand();

    AppState& state_;
    ProgramContext program_;
    CombiState& combi_;
    WriteLinks links_;
    int chosenBank_ = 0;
    std::uint64_t waits_ = 0;  // numbers the writes that wait for the instrument's program
    bool nameTyped_ = false;             // the user typed in the name box since it opened
    std::uint64_t waitingCommand_ = 0;  // a Write waiting for the chosen slot's sound
};

}  // namespace velmoray

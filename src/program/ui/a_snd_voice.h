#pragma once
// A_Snd_Voice: the multisample chooser. It lists the multisample names of one
// column (the ROM, or one expansion board) and a click on a name sets the
// high or low multisample of one oscillator of the current program: the bank
// (parameter NumberPar - 1, the listed column) and then the number (NumberPar)
// on page SampleTarget.Page, as two program parameter changes. The overview
// panel sets ProgramState::SampleTarget and shows it with ShowFor().
//
// The same window carries the block edit menu mnuEdit ("C&ompare", "&Copy",
// "&Paste", "Initialize") that the Common, Pitch EG and Output Mix windows pop
// up on one block of the current program: get the window from the registry
// ("A_Snd_Voice"; that loads it without showing it) and call PopupBlockMenu.
// The commands are program/block_edit.h.
//
// The list, sorting, boards, groups and the name import are SampleChooser's
// (widgets/sample_chooser.h).

#include <QPoint>

#include "program/program_state.h"
#include "widgets/sample_chooser.h"

class QAction;
class QMenu;

namespace velmoray {

class MIDI_Transmit;

class A_Snd_Voice : public SampleChooser {
    Q_OBJECT
public:
    A_Snd_Voice(ProgramContext context, MIDI_Transmit& transmit, SampleChooserLinks links, QWidget* parent = nullptr);

    // Sets SampleTarget (page 2 or 15, NumberPar 1 high or 6 low) and shows the
    // chooser in normal state; a program in drums mode keeps it hidden.
    void ShowFor(int page, int numberPar);
    // The caption for SampleTarget ("Oscillator 1 Multisound [HIGH]").
    QString TargetCaption() const;

    // The block edit menu and its entries.
    QMenu* mnuEdit = nullptr;
    QAction* mnuCompare = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuInit = nullptr;
    // Makes `start` the menu's block (CurBlockStart) and enables "&Paste" only
    // when the clipboard of blocks holds that block.
    void PrepareBlockMenu(int start);
    // The same, then pops the menu up at `at` (global) without waiting.
    void PopupBlockMenu(int start, const QPoint& at);
    void Compare_Click();
    void Copy_Click();
    void Paste_Click();
    void Initialize_Click();

protected:
    void Pick(int number, const QString& row) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool drumsMode() const { return context_.Prg.OscMode == 2; }
    bool sendDump(const Bytes& program);

    ProgramContext context_;
    MIDI_Transmit& transmit_;
};

}  // namespace velmoray

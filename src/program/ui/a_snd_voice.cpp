/*
 * Lets the user choose the multisample of one oscillator layer and sends the choice as parameter
 * changes. The target lives in the shared ProgramState, so the caption is built from it anew
 * whenever the window is shown or activated. In drums mode the window hides itself instead of
 * offering a choice. The block menu works on the shared CurBlockStart, which must be set before
 * one of its actions runs.
 */
#include "program/ui/a_snd_voice.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "core/app_state.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "program/block_edit.h"

namespace velmoray {

A_Snd_Voice::A_Snd_Voice(ProgramContext context, MIDI_Transmit& transmit, SampleChooserLinks links, QWidget* parent)
    : SampleChooser(std::move(links), parent), context_(context), transmit_(transmit) {
    setObjectName("A_Snd_Voice");
    setWindowTitle(TargetCaption());

    mnuEdit = new QMenu(this);
    mnuEdit->setObjectName("mnuEdit");
    mnuCompare = mnuEdit->addAction("C&ompare");
    mnuCopy = mnuEdit->addAction("&Copy");
    mnuPaste = mnuEdit->addAction("&Paste");
    mnuEdit->addSeparator();
    mnuInit = mnuEdit->addAction("Initialize");
    connect(mnuCompare, &QAction::triggered, this, &A_Snd_Voice::Compare_Click);
    connect(mnuCopy, &QAction::triggered, this, &A_Snd_Voice::Copy_Click);
    connect(mnuPaste, &QAction::triggered, this, &A_Snd_Voice::Paste_Click);
    connect(mnuInit, &QAction::triggered, this, &A_Snd_Voice::Initialize_Click);
}

// Page 15 with parameter 6 reads "Oscillator 2 Multisound [LOW]".
QString A_Snd_Voice::TargetCaption() const {
    const ProgramState::SampleTargetPar& t = context_.Prg.SampleTarget;
    return QString("Oscillator %1 Multisound %2").arg(t.Page == 2 ? 1 : 2).arg(t.NumberPar == 1 ? "[HIGH]" : "[LOW]");
}

// The target is stored even in drums mode, where the window then stays hidden.
void A_Snd_Voice::ShowFor(int page, int numberPar) {
    context_.Prg.SampleTarget = {page, numberPar};
    setWindowTitle(TargetCaption());
    if (drumsMode()) {
        hide();
        return;
    }
    if (isMinimized()) showNormal();
    show();
    raise();
}

void A_Snd_Voice::showEvent(QShowEvent* event) {
    SampleChooser::showEvent(event);
    setWindowTitle(TargetCaption());
    // The hide is queued until control returns to the event loop, so the window is not hidden from
    // inside its own show event.
    if (drumsMode()) QTimer::singleShot(0, this, [this] { hide(); });
}

void A_Snd_Voice::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (drumsMode()) hide();
        setWindowTitle(TargetCaption());
    }
    SampleChooser::changeEvent(event);
}

void A_Snd_Voice::Pick(int number, const QString& row) {
    // Selections caused by applying received data must not be sent out again.
    if (context_.App.IsUpdating) return;
    if (drumsMode()) {
        hide();
        return;
    }
    if (number < 0) return;
    const ProgramState::SampleTargetPar t = context_.Prg.SampleTarget;
    // The bank goes first, then the number within it: for parameter 6 these are parameters 5 and
    // 6. Both messages use the one copy of the target.
    transmit_.SendPrgPar(ModeProgramEdit, t.Page, t.NumberPar - 1, ShownColumn);
    transmit_.SendPrgPar(ModeProgramEdit, t.Page, t.NumberPar, number);
    Desc->setText(row + " ");
}

// ---- block edit menu ---------------------------------------------------------------

bool A_Snd_Voice::sendDump(const Bytes& program) { return transmit_.SendProgramDump(program); }

// Paste is enabled only if the clipboard holds something for this very block, as each block start
// has its own entry.
void A_Snd_Voice::PrepareBlockMenu(int start) {
    context_.Prg.CurBlockStart = start;
    mnuPaste->setEnabled(BlockClipHasData(context_.Prg, start));
}

void A_Snd_Voice::PopupBlockMenu(int start, const QPoint& at) {
    PrepareBlockMenu(start);
    mnuEdit->popup(at);
}

void A_Snd_Voice::Compare_Click() {
    // Compare, Paste and Initialize are given a way to send the whole program; Copy gets only the
    // program state.
    BlockCompare(context_, context_.Prg.CurBlockStart, [this](const Bytes& p) { return sendDump(p); });
}

void A_Snd_Voice::Copy_Click() { BlockCopy(context_.Prg, context_.Prg.CurBlockStart); }

void A_Snd_Voice::Paste_Click() {
    BlockPaste(context_, context_.Prg.CurBlockStart, [this](const Bytes& p) { return sendDump(p); });
}

void A_Snd_Voice::Initialize_Click() {
    BlockInitialize(context_, context_.Prg.CurBlockStart, [this](const Bytes& p) { return sendDump(p); });
}

}  // namespace velmoray

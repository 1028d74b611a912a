#include "transfer/sound_selection.h"

#include <cstdint>
#include <vector>

namespace velmoray {

namespace {

AnswerKind dumpOf(EditKind kind) { return kind == EditKind::Program ? AnswerKind::ProgramDump : AnswerKind::CombiDump; }

// The selection ends what was asked before it: a request still waiting would
// reach the instrument after the selection and be answered with the chosen
// slot's sound, so it is dropped, never sent; a Write waiting for another
// slot's program is given up with its request.
void selected(AppState& app, EditKind kind, SlotRef slot) {
    app.Questions.DropWaiting(dumpOf(kind));
    const std::optional<WaitingWrite> waiting = app.Edit.Waiting();
    app.Edit.Selected(kind, slot);
    if (waiting && waiting->Request != 0 && !app.Edit.Waiting()) app.Questions.Close(waiting->Request);
}

void sendSelection(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot) {
    selected(app, kind, slot);
    if (kind == EditKind::Program) tx.SendPrgSelect(app.GlobalChannel, slot.Bank, slot.Slot);
    else tx.SendCmbSelect(app.GlobalChannel, slot.Bank, slot.Slot);
    tx.SlotChosen(kind, slot);
}

}  // namespace

void AskAgainIfNotCome(AppState& app, MIDI_Transmit& tx, EditKind kind) {
    if (app.OffLineEditing || !app.Edit.NotCome(kind) || app.Edit.AskingForChosen(kind)) return;
    tx.RequestSelectedSound(kind);
}

Bytes HeldSound(MIDI_Transmit& tx, EditKind kind) {
    const auto& pack = kind == EditKind::Program ? tx.Hooks.GetProgramData : tx.Hooks.GetCombiData;
    return pack ? pack() : Bytes{};
}

void SelectSound(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot, bool selection) {
    if (selection) {
        sendSelection(app, tx, kind, slot);
    } else {
        // Chosen on the instrument's panel: it read the selection as it sent it.
        selected(app, kind, slot);
        app.Edit.SelectionOffWire(kind, app.Edit.Of(kind).Selections, tx.Port().Outgoing().Now());
        tx.SlotChosen(kind, slot);
    }
    tx.RequestSelectedSound(kind);
    if (tx.HeldSoundShown) tx.HeldSoundShown(kind);
}

void PutInstrumentOnSlot(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot) {
    const Bytes held = HeldSound(tx, kind);
    // What was asked before is answered no more: the requests still waiting
    // are dropped first (closing one out would send the next), then those
    // out are given up, so the sequence's own goes at once.
    app.Questions.DropWaiting(dumpOf(kind));
    std::vector<std::uint64_t> asked;
    for (const EditBuffers::Request& r : app.Edit.Of(kind).Asked) asked.push_back(r.Id);
    const bool given = app.Edit.CameBack(kind, held);
    for (const std::uint64_t id : asked) app.Questions.Close(id);
    if (!given) {
        SelectSound(app, tx, kind, slot, true);
        return;
    }
    sendSelection(app, tx, kind, slot);
    // A question the instrument answers with its data-load reply: whoever
    // follows the start sequence hears its end through the ledger.
    const MIDI_Transmit::Ended heard = [](QuestionLedger::Id, QuestionLedger::Ending,
                                                  const QuestionLedger::Answer&) {};
    if (kind == EditKind::Program) tx.SendProgramDump(held, heard);
    else tx.SendCombiDump(held, heard);
}

}  // namespace velmoray

#include "transfer/sound_selection.h"

#include <cstdint>
#include <vector>

namespace velmoray {

namespace {

void sendSelection(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot) {
    if (kind == EditKind::Program) tx.SendPrgSelect(app.GlobalChannel, slot.Bank, slot.Slot);
    else tx.SendCmbSelect(app.GlobalChannel, slot.Bank, slot.Slot);
    app.Edit.Selected(kind, slot);
    tx.SlotChosen(kind, slot);
}

}  // namespace

Bytes HeldSound(MIDI_Transmit& tx, EditKind kind) {
    const auto& pack = kind == EditKind::Program ? tx.Hooks.GetProgramData : tx.Hooks.GetCombiData;
    return pack ? pack() : Bytes{};
}

void SelectSound(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot, bool selection) {
    if (selection) sendSelection(app, tx, kind, slot);
    else {
        app.Edit.Selected(kind, slot);
        tx.SlotChosen(kind, slot);
    }
    tx.RequestSelectedSound(kind);
    if (tx.HeldSoundShown) tx.HeldSoundShown(kind);
}

void PutInstrumentOnSlot(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot) {
    const Bytes held = HeldSound(tx, kind);
    // What was asked before is answered no more: the requests still out are
    // given up, so the sequence's own goes at once.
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

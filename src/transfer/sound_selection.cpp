#include "transfer/sound_selection.h"

namespace velmoray {

namespace {

void sendSelection(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot) {
    if (kind == EditKind::Program) tx.SendPrgSelect(app.GlobalChannel, slot.Bank, slot.Slot);
    else tx.SendCmbSelect(app.GlobalChannel, slot.Bank, slot.Slot);
    app.Edit.Selected(kind, slot);
}

}  // namespace

Bytes HeldSound(MIDI_Transmit& tx, EditKind kind) {
    const auto& pack = kind == EditKind::Program ? tx.Hooks.GetProgramData : tx.Hooks.GetCombiData;
    return pack ? pack() : Bytes{};
}

void SelectSound(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot, bool selection) {
    if (selection) sendSelection(app, tx, kind, slot);
    else app.Edit.Selected(kind, slot);
    tx.RequestSelectedSound(kind);
}

void PutInstrumentOnSlot(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot) {
    const Bytes held = HeldSound(tx, kind);
    if (!app.Edit.CameBack(kind, held)) {
        SelectSound(app, tx, kind, slot, true);
        return;
    }
    sendSelection(app, tx, kind, slot);
    if (kind == EditKind::Program) tx.SendProgramDump(held);
    else tx.SendCombiDump(held);
}

}  // namespace velmoray

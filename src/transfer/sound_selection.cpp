#include "transfer/sound_selection.h"

#include <optional>

#include "midi/sysex_messages.h"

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
    // Off line the request is answered at once, from the working bank, for the
    // slot just selected; on line the answer comes later through the input.
    std::optional<EditBuffers::Arrivals> answers;
    if (selection && app.OffLineEditing) answers.emplace(app.Edit, SoundSource::WorkingBank);
    tx.RequestDump(kind == EditKind::Program ? Request::CurrentProgram : Request::CurrentCombi, 0, 0);
}

void PutInstrumentOnSlot(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot) {
    const Bytes held = HeldSound(tx, kind);
    if (!app.Edit.Unwritten(kind, held)) {
        SelectSound(app, tx, kind, slot, true);
        return;
    }
    sendSelection(app, tx, kind, slot);
    if (kind == EditKind::Program) tx.SendProgramDump(held);
    else tx.SendCombiDump(held);
}

}  // namespace velmoray

#pragma once
// The instrument put on the slot of the sound being edited, as every selection
// does it: a click in a bank list, the instrument's own choice on its panel,
// and the moments when the editor cannot know which slot the instrument is on
// (it came back, "Enable ", OFF-LINE Editing left). What arrives then is told
// to the sound being edited (AppState::Edit), which knows the slot it answers.

#include "core/app_state.h"
#include "midi/midi_transmit.h"

namespace velmoray {

// The instrument is put on `slot` (bank select and program change on the
// global channel, unless it chose the slot itself) and asked for its sound.
// Off line the working bank answers for it at once with that slot's record.
void SelectSound(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot, bool sendSelection);

// The instrument may be on any slot: it is put on `slot`, then, while the sound
// being edited holds changes not written (and no other sound was chosen since
// it came), it gets that sound in its edit buffer (as SENDdump sends it,
// nothing stored, nothing asked); else it is asked for its sound.
void PutInstrumentOnSlot(AppState& app, MIDI_Transmit& tx, EditKind kind, SlotRef slot);

// Back in the kind's modes: when the chosen slot's sound has not come and
// nothing asks for it any more, it is asked for again.
void AskAgainIfNotCome(AppState& app, MIDI_Transmit& tx, EditKind kind);

// The sound being edited, packed (empty without an editor to pack it).
Bytes HeldSound(MIDI_Transmit& tx, EditKind kind);

}  // namespace velmoray

#pragma once
// Sending a record from a library or phantom bank window. With "Auto write"
// checked (and a current bank that may take the record) the record is stored at
// the current slot of the working set and written to that slot of the
// instrument, echoed through the receive road; otherwise it becomes the working
// edit buffer and goes out as an edit-buffer dump.

#include "core/bytes.h"
#include "library/sound_kind.h"

namespace velmoray {

struct AppState;
class MIDI_Transmit;

// Whether "Auto write" may act with the current bank: programs only in banks
// A..E (never GM, never the MOSS bank F), MOSS programs only in bank F,
// combinations always.
bool AutoWriteAllowed(const AppState& app, SoundKind kind);

// Sends `record` as told above. A record whose length does not fit the kind
// (812, 1024, 876 bytes) sends and stores nothing; returns false.
bool SendLibraryRecord(AppState& app, MIDI_Transmit& tx, SoundKind kind, const Bytes& record, bool autoWrite);

}  // namespace velmoray

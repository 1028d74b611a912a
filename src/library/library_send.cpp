/*
 * Takes one record, stores it in the working set and hands it to the MIDI transmitter, either as a
 * bank slot or as the edit buffer. AutoWriteAllowed settles which of the two roads is open for the
 * current bank. The store comes before the transmission and the result is the transmitter's, so a
 * failed send leaves the record stored.
 */
#include "library/library_send.h"

#include "core/app_state.h"
#include "core/model.h"
#include "midi/midi_transmit.h"

namespace velmoray {

namespace {

constexpr int MossBank = 5;

}  // namespace

bool AutoWriteAllowed(const AppState& app, SoundKind kind) {
    switch (kind) {
        case SoundKind::Program: return app.CurPrgBank >= 0 && app.CurPrgBank < MossBank;
        case SoundKind::MossProgram: return app.CurPrgBank == MossBank;
        case SoundKind::Combination: return app.CurCmbBank >= 0 && app.CurCmbBank < CmbBankCount;
    }
    return false;
}

bool SendLibraryRecord(AppState& app, MIDI_Transmit& tx, SoundKind kind, const Bytes& record, bool autoWrite) {
    if (record.size() != RecordSizeOf(kind)) return false;
    // A bank that may not take the record is no failure: the record then goes to the edit buffer.
    const bool toSlot = autoWrite && AutoWriteAllowed(app, kind);
    const KeptChangeScope kept(app);
    if (kind == SoundKind::Combination) {
        if (toSlot) {
            const int bank = app.CurCmbBank, slot = app.CurCmbNo;
            app.WorkingSet.CmbData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] = record;
            return tx.SendCombiToSlot(record, bank, slot, true);
        }
        app.WorkingSet.CurCombi = record;
        return tx.SendCombiDump(record);
    }
    if (toSlot) {
        const int bank = app.CurPrgBank, slot = app.CurPrgNo;
        app.WorkingSet.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)] = record;
        return tx.SendProgramToSlot(record, bank, slot, true);
    }
    app.WorkingSet.CurProgram = record;
    return tx.SendProgramDump(record);
}

}  // namespace velmoray

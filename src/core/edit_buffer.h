#pragma once
// The sounds being edited: the program and the combination the editors hold.
// Each knows the slot its sound came from, whether the instrument or the
// working bank gave it, and whether it holds changes not yet written to that
// slot. Whatever stores the sound into a slot (SENDdump, Write, a Write that
// waits for the instrument's program, Paste) or replaces it (a sound that
// arrives, the instrument coming back) asks here; none keeps a rule of its own.
//
// A current sound reaches the editor through the receive road as the
// instrument's answer to a request (or, off line, the working bank's answer for
// it), or as the editor's own dump fed back; the callers mark the answers by an
// Arrivals scope. The first answer after a selection is the selected slot's
// sound as stored: the sound now comes from that slot and holds no unwritten
// changes. A later answer is the instrument's edit buffer, with whatever was
// edited since (GETdump, EDIT), and the editor's own dumps are edits too: they
// change the sound held, not where it came from.

#include <functional>
#include <optional>
#include <string>

#include "core/bytes.h"

namespace velmoray {

enum class EditKind { Program, Combi };
enum class SoundSource { Nowhere, Instrument, WorkingBank };

struct SlotRef {
    int Bank = 0;
    int Slot = 0;
    friend bool operator==(const SlotRef&, const SlotRef&) = default;
};

// "B005", "A000".
std::string SlotText(SlotRef slot);

// A Write that waits for the instrument's program: the program of `From`,
// when it arrives, is written to `To`.
struct WaitingWrite {
    EditKind Kind = EditKind::Program;
    SlotRef From;
    SlotRef To;
};

class EditBuffers {
public:
    // One kind's sound.
    struct Sound {
        SlotRef Slot;                            // where the sound came from
        SoundSource From = SoundSource::Nowhere; // Nowhere: no sound of a slot came yet
        Bytes AsItCame;                          // packed, as it came or was last written to its slot
        std::optional<SlotRef> Selected;         // the slot the instrument was last put on, or chose
        bool SelectionAnswered = true;           // the first answer since that selection came
    };
    const Sound& Of(EditKind kind) const { return kind == EditKind::Program ? program_ : combi_; }

    // While one lives, a current sound that arrives is the answer to the last
    // selection, given by `from`: the instrument's input is being read, or off
    // line the working bank answers for the instrument.
    class Arrivals {
    public:
        Arrivals(EditBuffers& edit, SoundSource from) : edit_(edit), was_(edit.answering_) { edit.answering_ = from; }
        ~Arrivals() { edit_.answering_ = was_; }
        Arrivals(const Arrivals&) = delete;
        Arrivals& operator=(const Arrivals&) = delete;

    private:
        EditBuffers& edit_;
        SoundSource was_;
    };

    // The instrument was put on `slot` (a selection was sent) or chose it
    // itself. A Write waiting for the program of another slot is dropped.
    void Selected(EditKind kind, SlotRef slot);

    // A current sound arrived through the receive road; `held` is the sound
    // as the editor now holds it, packed. Returns where a waiting Write is to
    // be carried out: an answer with the program of the slot the Write started
    // from ends the wait.
    std::optional<SlotRef> Arrived(EditKind kind, const Bytes& held);

    // The sound of `slot`, given by `from`, is the one held now (at the start).
    void Loaded(EditKind kind, SlotRef slot, SoundSource from, const Bytes& held);

    // Where the sound may be stored: the slot it came from; none before any came.
    std::optional<SlotRef> StoreSlot(EditKind kind) const;
    // `held` was stored into `slot`; stored into the slot it came from it holds
    // no unwritten changes any more.
    void Written(EditKind kind, SlotRef slot, const Bytes& held);
    // Whether `held` holds changes not written to the slot the sound came from.
    bool Unwritten(EditKind kind, const Bytes& held) const;

    // A Write that waits for the program of the slot the instrument is on,
    // to be written to `to`. Replaces any other waiting Write.
    void WaitToWrite(EditKind kind, SlotRef to);
    const std::optional<WaitingWrite>& Waiting() const { return waiting_; }
    // The waiting Write is given up (its dialog closed); returns it.
    std::optional<WaitingWrite> DropWaitingWrite();
    // Told when a selection dropped the waiting Write.
    std::function<void(const WaitingWrite&)> WaitDropped;

private:
    Sound& of(EditKind kind) { return kind == EditKind::Program ? program_ : combi_; }

    Sound program_, combi_;
    std::optional<WaitingWrite> waiting_;
    SoundSource answering_ = SoundSource::Nowhere;
};

}  // namespace velmoray

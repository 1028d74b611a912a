#pragma once
// The sounds being edited: the program and the combination the editors hold.
// Each knows the slot its sound came from, whether the instrument or the
// working bank gave it, and whether it holds changes not yet written to that
// slot. Whatever stores the sound into a slot (SENDdump, Write, a Write that
// waits for the instrument's program, Paste) or replaces it (a sound that
// arrives, the instrument coming back) asks here; none keeps a rule of its own.
//
// A current sound reaches the editor through the receive road as the
// instrument's answer to a request, or as a sound it sends by itself, or, off
// line, as the working bank's answer for it, or as the editor's own dump fed
// back; the callers mark which by an Arrivals scope. Where a sound came from is
// told by the editor's own requests, never by the order sounds arrive in. A
// request can be answered only by a sound read after its last byte was handed
// to the port and within ReplyWait of that; one not answered in that time is
// dropped, and so is one whose asker is gone (a Write dialog closed). Only the
// answer to the request a selection made is the selected slot's sound as
// stored: the sound now comes from that slot and holds no unwritten changes.
// Every other sound that arrives (GETdump, EDIT, a MOSS oscillator pick, a dump
// the instrument sends by itself, the editor's own dumps) is the instrument's
// edit buffer, with whatever was edited since: it changes the sound held, not
// where it came from. So edits given back to the instrument when it returns
// survive any number of returns.
//
// The instrument answers in order, but it may leave a request unanswered. A
// selection makes every older request moot: while such a request may still be
// answered, a sound that arrives is taken as the selection's answer, and so is
// each one after it until the moot ones are used up, so the last that may be
// the selection's answer is taken and one lost answer never shifts the next.
// A dump the instrument sends by itself just as a selection's request reaches
// it comes before the answer: where the sound taken differs from the working
// bank's record of the slot, a second sound within the reply wait that agrees
// with that record is the slot's sound as stored instead.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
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
    std::uint64_t Request = 0;  // the request it made for the program (0: none yet)
};

// Steady time, as the output queue keeps it.
using EditTime = std::chrono::microseconds;

class EditBuffers {
public:
    // How long after its last byte was handed a request may still be answered:
    // the instrument's dump of a sound takes about 0.4 s on the cable.
    static constexpr EditTime ReplyWait = std::chrono::seconds(3);

    // One request for the current sound not answered yet.
    struct Request {
        std::uint64_t Id = 0;
        // A selection's request: the slot whose stored sound it asks for; none
        // for a request of the instrument's edit buffer as it is.
        std::optional<SlotRef> Slot;
        std::optional<EditTime> HandedAt;  // its last byte handed to the port; none: not yet
        bool Moot = false;   // asked before the last selection: its answer is the edit buffer
        bool Taken = false;  // a selection's: a sound taken as its answer that may have been an older one's
    };
    // One kind's sound.
    struct Sound {
        SlotRef Slot;                            // where the sound came from
        SoundSource From = SoundSource::Nowhere; // Nowhere: no sound of a slot came yet
        Bytes AsItCame;                          // packed, as it came or was last written to its slot
        std::optional<SlotRef> Selected;         // the slot the instrument was last put on, or chose
        std::optional<SlotRef> Awaited;          // the slot chosen whose stored sound has not come yet
        std::deque<Request> Asked;               // the requests not answered yet, oldest first
        // The selection's answer was taken but differs from the working bank's
        // record of its slot: until then a sound that agrees with it takes its place.
        std::optional<EditTime> CrossedUntil;
    };
    const Sound& Of(EditKind kind) const { return kind == EditKind::Program ? program_ : combi_; }

    // While one lives, a current sound that arrives comes from `from`: the
    // instrument's input is being read, on `clock` (the sound answers the oldest
    // request that could be answered, if any), or off line the working bank
    // answers at once the selection just made. Outside any (or with Nowhere) it
    // is the editor's own dump fed back.
    using Clock = std::function<EditTime()>;
    class Arrivals {
    public:
        Arrivals(EditBuffers& edit, SoundSource from, Clock clock = {})
            : edit_(edit), was_(edit.answering_), wasClock_(std::move(edit.clock_)) {
            edit.answering_ = from;
            edit.clock_ = std::move(clock);
        }
        ~Arrivals() {
            edit_.answering_ = was_;
            edit_.clock_ = std::move(wasClock_);
        }
        Arrivals(const Arrivals&) = delete;
        Arrivals& operator=(const Arrivals&) = delete;

    private:
        EditBuffers& edit_;
        SoundSource was_;
        Clock wasClock_;
    };

    // The instrument was put on `slot` (a selection was sent) or chose it
    // itself: every older request is moot. A Write waiting for the program of
    // another slot is dropped.
    void Selected(EditKind kind, SlotRef slot);
    // The instrument is asked for its current sound; `selection`: the request
    // of the selection just made, whose answer is the selected slot's sound as
    // stored. On line only: off line the working bank answers at once. Returns
    // the request's id; it can be answered once Handed says its last byte went.
    std::uint64_t Asked(EditKind kind, bool selection);
    // The request's last byte was handed to the port at `at`, or (not `sent`)
    // the port refused or gave it up: then it is dropped.
    void Handed(EditKind kind, std::uint64_t request, bool sent, EditTime at);
    // The instrument may be on any slot now (it came back, "Enable ", OFF-LINE
    // Editing left): what was asked before is answered no more. Returns whether
    // the sound held, `held`, is the user's work to give back to the
    // instrument: it holds changes not written and no other sound was chosen
    // since it came (one chosen and not come yet is asked for again).
    bool CameBack(EditKind kind, const Bytes& held);
    // The slot chosen whose stored sound has not come yet while the sound held
    // came from another slot: the header says so instead of naming that sound.
    std::optional<SlotRef> NotCome(EditKind kind) const;

    // A current sound arrived through the receive road; `held` is the sound
    // as the editor now holds it, packed; `inBank` gives the working bank's
    // record of a slot (none: nothing to compare with). Returns where a waiting
    // Write is to be carried out: a sound from the instrument with the program
    // of the slot the Write started from ends the wait.
    using BankRecord = std::function<const Bytes*(SlotRef)>;
    std::optional<SlotRef> Arrived(EditKind kind, const Bytes& held, const BankRecord& inBank = {});

    // The sound of `slot`, given by `from`, is the one held now (at the start).
    void Loaded(EditKind kind, SlotRef slot, SoundSource from, const Bytes& held);

    // Where the sound may be stored: the slot it came from; none before any came.
    std::optional<SlotRef> StoreSlot(EditKind kind) const;
    // `held` was stored into `slot` on the instrument (a Write, a Transmit);
    // stored into the slot it came from it holds no unwritten changes any
    // more. What only the working bank and the instrument's edit buffer take
    // (SENDdump, Paste, Initialize) stays unwritten for the instrument.
    void Written(EditKind kind, SlotRef slot, const Bytes& held);
    // Whether `held` holds changes not written to the slot the sound came from.
    bool Unwritten(EditKind kind, const Bytes& held) const;

    // A Write that waits for the program of the slot the instrument is on,
    // to be written to `to`. Replaces any other waiting Write.
    void WaitToWrite(EditKind kind, SlotRef to);
    const std::optional<WaitingWrite>& Waiting() const { return waiting_; }
    // The waiting Write is given up (its dialog closed), and so is its
    // request; returns it.
    std::optional<WaitingWrite> DropWaitingWrite();
    // Told when a selection dropped the waiting Write.
    std::function<void(const WaitingWrite&)> WaitDropped;

private:
    Sound& of(EditKind kind) { return kind == EditKind::Program ? program_ : combi_; }

    Sound program_, combi_;
    std::optional<WaitingWrite> waiting_;
    SoundSource answering_ = SoundSource::Nowhere;
    Clock clock_;
    std::uint64_t nextRequest_ = 1;
};

}  // namespace velmoray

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
// line or where the instrument did not answer, as the working bank's record of
// the chosen slot, or as the editor's own dump fed back; the callers mark which
// by an Arrivals scope. Where a sound came from is told by the editor's own
// requests, never by the order sounds arrive in nor by what they hold: each
// request is a question of the ledger (question_ledger.h), which goes out only
// when no other request of its kind is out and takes the answer that comes in
// its window, no sooner than the answer's own cable time after the request
// left the cable (a sound that completes sooner left the instrument before it
// read the request). Here is kept only which question asked for which slot.
//
// A selection (a click, a key, the instrument's own program change, a
// return's start sequence) ends the sound held: from then on the sound held is
// the chosen slot's own, or none ("(not received yet)"). A request means what
// the instrument plays when it reads it, so every request of the kind still
// waiting when a selection goes is dropped, never sent (a Write waiting for
// another slot's program is dropped with its request), and a return gives up
// every request waiting or out before its start sequence asks. The answer to
// the request a selection made is the selected slot's sound as stored: the
// sound now comes from that slot and holds no unwritten changes. Where that
// request goes unanswered (overdue, or no answer can come), the working bank's
// record of the chosen slot becomes the sound held, said so in the status line.
// Every other answer (GETdump, EDIT, a MOSS oscillator pick) and the editor's
// own dumps are the instrument's edit buffer, with whatever was edited since:
// they change the sound held, not where it came from. So edits given back to
// the instrument when it returns survive any number of returns.
//
// A sound nobody asked for is the instrument's own edit of the chosen slot's
// sound only when that sound came, it could not have left before the
// instrument read the last selection (it completes later than that
// selection's off-wire time plus its own cable time) and no request of its
// kind went unanswered in the last two reply waits; the first answer a
// question takes in those two waits may be the late answer of the one
// unanswered (the instrument answers in order). Otherwise
// it is dropped and the chosen slot asked once more (once per selection: a
// slow instrument asked again is late again). Every sound is timed when the
// instrument's input took it, not when the window thread read it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>
#include <optional>
#include <string>
#include <vector>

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
    std::uint64_t Request = 0;  // the question it asked for the program (0: none yet)
};

// Steady time, as the output queue keeps it.
using EditTime = std::chrono::microseconds;

class EditBuffers {
public:
    // One request for the current sound not answered yet: a question of the ledger.
    struct Request {
        std::uint64_t Id = 0;
        // A selection's request: the slot whose stored sound it asks for; none
        // for a request of the instrument's edit buffer as it is.
        std::optional<SlotRef> Slot;
    };
    // One kind's sound.
    struct Sound {
        SlotRef Slot;                            // where the sound came from
        SoundSource From = SoundSource::Nowhere; // Nowhere: no sound of a slot came yet
        Bytes AsItCame;                          // packed, as it came or was last written to its slot
        std::optional<SlotRef> Selected;         // the slot the instrument was last put on, or chose
        std::optional<SlotRef> Awaited;          // the slot chosen whose stored sound has not come yet
        std::vector<Request> Asked;              // the requests not ended yet
        std::uint64_t Selections = 0;            // how many selections were made (the last one's number)
        // When the last selection could have left the cable (EditTime::max():
        // not off it yet; EditTime::min(): none made). A sound the instrument
        // sent by itself that completes sooner than its own cable time after
        // this may have left before the instrument read the selection.
        EditTime SelectionLeft = EditTime::min();
        // When the requests of this kind that went unanswered in the last two
        // reply waits did: each may still be answered late, once.
        std::vector<EditTime> LateMayCome;
        std::uint64_t AskedAgain = 0;            // the selection whose slot was asked once more
    };
    const Sound& Of(EditKind kind) const { return kind == EditKind::Program ? program_ : combi_; }

    // While one lives, a current sound that arrives comes from `from`: the
    // instrument's input is being read (the sound is offered to the ledger
    // first), or off line the working bank answers at once the selection just
    // made. Outside any (or with Nowhere) it is the editor's own dump fed back.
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
    SoundSource Answering() const { return answering_; }
    // While one lives, the message being read was taken by the instrument's
    // input at `at` (the output's clock; none: not known, now): an answer
    // counts from then.
    class TakenAtScope {
    public:
        TakenAtScope(EditBuffers& edit, std::optional<EditTime> at) : edit_(edit), was_(edit.takenAt_) {
            edit.takenAt_ = at;
        }
        ~TakenAtScope() { edit_.takenAt_ = was_; }
        TakenAtScope(const TakenAtScope&) = delete;
        TakenAtScope& operator=(const TakenAtScope&) = delete;

    private:
        EditBuffers& edit_;
        std::optional<EditTime> was_;
    };
    std::optional<EditTime> TakenAt() const { return takenAt_; }

    // The instrument was put on `slot` (a selection was sent) or chose it
    // itself: its sound has not come until its own request is answered. A
    // Write waiting for the program of another slot is dropped.
    void Selected(EditKind kind, SlotRef slot);
    // The ledger's question `question` asks the instrument for its current
    // sound; `selection`: the request of the selection just made, whose answer
    // is the selected slot's sound as stored. On line only: off line the
    // working bank answers at once.
    void Asked(EditKind kind, std::uint64_t question, bool selection);
    // The question ended without its answer (overdue, given up, replaced by a
    // later selection's): nothing answers it any more.
    void Unasked(EditKind kind, std::uint64_t question);
    // The instrument may be on any slot now (it came back, "Enable ", OFF-LINE
    // Editing left): what was asked before is answered no more. Returns whether
    // the sound held, `held`, is the user's work to give back to the
    // instrument: it holds changes not written and no other sound was chosen
    // since it came (one chosen and not come yet is asked for again).
    bool CameBack(EditKind kind, const Bytes& held);
    // The slot chosen whose stored sound has not come yet while the sound held
    // came from another slot: the header says so instead of naming that sound.
    std::optional<SlotRef> NotCome(EditKind kind) const;

    // The last selection, number `selection` (Sound::Selections), could leave
    // the cable at `offWire` (one made on the instrument's own panel: when the
    // editor read it). A later selection's time is not overwritten.
    void SelectionOffWire(EditKind kind, std::uint64_t selection, EditTime offWire);
    // The question ended without its answer at `at`: overdue, or handed while
    // no answer could come. Returns the slot chosen whose sound the working
    // bank's record now stands for (the question was the request of the
    // selection still waiting for its sound); none otherwise.
    // `mayComeLate`: it went out to the instrument and was overdue (a question
    // handed while no answer could come never is answered later).
    std::optional<SlotRef> Unanswered(EditKind kind, std::uint64_t question, EditTime at, bool mayComeLate = true);
    // A current sound no question took, read at `at`, whose own cable time is
    // `cable`: whether it is the instrument's own edit of the chosen slot's
    // sound. Only when that sound came, the dump could not have left before
    // the instrument read the last selection, and no request of its kind went
    // unanswered in the last two reply waits (a late answer looks just like
    // it); otherwise the caller drops it and asks for the chosen slot once more.
    bool OwnEdit(EditKind kind, EditTime at, EditTime cable) const;
    // Whether a request of this kind went unanswered within the last two
    // reply waits before `at`: a sound read then may be its late answer.
    bool AfterUnanswered(EditKind kind, EditTime at) const;
    // A sound read at `at` was dropped as the possible late answer of the
    // oldest of those requests: it is not waited for any more.
    void LateAnswerDropped(EditKind kind, EditTime at);
    // Whether a request for the chosen slot's sound is still waiting or out.
    bool AskingForChosen(EditKind kind) const;
    // True once per selection: the chosen slot may be asked once more after
    // a sound was dropped (a late answer asked again would be late again).
    bool AskAgain(EditKind kind);

    // A current sound arrived through the receive road, read at `at`;
    // `question` is the ledger's question it answered (none: no question took
    // it); `held` is the sound as the editor now holds it, packed; `inBank`
    // gives the working bank's record of a slot (none: nothing to compare
    // with). Returns where a waiting Write is to be carried out: the answer to
    // its own request, or to the selection's request for the slot it started
    // from, ends the wait.
    using BankRecord = std::function<const Bytes*(SlotRef)>;
    std::optional<SlotRef> Arrived(EditKind kind, const Bytes& held, std::optional<std::uint64_t> question = {},
                                   EditTime at = {}, const BankRecord& inBank = {});

    // The sound of `slot`, given by `from`, is the one held now (at the start).
    void Loaded(EditKind kind, SlotRef slot, SoundSource from, const Bytes& held);

    // The slot the sound held came from was written with another sound (an
    // exchange, a paste or a load into it): the sound held is that slot's no
    // more, and none is held until the slot's new sound comes.
    void SlotRewritten(EditKind kind) { of(kind).From = SoundSource::Nowhere; }

    // Where the sound may be stored: the slot it came from; none before any came.
    std::optional<SlotRef> StoreSlot(EditKind kind) const;
    // The slot the instrument was put on, when the sound held came from
    // another one (the chosen slot's own sound has not come): sent to the
    // instrument's edit buffer, the sound held would play there as that
    // slot's. None while it plays the slot the sound came from.
    std::optional<SlotRef> PlaysAnother(EditKind kind) const;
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
    // The waiting Write is given up (its dialog closed); returns it, with the
    // question it asked (the asker closes that in the ledger).
    std::optional<WaitingWrite> DropWaitingWrite();
    // Told when a selection dropped the waiting Write.
    std::function<void(const WaitingWrite&)> WaitDropped;

private:
    Sound& of(EditKind kind) { return kind == EditKind::Program ? program_ : combi_; }

    Sound program_, combi_;
    std::optional<WaitingWrite> waiting_;
    SoundSource answering_ = SoundSource::Nowhere;
    std::optional<EditTime> takenAt_;
};

}  // namespace velmoray

#pragma once
// The one ledger of what the editor asked the instrument and what it answered.
//
// The instrument answers some of what it is sent: a record written to a slot,
// a dump sent to its edit buffer or to its global memory, with its
// data-load reply (23h taken, 24h refused); a request for a sound or a dump
// with that dump. Each such message is a question here, and every answer the
// instrument sends is offered here first: the question it answers takes it,
// once, and tells its asker; an answer no question takes is the instrument's
// own (a dump is an edit it made on its panel, a data-load reply counts for
// nothing).
//
// So that an answer has exactly one question it can answer, two questions
// whose answers look alike (two writes, both answered by a data-load reply;
// two requests answered by a program dump) are never out at once: a question
// asked while one of its kind is out waits here, and is sent (its Send called)
// once the one out is answered or closed. A question asked with a `Replaces`
// key takes the place of one still waiting under the same key (a held arrow
// key: only the last selection's request goes).
//
// A question is open from when its last byte is handed to the port until
// ReplyWait after that byte could have left the cable; an answer read in that
// window is its answer. One not answered by then is closed (overdue), and so is
// one the editor gives up (Close) or whose message the port refused (NotSent):
// nothing answers it any more. Where no answer
// can come at all (RepliesCanCome: the instrument's input is not open), a
// question ends as soon as it is handed, so that it never holds the next one
// of its kind for a whole wait.
//
// The questions: every slot write and dump the instrument answers with its
// data-load reply (LoadReply), the requests for the current program and
// combination (ProgramDump, CombiDump), and every other dump request: a bank's
// slot, a GE, one or all drum kits, the global data (OtherDump, answered by any
// such dump the instrument sends while one is open; the Receive window's chain
// asks one at a time). Not questions: parameter changes, selections and mode
// changes, which the instrument does not answer, and the device inquiry and
// mode request, whose replies are taken whenever they come and wait for nothing.
//
// Time is the output queue's clock (steady microseconds). Expire closes what is
// overdue; the owner calls it when Wake says the next question falls due.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmoray {

using LedgerTime = std::chrono::microseconds;

// What answers a question: kinds whose answers look alike.
enum class AnswerKind {
    LoadReply,    // the data-load reply: 23h taken, 24h refused
    ProgramDump,  // the current program
    CombiDump,    // the current combination
    OtherDump,    // any other dump asked for (global, drum kits, banks...)
};

// The waits the editor gives the instrument, in one place.
namespace Waits {
// An answer comes within this of its question's last byte leaving the cable.
inline constexpr LedgerTime Reply = std::chrono::seconds(2);
}  // namespace Waits

class QuestionLedger {
public:
    using Id = std::uint64_t;
    enum class Ending {
        Answered,  // its answer came
        Overdue,   // no answer within the wait
        GivenUp,   // the editor gave it up (Close), or it never went out
        Replaced,  // a later question with its key took its place before it went
        Unanswerable,  // handed while no answer could come (RepliesCanCome false)
        NotSent,   // its message did not go out whole (the port refused it, or it was cancelled)
    };
    struct Answer {
        Id Question = 0;
        bool Refused = false;  // a data-load reply of 24h
        LedgerTime At{0};      // when it was read
        std::string Why;       // Ending::NotSent: why the message did not go out
    };
    struct Question {
        AnswerKind Kind = AnswerKind::LoadReply;
        std::string What;  // how the editor names it ("Program INT-A1 NAME")
        // Sends its message; the message's notice then calls Handed (or Close
        // when it did not go out). Called at once, or when no question of its
        // kind is out any more.
        std::function<void(Id)> Send;
        // Told once, when it ends: its answer (Ending::Answered) or why not.
        std::function<void(Id, Ending, const Answer&)> Ended;
        std::string Replaces;  // non-empty: takes the place of a waiting one with this key
    };

    // Asks `q`: sent now when no question of its kind is out, else it waits.
    Id Ask(Question q);
    // The question's last byte was handed to the port at `handedAt`; it can
    // leave the cable by `offWireAt`: its window opens.
    void Handed(Id id, LedgerTime handedAt, LedgerTime offWireAt);
    // The editor gives it up (or its message did not go out): it is closed,
    // and nothing answers it any more. A question waiting to go is dropped.
    void Close(Id id);
    // Its message did not go out whole (`why`: the port's reason): it is
    // closed at once and its asker told Ending::NotSent, so that nobody waits
    // for an answer to a question the instrument never heard.
    void NotSent(Id id, std::string why);
    // An answer of `kind` was read at `at`: the open question it answers takes
    // it and is told (refused: a 24h reply). Returns that question, or none:
    // the answer is the instrument's own.
    // `cable`: how long the answer itself takes on the cable; a question takes
    // only an answer that could have left the instrument after it read the
    // question, one that completes no sooner than `cable` after the question
    // was off the wire (0: no more than that it came after the question went).
    std::optional<Id> Take(AnswerKind kind, LedgerTime at, bool refused = false, LedgerTime cable = {});
    // Drops the questions of `kind` still waiting to go under the key
    // `replaces` (told GivenUp): what they would carry is no longer wanted.
    void DropWaiting(AnswerKind kind, const std::string& replaces);
    // Drops every question of `kind` still waiting to go, whatever its key.
    void DropWaiting(AnswerKind kind);
    // Closes every open question whose wait ended by `now`.
    void Expire(LedgerTime now);

    // The question asked last (0: none yet), whatever became of it.
    Id LastAsked() const { return next_ - 1; }
    // `also` is told when `id` ends too, after its asker: someone who did not
    // ask it follows it (the start sequence follows the question its steps
    // asked). Returns false when `id` is not pending (nothing is told).
    using EndedFn = std::function<void(Id, Ending, const Answer&)>;
    bool Follow(Id id, EndedFn also);

    // Whether a question of `kind` is out (sent, or going out, and not ended).
    bool Out(AnswerKind kind) const;
    // Whether `id` is still waiting to go, going out, or open.
    bool Pending(Id id) const;
    // When the next open question falls overdue; none: nothing open.
    std::optional<LedgerTime> NextDue() const;
    // Told when NextDue may have changed: the owner arms its timer to call
    // Expire at that time.
    std::function<void()> Wake;
    // Whether the instrument's answers can reach the editor now (its input is
    // open on it); unset: they can. Asked when a question is handed.
    std::function<bool()> RepliesCanCome;

private:
    struct Entry {
        Id Num = 0;
        Question Q;
        std::vector<EndedFn> Followers{};
        enum class Stage { Waiting, Going, Open } At = Stage::Waiting;
        LedgerTime HandedAt{0}, OffWire{0}, Due{0};
    };
    using Entries = std::deque<Entry>;
    Entries::iterator find(Id id);
    Entries::const_iterator find(Id id) const;
    // Ends `e` and tells its asker; then sends the next waiting question of its kind.
    void end(Entries::iterator e, Ending why, const Answer& answer);
    void end(Entries::iterator e, Ending why);
    void sendNext(AnswerKind kind);
    void woke() const {
        if (Wake) Wake();
    }

    Entries entries_;
    Id next_ = 1;
};

}  // namespace velmoray

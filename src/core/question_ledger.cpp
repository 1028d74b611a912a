/*
 * Keeps questions in the order asked and moves them from Waiting through Going to Open, with one
 * per kind past Waiting at a time. Ask adds an entry, sendNext starts the oldest waiting one of a
 * kind, and Handed opens its time window. Every ending runs through end, which erases the entry,
 * tells the callbacks and starts the next. Callbacks may call back in, so iterators are not kept
 * across them.
 */
#include "core/question_ledger.h"

#include <algorithm>
#include <utility>

namespace velmoray {

QuestionLedger::Entries::iterator QuestionLedger::find(Id id) {
    return std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.Num == id; });
}

QuestionLedger::Entries::const_iterator QuestionLedger::find(Id id) const {
    return std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.Num == id; });
}

QuestionLedger::Id QuestionLedger::Ask(Question q) {
    const Id id = next_++;
    const AnswerKind kind = q.Kind;
    if (!q.Replaces.empty()) {
        const auto older = std::find_if(entries_.begin(), entries_.end(), [&q](const Entry& e) {
            return e.At == Entry::Stage::Waiting && e.Q.Kind == q.Kind && e.Q.Replaces == q.Replaces;
        });
        if (older != entries_.end()) end(older, Ending::Replaced);
    }
    const bool out = Out(kind);
    entries_.push_back(Entry{id, std::move(q)});
    if (!out) sendNext(kind);
    return id;
}

void QuestionLedger::sendNext(AnswerKind kind) {
    // Callbacks run by end may already have asked and sent a question of this kind.
    if (Out(kind)) return;
    const auto waiting = std::find_if(entries_.begin(), entries_.end(),
                                      [kind](const Entry& e) { return e.Q.Kind == kind && e.At == Entry::Stage::Waiting; });
    if (waiting == entries_.end()) return;
    // Marked before Send runs, so a question of the same kind asked from inside it waits.
    waiting->At = Entry::Stage::Going;
    // The id and Send are copied out, since the call may erase the entry that holds them.
    const Id id = waiting->Num;
    // The sender may hand the message on at once (Handed) or refuse it (Close)
    // before it returns: the entry is looked up again by its id each time.
    const std::function<void(Id)> send = waiting->Q.Send;
    if (send) send(id);
    else Close(id);
}

void QuestionLedger::Handed(Id id, LedgerTime handedAt, LedgerTime offWireAt) {
    const auto e = find(id);
    // A notice that comes after the question was closed, or comes twice, changes nothing.
    if (e == entries_.end() || e->At != Entry::Stage::Going) return;
    if (RepliesCanCome && !RepliesCanCome()) {
        end(e, Ending::Unanswerable);
        return;
    }
    e->At = Entry::Stage::Open;
    e->HandedAt = handedAt;
    // Handed at 1000 and off the wire at 33000 gives a Due of 2033000; an offWireAt before
    // handedAt is raised to it.
    e->OffWire = std::max(offWireAt, handedAt);
    e->Due = std::max(offWireAt, handedAt) + Waits::Reply;
    woke();
}

void QuestionLedger::Close(Id id) {
    const auto e = find(id);
    if (e != entries_.end()) end(e, Ending::GivenUp);
}

void QuestionLedger::NotSent(Id id, std::string why) {
    const auto e = find(id);
    if (e == entries_.end()) return;
    Answer answer{id, false, LedgerTime{0}, std::move(why)};
    end(e, Ending::NotSent, answer);
}

void QuestionLedger::DropWaiting(AnswerKind kind, const std::string& replaces) {
    // end erases an entry and runs callbacks, so the search starts afresh each round.
    for (;;) {
        const auto waiting = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.At == Entry::Stage::Waiting && e.Q.Kind == kind && e.Q.Replaces == replaces;
        });
        if (waiting == entries_.end()) return;
        end(waiting, Ending::GivenUp);
    }
}

void QuestionLedger::DropWaiting(AnswerKind kind) {
    for (;;) {
        const auto waiting = std::find_if(entries_.begin(), entries_.end(), [kind](const Entry& e) {
            return e.At == Entry::Stage::Waiting && e.Q.Kind == kind;
        });
        if (waiting == entries_.end()) return;
        end(waiting, Ending::GivenUp);
    }
}

std::optional<QuestionLedger::Id> QuestionLedger::Take(AnswerKind kind, LedgerTime at, bool refused, LedgerTime cable) {
    // An answer read after Due closes its question as overdue here rather than answering it.
    Expire(at);
    const auto open = std::find_if(entries_.begin(), entries_.end(), [kind, at, cable](const Entry& e) {
        // With OffWire 33000 and a cable time of 5000, an answer read at 37000 is passed over and
        // one at 38000 is taken.
        const LedgerTime earliest = cable > LedgerTime{0} ? e.OffWire + cable : e.HandedAt;
        return e.Q.Kind == kind && e.At == Entry::Stage::Open && earliest <= at && at <= e.Due;
    });
    if (open == entries_.end()) return std::nullopt;
    const Id id = open->Num;
    end(open, Ending::Answered, Answer{id, refused, at, {}});
    return id;
}

void QuestionLedger::Expire(LedgerTime now) {
    for (;;) {
        const auto overdue = std::find_if(entries_.begin(), entries_.end(),
                                          [now](const Entry& e) { return e.At == Entry::Stage::Open && now > e.Due; });
        if (overdue == entries_.end()) return;
        end(overdue, Ending::Overdue);
    }
}

void QuestionLedger::end(Entries::iterator e, Ending why) { end(e, why, Answer{}); }

void QuestionLedger::end(Entries::iterator e, Ending why, const Answer& answer) {
    // Out of the ledger before its asker hears of it: the asker may ask again.
    Entry done = std::move(*e);
    entries_.erase(e);
    if (done.Q.Ended) done.Q.Ended(done.Num, why, answer);
    // The followers moved out with the entry, so a callback that changes the ledger cannot disturb
    // this loop.
    for (const EndedFn& also : done.Followers) also(done.Num, why, answer);
    woke();
    // Ending a waiting question frees no place for another; ending one that was Going or Open
    // does.
    if (done.At != Entry::Stage::Waiting) sendNext(done.Q.Kind);
}

bool QuestionLedger::Follow(Id id, EndedFn also) {
    const auto e = find(id);
    // An empty function is turned away here, because end calls followers without testing them.
    if (e == entries_.end() || !also) return false;
    e->Followers.push_back(std::move(also));
    return true;
}

bool QuestionLedger::Out(AnswerKind kind) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [kind](const Entry& e) { return e.Q.Kind == kind && e.At != Entry::Stage::Waiting; });
}

bool QuestionLedger::Pending(Id id) const { return find(id) != entries_.end(); }

// Waiting and Going entries have no Due yet, so only Open ones count, and the earliest wins.
std::optional<LedgerTime> QuestionLedger::NextDue() const {
    std::optional<LedgerTime> due;
    for (const Entry& e : entries_)
        if (e.At == Entry::Stage::Open && (!due || e.Due < *due)) due = e.Due;
    return due;
}

}  // namespace velmoray

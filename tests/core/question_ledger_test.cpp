#include "core/question_ledger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmoray {
namespace {

using namespace std::chrono_literals;
using Ending = QuestionLedger::Ending;

// A ledger whose questions each record what happened to them, and whose
// sender hands each message on when the test says.
struct Ledger {
    QuestionLedger L;
    std::vector<std::string> Log;  // "send A", "A answered", "A refused", "A overdue"...
    std::vector<QuestionLedger::Id> Sent;

    QuestionLedger::Id Ask(const std::string& what, AnswerKind kind = AnswerKind::LoadReply, std::string key = {}) {
        QuestionLedger::Question q;
        q.Kind = kind;
        q.What = what;
        q.Replaces = std::move(key);
        q.Send = [this, what](QuestionLedger::Id id) {
            Log.push_back("send " + what);
            Sent.push_back(id);
        };
        q.Ended = [this, what](QuestionLedger::Id, Ending why, const QuestionLedger::Answer& a) {
            static const char* const names[] = {"answered", "overdue", "given up", "replaced", "unanswerable"};
            Log.push_back(what + " " + (a.Refused ? "refused" : names[static_cast<int>(why)]));
        };
        return L.Ask(std::move(q));
    }
    // The question's last byte handed at `at`, off the cable 0.3 s later.
    void Hand(QuestionLedger::Id id, LedgerTime at) { L.Handed(id, at, at + 300ms); }
};

TEST(QuestionLedger, EachAnswerIsUsedOnceByTheQuestionItAnswers) {
    Ledger t;
    const auto a = t.Ask("A");
    t.Hand(a, 1s);
    // Before its last byte was handed, a reply is not its answer.
    EXPECT_FALSE(t.L.Take(AnswerKind::LoadReply, 900ms));
    // A dump does not answer a write.
    EXPECT_FALSE(t.L.Take(AnswerKind::ProgramDump, 1100ms));
    EXPECT_EQ(t.L.Take(AnswerKind::LoadReply, 1200ms), a);
    // A second reply has no question left to answer: the instrument's own.
    EXPECT_FALSE(t.L.Take(AnswerKind::LoadReply, 1250ms));
    EXPECT_EQ(t.Log, (std::vector<std::string>{"send A", "A answered"}));
}

TEST(QuestionLedger, LookAlikeQuestionsGoOneAtATime) {
    Ledger t;
    const auto a = t.Ask("A");
    const auto p = t.Ask("P", AnswerKind::ProgramDump);  // another kind goes at once
    const auto b = t.Ask("B");                            // waits for A
    EXPECT_EQ(t.Log, (std::vector<std::string>{"send A", "send P"}));
    t.Hand(a, 1s);
    t.Hand(p, 1s);
    // B is not out: the reply is A's, and only then does B go.
    EXPECT_EQ(t.L.Take(AnswerKind::LoadReply, 1500ms, true), a);
    EXPECT_EQ(t.Log, (std::vector<std::string>{"send A", "send P", "A refused", "send B"}));
    EXPECT_TRUE(t.L.Pending(b));
    EXPECT_FALSE(t.L.Pending(a));
}

TEST(QuestionLedger, AQuestionEndsOnceOverdueGivenUpOrReplaced) {
    struct Row {
        const char* name;
        void (*act)(Ledger&, QuestionLedger::Id first);
        std::vector<std::string> log;
    };
    const Row rows[] = {
        {"overdue: the next goes, the late answer is the next's only once it is open",
         [](Ledger& t, QuestionLedger::Id a) {
             t.Hand(a, 1s);
             t.L.Expire(1s + 300ms + Waits::Reply + 1ms);
             EXPECT_FALSE(t.L.Take(AnswerKind::LoadReply, 3400ms));  // B not handed yet
         },
         {"send A", "A overdue", "send B"}},
        {"answered after its wait ended, before the owner's timer told the ledger: overdue all the same",
         [](Ledger& t, QuestionLedger::Id a) {
             t.Hand(a, 1s);
             EXPECT_FALSE(t.L.Take(AnswerKind::LoadReply, 1s + 300ms + Waits::Reply + 1ms));
         },
         {"send A", "A overdue", "send B"}},
        {"given up before its answer: its answer is nobody's",
         [](Ledger& t, QuestionLedger::Id a) {
             t.Hand(a, 1s);
             t.L.Close(a);
         },
         {"send A", "A given up", "send B"}},
        {"its message never went out",
         [](Ledger& t, QuestionLedger::Id a) { t.L.Close(a); },
         {"send A", "A given up", "send B"}},
        {"handed while no answer can come: it holds the next for no wait, and a reply is nobody's",
         [](Ledger& t, QuestionLedger::Id a) {
             t.L.RepliesCanCome = [] { return false; };
             t.Hand(a, 1s);
             EXPECT_FALSE(t.L.Take(AnswerKind::LoadReply, 1200ms));
             EXPECT_FALSE(t.L.NextDue());
         },
         {"send A", "A unanswerable", "send B"}},
        {"the answers can come again: the next is open as ever",
         [](Ledger& t, QuestionLedger::Id a) {
             bool canCome = false;
             t.L.RepliesCanCome = [&canCome] { return canCome; };
             t.Hand(a, 1s);
             canCome = true;
             t.Hand(t.Sent.back(), 2s);
             t.L.RepliesCanCome = {};
             EXPECT_TRUE(t.L.Take(AnswerKind::LoadReply, 2100ms));
         },
         {"send A", "A unanswerable", "send B", "B answered"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Ledger t;
        const auto a = t.Ask("A");
        t.Ask("B");
        row.act(t, a);
        EXPECT_EQ(t.Log, row.log);
    }
}

TEST(QuestionLedger, AWaitingQuestionWithAKeyTakesThePlaceOfTheOneBefore) {
    Ledger t;
    const auto first = t.Ask("A001", AnswerKind::ProgramDump, "selection");
    t.Ask("A002", AnswerKind::ProgramDump, "selection");
    t.Ask("A003", AnswerKind::ProgramDump, "selection");  // A002 never goes
    t.Hand(first, 1s);
    EXPECT_EQ(t.L.Take(AnswerKind::ProgramDump, 1600ms), first);
    EXPECT_EQ(t.Log, (std::vector<std::string>{"send A001", "A002 replaced", "A001 answered", "send A003"}));
}

// A selection drops every request of its kind still waiting, whatever its
// key (GETdump's, a selection's): read after the selection, each would be
// answered with the chosen slot's sound. The one out and other kinds stay.
TEST(QuestionLedger, DroppingAKindDropsEveryWaitingQuestionOfIt) {
    Ledger t;
    const auto out = t.Ask("A001", AnswerKind::ProgramDump, "selection");
    t.Ask("GETdump", AnswerKind::ProgramDump);
    t.Ask("A002", AnswerKind::ProgramDump, "selection");
    t.Ask("B", AnswerKind::CombiDump);
    t.Ask("C", AnswerKind::CombiDump);
    t.L.DropWaiting(AnswerKind::ProgramDump);
    EXPECT_TRUE(t.L.Pending(out));
    t.Hand(out, 1s);
    EXPECT_EQ(t.L.Take(AnswerKind::ProgramDump, 1600ms), out);
    EXPECT_EQ(t.Log, (std::vector<std::string>{"send A001", "send B", "GETdump given up", "A002 given up",
                                               "A001 answered"}));
}

// An answer whose own last byte needs `cable` on the wire is a question's only
// when it completes that long after the question was off the wire: one that
// completes sooner had left the instrument before it read the question.
TEST(QuestionLedger, AnAnswerCompletesItsOwnCableTimeAfterTheQuestionLeft) {
    Ledger t;
    const auto a = t.Ask("A001", AnswerKind::ProgramDump);
    t.Hand(a, 1s);  // off the wire at 1.3 s
    EXPECT_FALSE(t.L.Take(AnswerKind::ProgramDump, 1500ms, false, 300ms));
    EXPECT_EQ(t.L.Take(AnswerKind::ProgramDump, 1600ms, false, 300ms), a);
}

TEST(QuestionLedger, AnAskerMayAskAgainWhenItHearsTheEnd) {
    // A transmit sends its next record when the reply to the last came.
    QuestionLedger l;
    int sent = 0;
    std::function<void()> ask = [&] {
        QuestionLedger::Question q;
        q.Send = [&](QuestionLedger::Id id) {
            ++sent;
            l.Handed(id, LedgerTime{sent * 1000}, LedgerTime{sent * 1000});
        };
        q.Ended = [&](QuestionLedger::Id, Ending why, const QuestionLedger::Answer&) {
            if (why == Ending::Answered && sent < 3) ask();
        };
        l.Ask(std::move(q));
    };
    ask();
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(l.Take(AnswerKind::LoadReply, LedgerTime{i * 1000 + 500}));
    EXPECT_EQ(sent, 3);
    EXPECT_FALSE(l.Out(AnswerKind::LoadReply));
    EXPECT_FALSE(l.NextDue());
}

TEST(QuestionLedger, AFollowerHearsTheEndOfTheLastQuestionAskedAfterItsAsker) {
    Ledger t;
    EXPECT_EQ(t.L.LastAsked(), 0u);
    const auto a = t.Ask("A", AnswerKind::ProgramDump);
    const auto b = t.Ask("B", AnswerKind::ProgramDump);  // waits for A
    EXPECT_EQ(t.L.LastAsked(), b);
    std::vector<std::string> followed;
    for (const auto id : {a, b})
        EXPECT_TRUE(t.L.Follow(id, [&followed, id, a](QuestionLedger::Id ended, Ending why, const QuestionLedger::Answer&) {
            EXPECT_EQ(ended, id);
            followed.push_back(std::string(id == a ? "A " : "B ") + (why == Ending::Answered ? "answered" : "overdue"));
        }));
    t.Hand(a, 1s);
    EXPECT_EQ(t.L.Take(AnswerKind::ProgramDump, 1200ms), a);
    t.Hand(b, 2s);
    t.L.Expire(5s);
    EXPECT_EQ(t.Log, (std::vector<std::string>{"send A", "A answered", "send B", "B overdue"}));
    EXPECT_EQ(followed, (std::vector<std::string>{"A answered", "B overdue"}));
    // One ended is followed no more.
    EXPECT_FALSE(t.L.Follow(a, [](QuestionLedger::Id, Ending, const QuestionLedger::Answer&) { ADD_FAILURE(); }));
}

}  // namespace
}  // namespace velmoray

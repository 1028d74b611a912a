// A bank transmit on real JACK ports cut by the instrument's program going
// away at a random point (killed, or quitting), compared with what the
// stand-in instrument logged whole (real_road.h): the record the editor names
// as not sent is the first the instrument did not take whole, or the one
// before it, only where its reply to that one could not come or no reply can
// (nothing connected to the editor's input); never a later one. A program
// connected to the editor's output as well (a monitor) changes nothing.
// Each round runs on a server of its own; where none can start it says why
// and skips. tests/transfer/transmit_rounds.sh runs many such rounds for a table.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "transfer/real_road.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

struct Round {
    const char* name;
    ServerKind kind;
    bool replies, monitor;
    int signal;
};

void PrintTo(const Round& round, std::ostream* os) { *os << round.name; }

class RealRoadKilled : public ::testing::TestWithParam<Round> {};

}  // namespace

TEST_P(RealRoadKilled, AnInstrumentKilledDuringABankTransmitIsNamedFromTheFirstRecordItMissed) {
    const Round& round = GetParam();
    std::mt19937 random(std::random_device{}());
    CutTransmit cut;
    cut.Kind = round.kind;
    cut.Replies = round.replies;
    cut.Monitor = round.monitor;
    cut.Signal = round.signal;
    cut.KillAfter = std::uniform_int_distribution<int>(2, 10)(random);
    cut.KillDelay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 150)(random));
    const CutResult result = RunCutTransmit(cut);
    if (result.Problem.rfind("no JACK server can start here", 0) == 0) GTEST_SKIP() << result.Problem;
    ASSERT_EQ(result.Problem, "");
    ASSERT_FALSE(result.Closed) << "the run ended as if all went";
    SCOPED_TRACE("ended after " + std::to_string(cut.KillAfter) + " records taken and " +
                 std::to_string(cut.KillDelay.count()) + " ms");
    EXPECT_EQ(NamedRightly(result.Named, result.Log, round.replies), "") << result.Status;
    EXPECT_EQ(result.Sent, result.Named - 1);
    EXPECT_EQ(result.StatA, result.Status);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, RealRoadKilled,
    ::testing::Values(Round{"JackDefaultsRepliesMonitor", ServerKind::JackDefaults, true, true, SIGKILL},
                      Round{"JackDefaultsReplies", ServerKind::JackDefaults, true, false, SIGKILL},
                      Round{"PatientMonitor", ServerKind::Patient, false, true, SIGKILL},
                      Round{"PatientRepliesMonitorQuits", ServerKind::Patient, true, true, SIGTERM}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A bank transmit to an instrument that answers in its own way: it refuses
// records (its data-load error), stops answering, answers late or twice, or
// does not answer at all while the instrument goes away at the end.
struct Answering {
    const char* name;
    ServerKind kind;
    std::vector<std::string> modes;  // the stand-in's commands
    bool sync;
    bool again;  // Start again after the first run stopped (againAfter): the second run is told
    int named;   // the record named as not sent
    const char* why;
    int killAfter = 0;  // the instrument is killed once it took this many (0: never)
    bool answers = true;
    bool replies = true;
    int records = SlotsPerBank;  // the records of the bank (from A1)
    bool cablePace = false;
    std::chrono::milliseconds againAfter{1000};
    // The record named may be as late as this one (0: exactly `named`) where
    // a reply the instrument sends late may fall inside the window of a
    // record it took whole: that record is then told taken, and the next is
    // named; what the instrument did not take is never told sent.
    int namedLatest = 0;
    // Where no reply can come the record named may be one before `named`
    // (one that did arrive), never a later one.
    bool canAnswer() const { return answers && replies; }
};

void PrintTo(const Answering& row, std::ostream* os) { *os << row.name; }

class RealRoadReplies : public ::testing::TestWithParam<Answering> {};

}  // namespace

TEST_P(RealRoadReplies, TheRunNamesTheRecordTheInstrumentDidNotTake) {
    const Answering& row = GetParam();
    CutTransmit cut;
    cut.Kind = row.kind;
    cut.Modes = row.modes;
    cut.Sync = row.sync;
    cut.KillAfter = row.killAfter;
    cut.Answers = row.answers;
    cut.Replies = row.replies;
    cut.Records = row.records;
    cut.CablePace = row.cablePace;
    if (row.again) cut.Again = row.againAfter;
    const CutResult result = RunCutTransmit(cut);
    if (result.Problem.rfind("no JACK server can start here", 0) == 0) GTEST_SKIP() << result.Problem;
    ASSERT_EQ(result.Problem, "");
    ASSERT_FALSE(result.Closed) << "the run ended as if all went";
    if (!row.canAnswer()) {
        // Nothing can answer: the first record not taken whole, or the one before it.
        EXPECT_EQ(NamedRightly(result.Named, result.Log, false), "") << result.Status;
        EXPECT_LE(result.Named, row.named);
        EXPECT_TRUE(result.Status.ends_with(std::string(" (") + row.why + ")")) << result.Status;
    } else if (row.namedLatest != 0) {
        EXPECT_GE(result.Named, row.named) << result.Status;
        EXPECT_LE(result.Named, row.namedLatest) << result.Status;
        EXPECT_GE(result.Log.Whole, result.Named - 1) << "a record told sent that the instrument did not take whole";
        EXPECT_EQ(result.Status, "Not sent: Program INT-A" + std::to_string(result.Named) +
                                     " MINE and the records after it (" + row.why + ")")
            << (row.again ? "first run: " + result.FirstStatus : std::string());
    } else {
        EXPECT_EQ(result.Status, "Not sent: Program INT-A" + std::to_string(row.named) +
                                     " MINE and the records after it (" + row.why + ")")
            << (row.again ? "first run: " + result.FirstStatus : std::string());
    }
    EXPECT_EQ(result.Sent, result.Named - 1);
    EXPECT_EQ(result.StatA, result.Status);
    // An answer that stops is told within the reply wait, whatever the pacing.
    if (row.why == std::string(BulkTransmit::NotAnsweredText) && !row.again) {
        EXPECT_LT(result.StoppedAfterLastTaken, std::chrono::duration<double>(BulkTransmit::ReplyWait).count() + 1.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, RealRoadReplies,
    ::testing::Values(
        Answering{"JackDefaultsRefusesEveryRecord", ServerKind::JackDefaults, {"answer refuse"}, false, false, 1,
                  BulkTransmit::RefusedText},
        Answering{"PatientRefusesEveryRecordSync", ServerKind::Patient, {"answer refuse"}, true, false, 1,
                  BulkTransmit::RefusedText},
        Answering{"PatientRefusesTheThirdRecord", ServerKind::Patient, {"answer refuse 3"}, false, false, 3,
                  BulkTransmit::RefusedText},
        Answering{"JackDefaultsRefusesTheThirdRecordSync", ServerKind::JackDefaults, {"answer refuse 3"}, true, false,
                  3, BulkTransmit::RefusedText},
        Answering{"JackDefaultsStopsAnsweringSync", ServerKind::JackDefaults, {"answer stop 5"}, true, false, 6,
                  BulkTransmit::NotAnsweredText},
        // The sixth record answered 4 s late, none after it. The first run
        // stops once that answer is overdue (2 s), and the second run's first
        // record waits for nothing: the late answer comes while no record is
        // open and counts for nothing when the user starts again 3 s later,
        // so the second run names its first record...
        Answering{"PatientALateReplyFromTheRunBefore", ServerKind::Patient, {"answer late 4000 6", "answer stop 6"},
                  false, true, 1, BulkTransmit::NotAnsweredText, 0, true, true, SlotsPerBank, false,
                  std::chrono::milliseconds(3000)},
        // ...but one second later it may fall inside the window of the second
        // run's first record, which the instrument took whole: it cannot be
        // told from that record's own answer, so that record counts as taken
        // and the second is named (nothing the instrument did not take is
        // told sent).
        Answering{"PatientALateReplyInTheNextRunsFirstWindow", ServerKind::Patient,
                  {"answer late 4000 6", "answer stop 6"}, false, true, 1, BulkTransmit::NotAnsweredText, 0, true, true,
                  SlotsPerBank, false, std::chrono::milliseconds(1000), 2},
        Answering{"JackDefaultsDoubledRepliesSync", ServerKind::JackDefaults, {"answer twice", "answer stop 4"}, true,
                  false, 5, BulkTransmit::NotAnsweredText},
        // The first record cut on its way with no xrun told (as PipeWire
        // does) and never answered, every later one answered: the first
        // reply shows the instrument answers, and the first record without
        // one is named, never a later one.
        Answering{"JackDefaultsFirstRecordCutTheRestAnswered", ServerKind::JackDefaults, {"cut drop 1 0"}, false, false,
                  1, BulkTransmit::NotAnsweredText},
        // Nothing connected to the editor's input: a record cut in an xrun
        // (the instrument makes the server tell of one) is never counted, nor
        // one after it; at the end of a run the last records are waited for.
        Answering{"JackDefaultsSilentCutFifthRecord", ServerKind::JackDefaults, {"cut drop 5"}, false, false, 5,
                  BulkTransmit::XrunText, 0, false, false},
        // At a cable's pace the record cut goes out piece by piece, the one
        // before it long known taken: the news of the xrun comes only at the
        // run's end (JACK1 tells at the end of the instrument's stall).
        Answering{"PatientSilentCutLastRecord", ServerKind::Patient, {"cut repeat 8 1500"}, false, false, 8,
                  BulkTransmit::XrunText, 0, false, false, 8, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A bank transmit on real JACK ports cut by the instrument's program going
// away at a random point (killed, or quitting), compared with what the
// stand-in instrument logged whole (real_road.h): the record the editor names
// as not sent is the first the instrument did not take whole, or, only where
// its reply to the one before could not come, that one; without its replies
// (nothing connected to the editor's input) never a later one. A program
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

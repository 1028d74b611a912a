// Many rounds of a program bank transmit cut by the instrument's program
// killed (kill -9) at a random point (real_road.h), with and without a monitor
// on the editor's output, for a table (not part of the suite:
// transmit_rounds.sh runs it on JACK1 with its defaults and on JACK2).
//
//   transmit_rounds [--rounds N (20)] [--server jack|installed|patient] [--pace test|cable] [--replies yes|no]
//                   [--seed S] [--label TEXT]
//
// One line per round: the round, whether a monitor was on the output, when
// the instrument was killed (records it had taken whole when the kill was
// set, then milliseconds, and seconds into the run), the records it took whole
// and those whose reply surely left it, the record the editor named, Sent(),
// and the verdict: "first" (the first record not taken whole), "one before
// (its reply could not come)", or "WRONG". Exit status 1 when any round was wrong.

#include <cstdio>
#include <random>
#include <string>

#include "transfer/real_road.h"

using namespace velmoray::testing;

int main(int argc, char** argv) {
    int rounds = 20;
    unsigned seed = std::random_device{}();
    CutTransmit cut;
    std::string label = "JACK";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--rounds") rounds = std::atoi(v.c_str());
        else if (a == "--server")
            cut.Kind = v == "patient" ? ServerKind::Patient : v == "installed" ? ServerKind::AsInstalled : ServerKind::JackDefaults;
        else if (a == "--pace") cut.CablePace = v == "cable";
        else if (a == "--replies") cut.Replies = v != "no";
        else if (a == "--seed") seed = static_cast<unsigned>(std::stoul(v));
        else if (a == "--label") label = v;
    }
    std::mt19937 random(seed);
    // At a cable's pace a program takes 0.3 s and its pause 0.2 s; at the test's pace the pause alone.
    const int records = cut.CablePace ? 40 : 60;
    const int withinMs = cut.CablePace ? 500 : 210;
    std::printf("%s, server %s, %s pace, %s; seed %u\n", label.c_str(), KindName(cut.Kind),
                cut.CablePace ? "cable" : "test", cut.Replies ? "the instrument's replies come" : "no replies", seed);
    std::printf("%5s  %-7s %-14s %6s  %5s %8s %5s %4s  %s\n", "round", "monitor", "killed after", "at s", "whole",
                "answered", "named", "sent", "verdict");
    bool all = true;
    for (int round = 1; round <= 2 * rounds; ++round) {
        cut.Monitor = round % 2 == 0;
        cut.KillAfter = std::uniform_int_distribution<int>(1, records)(random);
        cut.KillDelay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, withinMs - 1)(random));
        const CutResult r = RunCutTransmit(cut);
        const std::string when = std::to_string(cut.KillAfter) + " + " + std::to_string(cut.KillDelay.count()) + " ms";
        if (!r.Problem.empty()) {
            std::printf("%5d  %-7s %-14s  %s\n", round, cut.Monitor ? "yes" : "no", when.c_str(), r.Problem.c_str());
            all = false;
            continue;
        }
        const std::string wrong = NamedRightly(r.Named, r.Log, cut.Replies);
        const bool consistent = r.Sent == r.Named - 1 && r.StatA == r.Status;
        const std::string verdict = !wrong.empty()          ? "WRONG: " + wrong
                                    : !consistent           ? "WRONG: Sent() " + std::to_string(r.Sent) + ", " + r.StatA
                                    : r.Named == r.Log.Whole + 1 ? "first"
                                                            : "one before (its reply could not come)";
        all = all && wrong.empty() && consistent;
        std::printf("%5d  %-7s %-14s %6.2f  %5d %8d   A%-3d %4d  %s\n", round, cut.Monitor ? "yes" : "no", when.c_str(),
                    r.KilledAfter, r.Log.Whole, r.Log.Answered, r.Named, r.Sent, verdict.c_str());
        std::fflush(stdout);
    }
    return all ? 0 : 1;
}

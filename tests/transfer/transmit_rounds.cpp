// Many rounds of a program bank transmit cut by the instrument's program
// killed (kill -9) at a random point (real_road.h), with and without a monitor
// on the editor's output, for a table (not part of the suite:
// transmit_rounds.sh runs it on JACK1 as installed and on JACK2).
//
//   transmit_rounds [--rounds N (20)] [--server jack|installed|patient] [--pace test|cable]
//                   [--replies yes|no] [--answers yes|no] [--cut none|drop|repeat]
//                   [--seed S] [--label TEXT]
//   transmit_rounds --whole-bank yes [--rounds N] [--server ...] [--pace ...] [--label TEXT]
//
// --replies no leaves the editor's input unconnected; --answers no makes the
// instrument silent (its output still connected); --cut has the instrument
// take one record in the middle of the run cut, one piece of it dropped or
// taken twice, as JACK does in an xrun (the instrument makes the server tell
// every client of an xrun then).
//
// One line per round: the round, whether a monitor was on the output, when
// the instrument was killed (records it had taken whole when the kill was
// set, then milliseconds, and seconds into the run), the record cut (if any),
// the records it took whole, those whose reply surely left it and those it
// took cut, the record the editor named, Sent(), and the verdict: "first"
// (the first record not taken whole), "one before (its reply could not
// come)" or "(no reply can come)", or "WRONG". Exit status 1 when any round
// was wrong.
//
// With --whole-bank yes each of N rounds is a whole bank sent to an instrument
// that answers every record and is never killed: one line per round with the
// records the editor named sent, those the instrument took whole, its replies
// that surely left it, those the editor took whole and those that came to it
// as no one whole message, the verdict ("ok": every record named sent was
// taken whole, every reply taken) and the machine's load at the round's end.

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "transfer/real_road.h"

using namespace velmoray::testing;

namespace {

std::string Load() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Whole bank transmits, never cut: every record named sent taken whole, no reply lost.
int WholeBanks(CutTransmit cut, int rounds, const std::string& label) {
    cut.KillAfter = 0;
    std::printf("%s, server %s, %s pace, whole bank transmits to an instrument that answers every record\n",
                label.c_str(), KindName(cut.Kind), cut.CablePace ? "cable" : "test");
    std::printf("%5s  %5s %5s %7s %7s %4s  %-28s %s\n", "round", "sent", "whole", "replies", "taken", "odd",
                "verdict", "load");
    bool all = true;
    for (int round = 1; round <= rounds; ++round) {
        const CutResult r = RunCutTransmit(cut);
        if (!r.Problem.empty()) {
            std::printf("%5d  %s\n", round, r.Problem.c_str());
            all = false;
            continue;
        }
        std::string wrong;
        if (r.Sent > r.Log.Whole) wrong = "a record named sent was not taken whole";
        else if (r.RepliesTaken != r.Log.Answered) wrong = "replies lost";
        else if (r.OddTaken > 0) wrong = "replies came cut or glued";
        else if (!r.Closed) wrong = "stopped: " + r.Status;
        all = all && wrong.empty();
        std::printf("%5d  %5d %5d %7d %7d %4d  %-28s %s\n", round, r.Sent, r.Log.Whole, r.Log.Answered, r.RepliesTaken,
                    r.OddTaken, wrong.empty() ? "ok" : ("WRONG: " + wrong).c_str(), Load().c_str());
        // Where it went wrong: what the instrument told besides records taken
        // whole and answered (a record cut or repeated, pieces taken without
        // their start, an xrun), else its last lines.
        if (!wrong.empty()) {
            const std::string record = "sysex " + std::to_string(velmoray::RxLength::PcmSlotDump) + " 72 ";
            std::vector<std::string> odd;
            for (const std::string& line : r.InstrumentLines)
                if (!line.starts_with("answered 23") && !line.starts_with(record)) odd.push_back(line);
            const std::vector<std::string>& all = r.InstrumentLines;
            if (odd.empty()) odd.assign(all.size() > 4 ? all.end() - 4 : all.begin(), all.end());
            for (std::size_t i = 0; i < odd.size() && i < 12; ++i) std::printf("         | %s\n", odd[i].c_str());
        }
        std::fflush(stdout);
    }
    return all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    bool wholeBank = false;
    unsigned seed = std::random_device{}();
    CutTransmit cut;
    std::string label = "JACK", cutHow = "none";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--rounds") rounds = std::atoi(v.c_str());
        else if (a == "--server")
            cut.Kind = v == "patient" ? ServerKind::Patient : v == "installed" ? ServerKind::AsInstalled : ServerKind::JackDefaults;
        else if (a == "--pace") cut.CablePace = v == "cable";
        else if (a == "--replies") cut.Replies = v != "no";
        else if (a == "--answers") cut.Answers = v != "no";
        else if (a == "--cut") cutHow = v;
        else if (a == "--seed") seed = static_cast<unsigned>(std::stoul(v));
        else if (a == "--label") label = v;
        else if (a == "--whole-bank") wholeBank = v == "yes";
    }
    if (wholeBank) return WholeBanks(cut, rounds, label);
    std::mt19937 random(seed);
    // At a cable's pace a program takes 0.3 s and its pause 0.2 s; at the test's pace the pause alone.
    // A silent instrument on JACK gets a record about every 1.3 s (each waits for the last to be confirmed).
    const int records = !cut.Answers ? 30 : cut.CablePace ? 40 : 60;
    const int withinMs = cut.CablePace ? 500 : 210;
    const bool canAnswer = cut.Replies && cut.Answers;
    std::printf("%s, server %s, %s pace, %s, %s, cut: %s; seed %u\n", label.c_str(), KindName(cut.Kind),
                cut.CablePace ? "cable" : "test", cut.Replies ? "the editor's input connected" : "no input",
                cut.Answers ? "the instrument answers" : "a silent instrument", cutHow.c_str(), seed);
    std::printf("%5s  %-7s %-14s %6s %4s  %5s %8s %3s %5s %4s  %s\n", "round", "monitor", "killed after", "at s", "cut",
                "whole", "answered", "cut", "named", "sent", "verdict");
    bool all = true;
    for (int round = 1; round <= 2 * rounds; ++round) {
        cut.Monitor = round % 2 == 0;
        cut.KillAfter = std::uniform_int_distribution<int>(1, records)(random);
        cut.KillDelay = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, withinMs - 1)(random));
        int cutRecord = 0;
        cut.Modes.clear();
        if (cutHow != "none") {
            // A record in the middle of what goes out before the kill (or later, when it is early).
            cutRecord = std::uniform_int_distribution<int>(2, std::max(3, cut.KillAfter + 2))(random);
            cut.Modes.push_back("cut " + cutHow + " " + std::to_string(cutRecord));
        }
        const CutResult r = RunCutTransmit(cut);
        const std::string when = std::to_string(cut.KillAfter) + " + " + std::to_string(cut.KillDelay.count()) + " ms";
        const std::string cutText = cutRecord > 0 ? "A" + std::to_string(cutRecord) : "-";
        if (!r.Problem.empty()) {
            std::printf("%5d  %-7s %-14s  %s\n", round, cut.Monitor ? "yes" : "no", when.c_str(), r.Problem.c_str());
            all = false;
            continue;
        }
        const std::string wrong = r.Closed ? (r.Log.Whole == 128 ? std::string() : "ended as if all went")
                                           : NamedRightly(r.Named, r.Log, canAnswer);
        const bool consistent = r.Closed || (r.Sent == r.Named - 1 && r.StatA == r.Status);
        const std::string verdict = !wrong.empty()                ? "WRONG: " + wrong
                                    : !consistent                 ? "WRONG: Sent() " + std::to_string(r.Sent) + ", " + r.StatA
                                    : r.Closed                    ? "all went"
                                    : r.Named == r.Log.Whole + 1  ? "first"
                                    : canAnswer                   ? "one before (its reply could not come)"
                                                                  : "one before (no reply can come)";
        all = all && wrong.empty() && consistent;
        std::printf("%5d  %-7s %-14s %6.2f %4s  %5d %8d %3d   A%-3d %4d  %s\n", round, cut.Monitor ? "yes" : "no",
                    when.c_str(), r.KilledAfter, cutText.c_str(), r.Log.Whole, r.Log.Answered, r.Log.Cut, r.Named,
                    r.Sent, verdict.c_str());
        std::fflush(stdout);
    }
    return all ? 0 : 1;
}

// Many rounds of what takes the editor's MIDI ports away, each followed by a
// look at whether the editor is back on line by itself, for a table (not part
// of the suite: real_ports_rounds.sh runs it at a light load and with every
// core busy, on JACK1, JACK2 or PipeWire's JACK).
//
//   real_ports_rounds [--rounds N (20)] [--load LABEL (light)] [--server defaults|patient|installed]
//                     [--cases term,kill,drop,failed-open,two-editors,server-kill]
//
// One line per round: round, how, load, whether the editor's input and output
// were connected to the instrument again, whether bytes went through both
// ways, how many times the instrument was put on the header's slot since the
// event (its start sequence: the selection, then the request for the sound,
// exactly once, unless the instrument did not answer it), whether the status
// line said the instrument does not answer, and the seconds from the event's
// end until bytes went through. The exit status is 1 when any round did not
// come back, or put the instrument on its slot other than once without the
// status line saying it did not answer.

#include <jack/jack.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/real_ports_rig.h"
#include "transfer/midi_road.h"

using namespace velmoray::testing;

namespace {

struct Row {
    bool in = false, out = false, bytes = false;
    int starts = 0;
    double seconds = 0;
    bool notAnswered = false;  // the status line said the instrument does not answer
    bool Ok() const { return in && out && bytes && (starts == 1 || (starts > 1 && notAnswered)); }
};

std::string yes(bool b) { return b ? "yes" : "NO"; }

// Waits until the editor is connected both ways to `synth` and bytes go
// through, timed from now; then counts the start sequences `synth` heard from
// its line `from` on, once a second more has passed for a late one (more when
// the editor follows a sequence not answered yet), and reads whether the
// editor's status line from its line `told` on said the instrument does not answer.
Row Back(ProgramsRig& rig, Instrument& synth, int note, std::size_t from, EditorProgram* editor = nullptr,
         std::size_t told = 0) {
    const auto start = ProgramClock::now();
    Row row;
    WaitUntil([&] { return rig.ConnectedBothWays(synth); }, 15s);
    row.bytes = rig.BytesGoThrough(synth, note, 10s);
    row.seconds = std::chrono::duration<double>(ProgramClock::now() - start).count();
    row.in = rig.EditorPortsAt(synth.Out()).size() == 1;
    row.out = rig.EditorPortsAt(synth.In()).size() == 1;
    std::this_thread::sleep_for(1s);
    row.starts = rig.StartSequencesHeard(synth, from);
    if (editor) {
        // A sequence sent again is followed for a few more seconds.
        if (row.starts > 1) std::this_thread::sleep_for(10s);
        row.starts = rig.StartSequencesHeard(synth, from);
        for (const std::string& line : editor->StatusLines(told))
            row.notAnswered = row.notAnswered || line.find(velmoray::StartNotAnsweredText) != std::string::npos;
    }
    return row;
}

class Rounds {
public:
    Rounds(std::string load, ServerKind kind) : load_(std::move(load)), kind_(kind) {}

    bool Run(const std::string& how, int rounds) {
        ProgramsRig rig;
        if (!rig.SetUpRig("rounds-" + how, kind_, how == "failed-open" ? 16 : 0)) {
            std::printf("%s: no server: %s\n", how.c_str(), rig.server->Why().c_str());
            return false;
        }
        Instrument* synth = &rig.StartProgram("synth");
        EditorProgram* editor = &rig.StartEditor();
        if (const std::string problem = rig.ChooseAndEnable(*editor, *synth); !problem.empty()) {
            std::printf("%s: %s\n", how.c_str(), problem.c_str());
            return false;
        }
        if (how == "two-editors") return twoEditors(rig, rounds);
        if (how == "server-kill") return serverKilled(rig, *editor, rounds);
        if (how == "failed-open") {
            editor->Quit();
            rig.editors.clear();
        }
        bool all = true;
        for (int round = 1; round <= rounds; ++round) {
            std::string note;
            // What the editor says from here on (in a failed open, a new editor says all).
            std::size_t told = how == "failed-open" ? 0 : editor->LineCount();
            // What the instrument hears from here on (a restarted one: all).
            std::size_t heard = synth->LineCount();
            if (how == "term" || how == "kill") {
                heard = 0;
                synth = &rig.Restart(*synth, how == "term" ? SIGTERM : SIGKILL);
            } else if (how == "drop") {
                const int held = editor->HoldInJackFunction(reinterpret_cast<void*>(&jack_port_get_buffer), 2s);
                note = held > 0 ? "" : " (no cycle held)";
            } else if (how == "failed-open") {
                Instrument& filler = rig.StartProgram("filler", {"--fill"});
                editor = &rig.StartEditor("editor");
                const bool failed = editor->Errors().find("could not be set!") != std::string::npos;
                note = failed ? "" : " (the open did not fail)";
                filler.End();
                rig.Forget(filler);
            }
            const Row row = Back(rig, *synth, 0x20 + round, heard, editor, told);
            all = all && row.Ok();
            print(round, how, row, note);
            if (!row.Ok())
                std::printf("       %s; the instrument heard: %s\n", rig.Saw(*editor, *synth, told).c_str(),
                            Joined(synth->LinesFrom(heard), " / ").c_str());
            if (how == "failed-open") {
                editor->Quit();
                rig.editors.clear();
            }
        }
        rig.TearDownRig();
        return all;
    }

private:
    bool twoEditors(ProgramsRig& rig, int rounds) {
        Instrument* b = &rig.StartProgram("synth-b");
        EditorProgram& second = rig.StartEditor("second");
        if (const std::string problem = rig.ChooseAndEnable(second, *b); !problem.empty()) {
            std::printf("two-editors: %s\n", problem.c_str());
            return false;
        }
        bool all = true;
        for (int round = 1; round <= rounds; ++round) {
            rig.patchbay.Leave();
            rig.server->Stop(round % 2 ? SIGKILL : SIGTERM);
            if (!startAgain(rig)) return false;
            Instrument& a = rig.StartProgram("synth");
            b = &rig.StartProgram("synth-b");
            const auto start = ProgramClock::now();
            const Row ra = Back(rig, a, 0x20 + round, 0), rb = Back(rig, *b, 0x40 + round, 0);
            // Each instrument put on its slot once: the row shows the other count where one is not 1.
            Row both{ra.in && rb.in, ra.out && rb.out, ra.bytes && rb.bytes, ra.starts != 1 ? ra.starts : rb.starts,
                     std::chrono::duration<double>(ProgramClock::now() - start).count()};
            all = all && both.Ok();
            print(round, round % 2 ? "two-editors, server killed" : "two-editors, server stopped", both, "");
        }
        rig.TearDownRig();
        return all;
    }
    // Once the instruments' programs ended with their server, the server started
    // again a second later (false, and said why, when it does not start).
    static bool startAgain(ProgramsRig& rig) {
        WaitUntil([&] { return std::none_of(rig.programs.begin(), rig.programs.end(),
                                            [](const auto& p) { return p->Running(); }); },
                  10s);
        std::this_thread::sleep_for(1s);
        rig.programs.clear();
        if (rig.server->Start()) return true;
        std::printf("the server did not start again: %s\n", rig.server->Why().c_str());
        return false;
    }
    // The server killed under one editor and started again a second later with
    // the instrument: the editor says it works off-line, and is back by itself.
    // The note gives the seconds from the kill until the status line said so.
    bool serverKilled(ProgramsRig& rig, EditorProgram& editor, int rounds) {
        bool all = true;
        for (int round = 1; round <= rounds; ++round) {
            const std::size_t told = editor.LineCount();
            rig.patchbay.Leave();
            const auto killed = ProgramClock::now();
            rig.server->Stop(SIGKILL);
            const auto offLine = [&] {
                for (const std::string& line : editor.StatusLines(told))
                    if (line.find("working off-line") != std::string::npos) return true;
                return false;
            };
            const bool said = WaitUntil(offLine, 10s);
            const double saidAfter = std::chrono::duration<double>(ProgramClock::now() - killed).count();
            if (!startAgain(rig)) return false;
            Instrument& synth = rig.StartProgram("synth");
            const Row row = Back(rig, synth, 0x20 + round, 0, &editor, told);
            all = all && row.Ok() && said;
            char note[64];
            std::snprintf(note, sizeof note, said ? " (off-line told after %.2f s)" : " (off-line NOT told)", saidAfter);
            print(round, "server killed", row, note);
            if (!row.Ok() || !said)
                std::printf("       %s; the instrument heard: %s\n", rig.Saw(editor, synth, told).c_str(),
                            Joined(synth.LinesFrom(0), " / ").c_str());
        }
        rig.TearDownRig();
        return all;
    }
    void print(int round, const std::string& how, const Row& row, const std::string& note) {
        std::printf("%5d  %-28s %-6s %-4s %-4s %-6s %5d %-10s %6.2f%s\n", round, how.c_str(), load_.c_str(),
                    yes(row.in).c_str(), yes(row.out).c_str(), yes(row.bytes).c_str(), row.starts,
                    row.notAnswered ? "not answered" : "-", row.seconds, note.c_str());
        std::fflush(stdout);
    }

    std::string load_;
    ServerKind kind_;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    std::string load = "light", cases = "term,kill,drop,failed-open,two-editors";
    ServerKind kind = ServerKind::JackDefaults;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--rounds") rounds = std::atoi(v.c_str());
        else if (a == "--load") load = v;
        else if (a == "--cases") cases = v;
        else if (a == "--server")
            kind = v == "patient" ? ServerKind::Patient : v == "installed" ? ServerKind::AsInstalled : ServerKind::JackDefaults;
    }
    std::printf("server: %s %s\n%5s  %-28s %-6s %-4s %-4s %-6s %5s %-10s %6s\n", FlavourName(TestJack()),
                KindName(kind), "round", "how", "load", "in", "out", "bytes", "start", "told", "s");
    Rounds table(load, kind);
    bool all = true;
    std::istringstream list(cases);
    for (std::string how; std::getline(list, how, ',');) all = table.Run(how, rounds) && all;
    return all ? 0 : 1;
}

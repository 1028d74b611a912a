#pragma once
// A JACK server of the test's own with the editor program and other JACK
// programs on it, each a process of its own (real_ports_programs.h), and what
// the tests and the long rounds (real_ports_rounds.cpp) do with them: choose
// the instrument in the editor, see what JACK connected, send bytes through.

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/real_ports_programs.h"
#include "midi/jack_server.h"

namespace velmoray::testing {

inline std::string Joined(const std::vector<std::string>& all, const char* between = ", ") {
    std::string s;
    for (const std::string& one : all) s += (s.empty() ? "" : between) + one;
    return s;
}

inline std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramsRig {
public:
    // A folder and a server of `kind` (with room for `portMax` ports; 0: JACK's
    // own limit); false, with the server's Why(), when none could start.
    bool SetUpRig(const std::string& name, ServerKind kind, int portMax = 0) {
        dir = std::filesystem::temp_directory_path() / ("velmoray-programs-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        server = std::make_unique<JackServer>("velmoray-programs", JackServer::FirstFreeName{}, kind, portMax);
        return server->Why().empty();
    }
    // What JACK's thread did inside the process callback of the editors this
    // rig started that it must never do (their cycle guard's lines); "" when nothing.
    // A long callback is no fault where the test held an editor on purpose.
    std::string CycleFaults() const {
        const bool held = std::any_of(editors.begin(), editors.end(), [](const auto& e) { return e->HeldOnPurpose(); });
        std::string faults;
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(dir, error)) {
            if (file.path().extension() != ".cycle-guard") continue;
            std::istringstream lines(ReadWhole(file.path()));
            for (std::string line; std::getline(lines, line);)
                if (line != "cycle" && !(held && line.starts_with("a process callback ran")))
                    faults += file.path().stem().string() + ": " + line + "\n";
        }
        return faults;
    }
    void TearDownRig() {
        // The patchbay leaves first: a server that waits for late clients
        // would hold its close until the killed programs' time is up.
        patchbay.Leave();
        editors.clear();
        programs.clear();
        server.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    // A program with MIDI ports "in" and "out" (the stand-in instrument unless
    // `options` say otherwise), started; its WaitReady() tells whether it is up.
    Instrument& StartProgram(const std::string& client, const std::vector<std::string>& options = {}) {
        programs.push_back(std::make_unique<Instrument>(client, options));
        programs.back()->WaitReady();
        return *programs.back();
    }
    // The same program ended by `signal` and started again 1 s after it left
    // the server (a killed client keeps its name until the server noticed: a
    // server that waits for late clients, up to its timeout).
    Instrument& Restart(Instrument& program, int signal) {
        const std::string client = program.Client;
        const std::vector<std::string> options = program.Options;
        program.End(signal);
        std::erase_if(programs, [&](const auto& p) { return p.get() == &program; });
        WaitUntil([&] { return !patchbay.Exists(client + ":in"); }, 15s);
        std::this_thread::sleep_for(1s);
        return StartProgram(client, options);
    }
    void Forget(Instrument& program) {
        std::erase_if(programs, [&](const auto& p) { return p.get() == &program; });
    }
    // The editor on the data folder `name`, started; WaitReady() was called.
    EditorProgram& StartEditor(const std::string& name = "editor") {
        std::filesystem::create_directories(dir / name);
        editors.push_back(std::make_unique<EditorProgram>(dir / name));
        ready_ = editors.back()->WaitReady();
        return *editors.back();
    }
    bool EditorReady() const { return ready_; }

    // Picks the instrument's ports in MIDI Setup, turns "Keyboard LOCAL ON-OFF"
    // on and presses "Enable ": the instrument hears the device inquiry. Empty
    // when so; otherwise what went wrong.
    std::string ChooseAndEnable(EditorProgram& editor, Instrument& instrument) {
        if (!editor.Pick("cbi", "JACK: " + instrument.Out()))
            return "not listed as an input: " + instrument.Out() + " in " + Joined(Entries(editor, "cbi"));
        if (!editor.Pick("cbo", "JACK: " + instrument.In()))
            return "not listed as an output: " + instrument.In() + " in " + Joined(Entries(editor, "cbo"));
        if (editor.Get("LocalCheck") == "unchecked") editor.Click("LocalCheck");
        if (editor.Get("LocalCheck") != "checked") return "\"Keyboard LOCAL ON-OFF\" stays off";
        if (editor.Get("cbi") != "JACK: " + instrument.Out() || editor.Get("cbo") != "JACK: " + instrument.In())
            return "the picks did not stay: " + editor.Get("cbi") + " / " + editor.Get("cbo");
        const std::size_t from = instrument.LineCount();
        editor.Click("okwc");
        if (instrument.WaitForLine("sysex 6 01", from).empty())
            return "the instrument did not hear the device inquiry: " + Saw(editor, instrument);
        return {};
    }
    std::vector<std::string> Entries(EditorProgram& editor, const std::string& list) {
        const std::size_t from = editor.LineCount();
        editor.Say("entries MIDI_IO " + list);
        std::string line = editor.WaitForLine("entries MIDI_IO " + list, from);
        std::vector<std::string> all;
        line = line.substr(std::min(line.size(), std::string("entries MIDI_IO ").size() + list.size() + 1));
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t end = std::min(line.find('\t', at), line.size());
            all.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        return all;
    }

    // The ports connected to `port` that belong to none of the test's programs: the editors'.
    std::vector<std::string> EditorPortsAt(const std::string& port) {
        std::vector<std::string> found;
        for (const std::string& other : patchbay.Connections(port)) {
            const std::string client = ClientOf(other);
            const bool ours = client.starts_with("patchbay") ||
                              std::any_of(programs.begin(), programs.end(),
                                          [&](const auto& p) { return p->Client == client; });
            if (!ours) found.push_back(other);
        }
        return found;
    }
    static std::string ClientOf(const std::string& port) { return port.substr(0, port.find(':')); }
    // The instrument's input takes from one port of an editor's and its output gives to one.
    bool ConnectedBothWays(Instrument& instrument) {
        return EditorPortsAt(instrument.In()).size() == 1 && EditorPortsAt(instrument.Out()).size() == 1;
    }
    // The instrument plays note `note` until the editor plays it back (up to `limit`).
    bool BytesGoThrough(Instrument& instrument, int note, std::chrono::milliseconds limit = 10s) {
        const std::string hex = NoteHex(note);
        const std::size_t from = instrument.LineCount();
        return WaitUntil(
            [&] {
                instrument.Send(hex);
                std::this_thread::sleep_for(200ms);
                return instrument.Heard("short " + hex, from);
            },
            limit);
    }
    // How many times `instrument` was put on a slot from its line `from` on:
    // the program changes it heard, each a start sequence's (the selection of
    // the header's slot, then the request for its sound or the edited sound).
    static int StartSequencesHeard(Instrument& instrument, std::size_t from) {
        return static_cast<int>(instrument.LinesFrom(from, "short C").size());
    }
    static std::string NoteHex(int note) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "90 %02X 01", note & 0x7F);
        return hex;
    }

    // What the editor showed and said, and what JACK has connected to the instrument.
    std::string Saw(EditorProgram& editor, Instrument& instrument, std::size_t fromLine = 0) {
        std::string seen = "status lines: \"" + Joined(editor.StatusLines(fromLine), "\" / \"") + "\"";
        for (const std::string& port : {instrument.In(), instrument.Out()})
            seen += "; " + port + " connected to: " + Joined(patchbay.Connections(port));
        seen += "; the server's MIDI ports: " + Joined(patchbay.Ports());
        if (const std::string err = editor.Errors(); !err.empty()) seen += "; the editor said: " + err;
        return seen;
    }

    std::filesystem::path dir;
    std::unique_ptr<JackServer> server;
    Patchbay patchbay;
    std::vector<std::unique_ptr<Instrument>> programs;
    std::vector<std::unique_ptr<EditorProgram>> editors;

private:
    bool ready_ = false;
};

}  // namespace velmoray::testing

#pragma once
// The editor and the other programs on a JACK server, each a process of its
// own, as a user runs them: the editor itself (driven through --test-control),
// the stand-in instrument and other JACK programs (midi/jack_programs.h), and
// a patchbay, the test's own JACK client, that sees and changes connections.
// Nothing of the editor runs in the test's process.

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "midi/jack_programs.h"

namespace velmoray::testing {

// The test's own JACK client: what a patchbay program shows of the server's
// ports and connections, and the connections it makes and removes. It opens
// again by itself on a server started anew.
class Patchbay {
public:
    Patchbay() = default;
    ~Patchbay() { close(); }
    Patchbay(const Patchbay&) = delete;
    Patchbay& operator=(const Patchbay&) = delete;

    // The whole names of the ports connected to `port` ("client:port").
    std::vector<std::string> Connections(const std::string& port) {
        std::vector<std::string> found;
        jack_port_t* p = find(port);
        if (const char** names = p ? jack_port_get_all_connections(client_, p) : nullptr) {
            for (const char** n = names; *n; ++n) found.emplace_back(*n);
            jack_free(names);
        }
        return found;
    }
    bool Exists(const std::string& port) { return find(port) != nullptr; }
    // Every MIDI port of the server.
    std::vector<std::string> Ports() {
        std::vector<std::string> found;
        if (const char** names = open() ? jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, 0) : nullptr) {
            for (const char** n = names; *n; ++n) found.emplace_back(*n);
            jack_free(names);
        }
        return found;
    }
    bool Connect(const std::string& from, const std::string& to) {
        return open() && jack_connect(client_, from.c_str(), to.c_str()) == 0;
    }
    bool Disconnect(const std::string& from, const std::string& to) {
        return open() && jack_disconnect(client_, from.c_str(), to.c_str()) == 0;
    }
    // Closes its client (a server about to stop must not take it down mid-call).
    void Leave() { close(); }

private:
    // The port of that name on the server now. (JACK1 keeps every port a
    // client once looked up by name, also after it went: the list decides.)
    jack_port_t* find(const std::string& port) {
        const std::vector<std::string> all = Ports();
        if (std::find(all.begin(), all.end(), port) == all.end()) return nullptr;
        jack_port_t* p = jack_port_by_name(client_, port.c_str());
        return p && port == jack_port_name(p) ? p : nullptr;
    }
    bool open() {
        if (client_ && !gone_) return true;
        close();
        gone_ = false;
        client_ = jack_client_open("patchbay", JackNoStartServer, nullptr);
        if (!client_) return false;
        jack_on_shutdown(client_, [](void* self) { static_cast<Patchbay*>(self)->gone_ = true; }, this);
        if (jack_activate(client_) != 0) close();
        return client_ != nullptr;
    }
    void close() {
        // A client whose server went has nothing left to close there.
        if (client_ && !gone_) jack_client_close(client_);
        client_ = nullptr;
    }

    jack_client_t* client_ = nullptr;
    std::atomic<bool> gone_{false};
};

// The editor itself with `home` as its data folder, driven as test_control.h
// says: it runs offscreen with MIDI Setup shown once its main window is up.
// Where the tests are built with the cycle guard (tests/midi/cycle_guard.cpp)
// it runs with the guard preloaded, which writes beside the data folder what
// JACK's thread did inside its process callback (CycleGuardFile).
class EditorProgram : public Program {
public:
    explicit EditorProgram(const std::filesystem::path& home) : Program({VELMORAY_EDITOR, "--test-control"}, env(home)) {}
    static std::filesystem::path CycleGuardFile(const std::filesystem::path& home) {
        return home.parent_path() / (home.filename().string() + ".cycle-guard");
    }

    // Up with MIDI Setup shown (its activation sends the device inquiry).
    bool WaitReady() {
        if (WaitForLine("ready", 0, 60s).empty()) return false;
        const std::size_t from = LineCount();
        Say("show MIDI_IO");
        return !WaitForLine("opened MIDI_IO", from, 10s).empty();
    }
    void Click(const std::string& control, const std::string& window = "MIDI_IO") {
        Say("click " + window + " " + control);
    }
    // Picks `entry` in a list of MIDI Setup; false when it is not listed.
    bool Pick(const std::string& list, const std::string& entry) {
        const std::size_t from = LineCount();
        Say("pick MIDI_IO " + list + " " + entry);
        return ask("get MIDI_IO " + list, "got MIDI_IO " + list + " ", from) == entry;
    }
    // A control's text (a list's shown entry); "-" the window's caption.
    std::string Get(const std::string& control, const std::string& window = "MIDI_IO") {
        return ask("get " + window + " " + control, "got " + window + " " + control + " ", LineCount());
    }
    bool EnableIsGreen() {
        return ask("style MIDI_IO okwc", "style MIDI_IO okwc ", LineCount()).find("green") != std::string::npos;
    }
    // The status line (the main window's second label) now, and every text it showed.
    std::string StatusLine() {
        const std::vector<std::string> all = StatusLines();
        return all.empty() ? std::string() : all.back();
    }
    std::vector<std::string> StatusLines(std::size_t from = 0) {
        std::vector<std::string> texts;
        for (const std::string& l : LinesFrom(from, "statB")) texts.push_back(l.size() > 6 ? l.substr(6) : "");
        return texts;
    }
    // File > Exit, and the end; false when it did not end by itself with 0.
    bool Quit() {
        Say("quit");
        return WaitUntil([this] { return !Running(); }, 30s) && Status() == 0;
    }

private:
    static std::vector<std::string> env(const std::filesystem::path& home) {
        std::vector<std::string> e{"QT_QPA_PLATFORM=offscreen", "VELMORAY_HOME=" + home.string()};
#ifdef VELMORAY_CYCLE_GUARD
        e.push_back(std::string("LD_PRELOAD=") + VELMORAY_CYCLE_GUARD);
        e.push_back("VELMORAY_CYCLE_REPORT=" + CycleGuardFile(home).string());
#endif
        return e;
    }
    // Asks, after every line before `from`, and returns the answer's rest.
    std::string ask(const std::string& question, const std::string& answer, std::size_t from) {
        Say(question);
        const std::string line = WaitForLine(answer, from, 10s);
        return line.empty() ? std::string("(no answer)") : line.substr(answer.size());
    }
};

}  // namespace velmoray::testing

// A write to the editor's JACK output and a look at it (what a transmit tick
// does), right after another program changed the server's graph: a patchbay
// connects a monitor to the editor's output, or removes it again. The window
// thread does both, so neither may wait for the server; on JACK2 a question
// about a port's connections first waits until the change is taken up, a
// period and a tenth (23 ms at 1024 frames and 48 kHz). Each iteration is
// one change, then the write and the look timed; the figure is their median
// ("median_ms"; "longest_ms" the longest).
//
// It runs on the JACK whose libjack the program loaded, on a server of its
// own with the dummy driver (tests/midi/jack_server.h): for JACK2, after
// scripts/common.sh's use_jack2 (LD_LIBRARY_PATH and VELMORAY_TEST_JACK2).
#include <benchmark/benchmark.h>

#include <jack/jack.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "midi/jack_client.h"
#include "midi/jack_server.h"

using namespace velmoray;

namespace {

// Another program's client with one MIDI input port (the instrument, a monitor)
// or none (the patchbay).
class OtherClient {
public:
    OtherClient(const std::string& name, bool withInput) {
        client_ = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
        if (!client_) return;
        if (withInput) port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_activate(client_);
    }
    ~OtherClient() {
        if (client_) jack_client_close(client_);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;
    bool Ready() const { return client_ != nullptr; }
    std::string In() const { return port_ ? jack_port_name(port_) : ""; }
    jack_client_t* Handle() const { return client_; }

private:
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
};

void BM_WriteRightAfterAGraphChange(benchmark::State& state) {
    testing::JackServer server;
    if (!server.Why().empty()) {
        state.SkipWithError(server.Why().c_str());
        return;
    }
    OtherClient synth("bench-synth", true), monitor("bench-monitor", true), patchbay("bench-patchbay", false);
    JackClient editor;
    if (!synth.Ready() || !monitor.Ready() || !patchbay.Ready() || !editor.Open() ||
        !editor.OpenPort(JackPort::Out, synth.In())) {
        state.SkipWithError("the clients could not open on the server");
        return;
    }
    const std::string out = editor.PortName(JackPort::Out);
    const Bytes note{0x90, 0x3C, 0x40};
    bool connected = false;
    std::vector<double> took;
    for (auto _ : state) {
        // The server has taken the change when this returns; the cycles take it up from the next period.
        if (connected) jack_disconnect(patchbay.Handle(), out.c_str(), monitor.In().c_str());
        else jack_connect(patchbay.Handle(), out.c_str(), monitor.In().c_str());
        connected = !connected;
        const auto start = std::chrono::steady_clock::now();
        const WireResult written = editor.Write(note);
        editor.ConfirmOutput();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count());
        took.push_back(spent.count() * 1000);
        if (written.status != WireResult::Done) {
            state.SkipWithError(("the write was refused: " + written.reason).c_str());
            return;
        }
    }
    std::sort(took.begin(), took.end());
    state.counters["median_ms"] = took[took.size() / 2];
    state.counters["longest_ms"] = took.back();
}
BENCHMARK(BM_WriteRightAfterAGraphChange)->Unit(benchmark::kMillisecond)->Iterations(40)->UseManualTime();

}  // namespace

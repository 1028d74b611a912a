// The editor's MIDI road on a real JACK server (JACK1, dummy driver), with
// the stand-in instrument and a patchbay as programs of their own, and the
// test's thread as the window thread: it takes a look at the ports whenever
// the MIDI side tells of a change, as the editor's window thread does. What
// goes on on JACK's side is judged the way JACK programs judge it: an
// instrument that quits and comes back is connected again both ways every
// time, never taken for a connection removed on purpose; a connection removed
// in another program stays removed; a connection made in another program to
// the editor's port stays; JACK ending the editor's client is told and the
// client is back at once.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <jack/jack.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "midi/child_program.h"
#include "midi/cycle_guard.h"
#include "midi/jack_client.h"
#include "midi/jack_server.h"
#include "midi/port_watch.h"
#include "midi/recorders.h"
#include "midi/sysex_messages.h"
#include "transfer/midi_road.h"

using namespace velmoray;
using velmoray::testing::ChildProgram;
using velmoray::testing::JackServer;
using velmoray::testing::RunTool;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// The connections of every port, as the patchbay lists them.
std::vector<std::pair<std::string, std::string>> Connections() {
    ChildProgram list({JACK_PATCHBAY, "list"});
    list.Ended();
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string port;
    for (const std::string& line : list.Lines()) {
        if (line.rfind("  -> ", 0) == 0) pairs.emplace_back(port, line.substr(5));
        else port = line;
    }
    return pairs;
}

bool Connected(const std::string& a, const std::string& b) {
    for (const auto& [from, to] : Connections())
        if (from == a && to == b) return true;
    return false;
}

// The editor's port connected to `device` ("" when none is).
std::string EditorPortOn(const std::string& device) {
    for (const auto& [from, to] : Connections())
        if (from == device && to.rfind("Velmoray", 0) == 0) return to;
    return {};
}

struct JackRoad : ::testing::Test {
    std::unique_ptr<JackServer> server;
    const std::string synth = "synth-" + std::to_string(getpid());
    std::unique_ptr<ChildProgram> instrument;
    AppState app;
    RecordingStatus status;
    std::unique_ptr<MidiRoad> road;
    std::atomic<int> told{0};
    int looked = 0;
    std::vector<std::string> said;  // every status line the looks left

    void SetUp() override {
        server = std::make_unique<JackServer>();
        if (!server->Why().empty()) GTEST_SKIP() << server->Why();
    }
    void TearDown() override {
        road.reset();
        instrument.reset();
    }

    void StartInstrument() {
        instrument = std::make_unique<ChildProgram>(std::vector<std::string>{STAND_IN_INSTRUMENT, synth});
        ASSERT_TRUE(instrument->WaitFor("ready")) << "the stand-in instrument did not start";
    }
    // The road with the instrument's ports chosen on `device`'s client.
    void OpenRoad(const std::string& device = {}) {
        road = MidiRoad::WithRtMidi(app, status);
        road->WatchSystem([this] { ++told; });
        const std::string on = device.empty() ? synth : device;
        PortChoice choice{0, 0, 0, false, "JACK: " + on + ":out", "JACK: " + on + ":in", {}};
        std::vector<std::string> shown;
        const PortsOpened opened = road->Open(choice, [&shown](const std::string& t) { shown.push_back(t); });
        ASSERT_TRUE(opened.In && opened.Out) << (shown.empty() ? "" : shown.front());
    }
    // The window thread for a while: a look whenever the MIDI side told of a change.
    void Look() {
        if (told == looked) return;
        looked = told;
        const std::string before = status.StatB;
        road->LookAtPorts();
        if (status.StatB != before) said.push_back(status.StatB);
    }
    bool LookUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
        for (const auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(5ms)) {
            Look();
            if (done()) return true;
        }
        return false;
    }
    void LookFor(std::chrono::milliseconds time) {
        LookUntil([] { return false; }, time);
    }
    // Bytes both ways: a device inquiry, sent until the instrument's identity
    // reply arrives (JACK makes a new connection live at a later cycle).
    bool BytesBothWays(std::chrono::milliseconds limit = 10s) {
        road->In().Queue().Clear();
        for (const auto until = Clock::now() + limit; Clock::now() < until;) {
            road->Out().SendSysex(BuildDeviceInquiry());
            while (road->Out().Outgoing().Tick()) std::this_thread::sleep_for(1ms);
            const bool answered = LookUntil([this] { return road->In().Queue().Size() > 0; }, 300ms);
            Bytes reply;
            while (answered && road->In().Queue().Take(reply))
                if (reply.mid(1, 5) == Bytes({0xF0, 0x7E, 0x00, 0x06, 0x02})) return true;
        }
        return false;
    }
    bool SaidRemovedElsewhere() const {
        for (const std::string& s : said)
            if (s.find("removed in another program") != std::string::npos) return true;
        return false;
    }
    std::string Said() const {
        std::ostringstream all;
        for (const std::string& s : said) all << "\n  " << s;
        return all.str();
    }
};

}  // namespace

// The instrument's program quits (as a synth program is closed, or a USB-MIDI
// bridge unplugged) and is started again a second later, cleanly and killed,
// round after round: both directions are connected again and carry bytes every
// time, the status line never calls it a connection removed on purpose, and a
// connection another program made from the editor's output stays all along.
TEST_F(JackRoad, AnInstrumentThatQuitsAndComesBackIsConnectedBothWaysEveryTime) {
    StartInstrument();
    const std::string other = "other-" + std::to_string(getpid());
    ChildProgram otherProgram({STAND_IN_INSTRUMENT, other, "--silent"});
    ASSERT_TRUE(otherProgram.WaitFor("ready"));
    OpenRoad();
    ASSERT_TRUE(BytesBothWays());
    const std::string out = EditorPortOn(synth + ":in");
    ASSERT_FALSE(out.empty());
    ASSERT_TRUE(RunTool({JACK_PATCHBAY, "connect", out, other + ":in"}));

    for (const int signal : {SIGTERM, SIGKILL, SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGKILL ? "killed" : "ended");
        instrument->Stop(signal);
        LookFor(1000ms);
        EXPECT_FALSE(road->PortsReady());
        StartInstrument();
        EXPECT_TRUE(LookUntil([this] { return road->PortsReady(); })) << "not connected again:" << Said();
        EXPECT_TRUE(BytesBothWays()) << Said();
        EXPECT_TRUE(Connected(out, other + ":in")) << "the connection made in another program went";
    }
    EXPECT_FALSE(SaidRemovedElsewhere()) << Said();
}

// A connection removed in a patchbay while the instrument stays is told once
// and left removed; the instrument that comes back later is connected again.
TEST_F(JackRoad, AConnectionRemovedInAnotherProgramIsToldAndLeftRemoved) {
    StartInstrument();
    OpenRoad();
    ASSERT_TRUE(BytesBothWays());
    const std::string in = EditorPortOn(synth + ":out");
    ASSERT_FALSE(in.empty());
    ASSERT_TRUE(RunTool({JACK_PATCHBAY, "disconnect", synth + ":out", in}));
    const std::string cut = "MIDI connection removed in another program: MIDI IN Sysex (JACK: " + synth + ":out)";
    EXPECT_TRUE(LookUntil([&] { return status.StatB == cut; })) << Said();
    LookFor(1500ms);
    EXPECT_FALSE(Connected(synth + ":out", in));
    EXPECT_FALSE(road->PortsReady());
    EXPECT_EQ(said.size(), 1u) << "told once:" << Said();

    instrument->Stop(SIGTERM);
    LookFor(500ms);
    StartInstrument();
    EXPECT_TRUE(LookUntil([this] { return road->PortsReady(); })) << Said();
    EXPECT_TRUE(BytesBothWays());
}

// A program that takes a moment to quit (JACK removes its connections when it
// deactivates, its ports only when it closes, half a second later) is told
// gone once its ports go, never as connections removed on purpose meanwhile.
TEST_F(JackRoad, AProgramThatTakesAMomentToQuitIsToldGoneNotAsRemovedConnections) {
    const std::string slow = "slow-" + std::to_string(getpid());
    ChildProgram quitter({JACK_PATCHBAY, "slow-quitter", slow, "500"});
    ASSERT_TRUE(quitter.WaitFor("ready"));
    OpenRoad(slow);
    ASSERT_TRUE(LookUntil([this] { return road->PortsReady(); }));
    quitter.Signal(SIGTERM);
    const std::string gone = "MIDI ports gone, connected again when back: MIDI IN Sysex (JACK: " + slow +
                             ":out), MIDI OUT Sysex (JACK: " + slow + ":in)";
    EXPECT_TRUE(LookUntil([&] { return status.StatB == gone; }, 5s)) << Said();
    EXPECT_FALSE(SaidRemovedElsewhere()) << Said();
}

// The server is killed under the editor: JACK tells the client it ended, the
// editor goes off-line and says so; the server started again is found, and
// both directions are back without anyone pressing "Enable ".
TEST_F(JackRoad, AServerKilledAndStartedAgainIsBackByItself) {
    server.reset();
    server = std::make_unique<JackServer>("velmoray-road", JackServer::FirstFreeName{});
    if (!server->Why().empty()) GTEST_SKIP() << server->Why();
    StartInstrument();
    OpenRoad();
    ASSERT_TRUE(BytesBothWays());

    server->Stop(SIGKILL);
    instrument->Ended();
    EXPECT_TRUE(LookUntil([this] { return app.OffLineEditing; })) << Said();
    EXPECT_EQ(status.StatB.rfind("The MIDI system went away", 0), 0u) << Said();
    ASSERT_TRUE(server->Start()) << server->Why();
    StartInstrument();
    EXPECT_TRUE(LookUntil([this] { return road->PortsReady() && !app.OffLineEditing; })) << Said();
    EXPECT_TRUE(BytesBothWays());
}

namespace {

// How long the next cycle is held; 0: not held.
std::atomic<std::chrono::milliseconds::rep> stallNextCycle{0};

}  // namespace

// The editor's client, built into this test, takes its ports' buffers from
// here: asked to, the next cycle is held once it started, as a debugger's
// breakpoint or a cycle that waits on a busy thread holds it. (The hold is
// the test's, not the editor's: it spins on the clock, which the cycle guard
// is told of, and calls nothing the guard counts.)
extern "C" void* jack_port_get_buffer(jack_port_t* port, jack_nframes_t frames) {
    using Real = void* (*)(jack_port_t*, jack_nframes_t);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "jack_port_get_buffer"));
    if (const auto hold = stallNextCycle.exchange(0); hold > 0)
        for (const auto until = Clock::now() + std::chrono::milliseconds(hold); Clock::now() < until;) {
        }
    return real(port, frames);
}

// A server with JACK1's defaults drops a client late past half a second
// (longer under ThreadSanitizer). The editor's client is held four times that: JACK tells it that it ended it, the
// status line says so (not that the connections were removed), and the client
// is opened again with both ports connected again and carrying bytes: by the
// next look, or by "Enable " when the user is first.
TEST_F(JackRoad, AClientJackDropsIsToldAndOpenedAgainAtOnce) {
    if (velmoray::testing::OnJack2()) GTEST_SKIP() << "JACK2 keeps a client late with its cycle: nothing drops it";
    server.reset();
    server = std::make_unique<JackServer>("velmoray-road", JackServer::FirstFreeName{},
                                          velmoray::testing::ServerKind::JackDefaults);
    if (!server->Why().empty()) GTEST_SKIP() << server->Why();
    StartInstrument();
    OpenRoad();
    ASSERT_TRUE(BytesBothWays());
    for (const bool byEnable : {false, true}) {
        SCOPED_TRACE(byEnable ? "Enable " : "the next look");
        said.clear();
        velmoray::testing::CycleHeldOnPurpose();
        const auto stall = 4 * server->ClientTimeout();
        stallNextCycle = stall.count();
        // (JACK1 tells the client on the thread that runs its cycle: once the cycle is over.)
        for (const auto until = Clock::now() + stall + 10s; !road->Jack()->Ended() && Clock::now() < until;)
            std::this_thread::sleep_for(5ms);
        ASSERT_TRUE(road->Jack()->Ended()) << "not dropped";
        if (byEnable) {
            PortChoice choice{0, 0, 0, false, "JACK: " + synth + ":out", "JACK: " + synth + ":in", {}};
            const PortsOpened opened = road->Open(choice, {});
            EXPECT_TRUE(opened.In && opened.Out);
        } else {
            EXPECT_TRUE(LookUntil([this] { return !said.empty(); })) << "nothing told";
            EXPECT_EQ(said.front().rfind("JACK dropped the editor's client", 0), 0u) << Said();
            EXPECT_NE(said.front().find("it was opened again"), std::string::npos) << Said();
        }
        EXPECT_TRUE(LookUntil([this] { return road->PortsReady(); })) << Said();
        EXPECT_FALSE(app.OffLineEditing);
        EXPECT_TRUE(BytesBothWays()) << Said();
        EXPECT_FALSE(SaidRemovedElsewhere()) << Said();
    }
}

// The editor's one JACK client on a real JACK server (JACK1 with the dummy
// driver), with the stand-in instrument and a patchbay as programs of their
// own: each editor knows its own ports by their handles, a server that
// starts later is found by its socket, and JACK ending the client is told.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/model.h"
#include "midi/child_program.h"
#include "midi/cycle_guard.h"
#include "midi/jack_client.h"
#include "midi/jack_programs.h"
#include "midi/jack_server.h"
#include "midi/midi_port.h"
#include "midi/midi_system_watch.h"
#include "midi/server_sockets.h"
#include "midi/sysex_messages.h"

using namespace velmoray;
using velmoray::testing::ChildProgram;
using velmoray::testing::JackServer;
using velmoray::testing::RunTool;
using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

bool Until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    for (const auto until = Clock::now() + limit; Clock::now() < until; std::this_thread::sleep_for(5ms))
        if (done()) return true;
    return done();
}

// What an input's sink was given.
struct Heard : JackInputSink {
    std::mutex mutex;
    std::vector<Bytes> messages;
    void Arrived(Bytes message) override {
        std::lock_guard lock(mutex);
        messages.push_back(std::move(message));
    }
    void Dropped(std::uint64_t, std::uint64_t) override {}
    std::vector<Bytes> Taken() {
        std::lock_guard lock(mutex);
        return messages;
    }
};

// Moves what came on the client's inputs to their sinks, as the watch's thread does.
void DrainNow(JackClient& client) {
    client.TakeWake();
    client.Drain();
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Two editors on one server: JACK names the second client after the first,
// each knows its ports by their handles, neither offers an editor's port as a
// device, and a connection another program removes from one of them is that
// one's alone; the instrument's answer reaches only the editor still connected.
TEST(JackClients, TwoEditorsOfOneNameEachKnowTheirOwnPorts) {
    JackServer server;
    if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    const std::string synth = "synth-" + std::to_string(getpid());
    ChildProgram instrument({STAND_IN_INSTRUMENT, synth});
    ASSERT_TRUE(instrument.WaitFor("ready"));

    JackClient first, second;
    Heard heardFirst, heardSecond;
    first.SetSink(JackPort::InstrumentIn, &heardFirst);
    second.SetSink(JackPort::InstrumentIn, &heardSecond);
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(second.Open());
    EXPECT_NE(first.Name(), second.Name());
    for (JackClient* c : {&first, &second}) {
        SCOPED_TRACE(c->Name());
        ASSERT_TRUE(c->OpenPort(JackPort::InstrumentIn, synth + ":out"));
        ASSERT_TRUE(c->OpenPort(JackPort::Out, synth + ":in"));
        EXPECT_EQ(c->PortName(JackPort::InstrumentIn), c->Name() + ":MIDI IN Sysex");
        EXPECT_EQ(c->PortName(JackPort::Out), c->Name() + ":Velmoray out");
        for (const bool inputs : {false, true}) {
            const std::vector<std::string> devices = c->Devices(inputs);
            EXPECT_TRUE(Contains(devices, synth + (inputs ? ":in" : ":out")));
            for (const std::string& d : devices) EXPECT_NE(d.rfind("Velmoray", 0), 0u) << d;
        }
    }

    ASSERT_TRUE(RunTool({JACK_PATCHBAY, "disconnect", synth + ":out", second.PortName(JackPort::InstrumentIn)}));
    EXPECT_TRUE(Until([&] { return !second.ConnectedTo(JackPort::InstrumentIn, synth + ":out"); }));
    EXPECT_TRUE(first.ConnectedTo(JackPort::InstrumentIn, synth + ":out"));
    EXPECT_TRUE(second.ConnectedTo(JackPort::Out, synth + ":in"));

    ASSERT_EQ(first.Write(BuildDeviceInquiry()).status, WireResult::Done);
    EXPECT_TRUE(Until([&] {
        DrainNow(first);
        return !heardFirst.Taken().empty();
    }));
    ASSERT_EQ(heardFirst.Taken().size(), 1u);
    EXPECT_EQ(heardFirst.Taken()[0].mid(1, 5), Bytes({0xF0, 0x7E, 0x00, 0x06, 0x02}));
    std::this_thread::sleep_for(200ms);
    DrainNow(second);
    EXPECT_TRUE(heardSecond.Taken().empty());
    first.SetSink(JackPort::InstrumentIn, nullptr);
    second.SetSink(JackPort::InstrumentIn, nullptr);
}

// A port closed (its device went) stays on the server with the connections
// other programs made to it; only its own device's connection goes, and
// opened again it is connected again. Released, it is gone.
TEST(JackClients, AClosedPortKeepsTheConnectionsMadeElsewhere) {
    JackServer server;
    if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    const std::string synth = "synth-" + std::to_string(getpid()), other = "other-" + std::to_string(getpid());
    ChildProgram instrument({STAND_IN_INSTRUMENT, synth}), program({STAND_IN_INSTRUMENT, other, "--silent"});
    ASSERT_TRUE(instrument.WaitFor("ready") && program.WaitFor("ready"));
    JackClient client;
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(client.OpenPort(JackPort::Out, synth + ":in"));
    const std::string out = client.PortName(JackPort::Out);
    ASSERT_TRUE(RunTool({JACK_PATCHBAY, "connect", out, other + ":in"}));
    ASSERT_TRUE(Until([&] { return client.ConnectedTo(JackPort::Out, other + ":in"); }));

    client.ClosePort(JackPort::Out);
    EXPECT_FALSE(client.ConnectedTo(JackPort::Out, synth + ":in"));
    EXPECT_TRUE(client.ConnectedTo(JackPort::Out, other + ":in"));
    EXPECT_EQ(client.Write(BuildDeviceInquiry()).status, WireResult::Failed) << "closed: nothing goes";
    ASSERT_TRUE(client.OpenPort(JackPort::Out, synth + ":in"));
    EXPECT_EQ(client.PortName(JackPort::Out), out);
    EXPECT_TRUE(client.ConnectedTo(JackPort::Out, synth + ":in"));
    EXPECT_TRUE(client.ConnectedTo(JackPort::Out, other + ":in"));

    client.ReleasePort(JackPort::Out);
    EXPECT_EQ(client.PortName(JackPort::Out), "");
    const std::vector<std::string> left = client.Devices(true);
    EXPECT_TRUE(Contains(left, synth + ":in"));
}

// Waits until JACK's news of what `change` did to the graph have come and
// nothing more came for a moment (a patchbay program's own arrival and
// leaving are told too), as the editor looks once the news wake it.
bool AfterTheNews(JackClient& client, const std::function<bool()>& change) {
    const std::uint64_t before = client.GraphNews();
    if (!change()) return false;
    if (!Until([&] { return client.GraphNews() > before; })) return false;
    for (std::uint64_t seen = client.GraphNews();; seen = client.GraphNews()) {
        std::this_thread::sleep_for(200ms);
        if (client.GraphNews() == seen) return true;
    }
}

// The output takes bytes only while it reaches the instrument, so nothing is
// told sent that went nowhere, from the first write and look after JACK told
// of a change on (neither asks the server): a port of its own connected to
// nothing refuses them and takes them once the user connected it; a port open
// on the instrument's own port refuses them once a patchbay removed that
// connection, though a monitor is still connected to it. Where the user
// chose the instrument, a port of its own standing in for it while it is
// missing takes nothing for the monitor, and takes the bytes once a patchbay
// connected it to the instrument.
TEST(JackClients, TheOutputRefusesWhatWouldReachNoInstrument) {
    JackServer server;
    if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    const std::string synth = "synth-" + std::to_string(getpid()), monitor = "monitor-" + std::to_string(getpid());
    ChildProgram instrument({STAND_IN_INSTRUMENT, synth}), listener({STAND_IN_INSTRUMENT, monitor, "--silent"});
    ASSERT_TRUE(instrument.WaitFor("ready") && listener.WaitFor("ready"));
    JackClient client;
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(client.OpenPort(JackPort::Out, ""));
    const std::string out = client.PortName(JackPort::Out);
    const auto patch = [&](const char* what, const std::string& to) {
        return [=] { return RunTool({JACK_PATCHBAY, what, out, to}); };
    };
    const auto open = [&](const std::string& device) { return [&client, device] { return client.OpenPort(JackPort::Out, device); }; };
    const auto choose = [&](std::optional<std::string> port) {
        return [&client, port] {
            client.SetOutputInstrument(port);
            return true;
        };
    };
    const std::string taken = "taken";
    struct Step {
        const char* what;
        std::function<bool()> change;  // nothing: none; one that changes the graph is waited for as told
        std::string written;           // what the next write finds
        bool graph = true;
    } steps[] = {
        {"a port of its own connected to nothing", nullptr, NoInstrumentText},
        {"the user connected it to the instrument", patch("connect", synth + ":in"), taken},
        {"open on the instrument it was connected to", open(synth + ":in"), taken, false},
        {"a monitor connected too", patch("connect", monitor + ":in"), taken},
        {"the instrument's connection removed", patch("disconnect", synth + ":in"), NoInstrumentText},
        {"connected again", patch("connect", synth + ":in"), taken},
        {"the instrument chosen and missing: a port of its own stands in", [&] {
             client.ClosePort(JackPort::Out);
             return choose(synth + ":in")() && open("")();
         }, NoInstrumentText},
        {"the chosen instrument connected by a patchbay", patch("connect", synth + ":in"), taken},
        {"an instrument chosen that is not on JACK", choose(std::string()), NoInstrumentText, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.change) {
            ASSERT_TRUE(step.graph ? AfterTheNews(client, step.change) : step.change());
        }
        const WireResult r = client.Write(BuildDeviceInquiry());
        EXPECT_EQ(r.status == WireResult::Done ? taken : r.reason, step.written);
        client.ConfirmOutput();
        if (!client.OutputDevice().empty()) {
            EXPECT_EQ(client.Output().Linked(), step.written == taken) << "the cycle is told otherwise";
        }
    }
}

// With no server the watch sleeps: nothing is told and no client is tried.
// A server that starts later is found by the socket it makes, at once; when
// it is killed, JACK tells the client it ended; started again, it is found
// again and the client opens on it.
TEST(JackClients, AServerIsFoundByItsSocketAndItsEndIsTold) {
    // The server this process finds, chosen again at the end.
    const auto kept = [](const char* variable) {
        const char* value = std::getenv(variable);
        return std::pair<std::string, bool>(value ? value : "", value != nullptr);
    };
    const auto keptServer = kept("JACK_DEFAULT_SERVER"), keptRuntime = kept("PIPEWIRE_RUNTIME_DIR");
    const std::string name = "velmoray-late-" + std::to_string(getpid());
    JackServer::FindByName(name);
    {
        auto client = std::make_shared<JackClient>();
        MidiSystemWatch watch(client, ServerSocketPlaces(SocketEnvironment::OfThisProcess()));
        std::atomic<int> told{0};
        watch.SetChanged([&told] { ++told; });
        std::this_thread::sleep_for(1500ms);
        EXPECT_EQ(watch.SocketNews(), 0u);
        EXPECT_EQ(told, 0);
        EXPECT_FALSE(watch.ServerSocketThere());

        const auto started = Clock::now();
        auto server = std::make_unique<JackServer>(name);
        if (!server->Why().empty()) GTEST_SKIP() << server->Why();
        ASSERT_TRUE(Until([&] { return watch.SocketNews() > 0; }, 3s)) << "found within 3 s";
        EXPECT_LT(Clock::now() - started, 3s);
        // The watch's thread tells a moment after the sockets thread found it.
        EXPECT_TRUE(Until([&] { return told >= 1; }, 3s)) << "told";
        ASSERT_TRUE(client->Open());

        const int toldBefore = told;
        server->Stop(SIGKILL);
        ASSERT_TRUE(Until([&] { return client->Ended(); })) << "JACK tells the client it ended";
        EXPECT_TRUE(Until([&] { return told > toldBefore; }, 3s)) << "the watch tells of it";
        client->Close();

        const std::uint64_t seen = watch.SocketNews();
        ASSERT_TRUE(server->Start()) << server->Why();
        ASSERT_TRUE(Until([&] { return watch.SocketNews() > seen; }, 3s)) << "found again";
        EXPECT_TRUE(client->Open());
        client->Close();
    }
    for (const auto& [variable, value] : {std::pair{"JACK_DEFAULT_SERVER", keptServer}, {"PIPEWIRE_RUNTIME_DIR", keptRuntime}}) {
        if (value.second) setenv(variable, value.first.c_str(), 1);
        else unsetenv(variable);
    }
}

// A record the instrument took cut, one piece of it never taken, in a cycle
// the server told every client of as an xrun (the stand-in stalls there): the
// editor's account never counts the bytes handed near it as arrived, neither
// at once nor once a confirmation's delay is over; a record before it and one
// after it arrive. (On a loaded machine the server may tell of another xrun
// of its own, JACK2 of any client a period late: a record written near one is
// lost in its turn, and the next one written arrives.)
TEST(JackClients, BytesHandedNearAnXrunNeverCountAsArrived) {
    JackServer server;
    if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    const std::string synth = "synth-" + std::to_string(getpid());
    // The second system-exclusive message it takes from now is cut.
    velmoray::testing::Instrument instrument(synth, {"--cut", "drop 2"});
    ASSERT_TRUE(instrument.WaitReady()) << instrument.Errors();
    JackClient client;
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(client.OpenPort(JackPort::Out, instrument.In()));

    struct Record {
        std::uint64_t From, To;  // its bytes in the output's count
    };
    // A program dump written in pieces of 300 bytes, each one JACK event.
    const auto write = [&client](int seed) {
        Bytes program(PcmProgramSize);
        for (std::size_t i = 1; i <= program.size(); ++i) program.set(i, static_cast<int>((i * 7 + seed) & 0xFF));
        const Bytes dump = BuildProgramDump(Bytes{0xF0, 0x42, 0x30, 0x5D}, program);
        const Record r{client.Output().Written(), client.Output().Written() + dump.size()};
        for (std::size_t at = 1; at <= dump.size(); at += 300)
            EXPECT_EQ(client.Write(dump.mid(at, std::min<std::size_t>(300, dump.size() - at + 1))).status,
                      WireResult::Done);
        return r;
    };
    const auto account = [&client] {
        client.ConfirmOutput();
        return client.Output().Account();
    };
    // What the account says of a record, for a failure.
    const auto told = [&](const Record& r) {
        const OutArrival now = account();
        return "its bytes " + std::to_string(r.From) + ".." + std::to_string(r.To) + ", settled before " +
               std::to_string(now.Settled) + ", lost before " + std::to_string(now.LostBefore) + ", " +
               std::to_string(client.Output().Xruns()) + " xruns told to the editor";
    };
    // Writes a record and waits until it arrived (Arrived) or was lost near an
    // xrun (NearXrun); lost with none told, the test fails (Lost). Near means
    // told since the record before was written: the cycle that first sees an
    // xrun loses what it and the next cycle hand, and the record written right
    // after one the editor already counted lost may go in those cycles.
    enum Settled { Arrived, NearXrun, Lost };
    int seed = 0;
    std::uint64_t xrunsBefore = client.Output().Xruns();
    const auto writeAndSettle = [&] {
        const std::uint64_t xruns = std::exchange(xrunsBefore, client.Output().Xruns());
        const Record r = write(++seed);
        Until([&] {
            const OutArrival now = account();
            return now.Arrived(r.From, r.To) || now.Lost(r.From, r.To);
        });
        if (account().Arrived(r.From, r.To)) return Arrived;
        EXPECT_GT(client.Output().Xruns(), xruns) << "a record lost with no xrun told: " << told(r);
        return client.Output().Xruns() > xruns ? NearXrun : Lost;
    };

    writeAndSettle();  // the record before (lost only near another xrun)
    xrunsBefore = client.Output().Xruns();
    const Record cut = write(++seed);
    ASSERT_TRUE(instrument.WaitForLine("cut ").starts_with("cut ")) << "the instrument took it cut";
    ASSERT_TRUE(instrument.WaitForLine("xrun").starts_with("xrun")) << "the server told of an xrun";
    const std::size_t cutLine = instrument.LineCount();
    // Looked at as the transmit looks, for longer than a confirmation waits.
    bool counted = false;
    for (const auto until = Clock::now() + JackOutStream::ConfirmDelay + 1s; Clock::now() < until;
         std::this_thread::sleep_for(10ms))
        counted = counted || account().Arrived(cut.From, cut.To);
    EXPECT_FALSE(counted) << "the record taken cut counted as arrived: " << told(cut);
    EXPECT_TRUE(account().Lost(cut.From, cut.To)) << told(cut);

    Settled after = NearXrun;
    for (int tries = 0; tries < 5 && after == NearXrun; ++tries) after = writeAndSettle();
    EXPECT_EQ(after, Arrived) << "a record after the xrun arrives";
    EXPECT_FALSE(instrument.WaitForLine("sysex ", cutLine).empty()) << "the instrument took it";
}

// The server runs a few cycles without the editor's process callback and
// tells no one (PipeWire's JACK does so with a client late with its cycle):
// the cycle after them finds the gap in the server's count of frames, and
// what it hands on never counts as arrived, as near an xrun; a record written
// once the cycles run in step again arrives.
TEST(JackClients, BytesHandedAfterCyclesPassedOverNeverCountAsArrived) {
    JackServer server;
    if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    const std::string synth = "synth-" + std::to_string(getpid());
    velmoray::testing::Instrument instrument(synth, {"--silent"});
    ASSERT_TRUE(instrument.WaitReady()) << instrument.Errors();
    JackClient client;
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(client.OpenPort(JackPort::Out, instrument.In()));
    // A note written; true once it arrived, false once it was lost.
    struct Record {
        std::uint64_t From, To;
    };
    const auto write = [&client](int note) {
        const Record r{client.Output().Written(), client.Output().Written() + 3};
        EXPECT_EQ(client.Write(Bytes{0x90, static_cast<std::uint8_t>(note), 0x01}).status, WireResult::Done);
        return r;
    };
    const auto settled = [&client](const Record& r) {
        OutArrival now;
        Until([&] {
            client.ConfirmOutput();
            now = client.Output().Account();
            return now.Arrived(r.From, r.To) || now.Lost(r.From, r.To);
        });
        return now;
    };
    // Before and after: lost only near an xrun of the machine's own.
    const auto arrives = [&](int note) {
        for (int tries = 0; tries < 5; ++tries, ++note) {
            const Record r = write(note);
            if (settled(r).Arrived(r.From, r.To)) return true;
        }
        return false;
    };
    ASSERT_TRUE(arrives(0x30)) << "a note before the cycles passed over";

    const std::uint64_t xruns = client.Output().Xruns(), passed = velmoray::testing::CyclesPassedOver();
    velmoray::testing::PassOverCycles(3);
    ASSERT_TRUE(Until([&] { return velmoray::testing::CyclesPassedOver() > passed; }));
    const Record after = write(0x40);
    ASSERT_TRUE(Until([&] { return velmoray::testing::CyclesPassedOver() == passed + 3; }));
    const OutArrival arrival = settled(after);
    EXPECT_TRUE(arrival.LostNearXrun(after.From, after.To))
        << "handed in the cycle after those passed over: settled before " << arrival.Settled << ", lost "
        << arrival.LostFrom << ".." << arrival.LostBefore << ", the note " << after.From << ".." << after.To;
    EXPECT_GT(client.Output().Xruns(), xruns);
    EXPECT_TRUE(arrives(0x50)) << "a note once the cycles run in step again";
}

// The server stops (killed, as a stuck one is), its files in /dev/shm are
// removed (the shared-memory registry and the clients' semaphores: the usual
// cure for a stuck JACK2) and a server starts again under the same name: the
// editor's client, which had joined the first one, joins the new one as it
// joins any server started again, its port registered there. The files of
// every JACK server on the computer lie in /dev/shm, so the test runs again in
// a process of its own that has a /dev/shm of its own.
TEST(JackClients, AServerStartedAgainAfterItsShmFilesWereRemovedIsJoined) {
    if (velmoray::testing::OnPipeWire()) GTEST_SKIP() << "PipeWire's JACK keeps no files in /dev/shm";
    if (!std::getenv("VELMORAY_OWN_SHM")) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string filter =
            std::string("--gtest_filter=") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
            "." + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (!RunTool({"unshare", "--mount", "--propagation", "private", "true"}))
            GTEST_SKIP() << "no mount namespace of its own can be made here";
        ChildProgram test({"env", "-u", "VELMORAY_TEST_JACK_SERVER", "VELMORAY_OWN_SHM=1", "unshare", "--mount",
                           "--propagation", "private", "sh", "-c",
                           "mount -t tmpfs -o mode=1777 velmoray-shm /dev/shm && exec \"$0\" \"$1\"", self, filter});
        ASSERT_TRUE(test.Ended(60s * velmoray::testing::kTestTimeScale));
        const int status = test.Stop();
        std::string said;
        for (const std::string& line : test.Lines()) said += line + "\n";
        EXPECT_EQ(status, 0) << said;
        EXPECT_EQ(said.find("[  SKIPPED ]"), std::string::npos) << said;
        return;
    }
    JackServer server("velmoray-shm-" + std::to_string(getpid()));
    if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    JackClient client;
    ASSERT_TRUE(client.Open());
    ASSERT_TRUE(client.OpenPort(JackPort::Out, ""));
    // Stopped, the server takes its segments out of the registry; killed, it leaves them.
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(strsignal(signal));
        server.Stop(signal);
        ASSERT_TRUE(Until([&] { return client.Ended(); })) << "JACK did not end the client";
        client.Close();
        std::size_t removed = 0;
        for (const auto& file : std::filesystem::directory_iterator("/dev/shm"))
            if (file.path().filename().string().starts_with("jack")) removed += std::filesystem::remove_all(file.path());
        // JACK1 stopped cleanly may have taken its own away already.
        if (velmoray::testing::OnJack2()) {
            ASSERT_GT(removed, 0u) << "the server kept no files in /dev/shm";
        }

        // The server's own look for an answer opens a plain client in this
        // process, which libjack's old registry may keep from joining too.
        server.Start();
        ASSERT_TRUE(Until([&] { return client.Open(); })) << "the client does not join the server started again";
        EXPECT_TRUE(client.OpenPort(JackPort::Out, ""));
        EXPECT_NE(client.PortName(JackPort::Out), "");
        EXPECT_TRUE(client.Sync());
        EXPECT_NE(client.RegistryFound(), JackClient::Registry::Stale);
    }
}

// A test process that dies while a JACK server of its own runs (a crash, a
// sanitizer's stop) takes the server with it: one left behind would keep its
// place among JACK's servers for good, and later runs find no room for theirs.
TEST(JackClients, ATestThatDiesTakesItsOwnServerWithIt) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        close(pipeFds[0]);
        JackServer server("velmoray-orphan", JackServer::FirstFreeName{});
        const pid_t pid = server.Pid();
        [[maybe_unused]] const ssize_t n = write(pipeFds[1], &pid, sizeof pid);
        _exit(0);  // as a crash does: the server is never stopped
    }
    close(pipeFds[1]);
    pid_t server = -1;
    if (read(pipeFds[0], &server, sizeof server) != sizeof server) server = -1;
    close(pipeFds[0]);
    int status = 0;
    waitpid(test, &status, 0);
    if (server <= 0) GTEST_SKIP() << "no JACK server could start here";
    // Gone, or a zombie left for the system to collect.
    const auto running = [server] {
        std::ifstream stat("/proc/" + std::to_string(server) + "/stat");
        std::string pid, name, state;
        return stat >> pid >> name >> state && state != "Z";
    };
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) {
        gone = !running();
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(gone) << "the server of a test that died runs on";
    if (!gone) kill(server, SIGTERM);
}

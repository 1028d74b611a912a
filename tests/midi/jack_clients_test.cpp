// The editor opens JACK clients on two threads: the watch looks for a server
// on its own thread while the window thread opens, lists and closes the ports
// (RtMidi's clients) and asks whether a server runs. libjack keeps global
// state while a client opens, activates and closes, so these must never
// overlap: run side by side many times, they all finish (a watchdog ends the
// test when one hangs) and every port still opens on the server's devices.

#include <gtest/gtest.h>

#include <RtMidi.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "midi/jack_probe.h"
#include "midi/jack_server.h"
#include "midi/midi_input_events.h"
#include "midi/midi_system_watch.h"
#include "midi/rtmidi_in.h"
#include "midi/system_midi_out.h"

using namespace velmoray;
using velmoray::testing::JackServer;

TEST(JackClients, OpenedOnSeveralThreadsAtOnceNeverHang) {
    JackServer server;
    if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    // A device for the ports to open on.
    RtMidiOut device(RtMidi::UNIX_JACK, "device-" + std::to_string(getpid()));
    device.openVirtualPort("out");
    RtMidiIn sink(RtMidi::UNIX_JACK, "sink-" + std::to_string(getpid()));
    sink.openVirtualPort("in");
    const std::string deviceName = "JACK: device-" + std::to_string(getpid()) + ":out";
    const std::string sinkName = "JACK: sink-" + std::to_string(getpid()) + ":in";

    constexpr int kRounds = 40;
    std::atomic<int> opened{0}, found{0}, probed{0};
    auto run = std::async(std::launch::async, [&] {
        // The watch's side: its client opened when it is built, looked for
        // again, closed when it goes.
        std::thread watches([&] {
            for (int i = 0; i < kRounds; ++i) {
                MidiSystemWatch watch([] {}, "Velmoray-" + std::to_string(i % 3));
                if (watch.JackUp() && watch.LookForJack()) ++found;
            }
        });
        std::thread probes([&] {
            for (int i = 0; i < kRounds; ++i) probed += JackServerRunning() ? 1 : 0;
        });
        // The window thread's side: the ports built with JACK, opened and closed.
        for (int i = 0; i < kRounds; ++i) {
            RtMidiInPort in(InstrumentInTag, true);
            SystemMidiOut out(true);
            if (in.OpenNamed(deviceName) && out.OpenNamed(sinkName)) ++opened;
            in.Close();
            out.UseJack(false);
            out.UseJack(true);
        }
        watches.join();
        probes.join();
    });
    if (run.wait_for(std::chrono::seconds(90)) != std::future_status::ready) {
        std::fprintf(stderr, "JACK clients opened at once hang\n");
        std::fflush(stderr);
        std::_Exit(1);  // a hung thread cannot be joined
    }
    EXPECT_EQ(opened, kRounds);
    EXPECT_EQ(found, kRounds);
    EXPECT_EQ(probed, kRounds);
}

// Without a server the watch looks for one only while the editor waits for
// JACK ports: soon after the wait begins, then less and less often, never
// more often than every few seconds after a while; a server started late
// (JACK1 here, found as any JACK is: by a client open that starts no server)
// is told at once.
TEST(JackClients, TheWatchLooksForALateServerOnlyWhileAskedAndLessAndLessOften) {
    const std::vector<int> pauses{250, 500, 1000, 2000, 3000, 3000, 3000};
    for (std::size_t i = 0; i < pauses.size(); ++i) EXPECT_EQ(MidiSystemWatch::JackLookPauseMs(int(i)), pauses[i]);

    const char* before = std::getenv("JACK_DEFAULT_SERVER");
    const std::string kept = before ? before : "";
    const std::string name = "velmoray-late-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    {
        std::atomic<int> told{0};
        MidiSystemWatch watch([&told] { ++told; });
        ASSERT_FALSE(watch.JackUp());
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_EQ(watch.JackLooks(), 0u) << "nothing is waited for: the watch sleeps";

        watch.SeekJack(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(4000));
        // 250, 750, 1750 and 3750 ms after the wait began.
        EXPECT_GE(watch.JackLooks(), 3u);
        EXPECT_LE(watch.JackLooks(), 4u);
        EXPECT_FALSE(watch.JackUp());
        EXPECT_EQ(told, 0);

        JackServer server(name);
        if (server.Why().empty()) {
            for (int i = 0; i < 100 && !watch.JackUp(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_TRUE(watch.JackUp()) << "found within 5 s";
            EXPECT_GE(told, 1);
            // Found: no more looks while the server is there.
            const std::uint64_t looks = watch.JackLooks();
            std::this_thread::sleep_for(std::chrono::milliseconds(3500));
            EXPECT_EQ(watch.JackLooks(), looks);
        }
    }
    if (kept.empty()) unsetenv("JACK_DEFAULT_SERVER");
    else setenv("JACK_DEFAULT_SERVER", kept.c_str(), 1);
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

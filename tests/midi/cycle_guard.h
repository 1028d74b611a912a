#pragma once
// What JACK's thread did inside a process callback of this program's that a
// process callback must never do (cycle_guard.cpp), for the test programs
// that link the guard.

#include <chrono>
#include <cstdint>
#include <string>

namespace velmoray::testing {

// The longest a process callback may hold its cycle where its server told no
// period (a libjack that cannot tell before the client is active). Otherwise
// a callback may take one period of its own server (frames per period / sample
// rate, read when the process callback is set): a callback that takes longer
// makes the server late. Its waits for a core are left out (the kernel counts
// them, /proc/thread-self/schedstat): the servers of the tests run without
// real-time scheduling, and on a busy machine their threads wait for a core
// now and then, which no callback can help.
inline constexpr std::chrono::milliseconds kLongestWithoutPeriod{100};
// How many times slower the guarded programs run than their plain build
// (ThreadSanitizer's several times): the bound of a period grows alike, as
// the tests' servers wait as much longer for a late client (jack_server.h).
#ifndef VELMORAY_TEST_TIME_SCALE
#define VELMORAY_TEST_TIME_SCALE 1
#endif
inline constexpr int kCycleTimeScale = VELMORAY_TEST_TIME_SCALE;

struct CycleGuardReport {
    std::uint64_t Cycles = 0;  // process callbacks run
    std::string Faults;        // "malloc 3, pthread_mutex_lock 1"; empty: none
    // The longest any process callback held its cycle (by the steady clock,
    // its thread's waits for a core left out), and one period of its server.
    std::chrono::nanoseconds Longest{0};
    std::chrono::nanoseconds Period{0};
    // The process callbacks that held their cycle longer than one period of their server.
    std::uint64_t Late = 0;
};
CycleGuardReport CycleGuard();
// Starts the counts and the longest callback afresh (for a test of the guard itself).
void ForgetCycleGuard();
// The server runs this program's next `n` cycles without its process
// callbacks, and tells no one (as PipeWire's does with a client late with its
// cycle); how many it passed over so far.
void PassOverCycles(int n);
std::uint64_t CyclesPassedOver();
// The test holds a cycle on purpose (as a debugger's breakpoint would): the
// callbacks late by the clock are said, not held against it.
void CycleHeldOnPurpose();
bool CycleWasHeldOnPurpose();

}  // namespace velmoray::testing

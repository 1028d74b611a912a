#pragma once
// What JACK's thread did inside a process callback of this program's that a
// process callback must never do (cycle_guard.cpp), for the test programs
// that link the guard.

#include <chrono>
#include <cstdint>
#include <string>

namespace velmoray::testing {

// The longest a process callback may run by the clock. The editor's copies a
// few bytes: over the real-port tests on a machine at load 5 to 12, its
// longest callback in a test was under 0.4 ms in half of them and 6 ms at
// most (the server runs without real-time scheduling, so its thread waits
// for a core now and then). A callback that spins on another thread's lock,
// or waits where no call can be seen, runs longer.
inline constexpr std::chrono::milliseconds kLongestCallback{100};

struct CycleGuardReport {
    std::uint64_t Cycles = 0;  // process callbacks run
    std::string Faults;        // "malloc 3, pthread_mutex_lock 1"; empty: none
    std::chrono::nanoseconds Longest{0};  // the longest process callback by the steady clock
};
CycleGuardReport CycleGuard();
// Starts the counts and the longest callback afresh (for a test of the guard itself).
void ForgetCycleGuard();
// The test holds a cycle on purpose (as a debugger's breakpoint would): the
// longest callback is said, not held against it.
void CycleHeldOnPurpose();
bool CycleWasHeldOnPurpose();

}  // namespace velmoray::testing

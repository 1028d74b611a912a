#pragma once
// What JACK's thread did inside a process callback of this program's that a
// process callback must never do (cycle_guard.cpp), for the test programs
// that link the guard.

#include <cstdint>
#include <string>

namespace velmoray::testing {

struct CycleGuardReport {
    std::uint64_t Cycles = 0;  // process callbacks run
    std::string Faults;        // "malloc 3, pthread_mutex_lock 1"; empty: none
};
CycleGuardReport CycleGuard();

}  // namespace velmoray::testing

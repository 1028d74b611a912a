// Fails a test program linked with the cycle guard when JACK's thread did,
// inside the editor's process callback, what a process callback must never do,
// or a callback held its cycle longer than one period of its server (each test
// runs as a program of its own, so the failure names its test). The longest
// callback is said either way, for the record of what the machine gave.

#include <gtest/gtest.h>

#include <iostream>

#include "midi/cycle_guard.h"

namespace {

class CycleGuardCheck : public ::testing::Environment {
public:
    void TearDown() override {
        using std::chrono::duration_cast;
        using std::chrono::microseconds;
        const velmoray::testing::CycleGuardReport report = velmoray::testing::CycleGuard();
        const auto longest = duration_cast<microseconds>(report.Longest).count();
        const auto period = duration_cast<microseconds>(report.Period).count();
        std::cout << "cycle guard: " << report.Cycles << " process callbacks, the longest held its cycle " << longest
                  << " us (one period of its server: " << period << " us)\n";
        EXPECT_EQ(report.Faults, "") << "JACK's thread, inside the editor's process callback (" << report.Cycles
                                     << " cycles)";
        if (velmoray::testing::CycleWasHeldOnPurpose()) return;
        EXPECT_EQ(report.Late, 0u) << "process callbacks held their cycle longer than one period of their server; "
                                      "the longest "
                                   << longest << " us against " << period << " us: it waited or spun";
    }
};

[[maybe_unused]] const auto* const kCheck = ::testing::AddGlobalTestEnvironment(new CycleGuardCheck);

}  // namespace

// Fails a test program linked with the cycle guard when JACK's thread did,
// inside the editor's process callback, what a process callback must never do,
// or a callback ran longer than kLongestCallback (each test runs as a program
// of its own, so the failure names its test). The longest callback is said
// either way, for the record of what the machine gave.

#include <gtest/gtest.h>

#include <iostream>

#include "midi/cycle_guard.h"

namespace {

class CycleGuardCheck : public ::testing::Environment {
public:
    void TearDown() override {
        const velmoray::testing::CycleGuardReport report = velmoray::testing::CycleGuard();
        const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(report.Longest).count();
        std::cout << "cycle guard: " << report.Cycles << " process callbacks, the longest " << longest << " us\n";
        EXPECT_EQ(report.Faults, "") << "JACK's thread, inside the editor's process callback (" << report.Cycles
                                     << " cycles)";
        if (velmoray::testing::CycleWasHeldOnPurpose()) return;
        EXPECT_LE(report.Longest, velmoray::testing::kLongestCallback)
            << "a process callback ran " << longest << " us: it waited or spun";
    }
};

[[maybe_unused]] const auto* const kCheck = ::testing::AddGlobalTestEnvironment(new CycleGuardCheck);

}  // namespace

// Fails a test program linked with the cycle guard when JACK's thread did,
// inside the editor's process callback, what a process callback must never do
// (each test runs as a program of its own, so the failure names its test).

#include <gtest/gtest.h>

#include "midi/cycle_guard.h"

namespace {

class CycleGuardCheck : public ::testing::Environment {
public:
    void TearDown() override {
        const velmoray::testing::CycleGuardReport report = velmoray::testing::CycleGuard();
        EXPECT_EQ(report.Faults, "") << "JACK's thread, inside the editor's process callback (" << report.Cycles
                                     << " cycles)";
    }
};

[[maybe_unused]] const auto* const kCheck = ::testing::AddGlobalTestEnvironment(new CycleGuardCheck);

}  // namespace

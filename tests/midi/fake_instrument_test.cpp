#include "midi/fake_instrument.h"

#include <gtest/gtest.h>

#include "core/korg7bit.h"
#include "midi/sysex_messages.h"

namespace velmoray::testing {
namespace {

struct WritableFake : FakeInstrument {
    using FakeInstrument::FakeInstrument;
    using FakeInstrument::Write;
};

// A slot write lands in the one slot it names, and one naming a bank or slot the
// instrument does not have changes nothing at all (a test double that wrote past
// its banks would hide the very faults it is there to show).
TEST(FakeInstrumentSlots, AWriteLandsOnlyInTheSlotItNames) {
    struct Case {
        const char* what;
        int function, bankByte, slot;
        bool taken;
    };
    const Case cases[] = {
        {"program A127", Fn::ProgramToSlot, 0x20, 127, true},
        {"program F000", Fn::ProgramToSlot, 0x25, 0, true},
        {"program slot 128 of bank A", Fn::ProgramToSlot, 0x20, 0x80, false},
        {"program slot 255 of bank F", Fn::ProgramToSlot, 0x25, 0xFF, false},
        {"program bank byte 1Fh", Fn::ProgramToSlot, 0x1F, 0, false},
        {"program bank byte 26h", Fn::ProgramToSlot, 0x26, 0, false},
        {"combination B005", Fn::CombiToSlot, 0x21, 5, true},
        {"combination slot 128 of bank A", Fn::CombiToSlot, 0x20, 0x80, false},
        {"combination slot 200 of bank F", Fn::CombiToSlot, 0x25, 200, false},
        {"combination bank byte 26h", Fn::CombiToSlot, 0x26, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackMidiIn cable{InstrumentInTag};
        WritableFake karma{cable};
        const auto programs = karma.Programs;
        const auto combis = karma.Combis;
        const bool program = c.function == Fn::ProgramToSlot;
        const Bytes record = FakeRecord(program ? PcmProgramSize : CombiSize, "WRITTEN", 77);
        Bytes message = karma.Header() + Bytes{static_cast<std::uint8_t>(c.function), 0x00,
                                               static_cast<std::uint8_t>(c.bankByte), static_cast<std::uint8_t>(c.slot)};
        message += EnCodeKorgData(record);
        ASSERT_EQ(karma.Write(message.append(0xF7)).status, WireResult::Done);

        auto wantPrograms = programs;
        auto wantCombis = combis;
        const auto bank = static_cast<std::size_t>(c.bankByte - 0x20), slot = static_cast<std::size_t>(c.slot);
        if (c.taken) (program ? wantPrograms[bank][slot] : wantCombis[bank][slot]) = record;
        EXPECT_TRUE(karma.Programs == wantPrograms);
        EXPECT_TRUE(karma.Combis == wantCombis);
        EXPECT_EQ(karma.Acknowledged, 1);
    }
}

}  // namespace
}  // namespace velmoray::testing

// Sending a library entry: slot writes and edit-buffer dumps, against the
// simulated instrument.

#include "library/library_send.h"

#include <gtest/gtest.h>

#include "library/library_fixtures.h"
#include "midi/fake_instrument.h"

namespace velmoray {
namespace {

using testing::InstrumentRig;
using testing::LibRecord;

// One send and what must follow from it. A length of 0 means the size is not checked.
struct SendCase {
    SoundKind kind;
    const LibraryKind* lib;
    int prgBank, cmbBank;
    bool autoWrite;
    Bytes head;           // first bytes heard
    std::size_t length;   // whole message
    bool storedInBank;
};

// Besides the autoWrite flag, the bank decides: program bank 6 and MOSS bank 2 go to the edit
// buffer even with autoWrite on, while program bank 1 and MOSS bank 5 take the slot write.
TEST(LibrarySend, AutoWriteStoresAndWritesTheSlotOtherwiseTheEditBuffer) {
    // A slot write carries the target in its head: 0x0C is the number 12 set below, and 0x21 and
    // 0x25 go with banks 1 and 5. The program slot write is two bytes longer than the edit-buffer
    // dump, 937 against 935.
    const std::vector<SendCase> cases = {
        {SoundKind::Program, &ProgramLibraryKind, 1, 0, true, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x72, 0x00, 0x21, 0x0C}, 937, true},
        {SoundKind::Program, &ProgramLibraryKind, 6, 0, true, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x40}, 935, false},
        {SoundKind::Program, &ProgramLibraryKind, 1, 0, false, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x40}, 935, false},
        {SoundKind::MossProgram, &MossLibraryKind, 5, 0, true, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x72, 0x01, 0x25, 0x0C}, 0, true},
        {SoundKind::MossProgram, &MossLibraryKind, 2, 0, true, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x40}, 0, false},
        {SoundKind::Combination, &CombiLibraryKind, 0, 3, true, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x73}, 0, true},
        {SoundKind::Combination, &CombiLibraryKind, 0, 3, false, Bytes{0xF0, 0x42, 0x30, 0x5D, 0x49}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.head.hex());
        InstrumentRig rig;
        rig.app.CurPrgBank = c.prgBank;
        rig.app.CurPrgNo = 12;
        rig.app.CurCmbBank = c.cmbBank;
        rig.app.CurCmbNo = 12;
        const Bytes record = LibRecord(*c.lib, "Sent", 3, 9);
        ASSERT_TRUE(SendLibraryRecord(rig.app, rig.tx, c.kind, record, c.autoWrite));
        rig.Pump();
        const auto heard = rig.karma.HeardSysex();
        ASSERT_FALSE(heard.empty());
        // The last message is the one compared, so anything sent before it would go unnoticed
        // here.
        EXPECT_EQ(heard.back().mid(1, c.head.size()), c.head);
        if (c.length) {
            EXPECT_EQ(heard.back().size(), c.length);
        }
        EXPECT_EQ(heard.back().at(heard.back().size()), 0xF7);
        const auto& ws = rig.app.WorkingSet;
        if (c.storedInBank) {
            // Bank 3 is written out for combinations because the storing case uses cmbBank 3; a
            // storing case with another bank needs this changed too.
            const Bytes& slot = c.kind == SoundKind::Combination ? ws.CmbData[3][12] : ws.PrgData[std::size_t(c.prgBank)][12];
            EXPECT_EQ(slot, record);
        } else {
            EXPECT_EQ(c.kind == SoundKind::Combination ? ws.CurCombi : ws.CurProgram, record);
        }
    }
}

// The sizes are valid ones for another kind: 876 bytes is a MOSS record offered as a program, 812
// a program offered as a combination. The refusal has to hold with autoWrite on as well as off.
TEST(LibrarySend, ARecordOfTheWrongKindSendsNothing) {
    InstrumentRig rig;
    EXPECT_FALSE(SendLibraryRecord(rig.app, rig.tx, SoundKind::Program, Bytes(876), false));
    EXPECT_FALSE(SendLibraryRecord(rig.app, rig.tx, SoundKind::Combination, Bytes(812), true));
    EXPECT_TRUE(rig.karma.HeardSysex().empty());
}

}  // namespace
}  // namespace velmoray

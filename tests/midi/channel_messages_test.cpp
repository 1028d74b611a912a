/*
 * Checks the MIDI messages that select a program or a combi, table by table: each row gives a
 * bank, a program number and a bank map, and the exact messages expected. Both tests build these
 * with one helper, and an empty list stands for a selection that must send nothing.
 */
#include <gtest/gtest.h>

#include "core/model.h"
#include "midi/channel_messages.h"

using namespace velmoray;

namespace {

// Bank select and program change on channel ch as the three messages expected.
std::vector<ShortMsg> Sel(int ch, int msb, int lsb, int program) {
    // The program change comes last because a bank select only takes effect with it; its unused
    // second data byte is 0. Channel 3 gives status bytes 0xB3, 0xB3, 0xC3.
    return {{0xB0 + ch, 0, msb}, {0xB0 + ch, 32, lsb}, {0xC0 + ch, program, 0}};
}

}  // namespace

TEST(ProgramSelect, BankSelectByBankAndMap) {
    struct Case { const char* what; int channel, bank, program, map; std::vector<ShortMsg> expected; };
    // Expansion banks expect an LSB one above their index (7 gives 8), and GM program 130 goes out
    // as 130 - 128 = 2.
    const Case cases[] = {
        {"A, Korg map", 0, 0, 5, BankMapKorg, Sel(0, 0, 0, 5)},
        {"F, GM map", 3, 5, 127, BankMapGM, Sel(3, 63, 5, 127)},
        {"C, unknown map is GM", 0, 2, 1, 7, Sel(0, 63, 2, 1)},
        {"GM bank", 0, GMBankIndex, 10, BankMapKorg, Sel(0, 121, 0, 10)},
        {"GM bank, second half", 15, GMBankIndex, 130, BankMapKorg, Sel(15, 121, 0, 2)},
        {"GM drums", 9, GMDrumBank, 16, BankMapKorg, Sel(9, 120, 0, 16)},
        {"expansion bank 7", 0, 7, 0, BankMapKorg, Sel(0, 0, 8, 0)},
        {"expansion bank 20", 0, 20, 0, BankMapGM, Sel(0, 63, 21, 0)},
        {"negative program", 0, 0, -1, BankMapKorg, {}},
        {"GM bank, past its 256 programs", 0, GMBankIndex, 256, BankMapKorg, {}},
        {"A, program 128", 0, 0, 128, BankMapKorg, {}},
        {"no such bank", 0, 50, 0, BankMapKorg, {}},
        {"negative bank", 0, -1, 0, BankMapKorg, {}},
        {"channel 16", 16, 0, 0, BankMapKorg, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrgSelectMessages(c.channel, c.bank, c.program, c.map), c.expected) << c.what;
}

TEST(CombiSelect, InternalAndExpansionBanks) {
    struct Case { const char* what; int bank, program, map; std::vector<ShortMsg> expected; };
    // Here the expansion LSB is two above the index (6 gives 8, 20 gives 22), while 21 goes out
    // unshifted.
    const Case cases[] = {
        {"A", 0, 0, BankMapKorg, Sel(2, 0, 0, 0)},
        {"F, GM map", 5, 64, BankMapGM, Sel(2, 63, 5, 64)},
        {"expansion 6", 6, 1, BankMapKorg, Sel(2, 0, 8, 1)},
        {"expansion 20", 20, 1, BankMapKorg, Sel(2, 0, 22, 1)},
        {"above 20 taken as internal", 21, 1, BankMapKorg, Sel(2, 0, 21, 1)},
        {"negative program", 0, -5, BankMapKorg, {}},
        {"negative bank", -1, 0, BankMapKorg, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CmbSelectMessages(2, c.bank, c.program, c.map), c.expected) << c.what;
}

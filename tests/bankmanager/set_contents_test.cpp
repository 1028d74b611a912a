/*
 * Checks the program and combination lists written for a bank set from its presence flags. Each
 * case names the bank indexes and parts to mark present; the one test body sets those flags on a
 * fresh BankSet and compares both texts exactly, line breaks included, along with the file path.
 */
#include <gtest/gtest.h>

#include "bankmanager/set_contents.h"

namespace velmoray {
namespace {

struct ContentsCase {
    const char* what;
    std::vector<int> programBanks, combiBanks;
    bool kits, global, userGEs;
    const char* programs;
    const char* combis;
};

class SetContents : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(SetContents, ListsThePresentPartsOnly) {
    const ContentsCase& c = GetParam();
    BankSet set;
    for (int b : c.programBanks) set.PrgBankPresent[static_cast<std::size_t>(b)] = true;
    for (int b : c.combiBanks) set.CmbBankPresent[static_cast<std::size_t>(b)] = true;
    set.KitsPresent = c.kits;
    set.GlobalPresent = c.global;
    // Set so that the case with only this flag can show that no line comes from it.
    set.UserGEPresent = c.userGEs;
    set.AllDataFile = "/songs/live set.kar";
    const BankSetContents contents = ListBankSetContents(set);
    EXPECT_EQ(contents.Programs, c.programs);
    EXPECT_EQ(contents.Combis, c.combis);
    EXPECT_EQ(contents.File, "/songs/live set.kar");
}

// The empty line after the program banks is there even for an empty set, so the shortest program
// text is one line break, while the combination text can be empty.
INSTANTIATE_TEST_SUITE_P(
    Parts, SetContents,
    ::testing::Values(
        ContentsCase{"banks A and C, combi B, kits", {0, 2}, {1}, true, false, false,
                     "Program Bank INT-A\nProgram Bank INT-C\n\n   Drum Kit Bank\n", "Combi Bank INT-B\n"},
        ContentsCase{"empty set: only the empty line", {}, {}, false, false, false, "\n", ""},
        ContentsCase{"user GEs are not listed", {}, {}, false, false, true, "\n", ""},
        ContentsCase{"everything", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}, true, true, true,
                     "Program Bank INT-A\nProgram Bank INT-B\nProgram Bank INT-C\nProgram Bank INT-D\n"
                     "Program Bank INT-E\nProgram Bank INT-F\n\n   Drum Kit Bank\n   Global Data\n",
                     "Combi Bank INT-A\nCombi Bank INT-B\nCombi Bank INT-C\nCombi Bank INT-D\nCombi Bank INT-E\n"
                     "Combi Bank INT-F\n"},
        // The GM bank and the unused indexes above F are no part of a set.
        ContentsCase{"GM and expansion indexes", {6, 7, 20}, {6, 7}, false, true, false, "\n   Global Data\n", ""}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores and must be unique, so two
        // descriptions differing just in punctuation would clash. "GM and expansion indexes"
        // becomes "GM_and_expansion_indexes".
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace velmoray

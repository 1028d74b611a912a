/*
 * Checks how sample list rows are made and read back, how the instrument groups are ordered, and
 * how an edited block changes places with the stored one. Name tables give rows by number or from
 * A to Z, and the number is later recovered from the row's text alone, so both row forms must keep
 * it readable.
 */
#include <gtest/gtest.h>

#include "core/compare_slot.h"
#include "core/sample_list.h"

using namespace velmoray;

namespace {

// The folder name is one not expected to exist, so the exact rows below do not hang on local
// files.
SampleNames BuiltNames() {
    SampleNames names;
    BuildSampleNames(names, "/nonexistent-velmoray-folder");
    BuildEXBSampleNames(names);
    return names;
}

}  // namespace

TEST(SampleList, ColumnsListEveryNamedEntryFromZero) {
    const SampleNames names = BuiltNames();
    struct Case {
        const SampleNameTable* table;
        int column;
        std::size_t rows;
        const char* first;
        const char* last;
    };
    // Rows count from zero, so 425 rows end at 424 and 4 rows end at 003.
    const Case cases[] = {
        {&names.MultisampleNames, 0, 425, "000 A.Piano", "424 Chinese Gong"},
        {&names.MultisampleNames, 1, 1000, "000", "999"},
        {&names.MultisampleNames, 9, 4, "000 A.Piano-BD ff L", "003 A.Piano-BD mf R"},
        {&names.MultisampleNames, 13, 8, "000 Concert Grand-L", "007 Voice-F Wuu REV"},
        {&names.DrumSampleNames, 12, 0, "", ""},  // a board without drum samples
        {&names.MultisampleNames, 3, 0, "", ""},  // a column nothing fills
    };
    for (const Case& c : cases) {
        const std::vector<std::string> rows = SampleListRows(*c.table, c.column, SampleOrder::ByNumber);
        ASSERT_EQ(rows.size(), c.rows) << c.column;
        // front() and back() are undefined on an empty vector.
        if (rows.empty()) continue;
        EXPECT_EQ(rows.front(), c.first);
        EXPECT_EQ(rows.back(), c.last);
    }
}

// The first four characters go into the brackets as they stand, hence the space in [000 ] but not
// in [1000]. A row of only three characters leaves an empty name before its brackets.
TEST(SampleList, AToZRowsKeepTheNumberInBracketsAndSortWithoutCase) {
    EXPECT_EQ(AToZRow("000 A.Piano"), "A.Piano [000 ]");
    EXPECT_EQ(AToZRow("1000Snare"), "Snare [1000]");
    EXPECT_EQ(AToZRow("005"), " [005]");
    // Comparing with case would put Gamma before alpha and beta.
    EXPECT_EQ(SortAToZ({"001 beta", "002 Alpha", "003 alpha", "004 Gamma"}),
              (std::vector<std::string>{"Alpha [002 ]", "alpha [003 ]", "beta [001 ]", "Gamma [004 ]"}));

    const SampleNames names = BuiltNames();
    const std::vector<std::string> rows = SampleListRows(names.MultisampleNames, 0, SampleOrder::AToZ);
    ASSERT_EQ(rows.size(), 425u);
    EXPECT_EQ(rows.front(), "A.Piano [000 ]");
}

TEST(SampleList, TheNumberOfARowComesFromItsStartOrItsBrackets) {
    struct Case {
        const char* row;
        SampleOrder order;
        int number;
    };
    // By number, reading stops at the gap: "012 3 Trumpets" gives 12, not 123. From A to Z the
    // last brackets count, so "Mix [1] [007 ]" gives 7. Without digits in the expected place the
    // result is -1, since 0 is a real number.
    const Case cases[] = {
        {"023 Clav 1", SampleOrder::ByNumber, 23},     {"Clav 1 [023 ]", SampleOrder::AToZ, 23},
        {"A.Piano [000 ]", SampleOrder::AToZ, 0},      {"1000Snare", SampleOrder::ByNumber, 1000},
        {"Snare [1000]", SampleOrder::AToZ, 1000},     {"012 3 Trumpets", SampleOrder::ByNumber, 12},
        {"Mix [1] [007 ]", SampleOrder::AToZ, 7},      {"Name", SampleOrder::ByNumber, -1},
        {"Name [ ]", SampleOrder::AToZ, -1},           {"Name", SampleOrder::AToZ, -1},
        {"", SampleOrder::ByNumber, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(SampleRowNumber(c.row, c.order), c.number) << c.row;
}

TEST(SampleList, NineteenInstrumentGroupsStartAtTheirFirstRomMultisample) {
    const auto& groups = MultisampleGroups();
    ASSERT_EQ(groups.size(), 19u);
    EXPECT_STREQ(groups[0].caption, "Piano");
    EXPECT_EQ(groups[1].start, 23);
    EXPECT_STREQ(groups[14].caption, "Saw / Pulse");
    EXPECT_EQ(groups[18].start, 388);
    for (std::size_t i = 1; i < groups.size(); ++i) EXPECT_LT(groups[i - 1].start, groups[i].start);
}

TEST(CompareSwap, SwapsBetweenTheStoredAndTheEditedBlock) {
    CompareSlot slot;
    slot.Text[0] = Bytes{1, 1};
    Bytes text{2, 2};
    CompareSwap(slot, text);  // the stored block comes back, the edit is kept
    EXPECT_EQ(text, (Bytes{1, 1}));
    EXPECT_EQ(slot.Text[1], (Bytes{2, 2}));
    // Toggle is true while the stored block is the one in text.
    EXPECT_TRUE(slot.Toggle);
    CompareSwap(slot, text);  // the edit again
    EXPECT_EQ(text, (Bytes{2, 2}));
    EXPECT_FALSE(slot.Toggle);
}

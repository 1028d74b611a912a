/*
 * Checks the table that ties each program parameter to a page, a caption and a value range.
 * Lookups go from a parameter and page to a row, and the second oscillator's pages, 13 higher,
 * lead to the same rows. The rows are also walked in page order against the block layout, so the
 * two descriptions cannot drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <string>

#include "program/prg_par_table.h"
#include "program/program_layout.h"

using namespace velmoray;

TEST(PrgParTable, AddressesFindTheirRowsForBothOscillators) {
    BuildPrgParTable();
    struct Case {
        int parameter, page, row;
    };
    // Pages above 14 belong to oscillator 2: page 18 less 13 is page 5, so parameter 6 gives row
    // 46 on both. Parameter 20 on page 7 has no row and gives 0, which is also the index of a real
    // row.
    for (const Case c : {Case{6, 5, 46}, Case{6, 18, 46}, Case{15, 9, 110}, Case{25, 22, 120}, Case{0, 2, 3},
                         Case{20, 7, 0}, Case{14, 12, 155}, Case{24, 25, 165}, Case{4, 14, 174}}) {
        SCOPED_TRACE(std::to_string(c.parameter) + "/" + std::to_string(c.page));
        EXPECT_EQ(PrgParIndex(c.parameter, c.page), c.row);
    }
    // The round trip also shows that no two rows share a parameter and page, since a lookup could
    // return only one of them.
    for (int r = 0; r < PrgParCount; ++r) {
        const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(r)];
        EXPECT_EQ(PrgParIndex(d.parameter, d.page), r) << r;
        EXPECT_EQ(PrgParIndex(d.parameter, d.page + 13), r) << r;
    }
    // Outside the table's cells nothing is found, and nothing is read past them.
    for (const auto& [parameter, page] : {std::pair{-1, 2}, {32, 2}, {0, 28}, {0, -1}, {1000, 1000}})
        EXPECT_EQ(PrgParIndex(parameter, page), 0);
}

TEST(PrgParTable, RowsFollowThePagesAndAgreeWithTheBlockLayout) {
    // Rows per page 2..14, in ascending page order.
    const int perPage[] = {14, 13, 13, 23, 8, 15, 15, 26, 4, 10, 25, 4, 5};
    // Runs on across the pages: page 2 takes rows 0 to 13, page 3 starts at 14, and the final
    // count must reach the table's size.
    int row = 0;
    for (int page = 2; page <= 14; ++page) {
        for (int i = 0; i < perPage[page - 2]; ++i, ++row) {
            const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(row)];
            ASSERT_EQ(d.page, page) << row;
            // Every row is a field of its block, and the kind of field fits the range.
            const PrgField* f = FindPrgField(page, d.parameter);
            // Stops the test here because the field is dereferenced next.
            ASSERT_NE(f, nullptr) << row;
            if (f->text == PrgText::Sign) { EXPECT_TRUE(d.minimum == -1 && d.maximum == 1) << row; }
            if (f->text == PrgText::Led) { EXPECT_TRUE(d.minimum == 0 && d.maximum == 1) << row; }
            if (f->text == PrgText::AltMod) { EXPECT_TRUE(d.minimum == 0 && d.maximum == 42) << row; }
        }
    }
    EXPECT_EQ(row, PrgParCount);
}

TEST(PrgParTable, CaptionsAndRangesAsListed) {
    struct Case {
        int row;
        const char* caption;
        int minimum, maximum;
    };
    for (const Case c : {Case{0, "HI START OFFSET", 0, 1}, Case{2, "HI SAMPLE NO.(MSB)", 0, 999},
                         Case{7, "LOW SAMPLE NO.(MSB))", 0, 999}, Case{10, "DELAY START", 0, 97},
                         Case{11, "VEL M.SAMPLE SW", 1, 127}, Case{42, "TUNE (MSB", -1200, 1200},
                         Case{44, "INT BY A.M.(PITCH)", -115, 115}, Case{45, "PITCH SLOPE", -10, 20},
                         Case{50, "INT BY OSC-1 LFO", -115, 115}, Case{54, "PITCH BY JS(+X)", -60, 12},
                         Case{59, "A.M.SOURCE(LFO1INT)", 0, 42}, Case{110, "ATTACK (A.M.TIME1)", -1, 1},
                         Case{121, "A.M.SOURCE(TIME1)", 0, 42}, Case{141, "START LEVEL", 0, 99},
                         Case{173, "SEND1 (TO MFX1)", 0, 127}, Case{174, "SEND2 (TO MFX2)", 0, 127}}) {
        const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(c.row)];
        // Compares the characters, not the pointers, so spacing and brackets must match exactly.
        EXPECT_STREQ(d.caption, c.caption) << c.row;
        EXPECT_EQ(d.minimum, c.minimum) << c.row;
        EXPECT_EQ(d.maximum, c.maximum) << c.row;
    }
}

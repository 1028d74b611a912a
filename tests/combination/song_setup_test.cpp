/*
 * Checks the song setup's conversions: program codes to bank and program, stored values to display
 * text, and the whole setup to lines of text and back. The setup is handled as 128 numbers, eight
 * groups of 16 channels, with the program codes first, then volume and pan. The line tests depend
 * on that order, since a line's position alone decides which field it fills.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combination/song_setup.h"
#include "core/app_state.h"
#include "core/records.h"

namespace velmoray {
namespace {

TEST(SongSetup, ProgramCodesReadBack) {
    // A code is bank * 100 + program up to 599. From 600 on everything is bank 6, so 5000 gives
    // program 4400, and a negative code stays in bank 0.
    const struct {
        int code, bank, program;
    } cases[] = {{0, 0, 0}, {207, 2, 7}, {599, 5, 99}, {600, 6, 0}, {612, 6, 12}, {5000, 6, 4400}, {-5, 0, -5}};
    for (const auto& c : cases) {
        const SongProgram p = DecodeProgramCode(c.code);
        EXPECT_EQ(p.Bank, c.bank) << c.code;
        EXPECT_EQ(p.Program, c.program) << c.code;
    }
    // A program of 100..127 is held apart from its code, which reads as the next bank.
    SongSetup s;
    // Setting bank and program keeps both as given, while setting the same code 110 splits it into
    // bank 1, program 10.
    s.SetProgram(4, 0, 110);
    EXPECT_EQ(s.ProgramCode[4], 110);
    EXPECT_EQ(s.Bank[4], 0);
    EXPECT_EQ(s.Program[4], 110);
    s.SetProgramCode(4, 110);
    EXPECT_EQ(s.Bank[4], 1);
    EXPECT_EQ(s.Program[4], 10);
}

TEST(SongSetup, ProgramTexts) {
    AppState app;
    Bytes p = InitialPcmPrg();
    p.put(1, Bytes::fromText("Seven of C      "));
    app.WorkingSet.PrgData[2][7] = p;
    app.WorkingSet.PrgData[6][12] = p;
    app.WorkingSet.PrgData[0][110] = p;
    EXPECT_EQ(SongProgramText(app, 2, 7), " C:07 Seven of C      ");
    EXPECT_EQ(SongProgramText(app, 6, 12), " G:12 Seven of C      ");
    EXPECT_EQ(SongProgramText(app, 0, 110), " A:110 Seven of C      ");
    EXPECT_EQ(SongProgramText(app, 1, 3), " B:03 ");  // an empty slot: no name
    EXPECT_EQ(SongProgramText(app, 6, 4400), " G:4400 ");
}

TEST(SongSetup, ValueTexts) {
    EXPECT_EQ(SongPanText(0), "L64");
    EXPECT_EQ(SongPanText(64), "CNT");
    EXPECT_EQ(SongPanText(127), "R63");
    // Attack and release are shown relative to 64, so 64 reads 0 and 0 reads -64. Pan uses the
    // same centre: 10 - 64 = -54 gives L54.
    EXPECT_EQ(SongValueText(SongQuantity::Attack, 64), "0");
    EXPECT_EQ(SongValueText(SongQuantity::Release, 0), "-64");
    EXPECT_EQ(SongValueText(SongQuantity::Volume, 100), "100");
    EXPECT_EQ(SongValueText(SongQuantity::Pan, 10), "L54");
    EXPECT_EQ(SongQuantityOfTag("S-2"), 3);
    EXPECT_EQ(SongQuantityOfTag("xx"), -1);
}

TEST(SongSetup, FileLinesBothWays) {
    SongSetup s;
    const std::vector<std::string> reset = SongSetupLines(s);
    ASSERT_EQ(reset.size(), 128u);
    for (int n = 0; n < 128; ++n) {
        const char* expected = n < 16 ? " 0 " : n < 32 ? " 100 " : n < 48 ? " 64 " : n < 80 ? " 0 " : " 64 ";
        EXPECT_EQ(reset[static_cast<std::size_t>(n)], expected) << n;
    }
    s.Value(SongQuantity::Pan, 3) = -7;
    EXPECT_EQ(SongSetupLines(s)[35], "-7 ");

    // A file of 17 lines changes the codes and channel 1's volume only; a line
    // without a number reads 0; a number outside 16 bits leaves its field.
    SongSetup loaded;
    std::vector<std::string> lines(17, " 207 ");
    lines[1] = "abc";
    lines[2] = " 70000 ";
    lines[3] = "\t 612";
    lines[16] = " 55 ";
    loaded.SetProgramCode(2, 105);
    // The count covers lines consumed, including those without a usable number.
    EXPECT_EQ(LoadSongSetupLines(loaded, lines), 17);
    EXPECT_EQ(loaded.ProgramCode[0], 207);
    EXPECT_EQ(loaded.Bank[0], 2);
    EXPECT_EQ(loaded.Program[0], 7);
    EXPECT_EQ(loaded.ProgramCode[1], 0);
    EXPECT_EQ(loaded.ProgramCode[2], 105);
    EXPECT_EQ(loaded.ProgramCode[3], 612);
    EXPECT_EQ(loaded.Value(SongQuantity::Volume, 0), 55);
    EXPECT_EQ(loaded.Value(SongQuantity::Volume, 1), 100);
    EXPECT_EQ(loaded.Value(SongQuantity::Pan, 0), 64);

    // Lines past 128 are ignored; the whole setup round-trips.
    std::vector<std::string> all = SongSetupLines(s);
    all.push_back(" 9 ");
    SongSetup back;
    // The 129th line is not counted either.
    EXPECT_EQ(LoadSongSetupLines(back, all), 128);
    EXPECT_EQ(SongSetupLines(back), SongSetupLines(s));
    EXPECT_EQ(LoadSongSetupLines(back, {}), 0);
}

}  // namespace
}  // namespace velmoray

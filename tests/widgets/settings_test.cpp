/*
 * Checks the settings text in both directions and the reading of the recent files list.
 * ParseSettings turns text into a Settings and FormatSettings writes one back as 53 lines, which
 * the tests look up by an index counted from 0. Some lines hold values, some are carried through
 * untouched, and some are written the same whatever was read.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/sample_names.h"
#include "widgets/settings.h"

using namespace velmoray;

TEST(Settings, DefaultsWriteTheFullFile) {
    Settings s = ParseSettings("");
    EXPECT_EQ(s.CurrentMode, 0);
    EXPECT_EQ(s.MidiInPort, 0);
    EXPECT_EQ(s.SetupShown, 0);
    EXPECT_EQ(s.CubaseScriptPath, "");
    const std::string text = FormatSettings(s);
    const auto lines = SplitTextLines(text);
    // An ASSERT, since the indexes below need all 53 lines. The closing \r\n ends the last line
    // and does not begin a 54th.
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(lines[0], "[Karma-Quorvane]");
    for (int i : {1, 2, 10, 20, 21, 30}) EXPECT_EQ(lines[i], "") << i;
    for (int i = 44; i <= 50; ++i) EXPECT_EQ(lines[i], "'(x)") << i;
}

TEST(Settings, CarriedLinesComeBackByteForByte) {
    std::string text = "[Karma-Quorvane]\r\n\tfirst carried \xE9\r\n  second\r\n";
    for (int i = 3; i <= 52; ++i) text += (i >= 10 && i <= 20) || i == 30 ? "carried " + std::to_string(i) + " \r\n" : "7\r\n";
    const auto out = SplitTextLines(FormatSettings(ParseSettings(text)));
    EXPECT_EQ(out[1], "\tfirst carried \xE9");
    EXPECT_EQ(out[2], "  second");
    for (int i = 10; i <= 20; ++i) EXPECT_EQ(out[i], "carried " + std::to_string(i) + " ");
    EXPECT_EQ(out[30], "carried 30 ");
    EXPECT_EQ(out[21], "");  // always written empty
    for (int i = 44; i <= 50; ++i) EXPECT_EQ(out[i], "'(x)");
}

TEST(Settings, NumbersAndMalformedLines) {
    struct Case { const char* text; int value; };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Text after the number is
    // ignored, and a value outside -32768 to 32767 reads as 0, not as the nearest bound.
    for (Case c : {Case{"12", 12}, {"  -3 trailing", -3}, {"2.5", 2}, {"3.5", 4}, {"abc", 0}, {"", 0},
                   {"99999", 0}, {"32767", 32767}, {"-32768", -32768}, {"+4", 4}})
        EXPECT_EQ(SettingsNumber(c.text), c.value) << c.text;

    // A bad line reads as 0 and the lines after it are still read.
    std::vector<std::string> lines(53, "0");
    // The two bad lines, 4 and 5, stand before the good ones at 26, 36 and 52, so a reader that
    // gave up at the first bad line would leave those at their defaults.
    lines[4] = "not a number";
    lines[5] = "70000";
    lines[26] = "5";
    lines[36] = "C:\\Cubase\\Korg.txt";
    lines[52] = "1";
    std::string text;
    for (auto& l : lines) text += l + "\r\n";
    Settings s = ParseSettings(text);
    EXPECT_EQ(s.SpareNumber4, 0);
    EXPECT_EQ(s.MidiOutPort, 0);
    EXPECT_EQ(s.GlobalChannel, 5);
    EXPECT_EQ(s.CubaseScriptPath, "C:\\Cubase\\Korg.txt");
    EXPECT_EQ(s.LocalThru, 1);
    // The text that could not be read is not kept: the line is written back as the 0 it was read
    // as.
    EXPECT_EQ(SplitTextLines(FormatSettings(s))[4], "0");
}

TEST(Settings, WhatIsWrittenReadsBackTheSame) {
    Settings s;
    s.MidiInPort = 2; s.MidiOutPort = 3; s.JoyLeftCC = 1; s.JoyRightCC = 74; s.PlayVelocity = 90;
    s.GlobalChannel = 15; s.CurrentMode = 3; s.KbdInPort = 1; s.KbdRelayOn = 1; s.PlayChannel = 9;
    s.KbdControlCC = 20; s.SetupShown = 1; s.UpdateCubaseScript = 1; s.CubaseScriptPath = "/home/me/k.txt";
    s.BankMap = 1; s.TransmitIntervals = {5, 6, 7, 8}; s.ScriptByCategory = 1; s.CakewalkInsPath = "x.ins";
    s.MossBoard = 1; s.LocalThru = 1;
    Settings r = ParseSettings(FormatSettings(s));
    // A field that is not written at all would leave both texts equal, so two fields are also
    // compared by value.
    EXPECT_EQ(FormatSettings(r), FormatSettings(s));
    EXPECT_EQ(r.CubaseScriptPath, "/home/me/k.txt");
    EXPECT_EQ(r.TransmitIntervals[3], 8);
}

TEST(RecentFiles, EveryLineIsKeptInOrder) {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += "/music/set" + std::to_string(i) + ".kar\r\n";
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("velmoray-recent-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // Binary mode leaves each \r\n as it is, and closing the file flushes it before it is read
        // below.
        std::FILE* f = std::fopen((dir / "files.log").c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const auto files = LoadRecentFiles(dir / "files.log");
    ASSERT_EQ(files.size(), 12u);
    EXPECT_EQ(files.front(), "/music/set1.kar");
    EXPECT_EQ(files.back(), "/music/set12.kar");
    // A file that does not exist gives an empty list and no error.
    EXPECT_TRUE(LoadRecentFiles(dir / "missing.log").empty());
    std::filesystem::remove_all(dir);
}

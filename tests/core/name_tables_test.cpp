/*
 * Exercises the name lists that are built in or read from text files, by building a table and
 * comparing entries with literal text. Sample names are looked up by number and column: column 1
 * is filled from lists in a folder, which a test makes for itself, and the other columns tested
 * come from built-in lists. The number just past a list is checked too, so that a dropped or added
 * line shows up. The preset names and the line splitting need no folder.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>

#include "core/ge_names.h"
#include "core/sample_names.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder() {
        // The process id and the test's name keep apart tests that run at the same time, in one
        // program or several.
        path = fs::temp_directory_path() / ("velmoray-names-" + std::to_string(::getpid()) +
                                            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder under the same name; its lists would
        // otherwise be read as this test's.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps each \r and \n as the test wrote it. The temporary stream closes at
        // the end of the statement, so the bytes are in the file before a reader opens it.
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
};

}  // namespace

TEST(SampleNames, BuiltInColumnsKeepTheirEntriesAndCounts) {
    TempFolder dir;
    SampleNames names;
    BuildSampleNames(names, dir.path);
    // Adds the board columns to the same tables; the folder is empty, so nothing checked here
    // depends on a user list.
    BuildEXBSampleNames(names);
    const auto& ms = names.MultisampleNames;
    const auto& ds = names.DrumSampleNames;
    struct Case { const SampleNameTable& t; int number, column; const char* text; };
    for (const Case& c : {Case{ms, 0, 0, "000 A.Piano"}, {ms, 424, 0, "424 Chinese Gong"}, {ds, 0, 0, "000 BD-Dry 1"},
                          {ds, 412, 0, "412 Amp Noise"}, {ms, 2, 9, "002 A.Piano-BD mf L"}, {ds, 2, 9, "002 Vox-Wah Gtr 3"},
                          {ms, 157, 6, "157 SynArpg-Pro5"}, {ds, 55, 6, "055 Clave-EXB05 01"}, {ms, 112, 7, "112 Cl SoloArp-Maj"},
                          {ds, 36, 7, "036 Vi Solo Hit-maj"}, {ms, 79, 8, "079 Harp Glis Up Mi4"}, {ds, 34, 8, "034 Harp-Chord-maj 2"},
                          {ms, 77, 10, "077 Big Break Down 2"}, {ds, 239, 10, "239 Vo-09 Go"}, {ds, 0, 10, "000 BD-EXB09 01"},
                          {ds, 40, 10, "040 SD-EXB09 01"}, {ds, 63, 10, "063 Clap-EXB09 07"}, {ms, 46, 11, "046 Band Hit 11"},
                          {ds, 80, 11, "080 BD-EXB04 080"}, {ds, 81, 11, "081 BD-EXB04 082"}, {ds, 82, 11, "082 BD-EXB04 086"},
                          {ds, 364, 11, "364 Metal Hit 006"}, {ds, 389, 11, "389 Industry-142"}, {ms, 48, 12, "048 E.Bass2-Slap7"},
                          {ms, 7, 13, "007 Voice-F Wuu REV"}})
        EXPECT_EQ(c.t.name(c.number, c.column), c.text) << c.number << " in column " << c.column;

    // Every number of a list has an entry beginning with its own number; nothing after the list.
    struct Count { const SampleNameTable& t; int column, entries; };
    for (const Count& c : {Count{ms, 0, 425}, {ds, 0, 413}, {ms, 6, 158}, {ds, 6, 56}, {ms, 7, 113}, {ds, 7, 37},
                           {ms, 8, 80}, {ds, 8, 35}, {ms, 9, 4}, {ds, 9, 4}, {ms, 10, 78}, {ds, 10, 240},
                           {ms, 11, 47}, {ds, 11, 390}, {ms, 12, 49}, {ms, 13, 8}}) {
        for (int n = 0; n < c.entries; ++n) {
            // The prefix is the number in three digits and a blank. Searching backwards from
            // position 0 can match only at the start, so 0 means the entry begins with it.
            char num[16];
            std::snprintf(num, sizeof num, "%03d ", n);
            ASSERT_EQ(c.t.name(n, c.column).rfind(num, 0), 0u) << n << " in column " << c.column;
            // Four characters of number and blank, then a name of at most 23.
            ASSERT_LE(c.t.name(n, c.column).size(), 4u + 23u);
        }
        EXPECT_EQ(c.t.name(c.entries, c.column), "");
        // The bound is the last number in use, not the count: 425 entries give 424.
        EXPECT_EQ(c.t.bound(c.column), c.entries - 1);
    }
    // Column 12 has a multisample list but no drum list. The lookups from here on miss by column
    // or by number, and each gives an empty text instead of failing.
    EXPECT_EQ(ds.name(0, 12), "");
    EXPECT_EQ(ms.name(0, 3), "");
    EXPECT_EQ(ms.name(-1, 0), "");
    EXPECT_EQ(ms.name(0, 14), "");
    EXPECT_EQ(ms.name(4000, 1), "");
}

TEST(SampleNames, UserListsFillTheRamColumn) {
    TempFolder dir;
    SampleNames names;
    BuildSampleNames(names, dir.path);  // no lists at all: bare numbers
    EXPECT_EQ(names.MultisampleNames.name(0, 1), "000");
    EXPECT_EQ(names.MultisampleNames.name(999, 1), "999");
    EXPECT_EQ(names.DrumSampleNames.name(1000, 1), "1000");
    EXPECT_EQ(names.DrumSampleNames.name(3999, 1), "3999");

    std::string drums;
    // Names count from 1 and entries from 0, so "Kick 1" is entry 0. Odd lines end in \r\n and
    // even ones in \n, to mix the line ends within one list.
    for (int i = 1; i <= 1200; ++i) drums += "Kick " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
    dir.write("samples.txt", drums);
    dir.write("mltsampl.txt", "Piano\rStrings\r\nBrass\n\n\n\nOrgan  ");
    BuildSampleNames(names, dir.path);
    EXPECT_EQ(names.DrumSampleNames.name(0, 1), "000 Kick 1");
    // The number and its blank share four places, so a four-digit number leaves no blank before
    // the name.
    EXPECT_EQ(names.DrumSampleNames.name(1000, 1), "1000Kick 1001");
    EXPECT_EQ(names.DrumSampleNames.name(1199, 1), "1199Kick 1200");
    EXPECT_EQ(names.DrumSampleNames.name(1200, 1), "1200");
    EXPECT_EQ(names.MultisampleNames.name(1, 1), "001 Strings");
    // Entries 3 to 5 are the empty lines after Brass. An empty line still uses up a number and
    // keeps the blank, unlike the bare "007" past the end of the list.
    EXPECT_EQ(names.MultisampleNames.name(5, 1), "005 ");
    EXPECT_EQ(names.MultisampleNames.name(6, 1), "006 Organ  ");
    EXPECT_EQ(names.MultisampleNames.name(7, 1), "007");

    // A shorter list read later leaves the rest as bare numbers.
    dir.write("short.txt", "One\r\nTwo\r\n");
    // Reads into the table that already holds the longer list: entry 2 was "002 Brass" and must
    // lose its name.
    ReadMultisampleNames(names, dir.path / "short.txt");
    EXPECT_EQ(names.MultisampleNames.name(1, 1), "001 Two");
    EXPECT_EQ(names.MultisampleNames.name(2, 1), "002");
}

// A list larger than the bound of its column is read up to the bound: the lines
// that end within it are the entries, a line the bound cuts is none; only a
// list whose first line does not end within the bound gives no names.
TEST(SampleNames, AListLargerThanItsBoundGivesTheLinesWithinIt) {
    TempFolder dir;
    const std::uintmax_t bound = SampleListLargest(1000);
    std::string entries;  // 1000 names, then lines that make the file pass the bound
    // These lines come to 9890 bytes, far within the bound, so the filler added below is what
    // passes it.
    for (int i = 0; i < 1000; ++i) entries += "Name " + std::to_string(i) + "\r\n";
    while (entries.size() <= bound) entries += std::string(200, 'x') + "\r\n";
    std::string wide;  // lines of 300 characters: the bound ends inside line 854
    for (int i = 0; i < 1000; ++i) wide += std::to_string(i) + std::string(298 - std::to_string(i).size(), '.') + "\r\n";
    struct Case {
        const char* what;
        std::string text;
        const char* first;  // entry 0
        int lastNamed;      // -1: none
    };
    const Case cases[] = {
        {"all entries, then more lines", entries, "000 Name 0", 999},
        {"long lines cut by the bound", wide, "000 0....", 852},
        {"one line longer than the bound", std::string(bound + 10, 'y'), "000", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this check a larger bound would let the case pass without cutting anything.
        ASSERT_GT(c.text.size(), bound);
        dir.write("mltsampl.txt", c.text);
        // A new table for each case, so that no name from the case before can remain.
        SampleNames names;
        BuildSampleNames(names, dir.path);
        const SampleNameTable& ms = names.MultisampleNames;
        EXPECT_EQ(ms.name(0, 1).substr(0, std::strlen(c.first)), c.first);
        if (c.lastNamed >= 0) {
            // "999 Name 999" has 12 characters; a wide entry has 4 for the number and 298 for the
            // line without its \r\n.
            EXPECT_EQ(ms.name(c.lastNamed, 1).size(), c.lastNamed == 999 ? 12u : 302u);
        }
        if (c.lastNamed < 999) {
            // The entry after the last named one is a bare number: "000" for -1 and "853" for 852.
            // The padding is written for numbers of one or three digits.
            EXPECT_EQ(ms.name(c.lastNamed + 1, 1), (c.lastNamed + 1 < 10 ? "00" : "") + std::to_string(c.lastNamed + 1));
        }
        EXPECT_EQ(ms.name(999, 1), c.lastNamed == 999 ? "999 Name 999" : "999");
    }
}

TEST(SampleNames, BoardNames) {
    EXPECT_EQ(EXBBoardName(6), "Vintage Archives");
    EXPECT_EQ(EXBBoardName(9), "Piano");
    EXPECT_EQ(EXBBoardName(13), "New 1");
    // 5 and 14 lie just outside 6 to 13, the columns that hold board lists in the test above.
    EXPECT_EQ(EXBBoardName(5), "");
    EXPECT_EQ(EXBBoardName(14), "");
}

TEST(GENames, PresetNamesAndNameIDs) {
    BankSet set;
    BuildPresetGENames(set);
    EXPECT_EQ(set.GENames[0], "Arp Model 01 Up/Dn");
    EXPECT_EQ(set.GENames[1189], "Timpani Part/G48");
    // The blank at the end belongs to the name; the count of 20 such names below fails if names
    // get trimmed.
    EXPECT_EQ(set.GENames[379], "TransposerPlus ");
    EXPECT_EQ(set.GENames[1190], "");
    int endInBlank = 0, withSlash = 0;
    for (int ge = 0; ge < PresetGECount; ++ge) {
        ASSERT_FALSE(set.GENames[ge].empty()) << ge;
        ASSERT_LE(set.GENames[ge].size(), 23u) << ge;
        endInBlank += set.GENames[ge].back() == ' ';
        // From 33 on there are 1157 names, and the one without a slash is entry 379, which leaves
        // 1156.
        withSlash += ge >= 33 && set.GENames[ge].find('/') != std::string::npos;
    }
    EXPECT_EQ(endInBlank, 20);
    EXPECT_EQ(withSlash, 1156);

    const auto ids = BuildIDNames();
    ASSERT_EQ(ids.size(), 408u);
    // The IDs start at 0, so the last of 408 is 407.
    EXPECT_EQ(ids[5], "5 ID");
    EXPECT_EQ(ids[407], "407 ID");
}

TEST(TextLines, EveryLineEndCounts) {
    using V = std::vector<std::string>;
    // A line end closes a line and opens none: empty text has no lines, a lone \n has one empty
    // line, and \r\n counts as a single end.
    EXPECT_EQ(SplitTextLines(""), V{});
    EXPECT_EQ(SplitTextLines("a\r\nb\rc\nd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(SplitTextLines("a\r\n\r\n"), (V{"a", ""}));
    EXPECT_EQ(SplitTextLines("\n"), V{""});
}

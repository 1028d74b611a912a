/*
 * Checks the texts built from a working set for other programs: the Cubase script, the Cakewalk
 * instrument file and the plain bank lists. A test fills the banks with names that tell bank and
 * slot, builds a text, splits it with Lines and compares lines at computed positions, so a line
 * too many or too few shows up as a shifted index. The writing functions get a path, a file writer
 * and a message callback; their tests run inside a temporary current folder and look at the
 * returned text, the file on disk and the messages shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "export/gm_names.h"
#include "export/patch_names.h"
#include "export_fixture.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string> ScriptHeader = {
    "[cubase parse file]",
    "[parser version 0001]",
    "",
    "[creators first name]Fenwarrow Karma Orbisande",
    "[creators last name]www.velmoray.example",
    "[device manufacturer]Korg",
    "[device name]Karma",
    "[script name]Karma",
    "[script version]version 1.03",
    "",
    "[define patchnames]",
    "",
};

// Opened in binary mode so that CR LF reaches the comparison unchanged. A file that can't be
// opened gives an empty string, not an error.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A temporary folder that is the current folder while the test runs, so that
// paths of a given length can be written.
struct InTempFolder {
    fs::path dir, old;
    // The process id and the test's name keep test programs running side by side out of each
    // other's folder. The old current folder has to be read before the switch, or the destructor
    // could not go back to it.
    InTempFolder() {
        dir = fs::temp_directory_path() /
              ("velmoray_export_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        old = fs::current_path();
        fs::current_path(dir);
    }
    // Goes back first and deletes afterwards, so the process never stands in a folder that is gone
    // and later tests start from a valid one.
    ~InTempFolder() {
        fs::current_path(old);
        fs::remove_all(dir);
    }
};

struct Messages {
    std::vector<std::string> shown;
    // The returned callback holds a pointer to this object, so the Messages object must outlive
    // the writing call it is handed to.
    ExportMessageFn fn() {
        return [this](const std::string& t) { shown.push_back(t); };
    }
};

}  // namespace

TEST(CubaseScript, ByBanksUnderTheKorgMapIsExactLineForLine) {
    AppState app;
    FillNamedBanks(app);
    const CubaseScript script = BuildCubaseScript(app, 1, ScriptByBanks);
    EXPECT_TRUE(script.warnings.empty());
    const auto lines = Lines(script.text);

    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12), ScriptHeader);
    EXPECT_EQ(lines[12], "[mode] Combinations");
    EXPECT_EQ(lines[13], "[g1] Combinations A");
    EXPECT_EQ(lines[14], "[g2]        A:001 - A:032");
    EXPECT_EQ(lines[15], "[p3, 0, 0, 0] A000  " + SlotName("Cmb", 0, 0));
    EXPECT_EQ(lines[15 + 32], "[g2] A:033 - A:064");
    EXPECT_EQ(lines[15 + 33], "[p3, 32, 0, 0] A032  " + SlotName("Cmb", 0, 32));
    EXPECT_NE(IndexOf(lines, "[g2] F:097 - F:128"), -1);
    EXPECT_NE(IndexOf(lines, "[p3, 127, 0, 5] F127  " + SlotName("Cmb", 5, 127)), -1);

    const int programs = IndexOf(lines, "[mode] Programs");
    EXPECT_EQ(programs, 12 + 1 + 6 * 133);
    EXPECT_EQ(lines[programs + 1], "[g1] Programs A");
    EXPECT_NE(IndexOf(lines, "[p3, 5, 0, 2] C005  " + SlotName("Prg", 2, 5)), -1);

    const int gm = IndexOf(lines, "[g1]        Programs GM 1");
    EXPECT_EQ(gm, programs + 1 + 6 * 133);
    EXPECT_EQ(lines[gm + 1], "[g2]     G:001 - G:032");
    // The GM block takes its names from the fixed table, not from the working set, whose slot 0 is
    // named "GM 000" here. Its numbers are shown from 001 while the program change stays 0.
    EXPECT_EQ(lines[gm + 2], "[p3, 0, 56, 0] GM:001 Piano");
    EXPECT_EQ(lines[gm + 2 + 7], "[p3, 7, 56, 0] GM:008 Clav");
    EXPECT_EQ(lines[gm + 34], "[g2] G:033 - G:064");
    // Program 127 has the block's heading, four group headings and 127 programs before it, which
    // makes 132 lines.
    EXPECT_EQ(lines[gm + 132], "[p3, 127, 56, 0] GM:128 Gun Shot");

    const std::vector<std::string> kits = {
        "[g1] GM DRUM KITS",
        "[p2, 0, 62, 0] 00  STANDART Kit",
        "[p2, 10, 62, 0] 01  ROOM Kit",
        "[p2, 16, 62, 0] 02  POWER Kit",
        "[p2, 24, 62, 0] 03  ELECTRONIC Kit",
        "[p2, 25, 62, 0] 04  ANALOG Kit",
        "[p2, 32, 62, 0] 05  JAZZ Kit",
        "[p2, 40, 62, 0] 06  BRUSH Kit",
        "[p2, 48, 62, 0] 07  ORCHESTRA Kit",
        "[p2, 56, 62, 0] 08  SFX Kit",
        "[end]",
    };
    // The GM block is 133 lines long like the other banks, and the drum kits with the closing
    // [end] add eleven. With gm at 1610 the script has 1754 lines.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(gm + 133) + kits.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 11, lines.end()), kits);
    EXPECT_TRUE(script.text.ends_with("[end]\r\n"));
    // No empty line after the header.
    for (std::size_t i = 12; i < lines.size(); ++i) EXPECT_FALSE(lines[i].empty()) << "line " << i;
}

TEST(CubaseScript, TheGMMapChangesOnlyTheInternalBanksMSB) {
    AppState app;
    FillNamedBanks(app);
    // Bank map 1 is the Korg map. The values 0, 2 and -1 are expected to give the same GM
    // numbering, so an odd setting still yields a usable script.
    for (int bankMap : {0, 2, -1}) {
        const auto korg = Lines(BuildCubaseScript(app, 1, ScriptByBanks).text);
        const auto gm = Lines(BuildCubaseScript(app, bankMap, ScriptByBanks).text);
        ASSERT_EQ(korg.size(), gm.size());
        EXPECT_NE(IndexOf(gm, "[p3, 5, 63, 2] C005  " + SlotName("Prg", 2, 5)), -1);
        // The position found in one script also serves as an index into the other. That works
        // because the bank map changes numbers inside lines, never the number of lines, as the
        // size check above confirms.
        const int gmBlock = IndexOf(gm, "[g1]        Programs GM 1");
        EXPECT_EQ(std::vector<std::string>(korg.begin() + gmBlock, korg.end()),
                  std::vector<std::string>(gm.begin() + gmBlock, gm.end()));
        // Stops before the GM block, whose own 56 must stay as it is under both maps. Headings are
        // skipped by testing the line's start.
        for (std::size_t i = 0; i < static_cast<std::size_t>(gmBlock); ++i)
            if (korg[i].starts_with("[p3, ")) {
                EXPECT_NE(gm[i].find(", 63, "), std::string::npos) << gm[i];
            }
    }
}

TEST(CubaseScript, ByCategoriesListsEveryCategoryWithGMProgramsInTheirOwn) {
    AppState app;
    FillNamedBanks(app, 2);
    // One combination in category 5, one GM program in category 7.
    SetCmbCategory(app.WorkingSet.CmbData[1][9], 5);
    SetPrgCategory(app.WorkingSet.PrgData[GMBankIndex][0], 7);

    const CubaseScript script = BuildCubaseScript(app, 1, ScriptByCategories);
    const auto lines = Lines(script.text);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12), ScriptHeader);
    EXPECT_EQ(lines[12], "[mode] Combinations");
    // Every category line, even the empty ones, one directly after another.
    EXPECT_EQ(lines[13], "[g1]        CCat 00         ");
    EXPECT_EQ(lines[14], "[g1]        CCat 01         ");
    EXPECT_EQ(lines[15], "[g1]        CCat 02         ");
    // Categories 0 and 1 are empty here, so their headings stand at 13 and 14, category 2 follows
    // at 15 and its first entry at 16.
    EXPECT_EQ(lines[16], "[p2, 0, 0, 0] A000  " + SlotName("Cmb", 0, 0));
    const int c5 = IndexOf(lines, "[g1]        CCat 05         ");
    EXPECT_EQ(lines[c5 + 1], "[p2, 9, 0, 1] B009  " + SlotName("Cmb", 1, 9));
    EXPECT_EQ(lines[c5 + 2], "[g1]        CCat 06         ");

    const int programs = IndexOf(lines, "[mode] Programs");
    ASSERT_GT(programs, c5);
    EXPECT_EQ(lines[programs + 1], "[g1] PCat 00         ");
    const int p2 = IndexOf(lines, "[g1] PCat 02         ");
    EXPECT_EQ(lines[p2 + 1], "[p2, 0, 0, 0] A000  " + SlotName("Prg", 0, 0));
    // 384 entries are three full banks, so the last one kept is C127, and the next category's
    // heading follows at once.
    EXPECT_EQ(lines[p2 + 384], "[p2, 127, 0, 2] C127  " + SlotName("Prg", 2, 127));
    EXPECT_EQ(lines[p2 + 385], "[g1] PCat 03         ");
    const int p7 = IndexOf(lines, "[g1] PCat 07         ");
    // In this layout a GM program stands in its category like the others and carries its name from
    // the working set. The separate GM block is left out, while the drum kits still follow.
    EXPECT_EQ(lines[p7 + 1], "[p2, 0, 56, 0] GM001  " + SlotName("Prg", GMBankIndex, 0));
    EXPECT_EQ(lines[p7 + 2], "[g1] PCat 08         ");
    EXPECT_EQ(IndexOf(lines, "[g1]        Programs GM 1"), -1);
    EXPECT_EQ(lines[lines.size() - 11], "[g1] GM DRUM KITS");
    EXPECT_EQ(lines.back(), "[end]");
    // Category 2 holds 767 programs (768 internal + 127 GM), cut to 384; the
    // combinations 767 too.
    ASSERT_EQ(script.warnings.size(), 2u);
    // Warnings come in script order, combinations first, and give the full count before the cut.
    // For combinations that is 768 - 1 = 767; for programs 768 internal and 127 GM ones make 895.
    EXPECT_EQ(script.warnings[0], "Warning: \r\nThere are 767 Combinations in - CCat 02 -  category!");
    EXPECT_EQ(script.warnings[1], "Warning: \r\nThere are 895 Programs in - PCat 02 -  category!");
}

TEST(CubaseScript, ACategoryKeepsAtMost384EntriesInBankAndSlotOrder) {
    struct Case {
        int count;
        bool lastDropped;  // D000 left out?
    };
    // The warning starts at 384 entries, one before something is lost: with 384 the list is
    // complete and still reported, with 385 the last entry is dropped.
    for (const Case c : {Case{384, false}, Case{385, true}}) {
        AppState app;
        FillNamedBanks(app, 0);
        // Banks A..C (384 programs), plus D000 for 385, in category 4; the
        // others spread over categories 5..7.
        for (int i = 0; i < 7 * 128; ++i)
            SetPrgCategory(app.WorkingSet.PrgData[i / 128][i % 128], i < c.count ? 4 : 5 + i % 3);
        const CubaseScript script = BuildCubaseScript(app, 1, ScriptByCategories);
        // The first warning is the one for the combinations, which is why the program warning is
        // looked up at index 1.
        ASSERT_EQ(script.warnings.size(), 2u) << c.count;  // combinations: all 768 in category 0
        EXPECT_EQ(script.warnings[1],
                  "Warning: \r\nThere are " + std::to_string(c.count) + " Programs in - PCat 04 -  category!");
        const auto lines = Lines(script.text);
        const int p4 = IndexOf(lines, "[g1] PCat 04         ");
        EXPECT_EQ(lines[p4 + 384], "[p2, 127, 0, 2] C127  " + SlotName("Prg", 2, 127));
        EXPECT_EQ(lines[p4 + 385], "[g1] PCat 05         ");
        // The 385th entry, D000, is left out of the script.
        EXPECT_EQ(IndexOf(lines, "[p2, 0, 0, 3] D000  " + SlotName("Prg", 3, 0)) == -1, c.lastDropped);
    }
    // 383 entries: no warning for that category.
    AppState app;
    FillNamedBanks(app, 0);
    for (int i = 0; i < 7 * 128; ++i) SetPrgCategory(app.WorkingSet.PrgData[i / 128][i % 128], i < 383 ? 4 : 5 + i % 3);
    // The one warning left is the combinations' own, since 383 programs are just under the limit.
    EXPECT_EQ(BuildCubaseScript(app, 1, ScriptByCategories).warnings.size(), 1u);
}

TEST(CubaseScript, AnotherLayoutValueGivesHeaderKitsAndEndOnly) {
    AppState app;
    FillNamedBanks(app);
    const auto lines = Lines(BuildCubaseScript(app, 1, 2).text);
    // Twelve header lines, then the kit heading with nine kits, then [end], 23 lines in all. An
    // unknown layout value writes neither a mode line nor a bank.
    ASSERT_EQ(lines.size(), 12u + 10u + 1u);
    EXPECT_EQ(lines[12], "[g1] GM DRUM KITS");
    EXPECT_EQ(lines.back(), "[end]");
}

TEST(CubaseScript, AZeroByteInANameIsWrittenAsABlank) {
    AppState app;
    FillNamedBanks(app);
    // Names start at byte 1 of a record, so byte 5 is the fifth character: "Prg A003" loses its A
    // and must come out as "Prg  003". Byte 2 is the second character, which turns "Cmb A003" into
    // "C b A003".
    app.WorkingSet.PrgData[0][3].set(5, 0);
    app.WorkingSet.CmbData[0][3].set(2, 0);
    app.WorkingSet.PrgData[GMBankIndex][3].set(2, 0);
    // Category 0 already holds 768 internal programs ahead of the GM ones and is cut at 384.
    // Without the move this GM program would not be in the category script at all.
    SetPrgCategory(app.WorkingSet.PrgData[GMBankIndex][3], 5);
    for (int layout : {ScriptByBanks, ScriptByCategories}) {
        const std::string text = BuildCubaseScript(app, 1, layout).text;
        EXPECT_EQ(text.find('\0'), std::string::npos);
        const auto lines = Lines(text);
        const std::string tag = layout == ScriptByBanks ? "[p3, " : "[p2, ";
        EXPECT_NE(IndexOf(lines, tag + "3, 0, 0] A003  Prg  003        "), -1);
        EXPECT_NE(IndexOf(lines, tag + "3, 0, 0] A003  C b A003        "), -1);
        // Checked for one layout because the bank layout prints GM names from the fixed table,
        // where the changed record has no effect.
        if (layout == ScriptByCategories) {
            EXPECT_NE(IndexOf(lines, "[p2, 3, 56, 0] GM004  G  003          "), -1);
        }
    }
}

TEST(CubaseScript, WritingFollowsThisWritesOwnResult) {
    InTempFolder folder;
    AppState app;
    FillNamedBanks(app);
    Messages messages;

    // 9 characters: refused, nothing written, the text still returned.
    std::string text = WriteCubaseScript(app, 1, 0, "abcde.txt", WriteWholeFile, messages.fn());
    EXPECT_EQ(text, BuildCubaseScript(app, 1, 0).text);
    EXPECT_FALSE(fs::exists("abcde.txt"));
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Invalid Path\r\nUse PatchView's File Menu to set new path to Cubase script"});

    // 10 characters: written byte for byte.
    messages.shown.clear();
    text = WriteCubaseScript(app, 1, 0, "abcdef.txt", WriteWholeFile, messages.fn());
    EXPECT_EQ(ReadFile("abcdef.txt"), text);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Cubase script created in: \r\nabcdef.txt"});

    // A failing write keeps the older file, which is not taken for success.
    messages.shown.clear();
    // Touches no file and reports a failure with a reason. The message must then follow this
    // result, not the fact that a file from the earlier write exists, and must end with the
    // reason.
    const FileWriter failing = [](const fs::path&, const Bytes&) { return WriteResult{false, "disk full"}; };
    FillNamedBanks(app, 3);
    WriteCubaseScript(app, 1, 0, "abcdef.txt", failing, messages.fn());
    // The failing call's return value is dropped, so text still holds what the earlier, successful
    // write produced.
    EXPECT_EQ(ReadFile("abcdef.txt"), text);
    EXPECT_EQ(messages.shown, std::vector<std::string>{
                                  "Invalid Path\r\nUse PatchView's File Menu to set new path to Cubase script\r\ndisk full"});

    // A path into a missing folder.
    messages.shown.clear();
    WriteCubaseScript(app, 1, 0, "missing/folder/Karma.txt", WriteWholeFile, messages.fn());
    ASSERT_EQ(messages.shown.size(), 1u);
    // Just the start is compared, because the reason that follows comes from the real file writer.
    EXPECT_TRUE(messages.shown[0].starts_with("Invalid Path\r\n"));

    // The path length counts characters, not bytes.
    EXPECT_EQ(PathLength("\xC3\xA9t\xC3\xA9.txt"), 7u);
}

TEST(CubaseScript, CategoryWarningsComeBeforeTheWriteMessage) {
    InTempFolder folder;
    AppState app;
    FillNamedBanks(app, 1);
    Messages messages;
    WriteCubaseScript(app, 1, ScriptByCategories, "Karma12.txt", WriteWholeFile, messages.fn());
    // With everything in category 1, 768 combinations and 896 programs both pass the limit. That
    // gives two warnings, and the result of the write comes third.
    ASSERT_EQ(messages.shown.size(), 3u);
    EXPECT_TRUE(messages.shown[0].starts_with("Warning: "));
    EXPECT_TRUE(messages.shown[1].starts_with("Warning: "));
    EXPECT_EQ(messages.shown[2], "Cubase script created in: \r\nKarma12.txt");
    EXPECT_EQ(Lines(ReadFile("Karma12.txt")).back(), "[end]");
}

TEST(CakewalkIns, LaysOutBanksGMProgramsKitsAndDefinitions) {
    AppState app;
    // Category 9 gives a text to search for at the end: "Cat 09" would match the program and the
    // combination category name alike, and neither may appear in this format.
    FillNamedBanks(app, 9);
    const std::string text = BuildCakewalkIns(app);
    const auto lines = Lines(text);
    const std::string S = "; " + std::string(70, '-');
    EXPECT_EQ(CakewalkSeparator(), S);
    EXPECT_EQ(S.size(), 72u);

    const std::vector<std::string> start = {S, "", "", ".Patch Names", "", "[Korg Karma Program Bank A]",
                                            "0=A000 " + SlotName("Prg", 0, 0)};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), start);
    const int c = IndexOf(lines, "[Korg Karma Program Bank C]");
    // The bank's heading is followed directly by slot 0, so slot n is at c + 1 + n, and the empty
    // line after slot 127 is at c + 129.
    EXPECT_EQ(lines[c + 6], "5=C005 " + SlotName("Prg", 2, 5));
    EXPECT_EQ(lines[c + 129], "");
    // After the last program bank: its empty line, one more, and the empty line
    // before the combinations.
    const int f = IndexOf(lines, "[Korg Karma Program Bank F]");
    EXPECT_EQ(lines[f + 128], "127=F127 " + SlotName("Prg", 5, 127));
    EXPECT_EQ((std::vector<std::string>{lines[f + 129], lines[f + 130], lines[f + 131], lines[f + 132]}),
              (std::vector<std::string>{"", "", "", "[Korg Karma Combination Bank A]"}));
    const int cf = IndexOf(lines, "[Korg Karma Combination Bank F]");
    EXPECT_EQ(lines[cf + 1], "0=F000 " + SlotName("Cmb", 5, 0));
    EXPECT_EQ((std::vector<std::string>{lines[cf + 129], lines[cf + 130], lines[cf + 131]}),
              (std::vector<std::string>{"", "", "[Korg Karma GM]"}));
    // Heading, 128 combinations and two empty lines after bank F bring the GM heading to cf + 131.
    // The GM names are again the fixed ones, numbered from 001.
    const int gm = cf + 131;
    EXPECT_EQ(lines[gm + 1], "0=GM:001 Piano");
    EXPECT_EQ(lines[gm + 128], "127=GM:128 Gun Shot");
    EXPECT_EQ(lines[gm + 129], "");

    // The Patch numbers are bank select values, MSB times 128 plus LSB. GM with MSB 56 gives 7168
    // and the drum kits with 62 give 7936, the same banks the Cubase script names; A to F have MSB
    // 0 and give 0 to 5.
    const std::vector<std::string> end = {
        "[Korg Karma GM Drum Kits]",
        "0=GMK:00  STANDART Kit",
        "10=GMK:01  ROOM Kit",
        "16=GMK:02  POWER Kit",
        "24=GMK:03  ELECTRONIC Kit",
        "25=GMK:04  ANALOG Kit",
        "32=GMK:05  JAZZ Kit",
        "40=GMK:06  BRUSH Kit",
        "48=GMK:07  ORCHESTRA Kit",
        "56=GMK:08  SFX Kit",
        "",
        S,
        "",
        "",
        ".Instrument Definitions",
        "",
        "[Korg Karma Programs]",
        "Patch[0]=Korg Karma Program Bank A",
        "Patch[1]=Korg Karma Program Bank B",
        "Patch[2]=Korg Karma Program Bank C",
        "Patch[3]=Korg Karma Program Bank D",
        "Patch[4]=Korg Karma Program Bank E",
        "Patch[5]=Korg Karma Program Bank F",
        "Patch[7168]=Korg Karma GM",
        "Patch[7936]=Korg Karma GM Drum Kits",
        "",
        "[Korg Karma Combinations]",
        "Patch[0]=Korg Karma Combination Bank A",
        "Patch[1]=Korg Karma Combination Bank B",
        "Patch[2]=Korg Karma Combination Bank C",
        "Patch[3]=Korg Karma Combination Bank D",
        "Patch[4]=Korg Karma Combination Bank E",
        "Patch[5]=Korg Karma Combination Bank F",
        "",
        "",
    };
    // The GM block takes 130 lines with its heading and its empty line, so the expected end starts
    // there. Together with the size check this leaves no room for extra lines.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(gm + 130) + end.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + gm + 130, lines.end()), end);
    // No category name anywhere.
    EXPECT_EQ(text.find("Cat 09"), std::string::npos);
}

TEST(CakewalkIns, NamesKeepTheirBytesAndZeroBytesTurnBlank) {
    AppState app;
    FillNamedBanks(app);
    // Overwrites the first six characters, so the rest of the name goes on from its seventh. The
    // byte 0xE9 must pass through as one byte and not become UTF-8, while the zero byte after it
    // turns into a blank.
    app.WorkingSet.PrgData[0][1].put(1, Bytes{'C', 'a', 'f', 0xE9, 0, 'X'});
    // Byte 16 is the last character of the name. The line must keep its full width, with a blank
    // there.
    app.WorkingSet.CmbData[3][2].set(16, 0);
    const std::string text = BuildCakewalkIns(app);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    const auto lines = Lines(text);
    EXPECT_NE(IndexOf(lines, std::string("1=A001 Caf\xE9 X") + SlotName("Prg", 0, 1).substr(6)), -1);
    EXPECT_NE(IndexOf(lines, "2=D002 " + SlotName("Cmb", 3, 2).substr(0, 15) + " "), -1);
}

TEST(CakewalkIns, WritingFollowsThisWritesOwnResult) {
    InTempFolder folder;
    AppState app;
    FillNamedBanks(app);
    Messages messages;
    std::string text = WriteCakewalkIns(app, "abcde.ins", WriteWholeFile, messages.fn());
    EXPECT_EQ(text, BuildCakewalkIns(app));
    EXPECT_FALSE(fs::exists("abcde.ins"));
    EXPECT_EQ(messages.shown,
              std::vector<std::string>{"Invalid Path\r\nUse PatchView's File Menu to set new path to Cakewalk INS"});
    messages.shown.clear();
    WriteCakewalkIns(app, "abcdef.ins", WriteWholeFile, messages.fn());
    // The text returned by the refused write can be compared with this file because the working
    // set did not change in between.
    EXPECT_EQ(ReadFile("abcdef.ins"), text);
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Cakewalk Instrument File created in: \r\nabcdef.ins"});
}

TEST(BankLists, ProgramListsAreCaptionBlankLineAndFixedWidthLines) {
    AppState app;
    FillNamedBanks(app, 3);
    app.WorkingSet.PrgData[0][7].set(5, 0);
    SetPrgCategory(app.WorkingSet.PrgData[0][8], 0x1F & 0x0F);  // 15
    // The low four bits count: 0xF2 gives category 2, not 242, which would lie outside the sixteen
    // names.
    app.WorkingSet.PrgData[0][9].set(PrgCategoryPos, 0xF2);     // high bits name no other category

    auto lines = Lines(ProgramBankList(app, 0, "Program Bank &A", false));
    ASSERT_EQ(lines.size(), 130u);
    EXPECT_EQ(lines[0], "Program Bank &A");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "000  " + SlotName("Prg", 0, 0));
    EXPECT_EQ(lines[9], "007  Prg  007        ");
    // Three digits, two blanks and a 16-character name make 21. Slot n is on line n + 2, after the
    // caption and the empty line.
    for (std::size_t i = 2; i < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 21u) << i;

    lines = Lines(ProgramBankList(app, 0, "Program Bank &A", true));
    EXPECT_EQ(lines[2], "000  " + SlotName("Prg", 0, 0) + " PCat 03         ");
    EXPECT_EQ(lines[10], "008  " + SlotName("Prg", 0, 8) + " PCat 15         ");
    EXPECT_EQ(lines[11], "009  " + SlotName("Prg", 0, 9) + " PCat 02         ");

    // The GM list goes on after program 128 with eight kits, numbered 129 to 136. These lines
    // carry no category, whether categories are asked for or not.
    const std::vector<std::string> kits = {"129  GM Kit",   "130  Power Kit", "131  Analog Kit", "132  Jazz Kit",
                                           "133  Brush Kit", "134  Perc Kit",  "135  Dance Kit",  "136  Orch Kit"};
    for (bool categories : {false, true}) {
        lines = Lines(ProgramBankList(app, GMBankIndex, "Program Bank G&M", categories));
        ASSERT_EQ(lines.size(), 2u + 128u + 8u);
        // GM programs are numbered from 001, unlike the other banks. The line is cut to 21
        // characters because a category may follow the name.
        EXPECT_EQ(lines[2].substr(0, 21), "001  " + SlotName("Prg", GMBankIndex, 0));
        EXPECT_EQ(lines[129].substr(0, 5), "128  ");
        EXPECT_EQ(std::vector<std::string>(lines.end() - 8, lines.end()), kits);
    }
}

TEST(BankLists, CombinationListsReadTheLowBitsOfTheirCategoryByte) {
    AppState app;
    FillNamedBanks(app, 6);
    // 0x9B is 155, and its low four bits give 11.
    app.WorkingSet.CmbData[4][0].set(CmbCategoryPos, 0x9B);  // category 11 under other bits
    // Byte 3 is the name's third character, so "Cmb E001" must come out as "Cm  E001" with its
    // width unchanged.
    app.WorkingSet.CmbData[4][1].set(3, 0);
    auto lines = Lines(CombiBankList(app, 4, "Combi Bank &E", true));
    ASSERT_EQ(lines.size(), 130u);
    EXPECT_EQ(lines[0], "Combi Bank &E");
    EXPECT_EQ(lines[2], "000  " + SlotName("Cmb", 4, 0) + " CCat 11         ");
    EXPECT_EQ(lines[3], "001  Cm  E001        " + std::string(" CCat 06         "));
    lines = Lines(CombiBankList(app, 4, "Combi Bank &E", false));
    EXPECT_EQ(lines[129], "127  " + SlotName("Cmb", 4, 127));
}

TEST(GMNames, FixedSpellingsAreKept) {
    const auto& names = GMProgramNames();
    // Indices count from 0, so entry 6 is the program shown as GM:007. These spellings are part of
    // the exported text, and correcting one would change the files.
    EXPECT_STREQ(names[6], "Harpsicord");
    EXPECT_STREQ(names[93], "Metal pad");
    EXPECT_STREQ(names[99], "Atmosfear");
    EXPECT_STREQ(names[105], "Banjoe");
    EXPECT_STREQ(names[126], "Stadium!!!");
    EXPECT_EQ(GMDrumKits()[1].program, 10);
}

/*
 * Drives the all-data reader and writer through round trips, damaged input, untagged images and
 * PCG imports, comparing bytes, presence flags and messages. The tests fill a BankSet with
 * numbered patterns, turn it into bytes with BuildAllDataFile, often cut or splice those bytes,
 * and hand them to Read. Tagged files and fixed images replace the target set, while a PCG import
 * merges into it. The AllDataLoad fixture does the same through real files and adds the
 * recent-files list with its log. Positions in Bytes count from 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bankmanager/all_data_file.h"
#include "bankmanager/bank_mgr_sets.h"
#include "bankmanager/pcg_fixtures.h"
#include "core/model.h"
#include "core/records.h"
#include "core/working_store.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// A fixed version, day and time keep the 50-byte header the same on every build, so whole files
// can be compared byte for byte.
const AllDataStamp Stamp{0, 1, 0, "14/12/2026", "15:04:05"};

// Makes a 32-byte header (4 letters, the model byte, 27 zeros) and appends the chunks in the given
// order. The model byte is at position 5, which one refusal case sets to 0.
Bytes Pcg(const std::vector<Bytes>& chunks) {
    Bytes out = Bytes::fromText("KORG");
    out.append(0x5D);
    out.append(Bytes(27, 0));
    for (const Bytes& c : chunks) out.append(c);
    return out;
}

// Bank index 5 (F) takes 876-byte records and the others 812, so a full bank is 112128 or 103936
// bytes. A failing ASSERT_TRUE leaves only this helper; the calling test goes on with the bank as
// it is.
void FillProgramBank(BankSet& set, int bank, int first) {
    ASSERT_TRUE(StoreSetProgramBank(set, bank, Items(bank == 5 ? 876 : 812, 128, first)));
}
void FillCombiBank(BankSet& set, int bank, int first) { ASSERT_TRUE(StoreSetCombiBank(set, bank, Items(1024, 128, first))); }
void FillUserGEs(BankSet& set) { StoreSetUserGEs(set, Items(2809, 320, 3)); }

// Pattern numbers differ from bank to bank (10, 20, 30 for programs B, C, D), so data that landed
// in the wrong bank would not compare equal.
BankSet CompleteSet() {
    BankSet set;
    PutSetGlobal(set, Ramp(850, 9));
    for (int b = 0; b < 6; ++b) {
        FillProgramBank(set, b, 10 * b);
        FillCombiBank(set, b, 7 * b);
    }
    set.LastKit = 63;
    set.KitsPresent = true;
    StoreSetDrumKits(set, Items(4112, 64, 5), 63);
    FillUserGEs(set);
    return set;
}

// Takes and returns positions counted from 1, so 0 is free to mean not found. In a file without a
// global block the 50-byte header and "ProgKarma" come first, which puts the first "PrgBank I" at
// 60.
std::size_t Find(const Bytes& data, const std::string& tag, std::size_t from = 1) {
    const std::string text = data.text();
    const std::size_t at = text.find(tag, from - 1);
    return at == std::string::npos ? 0 : at + 1;
}

// Forwards each message to shown if a list is given. Without one the messages are dropped, so such
// tests check only the result and the set.
bool Read(BankSet& set, const Bytes& data, std::vector<std::string>* shown = nullptr) {
    return ReadDataFileIntoSet(set, data, BankSet{}, [shown](const std::string& m) {
        if (shown) shown->push_back(m);
    });
}

}  // namespace

TEST(AllDataFile, ProgramBankCAndUserGEs) {
    BankSet set;
    FillProgramBank(set, 2, 40);
    FillUserGEs(set);
    const Bytes file = BuildAllDataFile(set, Stamp);
    // Header 50, "ProgKarma" 9, bank tag with index 10, bank C 128 * 812 = 103936, "CombKarma" 9,
    // "KarmaUsrGE" 10, user GEs 320 * 2809 = 898880 and "EndDataI" 8 add up to 1002912.
    ASSERT_EQ(file.size(), 1002912u);
    EXPECT_EQ(file.text(1, 50), "Zandolique ] 0.1.0 14/12/202615:04:05             ");
    Bytes expected = Bytes::fromText("ProgKarma") + Bytes::fromText("PrgBank I");
    // The index byte counts from 0, so 2 is bank C. "CombKarma" is expected below although no
    // combination bank follows it: that tag is written for an empty group too.
    expected.append(2);
    expected += JoinProgramBank(set, 2) + Bytes::fromText("CombKarma") + Bytes::fromText("KarmaUsrGE") +
                JoinUserGEs(set) + Bytes::fromText("EndDataI");
    EXPECT_EQ(file.from(51), expected);

    BankSet back;
    ASSERT_TRUE(Read(back, file));
    for (int b = 0; b < 7; ++b) {
        EXPECT_EQ(back.PrgBankPresent[b], b == 2) << b;
        EXPECT_FALSE(back.CmbBankPresent[b]) << b;
    }
    EXPECT_FALSE(back.GlobalPresent);
    EXPECT_FALSE(back.KitsPresent);
    EXPECT_TRUE(back.UserGEPresent);
    EXPECT_TRUE(back.PrgData[2] == set.PrgData[2]);
    EXPECT_EQ(JoinUserGEs(back), JoinUserGEs(set));
    EXPECT_EQ(back.GENames[FirstUserGE], set.GENames[FirstUserGE]);
}

TEST(AllDataFile, CompleteSetsReadBackToTheSameBytes) {
    const BankSet set = CompleteSet();
    const Bytes file = BuildAllDataFile(set, Stamp);
    // The global block takes 10 + 850, programs A to E 5 * (10 + 103936), F 10 + 112128,
    // combinations 6 * (10 + 131072), kits 10 + 64 * 4112 and user GEs 10 + 898880. The header,
    // two group tags of 9 and the end tag bring it to 2581364.
    ASSERT_EQ(file.size(), 2581364u);
    EXPECT_EQ(file.text(51, 10), "GlobI850  ");
    const std::size_t kits = Find(file, "DrmKitI");
    ASSERT_GT(kits, 0u);
    EXPECT_EQ(file.text(kits, 10), "DrmKitI63 ");
    EXPECT_EQ(file.text(kits + 10 + 263168, 10), "KarmaUsrGE");

    BankSet back;
    back.AllDataFile = "old.kar";
    ASSERT_TRUE(Read(back, file));
    EXPECT_EQ(back.LastKit, 63);
    EXPECT_EQ(back.KitDataSize, 263168u);
    EXPECT_TRUE(back.AllDataFile.empty()) << "the set is replaced as a whole";
    // Building again from the set just read also catches a loss in sections without a check of
    // their own here, such as the user GEs.
    EXPECT_EQ(BuildAllDataFile(back, Stamp), file);
    EXPECT_TRUE(back.PrgData == set.PrgData);
    EXPECT_TRUE(back.CmbData == set.CmbData);

    // The fresh working set, MOSS bank F of initial programs included.
    char tmpl[] = "/tmp/velmoray-all-data-XXXXXX";
    // mkdtemp writes the chosen name into its argument, so tmpl has to be a char array and not a
    // pointer to a literal.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    AppState app;
    app.DataDir = tmpl;
    (void)LoadWorkingStore(app);
    MarkWorkingSetPresent(app.WorkingSet);
    Bytes ges;
    for (int n = 0; n < 320; ++n) ges += InitialUserGE();
    StoreSetUserGEs(app.WorkingSet, ges);
    const Bytes working = BuildAllDataFile(app.WorkingSet, Stamp);
    EXPECT_EQ(working.size(), 2581364u);
    BankSet again;
    ASSERT_TRUE(Read(again, working));
    EXPECT_TRUE(again.PrgBankPresent[5]);
    for (int slot = 0; slot < 128; ++slot) EXPECT_EQ(again.PrgData[5][slot], app.WorkingSet.PrgData[5][slot]) << slot;
    EXPECT_EQ(BuildAllDataFile(again, Stamp), working);
    fs::remove_all(tmpl);
}

TEST(AllDataFile, WhatIsNotAnAllDataFile) {
    BankSet set;
    FillProgramBank(set, 0, 1);
    const Bytes file = BuildAllDataFile(set, Stamp);
    // The target starts full, so a refused read that had cleared or overwritten part of it would
    // no longer equal before.
    BankSet target = CompleteSet();
    const BankSet before = target;

    struct Case {
        const char* what;
        Bytes data;
    };
    // Ten letters and a space put the bracket of the header at position 12. The rest of the file
    // stays intact, so this byte alone must cause the refusal.
    Bytes noModel = file;
    noModel.set(12, 0);
    const Case cases[] = {
        {"without the end tag", file.mid(1, file.size() - 8)},
        {"cut short", file.mid(1, file.size() / 2)},
        {"byte 12 is 00h", noModel},
        {"no part at all", BuildAllDataFile(BankSet{}, Stamp)},
        {"only the signature and the end tag", Bytes::fromText("Zandolique EndDataI")},
        {"empty", Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Read(target, c.data));
        EXPECT_TRUE(target == before);
    }
}

TEST(AllDataFile, UserGESectionsEndBeforeTheEndTag) {
    BankSet set;
    FillCombiBank(set, 1, 3);
    FillUserGEs(set);
    set.UserGEPresent = false;  // "Remove User GE Bank"
    const Bytes file = BuildAllDataFile(set, Stamp);
    // Only the flag was cleared; the records were stored before. The writer has to go by the flag,
    // so the last 18 bytes are the 10-byte user GE tag and, directly after it, the 8-byte end tag.
    EXPECT_EQ(file.text(file.size() - 17, 18), "KarmaUsrGEEndDataI");
    BankSet back;
    ASSERT_TRUE(Read(back, file));
    EXPECT_FALSE(back.UserGEPresent);
    EXPECT_TRUE(back.CmbBankPresent[1]);

    // One whole record is taken; a section of part of a record, or of one and a
    // half, is damaged: the user GEs stay absent and are named.
    Bytes partial = file.mid(1, file.size() - 8) + Ramp(2809) + Bytes::fromText("EndDataI");
    ASSERT_TRUE(Read(back, partial));
    EXPECT_TRUE(back.UserGEPresent);
    EXPECT_EQ(back.GEData[FirstUserGE], Ramp(2809));
    // 1000 bytes are less than one record, and 4209 are one record and 1400 bytes of a second.
    // back still holds the record of the read before, so the flag turning false also shows that
    // the old set was replaced.
    for (const std::size_t extra : {std::size_t{1000}, std::size_t{2809 + 1400}}) {
        std::vector<std::string> shown;
        partial = file.mid(1, file.size() - 8) + Ramp(extra) + Bytes::fromText("EndDataI");
        ASSERT_TRUE(Read(back, partial, &shown));
        EXPECT_FALSE(back.UserGEPresent);
        EXPECT_TRUE(back.CmbBankPresent[1]);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], "Invalid User GE data!");
        EXPECT_NE(shown[1].find("Not loaded: the user GEs."), std::string::npos) << shown[1];
    }
}

TEST(AllDataFile, SectionsAreTakenWhereTheyStand) {
    std::vector<std::string> shown;
    // A program named "GlobI850" in a set without a global block, and a combination named "DrmKitI".
    BankSet set;
    Bytes programs = Items(812, 128, 1);
    // These bytes overwrite the start of the first program, directly behind the bank's tag and
    // index. A reader that searched the bank's data for tags would find a global block here; one
    // that steps over its 103936 bytes does not.
    programs.put(1, Bytes::fromText("GlobI850  PrgBank I"));
    ASSERT_TRUE(StoreSetProgramBank(set, 0, programs));
    Bytes combis = Items(1024, 128, 1);
    combis.put(1, Bytes::fromText("DrmKitI63 KarmaUsrGE"));
    ASSERT_TRUE(StoreSetCombiBank(set, 0, combis));
    BankSet back;
    ASSERT_TRUE(Read(back, BuildAllDataFile(set, Stamp), &shown));
    EXPECT_FALSE(back.GlobalPresent);
    EXPECT_FALSE(back.KitsPresent);
    EXPECT_TRUE(back.PrgData[0] == set.PrgData[0]);
    EXPECT_TRUE(back.CmbData[0] == set.CmbData[0]);
    EXPECT_TRUE(shown.empty());

    // Bank F of initial MOSS programs (their byte 477 says nothing of MOSS) reads back.
    BankSet moss;
    ASSERT_TRUE(StoreSetProgramBank(moss, 5, [] {
        Bytes bank;
        for (int i = 0; i < 128; ++i) bank += InitialMossPrg();
        return bank;
    }()));
    ASSERT_TRUE(Read(back, BuildAllDataFile(moss, Stamp)));
    EXPECT_TRUE(back.PrgBankPresent[5]);
    EXPECT_TRUE(back.PrgData[5] == moss.PrgData[5]);

    // A bank index outside A..F skips the section; the next section is still read.
    BankSet two;
    FillProgramBank(two, 0, 1);
    FillProgramBank(two, 1, 2);
    Bytes file = BuildAllDataFile(two, Stamp);
    const std::size_t first = Find(file, "PrgBank I");
    // The tag has 9 characters, so first + 9 is its index byte, and 7 lies beyond bank F, which is
    // 5. Bank A's data still stands behind it and has to be passed over before bank B's tag is
    // met.
    file.set(first + 9, 7);
    ASSERT_TRUE(Read(back, file));
    EXPECT_FALSE(back.PrgBankPresent[0]);
    EXPECT_TRUE(back.PrgBankPresent[1]);
    EXPECT_TRUE(back.PrgData[1] == two.PrgData[1]);

    // A bank section cut short is told and stays absent.
    shown.clear();
    Bytes cut = BuildAllDataFile(two, Stamp);
    // Searching from first + 1 passes the first bank's tag and finds the second. Its data starts
    // 10 bytes on, so 5001 of 103936 data bytes remain: six whole programs and 129 bytes of a
    // seventh. Even so the bank as a whole counts as absent.
    cut = cut.mid(1, Find(cut, "PrgBank I", first + 1) + 10 + 5000) + Bytes::fromText("EndDataI");
    ASSERT_TRUE(Read(back, cut, &shown));
    EXPECT_TRUE(back.PrgBankPresent[0]);
    EXPECT_FALSE(back.PrgBankPresent[1]);
    EXPECT_EQ(shown, (std::vector<std::string>{"Invalid Program bank data!",
                                               "This file is damaged and was loaded only in part.\r\n"
                                               "Loaded: program bank A.\r\nNot loaded: program bank B."}));

    // Kits as many as their tag says are taken even without a user GE tag after them.
    BankSet kits;
    FillProgramBank(kits, 0, 1);
    kits.KitsPresent = true;
    StoreSetDrumKits(kits, Items(4112, 64), 63);
    Bytes noGE = BuildAllDataFile(kits, Stamp);
    const std::size_t ge = Find(noGE, "KarmaUsrGE");
    // The copy ends just before the user GE tag, so the end tag now follows the kits directly.
    // Their length comes from their own tag: 63 is the last kit, hence 64 * 4112 bytes.
    noGE = noGE.mid(1, ge - 1) + Bytes::fromText("EndDataI");
    ASSERT_TRUE(Read(back, noGE));
    EXPECT_TRUE(back.KitsPresent);
    EXPECT_TRUE(back.DrumKits == kits.DrumKits);
    EXPECT_TRUE(back.PrgBankPresent[0]);
}

// A bank tag whose index names no bank is damaged itself: it is named and
// passed over, and the whole section that starts right after it is read,
// whatever follows that section.
TEST(AllDataFile, ABankTagOfNoBankIsSkippedAndTheSectionAfterItRead) {
    BankSet set;
    PutSetGlobal(set, Ramp(850, 9));
    FillProgramBank(set, 0, 1);
    FillUserGEs(set);
    const Bytes whole = BuildAllDataFile(set, Stamp);
    const Bytes header = whole.mid(1, 50);
    // The global section is 10 bytes of tag and 850 of data, positions 51 to 910, so the rest
    // starts at 911. The cases below put bare bank tags between the header and this section.
    const Bytes global = whole.mid(51, 860);
    const Bytes rest = whole.from(911);  // "ProgKarma" up to the end tag
    const auto tag = [](const char* text, int index) { return Bytes::fromText(text).append(static_cast<std::uint8_t>(index)); };
    struct Case {
        const char* what;
        Bytes file;
        const char* named;
        bool rest;  // bank A and the user GEs are read too
    };
    const Case cases[] = {
        {"program bank 9, the global block, the rest", header + tag("PrgBank I", 9) + global + rest,
         "a program bank numbered 9", true},
        {"combination bank 200, the global block, the rest", header + tag("CmbBank I", 200) + global + rest,
         "a combination bank numbered 200", true},
        {"two of them, the global block, the rest", header + tag("PrgBank I", 6) + tag("CmbBank I", 7) + global + rest,
         "a program bank numbered 6, a combination bank numbered 7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> shown;
        BankSet back;
        ASSERT_TRUE(Read(back, c.file, &shown));
        EXPECT_TRUE(back.GlobalPresent);
        EXPECT_EQ(GetSetGlobal(back), GetSetGlobal(set));
        EXPECT_EQ(back.PrgBankPresent[0], c.rest);
        EXPECT_EQ(back.UserGEPresent, c.rest);
        if (c.rest) {
            EXPECT_TRUE(back.PrgData[0] == set.PrgData[0]);
        }
        // A tag of no bank gets no message of its own: even the case with two of them expects the
        // one summary that names both.
        ASSERT_EQ(shown.size(), 1u);
        // rfind from position 0 can match only at the start, so this checks how the message
        // begins.
        EXPECT_EQ(shown[0].rfind("This file is damaged and was loaded only in part.\r\nLoaded: the global block", 0), 0u)
            << shown[0];
        EXPECT_NE(shown[0].find("Not loaded: " + std::string(c.named) + "."), std::string::npos) << shown[0];
    }
}

// What follows a bank tag of no bank stands where no length put it: it is
// taken only where the writer's order puts it, after what was taken before
// it and followed by what the writer puts after it. One out of that order is
// told as damaged and nothing from it on is taken, so it cannot stand in for
// a section taken before it (three kits do not become one).
TEST(AllDataFile, ASectionOutOfOrderAfterABankTagOfNoBankEndsTheReading) {
    BankSet set;
    PutSetGlobal(set, Ramp(850, 9));
    FillProgramBank(set, 0, 1);
    FillUserGEs(set);
    const Bytes whole = BuildAllDataFile(set, Stamp);
    const Bytes header = whole.mid(1, 50);
    const Bytes global = whole.mid(51, 860);
    const Bytes rest = whole.from(911);  // "ProgKarma" up to the end tag
    const Bytes end = Bytes::fromText("EndDataI");
    const auto tag = [](const char* text, int index) { return Bytes::fromText(text).append(static_cast<std::uint8_t>(index)); };
    // The tag holds the number of the last kit, not the count, and fills 10 bytes: 3 kits give
    // "DrmKitI2" and two spaces. With that fixed padding count must stay within 1 to 10.
    const auto kits = [](int count, int first) {
        return Bytes::fromText("DrmKitI" + std::to_string(count - 1) + "  ") + Items(DrumKitSize, count, first);
    };
    struct Case {
        const char* what;
        Bytes file;
        const char* told;       // the damaged section's message
        const char* notLoaded;  // what the partial load names as not loaded
        int kits;               // the kits taken (0: none)
    };
    // In each case the section behind the tag of no bank repeats one already read, so it is out of
    // order. "all that follows it" is named where more than the end tag comes after it: the user
    // GEs in the second case, bank A and the user GEs in the third.
    const Case cases[] = {
        {"3 kits, bank 7, 1 kit, the end", header + kits(3, 1) + tag("PrgBank I", 7) + kits(1, 99) + end,
         "Invalid Drum Kit data!", "a program bank numbered 7, the drum kits.", 3},
        {"3 kits, bank 7, 1 kit, the user GEs", header + kits(3, 1) + tag("CmbBank I", 7) + kits(1, 99) +
             whole.from(Find(whole, "KarmaUsrGE")),
         "Invalid Drum Kit data!", "a combination bank numbered 7, the drum kits, all that follows it.", 3},
        {"the global block, bank 7, the global block again and the rest",
         header + global + tag("PrgBank I", 7) + Bytes::fromText("GlobI850  ") + Ramp(850, 40) + rest,
         "Invalid Global data!", "a program bank numbered 7, the global block, all that follows it.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> shown;
        BankSet back;
        ASSERT_TRUE(Read(back, c.file, &shown));
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], c.told);
        EXPECT_NE(shown[1].find("Not loaded: " + std::string(c.notLoaded)), std::string::npos) << shown[1];
        EXPECT_FALSE(back.UserGEPresent) << "nothing after the damaged section is taken";
        EXPECT_FALSE(back.PrgBankPresent[0]);
        if (c.kits != 0) {
            // Had the single later kit replaced the first three, LastKit would be 0 and the data
            // would start with pattern 99 instead of 1.
            EXPECT_EQ(back.LastKit, c.kits - 1);
            EXPECT_EQ(JoinUserDrumKits(back), Items(DrumKitSize, c.kits, 1));
        } else {
            EXPECT_EQ(GetSetGlobal(back), GetSetGlobal(set)) << "the first global block stays";
        }
    }
}

// A damaged file full of stray section tags is read in one pass and told in a
// handful of messages: banks out of range are skipped up to the user GEs after
// them; kit tags with no user GEs after them take nothing.
TEST(AllDataFile, StrayTagsAreSkippedInOnePass) {
    BankSet one;
    FillProgramBank(one, 0, 1);
    FillUserGEs(one);
    const Bytes whole = BuildAllDataFile(one, Stamp);
    const std::size_t ge = Find(whole, "KarmaUsrGE");
    // head stops just before the user GE tag and tail runs from it to the last byte; the stray
    // tags go between them.
    const Bytes head = whole.mid(1, ge - 1);
    const Bytes tail = whole.mid(ge, whole.size() + 1 - ge);
    const auto repeated = [](const char* tag) {
        Bytes out;
        // Both tags are 10 bytes, so the copies make a million bytes. A kit tag of 63 claims
        // 263168 bytes, which the copies behind the first one could supply by length alone, yet
        // KitsPresent has to stay false.
        for (int i = 0; i < 100000; ++i) out += Bytes::fromText(tag);
        return out;
    };
    struct Case {
        const char* what;
        Bytes file;
        bool userGEs;
    };
    const Case cases[] = {
        {"banks out of range, then the user GEs", head + repeated("PrgBank I\x09") + tail, true},
        {"kits and no user GEs after them", head + repeated("DrmKitI63 ") + Bytes::fromText("EndDataI"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> shown;
        BankSet back;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(Read(back, c.file, &shown));
        // Searching on to the end of the file anew from each of 100000 tags would take about 5 *
        // 10^10 byte steps. The time limit catches such growth, which the other checks would not
        // notice.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_TRUE(back.PrgData[0] == one.PrgData[0]);
        EXPECT_EQ(back.UserGEPresent, c.userGEs);
        if (c.userGEs) {
            EXPECT_TRUE(back.GEData == one.GEData);
        }
        EXPECT_FALSE(back.KitsPresent);
        EXPECT_LE(shown.size(), 3u) << "a handful of messages, not one per stray tag";
    }
}

TEST(AllDataFile, FixedImageReadsWhatLiesInside) {
    std::vector<std::string> shown;
    const Bytes image = Ramp(AllDataSize, 3);
    // Starting from a complete set gives the false flags below a meaning: they can only come from
    // the read clearing the set.
    BankSet set = CompleteSet();
    ASSERT_TRUE(Read(set, image, &shown));
    EXPECT_TRUE(set.GlobalPresent);
    EXPECT_EQ(set.GlobalData, image.mid(1, 850));
    for (int b = 0; b < 5; ++b) EXPECT_TRUE(set.PrgBankPresent[b]) << b;
    // Without tags, position decides. Programs start at 851, after the global block, with 103936
    // bytes a bank, and combinations at 624467 = 851 + 6 * 103936. So there is room for six
    // program banks, of which A to E are checked.
    EXPECT_EQ(set.PrgData[1][0], image.mid(851 + 103936, 812));
    EXPECT_TRUE(set.CmbBankPresent[0] && set.CmbBankPresent[1]);
    EXPECT_EQ(set.CmbData[1][0], image.mid(624467 + 131072, 1024));
    for (int b = 2; b < 6; ++b) EXPECT_FALSE(set.CmbBankPresent[b]) << b;
    EXPECT_FALSE(set.KitsPresent);
    EXPECT_FALSE(set.UserGEPresent) << "the set was cleared first";
    for (const std::string& m : shown) EXPECT_EQ(m.find("Invalid"), std::string::npos) << m;
}

TEST(AllDataFile, PcgImportMergesIntoTheSet) {
    std::vector<Bytes> chunks;
    // The chunk id picks the bank within its kind: PBK1 ids 0 to 4 become program banks A to E,
    // while MBK1 id 0 with its 876-byte records becomes bank F.
    for (std::uint32_t id = 0; id < 5; ++id) chunks.push_back(PcgChunk("PBK1", 128, 812, id, Items(812, 128, 10 * id)));
    chunks.push_back(PcgChunk("MBK1", 128, 876, 0, Items(876, 128, 77)));
    for (std::uint32_t id = 0; id < 6; ++id) chunks.push_back(PcgChunk("CBK1", 128, 1024, id, Items(1024, 128, 5 * id)));
    chunks.push_back(PcgChunk("DBK1", 64, 4112, 0, Items(4112, 64, 2)));

    BankSet set;
    FillUserGEs(set);
    PutSetGlobal(set, Ramp(850));
    ASSERT_TRUE(Read(set, Pcg(chunks)));
    for (int b = 0; b < 6; ++b) {
        SCOPED_TRACE(b);
        EXPECT_TRUE(set.PrgBankPresent[b]);
        EXPECT_TRUE(set.CmbBankPresent[b]);
        // Item n of a bank is the pattern first + n, so the last program of bank C must be
        // Ramp(812, 20 + 127). Checking slot 127 shows that the bank was read to its end.
        EXPECT_EQ(set.PrgData[b][127], b == 5 ? Ramp(876, 77 + 127) : Ramp(812, 10 * b + 127));
        EXPECT_EQ(set.CmbData[b][3], Ramp(1024, 5 * b + 3));
    }
    EXPECT_TRUE(set.KitsPresent);
    EXPECT_EQ(set.LastKit, 63);
    EXPECT_EQ(set.DrumKits[63], Ramp(4112, 2 + 63));
    EXPECT_TRUE(set.UserGEPresent) << "user GEs the file lacks stay";
    EXPECT_FALSE(set.GlobalPresent) << "a file without a global block leaves none";

    // Banks the file lacks keep what they held.
    BankSet merged;
    FillProgramBank(merged, 3, 50);
    const BankSet before = merged;
    ASSERT_TRUE(Read(merged, Pcg({PcgChunk("PBK1", 128, 812, 0, Items(812, 128, 1))})));
    EXPECT_TRUE(merged.PrgBankPresent[0]);
    EXPECT_TRUE(merged.PrgData[3] == before.PrgData[3]);
    EXPECT_TRUE(merged.PrgBankPresent[3]);

    // Refused: only a global chunk, no tag at all, a bank tag but model byte 0.
    Bytes onlyGlobal = Pcg({});
    onlyGlobal += Bytes::fromText("GLB1") + Be32(850) + Ramp(850);
    Bytes model0 = Pcg({PcgChunk("PBK1", 128, 812, 0, Items(812, 128, 1))});
    model0.set(5, 0);
    // Each case gets a fresh copy of the set, so a change made by one refused file cannot affect
    // the next check.
    for (const Bytes& data : {onlyGlobal, Pcg({}), model0}) {
        BankSet unchanged = before;
        EXPECT_FALSE(Read(unchanged, data));
        EXPECT_TRUE(unchanged == before);
    }
}

// Gives each test its own directory with the log in it. gtest makes a new fixture object per test,
// so recent and shown start empty; Load's two callbacks then fill them, and the log follows
// recent.
class AllDataLoad : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velmoray-all-data-load-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        log = dir / "files.log";
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const Bytes& data) {
        const fs::path p = dir / name;
        // The stream is a temporary that is destroyed at the end of this statement, so the data is
        // flushed and the file closed before a test loads it.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                 static_cast<std::streamsize>(data.size()));
        return p.string();
    }
    bool Load(BankSet& set, const std::string& path) {
        // The last callback is what puts a path on the recent list and into the log.
        // BadFilesChangeNothing relies on it not being called for a refused file.
        return LoadAllDataFile(set, path, BankSet{}, [this](const std::string& m) { shown.push_back(m); },
                               [this](const std::string& p) { AddRecentFile(recent, log, p, nullptr); });
    }
    std::string LogText() {
        std::ifstream in(log, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir, log;
    std::vector<std::string> recent;
    std::vector<std::string> shown;
};

TEST_F(AllDataLoad, RecentFilesKeepTheTenNewest) {
    BankSet small;
    FillProgramBank(small, 0, 1);
    const Bytes file = BuildAllDataFile(small, Stamp);
    std::vector<std::string> paths;
    // Eleven files for a list of ten: f0, the oldest, has to drop out, and the log names f10 down
    // to f1.
    for (int i = 0; i < 11; ++i) paths.push_back(Write("f" + std::to_string(i) + ".kar", file));
    BankSet set;
    for (const std::string& p : paths) ASSERT_TRUE(Load(set, p));
    EXPECT_EQ(set.AllDataFile, paths[10]);
    std::string expected;
    for (int i = 10; i >= 1; --i) expected += paths[static_cast<std::size_t>(i)] + "\r\n";
    EXPECT_EQ(LogText(), expected);

    // Reopening the fifth newest moves it to the top without a duplicate.
    ASSERT_TRUE(Load(set, paths[6]));
    ASSERT_EQ(recent.size(), 10u);
    EXPECT_EQ(recent[0], paths[6]);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), paths[6]), 1);
    EXPECT_EQ(recent[1], paths[10]);
    EXPECT_EQ(LogText().substr(0, paths[6].size() + 2), paths[6] + "\r\n");

    // A PCG file is remembered as the same path ending in "zod"; the recent entry keeps the path.
    const std::string pcg = Write("x.PCG", Pcg({PcgChunk("PBK1", 128, 812, 0, Items(812, 128, 1))}));
    ASSERT_TRUE(Load(set, pcg));
    EXPECT_EQ(set.AllDataFile, (dir / "x.zod").string());
    EXPECT_EQ(recent[0], pcg);
    // The ending is matched whatever its case, other endings stay as they are, and a name too
    // short to hold one comes back whole.
    EXPECT_EQ(AllDataFileName("a.Pcg"), "a.zod");
    EXPECT_EQ(AllDataFileName("a.kar"), "a.kar");
    EXPECT_EQ(AllDataFileName("pc"), "pc");
}

TEST_F(AllDataLoad, BadFilesChangeNothing) {
    BankSet set = CompleteSet();
    set.AllDataFile = "kept.kar";
    const BankSet before = set;
    (void)AddRecentFile(recent, log, "first.kar", nullptr);
    const std::string logBefore = LogText();

    std::mt19937 random(41);
    // The fixed seed makes the noise the same in each run, so a failure can be repeated.
    Bytes noise(10 * 1024 * 1024);
    for (auto& b : noise.vec()) b = static_cast<std::uint8_t>(random());
    // PBK1, MBK1, CBK1 and DBK1 share the letters "BK", so clearing each B that stands before a K
    // breaks every one of these tags.
    for (std::size_t i = 1; i + 3 <= noise.size(); ++i)  // no PCG tag by chance
        if (noise.at(i) == 'B' && noise.at(i + 1) == 'K') noise.set(i, 0);
    const Bytes whole = BuildAllDataFile(CompleteSet(), Stamp);
    // Cutting 100 bytes removes the 8-byte end tag and 92 bytes of the last user GE. The last two
    // entries are a path that does not exist and a directory.
    const std::string files[] = {Write("noise.bin", noise), Write("cut.kar", whole.mid(1, whole.size() - 100)),
                                 Write("empty.kar", {}), (dir / "missing.kar").string(), dir.string()};
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(Load(set, f));
        EXPECT_TRUE(set == before);
        EXPECT_EQ(LogText(), logBefore);
        EXPECT_EQ(recent, std::vector<std::string>{"first.kar"});
    }
}

TEST(RecentFiles, AFailedWriteIsToldAndKeepsTheList) {
    std::vector<std::string> list{"a", "b"};
    std::vector<std::string> shown;
    // The last argument stands in for the file writer, so the failure comes from the lambda and
    // does not depend on the path.
    const bool ok = AddRecentFile(
        list, "/nowhere/files.log", "c", [&](const std::string& m) { shown.push_back(m); },
        [](const fs::path&, const Bytes&) { return WriteResult{false, "Could not write files.log"}; });
    EXPECT_FALSE(ok);
    // The new entry stays in the list in memory although the log was not written; the false result
    // and the one message report the failure.
    EXPECT_EQ(list, (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(shown, std::vector<std::string>{"Could not write files.log"});
    EXPECT_EQ(RecentFilesText({"x", "y"}).text(), "x\r\ny\r\n");
}

// A PCG bank that holds fewer than 128 items still gives a bank of 128 whole
// records: the set's own where they fit, else initial ones.
TEST(AllDataFile, PcgBanksWithFewItemsStayWhole) {
    BankSet set;
    // The test never marks bank A present, so keeping slot 5 shows that the fill goes by the
    // stored record. Slots 0 and 1 come from the file, and slot 127, empty before, gets an initial
    // program.
    set.PrgData[0][5] = Ramp(812, 99);
    ASSERT_TRUE(Read(set, Pcg({PcgChunk("PBK1", 2, 812, 0, Items(812, 2, 1)), PcgChunk("CBK1", 1, 1024, 1, Ramp(1024))})));
    ASSERT_TRUE(set.PrgBankPresent[0]);
    EXPECT_EQ(set.PrgData[0][1], Ramp(812, 2));
    EXPECT_EQ(set.PrgData[0][5], Ramp(812, 99));
    EXPECT_EQ(set.PrgData[0][127], InitialPcmPrg());
    // 128 * 812 = 103936, so no slot was left empty or short; the combination bank below is
    // checked the same way with 128 * 1024.
    EXPECT_EQ(JoinProgramBank(set, 0).size(), 103936u);
    ASSERT_TRUE(set.CmbBankPresent[1]);
    EXPECT_EQ(set.CmbData[1][127], InitialCmb());
    EXPECT_EQ(JoinCombiBank(set, 1).size(), 131072u);
}

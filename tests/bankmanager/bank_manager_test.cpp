// The Bank Manager's operations on its set and on the working set.

#include "bankmanager/bank_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bankmanager/all_data_file.h"
#include "core/file_kinds.h"
#include "core/model.h"
#include "core/records.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// Builds a record of fill bytes with a 16-character name at its start. Positions in Bytes count
// from 1, and FitEntryName pads a short name with spaces, so "Old" takes up 16 bytes and the fill
// begins at byte 17.
Bytes Named(std::size_t size, const std::string& name, int fill) {
    Bytes r(size, static_cast<std::uint8_t>(fill));
    r.put(1, Bytes::fromText(FitEntryName(name, 16)));
    return r;
}

// A global block whose program category c is "PrgCat c" and combination category c "CmbCat c".
Bytes GlobalWithNames() {
    // Both name tables are 16 entries of 16 bytes, so category c starts 16 * c bytes into its
    // table. The other bytes stay 0x11.
    Bytes g(GlobalSize, 0x11);
    for (int c = 0; c < 16; ++c) {
        g.put(GlobalPrgCategoryNamesPos + 16 * c, Bytes::fromText(FitEntryName("PrgCat " + std::to_string(c), 16)));
        g.put(GlobalCmbCategoryNamesPos + 16 * c, Bytes::fromText(FitEntryName("CmbCat " + std::to_string(c), 16)));
    }
    return g;
}

// Joins 128 records whose names tell both bank and slot: seed 9 starts with "P9-0" and ends with
// "P9-127". A record that lands in the wrong bank or slot can be recognised by its name or its
// fill.
Bytes FullBank(std::size_t size, int seed) {
    Bytes out;
    for (int s = 0; s < 128; ++s) out += Named(size, "P" + std::to_string(seed) + "-" + std::to_string(s), seed + s);
    return out;
}

class BankManagerOps : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velmoray-bank-manager-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Files stored under the data folder land in the temporary one and go away in TearDown.
        app.DataDir = dir;
        links.Files.ShowMessage = [this](const std::string& t) { shown.push_back(t); };
        links.Files.OpenDialog = [this](int kind, std::string& name) {
            dialogKinds.push_back(kind);
            proposed.push_back(name);
            if (answer.empty()) return false;
            name = answer;
            return true;
        };
        // Points into app, which is a member of the same fixture and so outlives each call made
        // with links.
        links.Working = &app.WorkingSet;
        links.AddRecentFile = [this](const std::string& p) { recent.push_back(p); };
        // Copies the callback assigned above, so it has to come after that assignment. Messages
        // from loads and from moves then share one list, in the order they were shown.
        move.ShowMessage = links.Files.ShowMessage;
        // Records the flag's value at the moment of the redraw, which could not be seen after the
        // move has returned.
        move.ShowDrumKit = [this] { shownKitUpdating.push_back(app.IsUpdating); };
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Put(const std::string& name, const Bytes& bytes) {
        const fs::path p = dir / name;
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }
    static Bytes Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration. A file that
        // cannot be opened gives empty Bytes, so callers compare the size or content.
        std::vector<std::uint8_t> v((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Bytes(std::move(v));
    }

    fs::path dir;
    AppState app;
    BankSet set;
    BankMgrLoadLinks links;
    MovePartLinks move;
    std::vector<std::string> shown, proposed, recent;
    std::vector<int> dialogKinds;
    std::vector<bool> shownKitUpdating;
    std::string answer;
};

}  // namespace

TEST_F(BankManagerOps, ListTextsTakeTheLowFourBitsAndTheSetsOwnGlobalText) {
    Bytes program = Named(PcmProgramSize, "Grand", 0);
    // Only the low four bits choose the category: 0x13 gives 3, and 0xF5 below gives 5. The high
    // bits are set so that a reader that forgets the mask fails.
    program.set(PrgCategoryPos, 0x13);
    Bytes combi = Named(CombiSize, "Layers", 0);
    combi.set(CmbCategoryPos, 0xF5);
    // Without a global block every category cell is empty.
    EXPECT_EQ(SetProgramCategoryName(set, program), "");
    EXPECT_EQ(SetCategoryRow(set, 1), "");
    set.GlobalData = GlobalWithNames();
    EXPECT_EQ(SetProgramCategoryName(set, program), "PrgCat 3        ");
    EXPECT_EQ(SetCombiCategoryName(set, combi), "CmbCat 5        ");
    // An empty slot has no category byte to read, so its cell is empty even though the global
    // block is loaded.
    EXPECT_EQ(SetProgramCategoryName(set, Bytes{}), "");
    EXPECT_EQ(RecordName(program), "Grand           ");
    EXPECT_EQ(RecordName(Bytes{}), "");
    // A cut global block gives empty cells past its end.
    set.GlobalData = GlobalWithNames().mid(1, 600);
    EXPECT_EQ(SetCombiCategoryName(set, combi), "");
    set.GlobalData = GlobalWithNames();

    // Row layout of the category list: a heading at 0, program categories at 1 to 16, a blank at
    // 17, a heading at 18 and combination categories at 19 to 34. Program category c is therefore
    // row c + 1 and combination category c is row c + 19.
    const struct {
        int row;
        const char* text;
        bool name;
    } rows[] = {{0, "  Program Category", false}, {1, "PrgCat 0        ", true}, {16, "PrgCat 15       ", true},
                {17, "", false},  {18, "  Combi Category", false}, {19, "CmbCat 0        ", true},
                {34, "CmbCat 15       ", true}, {35, "", false}};
    for (const auto& r : rows) {
        EXPECT_EQ(SetCategoryRow(set, r.row), r.text) << r.row;
        EXPECT_EQ(IsCategoryNameRow(r.row), r.name) << r.row;
    }
}

TEST_F(BankManagerOps, RecentFileCaptionsAndRemoval) {
    // The limit lies between 49 and 50 characters: p49 is shown whole, while p50 already gets the
    // dots in front of all its 50 characters. p60 has 6 + 44 + 11 = 61 characters, so its first 11
    // are dropped and the caption is 53 long.
    const std::string p49 = "/" + std::string(48, 'a');
    const std::string p50 = "/" + std::string(49, 'b');
    const std::string p60 = "/home/" + std::string(44, 'c') + "/x12345.kar";
    EXPECT_EQ(RecentFileCaption(p49), p49);
    EXPECT_EQ(RecentFileCaption(p50), "..." + p50);
    EXPECT_EQ(RecentFileCaption(p60), "..." + p60.substr(p60.size() - 50));
    // "b" is in the list twice to show that one call removes just the first match and keeps the
    // order of the rest.
    std::vector<std::string> list = {"a", "b", "c", "b"};
    EXPECT_TRUE(RemoveRecentFile(list, "b"));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_FALSE(RemoveRecentFile(list, "z"));
}

TEST_F(BankManagerOps, RenameCutsPadsAndWritesTheRightRecord) {
    // The row passed to RenameSetEntry is only the slot; the bank comes from these two fields. Row
    // 5 of the programs therefore means PrgData[2][5], and row 9 of the combinations
    // CmbData[4][9].
    set.PrgBankShown = 2;
    set.CmbBankShown = 4;
    set.PrgData[2][5] = Named(PcmProgramSize, "Old", 7);
    set.CmbData[4][9] = Named(CombiSize, "Old", 8);
    set.DrumKits[63] = Named(DrumKitSize, "Kit", 9);
    set.GEData[FirstUserGE + 319] = Bytes(GEDefSize, 0x41);
    set.GlobalData = GlobalWithNames();

    EXPECT_TRUE(RenameSetEntry(set, BankMgrList::Programs, 5, "Twenty characters!!!"));
    // The 20-character name is cut to 16, and byte 17 must still hold the fill value 7, which
    // shows that the write stopped at the end of the name field.
    EXPECT_EQ(set.PrgData[2][5].text(1, 17), "Twenty character" + std::string(1, char(7)));
    EXPECT_TRUE(RenameSetEntry(set, BankMgrList::Programs, 5, "abc"));
    // The shorter name is padded with 13 spaces, so nothing of the longer one before it remains.
    EXPECT_EQ(RecordName(set.PrgData[2][5]), "abc" + std::string(13, ' '));
    EXPECT_EQ(set.PrgData[2][5].size(), PcmProgramSize);
    EXPECT_TRUE(RenameSetEntry(set, BankMgrList::Combis, 9, "Pad"));
    EXPECT_EQ(RecordName(set.CmbData[4][9]), "Pad" + std::string(13, ' '));
    EXPECT_TRUE(RenameSetEntry(set, BankMgrList::DrumKits, 63, "Kit 64"));
    EXPECT_EQ(RecordName(set.DrumKits[63]), "Kit 64          ");
    const std::string long32 = "A user GE name of thirty-two ch.";
    // User GE rows count from 0 within the user GEs, so row 319 is entry FirstUserGE + 319. These
    // names have 32 characters instead of 16, and "more" is cut off.
    EXPECT_TRUE(RenameSetEntry(set, BankMgrList::UserGEs, 319, long32 + "more"));
    EXPECT_EQ(set.GEData[FirstUserGE + 319].text(1, 32), long32);
    // The name exists twice, in the record and in GENames, and a rename has to update both.
    EXPECT_EQ(set.GENames[FirstUserGE + 319], long32);
    EXPECT_EQ(set.GEData[FirstUserGE + 319].size(), GEDefSize);

    // Row 22 is combination category 3; a combination of category 3 shows it.
    EXPECT_TRUE(RenameSetEntry(set, BankMgrList::Categories, 22, "Organs"));
    Bytes combi = Named(CombiSize, "C", 0);
    combi.set(CmbCategoryPos, 3);
    EXPECT_EQ(SetCombiCategoryName(set, combi), "Organs          ");
    EXPECT_EQ(SetCategoryRow(set, 22), "Organs          ");
    // Row 1 lies just below the heading and is program category 0.
    EXPECT_TRUE(RenameSetEntry(set, BankMgrList::Categories, 1, "Pianos"));
    EXPECT_EQ(PrgCategoryNameIn(set.GlobalData, 0), "Pianos          ");
    EXPECT_EQ(set.GlobalData.size(), GlobalSize);

    // Headings, empty slots and rows outside the lists change nothing.
    const BankSet before = set;
    for (int row : {0, 17, 18, 35}) EXPECT_FALSE(RenameSetEntry(set, BankMgrList::Categories, row, "X")) << row;
    // Slot 6 was never filled. A rename must not create a record there, since one holding only a
    // name would count as a program.
    EXPECT_FALSE(RenameSetEntry(set, BankMgrList::Programs, 6, "Empty"));
    EXPECT_FALSE(RenameSetEntry(set, BankMgrList::Programs, -1, "X"));
    EXPECT_FALSE(RenameSetEntry(set, BankMgrList::UserGEs, 320, "X"));
    EXPECT_FALSE(RenameSetEntry(set, 7, 0, "X"));
    // One comparison covers all the refusals above, so a change made by any of them fails here.
    EXPECT_EQ(set, before);
    BankSet noGlobal;
    // Without a global block there is no table to write the name into, and the rename must not
    // create one.
    EXPECT_FALSE(RenameSetEntry(noGlobal, BankMgrList::Categories, 1, "X"));
    EXPECT_TRUE(noGlobal.GlobalData.empty());
}

TEST_F(BankManagerOps, BanksMoveIntoTheChosenWorkingBankOrAreRefusedWhole) {
    // The moves below read from set, so its banks are stored first. Bank 5 takes MOSS records,
    // which differ in size from those of the other program banks.
    ASSERT_TRUE(StoreSetProgramBank(set, 2, FullBank(PcmProgramSize, 3)).stored);
    ASSERT_TRUE(StoreSetCombiBank(set, 1, FullBank(CombiSize, 4)).stored);
    ASSERT_TRUE(StoreSetProgramBank(set, 5, FullBank(MossProgramSize, 5)).stored);

    // Bank C of the set into working bank A.
    EXPECT_TRUE(MoveSetPartToWorking(app, set, FileKind::SaveProgramBank, 2, 0, move));
    EXPECT_EQ(app.WorkingSet.PrgData[0][127], set.PrgData[2][127]);
    EXPECT_EQ(app.WorkingSet.PrgData[0][0], set.PrgData[2][0]);
    // The two numbers are the source bank in the set and the target bank in the working set; here
    // combination bank B goes to E.
    EXPECT_TRUE(MoveSetPartToWorking(app, set, FileKind::SaveCombiBank, 1, 4, move));
    EXPECT_EQ(app.WorkingSet.CmbData[4][3], set.CmbData[1][3]);
    EXPECT_TRUE(MoveSetPartToWorking(app, set, FileKind::SaveProgramBank, 5, 5, move));
    EXPECT_EQ(app.WorkingSet.PrgData[5][9].size(), MossProgramSize);
    EXPECT_TRUE(shown.empty());

    // An absent part: its message, nothing moved.
    const BankSet working = app.WorkingSet;
    EXPECT_FALSE(MoveSetPartToWorking(app, set, FileKind::SaveProgramBank, 3, 3, move));
    EXPECT_FALSE(MoveSetPartToWorking(app, set, FileKind::SaveCombiBank, 0, 0, move));
    EXPECT_FALSE(MoveSetPartToWorking(app, set, FileKind::SaveGlobal, 0, 0, move));
    EXPECT_FALSE(MoveSetPartToWorking(app, set, FileKind::SaveDrumKitBank, 0, 0, move));
    // This refusal is silent: five moves are refused, but the list below has four messages. The
    // texts are compared exactly, including the two spaces after "Bank A".
    EXPECT_FALSE(MoveSetPartToWorking(app, set, FileKind::SaveUserGEBank, 0, 0, move));
    EXPECT_EQ(shown, (std::vector<std::string>{"There is no Program Bank D Loaded!",
                                               "There is no Combination Bank A  Loaded!",
                                               "There is no -Globals- Data in current ZOZ!",
                                               "There is no Drumkit Data in current ZOZ!"}));
    // A present bank that holds no whole bank (a slot emptied, or MOSS programs into
    // a PCM bank) is refused with the store's reason.
    shown.clear();
    // Bank C moved without trouble above; one empty slot among its 128 is now enough to have the
    // whole bank refused.
    set.PrgData[2][40] = Bytes{};
    EXPECT_FALSE(MoveSetPartToWorking(app, set, FileKind::SaveProgramBank, 2, 1, move));
    EXPECT_FALSE(MoveSetPartToWorking(app, set, FileKind::SaveProgramBank, 5, 0, move));
    EXPECT_EQ(shown.size(), 2u);
    // Taken before the first refusal, this copy shows that neither the absent parts nor the
    // incomplete and misfitting banks were moved even in part.
    EXPECT_EQ(app.WorkingSet, working);
}

TEST_F(BankManagerOps, GlobalAndUserGEsMoveWithTheirNames) {
    PutSetGlobal(set, GlobalWithNames());
    EXPECT_TRUE(MoveSetPartToWorking(app, set, FileKind::SaveGlobal, 0, 0, move));
    EXPECT_EQ(app.WorkingSet.GlobalData, set.GlobalData);
    // The application keeps its own lists of category names beside the working set's block, and
    // moving the global data has to refresh them too.
    EXPECT_EQ(app.PrgCategoryNames[4], "PrgCat 4        ");
    EXPECT_EQ(app.CmbCategoryNames[15], "CmbCat 15       ");

    // Two records are stored, and the second is the one checked: a move that handled only the
    // first GE would fail.
    StoreSetUserGEs(set, Named(GEDefSize, "GE one", 1) + Named(GEDefSize, "GE two", 2));
    EXPECT_TRUE(MoveSetPartToWorking(app, set, FileKind::SaveUserGEBank, 0, 0, move));
    EXPECT_EQ(app.WorkingSet.GEData[FirstUserGE + 1], set.GEData[FirstUserGE + 1]);
    EXPECT_EQ(app.WorkingSet.GENames[FirstUserGE + 1], set.GENames[FirstUserGE + 1]);
    EXPECT_EQ(SendPartQuestion(FileKind::SaveGlobal), "Send Global to Karma?");
    EXPECT_EQ(SendPartQuestion(FileKind::SaveUserGEBank), "Send bank to Karma?");
    EXPECT_EQ(DumpAllQuestion(), "Dump all Data to Karma?");
}

TEST_F(BankManagerOps, DrumKitsFillSixtyFourWorkingKitsAndTheKitFileWholly) {
    struct Case {
        const char* what;
        int kits;
    } cases[] = {{"40 kits: 40..63 initial", 40}, {"64 kits", 64}, {"100 kits: cut to 64", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankSet s;
        Bytes data;
        for (int k = 0; k < c.kits; ++k) data += Named(DrumKitSize, "Kit " + std::to_string(k), k);
        // The last argument is the index of the last kit, hence kits - 1: 40 kits give 39.
        StoreSetDrumKits(s, data, c.kits - 1);
        // Puts an old kit in the last working slot. The 40-kit case must overwrite it with an
        // initial kit, so stale kits cannot survive behind a shorter bank.
        app.WorkingSet.DrumKits[63] = Named(DrumKitSize, "Old", 1);
        shownKitUpdating.clear();
        EXPECT_TRUE(MoveSetPartToWorking(app, s, FileKind::SaveDrumKitBank, 0, 0, move));
        for (int k = 0; k < 64; ++k)
            EXPECT_EQ(app.WorkingSet.DrumKits[k], k < c.kits ? s.DrumKits[k] : InitialDrumKit()) << k;
        EXPECT_EQ(app.WorkingSet.LastKit, 63);
        const Bytes file = Read(DrumKitStorePath(app));
        EXPECT_EQ(file.size(), DrumKitBankSize);
        // Kit k starts at position 1 + 4112 * k, here 160369. Kit 39 is the last one that all
        // three cases supply themselves.
        EXPECT_EQ(file.mid(1 + 4112 * 39, 4112), s.DrumKits[39]);
        // The kit is redrawn exactly once per move, while IsUpdating is set, and the flag must be
        // cleared again by the time the move returns.
        EXPECT_EQ(shownKitUpdating, std::vector<bool>{true});
        EXPECT_FALSE(app.IsUpdating);
    }
    EXPECT_TRUE(shown.empty());

    // A failed write keeps the old file and says so.
    const Bytes before = Read(DrumKitStorePath(app));
    // Replaces the writer with one that touches no file and reports failure, so the old content
    // can only change if the move writes by some other way.
    move.Write = [](const fs::path&, const Bytes&) { return WriteResult{false, "disk full"}; };
    BankSet s;
    StoreSetDrumKits(s, Named(DrumKitSize, "New", 3), 0);
    // The move still returns true when the file cannot be written; the message, with the reason
    // and the file name, is the only sign of it.
    EXPECT_TRUE(MoveSetPartToWorking(app, s, FileKind::SaveDrumKitBank, 0, 0, move));
    EXPECT_EQ(Read(DrumKitStorePath(app)), before);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("disk full"), std::string::npos);
    EXPECT_NE(shown[0].find("tkbdrk.dat"), std::string::npos);
}

TEST_F(BankManagerOps, DropsTryTheWholeSetFirstThenTheListsPart) {
    // A drum kit bank file dropped on the program list: neither an all-data file
    // nor a program bank; nothing changes and nothing is remembered.
    set.PrgBankShown = 1;
    ASSERT_TRUE(StoreSetProgramBank(set, 1, FullBank(PcmProgramSize, 1)).stored);
    // Preset so that a refused drop that clears or replaces the last file name shows up in the
    // comparison below.
    set.AllDataFile = "/before.kar";
    const BankSet before = set;
    const std::string kits = Put("kits.dkb", Named(DrumKitSize, "K", 1) + Named(DrumKitSize, "L", 2));
    EXPECT_EQ(LoadFileIntoShownPart(set, BankMgrList::Programs, kits, links), DropLoad::Nothing);
    EXPECT_EQ(set, before);
    EXPECT_TRUE(recent.empty());
    // The same file on the drum kit list loads.
    EXPECT_EQ(LoadFileIntoShownPart(set, BankMgrList::DrumKits, kits, links), DropLoad::Part);
    EXPECT_TRUE(set.KitsPresent);
    EXPECT_EQ(RecordName(set.DrumKits[1]), "L               ");

    // A program bank into the shown bank B; a MOSS bank only while F is shown.
    const std::string prg = Put("b.kpb", FullBank(PcmProgramSize, 9));
    EXPECT_EQ(LoadFileIntoShownPart(set, BankMgrList::Programs, prg, links), DropLoad::Part);
    EXPECT_EQ(RecordName(set.PrgData[1][0]), "P9-0            ");
    const std::string moss = Put("f.kmb", FullBank(MossProgramSize, 2));
    // The shown bank decides what fits: the same MOSS file is refused while B is shown and loads
    // once F is.
    EXPECT_EQ(LoadFileIntoShownPart(set, BankMgrList::Programs, moss, links), DropLoad::Nothing);
    set.PrgBankShown = 5;
    EXPECT_EQ(LoadFileIntoShownPart(set, BankMgrList::Programs, moss, links), DropLoad::Part);
    EXPECT_TRUE(set.PrgBankPresent[5]);
    set.CmbBankShown = 3;
    EXPECT_EQ(LoadFileIntoShownPart(set, BankMgrList::Combis, Put("c.kcb", FullBank(CombiSize, 1)), links),
              DropLoad::Part);
    EXPECT_TRUE(set.CmbBankPresent[3]);
    // Up to here the dropped files loaded straight from their paths, with no dialog opened.
    EXPECT_TRUE(dialogKinds.empty());

    // A global file on the category list opens the global dialog proposing it.
    const std::string glb = Put("g.kgl", GlobalWithNames());
    // This route goes through the dialog, so the answer has to be set first; an empty one would
    // count as Cancel.
    answer = glb;
    EXPECT_EQ(LoadFileIntoShownPart(set, BankMgrList::Categories, glb, links), DropLoad::Part);
    EXPECT_EQ(dialogKinds, std::vector<int>{FileKind::LoadGlobal});
    EXPECT_EQ(proposed, std::vector<std::string>{glb});
    EXPECT_TRUE(set.GlobalPresent);

    // An all-data file on any list replaces the set and tops the recent files.
    BankSet source;
    ASSERT_TRUE(StoreSetCombiBank(source, 2, FullBank(CombiSize, 6)).stored);
    const std::string kar = Put("all.kar", BuildAllDataFile(source, AllDataStamp{}));
    EXPECT_EQ(LoadFileIntoShownPart(set, BankMgrList::UserGEs, kar, links), DropLoad::WholeSet);
    EXPECT_TRUE(set.CmbBankPresent[2]);
    // The all-data file replaces the set instead of merging into it: program bank B, loaded
    // earlier in this test, is gone because source holds only a combination bank.
    EXPECT_FALSE(set.PrgBankPresent[1]);
    EXPECT_EQ(set.AllDataFile, kar);
    // The list has this single entry, so the part files loaded before it were not remembered.
    EXPECT_EQ(recent, std::vector<std::string>{kar});
}

TEST_F(BankManagerOps, AskLoadOfADataFileTellsWhenNothingLoaded) {
    set.AllDataFile = "/last.kar";
    // answer is empty, so this is a Cancel: the last file is proposed, but no error is shown.
    EXPECT_FALSE(AskLoadBankMgrPart(set, 0, FileKind::LoadAllData, set.AllDataFile, links));
    EXPECT_EQ(proposed, std::vector<std::string>{"/last.kar"});
    EXPECT_TRUE(shown.empty());
    answer = Put("noise.kar", Bytes(5000, 0x5D));
    // A copy is passed, so the dialog's choice goes into name. The check of set.AllDataFile below
    // then shows that the failed load itself left the field alone.
    std::string name = set.AllDataFile;
    EXPECT_FALSE(AskLoadBankMgrPart(set, 0, FileKind::LoadAllData, name, links));
    EXPECT_EQ(shown, std::vector<std::string>{"Error: Nothing Loaded!"});
    EXPECT_EQ(set.AllDataFile, "/last.kar");
    EXPECT_TRUE(recent.empty());
    // Other kinds go through the part loader.
    answer = Put("g.kgl", GlobalWithNames());
    name.clear();
    EXPECT_TRUE(AskLoadBankMgrPart(set, 0, FileKind::LoadGlobal, name, links));
    EXPECT_EQ(set.GlobalFile, answer);
}

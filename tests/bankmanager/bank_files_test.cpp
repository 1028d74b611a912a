/*
 * Checks the loading of one part of a bank set from a file, both directly by path and through the
 * open dialog. Tests write their files into a temporary folder with Put and pass the path to
 * LoadSetPart, or store it in answer so that the scripted dialog picks it for AskLoadSetPart. The
 * link callbacks record messages, dialog kinds and proposed names in the fixture's vectors, where
 * the tests count them and check their order. A loaded part is judged by joining it back into one
 * block, a refused one by comparing the set with a copy made beforehand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bankmanager/bank_files.h"
#include "core/bank_store.h"
#include "core/model.h"
#include "core/records.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// n records of `size` bytes, record i filled with the byte i + 1.
Bytes Records(std::size_t size, int n) {
    // The fill byte wraps: record 254 holds 255, record 255 holds 0 and record 256 holds 1 again.
    // Neighbouring records still differ, so a shifted or swapped record shows up even in the
    // 400-record file.
    Bytes out;
    for (int i = 0; i < n; ++i) out.append(Bytes(size, static_cast<std::uint8_t>((i + 1) & 0xFF)));
    return out;
}

// Gives each test its own folder and a scripted dialog. The callbacks capture this, so they are
// usable only while the fixture lives.
class BankFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so the template has to be a writable array.
        char tmpl[] = "/tmp/velmoray-bank-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        links.ShowMessage = [this](const std::string& t) { shown.push_back(t); };
        links.OpenDialog = [this](int kind, std::string& name) {
            dialogKinds.push_back(kind);
            // The proposal is recorded before name is overwritten; on Cancel name keeps what the
            // caller passed in.
            proposed.push_back(name);
            if (answer.empty()) return false;
            name = answer;
            return true;
        };
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Put(const std::string& name, const Bytes& bytes) {
        const fs::path p = dir / name;
        // Truncating lets a test reuse one name for many files. The stream closes when Put
        // returns, so the bytes are on disk before a loader opens the path.
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    fs::path dir;
    BankFileLinks links;
    std::vector<std::string> shown;
    std::vector<int> dialogKinds;
    std::vector<std::string> proposed;
    std::string answer;  // the dialog's choice; empty: Cancel
};

}  // namespace

TEST_F(BankFiles, GlobalGEAndKitReadersTakeTheirLengths) {
    struct Case {
        const char* what;
        int kind;
        Bytes file;
        bool loads;
        Bytes expect;  // the part as stored (global block, joined user GEs or kits)
    };
    const Bytes ge10 = Records(GEDefSize, 10);
    Bytes ge10Padded = ge10;
    // A short file is filled up to the full count with initial records: 10 + 310 = 320 user GEs
    // here, and 3 + 61 = 64 kits below.
    for (int i = 10; i < 320; ++i) ge10Padded.append(InitialUserGE());
    const Bytes kits3 = Records(DrumKitSize, 3);
    Bytes kits3Padded = kits3;
    for (int i = 3; i < 64; ++i) kits3Padded.append(InitialDrumKit());
    const Case cases[] = {
        {"global 850", 17, Records(850, 1), true, Records(850, 1)},
        {"global 870: the first 850 kept", 17, Records(850, 1) + Bytes(20, 0x55), true, Records(850, 1)},
        {"global 851", 17, Bytes(851, 1), false, {}},
        {"global empty", 17, Bytes{}, false, {}},
        {"10 GEs: then 310 initial", 21, ge10, true, ge10Padded},
        {"400 GEs: the first 320", 21, Records(GEDefSize, 400), true, Records(GEDefSize, 320)},
        {"2810-byte GE file", 21, Bytes(2810, 1), false, {}},
        {"empty GE file", 21, Bytes{}, false, {}},
        {"70 kits: the first 64", 27, Records(DrumKitSize, 70), true, Records(DrumKitSize, 64)},
        {"3 kits: then 61 initial", 27, kits3, true, kits3Padded},
        {"4113-byte kit file", 27, Bytes(4113, 1), false, {}},
        {"empty kit file", 27, Bytes{}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankSet set;
        set.GlobalFile = set.UserGEFile = set.DrumKitFile = "before";
        // Marks a kit that has to survive a refused file and be replaced by a loaded one. With the
        // 3-kit file, slot 5 must end up as an initial kit, not as 0xAB bytes.
        set.DrumKits[5] = Bytes(DrumKitSize, 0xAB);
        const BankSet before = set;
        const std::string path = Put("part", c.file);
        shown.clear();
        EXPECT_EQ(LoadSetPart(set, 0, c.kind, path, links), c.loads);
        EXPECT_TRUE(shown.empty()) << "a refused length is not told by the loader itself";
        if (!c.loads) {
            EXPECT_TRUE(set == before) << "a refused file changes nothing";
            continue;
        }
        switch (c.kind) {
            case 17:
                EXPECT_EQ(set.GlobalData, c.expect);
                EXPECT_TRUE(set.GlobalPresent);
                EXPECT_EQ(set.GlobalFile, path);
                break;
            case 21:
                EXPECT_EQ(JoinUserGEs(set), c.expect);
                EXPECT_TRUE(set.UserGEPresent);
                EXPECT_EQ(set.UserGEFile, path);
                // The name list must follow the records up to the last user GE. In the 400-GE case
                // that is record 319, filled with 320 & 0xFF = 64, so the name is read from bytes
                // of 64.
                EXPECT_EQ(set.GENames[FirstUserGE + 319], set.GEData[FirstUserGE + 319].text(1, 32));
                break;
            default:
                EXPECT_EQ(JoinDrumKits(set), c.expect);
                EXPECT_TRUE(set.KitsPresent);
                // LastKit is an index, not a count, so 64 kits give 63.
                EXPECT_EQ(set.LastKit, 63);
                EXPECT_EQ(set.DrumKitFile, path);
                break;
        }
    }
}

TEST_F(BankFiles, ProgramAndCombinationBanksGoOnlyWhereTheirRecordsFit) {
    const Bytes prg = Records(PcmProgramSize, 128);
    const Bytes moss = Records(MossProgramSize, 128);
    const Bytes cmb = Records(CombiSize, 128);
    const Bytes header{0xF0, 0x42, 0x35, 0x5D};
    struct Case {
        const char* what;
        int kind, bank;
        Bytes file;
        bool loads;
        Bytes expect;     // the bank as joined afterwards
        bool toldWhy;     // a store's refusal says why before "Error: Nothing Loaded!"
    };
    const Case cases[] = {
        {"program bank into A", 5, 0, prg, true, prg, false},
        {"program bank into GM", 5, 6, prg, true, prg, false},
        {"the editor's .syx program bank into C", 5, 2, BuildBankDump(header, 0x72, prg), true, prg, false},
        {"program bank into F", 5, 5, prg, false, {}, true},
        {"MOSS bank into F", 40, 5, moss, true, moss, false},
        {"the editor's .syx MOSS bank into F", 40, 5, BuildBankDump(header, 0x72, moss), true, moss, false},
        {"MOSS bank into A", 40, 0, moss, false, {}, true},
        {"program bank as a MOSS bank", 40, 5, prg, false, {}, false},
        {"combination bank into B", 7, 1, cmb, true, cmb, false},
        {"the editor's .syx combination bank into F", 7, 5, BuildBankDump(header, 0x73, cmb), true, cmb, false},
        {"a program bank dump as a combination bank", 7, 0, BuildBankDump(header, 0x72, prg), false, {}, false},
        {"another instrument's combination bank", 7, 0, Records(352, 128), false, {}, false},
        {"another instrument's program bank dump", 5, 0, Bytes(64960, 0x11), false, {}, false},
        {"empty program bank", 5, 0, Bytes{}, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankSet set;
        // Starting from full banks of initial records means a refused file would have something to
        // damage. The GM case uses bank 6, for which combination bank 0 is filled instead.
        for (int s = 0; s < 128; ++s) {
            set.PrgData[c.bank][s] = InitialPrg(c.bank);
            set.CmbData[c.bank < 6 ? c.bank : 0][s] = InitialCmb();
        }
        set.PrgBankFile = set.CmbBankFile = "before";
        const BankSet before = set;
        shown.clear();
        answer = Put("bank", c.file);
        // name goes in as the part's last file and comes back as the dialog's choice, even when
        // the load is then refused. The set's own file name is checked separately and changes only
        // on success.
        std::string name = c.kind == 7 ? set.CmbBankFile : set.PrgBankFile;
        EXPECT_EQ(AskLoadSetPart(set, c.bank, c.kind, name, links), c.loads);
        EXPECT_EQ(name, answer);
        if (c.loads) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(c.kind == 7 ? JoinCombiBank(set, c.bank) : JoinProgramBank(set, c.bank), c.expect);
            EXPECT_TRUE(c.kind == 7 ? set.CmbBankPresent[c.bank] : set.PrgBankPresent[c.bank]);
            EXPECT_EQ(c.kind == 7 ? set.CmbBankFile : set.PrgBankFile, answer);
        } else {
            EXPECT_TRUE(set == before) << "nothing changes";
            // A bank whose records do not fit the target gives two messages, the reason and then
            // the general error. A file that is not accepted as this kind of bank at all gives
            // just the general one.
            ASSERT_EQ(shown.size(), c.toldWhy ? 2u : 1u);
            EXPECT_EQ(shown.back(), "Error: Nothing Loaded!");
        }
    }
}

// The same 64960-byte length that gets only the general error as a program bank gets an
// explanation first when a MOSS bank was asked for.
TEST_F(BankFiles, MossReaderNamesARegularProgramBankDump) {
    answer = Put("other.syx", Bytes(64960, 0x11));
    BankSet set;
    std::string name;
    EXPECT_FALSE(AskLoadSetPart(set, 5, 40, name, links));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "This is not a MOSS bank File.\r\nIt is a regular Program bank file and it cannot be loaded here.");
    EXPECT_EQ(shown[1], "Error: Nothing Loaded!");
}

TEST_F(BankFiles, CancelOtherKindsAndPathsThatAreNoFiles) {
    BankSet set;
    const BankSet before = set;
    // Cancel: nothing shown, nothing loaded; the dialog was offered the part's last file.
    std::string name = "/music/last.kpb";
    // answer is still empty here, so the scripted dialog returns false.
    EXPECT_FALSE(AskLoadSetPart(set, 0, 5, name, links));
    EXPECT_EQ(name, "/music/last.kpb");
    ASSERT_EQ(proposed.size(), 1u);
    EXPECT_EQ(proposed[0], "/music/last.kpb");
    EXPECT_EQ(dialogKinds[0], 5);
    EXPECT_TRUE(shown.empty());

    // A folder, a missing file and a kind that loads nothing here (29 is the all-data reader's).
    fs::create_directories(dir / "folder.kpb");
    for (int kind : {5, 40, 7, 17, 21, 27})
        EXPECT_FALSE(LoadSetPart(set, 0, kind, (dir / "folder.kpb").string(), links)) << kind;
    for (int kind : {5, 40, 7, 17, 21, 27})
        EXPECT_FALSE(LoadSetPart(set, 0, kind, (dir / "missing").string(), links)) << kind;
    const std::string all = Put("all.kar", Bytes(850, 1));
    // The file has 850 bytes, a length the global reader accepts, so these refusals come from the
    // kind and not from the length.
    for (int kind : {29, 1, 6, 18, 99}) EXPECT_FALSE(LoadSetPart(set, 0, kind, all, links)) << kind;
    EXPECT_TRUE(set == before);
    EXPECT_TRUE(shown.empty());
}

TEST_F(BankFiles, DrumKitBankFillsTheWorkingSetsKits) {
    // A working set of fewer kits takes that many from the file.
    links.WorkingLastKit = 9;
    BankSet set;
    EXPECT_TRUE(LoadSetPart(set, 0, 27, Put("kits.dkb", Records(DrumKitSize, 70)), links));
    EXPECT_EQ(set.LastKit, 9);
    // JoinDrumKits follows LastKit: index 9 yields the first ten of the file's 70 kits, where the
    // default link in the length test yields 64.
    EXPECT_EQ(JoinDrumKits(set), Records(DrumKitSize, 10));
}

// The PCG Manager's commands on an open PCG file: saving, sending, copying,
// pasting and inserting.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "bankmanager/pcg_commands.h"
#include "bankmanager/pcg_fixtures.h"
#include "core/bank_store.h"
#include "core/clipboards.h"
#include "core/korg7bit.h"
#include "core/model.h"
#include "core/records.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line-end bytes as they are. A path that cannot be opened yields no characters,
// so the result is empty and the caller's comparison fails instead of the read throwing.
Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Bytes::fromText(s);
}

// The stream closes when `out` leaves scope, so the file is complete before a command opens it.
// Empty `b` still creates a file of length 0, which LoadFromFileByLength relies on.
void WriteAll(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Replaces the dialogs, questions and transmissions of PcgCommandLinks with lambdas that record
// their arguments and answer from `answers`, `confirm` and `failWrite`. Writes are recorded too
// but still reach a temporary directory. A test therefore sets the answers first, runs a command,
// then reads the recorders.
class PcgCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory.
        dir = fs::temp_directory_path() / ("pcg_cmd_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended before TearDown can leave this directory behind, and an old file in it
        // could satisfy a later check.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The drum kit store tkbdrk.dat is written under DataDir, so pointing it here keeps the
        // store inside the test's own directory.
        app.DataDir = dir;
        links.ShowMessage = [this](const std::string& t) { shown.push_back(t); };
        // The kind is recorded before the answer is looked up, so a cancelled dialog still counts
        // as opened. Answers are used up from the front; once none are left the dialog returns
        // false, which means Cancel, and `name` stays untouched.
        links.SaveDialog = [this](int kind, std::string& name) {
            kinds.push_back(kind);
            if (answers.empty()) return false;
            name = answers.front();
            answers.erase(answers.begin());
            return true;
        };
        // The copied lambda captures the same fixture, so open and save dialogs draw on one queue
        // of answers and one list of kinds.
        links.OpenDialog = links.SaveDialog;
        // A simulated failure returns before anything is recorded or written, so `written` holds
        // successful attempts and a file already on disk keeps its old bytes.
        links.Write = [this](const fs::path& p, const Bytes& b) {
            if (failWrite) return WriteResult{false, "The disk is full."};
            written[p] = b;
            return WriteWholeFile(p, b);
        };
        links.WriteWorking = links.Write;
        links.AskConfirm = [this](const std::string& q) {
            questions.push_back(q);
            return confirm;
        };
        // Records the job number together with the destination bank, for example {114, 3} for a
        // program bank sent to D.
        links.Transmit = [this](int job, int bank) { jobs.push_back({job, bank}); };
        links.SendGlobalDump = [this](const Bytes& g) {
            globals.push_back(g);
            return true;
        };
        // Keeps the value of IsUpdating at the moment the drum kit window is refreshed, since the
        // flag is down again by the time the command returns.
        links.ShowDrumKit = [this] { kitShownUpdating.push_back(app.IsUpdating); };
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reading may report a damaged file, so the messages are dropped here and a test sees just
    // those of the commands it runs. A failing ASSERT_TRUE leaves this helper but not the calling
    // test, which goes on with the image as it is.
    void Open(const Bytes& file) {
        ASSERT_TRUE(OpenPcgData(image, file, app.WorkingSet, links.ShowMessage));
        shown.clear();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    AppState app;
    PcgImage image;
    PcgCommandLinks links;
    std::vector<std::string> shown, questions, answers;
    std::vector<int> kinds;
    // Keyed by path, so a second write to the same path replaces the first entry. Tests look here
    // to prove that a refused save wrote nothing.
    std::map<fs::path, Bytes> written;
    std::vector<std::pair<int, int>> jobs;
    std::vector<Bytes> globals;
    std::vector<bool> kitShownUpdating;
    bool confirm = true;
    bool failWrite = false;
};

// Builds the expected bank by joining items 0 to 127 in order; the spare item 128 is left out. An
// empty item adds no bytes, so the result has full bank size only when all 128 items are filled:
// 128 * 812 = 103936 for programs.
Bytes JoinItems(const PcgImage& image, bool combis, int slot) {
    Bytes out;
    for (int k = 0; k < 128; ++k) out.append((combis ? image.CmbItems : image.PrgItems)[slot][k]);
    return out;
}

}  // namespace

TEST_F(PcgCommands, SavingBanksRawAndAsBankDumps) {
    Open(KarmaPcg());
    const Bytes bankA = JoinItems(image, false, 0);
    ASSERT_EQ(bankA.size(), PrgBankSize);

    answers = {Path("a.kpb"), Path("a.SYX"), Path("again.kpb")};
    ASSERT_TRUE(SavePcgPart(app, image, FileKind::SaveProgramBank, links));
    EXPECT_EQ(ReadAll(Path("a.kpb")), bankA);
    ASSERT_TRUE(SavePcgPart(app, image, FileKind::SaveProgramBank, links));
    const Bytes syx = ReadAll(Path("a.SYX"));
    // Packing turns 7 data bytes into 8. The bank's 103936 bytes make 14848 groups, so 118784
    // packed bytes, and with 8 header bytes and the closing F7 the dump has 118793.
    ASSERT_EQ(syx.size(), PrgBankDumpSize);
    // The third byte is 0x30 plus the global channel: 0x30 here, and 0x32 further down once
    // GlobalChannel is 2. The fourth, 0x5D, is the model byte that KarmaPcg puts into the file.
    EXPECT_EQ(syx.mid(1, 8), (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x72, 0x00, 0x01, 0x00}));
    EXPECT_EQ(syx.at(syx.size()), 0xF7);
    // Positions count from 1: the packed data starts at 9, after the header, and taking size - 9
    // bytes leaves out the closing F7.
    EXPECT_EQ(DeCodeKorgData(syx.mid(9, syx.size() - 9)), bankA);
    // The name chosen now decides, not the one before.
    ASSERT_TRUE(SavePcgPart(app, image, FileKind::SaveProgramBank, links));
    EXPECT_EQ(ReadAll(Path("again.kpb")), bankA);
    EXPECT_EQ(kinds, (std::vector<int>{6, 6, 6}));

    // A combination bank as a bank dump: every 7-byte group exactly once, also
    // past group 16000.
    image.CurBank = 3;
    app.GlobalChannel = 2;
    answers = {Path("c.syx")};
    ASSERT_TRUE(SavePcgPart(app, image, FileKind::SaveCombiBank, links));
    const Bytes cmb = ReadAll(Path("c.syx"));
    ASSERT_EQ(cmb.size(), CmbBankDumpSize);
    EXPECT_EQ(cmb.mid(1, 5), (Bytes{0xF0, 0x42, 0x32, 0x5D, 0x73}));
    const Bytes bankD = JoinItems(image, true, 3);
    EXPECT_EQ(DecodeBankDump(cmb), bankD);
    // Looks at one group far into the dump. Group 16001, counted from 0, packs the 7 bytes from
    // position 1 + 7 * 16001 = 112008 of the bank and must stand at 9 + 8 * 16001 = 128017 of the
    // dump.
    EXPECT_EQ(cmb.mid(9 + 8 * 16001, 8), EnCodeKorgData(bankD.mid(1 + 7 * 16001, 7)));
    EXPECT_TRUE(shown.empty());
}

// Kits and the global block are saved first, then a table of refusals is run on the same image.
// The table rows differ in whether the refusal comes before the save dialog or after a name was
// chosen.
TEST_F(PcgCommands, SavingKitsGlobalAndRefusedParts) {
    Open(KarmaPcg({.kits = 40}));
    // A kit pasted beyond the file's 40 is saved too.
    app.Clips.DrumKitClipboard.Items[0] = NamedRecord(4112, "Pasted", 3);
    // The clipboard is filled by hand, so Count and HoldsData have to be set along with the item
    // to make up a complete clipboard.
    app.Clips.DrumKitClipboard.Count = 1;
    app.Clips.DrumKitClipboard.HoldsData = true;
    ASSERT_TRUE(PcgPasteRows(app, image, 2, 45, links.ShowMessage));
    EXPECT_EQ(image.KitCount, 40) << "pasted beyond the list: kept, not listed";

    answers = {Path("k.dkb"), Path("g.gbl")};
    ASSERT_TRUE(SavePcgPart(app, image, FileKind::SaveDrumKitBank, links));
    const Bytes kits = ReadAll(Path("k.dkb"));
    // The saved bank has room for 64 kits, 64 * 4112 = 263168 bytes, however many the PCG file
    // holds.
    ASSERT_EQ(kits.size(), DrumKitBankSize);
    EXPECT_EQ(kits.mid(1, 4112), image.Kits[0]);
    EXPECT_EQ(kits.mid(39 * 4112 + 1, 4112), image.Kits[39]);
    // Kit k starts at k * 4112 + 1, so the pasted kit 45 is expected at 185041. Its place follows
    // the row it was pasted at, not the number of kits listed.
    EXPECT_EQ(kits.mid(45 * 4112 + 1, 4112), NamedRecord(4112, "Pasted", 3));
    // Places without a kit are filled with zeros. Programs differ: an empty one is replaced by the
    // initial program.
    for (int k : {40, 44, 46, 63}) EXPECT_EQ(kits.mid(k * 4112 + 1, 4112), Bytes(4112, 0)) << k;

    ASSERT_TRUE(SavePcgPart(app, image, FileKind::SaveGlobal, links));
    EXPECT_EQ(ReadAll(Path("g.gbl")), PcgGlobalBlock());
    EXPECT_EQ(kinds, (std::vector<int>{28, 18}));

    struct Case {
        const char* what;
        int slot, kind;
        std::vector<std::string> answers;
        std::string message;
        bool dialog;
    };
    // `dialog` tells whether the save dialog should have opened. The .syx kit bank can be refused
    // only after its name is known, while a part the image cannot supply is refused before the
    // user is asked. An empty message stands for silence, as after Cancel.
    const std::vector<Case> cases = {
        {"kits as .syx", 0, 28, {Path("k.syx")}, "SYX format is not supported right now in PCG Manager!", true},
        {"the MOSS bank", 5, 6, {Path("m.kmb")}, PcgMossSyxMessage, false},
        {"patterns", 0, 22, {Path("p.x")}, "There is no Arp Data in current PCG!", false},
        {"a missing bank", 7, 6, {Path("h.kpb")}, "There is no Program Bank H in current PCG!", false},
        {"Cancel", 0, 6, {}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        kinds.clear();
        // All three recorders are emptied for each row; otherwise the dialogs of the two saves
        // above would count as the first row's.
        written.clear();
        image.CurBank = c.slot;
        answers = c.answers;
        EXPECT_FALSE(SavePcgPart(app, image, c.kind, links));
        EXPECT_TRUE(written.empty());
        EXPECT_EQ(kinds.empty(), !c.dialog);
        EXPECT_EQ(shown, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    EXPECT_FALSE(fs::exists(Path("k.syx")));

    // No file open.
    PcgImage none;
    shown.clear();
    EXPECT_FALSE(SavePcgPart(app, none, 6, links));
    EXPECT_EQ(shown, std::vector<std::string>{"There is no PCG File Loaded!"});

    // A failed write is told.
    image.CurBank = 0;
    // The text shown must be the one carried in the WriteResult, passed on unchanged, and the
    // command must return false although a name was chosen.
    failWrite = true;
    shown.clear();
    answers = {Path("x.kpb")};
    EXPECT_FALSE(SavePcgPart(app, image, 6, links));
    EXPECT_EQ(shown, std::vector<std::string>{"The disk is full."});
}

// Follows empty items through saving and sending: both fill them with the initial program and say
// how many. Then the two refusals are tried, with the first item empty and with no item left.
TEST_F(PcgCommands, EmptyItemsBecomeInitialRecordsInStep) {
    // A file cut short inside bank A's item 100 and without the rest.
    Bytes file = KarmaPcg({.programBanks = 1, .moss = false, .combiBanks = 0, .kits = 0, .global = false});
    // Keeps the 32-byte file header, the 20-byte chunk header, 100 whole programs and 400 bytes of
    // the next. Items 0 to 99 are read and item 100 is not, so 128 - 100 = 28 are empty. The
    // layout leaves out the global block so that the bank chunk directly follows the file header.
    file = file.mid(1, 32 + 20 + 812 * 100 + 400);
    Open(file);
    PcgBankData bank = PcgProgramBankData(image, 0);
    EXPECT_EQ(bank.recordSize, 812);
    EXPECT_EQ(bank.filled, 28);
    ASSERT_EQ(bank.data.size(), PrgBankSize);
    // The last program read whole and the first one filled in stand side by side, so a shift by
    // one item would show in one of these two checks.
    EXPECT_EQ(bank.data.mid(99 * 812 + 1, 812), image.PrgItems[0][99]);
    EXPECT_EQ(bank.data.mid(100 * 812 + 1, 812), InitialPcmPrg());

    answers = {Path("cut.kpb")};
    ASSERT_TRUE(SavePcgPart(app, image, 6, links));
    EXPECT_EQ(ReadAll(Path("cut.kpb")), bank.data);
    EXPECT_EQ(shown, std::vector<std::string>{PcgFilledMessage(28, false)});
    EXPECT_EQ(shown[0],
              "28 of the 128 programs of this bank are empty in the PCG file: each was taken as the initial program.");

    shown.clear();
    // Cancelling the question stops the transmission but not the copy: the checks below expect the
    // working bank to be filled all the same.
    confirm = false;
    ASSERT_TRUE(SEND_Component(app, image, 6, 0, 1, links));
    EXPECT_EQ(app.WorkingSet.PrgData[1][99], image.PrgItems[0][99]);
    EXPECT_EQ(app.WorkingSet.PrgData[1][127], InitialPcmPrg());
    EXPECT_EQ(shown, std::vector<std::string>{PcgFilledMessage(28, false)});

    // The first item empty: saving is refused; a bank without any record too.
    image.PrgItems[0][0].clear();
    shown.clear();
    EXPECT_FALSE(SavePcgPart(app, image, 6, links));
    EXPECT_EQ(shown, std::vector<std::string>{PcgMossSyxMessage});
    for (auto& item : image.PrgItems[0]) item.clear();
    shown.clear();
    // Taken before the refused send, so that the comparison covers the whole working set and not
    // just the destination bank.
    const BankSet before = app.WorkingSet;
    EXPECT_FALSE(SEND_Component(app, image, 6, 0, 1, links));
    EXPECT_EQ(shown, std::vector<std::string>{PcgEmptyBankMessage});
    EXPECT_TRUE(app.WorkingSet == before);
}

// Sending has two steps: the part is copied into the working set, then the question decides
// whether it is transmitted. Banks, the global block and the kits are each sent with both answers,
// so the copy can be told apart from the transmission.
TEST_F(PcgCommands, SendingFillsTheWorkingSetBeforeTheQuestion) {
    Open(KarmaPcg({.kits = 40}));
    struct Case {
        const char* what;
        int type, from, to;
        bool ok;
        std::string question;
        std::vector<std::pair<int, int>> jobs;
    };
    // Type 6 sends programs as job 114 and type 8 combinations as job 115. A send from slot 5
    // ignores the destination given: the row asks for bank 0, yet the job and the data go to bank
    // 5.
    const std::vector<Case> cases = {
        {"bank A to C, Cancel", 6, 0, 2, false, "Send bank to Karma?", {}},
        {"bank B to D, OK", 6, 1, 3, true, "Send bank to Karma?", {{114, 3}}},
        {"the MOSS bank goes to F", 6, 5, 0, true, "Send MOSS bank to Karma?", {{114, 5}}},
        {"combinations C to E", 8, 2, 4, true, "Send bank to Karma?", {{115, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jobs.clear();
        questions.clear();
        confirm = c.ok;
        ASSERT_TRUE(SEND_Component(app, image, c.type, c.from, c.to, links));
        EXPECT_EQ(questions, std::vector<std::string>{c.question});
        EXPECT_EQ(jobs, c.jobs);
        if (c.type == 6) {
            // Mirrors the rule for the MOSS bank, so the check looks where the data really went.
            // It runs for the cancelled row too.
            const int bank = c.from == 5 ? 5 : c.to;
            for (int k : {0, 127}) EXPECT_EQ(app.WorkingSet.PrgData[bank][k], image.PrgItems[c.from][k]);
        } else {
            EXPECT_EQ(app.WorkingSet.CmbData[c.to][77], image.CmbItems[c.from][77]);
        }
    }
    EXPECT_TRUE(shown.empty());

    // The global block: copied at once, sent only on OK.
    for (bool ok : {false, true}) {
        // Emptied before each pass; otherwise the block copied in the first pass would satisfy the
        // second.
        app.WorkingSet.GlobalData.clear();
        globals.clear();
        confirm = ok;
        ASSERT_TRUE(SEND_Component(app, image, 18, 0, 0, links));
        EXPECT_EQ(app.WorkingSet.GlobalData, PcgGlobalBlock());
        EXPECT_EQ(globals.size(), ok ? 1u : 0u);
    }

    // The kits: working kits, the drum kit window and tkbdrk.dat, even on Cancel.
    confirm = false;
    jobs.clear();
    ASSERT_TRUE(SEND_Component(app, image, 28, 0, 0, links));
    EXPECT_EQ(app.WorkingSet.DrumKits[39], image.Kits[39]);
    // The file holds 40 kits, numbered 0 to 39, so place 40 is the first one that must come out as
    // zeros.
    EXPECT_EQ(app.WorkingSet.DrumKits[40], Bytes(4112, 0));
    // The flag has to be up while the window is refreshed and down again afterwards, hence one
    // recorded true here and a false on the next line.
    EXPECT_EQ(kitShownUpdating, std::vector<bool>{true});
    EXPECT_FALSE(app.IsUpdating);
    const Bytes store = ReadAll(dir / "tkbdrk.dat");
    ASSERT_EQ(store.size(), DrumKitBankSize);
    EXPECT_EQ(store.mid(1, 4112), image.Kits[0]);
    EXPECT_TRUE(jobs.empty());
    confirm = true;
    ASSERT_TRUE(SEND_Component(app, image, 28, 0, 0, links));
    EXPECT_EQ(jobs, (std::vector<std::pair<int, int>>{{82, 0}}));

    // A failed write of the store is told; the old file stays.
    failWrite = true;
    shown.clear();
    // The send still returns true when the store cannot be written; the failure shows only as the
    // message. The store read earlier serves as the expected content.
    ASSERT_TRUE(SEND_Component(app, image, 28, 0, 0, links));
    EXPECT_EQ(shown, std::vector<std::string>{"The disk is full."});
    EXPECT_EQ(ReadAll(dir / "tkbdrk.dat"), store);

    // Parts that are not there.
    shown.clear();
    const BankSet before = app.WorkingSet;
    // PcgPartCheck judges a bank by CurBank, so slot 8 is selected here as well as passed as the
    // source.
    image.CurBank = 8;
    EXPECT_FALSE(SEND_Component(app, image, 6, 8, 0, links));
    EXPECT_FALSE(SEND_Component(app, image, 22, 0, 0, links));
    EXPECT_EQ(shown, (std::vector<std::string>{"There is no Program Bank I in current PCG!",
                                               "There is no Arp Data in current PCG!"}));
    EXPECT_TRUE(app.WorkingSet == before);
}

// Takes copying and pasting through programs, the MOSS bank, combinations and kits. The second
// argument after the image picks the list: 0 programs, 1 combinations, 2 kits, 3 patterns. CurBank
// picks the bank at the time of each call, so changing it between copy and paste moves items to
// another bank.
TEST_F(PcgCommands, CopySkipsEmptyItemsAndPasteStaysInTheBank) {
    Open(KarmaPcg());
    image.PrgItems[0][20].clear();
    // Rows come in any order, and the clipboard is filled in ascending order without gaps: 40, 20,
    // 5, 90 with item 20 empty gives 5, 40, 90 and a count of 3.
    EXPECT_EQ(PcgCopyRows(app, image, 0, {40, 20, 5, 90}), 3);
    EXPECT_EQ(app.Clips.PrgClipboard.Count, 3);
    EXPECT_EQ(app.Clips.PrgClipboard.Items[0], image.PrgItems[0][5]);
    EXPECT_EQ(app.Clips.PrgClipboard.Items[1], image.PrgItems[0][40]);
    EXPECT_EQ(app.Clips.PrgClipboard.Items[2], image.PrgItems[0][90]);

    // Only empty items: nothing is copied, nothing asked of the editor.
    bool asked = false;
    // Supplies a program if the clipboard asks the editor for one, and notes that it did. Copying
    // an empty row must not fall back on it.
    app.Clips.Links.GetProgramData = [&] {
        asked = true;
        return NamedRecord(812, "Edit buffer");
    };
    EXPECT_EQ(PcgCopyRows(app, image, 0, {20}), 0);
    EXPECT_FALSE(asked);
    // A copy that finds nothing leaves the three programs copied before on the clipboard.
    EXPECT_EQ(app.Clips.PrgClipboard.Count, 3);

    // Four programs pasted at 126 replace 126 and 127 only.
    EXPECT_EQ(PcgCopyRows(app, image, 0, {0, 1, 2, 3}), 4);
    image.CurBank = 1;
    const Bytes before125 = image.PrgItems[1][125];
    // Programs 0 and 1 land on 126 and 127. The other two have no place left and are dropped: they
    // neither spill into the spare item 128 nor wrap round.
    ASSERT_TRUE(PcgPasteRows(app, image, 0, 126, links.ShowMessage));
    EXPECT_EQ(image.PrgItems[1][125], before125);
    EXPECT_EQ(image.PrgItems[1][126], image.PrgItems[0][0]);
    EXPECT_EQ(image.PrgItems[1][127], image.PrgItems[0][1]);
    EXPECT_TRUE(image.PrgItems[1][128].empty());

    // Slot 5 takes the MOSS clipboard.
    image.CurBank = 5;
    EXPECT_EQ(PcgCopyRows(app, image, 0, {7}), 1);
    EXPECT_EQ(app.Clips.MossClipboard.Count, 1);
    image.CurBank = 5;
    ASSERT_TRUE(PcgPasteRows(app, image, 0, 0, links.ShowMessage));
    EXPECT_EQ(image.PrgItems[5][0], image.PrgItems[5][7]);
    EXPECT_TRUE(shown.empty());

    // 812-byte programs on a slot of 876-byte items are refused.
    app.Clips.MossClipboard.Items[0] = NamedRecord(812, "Not MOSS");
    const auto slot5 = image.PrgItems[5];
    EXPECT_FALSE(PcgPasteRows(app, image, 0, 0, links.ShowMessage));
    EXPECT_EQ(image.PrgItems[5], slot5);
    EXPECT_EQ(shown, std::vector<std::string>{"Only MOSS programs can be pasted into this bank."});

    // Combinations and kits.
    image.CurBank = 0;
    EXPECT_EQ(PcgCopyRows(app, image, 1, {3}), 1);
    image.CurBank = 2;
    ASSERT_TRUE(PcgPasteRows(app, image, 1, 10, links.ShowMessage));
    EXPECT_EQ(image.CmbItems[2][10], image.CmbItems[0][3]);
    EXPECT_EQ(PcgCopyRows(app, image, 2, {1, 2}), 2);
    ASSERT_TRUE(PcgPasteRows(app, image, 2, 30, links.ShowMessage));
    // Two kits pasted at 30 fill 30 and 31, so kit 2, the second one copied, ends at 31.
    EXPECT_EQ(image.Kits[31], image.Kits[2]);
    EXPECT_EQ(PcgCopyRows(app, image, 3, {1}), 0) << "patterns copy nothing";
}

// Inserting overwrites bytes inside the file and cuts the items anew from them, so the file's
// length must stay the same throughout. What does not fit is left out or refused; the file is not
// extended.
TEST_F(PcgCommands, InsertsWriteIntoTheFileBytesOnly) {
    Open(KarmaPcg());
    const std::size_t length = image.FileData.size();

    // The working global block, only with slot 0 selected.
    const Bytes mine = PcgGlobalBlock("Mine");
    image.CurBank = 1;
    EXPECT_FALSE(InsertPcgGlobal(image, mine));
    image.CurBank = 0;
    // One byte short of 850 is refused, while 870 bytes are accepted below and cut to the first
    // 850.
    EXPECT_FALSE(InsertPcgGlobal(image, mine.mid(1, 849)));
    EXPECT_EQ(image.GlobalData, PcgGlobalBlock());
    ASSERT_TRUE(InsertPcgGlobal(image, mine + Bytes(20, 0x7F)));
    EXPECT_EQ(image.GlobalData, mine);
    // GlobalPos is the position of the block in the file, counted from 1. Checking there proves
    // that the file itself changed and not just the image's copy of the block.
    EXPECT_EQ(image.FileData.mid(image.GlobalPos, 850), mine);

    // A program bank into A; a combination bank into B; kits over the file's kits.
    const Bytes bank = PcgItems(812, "New", 9);
    ASSERT_TRUE(InsertPcgProgramBank(image, bank, 0, app.WorkingSet, links.ShowMessage));
    EXPECT_EQ(image.PrgItems[0][127], NamedRecord(812, "New127", 9 + 127));
    image.CurBank = 1;
    ASSERT_TRUE(InsertPcgCombiBank(image, PcgItems(1024, "NewC", 1), 0, app.WorkingSet, links.ShowMessage));
    EXPECT_EQ(image.CmbItems[1][0], NamedRecord(1024, "NewC000", 1));
    EXPECT_EQ(image.PrgItems[1][0], NamedRecord(812, "B000", 10)) << "the programs of B stay";
    Bytes kits;
    for (int k = 0; k < 64; ++k) kits.append(NamedRecord(4112, "NewKit" + Num3(k), k));
    // The file's chunk has room for 40 kits, so 40 of the 64 are written and 64 - 40 = 24 are
    // reported as left out.
    ASSERT_TRUE(InsertPcgKitBank(image, kits, 0, links.ShowMessage));
    EXPECT_EQ(image.KitCount, 40);
    EXPECT_EQ(image.Kits[39], NamedRecord(4112, "NewKit039", 39));
    // The MOSS slot has no 812-byte items.
    image.CurBank = 5;
    const Bytes fileBefore = image.FileData;
    // This refusal shows no message: the list checked below has just the three texts of the
    // inserts that succeeded.
    EXPECT_FALSE(InsertPcgProgramBank(image, bank, 0, app.WorkingSet, links.ShowMessage));
    EXPECT_EQ(image.FileData, fileBefore);
    EXPECT_EQ(image.FileData.size(), length);
    EXPECT_EQ(shown, (std::vector<std::string>{"128 of the 128 programs were written; none were left out.",
                                               "128 of the 128 combinations were written; none were left out.",
                                               "40 of the 64 drum kits were written: the drum kit banks of the PCG "
                                               "file hold no more; 24 were left out."}));

    // A Triton file's 540-byte items take nothing.
    Open(PcgFile(0x50, {PcgChunk("PBK1", 128, 540, 0, PcgItems(540, "T", 3))}));
    const Bytes triton = image.FileData;
    EXPECT_FALSE(InsertPcgProgramBank(image, bank, 0, app.WorkingSet, links.ShowMessage));
    EXPECT_EQ(image.FileData, triton);

    // A file cut short inside bank A: the bank's bytes never lengthen it.
    Bytes cut = KarmaPcg({.programBanks = 1, .moss = false, .combiBanks = 0, .kits = 0, .global = false});
    // The file keeps 3 whole programs and 100 bytes of a fourth. Slot 5 was selected above, and
    // the insert below lands in bank A, so opening must have selected slot 0 again.
    Open(cut.mid(1, 32 + 20 + 812 * 3 + 100));
    const std::size_t cutLength = image.FileData.size();
    ASSERT_TRUE(InsertPcgProgramBank(image, bank, 0, app.WorkingSet, links.ShowMessage));
    EXPECT_EQ(image.FileData.size(), cutLength);
    // Item k of the inserted bank has seed 9 + k, so item 2 has 11. Item 3 has just 100 bytes in
    // the file and stays empty.
    EXPECT_EQ(image.PrgItems[0][2], NamedRecord(812, "New002", 11));
    EXPECT_TRUE(image.PrgItems[0][3].empty());
}

// The items of the image that hold bytes other than the file's own.
int ItemsApartFromTheFile(const PcgImage& image) {
    // Compares addresses, not contents: an item counts as apart when its bytes lie outside the
    // file's own block of memory, even if the values are equal. Empty items have no bytes and are
    // skipped.
    const std::uint8_t* begin = image.FileData.data();
    const std::uint8_t* end = begin + image.FileData.size();
    int apart = 0;
    const auto count = [&](const std::vector<PcgItem>& items) {
        for (const PcgItem& item : items)
            if (!item.empty() && !(item.data() >= begin && item.data() + item.size() <= end)) ++apart;
    };
    for (const auto& items : image.PrgItems) count(items);
    for (const auto& items : image.CmbItems) count(items);
    count(image.Kits);
    return apart;
}

// An insert leaves one copy of the file's bytes, shared by every item cut from
// it; an item that held bytes written over keeps them, and so does a copy of the
// image taken before.
TEST_F(PcgCommands, InsertsKeepOneCopyOfTheFile) {
    Open(KarmaPcg());
    // Puts an 812-byte program into combination bank E, which no insert below touches. It is not
    // cut anew when bank A is overwritten, so it must go on holding the old bytes.
    image.CmbItems[4][9] = image.PrgItems[0][5];  // an item of bank A held elsewhere
    const Bytes heldA005 = image.PrgItems[0][5];
    ASSERT_EQ(ItemsApartFromTheFile(image), 0);

    for (int slot = 0; slot < 5; ++slot) {
        image.CurBank = slot;
        ASSERT_TRUE(InsertPcgProgramBank(image, PcgItems(812, "N" + std::to_string(slot), slot), 0, app.WorkingSet,
                                         links.ShowMessage));
        // The one item apart is the program held in bank E. A higher count would mean that items
        // were left on an older copy of the file, keeping several megabytes alive.
        EXPECT_EQ(ItemsApartFromTheFile(image), 1) << "after the insert into slot " << slot;
        EXPECT_EQ(image.PrgItems[static_cast<std::size_t>(slot)][3], NamedRecord(812, "N" + std::to_string(slot) + "003", slot + 3));
    }
    EXPECT_EQ(image.CmbItems[4][9], heldA005);
    image.CurBank = 0;
    ASSERT_TRUE(InsertPcgGlobal(image, PcgGlobalBlock("Mine")));
    ASSERT_TRUE(InsertPcgCombiBank(image, PcgItems(1024, "NewC", 1), 0, app.WorkingSet, links.ShowMessage));
    Bytes kits;
    // Three kits go over kits 0 to 2, and kit 3 must still read as the file's own.
    for (int k = 0; k < 3; ++k) kits.append(NamedRecord(4112, "NewKit" + Num3(k), k));
    ASSERT_TRUE(InsertPcgKitBank(image, kits, 0, links.ShowMessage));
    EXPECT_EQ(ItemsApartFromTheFile(image), 1);
    EXPECT_EQ(image.Kits[3], NamedRecord(4112, "Kit 003", 3));

    // A copy of the image keeps its bytes; the image's items follow the written ones.
    const PcgImage before = image;
    image.CurBank = 1;
    ASSERT_TRUE(InsertPcgProgramBank(image, PcgItems(812, "Again", 40), 0, app.WorkingSet, links.ShowMessage));
    EXPECT_EQ(ItemsApartFromTheFile(image), 1);
    EXPECT_EQ(before.PrgItems[1][0], NamedRecord(812, "N1000", 1));
    EXPECT_EQ(image.PrgItems[1][0], NamedRecord(812, "Again000", 40));
    EXPECT_EQ(image.PrgItems[2][0], before.PrgItems[2][0]);
    EXPECT_NE(image.FileData, before.FileData);
    // The copy is measured against its own file bytes. It too has just the held program apart, so
    // the later insert did not disturb it.
    EXPECT_EQ(ItemsApartFromTheFile(before), 1);
}

// The file's length decides what it is: 850 bytes are a global block, 128 * 812 = 103936 a program
// bank, 128 * 1024 = 131072 a combination bank. File names play no part in these checks.
TEST_F(PcgCommands, LoadFromFileByLength) {
    Open(KarmaPcg());
    WriteAll(dir / "g.gbl", PcgGlobalBlock("Gbl"));
    WriteAll(dir / "a.kpb", PcgItems(812, "File", 4));
    WriteAll(dir / "odd.bin", Bytes(851, 1));
    WriteAll(dir / "empty.gbl", Bytes{});
    WriteAll(dir / "c.kcb", PcgItems(1024, "FileC", 4));

    // 851 bytes match no kind, so the dialog opens a second time and takes the next answer.
    answers = {Path("odd.bin"), Path("g.gbl")};
    EXPECT_EQ(LoadFileIntoPcg(app, image, links), PcgInserted::Global);
    EXPECT_EQ(kinds, (std::vector<int>{17, 17})) << "another length opens the dialog again";
    EXPECT_EQ(image.GlobalData, PcgGlobalBlock("Gbl"));

    // A full bank is written whole, and told so.
    shown.clear();
    answers = {Path("a.kpb")};
    EXPECT_EQ(LoadFileIntoPcg(app, image, links), PcgInserted::Programs);
    EXPECT_EQ(image.PrgItems[0][5].text(1, 7), "File005");
    EXPECT_EQ(shown, std::vector<std::string>{"128 of the 128 programs were written; none were left out."});
    answers = {Path("c.kcb")};
    EXPECT_EQ(LoadFileIntoPcg(app, image, links), PcgInserted::Combis);
    EXPECT_EQ(image.CmbItems[0][5].text(1, 8), "FileC005");

    const PcgImage before = image;
    // An empty file, Cancel and a path that does not exist must all leave the image alone. One
    // answer at most is queued, so a command that asked again would get Cancel and still end.
    for (auto a : {std::vector<std::string>{Path("empty.gbl")}, std::vector<std::string>{},
                   std::vector<std::string>{Path("missing.gbl")}}) {
        answers = a;
        EXPECT_EQ(LoadFileIntoPcg(app, image, links), PcgInserted::Nothing);
    }
    EXPECT_TRUE(image == before);

    PcgImage none;
    shown.clear();
    EXPECT_EQ(LoadFileIntoPcg(app, none, links), PcgInserted::Nothing);
    EXPECT_EQ(shown, std::vector<std::string>{"There is no PCG File Loaded!"});
}

// FitPcgKitData brings any length to 64 kits, 263168 bytes: 40 kits are 164480 bytes and gain
// 98688 zeros, 70 kits are 287840 and lose the end. FitPcgGlobal does the same for 850 bytes but
// pads with a set pattern.
TEST(PcgFits, KitsAndGlobalBlocks) {
    struct Case {
        std::size_t in, out;
    };
    for (const Case& c : std::vector<Case>{{0, 263168}, {4112 * 40, 263168}, {263168, 263168}, {4112 * 70, 263168}, {100, 263168}}) {
        SCOPED_TRACE(c.in);
        // The filler is not zero, so the check of the last byte can tell padding from data.
        const Bytes in(c.in, 0x55);
        const Bytes out = FitPcgKitData(in);
        ASSERT_EQ(out.size(), c.out);
        EXPECT_EQ(out.mid(1, std::min(c.in, c.out)), in.mid(1, std::min(c.in, c.out)));
        if (c.in < c.out) {
            EXPECT_EQ(out.at(out.size()), 0);
        }
    }
    const Bytes g830(830, 0x22);
    // Twenty bytes, one group of five repeated four times, bring 830 to 850.
    const Bytes tail = {0x7F, 0x7F, 0, 0, 0x0C, 0x7F, 0x7F, 0, 0, 0x0C, 0x7F, 0x7F, 0, 0, 0x0C, 0x7F, 0x7F, 0, 0, 0x0C};
    EXPECT_EQ(FitPcgGlobal(g830), g830 + tail);
    EXPECT_EQ(FitPcgGlobal(Bytes(900, 3)), Bytes(850, 3));
}

TEST_F(PcgCommands, ContentsListEveryBankOnce) {
    // Adds a sixth combination chunk with id 5, so combinations have a bank F of their own, while
    // the program list names slot 5 the MOSS bank.
    Open(KarmaPcg({.kits = 40, .combiF = true}));
    const PcgContents c = PcgContentsText(image);
    EXPECT_EQ(c.Programs,
              "Program Bank A (128)\r\nProgram Bank B (128)\r\nProgram Bank C (128)\r\nProgram Bank D (128)\r\n"
              "Program Bank E (128)\r\nProgram MOSS Bank  (128)\r\n");
    EXPECT_EQ(c.Combis,
              "Combi Bank A (128)\r\nCombi Bank B (128)\r\nCombi Bank C (128)\r\nCombi Bank D (128)\r\n"
              "Combi Bank E (128)\r\nCombi Bank F (128)\r\n");
    EXPECT_EQ(c.Kits, "Drum Kit Bank A (40)\r\n");
    EXPECT_EQ(c.Others, "Global Data\r\n");

    // Id 0x20001 is listed as bank I. This file has a single chunk, so the other three texts must
    // come out empty, with nothing left from the file opened before.
    Open(PcgFile(0x50, {PcgChunk("PBK1", 128, 540, 0x20001, PcgItems(540, "T", 3))}));
    const PcgContents t = PcgContentsText(image);
    EXPECT_EQ(t.Programs, "Program Bank I (128)\r\n");
    EXPECT_TRUE(t.Combis.empty() && t.Kits.empty() && t.Others.empty());
}

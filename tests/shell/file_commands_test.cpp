// The file commands against the simulated instrument, with the dialog answered
// by the test.

#include <gtest/gtest.h>

#include "bankmanager/all_data_file.h"

#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <iterator>
#include <vector>

#include "bankmanager/bank_set_parts.h"
#include "core/korg7bit.h"
#include "core/records.h"
#include "core/working_store.h"
#include "global/drum_kit_model.h"
#include "midi/fake_instrument.h"
#include "shell/file_commands.h"
#include "transfer/receive_fakes.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// The Drum Kits window as the model fills it: whether the flag was up meanwhile.
struct KitView : DrumKitView {
    const AppState& app;
    // One entry is added for each ShowKitName call, so the vector gives both how often the name
    // was shown and the state of IsUpdating at each of those moments.
    std::vector<bool> shownUpdating;
    explicit KitView(const AppState& a) : app(a) {}
    void Update_Drm(int, int, int, int, int) override {}
    void ShowKeyTexts(const std::vector<DrumKeyTexts>&) override {}
    void ShowKitName(const std::string&) override { shownUpdating.push_back(app.IsUpdating); }
    void Show_Drum(const Bytes&) override {}
    void Up_KeyP(int) override {}
};

// Members are built in the order they stand: lastFolder and app before the dialog and models made
// from them, view before drums, which takes its address, and dialog before files. Moving one above
// something it is built from would hand over an object that does not exist yet.
struct FilesRig : InstrumentRig {
    QTemporaryDir temp;
    fs::path lastFolder = "/";
    FileDialog dialog{lastFolder};
    RecordingProgram program{app};
    DrumState drumState;
    KitView view{app};
    DrumKitModel drums{app, drumState, DrumLinks{nullptr, nullptr, nullptr, nullptr, &view, nullptr}};
    FileCommands files{app, dialog};
    // Paths the simulated dialog gives back, taken from the front, one for each opening. An empty
    // queue stands for Cancel, so a test that sets no answers cancels at the first dialog.
    std::deque<std::optional<QString>> answers;
    std::vector<FileDialogRequest> asked;
    std::vector<std::string> shown;

    FilesRig() {
        receive.Links.Program = &program;
        tx.Hooks.GetProgramData = [this] { return program.GetProgramData(); };
        // The request is recorded before the queue is looked at, so asked counts cancelled dialogs
        // too. Both returns must have the same type for the lambda's result to be deduced, hence
        // the spelled-out empty optional.
        dialog.Chooser = [this](const FileDialogRequest& r) {
            asked.push_back(r);
            if (answers.empty()) return std::optional<QString>();
            // Copied out first, because pop_front destroys the element that front refers to.
            auto a = answers.front();
            answers.pop_front();
            return a;
        };
        files.Transmit = &tx;
        files.Drums = &drums;
        files.ShowMessage = [this](const std::string& t) { shown.push_back(t); };
        // Goes nine kits past the last user kit, so that the kits after the user ones hold records
        // too and a test can tell whether one was replaced.
        for (int k = 0; k <= LastUserKit + 9; ++k) app.WorkingSet.DrumKits[k] = FakeRecord(DrumKitSize, "KIT", k);
    }
    // Writes the bytes untranslated into the temporary folder. The stream is closed as the
    // function ends, so the file is complete when the caller uses the returned path.
    QString Put(const std::string& name, const Bytes& bytes) {
        const QString path = temp.filePath(QString::fromStdString(name));
        std::ofstream out(path.toStdString(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    QString Path(const std::string& name) const { return temp.filePath(QString::fromStdString(name)); }
    // Reads the whole file; one that cannot be opened gives empty Bytes, which a size check then
    // catches. The parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    Bytes Get(const QString& path) const {
        std::ifstream in(path.toStdString(), std::ios::binary);
        std::vector<std::uint8_t> v((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return Bytes(std::move(v));
    }
    bool Exists(const QString& path) const { return fs::exists(path.toStdString()); }
};

// Six header bytes, the record in 7-bit form and a closing F7. The coding adds one byte for each
// seven or part of seven: 812 bytes become 812 + 116 = 928, and with the 7 bytes around them 935,
// the length the loader takes as a dump.
Bytes DumpForm(const Bytes& record, const Bytes& header6) { return header6 + EnCodeKorgData(record) + Bytes{0xF7}; }

}  // namespace

// Load Single Program: a file of another length opens the dialog again without
// a message; 812 and 876 bytes are taken unchanged (also through kind 1); 935
// bytes are decoded from byte 7 whatever the header; each reaches the instrument
// as one 40h dump.
TEST(FileCommands, LoadSingleProgram) {
    const Bytes pcm = FakeRecord(PcmProgramSize, "PCM FILE", 1);
    Bytes moss = FakeRecord(MossProgramSize, "MOSS FILE", 2);
    moss.set(MossMarkPos, 3);
    struct Case {
        const char* what;
        // Passed to LoadProgramFile. It chooses the dialog's title, while the second case shows
        // that a 876-byte file is taken without it as well.
        bool mossKind;
        Bytes file;
        Bytes program;
    };
    const Case cases[] = {
        {"812", false, pcm, pcm},
        {"876 through kind 1", false, moss, moss},
        {"876 through kind 38", true, moss, moss},
        {"935 with an arbitrary header", false, DumpForm(pcm, Bytes{0x00, 0x7F, 0x80, 0xFF, 0x12, 0x34}), pcm},
    };
    for (const Case& c : cases) {
        FilesRig rig;
        // The first file is one byte short of a PCM program, so it must be turned down and the
        // second answer used by the dialog that opens next.
        rig.answers = {rig.Put("short.k_p", Bytes(811, 1)), rig.Put("good.k_p", c.file)};
        Bytes program;
        ASSERT_TRUE(rig.files.LoadProgramFile(c.mossKind, program)) << c.what;
        rig.Pump();
        EXPECT_EQ(program, c.program) << c.what;
        ASSERT_EQ(rig.asked.size(), 2u) << "the dialog opened again after the 811-byte file";
        // The title follows the kind asked for, not the file: the 876-byte record loaded through
        // kind 1 still has the plain program title.
        EXPECT_EQ(rig.asked[1].Title, c.mossKind ? "Load Single MOSS Program [Karma]" : "Load Single Program [Karma]");
        EXPECT_TRUE(rig.shown.empty());
        ASSERT_EQ(rig.karma.HeardSysex().size(), 1u) << c.what;
        // Bytes counts from 1, so at(5) is the fifth byte of F0 42 3x 5D ff, the function code of
        // the dump.
        EXPECT_EQ(rig.karma.HeardSysex()[0].at(5), 0x40);
        EXPECT_EQ(rig.karma.CurrentProgram, c.program) << c.what;
    }
    // Cancel: nothing changes and nothing is sent.
    FilesRig rig;
    // One byte more than the 935 of a dump. It is the single answer, so the dialog that opens
    // again finds the queue empty and is cancelled, which makes two requests.
    rig.answers = {rig.Put("short.k_p", Bytes(936, 1))};
    // Filled beforehand, so that a cancelled load which cleared or overwrote the caller's record
    // would show.
    Bytes program = Bytes::fromText("kept");
    EXPECT_FALSE(rig.files.LoadProgramFile(false, program));
    EXPECT_EQ(program, Bytes::fromText("kept"));
    EXPECT_EQ(rig.asked.size(), 2u);
    EXPECT_TRUE(rig.karma.HeardSysex().empty());
}

TEST(FileCommands, LoadSingleCombination) {
    const Bytes combi = FakeCombi("COMBI FILE", 3);
    // The same combination raw and in dump form with a meaningless header: both must give the
    // identical record, so the header bytes cannot matter.
    for (const Bytes& file : {combi, DumpForm(combi, Bytes{9, 8, 7, 6, 5, 4})}) {
        FilesRig rig;
        // A combination has 1024 bytes (a raw bank of 128 is 131072), so this file is one byte too
        // long and costs one extra dialog.
        rig.answers = {rig.Put("bad.k_c", Bytes(1025, 0)), rig.Put("c.k_c", file)};
        Bytes loaded;
        ASSERT_TRUE(rig.files.LoadCombiFile(loaded));
        rig.Pump();
        EXPECT_EQ(loaded, combi);
        EXPECT_EQ(rig.asked.size(), 2u);
        EXPECT_EQ(rig.asked[0].Title, "Load Single Combi [Karma]");
        ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
        EXPECT_EQ(rig.karma.HeardSysex()[0].at(5), 0x49);
        EXPECT_EQ(rig.karma.CurrentCombi, combi);
    }
}

// A 4111-byte kit file is ignored: no message, no new dialog, the kit unchanged,
// nothing sent. A 4112-byte one replaces the current kit, shown with the flag up.
TEST(FileCommands, LoadSingleDrumKit) {
    FilesRig rig;
    rig.app.CurDrumKit = 12;
    // A copy, not a reference: a reference would change along with the kit and the comparison
    // below would always hold.
    const Bytes before = rig.app.WorkingSet.DrumKits[12];
    rig.answers = {rig.Put("short.t_d", Bytes(4111, 1))};
    EXPECT_FALSE(rig.files.LoadDrumKitFile());
    EXPECT_EQ(rig.asked.size(), 1u);
    EXPECT_EQ(rig.asked[0].Title, "Load Drum Kit [Karma]");
    EXPECT_TRUE(rig.shown.empty());
    EXPECT_EQ(rig.app.WorkingSet.DrumKits[12], before);
    EXPECT_TRUE(rig.view.shownUpdating.empty());

    const Bytes kit = FakeRecord(DrumKitSize, "FROM FILE", 9);
    rig.answers = {rig.Put("kit.t_d", kit)};
    EXPECT_TRUE(rig.files.LoadDrumKitFile());
    EXPECT_EQ(rig.app.WorkingSet.DrumKits[12], kit);
    // Exactly one entry, and true: the name was shown once, while the flag was up. The next check
    // makes sure the flag was lowered again afterwards.
    EXPECT_EQ(rig.view.shownUpdating, (std::vector<bool>{true}));
    EXPECT_FALSE(rig.app.IsUpdating);
    rig.Pump();
    EXPECT_TRUE(rig.karma.Heard.empty()) << "nothing is sent";

    // A GM kit is refused with the ROM-kit message before any dialog.
    rig.app.CurDrumKit = 64;
    // An answer is waiting, yet must stay unused: the request count remains at the two dialogs of
    // the loads above. Without it, a dialog opened by mistake would be cancelled and kit 64 would
    // stay unchanged anyway.
    rig.answers = {rig.Put("kit2.t_d", kit)};
    EXPECT_FALSE(rig.files.LoadDrumKitFile());
    EXPECT_EQ(rig.shown, (std::vector<std::string>{NotUserKitMessage}));
    EXPECT_EQ(rig.asked.size(), 2u);
    EXPECT_NE(rig.app.WorkingSet.DrumKits[64], kit);
}

// Bank parts under a ".syx" name (any case) as one bank dump, under any other
// name raw; sizes per part; the proposed name is the part's last file.
TEST(FileCommands, SaveToFileWritesRawOrDumpForm) {
    struct Case {
        const char* what;
        int kind, index;
        const char* name;
        // Length of the whole file. Bank A raw is 128 * 812 = 103936; as a dump that is 103936 +
        // 14848 for the 7-bit coding + 8 header bytes + F7 = 118793. Bank F has 876-byte programs:
        // 112128 + 16019 + 9 = 128156, the last incomplete group of seven needing its own extra
        // byte.
        std::size_t size;
        std::uint8_t function;  // 0: raw
        const char* suffix;
    };
    // Kinds 41 and 6 both reach bank F and differ in the suffix they propose. The global is
    // written raw even under a ".syx" name, so its function is 0 there.
    const Case cases[] = {
        {"bank F sysex", 41, 5, "f.SYX", 128156, 0x72, "kmb"},
        {"bank F raw", 41, 5, "f.kmb", 112128, 0, "kmb"},
        {"bank F through kind 6", 6, 5, "f.kpb", 112128, 0, "kpb"},
        {"bank A sysex", 6, 0, "a.syx", 118793, 0x72, "kpb"},
        {"bank A raw", 6, 0, "a.kpb", 103936, 0, "kpb"},
        {"combination bank sysex", 8, 3, "d.Syx", 149806, 0x73, "kcb"},
        {"combination bank raw", 8, 3, "d.kcb", 131072, 0, "kcb"},
        {"global", 18, 0, "g.syx", 850, 0, "gbl"},
        {"user GEs", 22, 0, "u.geb", 898880, 0, "geb"},
        {"drum kits", 28, 0, "k.dkb", 263168, 0, "dkb"},
    };
    for (const Case& c : cases) {
        FilesRig rig;
        // Shows up in the third byte of the dump header, 30h plus the channel: 33h.
        rig.app.GlobalChannel = 3;
        BankSet& set = rig.app.WorkingSet;
        // Needed before saving, since SaveToFile refuses a bank whose present flag is down.
        MarkWorkingSetPresent(set);
        for (int b = 0; b < 6; ++b)
            for (int s = 0; s < 128; ++s) {
                // Bank index 5 holds the longer MOSS records, the other five PCM ones. The running
                // number b * 128 + s is different for each slot, for example 642 for bank 5, slot
                // 2.
                set.PrgData[b][s] = FakeRecord(b == 5 ? MossProgramSize : PcmProgramSize, "P", b * 128 + s);
                set.CmbData[b][s] = FakeCombi("C", b * 128 + s);
            }
        for (int ge = FirstUserGE; ge <= LastUserGE; ++ge) set.GEData[ge] = InitialUserGE();
        set.GlobalData = InitialGlobal();
        set.PrgBankFile = "/old/place/last.kpb";
        set.CmbBankFile = "/old/place/last.kcb";

        rig.answers = {rig.Path(c.name)};
        std::string name;
        ASSERT_TRUE(rig.files.SaveToFile(set, c.index, c.kind, name)) << c.what;
        EXPECT_EQ(name, rig.Path(c.name).toStdString());
        ASSERT_EQ(rig.asked.size(), 1u);
        EXPECT_EQ(rig.asked[0].DefaultSuffix, c.suffix) << c.what;
        EXPECT_FALSE(rig.asked[0].Open);
        if (c.kind == 6 || c.kind == 41) { EXPECT_EQ(rig.asked[0].FileName, "/old/place/last.kpb"); }
        if (c.kind == 8) { EXPECT_EQ(rig.asked[0].FileName, "/old/place/last.kcb"); }
        const Bytes file = rig.Get(rig.Path(c.name));
        // An assertion rather than an expectation, because the checks below cut the file at fixed
        // positions and make sense just for the full length.
        ASSERT_EQ(file.size(), c.size) << c.what;
        if (c.function) {
            EXPECT_EQ(file.mid(1, 8), (Bytes{0xF0, 0x42, 0x33, 0x5D, c.function, 0x00, 0x01, 0x00})) << c.what;
            EXPECT_EQ(file.at(file.size()), 0xF7);
            // The data start at byte 9, after the eight header bytes, and leave out the closing
            // F7, hence size - 9 bytes: for bank A bytes 9 to 118792, 118784 in all, which decode
            // to the 103936 of the raw bank.
            EXPECT_EQ(DeCodeKorgLargeData(file.mid(9, file.size() - 9)), JoinSetPart(set, c.kind, c.index));
        } else {
            EXPECT_EQ(file, JoinSetPart(set, c.kind, c.index)) << c.what;
        }
        EXPECT_TRUE(rig.shown.empty()) << c.what;
    }
}

// Parts that cannot be saved: the message, and nothing asked or written.
TEST(FileCommands, SaveToFileRefusals) {
    struct Case {
        const char* what;
        int kind, index;
        const char* name;  // what the dialog answers ("": never asked)
        const char* message;
    };
    // The first three are refused from the part alone, before any dialog. The last two depend on
    // the chosen name, so the dialog has been answered once by the time the message comes; "k.SYX"
    // shows that case does not matter there either.
    const Case cases[] = {
        {"absent combination bank C", 8, 2, "", "There is no Combination Bank C  Loaded!"},
        {"the GM bank", 6, 6, "", "Cannot send to GM Bank"},
        {"absent bank F as a MOSS bank", 41, 5, "", "There is no Program Bank F Loaded!"},
        {"user GEs as sysex", 22, 0, "u.syx", "SYX format is not supported right now in VOV Iraruda!"},
        {"drum kits as sysex", 28, 0, "k.SYX", "SYX format is not supported right now in VOV Iraruda!"},
    };
    for (const Case& c : cases) {
        FilesRig rig;
        BankSet& set = rig.app.WorkingSet;
        MarkWorkingSetPresent(set);
        // Cleared after MarkWorkingSetPresent, which would otherwise raise the flags again.
        set.CmbBankPresent[2] = false;
        set.PrgBankPresent[5] = false;
        if (*c.name) rig.answers = {rig.Path(c.name)};
        // A refusal must leave the caller's name alone; an empty string here could not show that
        // it had been cleared.
        std::string name = "keep";
        EXPECT_FALSE(rig.files.SaveToFile(set, c.index, c.kind, name)) << c.what;
        EXPECT_EQ(name, "keep");
        EXPECT_EQ(rig.asked.size(), *c.name ? 1u : 0u) << c.what;
        if (*c.message) EXPECT_EQ(rig.shown, (std::vector<std::string>{c.message})) << c.what;
        else EXPECT_TRUE(rig.shown.empty());
        if (*c.name) { EXPECT_FALSE(rig.Exists(rig.Path(c.name))) << c.what; }
    }
    // Cancel writes nothing and says nothing.
    FilesRig rig;
    MarkWorkingSetPresent(rig.app.WorkingSet);
    std::string name;
    EXPECT_FALSE(rig.files.SaveToFile(rig.app.WorkingSet, 0, 6, name));
    EXPECT_EQ(rig.asked.size(), 1u);
    EXPECT_TRUE(rig.shown.empty());
}

// "&Save All Karma Data": the whole set as one all-data file, proposing its file;
// Cancel writes nothing.
TEST(FileCommands, SaveToFileWritesTheAllDataFile) {
    FilesRig rig;
    BankSet& set = rig.app.WorkingSet;
    // One bank with 128 real records and its flag up is enough to give the file a bank block whose
    // length can be worked out.
    set.PrgData[2] = std::vector<Bytes>(PrgSlotCount);
    for (int n = 0; n < 128; ++n) set.PrgData[2][n] = InitialPcmPrg();
    set.PrgBankPresent[2] = true;
    set.AllDataFile = "/old/place/set.kar";
    std::string name;
    // No answer is queued yet, so this call is cancelled, but the request is still recorded and
    // the proposed name and suffix can be checked from it.
    EXPECT_FALSE(rig.files.SaveToFile(set, 0, 30, name));
    ASSERT_EQ(rig.asked.size(), 1u);
    EXPECT_EQ(rig.asked[0].FileName, "/old/place/set.kar");
    EXPECT_EQ(rig.asked[0].DefaultSuffix, "kar");
    EXPECT_TRUE(name.empty());

    rig.answers = {rig.Path("all.kar")};
    ASSERT_TRUE(rig.files.SaveToFile(set, 0, 30, name));
    EXPECT_EQ(name, rig.Path("all.kar").toStdString());
    const Bytes file = rig.Get(rig.Path("all.kar"));
    // 50 bytes of file header, a 9 + 10 byte block heading, the bank's 128 * 812 = 103936 bytes,
    // and 27 closing bytes: 104032 in all.
    ASSERT_EQ(file.size(), 50u + 9 + 10 + 103936 + 9 + 10 + 8);
    EXPECT_EQ(file.text(1, 13), "Zandolique ] ");
    // The block heading begins right after the 50-byte header, at byte 51: "ProgKarma" is 9
    // characters and "PrgBank I" with its final byte 10. That byte is 2, the index of the bank
    // filled above.
    EXPECT_EQ(file.text(51, 19), "ProgKarmaPrgBank I\x02");
    EXPECT_TRUE(rig.shown.empty());
    // Reading into a fresh set proves the bank and its flag come from the file; slot 127 is looked
    // at because a block cut short or shifted would show at its end.
    BankSet back;
    ASSERT_TRUE(ReadDataFileIntoSet(back, file, set, nullptr));
    EXPECT_TRUE(back.PrgBankPresent[2]);
    EXPECT_EQ(back.PrgData[2][127], InitialPcmPrg());
}

// Single-item saves: the kind, the proposed name (cleaned) and the bytes; a
// failed write keeps the old file and is told.
TEST(FileCommands, SingleItemSaves) {
    FilesRig rig;
    // The slash cannot stand in a file name and the trailing blanks are padding: the proposed name
    // must come out as "LeadSync".
    Bytes moss = FakeRecord(MossProgramSize, "Lead/Sync  ", 4);
    rig.answers = {rig.Path("lead.kms")};
    ASSERT_TRUE(rig.files.SaveProgramFile(moss));
    EXPECT_EQ(rig.asked.back().Title, "Save MOSS Program [Karma]");
    EXPECT_EQ(rig.asked.back().FileName, "LeadSync");
    EXPECT_EQ(rig.Get(rig.Path("lead.kms")), moss);

    const Bytes pcm = FakeRecord(PcmProgramSize, "Piano", 5);
    rig.answers = {rig.Path("piano.k_p")};
    // The same call as for the MOSS record, with no kind passed: the title has to be chosen from
    // the record itself.
    ASSERT_TRUE(rig.files.SaveProgramFile(pcm));
    EXPECT_EQ(rig.asked.back().Title, "Save Program [Karma]");
    EXPECT_EQ(rig.Get(rig.Path("piano.k_p")), pcm);

    const Bytes combi = FakeCombi("Split", 6);
    rig.answers = {rig.Path("split.k_c")};
    ASSERT_TRUE(rig.files.SaveCombiFile(combi));
    EXPECT_EQ(rig.asked.back().Title, "Save Combi [Karma]");
    EXPECT_EQ(rig.Get(rig.Path("split.k_c")), combi);

    rig.app.CurDrumKit = 5;
    rig.answers = {rig.Path("kit.t_d")};
    ASSERT_TRUE(rig.files.SaveDrumKitFile());
    EXPECT_EQ(rig.asked.back().Title, "Save Drum Kit [Karma]");
    EXPECT_EQ(rig.asked.back().FileName.toStdString(), ProposedPath(rig.drums.DrumKitName(5)));
    EXPECT_EQ(rig.Get(rig.Path("kit.t_d")), rig.app.WorkingSet.DrumKits[5]);

    // The effect: slot 6 (master effect 2) of the program being edited, and the caption.
    rig.app.CurrentMode = ModeProgramEdit;
    // SaveMFXFile is given a caption and a slot but no record, so the program being edited must be
    // in place before the call.
    rig.program.Record = pcm;
    rig.answers = {rig.Path("fx.mfx")};
    ASSERT_TRUE(rig.files.SaveMFXFile("Stereo Chorus", 6));
    EXPECT_EQ(rig.asked.back().Title, "Save Single MFX [Karma]");
    EXPECT_EQ(rig.asked.back().FileName, "Stereo Chorus");
    const Bytes fx = rig.Get(rig.Path("fx.mfx"));
    ASSERT_EQ(fx.size(), 100u);
    // The file is 20 bytes of effect data, taken from byte 157 of the program for slot 6, followed
    // by the caption filled with blanks to 80: 13 characters + 67 blanks.
    EXPECT_EQ(fx.mid(1, 20), pcm.mid(157, 20));
    EXPECT_EQ(fx.text(21, 80), "Stereo Chorus" + std::string(67, ' '));
    EXPECT_TRUE(rig.shown.empty());

    // A write that fails keeps what was there and says so.
    fs::create_directory(rig.Path("taken.k_p").toStdString());
    rig.answers = {rig.Path("taken.k_p")};
    EXPECT_FALSE(rig.files.SaveProgramFile(pcm));
    ASSERT_EQ(rig.shown.size(), 1u);
    EXPECT_NE(rig.shown[0].find("taken.k_p"), std::string::npos) << rig.shown[0];
    EXPECT_TRUE(fs::is_directory(rig.Path("taken.k_p").toStdString()));
}

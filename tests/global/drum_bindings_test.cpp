/*
 * Runs the drum kit model against a store file in a temporary folder and against the real senders
 * over a loopback port, and compares the bytes in the file and on the wire. The store tests build
 * a dump, hand it to a model and read tkbdrk.dat back. A raw file of full length gets just one
 * record rewritten; without one the file is built anew from the working set, so the received kit
 * must be in the working set first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "global/drum_audition.h"
#include "global/drum_bindings.h"
#include "global/drum_fakes.h"
#include "global/drum_kit_model.h"
#include "midi/loopback_midi.h"
#include "midi/recorders.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// The extra parentheses around the first iterator keep the line from being read as a function
// declaration. A missing file gives empty Bytes.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> v((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Bytes(std::move(v));
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The editor's store in a folder of its own, with the drum model bound to it and
// to the real senders over a loopback port.
class DrumStoreTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so port, road and status must stay above
    // transmit, and transmit above sender. Channel 3 shows up as 0x33 in the SysEx header.
    DrumStoreTest() : transmit(app, port, road, status), sender(transmit), store(app), view(app) {
        // mkdtemp writes the folder's real name over the X letters, so the template must be a
        // writable array.
        char tmpl[] = "/tmp/velmoray-drums-XXXXXX";
        dir = ::mkdtemp(tmpl);
        app.DataDir = dir;
        app.GlobalChannel = 3;
        for (int k = 0; k <= app.WorkingSet.LastKit; ++k) app.WorkingSet.DrumKits[k] = RandomBytes(DrumKitSize, 500 + k);
    }
    ~DrumStoreTest() override { fs::remove_all(dir); }

    // Each call builds a new model over the same members; what has to last between calls is in
    // app, drums and the file.
    DrumKitModel Model() { return DrumKitModel(app, drums, {&sender, &store, &names, &receive, &view, &messages}); }
    fs::path KitFile() const { return dir / "tkbdrk.dat"; }
    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // directory_iterator gives the names in no fixed order.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    AppState app;
    DrumState drums;
    LoopbackMidi port;
    RecordingReceiveRoad road;
    RecordingStatus status;
    MIDI_Transmit transmit;
    TransmitDrumSender sender;
    WorkingDrumKitStore store;
    SmallNameTable names;
    FakeReceiveWindow receive;
    FakeDrumView view;
    RecordingMessages messages;
};

}  // namespace

TEST_F(DrumStoreTest, AllKitsDumpReplacesTheWorkingFileWhole) {
    WriteFile(KitFile(), RandomBytes(DrumKitBankSize, 1));
    const Bytes kits = RandomBytes(DrumKitBankSize, 2);
    EXPECT_EQ(Model().ReceiveAllDrumKits(AllKitsDump(app, kits)), DrumDumpResult::Stored);
    EXPECT_EQ(fs::file_size(KitFile()), DrumKitBankSize);
    EXPECT_EQ(ReadFile(KitFile()), kits);
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"tkbdrk.dat"}) << "no temporary file is left behind";
}

TEST_F(DrumStoreTest, OneKitIntoAWholeFileWritesOnlyItsRecord) {
    const Bytes before = RandomBytes(DrumKitBankSize, 3);
    WriteFile(KitFile(), before);
    const Bytes kit = RandomBytes(DrumKitSize, 4);
    EXPECT_EQ(Model().ReceiveDrumKitStep(5, OneKitDump(app, 5, kit)), DrumDumpResult::Stored);
    Bytes expected = before;
    // Positions in Bytes count from 1, so kit 5 starts at 1 + 4112 * 5 = 20561. The other records
    // of the file differ from the working set, so a rewrite of the whole file would fail the
    // comparison.
    expected.put(1 + DrumKitSize * 5, kit);
    EXPECT_EQ(ReadFile(KitFile()), expected);
}

// The store accepts its file as raw kits or as an all-kits dump; without a raw file
// of the right length a single kit is saved with every user kit of the working set,
// never with zero records in place of the user's kits.
TEST_F(DrumStoreTest, OneKitWithoutARawFileKeepsEveryUserKit) {
    const Bytes loaded = RandomBytes(DrumKitBankSize, 6);
    struct Case { const char* what; bool writeDumpForm; };
    for (const Case& c : {Case{"no file", false}, Case{"all-kits dump form", true}}) {
        // The first case leaves a raw file behind, which would hide the case under test.
        fs::remove(KitFile());
        if (c.writeDumpForm) {
            WriteFile(KitFile(), AllKitsDump(app, loaded));
            // The packed form is longer than the 64 * 4112 = 263168 raw bytes, so a raw kit's
            // offset does not point at that kit in it.
            ASSERT_EQ(fs::file_size(KitFile()), 300773u);
            ASSERT_TRUE(LoadDrumKitStore(app.WorkingSet, KitFile()));  // as at start-up
        }
        const Bytes kit = RandomBytes(DrumKitSize, 7);
        EXPECT_EQ(Model().ReceiveDrumKitStep(9, OneKitDump(app, 9, kit)), DrumDumpResult::Stored) << c.what;
        const Bytes file = ReadFile(KitFile());
        ASSERT_EQ(file.size(), DrumKitBankSize) << c.what;
        EXPECT_EQ(file, JoinUserDrumKits(app.WorkingSet)) << c.what;
        EXPECT_EQ(file.mid(1 + DrumKitSize * 9, DrumKitSize), kit) << c.what;
        if (c.writeDumpForm) { EXPECT_EQ(file.mid(1, DrumKitSize), loaded.mid(1, DrumKitSize)) << c.what; }
    }
}

// A wrong-length file is set aside at start-up; the next kit that arrives starts a
// whole new file and the old one stays as it was.
TEST_F(DrumStoreTest, AWrongLengthFileIsSetAsideNotOverwritten) {
    const Bytes damaged = RandomBytes(DrumKitBankSize - 10, 8);
    WriteFile(KitFile(), damaged);
    const StoreReport report = LoadWorkingStore(app);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(ReadFile(dir / "tkbdrk.dat.bad"), damaged);

    const Bytes kit = RandomBytes(DrumKitSize, 9);
    EXPECT_EQ(Model().ReceiveDrumKitStep(0, OneKitDump(app, 0, kit)), DrumDumpResult::Stored);
    EXPECT_EQ(fs::file_size(KitFile()), DrumKitBankSize);
    EXPECT_EQ(ReadFile(KitFile()).mid(1, DrumKitSize), kit);
    EXPECT_EQ(ReadFile(dir / "tkbdrk.dat.bad"), damaged);
}

TEST_F(DrumStoreTest, AFailedWriteLeavesTheFileAndSaysSo) {
    const Bytes before = RandomBytes(DrumKitBankSize, 10);
    WriteFile(KitFile(), before);
    // The store takes its write function as an argument, so a failure can be staged without a full
    // disk. The error text has to reach the user on a new line of the message.
    WorkingDrumKitStore failing(app, [](const fs::path&, const Bytes&) { return WriteResult{false, "disk full"}; });
    DrumKitModel model(app, drums, {&sender, &failing, &names, &receive, &view, &messages});

    const Bytes kit = RandomBytes(DrumKitSize, 11);
    EXPECT_EQ(model.ReceiveDrumKitStep(1, OneKitDump(app, 1, kit)), DrumDumpResult::StoredUnsaved);
    EXPECT_EQ(model.ReceiveAllDrumKits(AllKitsDump(app, RandomBytes(DrumKitBankSize, 12))),
              DrumDumpResult::StoredUnsaved);
    EXPECT_EQ(ReadFile(KitFile()), before);
    // Neither dump is part of a bulk receive, so each one reports its own failure.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[0].find("\r\ndisk full"), std::string::npos) << messages.shown[0];
}

TEST_F(DrumStoreTest, BulkReceiveAsksForEachNextKitOnTheWire) {
    receive.bulk = true;
    DrumKitModel model = Model();
    for (int k = 0; k < 63; ++k) {
        // Only the request that follows this kit may be counted.
        port.Clear();
        // The kit is the answer to the request for it, which the dispatcher
        // hands to the ledger first: the next request may go.
        app.Questions.Take(AnswerKind::OtherDump, port.Outgoing().Now());
        model.ReceiveDrumKitStep(k, OneKitDump(app, k, RandomBytes(DrumKitSize, k)));
        // The seventh byte is the next kit: 0x01 after kit 0, up to 0x3F after kit 62. Kit 63 has
        // no successor and is handled apart.
        const Bytes request{0xF0, 0x42, 0x33, 0x5D, 0x0D, 0x01, static_cast<std::uint8_t>(k + 1), 0x00, 0xF7};
        ASSERT_EQ(port.SysexSent(), std::vector<Bytes>{request}) << "after kit " << k;
    }
    port.Clear();
    receive.receiveAll = true;
    model.ReceiveDrumKitStep(63, OneKitDump(app, 63, RandomBytes(DrumKitSize, 63)));
    EXPECT_TRUE(port.Sent.empty());
    EXPECT_EQ(receive.startedJobs, std::vector<int>{ReceiveJobUserGEs});
    EXPECT_EQ(fs::file_size(KitFile()), DrumKitBankSize);
}

TEST_F(DrumStoreTest, AuditionNotesOnTheWire) {
    DrumAudition audition(sender);
    // The play channel is separate from global channel 3: 0x90 | 9 = 0x99, and key 36 one octave
    // up is 48.
    app.PlayChannel = 9;
    app.PlayVelocity = 90;
    audition.Press(app, 36, 1);
    audition.Release();
    EXPECT_EQ(port.ShortSent(), (std::vector<Bytes>{Bytes{0x99, 48, 90}, Bytes{0x89, 48, 0}}));
}

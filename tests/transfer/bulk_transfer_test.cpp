#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

#include "core/records.h"
#include "global/drum_bindings.h"
#include "global/drum_kit.h"
#include "global/drum_kit_model.h"
#include "karma/ge_defs.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"
#include "transfer/bulk_receive.h"
#include "transfer/bulk_transmit.h"
#include "transfer/receive_fakes.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

struct RecordingReceiveView : ReceiveView {
    std::string status;
    int minimum = -1, maximum = -1, value = -1;
    int closed = 0;
    void ShowStatus(const std::string& text) override { status = text; }
    void ShowProgressRange(int lo, int hi) override { minimum = lo, maximum = hi; }
    void ShowProgress(int v) override { value = v; }
    void CloseReceiveWindow() override { ++closed; }
};

// The Transmit window with a timer the test fires by hand.
struct ManualTransmitView : TransmitView {
    std::string status;
    std::vector<std::string> statuses;
    int minimum = -1, maximum = -1, value = -1;
    int timerMs = -1;  // -1: the timer is off
    std::vector<int> timers;
    int stopped = 0, closed = 0;
    void ShowStatus(const std::string& text) override {
        status = text;
        statuses.push_back(text);
    }
    void ShowProgressRange(int lo, int hi) override { minimum = lo, maximum = hi; }
    void ShowProgress(int v) override { value = v; }
    void StartTimer(int ms) override {
        timerMs = ms;
        timers.push_back(ms);
    }
    void StopTimer() override { timerMs = -1; }
    void RunStopped() override { ++stopped; }
    void CloseTransmitWindow() override { ++closed; }
};

// The editor's whole receive and transmit side on the simulated instrument:
// the dispatcher, the drum-kit model, the user-GE chain and both bulk jobs.
struct BulkRig : InstrumentRig {
    fs::path dir;
    RecordingKitStore kitStore;
    TransmitDrumSender drumSender{tx};
    DrumState drumState;
    BulkReceive rxJob{tx};
    BulkTransmit txJob{app, tx, rx};
    DrumKitModel drums{app, drumState, DrumLinks{&drumSender, &kitStore, nullptr, &rxJob}};
    KarmaState karmaState;
    RecordingReceiveView rxView;
    ManualTransmitView txView;
    std::vector<int> kitsSaved;

    BulkRig() {
        dir = fs::temp_directory_path() / ("velmoray_bulk_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        app.DataDir = dir;
        receive.Links.Receive = &rxJob;
        receive.Links.Pacing = &txJob;
        receive.Links.Drums = &drums;
        receive.Links.Karma = &karmaState;
        karmaState.Receive = &rxJob;
        karmaState.RequestUserGE = [this](int ge) { tx.RequestDump(Request::GE, 0, ge); };
        tx.Hooks.SaveDrumKitStore = [this](int kit) { kitsSaved.push_back(kit); };
        rxJob.View = &rxView;
        txJob.View = &txView;
        // The editor's own memory, every record different from the instrument's.
        BankSet& set = app.WorkingSet;
        for (int b = 0; b < PrgBankCount; ++b)
            for (int s = 0; s < SlotsPerBank; ++s) {
                set.PrgData[b][s] = FakeRecord(b == MossBankIndex ? MossProgramSize : PcmProgramSize, "MINE", 7000 + s);
                set.CmbData[b][s] = FakeCombi("MINE", 8000 + s);
            }
        for (int k = 0; k <= LastUserKit; ++k) set.DrumKits[k] = FakeRecord(DrumKitSize, "MY KIT " + std::to_string(k), 9000 + k);
        for (int g = FirstUserGE; g <= LastUserGE; ++g) {
            set.GEData[g] = FakeRecord(GEDefSize, "MY GE " + std::to_string(g), g);
            set.GENames[g] = set.GEData[g].text(1, GENameSize);
        }
    }
    ~BulkRig() { fs::remove_all(dir); }

    // Runs the window thread: input, queued changes and the Transmit window's timer.
    void Run() {
        for (int guard = 0; guard < 100000; ++guard) {
            Pump();
            if (txView.timerMs < 0) return;
            txView.timerMs = -1;
            txJob.TimerTick();
        }
        FAIL() << "the transmit never ended";
    }

    // The messages the instrument heard, by function byte.
    std::map<int, int> HeardByFunction() const {
        std::map<int, int> out;
        for (const Bytes& m : karma.HeardSysex()) ++out[m.at(5)];
        return out;
    }
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The rig's output paced as a cable, on a clock the test moves, every
// completion notice kept.
struct CableClock {
    OutTime now{0};
    std::vector<OutDone> done;
    OutQueue& q;
    explicit CableClock(BulkRig& rig) : q(rig.karma.Outgoing()) {
        q.SetPace(OutPace::Wire());
        q.SetClock([this] { return now; });
        q.AddListener([this](const OutDone& d) { done.push_back(d); });
    }
    CableClock(const CableClock&) = delete;
    CableClock& operator=(const CableClock&) = delete;

    // Everything due goes out, the clock following each piece.
    void Drain() {
        while (const std::optional<OutTime> d = q.Tick()) now += *d;
    }
};

// One turn of the window thread on a paced output: what is due goes out, the
// instrument's replies are read, and the Transmit window's timer fires (the
// clock jumps to it). False once the timer is off.
bool Step(BulkRig& rig, CableClock& cable) {
    do cable.Drain();
    while (rig.Pump() > 0);
    if (rig.txView.timerMs < 0) return false;
    cable.now += std::chrono::milliseconds(std::max(rig.txView.timerMs, 1));
    rig.txView.timerMs = -1;
    rig.txJob.TimerTick();
    return true;
}

}  // namespace

// ---- intervals and texts ------------------------------------------------------------------

TEST(TransmitIntervals, StoredPausesShowAsStepsWithinTheirRows) {
    struct Case {
        int row, stored, step;
    };
    const Case cases[] = {
        {0, 0, 4},   {1, 0, 3},     {2, 0, 30},  {3, 0, 6},    // nothing stored: the defaults
        {0, 300, 6}, {2, 1500, 30}, {3, 450, 9},              // a stored pause
        {0, 100, 4}, {3, 5000, 10}, {2, -50, 2}, {1, 60, 2},  // outside the row: the nearest limit
        {0, 330, 7}, {0, 325, 6},                             // the nearest step, halves to the even one
    };
    for (const Case& c : cases) EXPECT_EQ(IntervalStep(c.row, c.stored), c.step) << c.row << " " << c.stored;
    EXPECT_EQ(IntervalText(30), "1500 mS");
    EXPECT_EQ(IntervalText(6), "300 mS");
    EXPECT_EQ(IntervalRowOf(0x52), 2);
    EXPECT_EQ(IntervalRowOf(0x40), -1);
}

TEST(TransmitIntervals, ItemTextsAreFiftyCharacters) {
    EXPECT_EQ(TransmitText("abc"), "abc" + std::string(47, ' '));
    EXPECT_EQ(TransmitText(std::string(60, 'x')), std::string(50, 'x'));
}

// ---- bulk receive ---------------------------------------------------------------------------

TEST(BulkReceive, EachJobAsksForItsFirstRecord) {
    struct Case {
        int job, bank;
        std::string status;
        int maximum;
        Bytes request;  // after the header
    };
    const std::vector<Case> cases = {
        {28, 2, "Requesting Program Bank C", 128, {0x1C, 0x22, 0x00, 0x00, 0xF7}},
        {29, 1, "Requesting Combi Bank B", 128, {0x1D, 0x21, 0x00, 0x00, 0xF7}},
        {35, 3, "Requesting Program Bank A", 128, {0x1C, 0x20, 0x00, 0x00, 0xF7}},
        {58, 0, "Requesting GE User Banks ", 320, {0x3A, 0x00, 0x09, 0x26, 0x00, 0xF7}},  // GE 1190
        {269, 0, "Requesting User Drum Kits... ", 64, {0x0D, 0x01, 0x00, 0x00, 0xF7}},     // kit 0
        {7, 0, "Check Midi Communication", -1, {}},
    };
    for (const Case& c : cases) {
        BulkRig rig;
        rig.karma.Answers = false;
        rig.rxJob.Prepare(c.job, c.bank);
        rig.rxJob.Start_Receive(rig.rxJob.ReceiveJob);
        EXPECT_EQ(rig.rxView.status, c.status) << c.job;
        EXPECT_EQ(rig.rxView.maximum, c.maximum) << c.job;
        EXPECT_TRUE(rig.rxJob.BulkReceiveOn());
        EXPECT_EQ(rig.rxJob.ReceiveAllOn(), c.job == 35);
        if (c.request.empty()) {
            EXPECT_TRUE(rig.karma.Heard.empty());
        } else {
            ASSERT_EQ(rig.karma.Heard.size(), 1u) << c.job;
            EXPECT_EQ(rig.karma.Heard[0], rig.app.SysExHeader() + c.request) << c.job;
        }
    }
}

TEST(BulkReceive, OneBankArrivesSlotBySlotAndTheWindowCloses) {
    BulkRig rig;
    rig.rxJob.Prepare(28, 2);
    rig.rxJob.Start_Receive(28);
    rig.Run();
    for (int s = 0; s < SlotsPerBank; ++s) ASSERT_EQ(rig.app.WorkingSet.PrgData[2][s], rig.karma.Programs[2][s]) << s;
    EXPECT_EQ(rig.app.WorkingSet.PrgData[1][0].text(1, 4), "MINE");  // no other bank
    EXPECT_EQ(rig.karma.HeardSysex().size(), 128u);
    EXPECT_EQ(rig.rxView.closed, 1);
    EXPECT_FALSE(rig.rxJob.BulkReceiveOn());
    EXPECT_EQ(rig.rxView.status, "Program - Bn: C Pr: 127 received...");
    EXPECT_EQ(rig.rxView.value, 127);
}

TEST(BulkReceive, AllDataFillsTheWorkingSetWithTheInstrumentsMemory) {
    for (const bool moss : {false, true}) {
        BulkRig rig;
        rig.rx.MossBoard = moss;
        rig.rxJob.Prepare(35);
        rig.rxJob.Start_Receive(35);
        rig.Run();
        const BankSet& set = rig.app.WorkingSet;
        for (int b = 0; b < PrgBankCount; ++b)
            for (int s = 0; s < SlotsPerBank; ++s) {
                if (b < MossBankIndex || moss)
                    ASSERT_EQ(set.PrgData[b][s], rig.karma.Programs[b][s]) << b << " " << s;
                else
                    ASSERT_EQ(set.PrgData[b][s].text(1, 4), "MINE") << "bank F without the MOSS board";
                ASSERT_EQ(set.CmbData[b][s], rig.karma.Combis[b][s]) << b << " " << s;
            }
        for (int k = 0; k <= LastUserKit; ++k) ASSERT_EQ(set.DrumKits[k], rig.karma.Kits[k]) << k;
        for (int g = FirstUserGE; g <= LastUserGE; ++g) ASSERT_EQ(set.GEData[g], rig.karma.GE(g)) << g;
        EXPECT_EQ(rig.kitStore.Saved.size(), 64u);
        // The user GEs are written to their file when the last one is in.
        EXPECT_EQ(ReadFile(rig.dir / GEUserFileName), UserGEFileBytes(set).text(1, UserGEBankSize));
        const std::size_t requests = (moss ? 6 : 5) * 128 + 6 * 128 + 64 + 320;
        EXPECT_EQ(rig.karma.HeardSysex().size(), requests);
        EXPECT_EQ(rig.rxView.closed, 1);
        EXPECT_FALSE(rig.rxJob.BulkReceiveOn());
        EXPECT_FALSE(rig.rxJob.ReceiveAllOn());
    }
}

TEST(BulkReceive, AStalledChainKeepsItsStatusAndStartBeginsTheJobAgain) {
    BulkRig rig;
    rig.rxJob.Prepare(28, 2);
    rig.rxJob.Start_Receive(28);
    rig.karma.Answers = false;  // slot 0 is on its way; then the instrument falls silent
    rig.Run();
    EXPECT_EQ(rig.rxView.status, "Program - Bn: C Pr: 1 received...");
    EXPECT_EQ(rig.rxView.closed, 0);
    EXPECT_TRUE(rig.rxJob.BulkReceiveOn());
    rig.karma.Heard.clear();
    rig.rxJob.Start_Receive(rig.rxJob.ReceiveJob);
    ASSERT_EQ(rig.karma.Heard.size(), 1u);
    EXPECT_EQ(rig.karma.Heard[0], rig.app.SysExHeader() + (Bytes{0x1C, 0x22, 0x00, 0x00, 0xF7}));
    EXPECT_EQ(rig.rxView.status, "Requesting Program Bank C");
    EXPECT_EQ(rig.rxView.value, 0);
}

TEST(BulkReceive, AReplyAfterTheWindowClosedIsTakenAloneAndAsksForNothing) {
    BulkRig rig;
    rig.rxJob.Prepare(29, 0);
    rig.rxJob.Start_Receive(29);
    rig.rxJob.Unload();  // the user closed the window; slot 0 still comes
    rig.Run();
    EXPECT_EQ(rig.app.WorkingSet.CmbData[0][0], rig.karma.Combis[0][0]);
    EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
    EXPECT_FALSE(rig.rxJob.BulkReceiveOn());
    EXPECT_EQ(rig.rxJob.ReceiveJob, 0);
}

TEST(BulkReceive, AKitOutsideABulkReceiveClosesTheRequestPopup) {
    BulkRig rig;
    int popupClosed = 0;
    rig.rxJob.CloseRequestWindow = [&] { ++popupClosed; };
    rig.tx.RequestDump(Request::DrumKit, 0, 5);
    rig.Run();
    EXPECT_EQ(rig.app.WorkingSet.DrumKits[5], rig.karma.Kits[5]);
    EXPECT_EQ(popupClosed, 1);
    EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
}

// ---- bulk transmit --------------------------------------------------------------------------

TEST(BulkTransmit, EveryJobSendsExactlyWhatItsMenuNames) {
    struct Case {
        int job, bank;
        bool moss;
        std::map<int, int> expected;  // function byte -> messages
    };
    const std::vector<Case> cases = {
        {28, 0, false, {{0x72, 640}}},
        {28, 0, true, {{0x72, 768}}},
        {29, 0, false, {{0x73, 768}}},
        {114, 2, false, {{0x72, 128}}},
        {114, 5, false, {{0x72, 128}}},  // bank F asked for by name goes, board or not
        {114, 6, false, {}},             // the GM bank is not written
        {115, 4, false, {{0x73, 128}}},
        {82, 0, false, {{0x52, 64}}},
        {113, 0, false, {{0x71, 320}}},
        {35, 0, false, {{0x72, 640}, {0x73, 768}, {0x52, 64}, {0x71, 320}}},
        {35, 0, true, {{0x72, 768}, {0x73, 768}, {0x52, 64}, {0x71, 320}}},
    };
    for (const Case& c : cases)
        for (const bool sync : {false, true}) {
            BulkRig rig;
            rig.rx.MossBoard = c.moss;
            rig.txJob.Prepare(c.job, c.bank);
            rig.txJob.Start(sync);
            rig.Run();
            const std::string what = std::to_string(c.job) + "/" + std::to_string(c.bank) + (sync ? " sync" : "");
            EXPECT_EQ(rig.HeardByFunction(), c.expected) << what;
            int total = 0;
            for (const auto& [fn, n] : c.expected) total += n;
            EXPECT_EQ(rig.karma.Acknowledged, total) << what;
            EXPECT_EQ(rig.txView.closed, 1) << what;
            EXPECT_FALSE(rig.tx.BulkTransmitOn) << what;
            EXPECT_FALSE(rig.txJob.SyncToInstrument()) << what;
            if (c.job == 35) {
                EXPECT_EQ(rig.txView.value, 1604) << what;
            }
        }
}

TEST(BulkTransmit, TheInstrumentEndsWithTheEditorsRecords) {
    BulkRig rig;
    rig.rx.MossBoard = true;
    rig.txJob.Prepare(35);
    rig.txJob.Start(true);
    rig.Run();
    const BankSet& set = rig.app.WorkingSet;
    for (int b = 0; b < PrgBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s) {
            ASSERT_EQ(rig.karma.Programs[b][s], set.PrgData[b][s]) << b << " " << s;
            ASSERT_EQ(rig.karma.Combis[b][s], set.CmbData[b][s]) << b << " " << s;
        }
    for (int k = 0; k <= LastUserKit; ++k) ASSERT_EQ(rig.karma.Kits[k], set.DrumKits[k]) << k;
    for (int g = FirstUserGE; g <= LastUserGE; ++g) ASSERT_EQ(rig.karma.GE(g), set.GEData[g]) << g;
    // Each kit is written to the working drum-kit file as it is queued.
    ASSERT_EQ(rig.kitsSaved.size(), 64u);
    EXPECT_EQ(rig.kitsSaved.front(), 0);
    EXPECT_EQ(rig.kitsSaved.back(), 63);
}

TEST(BulkTransmit, QueuesShowWhatGoesOutFirst) {
    {
        BulkRig rig;
        rig.karma.Answers = false;
        rig.txJob.Prepare(113);
        rig.txJob.Start(true);
        EXPECT_EQ(rig.txView.statuses.at(0), "Preparing to send...");
        EXPECT_EQ(rig.txView.status,
                  TransmitText("Transmitting Pattern: " + rig.app.WorkingSet.GENames[1190] + "..."));
        EXPECT_EQ(rig.txJob.TransmitQueue().size(), 319u);  // 320 queued, the first sent
        EXPECT_EQ(rig.txView.maximum, 320);
        EXPECT_EQ(rig.txView.value, 0);  // gone out, not answered
    }
    {
        BulkRig rig;
        rig.karma.Answers = false;
        rig.txJob.Prepare(29);
        rig.txJob.Start(true);
        EXPECT_EQ(rig.txJob.TransmitQueue().size(), 767u);
        ASSERT_EQ(rig.karma.Heard.size(), 1u);
        EXPECT_EQ(rig.karma.Heard[0].mid(5, 4), (Bytes{0x73, 0x00, 0x20, 0x00}));  // bank A, slot 0
    }
    {
        BulkRig rig;
        rig.karma.Answers = false;
        rig.txJob.Prepare(114, 1);
        rig.txJob.Start(true);
        EXPECT_EQ(rig.txView.status, TransmitText("Transmitting Program: INT-B1 " +
                                                  ProgramName(rig.app.WorkingSet.PrgData[1][0])));
    }
    {
        BulkRig rig;
        rig.karma.Answers = false;
        rig.txJob.Prepare(82);
        rig.txJob.Start(true);
        EXPECT_EQ(rig.txView.status,
                  TransmitText("Transmitting Drum Kit: " + DrumKitName(rig.app.WorkingSet, 0) + "..."));
    }
    {
        BulkRig rig;
        rig.karma.Answers = false;
        rig.txJob.Prepare(35);
        rig.txJob.Start(true);
        EXPECT_EQ(rig.txView.minimum, 0);
        EXPECT_EQ(rig.txView.maximum, 1604);
    }
}

TEST(BulkTransmit, WithSyncEachItemWaitsForTheInstrumentsReply) {
    BulkRig rig;
    rig.karma.Answers = false;
    rig.txJob.Prepare(82);
    rig.txJob.Start(true);
    EXPECT_EQ(rig.karma.Heard.size(), 1u);
    rig.Pump();
    rig.txJob.TimerTick();  // no timer drives a synced run
    EXPECT_EQ(rig.karma.Heard.size(), 1u);
    rig.karma.Send(rig.app.SysExHeader() + Bytes{0x23, 0xF7});
    rig.Pump();
    EXPECT_EQ(rig.karma.Heard.size(), 2u);
    EXPECT_EQ(rig.karma.Heard[1].mid(5, 3), (Bytes{0x52, 0x01, 0x01}));
}

// With "Sync to Karma" while the instrument's input is not open no reply can
// come: the run stops on its first record at once, never waiting for ever.
TEST(BulkTransmit, WithSyncAndNoInputTheRunStopsOnItsFirstRecord) {
    BulkRig rig;
    rig.txJob.RepliesCanCome = [] { return false; };
    rig.app.Questions.RepliesCanCome = [] { return false; };
    rig.txJob.Prepare(114, 0);
    rig.txJob.Start(true);
    EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(rig.txView.stopped, 1);
    EXPECT_EQ(rig.txView.status.rfind("Not sent: Program INT-A1 ", 0), 0u) << rig.txView.status;
    EXPECT_TRUE(rig.txView.status.ends_with(std::string("(") + BulkTransmit::NotAnsweredText + ")")) << rig.txView.status;
    EXPECT_FALSE(rig.txJob.Running());
}

// Without sync the pause is silence on the cable: from the moment the last byte
// of one record has left it (its last piece handed over, plus that piece's time
// at 3,125 bytes a second) to the first byte of the next record.
TEST(BulkTransmit, WithoutSyncThePauseIsSilenceOnTheCable) {
    struct Case {
        int job;
        std::size_t bytes;  // one record's message
        int pauseMs;        // the row's default interval
    };
    const Case cases[] = {{114, 937, 200}, {115, 1180, 150}, {82, 4709, 1500}, {113, 3221, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.job);
        BulkRig rig;
        CableClock cable(rig);
        OutTime& now = cable.now;
        OutQueue& q = cable.q;
        const std::vector<OutDone>& done = cable.done;
        rig.txJob.Prepare(c.job, 0);
        rig.txJob.Start(false);
        // The first record leaves piece by piece; no pause is asked for meanwhile.
        while (const std::optional<OutTime> d = q.Tick()) {
            EXPECT_EQ(rig.txView.timerMs, -1);
            now += *d;
        }
        ASSERT_EQ(done.size(), 1u);
        ASSERT_EQ(done[0].Total, c.bytes);
        rig.Pump();  // the instrument's reply: the pause is all that is left
        const std::size_t lastPiece = c.bytes - 256 * ((c.bytes - 1) / 256);
        const OutTime offCable = done[0].DoneAt + OutTime{static_cast<long long>(lastPiece * 1000000 / 3125)};
        ASSERT_GE(rig.txView.timerMs, 0);
        now += std::chrono::milliseconds(rig.txView.timerMs);
        rig.txView.timerMs = -1;
        rig.txJob.TimerTick();
        // The next record's first piece goes on the cable as the timer fires.
        ASSERT_TRUE(q.Progress());
        EXPECT_EQ(q.Progress()->Sent, 256u);
        const auto silence = std::chrono::duration_cast<std::chrono::microseconds>(now - offCable).count();
        EXPECT_NEAR(static_cast<double>(silence), c.pauseMs * 1000.0, 1000.0);
    }
}

TEST(BulkTransmit, OffLineTheQueueDrainsAndNothingGoesOut) {
    for (const bool sync : {false, true}) {
        BulkRig rig;
        rig.app.OffLineEditing = true;
        rig.txJob.Prepare(113);
        rig.txJob.Start(sync);
        rig.Run();
        EXPECT_TRUE(rig.karma.Heard.empty());
        EXPECT_EQ(rig.txView.closed, 1);
        EXPECT_EQ(rig.txView.value, 320);
        EXPECT_FALSE(rig.tx.BulkTransmitOn);
    }
}

TEST(BulkTransmit, AMessageTheOutputRefusesStopsTheRun) {
    BulkRig rig;
    rig.txJob.Prepare(115, 0);
    rig.txJob.Start(false);
    rig.karma.Close();  // the port goes away after the first slot
    rig.Run();
    EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(rig.txView.stopped, 1);
    EXPECT_EQ(rig.txView.closed, 0);
    // Whatever stopped it, the records after the one named were not sent either.
    EXPECT_EQ(rig.txView.status, "Not sent: Combination INT-A2 MINE and the records after it (the port is closed)");
    EXPECT_TRUE(rig.txJob.TransmitQueue().empty());
    EXPECT_FALSE(rig.txJob.Running());
}

// The port hands on what it is given until its device is found gone, and the
// instrument's replies cannot come (its input is not open). When the run
// stops on a record the port refuses, the record named is the first one whose
// last byte was due off the cable after the device was last seen: that one
// may have been cut on the wire, and no later one counts as sent.
TEST(BulkTransmit, AStopNamesTheFirstRecordNotKnownToHaveArrivedWhole) {
    struct Case {
        const char* what;
        int seenAfter;  // the device was last seen after this record was off the cable (-1: never looked)
        const char* named;
    };
    const Case cases[] = {
        {"seen after the first record", 0, "Program INT-A2 "},
        {"seen after the third record", 2, "Program INT-A4 "},
        {"never looked at", -1, "Program INT-A4 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulkRig rig;
        CableClock cable(rig);
        OutTime& now = cable.now;
        OutQueue& q = cable.q;
        const std::vector<OutDone>& done = cable.done;
        std::optional<OutTime> seen;
        rig.txJob.OutputSeenAt = [&seen] { return seen; };
        rig.txJob.RepliesCanCome = [] { return false; };
        rig.txJob.Prepare(114, 0);
        rig.txJob.Start(false);
        for (int record = 0; record < 3; ++record) {
            while (const std::optional<OutTime> d = q.Tick()) now += *d;
            ASSERT_EQ(done.size(), static_cast<std::size_t>(record + 1));
            if (record == c.seenAfter) seen = done.back().OffWireAt + OutTime{1000};
            ASSERT_GE(rig.txView.timerMs, 0);
            now += std::chrono::milliseconds(rig.txView.timerMs);
            rig.txView.timerMs = -1;
            if (record == 2) rig.karma.Close();  // the device went; the port is found closed
            rig.txJob.TimerTick();
        }
        EXPECT_EQ(rig.karma.HeardSysex().size(), 3u);
        EXPECT_EQ(rig.txView.stopped, 1);
        EXPECT_EQ(rig.txView.status.rfind(std::string("Not sent: ") + c.named, 0), 0u) << rig.txView.status;
        EXPECT_FALSE(rig.txJob.Running());
    }
}

// A MIDI system that takes data before it hands it on (JACK) and then stops
// handing it on: the server stalls (a client killed on a server that waits
// for it), or the connection to the instrument ends. The run never counts a
// record that did not arrive whole: it stops on the first such record, the
// Transmit window and the status line naming the same one, with "Sync to
// Karma" and without. The instrument's replies tell; one that does not
// answer is told by the MIDI system's account.
TEST(BulkTransmit, ACutTransmitNamesTheFirstRecordThatDidNotArriveWhole) {
    struct Case {
        const char* what;
        bool sync, stall, answers;
    };
    const Case cases[] = {
        {"paced, the server stalls", false, true, true},
        {"paced, the connection ends", false, false, true},
        {"Sync to Karma, the server stalls", true, true, true},
        {"Sync to Karma, the connection ends", true, false, true},
        {"paced, the server stalls, an instrument that does not answer", false, true, false},
        {"paced, the connection ends, an instrument that does not answer", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulkRig rig;
        CableClock cable(rig);
        OutTime& now = cable.now;
        rig.txJob.StatusLine = &rig.status;
        rig.karma.Answers = c.answers;
        rig.karma.BufferRoom = 8192;
        rig.txJob.Prepare(115, 2);
        rig.txJob.Start(c.sync);
        // The window thread and the MIDI system's cycles, 5 ms at a time.
        std::size_t timersSeen = 0;
        OutTime timerDue{0};
        const auto runFor = [&](std::chrono::milliseconds span) {
            for (const OutTime end = now + span; now < end; now += std::chrono::milliseconds(5)) {
                cable.q.Tick();
                rig.karma.Cycle();
                rig.Pump();
                if (rig.txView.timers.size() != timersSeen) {
                    timersSeen = rig.txView.timers.size();
                    timerDue = now + std::chrono::milliseconds(rig.txView.timers.back());
                }
                if (rig.txView.timerMs >= 0 && now >= timerDue) {
                    rig.txView.timerMs = -1;
                    rig.txJob.TimerTick();
                }
            }
        };
        // A silent instrument is waited for once, at the first record.
        runFor(std::chrono::milliseconds(4500));
        const std::size_t before = rig.karma.HeardSysex().size();
        ASSERT_GE(before, 3u);
        ASSERT_TRUE(rig.txJob.Running());
        (c.stall ? rig.karma.Stalled : rig.karma.Disconnected) = true;
        runFor(std::chrono::milliseconds(8000));
        const std::size_t arrived = rig.karma.HeardSysex().size();
        EXPECT_LE(arrived, before + 1);
        const std::string first = "Combination INT-C" + std::to_string(arrived + 1) + " ";
        EXPECT_EQ(rig.txView.closed, 0);
        EXPECT_EQ(rig.txView.stopped, 1);
        EXPECT_FALSE(rig.txJob.Running());
        EXPECT_EQ(rig.txView.status.rfind("Not sent: " + first, 0), 0u) << rig.txView.status;
        EXPECT_EQ(rig.status.StatA, rig.txView.status);
        EXPECT_EQ(rig.txJob.Sent(), static_cast<int>(arrived));
        EXPECT_EQ(rig.txView.value, static_cast<int>(arrived));
    }
}

// Where the instrument answers, a record counts as taken by its own reply:
// the one that comes after its last byte went out and before it is overdue.
// The next record waits for it, so one reply answers one record; a reply
// outside that window counts for nothing. A data-load error (24h) is the
// instrument refusing the record: the run stops there and says so. With
// "Sync to Karma" the reply is waited for as long as without it.
// Whether the instrument answers is learnt from every reply of the run, not
// from the first record alone: with the first record lost on its way, a run
// without Sync goes on by the output's account once its reply is overdue, but
// the next record's reply (an answer or a refusal) shows the instrument
// answers, and the first record without its own is named, never a later one.
TEST(BulkTransmit, EachRecordIsAnsweredByItsOwnReply) {
    using Reply = FakeInstrument::RecordReply;
    struct Case {
        const char* what;
        std::function<Reply(int record)> reply;  // what the instrument answers record n (from 1)
        int each;             // copies of each reply, back to back
        int named;            // the record named as not sent (0: none, the run ends)
        const char* why;
        int goneOn = 0;       // records that went out after the one named, without Sync
    };
    const auto silentFrom = [](int first) { return [first](int n) { return n < first ? Reply::Completed : Reply::None; }; };
    const auto firstLost = [](Reply rest) { return [rest](int n) { return n == 1 ? Reply::None : rest; }; };
    const Case cases[] = {
        {"every record answered", nullptr, 1, 0, ""},
        {"every record refused", [](int) { return Reply::Refused; }, 1, 1, BulkTransmit::RefusedText},
        {"the third record refused", [](int n) { return n == 3 ? Reply::Refused : Reply::Completed; }, 1, 3,
         BulkTransmit::RefusedText},
        {"the replies stop after the fifth", silentFrom(6), 1, 6, BulkTransmit::NotAnsweredText},
        {"each reply sent twice, the replies stop after the fourth", silentFrom(5), 2, 5,
         BulkTransmit::NotAnsweredText},
        {"the first record lost, the rest answered", firstLost(Reply::Completed), 1, 1, BulkTransmit::NotAnsweredText, 1},
        {"the first record lost, the rest refused", firstLost(Reply::Refused), 1, 1, BulkTransmit::NotAnsweredText, 1},
    };
    for (const Case& c : cases)
        for (const bool sync : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sync ? ", Sync to Karma" : ""));
            BulkRig rig;
            CableClock cable(rig);
            rig.karma.ReplyTo = c.reply;
            rig.karma.RepliesEach = c.each;
            rig.txJob.StatusLine = &rig.status;
            rig.txJob.Prepare(114, 0);
            rig.txJob.Start(sync);
            for (int guard = 0; guard < 2000 && Step(rig, cable);) ++guard;
            EXPECT_FALSE(rig.txJob.Running());
            const int heard = static_cast<int>(rig.karma.HeardSysex().size());
            if (c.named == 0) {
                EXPECT_EQ(rig.txView.closed, 1);
                EXPECT_EQ(heard, 128);
                continue;
            }
            EXPECT_EQ(rig.txView.closed, 0);
            EXPECT_EQ(rig.txView.stopped, 1);
            // With Sync nothing went out after the record named.
            EXPECT_EQ(heard, c.named + (sync ? 0 : c.goneOn));
            EXPECT_EQ(rig.txView.status, "Not sent: Program INT-A" + std::to_string(c.named) +
                                             " MINE and the records after it (" + c.why + ")");
            EXPECT_EQ(rig.status.StatA, rig.txView.status);
            EXPECT_EQ(rig.txJob.Sent(), c.named - 1);
            EXPECT_EQ(rig.txView.value, c.named - 1);
        }
}

// A run stopped while its last record's answer is still due leaves that
// record's question open: the instrument answers in order, so a new run's
// first record waits until that answer came or is overdue, and the answer is
// the old record's, never taken for the new run's.
TEST(BulkTransmit, ANewRunWaitsForTheAnswerStillDueToTheRunBefore) {
    struct Case {
        const char* what;
        bool comes;  // the last run's reply comes while the new one waits; else never
    };
    const Case cases[] = {
        {"the reply comes while the new run waits", true},
        {"the reply never comes", false},
    };
    for (const Case& c : cases)
        for (const bool sync : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (sync ? ", Sync to Karma" : ""));
            BulkRig rig;
            CableClock cable(rig);
            rig.txJob.StatusLine = &rig.status;
            // The first run: three records answered, the fourth's reply held (it comes late).
            rig.karma.ReplyTo = [&rig](int n) {
                rig.karma.HoldReplies = n >= 4;
                return FakeInstrument::RecordReply::Completed;
            };
            rig.txJob.Prepare(114, 0);
            rig.txJob.Start(sync);
            for (int guard = 0; guard < 100 && rig.karma.Held.empty(); ++guard) {
                const std::size_t heard = rig.karma.Heard.size();
                cable.Drain();
                rig.Pump();
                if (rig.karma.Held.empty() && rig.karma.Heard.size() == heard && !Step(rig, cable)) break;
            }
            ASSERT_EQ(rig.karma.Held.size(), 1u);
            // The user stops the run while the fourth record waits for its answer.
            rig.txJob.StopRun();
            ASSERT_EQ(rig.status.StatA.rfind("Transmit stopped: Program INT-A4 ", 0), 0u)
                << rig.status.StatA << " / " << rig.txView.status;
            // The instrument hangs: it takes the new run's records and answers none of them.
            rig.karma.Answers = false;
            rig.karma.Heard.clear();
            rig.txJob.Prepare(114, 0);
            rig.txJob.Start(sync);
            EXPECT_TRUE(rig.txJob.WaitsForOwedReply());
            EXPECT_EQ(rig.txView.status, "Waiting for the instrument's answer to Program INT-A4 MINE...");
            cable.Drain();
            EXPECT_TRUE(rig.karma.Heard.empty());
            if (c.comes) {
                cable.now += std::chrono::seconds(1);
                for (const Bytes& m : rig.karma.Held) rig.karma.Send(m);
                rig.Pump();
            } else {
                while (rig.txJob.WaitsForOwedReply() && Step(rig, cable)) {
                }
            }
            EXPECT_FALSE(rig.txJob.WaitsForOwedReply());
            cable.Drain();
            EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
            while (Step(rig, cable)) {
            }
            EXPECT_EQ(rig.txView.status, std::string("Not sent: Program INT-A1 MINE and the records after it (") +
                                             BulkTransmit::NotAnsweredText + ")");
            EXPECT_EQ(rig.txJob.Sent(), 0);
            EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
        }
}

// A reply that comes while the record still goes out (before its last byte
// was handed) is no reply to it.
TEST(BulkTransmit, AReplyBeforeTheRecordWentOutWholeIsNotItsReply) {
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "Sync to Karma" : "paced");
        BulkRig rig;
        CableClock cable(rig);
        rig.karma.Answers = false;
        rig.txJob.Prepare(114, 0);
        rig.txJob.Start(sync);
        rig.karma.Send(rig.app.SysExHeader() + Bytes{0x23, 0xF7});  // while the first record goes out
        rig.Pump();
        cable.Drain();
        rig.Pump();
        // The record still waits for its own reply, as long as a reply may take.
        ASSERT_EQ(cable.done.size(), 1u);
        EXPECT_GE(rig.txView.timerMs, 2000);
        EXPECT_EQ(rig.txJob.Sent(), 0);
        Step(rig, cable);
        // Its reply is overdue: with Sync the run stops there; without, the
        // instrument is taken as one that does not answer and the run goes on.
        EXPECT_EQ(rig.txJob.Running(), !sync);
        if (sync) {
            EXPECT_EQ(rig.txView.status.rfind("Not sent: Program INT-A1 ", 0), 0u) << rig.txView.status;
        }
    }
}

// Where no reply can come (the instrument does not answer) and the output
// keeps an account of what reached the instrument (JACK): the next record
// goes only once the last is known taken, so only the last is ever on its way
// unknown and a record lost is the one named; the run ends only once the
// account has its last record, and names it when it did not arrive; a MIDI
// system that hands nothing on is given up after a while.
TEST(BulkTransmit, WithoutRepliesTheOutputsAccountTellsWhatWasTaken) {
    struct Case {
        const char* what;
        int handedOn;    // the records the MIDI system hands on as they go (64: all)
        bool lostNext;   // the connection ends as the next one is handed on
        int lostLater;   // ... or this many of the window's ticks later
        std::string named;  // empty: the run ends, all taken
        const char* why;
        bool xrun = false;  // lost near an xrun, the connection held
    };
    const Case cases[] = {
        {"every record arrives", 64, false, 0, "", ""},
        {"the last record is lost", 63, true, 0, "Drum Kit 63 ", BulkTransmit::LostText},
        {"the last record is lost after the run's end was due", 63, true, 30, "Drum Kit 63 ", BulkTransmit::LostText},
        {"a record in the middle is lost", 20, true, 0, "Drum Kit 20 ", BulkTransmit::LostText},
        {"a record in the middle is lost near an xrun", 20, true, 0, "Drum Kit 20 ", BulkTransmit::XrunText, true},
        {"nothing is handed on: the second record waits, then the MIDI system is given up", 0, false, 0,
         "Drum Kit 0 ", BulkTransmit::UnsettledText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulkRig rig;
        CableClock cable(rig);
        rig.txJob.StatusLine = &rig.status;
        rig.txJob.RepliesCanCome = [] { return false; };
        rig.karma.BufferRoom = 1 << 20;
        rig.txJob.Prepare(82);
        rig.txJob.Start(false);
        int ticksAfter = 0;
        for (int guard = 0; guard < 100000 && rig.txJob.Running(); ++guard) {
            cable.Drain();
            // The MIDI system's cycle: what was written is handed on, up to the records it hands.
            const int written = static_cast<int>(cable.done.size());
            if (written <= c.handedOn) {
                rig.karma.Cycle();
            } else if (c.lostNext && !rig.karma.Disconnected && !rig.karma.Xrun && ticksAfter++ >= c.lostLater) {
                (c.xrun ? rig.karma.Xrun : rig.karma.Disconnected) = true;
                rig.karma.Cycle();
            }
            // Never more than the last record on its way unknown.
            EXPECT_LE(written, static_cast<int>(rig.karma.HeardSysex().size()) + 1);
            if (rig.txView.timerMs < 0) break;
            cable.now += std::chrono::milliseconds(std::max(rig.txView.timerMs, 1));
            rig.txView.timerMs = -1;
            rig.txJob.TimerTick();
        }
        EXPECT_FALSE(rig.txJob.Running());
        if (c.named.empty()) {
            EXPECT_EQ(rig.txView.closed, 1);
            EXPECT_EQ(rig.karma.HeardSysex().size(), 64u);
            EXPECT_EQ(rig.txJob.Sent(), 64);
            continue;
        }
        EXPECT_EQ(rig.txView.closed, 0);
        EXPECT_EQ(rig.txView.status.rfind("Not sent: " + c.named, 0), 0u) << rig.txView.status;
        EXPECT_TRUE(rig.txView.status.ends_with(std::string(" and the records after it (") + c.why + ")"))
            << rig.txView.status;
        // Nothing went out after the record named.
        EXPECT_EQ(static_cast<int>(cable.done.size()), c.handedOn + 1);
        EXPECT_EQ(rig.txJob.Sent(), c.handedOn);
        EXPECT_EQ(rig.status.StatA, rig.txView.status);
    }
}

// Stopping a run before its end (the window closed while it sends) names in
// the status line the first record the instrument does not get and how many
// it does not get in all; the record already going out finishes (its reply
// comes while the user is asked).
TEST(BulkTransmit, StoppingARunNamesWhatWasNotSent) {
    struct Case {
        const char* what;
        int job;
        int sentBeforeStop;  // records gone out whole before the stop, the one going out aside
        const char* first;   // the first record not sent
    };
    const Case cases[] = {
        {"a combination bank after 33 records", 115, 33, "Combination INT-A35 "},
        {"Transmit All Data at the end of its program banks", 35, 5 * 128 - 1, "Combination INT-A1 "},
        {"the user GEs with one left", 113, 318, "Pattern 1509 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulkRig rig;
        rig.txJob.StatusLine = &rig.status;
        rig.txJob.Prepare(c.job, 0);
        rig.txJob.Start(false);
        for (int i = 0; i < c.sentBeforeStop; ++i) {
            rig.Pump();
            ASSERT_GE(rig.txView.timerMs, 0);
            rig.txView.timerMs = -1;
            rig.txJob.TimerTick();
        }
        ASSERT_TRUE(rig.txJob.Running());
        rig.txJob.Pause();
        rig.Pump();
        rig.txJob.StopRun();
        const std::string told = rig.status.StatA;
        rig.Run();
        const int heard = static_cast<int>(rig.karma.HeardSysex().size());
        EXPECT_EQ(heard, c.sentBeforeStop + 1);
        const int total = c.job == 35 ? 5 * 128 + 6 * 128 + LastUserKit + 1 + 320 : c.job == 113 ? 320 : 128;
        const int left = total - heard;
        const std::string more = left == 1 ? " not sent" : " and " + std::to_string(left - 1) + " more not sent";
        EXPECT_EQ(told.rfind(std::string("Transmit stopped: ") + c.first, 0), 0u) << told;
        EXPECT_TRUE(told.ends_with(more)) << told;
        EXPECT_FALSE(rig.tx.BulkTransmitOn);
    }

    // A run that has ended leaves nothing to tell.
    BulkRig rig;
    rig.txJob.StatusLine = &rig.status;
    rig.txJob.Prepare(82);
    rig.txJob.Start(false);
    rig.Run();
    rig.status.StatA.clear();
    rig.txJob.StopRun();
    EXPECT_TRUE(rig.status.StatA.empty()) << rig.status.StatA;
}

TEST(BulkTransmit, ClosingTheWindowEndsTheRun) {
    BulkRig rig;
    rig.karma.Answers = false;
    rig.txJob.Prepare(113);
    rig.txJob.Start(true);
    EXPECT_TRUE(rig.tx.BulkTransmitOn);
    EXPECT_TRUE(rig.txJob.SyncToInstrument());
    rig.txJob.Unload();
    EXPECT_FALSE(rig.tx.BulkTransmitOn);
    EXPECT_FALSE(rig.txJob.SyncToInstrument());
    // A late reply and a late timer change nothing; slot writes go out again
    // (each once no write before it can be answered any more).
    rig.karma.Send(rig.app.SysExHeader() + Bytes{0x23, 0xF7});
    rig.Pump();
    rig.txJob.TimerTick();
    EXPECT_EQ(rig.karma.Heard.size(), 1u);
    EXPECT_TRUE(rig.tx.SendCombiToSlot(rig.app.WorkingSet.CmbData[0][0], 0, 0, false));
    EXPECT_EQ(rig.karma.Heard.size(), 2u);
}

TEST(BulkTransmit, RecordsWithoutValidDataAreToldNotSkippedSilently) {
    BulkRig rig;
    std::vector<std::string> told;
    rig.txJob.ShowMessage = [&](const std::string& t) { told.push_back(t); };
    rig.app.WorkingSet.DrumKits[3].clear();
    rig.app.WorkingSet.DrumKits[9].resize(100);
    rig.txJob.Prepare(82);
    rig.txJob.Start(false);
    rig.Run();
    EXPECT_EQ(rig.HeardByFunction()[0x52], 62);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], "2 records were not sent: the editor holds no valid data for them.");
}

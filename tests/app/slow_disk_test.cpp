// A slow disk (each write held as a slow fsync would hold it) never holds up the
// window: every write the editor makes goes through the keeper's thread, and the
// window answers while it is held.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bankmanager/all_data_file.h"
#include "bankmanager/pcg_fixtures.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "bankmanager/ui/zod_load.h"
#include "core/file_kinds.h"
#include "core/records.h"
#include "global/ui/drum_sample_picker.h"
#include "global/ui/global_settings_window.h"
#include "karma/ge_defs.h"
#include "kept_files.h"
#include "midi/sysex_messages.h"
#include "program/ui/a_snd_voice.h"
#include "transfer/ui/midi_io.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

class SlowDiskTest : public KeptFilesTest {
protected:
    Application& StartOnLoopback() {
        makeMidi = [](AppState& state, StatusSink& status) {
            return std::make_unique<MidiRoad>(state, status, std::make_unique<LoopbackMidiIn>(),
                                              std::make_unique<LoopbackMidiIn>(KeyboardInTag),
                                              std::make_unique<LoopbackMidi>());
        };
        Application& a = Start();
        // Every write is counted by its thread and, once `slow`, held as long
        // as a slow disk's fsync.
        hold = [this](const std::string&) {
            if (std::this_thread::get_id() == windowThread) ++onWindowThread;
            if (!slow) return;
            holding = true;
            std::this_thread::sleep_for(holdFor.load());
            holding = false;
        };
        return a;
    }
    void Inject(const Bytes& message) { static_cast<LoopbackMidiIn&>(app->Midi->In()).Inject(message); }

    // Time from a queued call to the window until the window ran it, and
    // whether a write was held meanwhile.
    bool AnswersWhileHeld(std::chrono::steady_clock::duration& took) {
        bool answered = false, whileHeld = false;
        const auto posted = std::chrono::steady_clock::now();
        QMetaObject::invokeMethod(
            app->Window.get(),
            [&] {
                took = std::chrono::steady_clock::now() - posted;
                whileHeld = holding;
                answered = true;
            },
            Qt::QueuedConnection);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
        return whileHeld;
    }

    std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<int> onWindowThread{0};
    std::atomic<bool> holding{false};
    std::atomic<bool> slow{false};
    std::atomic<std::chrono::milliseconds> holdFor{300ms};  // as long as a slow disk holds a write
};

}  // namespace

// Each write the editor makes on the user's click or on what the instrument
// sends: the click (or the message) returns before the file is touched, the
// keeper's thread writes it, and the window answers while that write is held.
TEST_F(SlowDiskTest, TheWindowAnswersWhileEachWriteIsHeld) {
    Application& a = StartOnLoopback();
    BankSet& set = a.State.WorkingSet;
    Touch();
    ASSERT_TRUE(Settle());
    slow = true;
    auto* setup = qobject_cast<MIDI_IO*>(a.Window->Windows().Get("MIDI_IO"));
    ASSERT_NE(setup, nullptr);
    auto* global = qobject_cast<A_Cnt_Glb*>(a.Window->Windows().Get("A_Cnt_Glb"));
    ASSERT_NE(global, nullptr);
    Bytes kit = set.DrumKits[5];
    kit.set(1, 'R');
    Bytes newGlobal = set.GlobalData;
    newGlobal.set(20, newGlobal.at(20) ^ 1);
    Bytes ge = set.GEData[LastUserGE];
    ge.put(1, Bytes::fromText("Received last GE"));

    struct Case {
        const char* what;
        std::function<void()> act;  // on the window thread
        fs::path file;
        std::function<Bytes()> want;  // what the file holds once written
    };
    const Case cases[] = {
        {"MIDI Setup \"Enable \" after a setting changed",
         [&] {
             a.State.PlayVelocity = 64;
             QTest::mouseClick(setup->okwc, Qt::LeftButton);
         },
         dir / "velmoray.ini", [&] { return Bytes(); }},
        {"\"Use BANK MAP\"", [&] { QTest::mouseClick(setup->BankM, Qt::LeftButton); }, dir / "velmoray.ini",
         [&] { return Bytes(); }},
        {"a global dump received",
         [&] {
             Inject(BuildGlobalDump(a.State.SysExHeader(), newGlobal));
             ASSERT_TRUE(QTest::qWaitFor([&] { return set.GlobalData == newGlobal; }, 5000));
         },
         dir / "tkbglb.dat", [&] { return newGlobal; }},
        {"a single drum kit received",
         [&] {
             Inject(BuildDrumKitDump(a.State.SysExHeader(), kit, 5));
             ASSERT_TRUE(QTest::qWaitFor([&] { return set.DrumKits[5] == kit; }, 5000));
         },
         dir / "tkbdrk.dat", [&] { return JoinUserDrumKits(set); }},
        {"the last of the user GEs received",
         [&] {
             ASSERT_TRUE(StoreGEDef(set, LastUserGE, ge));
             NextUserGE(a.State, a.Karma, LastUserGE);
         },
         dir / "geuser.dat", [&] { return UserGEFileBytes(set); }},
        {"a drum kit sent without echo",
         [&] {
             set.DrumKits[9].set(1, 'S');
             ASSERT_TRUE(a.Midi->Transmit.SendDrumKitDump(set.DrumKits[9], 9, false));
         },
         dir / "tkbdrk.dat", [&] { return JoinUserDrumKits(set); }},
        {"Global Settings saved to a file",
         [&] {
             chosen = QString::fromStdString((dir / "mine.glb").string());
             global->SaveGlobalSettings();
         },
         dir / "mine.glb", [&] { return set.GlobalData; }},
        {"the Bank Manager's drum kits sent to the editor",
         [&] {
             auto* manager = qobject_cast<Zod_Load*>(a.Window->Windows().Get("Zod_Load"));
             ASSERT_NE(manager, nullptr);
             manager->AutoShow(1);
             BankSet& kits = a.BankManager.Sets[1];
             kits.KitsPresent = true;
             kits.DrumKits = set.DrumKits;
             kits.DrumKits[3].set(1, 'M');
             manager->SendSetPart(FileKind::SaveDrumKitBank, 0, 0);
             manager->hide();
         },
         dir / "tkbdrk.dat", [&] { return JoinUserDrumKits(set); }},
        {"the PCG Manager's drum kits sent to the editor",
         [&] {
             auto* manager = qobject_cast<Cnt_PCG*>(a.Window->Windows().Get("Cnt_PCG"));
             ASSERT_NE(manager, nullptr);
             ASSERT_TRUE(WriteWholeFile(dir / "kits.pcg", velmoray::testing::KarmaPcg()));
             manager->OpenPcgFile((dir / "kits.pcg").string());
             manager->mnuDrmSend->trigger();
         },
         dir / "tkbdrk.dat", [] { return Bytes(); }},
        {"a multisample names list taken from a file",
         [&] {
             chosen = QString::fromStdString((dir / "mine.txt").string());
             ASSERT_TRUE(WriteWholeFile(dir / "mine.txt", Bytes::fromText("Grand\r\n")));
             auto* chooser = qobject_cast<A_Snd_Voice*>(a.Window->Windows().Get("A_Snd_Voice"));
             ASSERT_NE(chooser, nullptr);
             chooser->SSRec_Click(SampleChooser::File);
             EXPECT_EQ(a.Samples.MultisampleNames.name(0, 1), "000 Grand");
         },
         dir / "mltsampl.txt", [] { return Bytes::fromText("Grand\r\n"); }},
        {"a drum sample names list taken from a file",
         [&] {
             chosen = QString::fromStdString((dir / "drums.txt").string());
             ASSERT_TRUE(WriteWholeFile(dir / "drums.txt", Bytes::fromText("Kick\r\n")));
             auto* picker = qobject_cast<A_Drm_Voice*>(a.Window->Windows().Get("A_Drm_Voice"));
             ASSERT_NE(picker, nullptr);
             picker->LoadSampleNames();
             EXPECT_EQ(a.Samples.DrumSampleNames.name(0, 1), "000 Kick");
         },
         dir / "samples.txt", [] { return Bytes::fromText("Kick\r\n"); }},
        {"the joystick window opened where its names file is missing",
         [&] { ASSERT_TRUE(a.Window->Windows().ShowRestored("jsk")); }, dir / "joycnt.ini", [] { return Bytes(); }},
    };
    // Each question the cases ask (send to the instrument too?) is answered No.
    QTimer no;
    QObject::connect(&no, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
    });
    no.start(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Settle());
        ForgetWrites();
        onWindowThread = 0;
        const Bytes before = FileBytes(c.file);
        c.act();
        if (HasFatalFailure()) return;
        EXPECT_EQ(FileBytes(c.file), before) << "written before the window went on";
        ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, 5000)) << "nothing was written";
        std::chrono::steady_clock::duration took{};
        EXPECT_TRUE(AnswersWhileHeld(took)) << "the window waited for the disk";
        EXPECT_LT(took, 200ms) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(onWindowThread.load(), 0) << "a write was made on the window thread";
        EXPECT_TRUE(Wrote(c.file.filename().string()));
        const Bytes want = c.want();
        if (!want.empty()) {
            EXPECT_EQ(FileBytes(c.file), want);
        }
        EXPECT_NE(FileBytes(c.file), before);
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// Load All Karma Data (Ctrl+L) on a disk whose every write is held as long as
// a slow disk's fsyncs: the file loads, its contents window and the Bank
// Manager come and go, the recent-files list takes its path, and the window
// thread goes on while the disk holds a write (it waits for no write; what it
// draws meanwhile takes it a moment at most).
TEST_F(SlowDiskTest, LoadAllKarmaDataNeverWaitsForTheDisk) {
    using Clock = std::chrono::steady_clock;
    Application& a = StartOnLoopback();
    Touch();
    ASSERT_TRUE(Settle());
    BankSet source;
    source.PrgBankPresent[0] = true;
    for (int s = 0; s < SlotsPerBank; ++s) source.PrgData[0][s] = InitialPcmPrg();
    const fs::path file = dir / "all.kar";
    ASSERT_TRUE(WriteWholeFile(file, BuildAllDataFile(source, AllDataStamp{})));
    chosen = QString::fromStdString(file.string());
    ASSERT_NE(a.Window->Windows().Get("ZOD_Prop"), nullptr);  // made before, as a window the user opened once
    ForgetWrites();
    onWindowThread = 0;
    slow = true;
    holdFor = 500ms;
    // When each write was held, and when the window thread ran.
    std::mutex heldMutex;
    std::vector<std::pair<Clock::time_point, Clock::time_point>> held;
    const std::function<void(const std::string&)> slowDisk = hold;
    hold = [&](const std::string& name) {
        const Clock::time_point from = Clock::now();
        slowDisk(name);
        const std::lock_guard lock(heldMutex);
        held.emplace_back(from, Clock::now());
    };
    std::vector<Clock::time_point> beats;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
        beats.push_back(Clock::now());
        const RegisteredWindow* contents = a.Window->Windows().Find("ZOD_Prop");
        if (contents && contents->widget && contents->widget->isVisible()) contents->widget->close();
    });
    beat.start(5);
    QTest::keyClick(a.Window.get(), Qt::Key_L, Qt::ControlModifier);
    auto* manager = qobject_cast<Zod_Load*>(a.BankManagerWindow());
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Wrote("files.log"); }, 10000)) << "the recent-files list was not written";
    manager->close();
    ASSERT_TRUE(Settle());
    beat.stop();
    hold = slowDisk;

    // The longest the window thread did not run while the disk held a write.
    Clock::duration silent{};
    {
        const std::lock_guard lock(heldMutex);
        ASSERT_FALSE(held.empty());
        for (const auto& [from, to] : held)
            for (std::size_t k = 0; k + 1 < beats.size(); ++k)
                silent = std::max(silent, std::min(beats[k + 1], to) - std::max(beats[k], from));
    }
    EXPECT_LT(silent, holdFor.load() / 2) << std::chrono::duration_cast<std::chrono::milliseconds>(silent).count()
                                         << " ms without the window thread while a write was held";
    EXPECT_EQ(onWindowThread.load(), 0) << "a write was made on the window thread";
    EXPECT_EQ(a.RecentFiles, std::vector<std::string>{file.string()});
    EXPECT_EQ(FileBytes(dir / "files.log"), Bytes::fromText(file.string() + "\r\n"));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The 64 user kits received one by one are written a few times at most, not
// once for each kit.
TEST_F(SlowDiskTest, KitsReceivedOneByOneAreNotEachWrittenWhole) {
    Application& a = StartOnLoopback();
    Touch();
    ASSERT_TRUE(Settle());
    ForgetWrites();
    onWindowThread = 0;
    for (int k = 0; k <= LastUserKit; ++k) {
        Bytes kit = a.State.WorkingSet.DrumKits[static_cast<std::size_t>(k)];
        kit.set(1, 'A' + k % 26);
        Inject(BuildDrumKitDump(a.State.SysExHeader(), kit, k));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.State.WorkingSet.DrumKits[LastUserKit].at(1) == 'A' + LastUserKit % 26; },
                                10000));
    ASSERT_TRUE(Settle());
    const std::vector<std::string> w = Written();
    const auto kits = std::count(w.begin(), w.end(), std::string("tkbdrk.dat"));
    EXPECT_GE(kits, 1);
    EXPECT_LT(kits, 10) << "tkbdrk.dat written " << kits << " times";
    EXPECT_EQ(onWindowThread.load(), 0);
    EXPECT_EQ(FileBytes(dir / "tkbdrk.dat"), JoinUserDrumKits(a.State.WorkingSet));
}

// The exit writes what changed first, on the keeper's thread, and leaves
// unchanged banks as they are.
TEST_F(SlowDiskTest, TheExitWritesOnlyWhatChangedAndThatFirst) {
    Application& a = StartOnLoopback();
    Touch();
    ASSERT_TRUE(Settle());
    ForgetWrites();
    onWindowThread = 0;
    a.State.WorkingSet.CmbData[4][2].set(1, 'X');
    a.Window->close();
    ASSERT_TRUE(a.Ended());
    const std::vector<std::string> w = Written();
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w.front(), "tkbcmb4.dat");
    for (const std::string& name : w) EXPECT_TRUE(name == "tkbcmb4.dat" || name == "velmoray.ini") << name;
    EXPECT_EQ(onWindowThread.load(), 0) << "the exit wrote on the window thread";
}

// What the editor saves at close without asking (working banks, drum kits, user
// GEs, global data, settings) is also written a moment after it changes, so a
// crash or a kill costs seconds; and a save that fails at exit is asked about:
// try again, or close without saving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/application.h"
#include "core/bank_store.h"
#include "core/store_keeper.h"
#include "core/file_kinds.h"
#include "bankmanager/bank_manager.h"
#include "library/library_send.h"
#include "editor_folder.h"
#include "kept_files.h"
#include "karma/ge_defs.h"
#include "midi/loopback_midi.h"
#include "midi/midi_input.h"
#include "midi/sysex_messages.h"
#include "shell/main_window.h"
#include "widgets/settings.h"
#include "shell/ui/bank_window.h"
#include "shell/ui/save_failed_box.h"

using namespace velmoray;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A combination bank whose slot n is named prefix + n.
Bytes NamedCombiBank(const std::string& prefix) {
    Bytes bank;
    for (int n = 0; n < 128; ++n) {
        Bytes r(CmbBankSize / 128, static_cast<std::uint8_t>(n));
        Bytes name = Bytes::fromText(prefix + std::to_string(n));
        name.resize(16, ' ');
        r.put(1, name);
        bank += r;
    }
    return bank;
}

}  // namespace

// Each kind of change goes to its own file and nothing else is written; an
// editor that never closes leaves a store the next start reads back whole.
TEST_F(KeptFilesTest, EachChangeIsWrittenToItsOwnFileAMomentLater) {
    Application& a = Start();
    BankSet& set = a.State.WorkingSet;
    // The first input after the window was placed may keep its place (a setting).
    Touch();
    ASSERT_TRUE(Settle());
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* file;  // nullptr: nothing is written
    };
    const Case cases[] = {
        {"input without a change", [] {}, nullptr},
        {"a program of bank B", [&] { set.PrgData[1][5].set(1, 'Z'); }, "tkbprg1.dat"},
        {"a MOSS program of bank F", [&] { set.PrgData[5][127].set(2, 'M'); }, "tkbprg5.dat"},
        {"a combination of bank F", [&] { set.CmbData[5][0].set(1, 'C'); }, "tkbcmb5.dat"},
        {"the last user drum kit", [&] { set.DrumKits[63].set(1, 'K'); }, "tkbdrk.dat"},
        {"the last user GE", [&] { set.GEData[LastUserGE].set(1, 'G'); }, "geuser.dat"},
        {"the global block", [&] { set.GlobalData.set(9, 5); }, "tkbglb.dat"},
        {"the piano's velocity, a setting", [&] { a.State.PlayVelocity = 64; }, "velmoray.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetWrites();
        c.change();
        Touch();
        ASSERT_TRUE(a.SavePending()) << "the input arms the save";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Written(), c.file ? std::vector<std::string>{c.file} : std::vector<std::string>{});
    }
    EXPECT_TRUE(messages.empty());

    // The editor is still running: what a start would read now is what it holds.
    AppState next;
    next.DataDir = dir;
    ASSERT_TRUE(LoadWorkingStore(next).ok());
    EXPECT_EQ(LoadUserGEs(next.WorkingSet, dir), UserGECount);
    for (int b = 0; b < PrgBankCount; ++b)
        EXPECT_TRUE(JoinBankSlots(next.WorkingSet.PrgData[b]) == JoinBankSlots(set.PrgData[b])) << "program bank " << b;
    for (int b = 0; b < CmbBankCount; ++b)
        EXPECT_TRUE(JoinBankSlots(next.WorkingSet.CmbData[b]) == JoinBankSlots(set.CmbData[b])) << "combination bank " << b;
    EXPECT_TRUE(JoinUserDrumKits(next.WorkingSet) == JoinUserDrumKits(set));
    EXPECT_TRUE(UserGEFileBytes(next.WorkingSet) == UserGEFileBytes(set));
    EXPECT_TRUE(next.WorkingSet.GlobalData == set.GlobalData);
    EXPECT_EQ(LoadSettings(dir / "velmoray.ini").PlayVelocity, 64);
}

// A save a moment after a change leaves the making of the files to the keeper's
// thread: the window thread compares the working set with the copy it handed
// over last and copies the bank that changed, which takes it less time than
// making the files (measured in the window thread's own processor time, the
// least of five rounds); the files on disk are those the working set makes,
// byte for byte (the user GEs' file is there only once they change).
TEST_F(KeptFilesTest, TheWindowThreadHandsOverCopiesAndTheFilesAreMadeOnTheKeepersThread) {
    Application& a = Start();
    Touch();
    ASSERT_TRUE(Settle());
    BankSet& set = a.State.WorkingSet;
    const auto threadTime = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    std::chrono::nanoseconds saving = std::chrono::hours(1), making = saving;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ForgetWrites();
        set.PrgData[3][round].set(1, 'a' + round);
        auto start = threadTime();
        a.SaveWhatChanged();
        saving = std::min(saving, threadTime() - start);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(Wrote("tkbprg3.dat"));
        start = threadTime();
        std::vector<KeptFile> files = WorkingStoreFiles(a.State);
        files.push_back({dir / GEUserFileName, UserGEFileBytes(set), {}, false});
        making = std::min(making, threadTime() - start);
        for (const KeptFile& f : files) {
            if (fs::exists(f.path) || f.path.filename() != GEUserFileName) {
                EXPECT_TRUE(FileBytes(f.path) == f.bytes) << f.path;
            }
        }
    }
    EXPECT_LT(saving, making) << "the window thread spent " << saving.count() << " ns on a save, making the files "
                                  << making.count() << " ns";
    EXPECT_TRUE(messages.empty());
}

// What changes the working set with no input of the user's after it (the open
// dialog answered at once, a send from the Bank Manager, a library's Auto write)
// is written a moment later all the same.
TEST_F(KeptFilesTest, WhatALoadOrASendBringsIsWrittenWithNoInputAfterIt) {
    Application& a = Start();
    Touch();
    ASSERT_TRUE(Settle());
    const Bytes bank = NamedCombiBank("Loaded ");
    PutFile(dir / "loaded.kcb", bank);
    chosen = QString::fromStdString((dir / "loaded.kcb").string());
    BankSet managed;
    ASSERT_TRUE(StoreCombiBank(managed, 0, NamedCombiBank("Managed ")).stored);
    managed.CmbBankPresent[0] = true;
    Bytes record = a.State.WorkingSet.PrgData[1][3];
    record.put(1, Bytes::fromText("Auto written    "));
    struct Case {
        const char* what;
        std::function<bool()> change;
        const char* file;
        Bytes want;
    };
    const Case cases[] = {
        {"a combination bank loaded into bank B", [&] { return a.AskLoadWorkingPart(1, FileKind::LoadCombiBank); },
         "tkbcmb1.dat", bank},
        {"the Bank Manager's bank sent to bank E",
         [&] { return MoveSetPartToWorking(a.State, managed, FileKind::SaveCombiBank, 0, 4, {}); }, "tkbcmb4.dat",
         NamedCombiBank("Managed ")},
        {"a library program written to B004",
         [&] {
             a.State.CurPrgBank = 1;
             a.State.CurPrgNo = 3;
             SendLibraryRecord(a.State, a.Midi->Transmit, SoundKind::Program, record, true);
             return a.State.WorkingSet.PrgData[1][3] == record;
         },
         "tkbprg1.dat", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.change());
        ASSERT_TRUE(WaitForWrite(c.file));
        ASSERT_TRUE(Settle());
        if (!c.want.empty()) {
            EXPECT_EQ(FileBytes(dir / c.file), c.want);
        }
    }
    EXPECT_EQ(FileBytes(dir / "tkbprg1.dat").mid(3 * 812 + 1, 812), record);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A change that reaches the window from another thread, on a path that tells
// nobody it changed anything, is written a moment later all the same.
TEST_F(KeptFilesTest, AChangeOnAPathThatTellsNobodyIsWrittenToo) {
    Application& a = Start();
    Touch();
    ASSERT_TRUE(Settle());
    ForgetWrites();
    std::thread other([&] {
        QMetaObject::invokeMethod(
            a.Window.get(), [&] { a.State.WorkingSet.CmbData[3][7].set(1, 'Q'); }, Qt::QueuedConnection);
    });
    other.join();
    ASSERT_TRUE(WaitForWrite("tkbcmb3.dat"));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Written(), std::vector<std::string>{"tkbcmb3.dat"});
    EXPECT_EQ(FileBytes(dir / "tkbcmb3.dat"), JoinBankSlots(a.State.WorkingSet.CmbData[3]));
}

// Input that never stops for long does not put the save off for ever.
TEST_F(KeptFilesTest, SteadyInputStillSavesByTheLatestTime) {
    Application& a = Start(true, 300ms, 800ms);
    a.State.WorkingSet.CmbData[2][9].set(1, 'S');
    const auto until = std::chrono::steady_clock::now() + 3s;
    while (!Wrote("tkbcmb2.dat") && std::chrono::steady_clock::now() < until) {
        Touch();
        QTest::qWait(50);
    }
    EXPECT_TRUE(Wrote("tkbcmb2.dat")) << "still not written after 3 s of input every 50 ms";
}

// A slow disk (each write held 300 ms, as a USB stick's fsync) never holds up
// the window: a key pressed while a bank and the global block are being written
// is answered at once, and both files still reach the disk, in order.
TEST_F(KeptFilesTest, TheWindowAnswersWhileASlowDiskIsWritten) {
    Application& a = Start();
    Touch();
    ASSERT_TRUE(Settle());
    ForgetWrites();
    std::atomic<int> held{0};
    std::atomic<bool> holding{false};
    hold = [&](const std::string& name) {
        if (name != "tkbprg2.dat" && name != "tkbglb.dat") return;
        holding = true;
        ++held;
        std::this_thread::sleep_for(300ms);
        holding = false;
    };
    a.State.WorkingSet.PrgData[2][40].set(1, 'S');
    a.State.WorkingSet.GlobalData.set(9, 3);
    Touch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, 5000));
    // A key let go in the main window, and the time until the window has taken it.
    bool answered = false, answeredWhileHeld = false;
    const auto pressed = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration took{};
    QMetaObject::invokeMethod(
        a.Window.get(),
        [&] {
            Touch();
            took = std::chrono::steady_clock::now() - pressed;
            answeredWhileHeld = holding;
            answered = true;
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 5000));
    EXPECT_TRUE(answeredWhileHeld) << "the key waited for the disk";
    EXPECT_LT(took, 300ms) << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(held.load(), 2);
    EXPECT_EQ(Written(), (std::vector<std::string>{"tkbprg2.dat", "tkbglb.dat"}));
    EXPECT_EQ(FileBytes(dir / "tkbglb.dat"), a.State.WorkingSet.GlobalData);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A failing save is told once, tried again after the next change, and told
// again only when it fails anew after a save that worked; the old file stays.
TEST_F(KeptFilesTest, AFailedSaveIsToldOnceAndTriedAgainAfterTheNextChange) {
    Application& a = Start();
    const Bytes before = NamedCombiBank("Before ");
    PutFile(dir / "tkbcmb0.dat", before);
    BankSet& set = a.State.WorkingSet;
    Fail({"tkbcmb0.dat"});
    const auto change = [&](char c) {
        set.CmbData[0][3].set(1, c);
        Touch();
    };
    change('1');
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, 5000));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Could not save tkbcmb0.dat"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("saves again after the next change"), std::string::npos) << messages[0];
    change('2');
    ASSERT_TRUE(Settle());
    EXPECT_EQ(messages.size(), 1u) << "told once";
    EXPECT_EQ(FileBytes(dir / "tkbcmb0.dat"), before);

    Fail({});
    change('3');
    ASSERT_TRUE(WaitForWrite("tkbcmb0.dat"));
    EXPECT_EQ(FileBytes(dir / "tkbcmb0.dat"), JoinBankSlots(set.CmbData[0]));
    Fail({"tkbcmb0.dat"});
    change('4');
    EXPECT_TRUE(QTest::qWaitFor([&] { return messages.size() == 2; }, 5000)) << "told again";
}

// A program the instrument writes into a slot reaches its file with no input
// from the user.
TEST_F(KeptFilesTest, WhatTheInstrumentSendsIsWrittenToo) {
    Application::Options o;
    o.DataDir = dir;
    o.Quiet = true;
    o.SaveQuiet = 40ms;
    o.MakeMidi = [](AppState& state, StatusSink& status) {
        return std::make_unique<MidiRoad>(state, status, std::make_unique<LoopbackMidiIn>(),
                                          std::make_unique<LoopbackMidiIn>(KeyboardInTag),
                                          std::make_unique<LoopbackMidi>());
    };
    o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
    app = std::make_unique<Application>(std::move(o));
    app->Main(false);
    for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
    Bytes program = app->State.WorkingSet.PrgData[3][17];
    program.put(1, Bytes::fromText("From the Karma  "));
    static_cast<LoopbackMidiIn&>(app->Midi->In()).Inject(BuildProgramToSlot(app->State.SysExHeader(), program, 3, 17));
    ASSERT_TRUE(QTest::qWaitFor([&] { return FileBytes(dir / "tkbprg3.dat").size() == 103936; }, 5000));
    EXPECT_EQ(FileBytes(dir / "tkbprg3.dat").mid(17 * 812 + 1, 812), program);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

#ifdef VELMORAY_EDITOR_UNTIL_KILLED
// A bank loaded, then kill -9 a few seconds later: the next start shows it.
TEST_F(KeptFilesTest, ABankLoadedSurvivesAKillAFewSecondsLater) {
    const Bytes bank = NamedCombiBank("Kept ");
    const fs::path file = dir / "loaded.kcb";
    PutFile(file, bank);
    QProcess editor;
    editor.start(VELMORAY_EDITOR_UNTIL_KILLED, {QString::fromStdString(dir.string()), QString::fromStdString(file.string())});
    ASSERT_TRUE(editor.waitForStarted(10000));
    QByteArray out;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!out.contains("loaded") && std::chrono::steady_clock::now() < until) {
        editor.waitForReadyRead(200);
        out += editor.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("loaded")) << out.toStdString() << editor.readAllStandardError().toStdString();
    std::this_thread::sleep_for(5s);
    ASSERT_EQ(::kill(static_cast<pid_t>(editor.processId()), SIGKILL), 0);
    ASSERT_TRUE(editor.waitForFinished(10000));
    EXPECT_EQ(editor.exitStatus(), QProcess::CrashExit);

    Application& a = Start();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(JoinBankSlots(a.State.WorkingSet.CmbData[0]), bank);
    auto* banks = qobject_cast<BankWindow*>(a.Window->Windows().Get("BANKS_Cmb"));
    ASSERT_NE(banks, nullptr);
    EXPECT_EQ(banks->PrGrid[0]->item(9, 1)->text(), "Kept 9          ");
    EXPECT_EQ(banks->PrGrid[0]->item(127, 1)->text(), "Kept 127        ");
}
#endif

// ---- The close ----------------------------------------------------------------

namespace {

// Answers each question of a failed close as `answer` says (given the box and
// how many came before it) and keeps the texts they showed.
struct ExitQuestions {
    explicit ExitQuestions(std::function<void(SaveFailed&, int)> answer) : answer_(std::move(answer)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<SaveFailed*>(QApplication::activeModalWidget());
            if (!box || box == last_) return;
            last_ = box;
            texts.push_back(box->Files->toPlainText().toStdString());
            answer_(*box, static_cast<int>(texts.size()) - 1);
        });
        poll_.start(10);
    }
    std::vector<std::string> texts;

private:
    std::function<void(SaveFailed&, int)> answer_;
    QTimer poll_;
    QPointer<SaveFailed> last_;
};

}  // namespace

// The disk is full at exit: the question names what failed; once there is room
// "Try Again" saves it and the editor ends with nothing more to tell.
TEST_F(KeptFilesTest, AFailedSaveAtExitIsAskedAndTryAgainSavesIt) {
    Application& a = Start(false);
    a.State.WorkingSet.DrumKits[0].set(1, 'D');
    Fail({"velmoray.ini", "tkbprg0.dat", "tkbdrk.dat"});
    ExitQuestions questions([&](SaveFailed& box, int) {
        Fail({});  // room was made
        QTest::mouseClick(box.TryAgain, Qt::LeftButton);
    });
    a.Window->close();
    EXPECT_TRUE(a.Ended());
    ASSERT_EQ(questions.texts.size(), 1u);
    for (const char* name : {"velmoray.ini", "tkbprg0.dat", "tkbdrk.dat"})
        EXPECT_NE(questions.texts[0].find(std::string("Could not save ") + name), std::string::npos) << name;
    EXPECT_EQ(questions.texts[0].find("tkbprg1.dat"), std::string::npos) << "only what failed";
    for (const char* name : {"velmoray.ini", "tkbprg0.dat", "tkbdrk.dat"}) EXPECT_TRUE(fs::exists(dir / name)) << name;
    EXPECT_EQ(FileBytes(dir / "tkbdrk.dat"), JoinUserDrumKits(a.State.WorkingSet));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(a.Problems().empty());
}

// Esc and Enter both try again; only "Close Without Saving" drops the file, and
// the run then ends with it as a problem without telling it a second time.
TEST_F(KeptFilesTest, OnlyCloseWithoutSavingDropsWhatCouldNotBeSaved) {
    Application& a = Start(false);
    Fail({"tkbcmb3.dat"});
    ExitQuestions questions([](SaveFailed& box, int n) {
        if (n == 0) QTest::keyClick(&box, Qt::Key_Escape);
        else if (n == 1) QTest::keyClick(&box, Qt::Key_Return);
        else QTest::mouseClick(box.CloseWithoutSaving, Qt::LeftButton);
    });
    a.Window->close();
    EXPECT_TRUE(a.Ended());
    EXPECT_EQ(questions.texts.size(), 3u);
    EXPECT_FALSE(fs::exists(dir / "tkbcmb3.dat"));
    EXPECT_TRUE(fs::exists(dir / "tkbcmb4.dat")) << "what could be saved was saved";
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(a.Problems().size(), 1u);
    EXPECT_NE(a.Problems()[0].find("tkbcmb3.dat"), std::string::npos);
}

// SIGTERM while the question is up: nobody answers it, so the close goes on
// without the file and its closing line names what was left unsaved.
TEST_F(KeptFilesTest, ASignalWhileTheQuestionIsUpClosesAndNamesWhatWasLeft) {
    Application& a = Start(false);
    Fail({"tkbprg2.dat"});
    ExitQuestions questions([&](SaveFailed&, int) { a.CloseOnSignal(SIGTERM); });
    a.Window->close();
    EXPECT_TRUE(a.Ended());
    EXPECT_EQ(questions.texts.size(), 1u);
    ASSERT_EQ(a.LeftUnsaved().size(), 1u);
    EXPECT_NE(a.LeftUnsaved()[0].find("Could not save tkbprg2.dat"), std::string::npos);
}

// A data folder the editor cannot write in is told when the main window shows.
TEST_F(KeptFilesTest, ADataFolderThatCannotBeWrittenIsToldAtStartUp) {
    // Permissions do not hold for root: /proc takes no new files either.
    const fs::path folder = ::geteuid() == 0 ? fs::path("/proc") : dir / "read-only";
    if (folder != "/proc") {
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    EXPECT_NE(DataDirWriteProblem(folder), "");
    EXPECT_EQ(DataDirWriteProblem(dir), "");
    Application::Options o;
    o.DataDir = folder;
    o.Quiet = true;
    o.MakeMidi = MidiRoad::WithoutPorts;
    o.Write = [](const fs::path&, const Bytes&) { return WriteResult{true, {}}; };
    o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
    app = std::make_unique<Application>(std::move(o));
    app->Main(false);
    for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("The data folder " + folder.string() + " cannot be written"), std::string::npos)
        << messages[0];
    app.reset();
    if (folder != "/proc") fs::permissions(folder, fs::perms::owner_all);
}

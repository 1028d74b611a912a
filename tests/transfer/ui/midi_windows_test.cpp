/*
 * Drives the MIDI Setup, Receive, Transmit and drum-kit windows with simulated clicks and compares
 * the bytes a fake instrument hears and the state the editor ends with. A rig joins the road, the
 * settings, the drum model and a window registry. The tests open job windows through the rig's
 * jobs, find them again by registered name, and click. Nothing runs on a real port or thread, so a
 * test must pump the exchange itself: Process drains input and queued changes, and RunTransmit
 * also fires the interval timer. With Answers off the instrument stays silent, and a test can then
 * hand in replies one at a time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "global/drum_bindings.h"
#include "global/drum_kit.h"
#include "global/drum_kit_model.h"
#include "karma/ge_defs.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"
#include "widgets/controls.h"
#include "widgets/message_boxes.h"
#include "widgets/settings.h"
#include "widgets/window_registry.h"
#include "transfer/midi_road.h"
#include "transfer/receive_fakes.h"
#include "transfer/road_rig.h"
#include "transfer/ui/bulk_windows.h"
#include "transfer/ui/midi_io.h"
#include "transfer/ui/rpq.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// The editor's MIDI side on the simulated instrument, with the MIDI windows
// registered as the composition root registers them.
struct WindowsRig : RoadRig {
    Settings settings;
    std::vector<std::string> messages;
    std::vector<std::size_t> heardAtMessage;  // what the instrument had heard when each message showed
    RecordingKitStore kitStore;
    std::unique_ptr<TransmitDrumSender> drumSender;
    DrumState drumState;
    // Declared after the sender, the drum state and the kit store because it holds pointers or
    // references to them. Members are destroyed in reverse order, so the model goes first.
    std::unique_ptr<DrumKitModel> drums;
    WindowRegistry registry;
    std::unique_ptr<BulkWindows> jobs;
    std::unique_ptr<QWidget> owner = std::make_unique<QWidget>();

    WindowsRig() {
        // Reports success and writes nothing, so a receive job that saves its data leaves no file
        // on the disk.
        road->Receive.WriteFile = [](const std::filesystem::path&, const Bytes&) { return WriteResult{true, ""}; };
        drumSender = std::make_unique<TransmitDrumSender>(road->Transmit);
        drums = std::make_unique<DrumKitModel>(state, drumState,
                                               DrumLinks{drumSender.get(), &kitStore, nullptr, &road->BulkRx});
        road->Receive.Links.Drums = drums.get();
        // The sender gets a pointer to the intervals, not a copy. A test may therefore change
        // settings.TransmitIntervals after the rig is built and the next run still uses the new
        // values.
        road->BulkTx.Intervals = &settings.TransmitIntervals;
        BankSet& set = state.WorkingSet;
        // Kits and GEs carry their index in the name and in the fill, so a record stored or sent
        // under the wrong number shows up in a comparison.
        for (int k = 0; k <= LastUserKit; ++k) set.DrumKits[k] = FakeRecord(DrumKitSize, "MY KIT " + std::to_string(k), k);
        for (int g = FirstUserGE; g <= LastUserGE; ++g) {
            set.GEData[g] = FakeRecord(GEDefSize, "MY GE " + std::to_string(g), g);
            // The name list is filled from the records themselves, so both agree. The Transmit
            // window's status text is later checked against GENames, not against GEData.
            set.GENames[g] = set.GEData[g].text(1, GENameSize);
        }
        for (int b = 0; b < CmbBankCount; ++b)
            for (int s = 0; s < SlotsPerBank; ++s) set.CmbData[b][s] = FakeCombi("MINE", s);

        // The factories run when a window is first wanted, not here. Each one passes the owner
        // widget as parent, which is why the destructor can take down whatever windows are left by
        // resetting that one pointer.
        registry.AddFactory("M_REC", [this] { return new M_REC(road->BulkRx, owner.get()); });
        registry.AddFactory("M_TRN", [this] { return new M_TRN(road->BulkTx, owner.get()); });
        registry.AddFactory("RPQ", [this] {
            RPQLinks links;
            links.State = &state;
            links.Midi = road.get();
            links.ShowMessage = [this](const std::string& t) { tell(t); };
            return new RPQ(links, owner.get());
        });
        // Without this link the request popup would stay up after its kit arrived, since the
        // receiving side knows nothing of windows and can only call this hook.
        road->BulkRx.CloseRequestWindow = [this] { registry.HideIfOpen("RPQ"); };
        jobs = std::make_unique<BulkWindows>(registry, *road);
    }
    ~WindowsRig() {
        owner.reset();  // the windows go before the MIDI side
    }

    // Both lists grow together, so the same index gives a message and the number of MIDI messages
    // sent before it. A test can then prove an order: a count of 1 beside a warning means that one
    // message had gone out when the user saw it.
    void tell(const std::string& text) {
        messages.push_back(text);
        heardAtMessage.push_back(karma->Heard.size());
    }

    // Builds the setup window directly, outside the registry, and gives it to the caller. The
    // links point into the rig, so the window has to be destroyed before it; the tests get this by
    // declaring the window after the rig.
    std::unique_ptr<MIDI_IO> Setup() {
        MidiSetupLinks links;
        links.State = &state;
        links.SettingsFile = &settings;
        links.Midi = road.get();
        links.ShowMessage = [this](const std::string& t) { tell(t); };
        return std::make_unique<MIDI_IO>(links);
    }

    // The window thread: queued events, the instrument's input, the queued changes.
    void Process() {
        // Handling input can post new Qt events, and those can cause more input, so the whole
        // cycle runs four times. In the inner loop the || stops at the first call that did
        // something: parameter ticks run only once the input is empty, and the loop ends when all
        // three return 0.
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::processEvents();
            while (road->OnInstrumentInput() > 0 || road->ParTmrTick() > 0 || road->DmParTmrTick() > 0) {
            }
        }
    }

    template <class W>
    W* Window(const char* name) {
        // Gives null when the name is not registered, when no widget exists under it at the
        // moment, or when the widget is of another class. Callers look the window up again after
        // events have run, since it may be gone by then.
        const RegisteredWindow* entry = registry.Find(name);
        return entry ? qobject_cast<W*>(entry->widget.data()) : nullptr;
    }

    // Runs the Transmit window's timer and the instrument's answers until the window goes.
    void RunTransmit() {
        // Calls the timer's handler by hand, so a run of hundreds of records does not wait out its
        // real pauses. When the timer is not running, as when replies set the pace, Process alone
        // moves the run on. The bound turns a run that never ends into a failed test instead of a
        // hang.
        for (int guard = 0; guard < 100000; ++guard) {
            Process();
            M_TRN* w = Window<M_TRN>("M_TRN");
            if (!w || !w->isVisible()) return;
            if (w->TimerTrn->isActive()) w->TimerTrn_Timer();
        }
        FAIL() << "the Transmit window stayed open";
    }

    Bytes H() const { return state.SysExHeader(); }
};

void ShowActive(QWidget* w) {
    w->show();
    w->activateWindow();
    // A fatal assertion leaves just this helper, not the test that called it, so the caller
    // carries on even when the window did not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
}

// Closes `window`, answering the question it puts up with button `button`
// (0 Cancel, 1 OK) after doing `meanwhile`; returns the question's text.
std::string CloseAnswering(QWidget* window, int button, const std::function<void()>& meanwhile = {}) {
    QString asked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<MsOK*>(QApplication::activeModalWidget());
        // The text doubles as the mark that the question was answered. It is stored before
        // `meanwhile` runs, because that callback may process events and let the timer fire again;
        // a second pass then returns here.
        if (!box || !asked.isEmpty()) return;
        asked = box->label->text();
        if (meanwhile) meanwhile();
        box->cmdOK[static_cast<std::size_t>(button)]->click();
    });
    // The timer has to run before close() is called: close() does not return while the modal
    // question is up, and the answer comes from inside the question's own event loop. If no
    // question appears, close() returns at once and the result is an empty string.
    answer.start(5);
    window->close();
    return asked.toStdString();
}

}  // namespace

// ---- MIDI Setup ------------------------------------------------------------------------------

TEST(MidiSetupWindow, TheInstrumentsIdentityTakesItsGlobalChannelAtOnce) {
    WindowsRig rig;
    // Channels count from 0 inside and from 1 on the screen: 2 here becomes 0x30 + 2 = 0x32 in the
    // header and "3" on the label.
    rig.karma->GlobalChannel = 2;
    auto w = rig.Setup();
    EXPECT_EQ(w->windowTitle(), " Midi Setup ");
    ShowActive(w.get());
    // Activation asks who is there.
    ASSERT_FALSE(rig.karma->Heard.empty());
    // The standard MIDI identity request. Its third byte, 0x7F, addresses every device, which is
    // needed because the instrument's channel is not known yet.
    EXPECT_EQ(rig.karma->Heard[0], (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    rig.Process();
    EXPECT_EQ(rig.state.GlobalChannel, 2);
    EXPECT_EQ(rig.state.SysExHeader(), (Bytes{0xF0, 0x42, 0x32, 0x5D}));
    EXPECT_EQ(w->GLOBAL_LABEL->text(), "3");
    EXPECT_EQ(w->windowTitle(), "KORG KARMA  / System No.1 / Version 2");
    EXPECT_TRUE(rig.messages.empty());
    // The request for the global data must already carry 0x32. This shows that the channel from
    // the identity reply was taken before the request was built.
    const std::vector<Bytes> heard = rig.karma->HeardSysex();
    EXPECT_NE(std::find(heard.begin(), heard.end(), Bytes{0xF0, 0x42, 0x32, 0x5D, 0x0E, 0x00, 0xF7}), heard.end());
    // The instrument's global data came back and was taken with the new header.
    EXPECT_EQ(rig.state.WorkingSet.GlobalData, rig.karma->Global);
}

TEST(MidiSetupWindow, AnOlderOsIsWarnedAboutBeforeTheGlobalDataIsAskedFor) {
    WindowsRig rig;
    rig.karma->OsVersion = 1;
    auto w = rig.Setup();
    w->PollKarma();
    rig.Process();
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0], OsWarningText(1, "www.korg.com", "your Korg dealer"));
    EXPECT_EQ(rig.heardAtMessage[0], 1u);  // only the inquiry so far
    // The warning does not end the exchange: the global data is still asked for afterwards, and
    // the title names the old version.
    ASSERT_GE(rig.karma->Heard.size(), 2u);
    EXPECT_EQ(rig.karma->Heard[1], (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x0E, 0x00, 0xF7}));
    EXPECT_EQ(w->windowTitle(), "KORG KARMA  / System No.1 / Version 1");
}

// An identity reply is known by its function byte, not by its length: a KARMA
// that sends a byte or two more than the usual fifteen is identified as well.
TEST(MidiSetupWindow, AnIdentityReplyWithMoreBytesIsReadAsTheUsualOne) {
    // The third byte, 03, is the channel, hence header byte 0x33 and the label "4". The 01 and 02
    // further on give "System No.1 / Version 2". The longer replies add their zeros just before
    // F7, so these positions stay where they are at 15, 16 and 17 bytes.
    const Bytes usual = Bytes::fromHex("F0 7E 03 06 02 42 5D 00 00 00 01 00 02 00 F7");
    const Bytes longer = Bytes::fromHex("F0 7E 03 06 02 42 5D 00 00 00 01 00 02 00 00 F7");
    const Bytes longest = Bytes::fromHex("F0 7E 03 06 02 42 5D 00 00 00 01 00 02 00 00 00 F7");
    for (const Bytes& reply : {usual, longer, longest}) {
        SCOPED_TRACE(reply.size());
        WindowsRig rig;
        auto w = rig.Setup();
        rig.karma->Send(reply);
        rig.Process();
        EXPECT_EQ(w->windowTitle(), "KORG KARMA  / System No.1 / Version 2");
        EXPECT_EQ(rig.state.GlobalChannel, 3);
        EXPECT_EQ(w->GLOBAL_LABEL->text(), "4");
        EXPECT_TRUE(rig.messages.empty());
        // The global data is asked for on the instrument's channel.
        const std::vector<Bytes> heard = rig.karma->HeardSysex();
        EXPECT_NE(std::find(heard.begin(), heard.end(), Bytes{0xF0, 0x42, 0x33, 0x5D, 0x0E, 0x00, 0xF7}), heard.end());
    }
}

TEST(MidiSetupWindow, AnotherMakerIsUnknownKeepsTheChannelAndTheTestRefusesToRun) {
    WindowsRig rig;
    rig.state.GlobalChannel = 4;
    auto w = rig.Setup();
    // Differs from a known reply in the maker byte, 0x41 in place of 0x42. It also names channel
    // 2, so a channel still at 4 afterwards proves that the reply's channel was ignored.
    rig.karma->Send(Bytes{0xF0, 0x7E, 0x02, 0x06, 0x02, 0x41, 0x5D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7});
    rig.Process();
    EXPECT_EQ(w->windowTitle(), "Device Unknown");
    EXPECT_EQ(rig.state.GlobalChannel, 4);
    // The window was never shown, so no inquiry was sent on activation. The one message heard is
    // the request for global data, still on channel 4 (0x34).
    ASSERT_EQ(rig.karma->Heard.size(), 1u);
    EXPECT_EQ(rig.karma->Heard[0], (Bytes{0xF0, 0x42, 0x34, 0x5D, 0x0E, 0x00, 0xF7}));

    // With an unknown device the click reports at once: no test message goes out and the timer
    // does not start.
    QTest::mouseClick(w->SSTest, Qt::LeftButton);
    EXPECT_EQ(rig.karma->Heard.size(), 1u);
    EXPECT_FALSE(w->TestTimer->isActive());
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0],
              "There is NO MIDI COMMUNICATION\n1).Check if you selected right Midi IN/OUT interface Karma is ON \n"
              "2).Check cables.\n");
}

TEST(MidiSetupWindow, TheTestReportsWithinHalfASecond) {
    for (const bool answers : {true, false}) {
        WindowsRig rig;
        rig.karma->GlobalChannel = 5;
        auto w = rig.Setup();
        w->PollKarma();
        rig.Process();
        ASSERT_TRUE(w->windowTitle().startsWith("KORG KAR"));
        // Switched after the instrument has been identified. Were it silent from the start, the
        // title would not begin with "KORG KAR" and the second pass would not reach the
        // half-second test at all.
        rig.karma->Answers = answers;
        rig.karma->Heard.clear();
        QTest::mouseClick(w->SSTest, Qt::LeftButton);
        ASSERT_EQ(rig.karma->Heard.size(), 1u);
        EXPECT_EQ(rig.karma->Heard[0], (Bytes{0xF0, 0x42, 0x35, 0x5D, 0x12, 0xF7}));
        // In the first pass the reply is already taken in here, yet no message may show. The
        // verdict is given when the timer ends, not when the reply comes.
        rig.Process();
        EXPECT_TRUE(rig.messages.empty()) << "nothing before the half second is over";
        EXPECT_EQ(w->TestTimer->interval(), 500);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->TestTimer->isActive(); }, 2000));
        if (answers) {
            EXPECT_EQ(rig.messages, std::vector<std::string>{"MIDI COMMUNICATION AND GLOBAL SETTINGS OK!"});
        } else {
            ASSERT_EQ(rig.messages.size(), 2u);
            EXPECT_EQ(rig.messages[0],
                      "Check: Exclusive Filter settings:\nPress GLOBAL > MENU > F2 (MIDI) > F8 (OPEN)\n"
                      "Make sure Midi Filter EXCLUSIVE is checked!\n");
            EXPECT_EQ(rig.messages[1],
                      "Use F8 (UTITITY) to WRITE GLOBAL SETTINGS.\nNote: If you use PRELOAD PCG \n"
                      "Filter EXCLUSIVE setting may be reset to OFF.\n");
        }
        // The test's Tag must be empty again after success and after failure, or a later test
        // would start with an old result.
        EXPECT_TRUE(w->Test().Tag.empty());
    }
}

TEST(MidiSetupWindow, TheBoxesKeepTheirOptions) {
    WindowsRig rig;
    // Set before the window is made, because the boxes take their first state from the settings.
    rig.settings.LocalThru = 1;
    rig.settings.MossBoard = 0;
    auto w = rig.Setup();
    EXPECT_TRUE(w->LocalCheck->isChecked());
    EXPECT_FALSE(w->Check3->isChecked());
    w->show();
    QTest::mouseClick(w->Check3, Qt::LeftButton);
    // A click has to reach two places: the running MIDI side, so that it works at once, and the
    // settings, so that it is kept.
    EXPECT_TRUE(rig.road->Rx.MossBoard);
    EXPECT_EQ(rig.settings.MossBoard, 1);
    QTest::mouseClick(w->LocalCheck, Qt::LeftButton);
    EXPECT_EQ(rig.road->Input.Options.LocalThru, 0);
    EXPECT_EQ(rig.settings.LocalThru, 0);
    QTest::mouseClick(w->Check1, Qt::LeftButton);
    QTest::mouseClick(w->Check2, Qt::LeftButton);
    EXPECT_TRUE(rig.road->Input.Options.KbdChannelThru);
    EXPECT_TRUE(rig.road->Input.Options.KbdStatusBar);
    EXPECT_EQ(w->Label4->text(), "IMPORTANT:\n Global Settings [MIDI page] must be set to: PRG=ENA and  EXC=ENA");
    // "Close" hides the window and tells the bank window whether bank F is offered.
    std::vector<bool> told;
    MidiSetupLinks links;
    links.State = &rig.state;
    links.SettingsFile = &rig.settings;
    links.Midi = rig.road.get();
    links.MossBankShown = [&](bool on) { told.push_back(on); };
    MIDI_IO w2(links);
    w2.show();
    QTest::mouseClick(w2.welcl, Qt::LeftButton);
    EXPECT_FALSE(w2.isVisible());
    EXPECT_EQ(told, std::vector<bool>{true});
    // Esc acts as "Close".
    rig.road->Rx.MossBoard = false;
    w2.show();
    QTest::keyClick(&w2, Qt::Key_Escape);
    EXPECT_FALSE(w2.isVisible());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

// ---- Receive ---------------------------------------------------------------------------------

TEST(ReceiveWindow, StartAsksForTheJobsFirstRecord) {
    struct Case {
        int job, bank;
        int maximum;
        std::string status;
        Bytes request;
    };
    // The maximum is the number of records in the job: 64 kits, 320 GEs or 128 programs. Numbers
    // above 127 travel as two 7-bit bytes, so the first user GE, 1190 = 9 * 128 + 38, is sent as
    // 0x09 0x26. A bank is sent as 0x20 plus its index, so bank C (2) gives 0x22.
    const std::vector<Case> cases = {
        {269, 0, 64, "Requesting User Drum Kits... ", {0x0D, 0x01, 0x00, 0x00, 0xF7}},
        {58, 0, 320, "Requesting GE User Banks ", {0x3A, 0x00, 0x09, 0x26, 0x00, 0xF7}},
        {28, 2, 128, "Requesting Program Bank C", {0x1C, 0x22, 0x00, 0x00, 0xF7}},
    };
    for (const Case& c : cases) {
        WindowsRig rig;
        // A silent instrument holds the job at its first request, which lets the test read the
        // opening status and expect exactly one message.
        rig.karma->Answers = false;
        rig.jobs->Receive(c.job, c.bank);
        M_REC* w = rig.Window<M_REC>("M_REC");
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), "Receive");
        EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
        QTest::mouseClick(w->StartCom, Qt::LeftButton);
        EXPECT_EQ(w->PBar->maximum(), c.maximum) << c.job;
        EXPECT_EQ(w->Stat->text().toStdString(), c.status);
        ASSERT_EQ(rig.karma->Heard.size(), 1u);
        EXPECT_EQ(rig.karma->Heard[0], rig.H() + c.request) << c.job;
        w->close();
    }
}

TEST(ReceiveWindow, ABankArrivesAndTheWindowCloses) {
    WindowsRig rig;
    rig.jobs->Receive(29, 3);
    // A guarded pointer, because closing may delete the window. The check below accepts both a
    // deleted window and a hidden one.
    QPointer<M_REC> w = rig.Window<M_REC>("M_REC");
    QTest::mouseClick(w->StartCom, Qt::LeftButton);
    EXPECT_EQ(w->Stat->text(), "Requesting Combi Bank D");
    // One call brings the whole bank over, since Process goes on as long as the instrument's
    // answers keep arriving.
    rig.Process();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    for (int s = 0; s < SlotsPerBank; ++s) ASSERT_EQ(rig.state.WorkingSet.CmbData[3][s], rig.karma->Combis[3][s]);
    EXPECT_FALSE(rig.road->BulkRx.BulkReceiveOn());
}

TEST(ReceiveWindow, ASilentInstrumentLeavesTheStatusAndStartAsksAgain) {
    WindowsRig rig;
    rig.karma->Answers = false;
    rig.jobs->Receive(28, 2);
    M_REC* w = rig.Window<M_REC>("M_REC");
    QTest::mouseClick(w->StartCom, Qt::LeftButton);
    rig.Process();
    EXPECT_EQ(w->Stat->text(), "Requesting Program Bank C");
    EXPECT_TRUE(w->isVisible());
    // A second Start with nothing received repeats the same request byte for byte, so a lost
    // answer can be made good without opening the window again.
    QTest::mouseClick(w->StartCom, Qt::LeftButton);
    ASSERT_EQ(rig.karma->Heard.size(), 2u);
    EXPECT_EQ(rig.karma->Heard[1], rig.karma->Heard[0]);
    // Closing the window ends the job.
    w->close();
    EXPECT_FALSE(rig.road->BulkRx.BulkReceiveOn());
}

// ---- Transmit ---------------------------------------------------------------------------------

TEST(TransmitWindow, IntervalRowsShowAndStoreThePauses) {
    WindowsRig rig;
    // A 0 stands for "not set" and is shown as that row's default: 150 ms for combinations, 1500
    // ms for drum kits, 300 ms for patterns. The scroll bars count in steps of 50 ms, so 300 ms is
    // position 6.
    rig.settings.TransmitIntervals = {300, 0, 0, 0};
    rig.jobs->Transmit(113);
    M_TRN* w = rig.Window<M_TRN>("M_TRN");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Transmit");
    EXPECT_FALSE(w->IntervalRowsBox->isVisible());
    const int shrunk = w->height();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(w->IntervalRowsBox->isVisible());
    EXPECT_GT(w->height(), shrunk);
    const char* captions[] = {"Programs", "Combinations", "Drum Kits", "Patterns"};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(w->Label1[r]->text(), captions[r]);
    EXPECT_EQ(w->HScroll1[0]->value(), 6);
    EXPECT_EQ(w->Tmpp[0]->text(), "300 mS");
    EXPECT_EQ(w->Tmpp[2]->text(), "1500 mS");
    EXPECT_EQ(w->Tmpp[1]->text(), "150 mS");
    EXPECT_EQ(rig.settings.TransmitIntervals[2], 0) << "showing a row stores nothing";

    // A click on the scroll bar's right arrow.
    QScrollBar* bar = w->HScroll1[3];
    // Three pixels inside the right edge lies on the arrow, so the bar moves one step: from the
    // default 6 to 7, which is 350 ms. Unlike showing the row, this stores the value.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, bar->height() / 2));
    EXPECT_EQ(w->Tmpp[3]->text(), "350 mS");
    EXPECT_EQ(rig.settings.TransmitIntervals[3], 350);
    QTest::mouseClick(w->DefPan[3], Qt::LeftButton);
    EXPECT_EQ(w->HScroll1[3]->value(), 6);
    EXPECT_EQ(rig.settings.TransmitIntervals[3], 300);
    EXPECT_EQ(w->DefPan[3]->toolTip(), "Set interval Default");

    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_FALSE(w->IntervalRowsBox->isVisible());
    w->close();
}

TEST(TransmitWindow, UserGEsGoOneByOneAndTheWindowCloses) {
    WindowsRig rig;
    rig.jobs->Transmit(113);
    QPointer<M_TRN> w = rig.Window<M_TRN>("M_TRN");
    QTest::mouseClick(w->StartCom, Qt::LeftButton);
    EXPECT_FALSE(w->DumpType->isEnabled());
    EXPECT_EQ(w->Stat->text(), Latin1(TransmitText("Transmitting Pattern: " + rig.state.WorkingSet.GENames[1190] + "...")));
    EXPECT_EQ(w->PBar->maximum(), 320);
    rig.RunTransmit();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    const std::vector<Bytes> heard = rig.karma->HeardSysex();
    ASSERT_EQ(heard.size(), 320u);
    for (int i = 0; i < 320; ++i) {
        const int ge = 1190 + i;
        // After the four header bytes and one function byte come four bytes that name the record.
        // The GE number is split into 7-bit halves: 1190 gives 9 and 38, and the last one, 1509,
        // gives 11 and 101.
        ASSERT_EQ(heard[i].mid(5, 4), (Bytes{0x71, 0x00, static_cast<std::uint8_t>(ge / 128),
                                             static_cast<std::uint8_t>(ge % 128)}))
            << ge;
    }
    EXPECT_FALSE(rig.road->Transmit.BulkTransmitOn);
}

TEST(TransmitWindow, SyncedCombinationBanksFollowTheInstrumentsReplies) {
    WindowsRig rig;
    rig.jobs->Transmit(29);
    QPointer<M_TRN> w = rig.Window<M_TRN>("M_TRN");
    // Ticks the sync option, which must happen before Start: the box is locked once a run has
    // begun. From then on replies, not pauses, release the next record.
    QTest::mouseClick(w->DumpType, Qt::LeftButton);
    QTest::mouseClick(w->StartCom, Qt::LeftButton);
    EXPECT_TRUE(rig.road->BulkTx.SyncToInstrument());
    rig.RunTransmit();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    const std::vector<Bytes> heard = rig.karma->HeardSysex();
    // Six banks of 128 combinations. The first record is bank byte 0x20, slot 0, and the last is
    // 0x25, slot 0x7F, so the banks go out in order and none is repeated.
    ASSERT_EQ(heard.size(), 768u);
    EXPECT_EQ(heard[0].mid(5, 4), (Bytes{0x73, 0x00, 0x20, 0x00}));
    EXPECT_EQ(heard[767].mid(5, 4), (Bytes{0x73, 0x00, 0x25, 0x7F}));
    EXPECT_EQ(rig.karma->Combis[5][127], rig.state.WorkingSet.CmbData[5][127]);
    EXPECT_FALSE(rig.road->BulkTx.SyncToInstrument());
}

// Closing the window while it sends asks first. Cancel lets the run go on; OK
// stops it, lowers the flags, and the status line names the first record not
// known taken (sent, its reply not come yet) and how many in all.
TEST(TransmitWindow, ClosingTheWindowWhileItSendsAsksAndTellsWhatWasNotSent) {
    WindowsRig rig;
    rig.karma->Answers = false;
    rig.jobs->Transmit(115, 2);
    QPointer<M_TRN> w = rig.Window<M_TRN>("M_TRN");
    QTest::mouseClick(w->DumpType, Qt::LeftButton);
    QTest::mouseClick(w->StartCom, Qt::LeftButton);
    ASSERT_EQ(rig.karma->Heard.size(), 1u);
    EXPECT_EQ(rig.karma->Heard[0].mid(5, 4), (Bytes{0x73, 0x00, 0x22, 0x00}));
    // The reply that confirms a record. With the instrument silent, the test sends it by hand, and
    // each one lets exactly one more record out.
    const Bytes reply = rig.H() + Bytes{0x23, 0xF7};

    const auto closeAnswering = [&](int button, const std::function<void()>& meanwhile = {}) {
        return CloseAnswering(w.data(), button, meanwhile);
    };

    const std::string asked = closeAnswering(0);
    // Slot names count from 1, so slot 0 of bank 2 is INT-C1. One of 128 records has gone out,
    // which leaves the 127 in the question.
    EXPECT_EQ(asked.rfind("Transmit is still sending: Combination INT-C1 ", 0), 0u) << asked;
    EXPECT_NE(asked.find(" and 127 more not sent yet."), std::string::npos) << asked;
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(rig.road->Transmit.BulkTransmitOn);
    rig.karma->Send(reply);
    rig.Process();
    ASSERT_EQ(rig.karma->Heard.size(), 2u);

    // Two records are out and one reply has come, so C1 is known taken and C2 is not. The note
    // starts at C2 and counts the 126 never sent: 2 + 126 = 128.
    closeAnswering(1);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_FALSE(rig.road->Transmit.BulkTransmitOn);
    EXPECT_FALSE(rig.road->BulkTx.SyncToInstrument());
    EXPECT_EQ(rig.status.StatA.rfind("Transmit stopped: Combination INT-C2 ", 0), 0u) << rig.status.StatA;
    EXPECT_TRUE(rig.status.StatA.ends_with(" and 126 more not sent")) << rig.status.StatA;
    rig.karma->Send(reply);
    rig.Process();
    EXPECT_EQ(rig.karma->Heard.size(), 2u);

    // The replies that come while the question is up wait for its answer:
    // after Cancel the last record goes, and its reply ends the run.
    rig.jobs->Transmit(115, 4);
    w = rig.Window<M_TRN>("M_TRN");
    QTest::mouseClick(w->DumpType, Qt::LeftButton);
    QTest::mouseClick(w->StartCom, Qt::LeftButton);
    // Start sent the first record and these 126 replies release 126 more, so 127 of bank E are
    // out. With the two from the earlier run the instrument has heard 129, which is 1 +
    // SlotsPerBank.
    for (int i = 1; i < SlotsPerBank - 1; ++i) {
        rig.karma->Send(reply);
        rig.Process();
    }
    ASSERT_EQ(rig.karma->Heard.size(), 1u + SlotsPerBank);
    const std::string last = closeAnswering(0, [&] {
        // Two replies arrive, but just one record awaits confirmation. The extra one must not
        // count for the last record, which goes out only after Cancel; the run therefore stays
        // open until another reply is sent below.
        for (int i = 0; i < 2; ++i) {
            rig.karma->Send(reply);
            rig.Process();
        }
    });
    EXPECT_EQ(last.rfind("Transmit is still sending: Combination INT-E127 ", 0), 0u) << last;
    EXPECT_EQ(rig.karma->Heard.size(), 2u + SlotsPerBank);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    rig.karma->Send(reply);
    rig.Process();
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    EXPECT_FALSE(rig.road->Transmit.BulkTransmitOn);
    EXPECT_EQ(rig.status.StatA.find("Transmit stopped"), std::string::npos) << rig.status.StatA;
}

// An instrument that answers each record (as the real one does): while the
// question whether to stop is up nothing more goes out, so the question names
// the last record sent (its reply had not come when it was asked) and the stop
// note, after the reply came, the record that really comes next; the answers
// and whatever else arrives after the stop leave the note in the status line.
TEST(TransmitWindow, TheRunWaitsForTheAnswerToStopAndTheInstrumentsRepliesKeepTheStopNote) {
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "Sync to Karma" : "paced by the intervals");
        WindowsRig rig;
        const Bytes reply = rig.H() + Bytes{0x23, 0xF7};
        // With "Sync to Karma" each reply is given by hand, one at a time;
        // otherwise the instrument answers every record at once.
        rig.karma->Answers = !sync;
        const auto step = [&] {
            if (sync) rig.karma->Send(reply);
            rig.Process();
        };
        rig.jobs->Transmit(115, 2);
        QPointer<M_TRN> w = rig.Window<M_TRN>("M_TRN");
        if (sync) QTest::mouseClick(w->DumpType, Qt::LeftButton);
        QTest::mouseClick(w->StartCom, Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            step();
            // In the paced mode the pause is cut short by hand. In the sync mode the timer is idle
            // and step() has already moved the run on.
            if (w->TimerTrn->isActive()) w->TimerTrn_Timer();
        }
        const std::size_t before = rig.karma->HeardSysex().size();
        ASSERT_GE(before, 3u);

        std::size_t whileAsked = 0;
        // The instrument's reply and the interval's timer meanwhile.
        const std::string asked = CloseAnswering(w.data(), 1, [&] {
            // Gives the run both of its reasons to continue, a reply and about half a second for
            // the interval timer. The number of records heard must still not change.
            for (int i = 0; i < 4; ++i) {
                step();
                QTest::qWait(120);
            }
            whileAsked = rig.karma->HeardSysex().size();
        });
        EXPECT_EQ(whileAsked, before);
        // Slots are named from 1, so the count of records sent is also the name of the last one.
        // With 4 sent, the question names C4, the note names C5, and 128 - 4 - 1 = 123 more are
        // left.
        const std::string last = "Combination INT-C" + std::to_string(before) + " ";
        const std::string next = "Combination INT-C" + std::to_string(before + 1) + " ";
        EXPECT_EQ(asked.rfind("Transmit is still sending: " + last, 0), 0u) << asked;
        EXPECT_EQ(rig.status.StatA.rfind("Transmit stopped: " + next, 0), 0u) << rig.status.StatA;
        EXPECT_TRUE(rig.status.StatA.ends_with(" and " + std::to_string(SlotsPerBank - before - 1) + " more not sent"))
            << rig.status.StatA;

        // The instrument's answer to the last record comes after the stop.
        rig.karma->Send(reply);
        rig.Process();
        EXPECT_EQ(rig.status.StatA.rfind("Transmit stopped: " + next, 0), 0u) << rig.status.StatA;
        EXPECT_EQ(rig.karma->HeardSysex().size(), before);

        // Nor does anything else the instrument sends: its bytes are an echo.
        rig.karma->Send(rig.H() + Bytes{0x4E, 0x00, 0xF7});
        rig.Process();
        EXPECT_EQ(rig.status.StatA.rfind("Transmit stopped: " + next, 0), 0u) << rig.status.StatA;
    }
}

// ---- the single drum-kit popup ------------------------------------------------------------------

TEST(DrumKitPopup, RequestsTheCurrentKitAndClosesWhenItArrives) {
    WindowsRig rig;
    rig.state.CurDrumKit = 7;
    rig.jobs->SendDatas("RDRM");
    RPQ* popup = rig.Window<RPQ>("RPQ");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    (void)QTest::qWaitFor([&] { return popup->Label->text() == QString("Requesting Drum kit..."); }, 1000);
    EXPECT_EQ(popup->Label->text(), QString("Requesting Drum kit..."));
    ASSERT_EQ(rig.karma->Heard.size(), 1u);
    EXPECT_EQ(rig.karma->Heard[0], rig.H() + (Bytes{0x0D, 0x01, 0x07, 0x00, 0xF7}));
    // The arriving kit is stored under its number, saved once, and then closes the popup through
    // the CloseRequestWindow hook set in the rig.
    rig.Process();
    EXPECT_EQ(rig.state.WorkingSet.DrumKits[7], rig.karma->Kits[7]);
    EXPECT_EQ(rig.kitStore.Saved, std::vector<int>{7});
    EXPECT_FALSE(popup->isVisible());
}

TEST(DrumKitPopup, SendsTheCurrentKitWithItsEcho) {
    WindowsRig rig;
    rig.state.CurDrumKit = 12;
    rig.jobs->SendDatas("SDRM");
    RPQ* popup = rig.Window<RPQ>("RPQ");
    // SendDatas merely opens the popup; the message goes out when the popup's SendTimer fires.
    // Waiting for that timer to stop is enough here, as the echo is taken in without a call to
    // Process.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->SendTimer->isActive(); }, 1000));
    EXPECT_EQ(popup->Label->text().toStdString(), "Sending " + DrumKitName(rig.state.WorkingSet, 12));
    ASSERT_EQ(rig.karma->Heard.size(), 1u);
    EXPECT_EQ(rig.karma->Heard[0], BuildDrumKitDump(rig.H(), rig.state.WorkingSet.DrumKits[12], 12));
    EXPECT_EQ(rig.karma->Kits[12], rig.state.WorkingSet.DrumKits[12]);
    // The echo stored and saved the kit and closed the popup.
    EXPECT_EQ(rig.kitStore.Saved, std::vector<int>{12});
    EXPECT_FALSE(popup->isVisible());
}

TEST(DrumKitPopup, XHidesItAndAGMKitIsRefused) {
    WindowsRig rig;
    // An answer would close the popup by itself, so the instrument must be silent for the x button
    // to be what hides it.
    rig.karma->Answers = false;
    rig.jobs->SendDatas("RDRM");
    RPQ* popup = rig.Window<RPQ>("RPQ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->SendTimer->isActive(); }, 1000));
    EXPECT_EQ(popup->CloseP->text(), "x");
    EXPECT_EQ(popup->CloseP->toolTip(), "Close");
    QTest::mouseClick(popup->CloseP, Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());

    rig.karma->Heard.clear();
    // Kit 64 lies just past the user kits, 0 to 63. The refusal comes when the timer fires, so the
    // popup opens first and then goes, with nothing sent. The old pointer is used again because x
    // hid the popup without destroying it.
    rig.state.CurDrumKit = 64;
    rig.jobs->SendDatas("SDRM");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !popup->SendTimer->isActive(); }, 1000));
    EXPECT_TRUE(rig.karma->Heard.empty());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(rig.messages, std::vector<std::string>{NotUserKitMessage});
}

// ---- pictures for a look by eye ------------------------------------------------------------------

TEST(MidiScreenshots, SetupReceiveTransmitAndThePopup) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    // Skipped in ordinary runs; the pictures are written only when the variable names a folder.
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    WindowsRig rig;
    rig.karma->GlobalChannel = 2;
    auto save = [&](QWidget* w, const char* name) {
        w->show();
        QCoreApplication::processEvents();
        w->grab().save(folder + "/" + name + ".png");
    };
    auto setup = rig.Setup();
    setup->PollKarma();
    rig.Process();
    setup->Activate();
    save(setup.get(), "MIDI_IO");

    // Keeps the windows up for their pictures, since answers would finish the jobs and close them.
    rig.karma->Answers = false;
    rig.jobs->Receive(28, 2);
    M_REC* rec = rig.Window<M_REC>("M_REC");
    QTest::mouseClick(rec->StartCom, Qt::LeftButton);
    save(rec, "M_REC");
    rec->close();

    rig.settings.TransmitIntervals = {300, 0, 0, 0};
    rig.state.WorkingSet.GENames[FirstUserGE] = "Funk Guitar Strum";
    rig.jobs->Transmit(113);
    M_TRN* trn = rig.Window<M_TRN>("M_TRN");
    save(trn, "M_TRN");
    QTest::mouseClick(trn->Command1, Qt::LeftButton);
    QTest::mouseClick(trn->StartCom, Qt::LeftButton);
    save(trn, "M_TRN_rows");
    trn->close();

    rig.state.CurDrumKit = 3;
    rig.jobs->SendDatas("SDRM");
    RPQ* popup = rig.Window<RPQ>("RPQ");
    // Fires the send step at once instead of waiting for the timer, so the popup already shows its
    // text when it is grabbed.
    popup->SendTimer_Timer();
    save(popup, "RPQ");
}

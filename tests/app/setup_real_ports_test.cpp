// The whole editor on real JACK MIDI ports, with two other JACK clients beside
// it: the devices chosen in MIDI Setup's own lists are the ones the editor
// talks to, whatever else comes and goes on the server, and the editor's own
// ports are never offered. A chosen client that leaves is told and connected
// again when it returns; one missing at start-up is replaced for that run only. A JACK server with the dummy driver runs for it
// (see jack_server.h); where none can start the test says why and skips.

#include "setup_real_ports.h"

#include <QProcess>
#include <csignal>

using namespace velmoray;
using namespace velmoray::testing;

TEST_F(SetupOnRealPorts, TheChosenClientIsTheOneConnected) {
    ExpectNoOwnPorts();
    for (OtherClient* chosen : {alpha.get(), beta.get(), alpha.get()}) {
        OtherClient* other = chosen == alpha.get() ? beta.get() : alpha.get();
        SCOPED_TRACE(chosen->Name);
        Choose(*chosen);
        alpha->Forget();
        beta->Forget();
        QTest::mouseClick(setup->okwc, Qt::LeftButton);
        ExpectInquiryReaches(*chosen, *other);
        ExpectNoOwnPorts();

        // Disable, then Enable again: the same client.
        QTest::mouseClick(setup->cex2, Qt::LeftButton);
        alpha->Forget();
        beta->Forget();
        QTest::mouseClick(setup->okwc, Qt::LeftButton);
        ExpectInquiryReaches(*chosen, *other);
    }
}

TEST_F(SetupOnRealPorts, AClientThatLeavesAndComesBackIsFoundByName) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);

    // alpha leaves and comes back under the same names: its ports are listed
    // at other places now; choosing it still reaches it.
    const std::string name = alpha->Name;
    alpha.reset();
    QTest::qWait(100);
    alpha = std::make_unique<OtherClient>(name);
    setup->hide();
    setup->show();
    ExpectNoOwnPorts();
    Choose(*alpha);
    beta->Forget();
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*alpha, *beta);

    // And beta, left chosen at the next Enable after it came back too.
    Choose(*beta);
    const std::string betaName = beta->Name;
    beta.reset();
    QTest::qWait(100);
    beta = std::make_unique<OtherClient>(betaName);
    alpha->Forget();
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
}

// A chosen client that leaves while the editor runs is noticed: the status line
// says so, "Enable " is no longer green and what is sent meanwhile is told as
// not sent. When it comes back under the same names, both of its ports are
// connected again by their whole names without the user doing anything.
TEST_F(SetupOnRealPorts, AChosenClientThatLeavesIsToldAndConnectedAgainWhenItReturns) {
    Choose(*beta);
    alpha->Forget();
    beta->Forget();
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    ASSERT_TRUE(EnableIsGreen());
    const std::string in = beta->OutName().toStdString(), out = beta->InName().toStdString();

    const std::string name = beta->Name;
    beta.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusLine().starts_with("MIDI ports gone"); }, 10000));
    EXPECT_EQ(StatusLine(),
              "MIDI ports gone, connected again when back: MIDI IN Sysex (" + in + "), MIDI OUT Sysex (" + out + ")");
    EXPECT_FALSE(EnableIsGreen());
    QTest::mouseClick(setup->Gtt, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return StatusLine().starts_with("Not sent: "); }, 5000));

    alpha->Forget();
    beta = std::make_unique<OtherClient>(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusLine().starts_with("MIDI ports connected again"); }, 10000));
    EXPECT_EQ(StatusLine(), "MIDI ports connected again: MIDI IN Sysex (" + in + "), MIDI OUT Sysex (" + out + ")");
    EXPECT_TRUE(EnableIsGreen());
    EXPECT_EQ(setup->cbi->currentText().toStdString(), in);
    EXPECT_EQ(setup->cbo->currentText().toStdString(), out);

    // Both ways again: Poll Karma reaches it, and its answer reaches the editor.
    QTest::mouseClick(setup->Gtt, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    beta->Send(Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x5D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7});
    EXPECT_TRUE(QTest::qWaitFor([&] { return setup->windowTitle().startsWith(IdentifiedCaptionStart); }, 10000));
}

// A start without the chosen client falls back to the lists' first entries for
// that run only: closing leaves the chosen ports' names byte for byte as they
// were, and the extra keyboard, missing too, stays activated in the settings.
// With the client back, the next start talks to it again.
TEST_F(SetupOnRealPorts, AStartWithoutTheChosenClientLeavesTheChosenPortsAsTheyWere) {
    const std::string keysName = "keys-" + std::to_string(getpid());
    auto keys = MakeKeys(keysName);
    setup->hide();
    setup->show();
    Choose(*beta);
    setup->cbk->setCurrentIndex(setup->cbk->findText(QString::fromStdString("JACK: " + keysName + ":out")));
    ASSERT_GE(setup->cbk->currentIndex(), 0);
    alpha->Forget();
    beta->Forget();
    QTest::mouseClick(setup->ChKbd, Qt::LeftButton);  // "Activate" enables the ports
    ExpectInquiryReaches(*beta, *alpha);
    ASSERT_TRUE(app->Midi->Kbd().IsOpen());
    CloseEditor();
    const std::string chosen = ReadFile(PortNamesFileName);
    ASSERT_EQ(chosen, (beta->OutName() + "\r\n" + beta->InName() + "\r\nJACK: " + QString::fromStdString(keysName) +
                       ":out\r\n").toStdString());
    ASSERT_EQ(SplitTextLines(ReadFile("velmoray.ini")).at(29), "1");

    // The client and the keyboard stop; the editor starts, tells the fallback and is closed.
    const std::string name = beta->Name;
    beta.reset();
    DropKeys(keys);
    messages.clear();
    StartEditor();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[0].starts_with("MIDI IN Sysex\nMidi IN Interface not set! Default to ")) << messages[0];
    EXPECT_EQ(messages[1], "MIDI OUT Sysex\nMidi OUT Interface not set! Default to Default MIDI Output");
    EXPECT_EQ(setup->cbi->currentIndex(), 0);
    EXPECT_FALSE(setup->ChKbd->isChecked());
    EXPECT_TRUE(app->Midi->In().IsOpen()) << "the fallback is used for this run";
    EXPECT_TRUE(app->Midi->Out().IsOpen());
    CloseEditor();
    EXPECT_EQ(ReadFile(PortNamesFileName), chosen);
    EXPECT_EQ(SplitTextLines(ReadFile("velmoray.ini")).at(29), "1");

    // Back again: the next start opens the chosen ports without a word.
    beta = std::make_unique<OtherClient>(name);
    keys = MakeKeys(keysName);
    messages.clear();
    alpha->Forget();
    StartEditor();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(setup->cbi->currentText().toStdString(), beta->OutName().toStdString());
    EXPECT_EQ(setup->cbo->currentText().toStdString(), beta->InName().toStdString());
    EXPECT_TRUE(setup->ChKbd->isChecked());
    EXPECT_TRUE(app->Midi->Kbd().IsOpen());
    QTest::mouseClick(setup->Gtt, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
}

// A client that leaves and comes back faster than anyone looks (or a bridge
// killed and started again, which JACK shows as one client) still took the
// connections with it: they are made again, and told.
TEST_F(SetupOnRealPorts, AClientBackWithinAnInstantIsConnectedAgain) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    const std::string in = beta->OutName().toStdString(), out = beta->InName().toStdString();
    const std::string name = beta->Name;
    for (const int gapMs : {50, 200, 400}) {
        SCOPED_TRACE(gapMs);
        app->Window->StatB->clear();
        // The window thread does nothing meanwhile: no look can fall into the gap.
        beta.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        beta = std::make_unique<OtherClient>(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return StatusLine().find("connected again") != std::string::npos; }, 10000))
            << StatusLine();
        EXPECT_TRUE(QTest::qWaitFor([&] { return EnableIsGreen(); }, 2000));
        ExpectPollReaches(*beta, *alpha);
        // The answer comes back too.
        beta->Send(Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x5D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7});
        EXPECT_TRUE(QTest::qWaitFor([&] { return setup->windowTitle().startsWith(IdentifiedCaptionStart); }, 10000));
    }
    EXPECT_EQ(setup->cbi->currentText().toStdString(), in);
    EXPECT_EQ(setup->cbo->currentText().toStdString(), out);
}

// The editor started before its instrument's client falls back for the run,
// then moves to the chosen ports as soon as they come, and says so; ports the
// user chose in this run stay as they are.
TEST_F(SetupOnRealPorts, TheChosenClientThatComesAfterTheStartIsUsed) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    CloseEditor();
    const std::string chosen = ReadFile(PortNamesFileName);
    const std::string in = beta->OutName().toStdString(), out = beta->InName().toStdString();

    const std::string name = beta->Name;
    for (const bool userChoosesAlpha : {false, true}) {
        SCOPED_TRACE(userChoosesAlpha ? "the user chose other ports" : "the fallback stands in");
        beta.reset();
        messages.clear();
        StartEditor();
        ASSERT_EQ(messages.size(), 2u);
        if (userChoosesAlpha) {
            Choose(*alpha);
            QTest::mouseClick(setup->okwc, Qt::LeftButton);
        }
        app->Window->StatB->clear();
        beta = std::make_unique<OtherClient>(name);
        if (!userChoosesAlpha) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return StatusLine().starts_with("MIDI ports connected to the chosen"); },
                                        10000))
                << StatusLine();
            EXPECT_EQ(StatusLine(), "MIDI ports connected to the chosen devices: MIDI IN Sysex (" + in +
                                        "), MIDI OUT Sysex (" + out + ")");
            EXPECT_EQ(setup->cbi->currentText().toStdString(), in);
            EXPECT_EQ(setup->cbo->currentText().toStdString(), out);
            ExpectPollReaches(*beta, *alpha);
            CloseEditor();
            EXPECT_EQ(ReadFile(PortNamesFileName), chosen);
        } else {
            QTest::qWait(500);
            EXPECT_EQ(StatusLine().find("chosen"), std::string::npos) << StatusLine();
            ExpectPollReaches(*alpha, *beta);
            CloseEditor();
        }
    }
}

// A first start with no ports chosen takes the first input and the default
// output, which goes to the first device JACK lists: when the program behind
// them restarts, both are connected again, and "Enable " is green only then.
TEST_F(SetupOnRealPorts, TheDefaultOutputIsConnectedAgainAsTheInputIs) {
    ASSERT_EQ(setup->cbo->currentIndex(), 0);
    ASSERT_EQ(setup->cbi->currentText(), alpha->OutName());
    if (app->Midi->Out().DefaultDevice() != alpha->InName().toStdString())
        GTEST_SKIP() << "the default output goes to " << app->Midi->Out().DefaultDevice() << " here";
    ExpectPollReaches(*alpha, *beta);
    const std::string name = alpha->Name;
    for (const int gapMs : {0, 300}) {
        SCOPED_TRACE(gapMs);
        app->Window->StatB->clear();
        alpha.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        alpha = std::make_unique<OtherClient>(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return StatusLine().find("connected again") != std::string::npos; }, 10000))
            << StatusLine();
        EXPECT_NE(StatusLine().find("MIDI OUT Sysex (" + alpha->InName().toStdString() + ")"), std::string::npos)
            << StatusLine();
        EXPECT_TRUE(QTest::qWaitFor([&] { return EnableIsGreen(); }, 2000));
        ExpectPollReaches(*alpha, *beta);
    }
}

// A connection removed in another program (a patchbay) is left removed and
// told, and "Enable " is no longer green; "Enable " makes it again, and so
// does the device when it comes back.
TEST_F(SetupOnRealPorts, AConnectionRemovedElsewhereIsLeftRemovedAndTold) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    const std::string device = beta->Name + "-out:out", in = beta->OutName().toStdString();
    ASSERT_TRUE(EnableIsGreen());
    ASSERT_TRUE(ConnectedInJack(device, InstrumentInTag, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusLine().starts_with("MIDI connection removed"); }, 10000))
        << StatusLine();
    EXPECT_EQ(StatusLine(), "MIDI connection removed in another program: MIDI IN Sysex (" + in + ")");
    EXPECT_FALSE(EnableIsGreen());
    QTest::qWait(1000);
    EXPECT_FALSE(ConnectedInJack(device, InstrumentInTag));

    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    EXPECT_TRUE(ConnectedInJack(device, InstrumentInTag));
    EXPECT_TRUE(EnableIsGreen());

    ASSERT_TRUE(ConnectedInJack(device, InstrumentInTag, true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !EnableIsGreen(); }, 10000));
    const std::string name = beta->Name;
    beta.reset();
    beta = std::make_unique<OtherClient>(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return EnableIsGreen(); }, 10000)) << StatusLine();
    EXPECT_TRUE(ConnectedInJack(device, InstrumentInTag));
    ExpectPollReaches(*beta, *alpha);
}

// The extra keyboard chosen and activated but missing at the start is opened
// when its client comes, and MIDI Setup shows it activated; what it plays
// reaches the instrument.
TEST_F(SetupOnRealPorts, AChosenKeyboardThatComesAfterTheStartIsUsed) {
    const std::string keysName = "keys-" + std::to_string(getpid());
    const QString keysPort = QString::fromStdString("JACK: " + keysName + ":out");
    auto keys = MakeKeys(keysName);
    setup->hide();
    setup->show();
    Choose(*beta);
    setup->cbk->setCurrentIndex(setup->cbk->findText(keysPort));
    QTest::mouseClick(setup->ChKbd, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    ASSERT_TRUE(app->Midi->Kbd().IsOpen());
    CloseEditor();

    DropKeys(keys);
    StartEditor();
    EXPECT_FALSE(setup->ChKbd->isChecked());
    EXPECT_FALSE(app->Midi->Kbd().IsOpen());
    keys = MakeKeys(keysName);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->Midi->Kbd().IsOpen() && setup->ChKbd->isChecked(); }, 10000))
        << StatusLine();
    EXPECT_EQ(setup->cbk->currentText(), keysPort);
    beta->Forget();
    const Bytes note{0x90, 0x3C, 0x64};
    keys->sendMessage(note.data(), note.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return beta->Heard(note); }, 5000));
    CloseEditor();
    EXPECT_EQ(SplitTextLines(ReadFile("velmoray.ini")).at(29), "1");
}

namespace {

// The same on a JACK server of the test's own, which it stops and starts.
class SetupOnAServerThatStops : public SetupOnRealPorts {
protected:
    std::unique_ptr<JackServer> MakeServer() override {
        return std::make_unique<JackServer>("velmoray-stops", JackServer::FirstFreeName{});
    }
};

}  // namespace

// The JACK server stops under the editor: it runs on off-line, tells so,
// "Enable " is no longer green, and a change is kept; when a server starts
// again and the chosen client with it, the chosen ports are connected again.
TEST_F(SetupOnAServerThatStops, TheEditorOutlivesItsServerAndReconnectsWhenOneComesBack) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    ASSERT_TRUE(EnableIsGreen());
    const std::string name = beta->Name, alphaName = alpha->Name;

    alpha.reset();
    beta.reset();
    server->Stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return StatusLine().starts_with("The MIDI system went away"); }, 10000))
        << StatusLine();
    EXPECT_FALSE(EnableIsGreen());
    EXPECT_TRUE(app->State.OffLineEditing);
    QTest::mouseClick(setup->Gtt, Qt::LeftButton);  // nothing to send to: nothing happens

    ASSERT_TRUE(server->Start()) << server->Why();
    alpha = StartOther(alphaName);
    beta = StartOther(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return EnableIsGreen(); }, 15000)) << StatusLine();
    EXPECT_FALSE(app->State.OffLineEditing);
    ExpectPollReaches(*beta, *alpha);
}

// Started without a MIDI system at all, the editor says so; a JACK server and
// the chosen client started afterwards are found without a restart.
TEST_F(SetupOnAServerThatStops, AStartWithoutAMidiSystemFindsAServerStartedLater) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    CloseEditor();
    const std::string name = beta->Name, alphaName = alpha->Name;
    alpha.reset();
    beta.reset();
    server->Stop();

    messages.clear();
    StartEditor();
    if (!app->Midi->Out().InterfaceReady()) {
        // Told once on the status line, in plain words, not in a box.
        EXPECT_EQ(StatusLine(), NoMidiSystemText);
        for (const std::string& m : messages) EXPECT_EQ(m.find("Midi Interface is not setup"), std::string::npos) << m;
    }
    EXPECT_FALSE(EnableIsGreen());

    ASSERT_TRUE(server->Start()) << server->Why();
    alpha = StartOther(alphaName);
    beta = StartOther(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->Midi->In().IsOpen() && app->Midi->Out().IsOpen(); }, 15000))
        << StatusLine();
    EXPECT_FALSE(app->State.OffLineEditing);
    ExpectPollReaches(*beta, *alpha);

    // And "Enable " opens the chosen ports as well.
    messages.clear();
    setup->hide();
    setup->show();
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_TRUE(EnableIsGreen());
    ExpectInquiryReaches(*beta, *alpha);
}

#ifdef VELMORAY_EDITOR
// The editor itself, on the JACK server that stops: it runs on, and a later
// SIGTERM closes it with status 0 and its working banks written.
TEST_F(SetupOnAServerThatStops, TheEditorRunsOnWhenItsServerStopsAndClosesOnTermWithItsFilesWritten) {
    const std::filesystem::path home = dir / "editor";
    std::filesystem::create_directories(home);
    QProcess editor;
    ASSERT_TRUE(velmoray::StartEditor(editor, home, {"--open-window", "MIDI_IO"}));
    QByteArray out;
    ASSERT_TRUE(WaitUntilOpened(editor, "MIDI_IO", out)) << out.toStdString();

    server->Stop();
    QTest::qWait(2000);
    ASSERT_EQ(editor.state(), QProcess::Running)
        << "ended with " << editor.exitCode() << ": " << editor.readAllStandardError().toStdString();

    AppState probe;
    probe.DataDir = home;
    const std::filesystem::path programs = ProgramStorePath(probe, 0), combis = CombiStorePath(probe, 0);
    std::filesystem::remove(programs);
    std::filesystem::remove(combis);
    ASSERT_EQ(::kill(static_cast<pid_t>(editor.processId()), SIGTERM), 0);
    ASSERT_TRUE(editor.waitForFinished(10000));
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
    const std::string err = editor.readAllStandardError().toStdString();
    EXPECT_EQ(editor.exitCode(), 0) << err;
    EXPECT_NE(err.find("closed on SIGTERM"), std::string::npos) << err;
    EXPECT_GT(std::filesystem::file_size(programs), 0u);
    EXPECT_GT(std::filesystem::file_size(combis), 0u);
}
#endif

// The server is killed, or stopped cleanly while another JACK client of the
// process lives on: a server started again under the same name is found by
// the editor itself, the chosen ports are connected again and listed.
TEST_F(SetupOnAServerThatStops, TheEditorIsBackOnLineByItselfAfterAnyRestartOfItsServer) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    const std::string name = beta->Name, alphaName = alpha->Name;
    struct Case {
        const char* what;
        int signal;
        bool otherLivesOn;
    };
    for (const Case& c : {Case{"killed", SIGKILL, false}, Case{"stopped under another client", SIGTERM, true},
                          Case{"killed under another client", SIGKILL, true}}) {
        SCOPED_TRACE(c.what);
        if (!c.otherLivesOn) alpha.reset();
        beta.reset();
        app->Window->StatB->clear();
        server->Stop(c.signal);
        ASSERT_TRUE(QTest::qWaitFor([&] { return StatusLine().starts_with("The MIDI system went away"); }, 10000))
            << StatusLine();
        EXPECT_FALSE(EnableIsGreen());

        ASSERT_TRUE(server->Start()) << server->Why();
        alpha.reset();  // a client of the server that went
        alpha = StartOther(alphaName);
        beta = StartOther(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return EnableIsGreen(); }, 15000)) << StatusLine();
        EXPECT_FALSE(app->State.OffLineEditing);
        ExpectPollReaches(*beta, *alpha);
        setup->hide();
        setup->show();
        EXPECT_GE(setup->cbi->findText(beta->OutName(), Qt::MatchExactly), 0);
        EXPECT_EQ(setup->cbo->currentText(), beta->InName());
    }
}

// "Enable " pressed while no server is there opens what the lists offer for
// that run only: the chosen ports stay saved, and are connected as soon as a
// server and their client come.
TEST_F(SetupOnAServerThatStops, EnableWithoutAServerLeavesTheChosenPortsSaved) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    CloseEditor();
    const std::string chosen = ReadFile(PortNamesFileName);
    const std::string name = beta->Name, alphaName = alpha->Name;
    alpha.reset();
    beta.reset();
    server->Stop();

    StartEditor();
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    EXPECT_FALSE(EnableIsGreen());
    EXPECT_EQ(ReadFile(PortNamesFileName), chosen);

    ASSERT_TRUE(server->Start()) << server->Why();
    alpha = StartOther(alphaName);
    beta = StartOther(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return EnableIsGreen() && app->Midi->Choice.MidiOutName == beta->InName().toStdString(); }, 15000))
        << StatusLine();
    ExpectPollReaches(*beta, *alpha);
    CloseEditor();
    EXPECT_EQ(ReadFile(PortNamesFileName), chosen);
}

// Two editors on one JACK server, each in a folder of its own: JACK numbers
// the clients of one name ("Velmoray", "Velmoray-01", ...), so ports of the
// same names belong to both. Each editor keeps to its own ports: a connection
// removed from the other editor's ports is none of its business, and what it
// connects again are its own ports. And a device port its program renames is
// followed under its new name.

#include "setup_real_ports.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

class TwoEditorsOnRealPorts : public SetupOnRealPorts {
protected:
    // The second editor, through its whole start-up, with MIDI Setup shown.
    void StartSecond() {
        const std::filesystem::path home = dir / "second";
        std::filesystem::create_directories(home);
        Application::Options o;
        o.DataDir = home;
        o.Quiet = true;
        o.ShowMessage = [](const std::string&) {};
        second = std::make_unique<Application>(std::move(o));
        second->Main(false);
        for (int tick = 1; tick <= 8; ++tick) second->SplashStage(tick);
        secondSetup = qobject_cast<MIDI_IO*>(second->Window->Windows().Get("MIDI_IO"));
        ASSERT_NE(secondSetup, nullptr);
        secondSetup->show();
    }
    void TearDown() override {
        secondSetup = nullptr;
        second.reset();
        SetupOnRealPorts::TearDown();
    }

    // Picks `client` in `window`'s lists and presses "Enable ".
    static void ChooseAndEnable(MIDI_IO* window, const OtherClient& client) {
        for (auto [list, name] : {std::pair{window->cbo, client.InName()}, std::pair{window->cbi, client.OutName()}}) {
            const int at = list->findText(name, Qt::MatchExactly);
            ASSERT_GE(at, 0) << name.toStdString() << " is not listed";
            list->setCurrentIndex(at);
            emit list->activated(at);
        }
        QTest::mouseClick(window->okwc, Qt::LeftButton);
    }
    static std::string Status(Application& editor) { return editor.Window->StatB->text().toStdString(); }
    static bool Green(MIDI_IO* window) { return window->okwc->styleSheet().contains("green"); }

    // What the second editor said and what `device` is connected to, beside what it was before.
    std::string SecondSaw(const std::string& device, const std::vector<std::string>& before) const {
        std::string seen = "second editor's status line: \"" + Status(*second) + "\"; " + device + " connected to:";
        for (const std::string& name : JackConnections(device)) seen += " " + name;
        seen += "; before:";
        for (const std::string& name : before) seen += " " + name;
        return seen;
    }

    std::unique_ptr<Application> second;
    MIDI_IO* secondSetup = nullptr;
};

// The one port connected to `device` now that was not before.
std::string NewConnection(const std::string& device, const std::vector<std::string>& before) {
    std::vector<std::string> came;
    for (const std::string& name : JackConnections(device))
        if (std::find(before.begin(), before.end(), name) == before.end()) came.push_back(name);
    return came.size() == 1 ? came.front() : std::string();
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Both editors on one instrument: a connection removed from one editor's port
// is told by that editor alone, the other stays on line and says nothing; when
// the instrument's program comes back in an instant, each editor connects its
// own ports again, never the other's.
TEST_F(TwoEditorsOnRealPorts, EachEditorKeepsToItsOwnConnections) {
    const std::string fromBeta = beta->Name + "-out:out", toBeta = beta->Name + "-in:in";
    const std::string in = beta->OutName().toStdString(), out = beta->InName().toStdString();
    ChooseAndEnable(setup, *beta);
    ExpectInquiryReaches(*beta, *alpha);
    const std::vector<std::string> firstIn = JackConnections(fromBeta), firstOut = JackConnections(toBeta);
    ASSERT_EQ(firstIn.size(), 1u);
    ASSERT_EQ(firstOut.size(), 1u);
    StartSecond();
    ChooseAndEnable(secondSetup, *beta);
    const std::string secondIn = NewConnection(fromBeta, firstIn), secondOut = NewConnection(toBeta, firstOut);
    ASSERT_FALSE(secondIn.empty()) << SecondSaw(fromBeta, firstIn);
    ASSERT_FALSE(secondOut.empty()) << SecondSaw(toBeta, firstOut);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Green(setup) && Green(secondSetup); }, 5000));
    app->Window->StatB->clear();
    second->Window->StatB->clear();

    // A patchbay removes the first editor's input connection: only the first tells it.
    ASSERT_TRUE(JackDisconnect(fromBeta, firstIn.front()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Status(*app).empty(); }, 10000));
    EXPECT_EQ(Status(*app), "MIDI connection removed in another program: MIDI IN Sysex (" + in + ")");
    EXPECT_FALSE(Green(setup));
    QTest::qWait(1000);
    EXPECT_EQ(Status(*second), "");
    EXPECT_TRUE(Green(secondSetup));
    EXPECT_EQ(JackConnections(fromBeta), (std::vector<std::string>{secondIn})) << "nobody made it again";

    // Then the second editor's output connection: only the second tells it.
    ASSERT_TRUE(JackDisconnect(toBeta, secondOut));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Status(*second).empty(); }, 10000));
    EXPECT_EQ(Status(*second), "MIDI connection removed in another program: MIDI OUT Sysex (" + out + ")");
    EXPECT_FALSE(Green(secondSetup));
    QTest::qWait(1000);
    EXPECT_EQ(Status(*app), "MIDI connection removed in another program: MIDI IN Sysex (" + in + ")")
        << "nothing more about the first editor's ports";
    EXPECT_EQ(JackConnections(toBeta), firstOut);

    // The instrument's program leaves and comes back between two looks: each
    // editor connects its own two ports again.
    const std::string name = beta->Name;
    beta.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    beta = std::make_unique<OtherClient>(name);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Green(setup) && Green(secondSetup); }, 10000))
        << Status(*app) << " / " << Status(*second);
    QTest::qWait(500);
    for (const auto& [device, ports] : {std::pair{fromBeta, std::vector{firstIn.front(), secondIn}},
                                        std::pair{toBeta, std::vector{firstOut.front(), secondOut}}}) {
        const std::vector<std::string> now = JackConnections(device);
        EXPECT_EQ(now.size(), 2u) << device;
        for (const std::string& port : ports) EXPECT_TRUE(Has(now, port)) << port << " to " << device;
    }
}

// A device port renamed by its program (as a bridge does) is followed under
// its new name: the connection stays, the status line says so, the next
// unrelated event changes nothing, both ways still work, and the saved ports
// stay as the user chose them.
TEST_F(SetupOnRealPorts, ARenamedDeviceIsFollowedAndTheSavedPortsStay) {
    Choose(*beta);
    QTest::mouseClick(setup->okwc, Qt::LeftButton);
    ExpectInquiryReaches(*beta, *alpha);
    ASSERT_TRUE(EnableIsGreen());
    const std::string saved = ReadFile(PortNamesFileName);
    const std::string in = beta->OutName().toStdString();
    const std::string renamed = "JACK: " + beta->Name + "-out:renamed";
    app->Window->StatB->clear();

    {
        const auto clients = JackClientLock();
        beta->out->setPortName("renamed");
    }
    // Another program comes: JACK1 tells nobody else of a rename, so this may
    // be the first look since.
    auto gamma = std::make_unique<OtherClient>("gamma-" + std::to_string(getpid()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !StatusLine().empty(); }, 10000));
    EXPECT_EQ(StatusLine(), "MIDI port renamed by its program, followed: MIDI IN Sysex (" + in + " -> " + renamed + ")");
    EXPECT_TRUE(EnableIsGreen());
    EXPECT_EQ(JackConnections(beta->Name + "-out:renamed").size(), 1u);
    EXPECT_EQ(setup->cbi->currentText().toStdString(), renamed);

    // And goes: nothing changes for the editor's ports.
    app->Window->StatB->clear();
    gamma.reset();
    QTest::qWait(1000);
    EXPECT_EQ(StatusLine(), "");
    EXPECT_TRUE(EnableIsGreen());
    ExpectPollReaches(*beta, *alpha);
    beta->Send(Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x5D, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0xF7});
    EXPECT_TRUE(QTest::qWaitFor([&] { return setup->windowTitle().startsWith(IdentifiedCaptionStart); }, 10000));

    // The saved choice is the user's: closing leaves it as it was.
    CloseEditor();
    EXPECT_EQ(ReadFile(PortNamesFileName), saved);
}

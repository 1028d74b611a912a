// The whole editor on real JACK MIDI ports, with two other JACK clients beside
// it: the devices chosen in MIDI Setup's own lists are the ones the editor
// talks to, whatever else comes and goes on the server, and the editor's own
// ports are never offered. A JACK server with the dummy driver runs for it
// (see jack_server.h); where none can start the test says why and skips.

#include <gtest/gtest.h>

#include <RtMidi.h>
#include <unistd.h>

#include <QComboBox>
#include <QTest>
#include <memory>
#include <mutex>

#include "app/application.h"
#include "editor_folder.h"
#include "midi/jack_server.h"
#include "midi/sysex_messages.h"
#include "midi/ui/midi_io.h"
#include "shell/main_window.h"

using namespace velmoray;
using velmoray::testing::JackServer;

namespace {

// Another program on the server: one JACK client that takes MIDI ("<name>-in",
// port "in") and one that sends it ("<name>-out", port "out").
struct OtherClient {
    explicit OtherClient(const std::string& name) : Name(name), in(RtMidi::UNIX_JACK, name + "-in"), out(RtMidi::UNIX_JACK, name + "-out") {
        in.ignoreTypes(false, true, true);
        in.setCallback(
            [](double, std::vector<unsigned char>* m, void* self) {
                auto* c = static_cast<OtherClient*>(self);
                std::lock_guard lock(c->mutex);
                c->heard.emplace_back(m->data(), m->size());
            },
            this);
        in.openVirtualPort("in");
        out.openVirtualPort("out");
    }
    QString InName() const { return QString::fromStdString("JACK: " + Name + "-in:in"); }
    QString OutName() const { return QString::fromStdString("JACK: " + Name + "-out:out"); }
    bool Heard(const Bytes& message) {
        std::lock_guard lock(mutex);
        return std::find(heard.begin(), heard.end(), message) != heard.end();
    }
    void Forget() {
        std::lock_guard lock(mutex);
        heard.clear();
    }

    std::string Name;
    RtMidiIn in;
    RtMidiOut out;
    std::mutex mutex;
    std::vector<Bytes> heard;
};

class SetupOnRealPorts : public EditorFolderTest {
protected:
    void SetUp() override {
        EditorFolderTest::SetUp();
        if (!server.Why().empty()) GTEST_SKIP() << server.Why();
        const std::string pid = std::to_string(getpid());
        alpha = std::make_unique<OtherClient>("alpha-" + pid);
        beta = std::make_unique<OtherClient>("beta-" + pid);
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        setup = qobject_cast<MIDI_IO*>(app->Window->Windows().Get("MIDI_IO"));
        ASSERT_NE(setup, nullptr);
        setup->show();
    }

    // Chooses the client's ports in the window's lists, as a user picks them.
    void Choose(const OtherClient& client) {
        for (auto [list, name] : {std::pair{setup->cbo, client.InName()}, std::pair{setup->cbi, client.OutName()}}) {
            const int at = list->findText(name, Qt::MatchExactly);
            ASSERT_GE(at, 0) << name.toStdString() << " is not listed";
            list->setCurrentIndex(at);
        }
    }

    // Enable sends the device inquiry: only `to` may hear it.
    void ExpectInquiryReaches(OtherClient& to, OtherClient& notTo) {
        const Bytes inquiry = BuildDeviceInquiry();
        QTRY_VERIFY_WITH_TIMEOUT(to.Heard(inquiry), 10000);
        QTest::qWait(200);
        EXPECT_FALSE(notTo.Heard(inquiry));
    }

    // Every list entry is another program's device, never the editor's own.
    void ExpectNoOwnPorts() {
        for (QComboBox* list : {setup->cbi, setup->cbo, setup->cbk})
            for (int i = 0; i < list->count(); ++i)
                EXPECT_FALSE(list->itemText(i).contains("Velmoray")) << list->itemText(i).toStdString();
    }

    JackServer server;
    std::unique_ptr<OtherClient> alpha, beta;
    MIDI_IO* setup = nullptr;
    std::vector<std::string> messages;
};

}  // namespace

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

#pragma once
// The whole editor on real JACK MIDI ports, with other JACK programs beside it:
// the stand-in programs, a patchbay, and the test fixture that starts the
// editor with MIDI Setup shown. A JACK server with the dummy driver runs for
// it (see jack_server.h); where none can start the test says why and skips.

#include <gtest/gtest.h>

#include <RtMidi.h>
#include <jack/jack.h>
#include <unistd.h>

#include <QComboBox>
#include <QProcess>
#include <QLabel>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>

#include "app/application.h"
#include "core/sample_names.h"
#include "core/working_store.h"
#include "editor_folder.h"
#include "midi/jack_probe.h"
#include "midi/jack_server.h"
#include "midi/sysex_messages.h"
#include "shell/main_window.h"
#include "widgets/settings.h"
#include "transfer/midi_road.h"
#include "transfer/ui/midi_io.h"

namespace velmoray::testing {

// Another program on the server: one JACK client that takes MIDI ("<name>-in",
// port "in") and one that sends it ("<name>-out", port "out").
struct OtherClient {
    // It lives in the editor's process here: its JACK clients open and close
    // under the process's one lock, as the editor's own do.
    explicit OtherClient(const std::string& name) : Name(name) {
        const auto clients = JackClientLock();
        in = std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, name + "-in");
        out = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, name + "-out");
        in->ignoreTypes(false, true, true);
        in->setCallback(
            [](double, std::vector<unsigned char>* m, void* self) {
                auto* c = static_cast<OtherClient*>(self);
                std::lock_guard lock(c->mutex);
                c->heard.emplace_back(m->data(), m->size());
            },
            this);
        in->openVirtualPort("in");
        out->openVirtualPort("out");
    }
    ~OtherClient() {
        // The ports close (and their callbacks end) before what they write into is freed.
        const auto clients = JackClientLock();
        in.reset();
        out.reset();
    }
    QString InName() const { return QString::fromStdString("JACK: " + Name + "-in:in"); }
    QString OutName() const { return QString::fromStdString("JACK: " + Name + "-out:out"); }
    void Send(const Bytes& message) { out->sendMessage(message.data(), message.size()); }
    bool Heard(const Bytes& message) {
        std::lock_guard lock(mutex);
        return std::find(heard.begin(), heard.end(), message) != heard.end();
    }
    void Forget() {
        std::lock_guard lock(mutex);
        heard.clear();
    }

    std::string Name;
    std::mutex mutex;
    std::vector<Bytes> heard;
    std::unique_ptr<RtMidiIn> in;
    std::unique_ptr<RtMidiOut> out;
};

// A keyboard program in the editor's process: one client sending on "out",
// opened and closed under the process's lock.
inline std::unique_ptr<RtMidiOut> MakeKeys(const std::string& name) {
    const auto clients = JackClientLock();
    auto keys = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, name);
    keys->openVirtualPort("out");
    return keys;
}
inline void DropKeys(std::unique_ptr<RtMidiOut>& keys) {
    const auto clients = JackClientLock();
    keys.reset();
}

// A patchbay program: whether the JACK port `device` ("client:port") is
// connected to a port `ownPort` of the editor's, and removing that connection
// as a user does there.
inline bool ConnectedInJack(const std::string& device, const std::string& ownPort, bool remove = false) {
    const auto clients = JackClientLock();  // the editor's clients open in this process too
    jack_client_t* patchbay = jack_client_open("patchbay", JackNoStartServer, nullptr);
    if (!patchbay) return false;
    bool found = false;
    jack_port_t* port = jack_port_by_name(patchbay, device.c_str());
    if (const char** names = port ? jack_port_get_all_connections(patchbay, port) : nullptr) {
        for (const char** n = names; *n; ++n) {
            const std::string other = *n;
            if (!other.starts_with("Velmoray") || !other.ends_with(":" + ownPort)) continue;
            found = true;
            if (!remove) continue;
            if (jack_port_flags(port) & JackPortIsOutput)
                jack_disconnect(patchbay, device.c_str(), other.c_str());
            else
                jack_disconnect(patchbay, other.c_str(), device.c_str());
        }
        jack_free(names);
    }
    jack_client_close(patchbay);
    return found;
}

// A patchbay program: the whole names of the ports connected to the JACK port
// `device` ("client:port"), and removing one of those connections.
inline std::vector<std::string> JackConnections(const std::string& device) {
    const auto clients = JackClientLock();
    std::vector<std::string> found;
    jack_client_t* patchbay = jack_client_open("patchbay", JackNoStartServer, nullptr);
    if (!patchbay) return found;
    jack_port_t* port = jack_port_by_name(patchbay, device.c_str());
    if (const char** names = port ? jack_port_get_all_connections(patchbay, port) : nullptr) {
        for (const char** n = names; *n; ++n) found.emplace_back(*n);
        jack_free(names);
    }
    jack_client_close(patchbay);
    return found;
}
inline bool JackDisconnect(const std::string& device, const std::string& other) {
    const auto clients = JackClientLock();
    jack_client_t* patchbay = jack_client_open("patchbay", JackNoStartServer, nullptr);
    if (!patchbay) return false;
    jack_port_t* port = jack_port_by_name(patchbay, device.c_str());
    const bool fromDevice = port && (jack_port_flags(port) & JackPortIsOutput) != 0;
    const int result = !port       ? -1
                       : fromDevice ? jack_disconnect(patchbay, device.c_str(), other.c_str())
                                    : jack_disconnect(patchbay, other.c_str(), device.c_str());
    jack_client_close(patchbay);
    return result == 0;
}

// JACK1 may refuse a port of a client opened just after a server of the same
// name was started again: tried again after a moment.
inline std::unique_ptr<OtherClient> StartOther(const std::string& name) {
    for (int attempt = 1;; ++attempt) {
        try {
            return std::make_unique<OtherClient>(name);
        } catch (const RtMidiError&) {
            if (attempt == 3) throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }
}

class SetupOnRealPorts : public EditorFolderTest {
protected:
    void SetUp() override {
        EditorFolderTest::SetUp();
        if (const char* given = std::getenv("JACK_DEFAULT_SERVER")) serverBefore = given;
        server = MakeServer();
        if (!server->Why().empty()) GTEST_SKIP() << server->Why();
        const std::string pid = std::to_string(getpid());
        alpha = StartOther("alpha-" + pid);
        beta = StartOther("beta-" + pid);
        StartEditor();
    }

    // The editor through its whole start-up, with MIDI Setup shown.
    void StartEditor() {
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

    // File > Exit, then the editor is gone.
    void CloseEditor() {
        app->Shutdown();
        setup = nullptr;
        app.reset();
    }

    std::string ReadFile(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string StatusLine() const { return app->Window->StatB->text().toStdString(); }
    bool EnableIsGreen() const { return setup->okwc->styleSheet().contains("green"); }

    // Chooses the client's ports in the window's lists, as a user picks them.
    void Choose(const OtherClient& client) {
        for (auto [list, name] : {std::pair{setup->cbo, client.InName()}, std::pair{setup->cbi, client.OutName()}}) {
            const int at = list->findText(name, Qt::MatchExactly);
            ASSERT_GE(at, 0) << name.toStdString() << " is not listed";
            list->setCurrentIndex(at);
            emit list->activated(at);  // picked, also when it was the entry shown
        }
    }

    // Enable sends the device inquiry: only `to` may hear it. (The waits go
    // through QTest::qWaitFor: Qt's QTRY macros fail without telling gtest.)
    void ExpectInquiryReaches(OtherClient& to, OtherClient& notTo) {
        const Bytes inquiry = BuildDeviceInquiry();
        EXPECT_TRUE(QTest::qWaitFor([&] { return to.Heard(inquiry); }, 10000)) << WhatTheEditorSaw(to);
        QTest::qWait(200);
        EXPECT_FALSE(notTo.Heard(inquiry));
    }

    // When a message did not arrive: the status line and, as a patchbay sees
    // them, the connections of the client's two ports.
    std::string WhatTheEditorSaw(const OtherClient& client) const {
        std::string seen = "status line: \"" + StatusLine() + "\"";
        for (const std::string& port : {client.Name + "-in:in", client.Name + "-out:out"}) {
            seen += "; " + port + " connected to:";
            for (const std::string& other : JackConnections(port)) seen += " " + other;
        }
        return seen;
    }

    // Every list entry is another program's device, never the editor's own.
    void ExpectNoOwnPorts() {
        for (QComboBox* list : {setup->cbi, setup->cbo, setup->cbk})
            for (int i = 0; i < list->count(); ++i)
                EXPECT_FALSE(list->itemText(i).contains("Velmoray")) << list->itemText(i).toStdString();
    }

    void TearDown() override {
        setup = nullptr;
        app.reset();
        alpha.reset();
        beta.reset();
        server.reset();
        // The next test finds the suite's server as it was.
        if (serverBefore.empty()) unsetenv("JACK_DEFAULT_SERVER");
        else setenv("JACK_DEFAULT_SERVER", serverBefore.c_str(), 1);
        EditorFolderTest::TearDown();
    }
    virtual std::unique_ptr<JackServer> MakeServer() { return std::make_unique<JackServer>(); }

    std::string StatusA() const { return app->Window->StatA->text().toStdString(); }
    // Poll Karma reaches `to` and only `to`.
    void ExpectPollReaches(OtherClient& to, OtherClient& notTo) {
        to.Forget();
        notTo.Forget();
        QTest::mouseClick(setup->Gtt, Qt::LeftButton);
        ExpectInquiryReaches(to, notTo);
    }

    std::string serverBefore;
    std::unique_ptr<JackServer> server;
    std::unique_ptr<OtherClient> alpha, beta;
    MIDI_IO* setup = nullptr;
    std::vector<std::string> messages;
};

}  // namespace velmoray::testing

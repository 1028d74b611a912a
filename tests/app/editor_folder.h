#pragma once
// What the whole-editor tests start from: a folder of the test's own for the
// editor's files, empty before the test and removed after it, and the editor,
// closed before its folder goes; and reading and making whole files there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/bytes.h"
#include "midi/fake_instrument.h"
#include "midi/loopback_midi.h"
#include "midi/midi_input.h"
#include "transfer/midi_road.h"

namespace velmoray {

// A whole file's bytes (none when it cannot be read), and a file made of `bytes`.
inline Bytes FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

inline void PutFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The editor's MIDI road to a fake instrument on loopback ports; `made`, when
// given, is told the instrument of each road made, and `cable` the editor's
// input from it.
inline std::function<std::unique_ptr<MidiRoad>(AppState&, StatusSink&)> FakeInstrumentRoad(
    testing::FakeInstrument** made = nullptr, LoopbackMidiIn** cable = nullptr) {
    return [made, cable](AppState& state, StatusSink& status) {
        auto in = std::make_unique<LoopbackMidiIn>();
        auto fake = std::make_unique<testing::FakeInstrument>(*in);
        if (made) *made = fake.get();
        if (cable) *cable = in.get();
        return std::make_unique<MidiRoad>(state, status, std::move(in),
                                          std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(fake));
    };
}

class EditorFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("velmoray-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    std::unique_ptr<Application> app;
};

#ifdef VELMORAY_EDITOR
// The editor program itself, offscreen, with `home` as its data folder.
inline bool StartEditor(QProcess& editor, const std::filesystem::path& home, const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORAY_HOME", QString::fromStdString(home.string()));
    editor.setProcessEnvironment(env);
    editor.start(VELMORAY_EDITOR, args);
    return editor.waitForStarted(10000);
}

// Runs the editor on `home` with --quit-after-start until it ends, checks that
// it ended by itself with 0, and returns what it wrote on its error output.
inline std::string QuitAfterStart(const std::filesystem::path& home) {
    QProcess editor;
    EXPECT_TRUE(StartEditor(editor, home, {"--quit-after-start"}));
    EXPECT_TRUE(editor.waitForFinished(30000));
    const std::string err = editor.readAllStandardError().toStdString();
    EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(editor.exitCode(), 0) << err;
    return err;
}

// Waits up to a minute until an editor started with --open-window `name` says
// it opened it; `out` holds what it wrote.
inline bool WaitUntilOpened(QProcess& editor, const QString& name, QByteArray& out) {
    const QByteArray line = ("opened " + name).toUtf8();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!out.contains(line) && std::chrono::steady_clock::now() < until) {
        editor.waitForReadyRead(200);
        out += editor.readAllStandardOutput();
    }
    return out.contains(line);
}
#endif

}  // namespace velmoray

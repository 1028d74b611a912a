// A close on SIGTERM, SIGINT or SIGHUP: the editor's ordinary close without its
// questions. In the editor's own process (what is saved, what is left and named)
// and as a spawned editor whose joystick has been started.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/application.h"
#include "core/working_store.h"
#include "editor_folder.h"
#include "library/ui/library_window.h"
#include "shell/main_window.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

Bytes Program(const std::string& name, int seed) {
    Bytes r(812);
    for (std::size_t p = 1; p <= r.size(); ++p) r.set(p, static_cast<int>((p * 3 + seed) & 0xFF));
    std::string n = name;
    n.resize(16, ' ');
    r.put(1, Bytes::fromText(n));
    r.set(479, 4);
    return r;
}

class SignalCloseTest : public EditorFolderTest {
protected:
    Application& Make() {
        Application::Options o;
        o.DataDir = dir;
        o.Quiet = true;
        o.MakeMidi = MidiRoad::WithoutPorts;
        o.Write = [this](const fs::path& path, const Bytes& bytes) {
            written.push_back(path.filename().string());
            return WriteWholeFile(path, bytes);
        };
        o.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        app = std::make_unique<Application>(std::move(o));
        return *app;
    }
    bool Wrote(const std::string& name) const {
        return std::find(written.begin(), written.end(), name) != written.end();
    }

    std::vector<std::string> written;
    std::vector<std::string> messages;
};

}  // namespace

TEST_F(SignalCloseTest, SavesWhatExitSavesAndLeavesAChangedLibraryUnwrittenAndNamed) {
    Application& a = Make();
    a.Main(false);
    for (int tick = 1; tick <= 8; ++tick) a.SplashStage(tick);
    auto* lib = qobject_cast<Lib_PRG*>(a.Window->Windows().Get("Lib_PRG"));
    ASSERT_NE(lib, nullptr);
    const fs::path libraryFile = dir / "mine.klp";
    const Bytes onDisk = Program("On disk", 1);
    PutFile(libraryFile, onDisk);
    std::string problem;
    ASSERT_TRUE(lib->Library().LoadLibrary(libraryFile, problem)) << problem;
    lib->Library().PasteAdd(Program("Added", 2));
    ASSERT_EQ(lib->Library().LibChanged(), 1);
    written.clear();

    a.CloseOnSignal(SIGTERM);

    EXPECT_TRUE(a.Ended());
    EXPECT_TRUE(Wrote("velmoray.ini"));
    EXPECT_TRUE(Wrote(ProgramStorePath(a.State, 0).filename().string()));
    EXPECT_TRUE(Wrote(CombiStorePath(a.State, 0).filename().string()));
    EXPECT_TRUE(fs::exists(dir / "tpr_lib.ini"));  // the index file is written without a question
    EXPECT_FALSE(Wrote("mine.klp"));
    EXPECT_EQ(FileBytes(libraryFile), onDisk);
    ASSERT_EQ(a.LeftUnsaved().size(), 1u);
    EXPECT_EQ(a.LeftUnsaved()[0], "Save Program Library? " + libraryFile.string());
    // A second signal while closing changes nothing.
    a.CloseOnSignal(SIGINT);
    EXPECT_EQ(a.LeftUnsaved().size(), 1u);
}

TEST_F(SignalCloseTest, BeforeTheWorkingStoreIsReadNothingIsWritten) {
    Application& a = Make();
    a.Main(false);
    a.SplashStage(1);
    a.CloseOnSignal(SIGHUP);
    EXPECT_TRUE(a.Ended());
    EXPECT_TRUE(written.empty());
}

#ifdef VELMORAY_EDITOR
// The real editor, its joystick started (the joystick window open), ends on a
// signal within 2 s with status 0 and its working banks written again.
TEST_F(SignalCloseTest, TheSpawnedEditorWithItsJoystickStartedClosesOnTermAndInt) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        const fs::path home = dir / ("home" + std::to_string(signal));
        fs::create_directories(home);
        QProcess editor;
        ASSERT_TRUE(StartEditor(editor, home, {"--open-window", "jsk"}));
        QByteArray out;
        ASSERT_TRUE(WaitUntilOpened(editor, "jsk", out)) << out.toStdString();

        // The bank files the start-up wrote or found go; the close writes them again.
        AppState probe;
        probe.DataDir = home;
        const fs::path programs = ProgramStorePath(probe, 0), combis = CombiStorePath(probe, 0);
        fs::remove(programs);
        fs::remove(combis);

        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(::kill(static_cast<pid_t>(editor.processId()), signal), 0);
        ASSERT_TRUE(editor.waitForFinished(2000)) << "still running 2 s after the signal";
        const auto took = std::chrono::steady_clock::now() - sent;
        EXPECT_LT(took, std::chrono::seconds(2));
        EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(editor.exitCode(), 0) << editor.readAllStandardError().toStdString();
        EXPECT_TRUE(fs::exists(programs));
        EXPECT_TRUE(fs::exists(combis));
        EXPECT_GT(fs::file_size(programs), 0u);
        const std::string err = editor.readAllStandardError().toStdString();
        EXPECT_NE(err.find(std::string("closed on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT")),
                  std::string::npos)
            << err;
    }
}
#endif

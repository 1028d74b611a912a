// One editor at a time on a data folder. A second start on the same folder
// says so and ends without changing any file there; a lock left by an editor
// that was killed does not stop the next start, which also removes what the
// killed editor's save left half-written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "app/data_folder_lock.h"
#include "editor_folder.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

class DataFolderLockTest : public EditorFolderTest {};

// Every file in the folder: when it last changed, its length and a hash of its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        ::lstat(e.path().c_str(), &st);
        std::string bytes;
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        out[fs::relative(e.path(), folder).string()] =
            std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
            std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>{}(bytes));
    }
    return out;
}

}  // namespace

TEST_F(DataFolderLockTest, TheFolderIsHeldByOneAtATime) {
    {
        const DataFolderLock first(dir);
        ASSERT_TRUE(first.Held());
        const DataFolderLock second(dir);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.InUse());
        EXPECT_EQ(second.InUseMessage(), "Velmoray is already running with the data folder " + dir.string() + ".");
        EXPECT_TRUE(first.InUseMessage().empty());
    }
    {
        const DataFolderLock again(dir);
        EXPECT_TRUE(again.Held()) << "the first let go when it ended";
    }
    // A folder that cannot take the lock file is no editor running.
    const DataFolderLock nowhere(dir / "missing" / "folder");
    EXPECT_FALSE(nowhere.Held());
    EXPECT_FALSE(nowhere.InUse());
    EXPECT_TRUE(nowhere.Failed());
}

// A lock file no running editor of this computer holds does not refuse the
// start, whatever it is: the start takes the folder, tells what it found, and
// never waits on it.
TEST_F(DataFolderLockTest, ALockNoEditorHereHoldsIsToldAndReplaced) {
    const fs::path file = dir / DataFolderLockName;
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* said;
    };
    const auto put = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    const std::string running = std::to_string(::getpid());
    const Case cases[] = {
        {"a folder", [&] { fs::create_directories(file / "inside"); }, "is a folder, not a lock an editor made."},
        {"a named pipe", [&] { ::mkfifo(file.c_str(), 0644); }, "is a named pipe, not a lock an editor made."},
        {"a link", [&] { fs::create_symlink("elsewhere", file); }, "is a link, not a lock an editor made."},
        {"empty", [&] { put(""); }, "(it holds nothing an editor writes there). It was replaced."},
        {"stray bytes", [&] { put(std::string("\x93\x01zq\xff\n\n", 7)); },
         "(it holds nothing an editor writes there). It was replaced."},
        {"another computer", [&] { put(running + "\nvelmoray\nsome-other-host\n"); },
         "(it was made on the computer some-other-host). It was replaced."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        {
            const DataFolderLock lock(dir);
            EXPECT_TRUE(lock.Held());
            EXPECT_FALSE(lock.InUse());
            EXPECT_NE(lock.Told().find(c.said), std::string::npos) << lock.Told();
            EXPECT_EQ(lock.Told().rfind("velmoray.lock in " + dir.string(), 0), 0u) << lock.Told();
            const DataFolderLock second(dir);
            EXPECT_TRUE(second.InUse()) << "the lock it made in its place holds";
        }
        if (std::string(c.said).find("not a lock") != std::string::npos) {
            EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "velmoray.lock.bad")));
        }
    }
}

#ifdef VELMORAY_EDITOR
TEST_F(DataFolderLockTest, ASecondEditorOnTheFolderEndsWithTheMessageAndTheNextStartAfterAKillWorks) {
    QProcess first;
    ASSERT_TRUE(StartEditor(first, dir, {"--open-window", "MIDI_IO"}));
    QByteArray out;
    ASSERT_TRUE(WaitUntilOpened(first, "MIDI_IO", out)) << out.toStdString();

    const auto before = Snapshot(dir);
    const auto run = [this](QProcess& editor) {
        return StartEditor(editor, dir, {"--quit-after-start"}) && editor.waitForFinished(60000);
    };
    QProcess second;
    ASSERT_TRUE(run(second));
    const std::string said = second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_NE(said.find("Velmoray is already running with the data folder " + dir.string() + "."),
              std::string::npos)
        << said;
    EXPECT_EQ(Snapshot(dir), before) << "the second editor changed a file";
    EXPECT_EQ(first.state(), QProcess::Running);

    // Killed half-way through a save: its temporary file stays behind.
    const std::string leftover = ".tkbprg2.dat." + std::to_string(first.processId()) + ".Qz81Kd.velmoray-tmp";
    std::ofstream(dir / leftover) << "half a bank";
    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(10000));
    QProcess third;
    ASSERT_TRUE(run(third));
    const std::string err = third.readAllStandardError().toStdString();
    EXPECT_EQ(third.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(third.exitCode(), 0) << err;
    EXPECT_EQ(err.find("already running"), std::string::npos) << err;
    EXPECT_TRUE(fs::exists(dir / "velmoray.ini"));
    EXPECT_FALSE(fs::exists(dir / DataFolderLockName)) << "the third let go at its end";
    EXPECT_FALSE(fs::exists(dir / leftover)) << "the start removed what the killed save left";
}

// The editor itself on a lock that is a named pipe: it starts at once, says
// what it found, and ends with 0.
TEST_F(DataFolderLockTest, TheSpawnedEditorStartsOnALockThatIsANamedPipe) {
    ASSERT_EQ(::mkfifo((dir / DataFolderLockName).c_str(), 0644), 0);
    const std::string err = QuitAfterStart(dir);
    EXPECT_NE(err.find("velmoray.lock in " + dir.string() + " is a named pipe, not a lock an editor made. It was set "
                       "aside as velmoray.lock.bad."),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir / DataFolderLockName)) << "the editor let go at its end";
}
#endif

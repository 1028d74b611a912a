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
#endif

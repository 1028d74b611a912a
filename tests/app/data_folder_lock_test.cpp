// One editor at a time on a data folder. A second start on the same folder
// says so and ends without changing any file there; a lock left by an editor
// that was killed does not stop the next start, which also removes what the
// killed editor's save left half-written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// What a start on `dir` made of its lock: held, in use, whether a second start
// was then refused, and what it told.
struct Outcome {
    bool held = false;
    bool inUse = false;
    bool secondInUse = false;
    std::string told;
    std::string refused;
};

Outcome StartOn(const fs::path& dir) {
    const DataFolderLock lock(dir);
    const DataFolderLock second(dir);
    return {lock.Held(), lock.InUse(), second.InUse(), lock.Told(), lock.InUseMessage()};
}

// Runs `start` as a user that is not the owner of the test's files. Run as root,
// a child process takes the id of the user "nobody" (65534) first; run as
// anyone else, the files the test made are its own but their modes refuse it
// just the same (the owner of a 0444 file cannot open it for writing either).
Outcome AsAnotherUser(const std::function<Outcome()>& start) {
    if (::geteuid() != 0) return start();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        const Outcome o = start();
        const std::string text = std::string(o.held ? "1" : "0") + (o.inUse ? "1" : "0") + (o.secondInUse ? "1" : "0") +
                                 o.told + '\0' + o.refused;
        const ssize_t written = ::write(pipeFds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's start ended with " << status;
    Outcome o;
    if (text.size() < 3) return o;
    o.held = text[0] == '1';
    o.inUse = text[1] == '1';
    o.secondInUse = text[2] == '1';
    const std::size_t end = text.find('\0', 3);
    o.told = text.substr(3, end - 3);
    if (end != std::string::npos) o.refused = text.substr(end + 1);
    return o;
}

}  // namespace

TEST_F(DataFolderLockTest, TheFolderIsHeldByOneAtATime) {
    {
        const DataFolderLock first(dir);
        ASSERT_TRUE(first.Held());
        const DataFolderLock second(dir);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.InUse());
        // The message names the process that holds the lock: here this one.
        EXPECT_EQ(second.InUseMessage().rfind("Velmoray is already running with the data folder " + dir.string() +
                                                  ". Process " + std::to_string(::getpid()) + " (",
                                              0),
                  0u)
            << second.InUseMessage();
        EXPECT_NE(second.InUseMessage().find("If that is no editor of yours, end process " +
                                             std::to_string(::getpid()) + " and start again"),
                  std::string::npos)
            << second.InUseMessage();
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

// Only the system's lock on the file says an editor holds it: the process id
// the file names is no proof (a container gives the next editor the id of the
// one that crashed; a crash leaves an id that another program takes later).
// Such a lock, left by an editor of this computer, is taken over without a word.
TEST_F(DataFolderLockTest, ALockNamingARunningProcessButNotLockedIsTakenOver) {
    const fs::path file = dir / DataFolderLockName;
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    // Another program that runs meanwhile.
    const pid_t sleeper = ::fork();
    if (sleeper == 0) {
        ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(sleeper, 0);
    ::usleep(100000);  // until it runs `sleep`
    const struct {
        const char* what;
        pid_t pid;
    } cases[] = {{"this editor's own id", ::getpid()},
                 {"the id of the program that started it", ::getppid()},
                 {"another running program's id", sleeper}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file names the process by its program's name too, as a lock it made would.
        const std::string program = fs::read_symlink("/proc/" + std::to_string(c.pid) + "/exe").filename().string();
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << std::to_string(c.pid) + "\n" + program + "\n" + std::string(host) + "\n";
        const Outcome o = StartOn(dir);
        EXPECT_TRUE(o.held);
        EXPECT_FALSE(o.inUse) << o.refused;
        EXPECT_TRUE(o.secondInUse);
        EXPECT_EQ(o.told, "");
        EXPECT_FALSE(fs::exists(file)) << "let go at its end";
    }
    ::kill(sleeper, SIGKILL);
    ::waitpid(sleeper, nullptr, 0);
}

// A stale lock the user cannot write (another user's, left readable to all) or
// cannot read, in a folder the user may write, is set aside and replaced; the
// same lock held by that user's running editor refuses the start.
TEST_F(DataFolderLockTest, AnotherUsersOrUnreadableStaleLockIsSetAsideAndOnlyARunningOneRefuses) {
    const fs::path file = dir / DataFolderLockName;
    fs::permissions(dir, fs::perms::all);  // a folder shared by both users
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string stale = "4000000\nvelmoray\n" + std::string(host) + "\n";
    const struct {
        const char* what;
        fs::perms mode;
        const char* said;
    } cases[] = {
        {"another user's, readable to all", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         "is held by no running editor but cannot be written by this user"},
        {"unreadable", fs::perms::none, "cannot be read (Permission denied), so no editor holds it."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        std::ofstream(file, std::ios::binary) << stale;
        fs::permissions(file, c.mode);
        const Outcome o = AsAnotherUser([this] { return StartOn(dir); });
        EXPECT_TRUE(o.held) << o.told;
        EXPECT_TRUE(o.secondInUse) << "a second editor on the folder is refused";
        EXPECT_NE(o.told.find(std::string("velmoray.lock in ") + dir.string() + " " + c.said), std::string::npos)
            << o.told;
        EXPECT_NE(o.told.find("It was set aside as velmoray.lock.bad."), std::string::npos) << o.told;
        fs::permissions(dir / "velmoray.lock.bad", fs::perms::owner_read);
        EXPECT_EQ(FileBytes(dir / "velmoray.lock.bad"), Bytes::fromText(stale)) << "kept as it was";
        EXPECT_FALSE(fs::exists(file)) << "the other user's editor let go at its end";
    }

    // The lock of a running editor (this one) refuses the other user's start,
    // and says which process holds it.
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    const DataFolderLock running(dir);
    ASSERT_TRUE(running.Held());
    const Outcome o = AsAnotherUser([this] { return StartOn(dir); });
    EXPECT_FALSE(o.held);
    EXPECT_TRUE(o.inUse);
    EXPECT_NE(o.refused.find("Process " + std::to_string(::getpid())), std::string::npos) << o.refused;
    EXPECT_FALSE(fs::exists(dir / "velmoray.lock.bad"));
}

#ifdef VELMORAY_EDITOR
// An editor in its own process-id namespace (a container, a sandbox) is
// process 1 there, and so is the next one after a crash: the lock the first
// left names the second's own id. The second starts all the same.
TEST_F(DataFolderLockTest, TheNextEditorInAContainerStartsAfterACrash) {
    QProcess probe;
    probe.start("unshare", {"--pid", "--fork", "--mount-proc", "--kill-child", "true"});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        GTEST_SKIP() << "no process-id namespace can be made here (unshare needs the right to make one)";
    const auto startContained = [this](QProcess& editor, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VELMORAY_HOME", QString::fromStdString(dir.string()));
        editor.setProcessEnvironment(env);
        editor.start("unshare", QStringList{"--pid", "--fork", "--mount-proc", "--kill-child", VELMORAY_EDITOR} + args);
        return editor.waitForStarted(10000);
    };
    QProcess first;
    ASSERT_TRUE(startContained(first, {"--open-window", "MIDI_IO"}));
    QByteArray out;
    ASSERT_TRUE(WaitUntilOpened(first, "MIDI_IO", out)) << out.toStdString();
    const fs::path file = dir / DataFolderLockName;
    ASSERT_EQ(FileBytes(file).text(1, 2), "1\n") << "the editor is process 1 in its namespace";
    first.kill();  // unshare, and with it the editor
    ASSERT_TRUE(first.waitForFinished(10000));
    // Until the system has let go of the killed editor's lock.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (bool free = false; !free && std::chrono::steady_clock::now() < until;) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << "the killed editor's lock stays";
        free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        if (!free) ::usleep(50000);
    }
    QProcess second;
    ASSERT_TRUE(startContained(second, {"--quit-after-start"}));
    ASSERT_TRUE(second.waitForFinished(60000));
    const std::string err = second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << err;
    EXPECT_EQ(err.find("already running"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(file)) << "the second let go at its end";
}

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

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
#include <QTest>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "another_user.h"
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
// was then refused, what it told and what the second was told.
struct Outcome {
    bool held = false;
    bool inUse = false;
    bool secondInUse = false;
    std::string told;
    std::string refused;
    std::string secondRefused;
};

Outcome StartOn(const fs::path& dir) {
    const DataFolderLock lock(dir);
    const DataFolderLock second(dir);
    return {lock.Held(), lock.InUse(), second.InUse(), lock.Told(), lock.InUseMessage(), second.InUseMessage()};
}

// `start` run as another user than the owner of the test's files (see AsAnotherUser).
Outcome AsAnotherUser(const std::function<Outcome()>& start) {
    const std::optional<std::string> text = velmoray::AsAnotherUser([&start] {
        const Outcome o = start();
        return std::string(o.held ? "1" : "0") + (o.inUse ? "1" : "0") + (o.secondInUse ? "1" : "0") + o.told + '\0' +
               o.refused + '\0' + o.secondRefused;
    });
    Outcome o;
    if (!text || text->size() < 3) return o;
    o.held = (*text)[0] == '1';
    o.inUse = (*text)[1] == '1';
    o.secondInUse = (*text)[2] == '1';
    std::istringstream rest(text->substr(3));
    std::getline(rest, o.told, '\0');
    std::getline(rest, o.refused, '\0');
    std::getline(rest, o.secondRefused, '\0');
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
// never waits on it. What is no lock an editor made is set aside, and nothing
// is ever written through it into another file.
TEST_F(DataFolderLockTest, ALockNoEditorHereHoldsIsToldAndReplaced) {
    const fs::path file = dir / DataFolderLockName;
    const fs::path notes = dir / "notes.txt";
    const std::string notesText = "the user's notes\n";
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
        // A hard-linking backup (cp -al) makes such links.
        {"a hard link to another file", [&] { fs::create_hard_link(notes, file); },
         "is a file with another name too (it has 2 links), not a lock an editor made."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(notes, std::ios::binary) << notesText;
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
        EXPECT_EQ(FileBytes(notes), Bytes::fromText(notesText)) << "another file's bytes stay as they were";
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
        {"unreadable", fs::perms::none, "cannot be read (Permission denied), and no editor holds it."},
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

// A folder several users share with the sticky bit (as /tmp): another user's
// stale lock there can be neither written nor set aside by this user. Two
// editors of this user on the folder are still not let run side by side, also
// where the folder cannot be listed by them, and the other user's file stays
// as it was.
TEST_F(DataFolderLockTest, OnASharedFolderAnotherUsersStaleLockLetsOnlyOneEditorRun) {
    if (!CanBeAnotherUser())
        GTEST_SKIP() << "the folder's sticky bit keeps only another user's lock in place, and only the superuser "
                        "can start as a user that does not own the test's files";
    const fs::path file = dir / DataFolderLockName;
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string stale = "4000000\nvelmoray\n" + std::string(host) + "\n";
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms unlisted = fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
                               fs::perms::others_write | fs::perms::others_exec;
    const struct {
        const char* what;
        fs::perms folder;
        fs::perms mode;
        const char* said;
    } cases[] = {
        {"readable to all", fs::perms::all, readable,
         "is held by no running editor but cannot be written by this user (it belongs to another user)."},
        {"readable by nobody", fs::perms::all, fs::perms::none,
         "cannot be read (Permission denied), and no editor holds it."},
        {"readable to all, in a folder others may not list", unlisted, readable,
         "is held by no running editor but cannot be written by this user (it belongs to another user)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        fs::permissions(dir, c.folder | fs::perms::sticky_bit);
        std::ofstream(file, std::ios::binary) << stale;
        fs::permissions(file, c.mode);
        const Outcome o = AsAnotherUser([this] { return StartOn(dir); });
        EXPECT_TRUE(o.held) << o.told;
        EXPECT_TRUE(o.secondInUse) << "a second editor on the folder is refused";
        EXPECT_EQ(o.secondRefused.rfind("Velmoray is already running with the data folder " + dir.string() + ".", 0),
                  0u)
            << o.secondRefused;
        EXPECT_EQ(o.told, std::string("velmoray.lock in ") + dir.string() + " " + c.said +
                              " It could not be set aside (Operation not permitted) and stays as it is; a second "
                              "editor on this folder is refused all the same.");
        EXPECT_EQ(FileBytes(file), Bytes::fromText(stale)) << "the other user's file is kept as it was";
        EXPECT_EQ(fs::status(file).permissions(), c.mode);
        EXPECT_FALSE(fs::exists(dir / "velmoray.lock.bad"));
    }
}

// A running editor's lock made unreadable by its user (chmod 000) is still
// held: the next start asks the system who holds it, is refused, and leaves the
// lock where it is. So it is with a lock held by a program that holds only
// that file, not the folder.
TEST_F(DataFolderLockTest, ALiveLockMadeUnreadableStillRefusesTheNextStart) {
    const fs::path file = dir / DataFolderLockName;
    fs::permissions(dir, fs::perms::all);  // the other user's folder
    const struct {
        const char* what;
        std::function<std::function<void()>()> hold;  // takes the lock; what it returns lets go
    } cases[] = {
        {"an editor",
         [this] {
             auto lock = std::make_shared<DataFolderLock>(dir);
             return [lock]() mutable { lock.reset(); };
         }},
        {"a program holding the file's lock alone",
         [file] {
             const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
             ::flock(fd, LOCK_EX | LOCK_NB);
             return [fd] { ::close(fd); };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        const std::optional<std::string> said = AsAnotherUser([&] {
            const std::function<void()> letGo = c.hold();
            ::chmod(file.c_str(), 0);
            std::string out;
            {
                const DataFolderLock next(dir);
                out = std::string(next.InUse() ? "refused" : "not refused") + (next.Held() ? ", held" : "") + "\n" +
                      next.InUseMessage() + "\n" + next.Told() + "\n" + std::to_string(::getpid());
            }
            out += fs::exists(dir / "velmoray.lock.bad") ? "\nset aside" : "";
            letGo();
            return out;
        });
        ASSERT_TRUE(said);
        std::istringstream in(*said);
        std::string outcome, message, told, pid, rest;
        std::getline(in, outcome);
        std::getline(in, message);
        std::getline(in, told);
        std::getline(in, pid);
        std::getline(in, rest);
        EXPECT_EQ(outcome, "refused") << told;
        EXPECT_EQ(message.rfind("Velmoray is already running with the data folder " + dir.string() + ". Process " +
                                    pid + " (",
                                0),
                  0u)
            << message;
        EXPECT_EQ(told, "");
        EXPECT_EQ(rest, "") << "the live lock stays where it is";
    }
}

#ifdef VELMORAY_EDITOR
namespace {

// Whether this test may make a process-id namespace (unshare needs the right to).
bool CanMakeAPidNamespace() {
    QProcess probe;
    probe.start("unshare", {"--pid", "--fork", "--mount-proc", "--kill-child", "true"});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
}

// Starts `command` offscreen with `home` as the editor's data folder, run as
// `wrapper` says (in a namespace of its own, as another user, …).
bool StartWrapped(QProcess& editor, const fs::path& home, const QStringList& wrapper, const QStringList& command) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VELMORAY_HOME", QString::fromStdString(home.string()));
    editor.setProcessEnvironment(env);
    editor.start(wrapper.front(), wrapper.mid(1) + command);
    return editor.waitForStarted(10000);
}

const QStringList InItsOwnPidNamespace = {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"};

// The names of the temporary files of the editor's writes in `folder`.
std::vector<std::string> TemporaryFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.size() > 13 && name.compare(name.size() - 13, 13, ".velmoray-tmp") == 0) names.push_back(name);
    }
    return names;
}

}  // namespace

// An editor in its own process-id namespace (a container, a sandbox) is
// process 1 there, and so is the next one after a crash: the lock the first
// left names the second's own id. The second starts all the same.
TEST_F(DataFolderLockTest, TheNextEditorInAContainerStartsAfterACrash) {
    if (!CanMakeAPidNamespace())
        GTEST_SKIP() << "no process-id namespace can be made here (unshare needs the right to make one)";
    QProcess first;
    ASSERT_TRUE(StartWrapped(first, dir, InItsOwnPidNamespace, {VELMORAY_EDITOR, "--open-window", "MIDI_IO"}));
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
    ASSERT_TRUE(StartWrapped(second, dir, InItsOwnPidNamespace, {VELMORAY_EDITOR, "--quit-after-start"}));
    ASSERT_TRUE(second.waitForFinished(60000));
    const std::string err = second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << err;
    EXPECT_EQ(err.find("already running"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(file)) << "the second let go at its end";
}

// A save in a container cut short by the editor's end leaves its temporary
// file, named with the editor's process id. The next editor there gets the same
// id, and removes that file at its start all the same: nothing it writes
// itself is there yet.
TEST_F(DataFolderLockTest, WhatAKilledSaveInAContainerLeftGoesAtTheNextStart) {
    if (!CanMakeAPidNamespace())
        GTEST_SKIP() << "no process-id namespace can be made here (unshare needs the right to make one)";
    // A shell is process 1 in the namespace and the editor process 2, at each
    // start. The first editor may write no file longer than 4096 bytes: its
    // first longer write ends it half-way, as a kill would.
    const auto asProcess2 = [](const QStringList& command) {
        return QStringList{"sh", "-c", "\"$@\"; exit $?", "sh"} + command;
    };
    QProcess first;
    ASSERT_TRUE(StartWrapped(first, dir, InItsOwnPidNamespace,
                             asProcess2({"prlimit", "--fsize=4096", "--core=0", VELMORAY_EDITOR, "--quit-after-start"})));
    ASSERT_TRUE(first.waitForFinished(60000));
    const std::vector<std::string> left = TemporaryFiles(dir);
    ASSERT_FALSE(left.empty()) << "the first editor's save was cut short: "
                               << first.readAllStandardError().toStdString();
    ASSERT_EQ(FileBytes(dir / DataFolderLockName).text(1, 2), "2\n") << "the editor is process 2 in its namespace";
    for (const std::string& name : left) EXPECT_NE(name.find(".2"), std::string::npos) << name;

    QProcess second;
    ASSERT_TRUE(StartWrapped(second, dir, InItsOwnPidNamespace, asProcess2({VELMORAY_EDITOR, "--quit-after-start"})));
    ASSERT_TRUE(second.waitForFinished(60000));
    const std::string err = second.readAllStandardError().toStdString();
    EXPECT_EQ(second.exitCode(), 0) << err;
    EXPECT_EQ(TemporaryFiles(dir), std::vector<std::string>{}) << "what the killed save left is gone";
    EXPECT_TRUE(fs::exists(dir / "tkbprg0.dat"));
}

// Two editors of a user on a folder shared with the sticky bit, where another
// user's stale lock stays: the second, started a second after the first, ends
// with the message, and the first runs on.
TEST_F(DataFolderLockTest, TwoEditorsOfAUserOnASharedFolderWithAnotherUsersStaleLock) {
    if (!CanBeAnotherUser())
        GTEST_SKIP() << "only the superuser can start the editors as a user that does not own the test's lock file";
    fs::permissions(dir, fs::perms::all | fs::perms::sticky_bit);
    const QStringList asNobody = {"setpriv", "--reuid=" + QString::number(NobodyId),
                                  "--regid=" + QString::number(NobodyId), "--clear-groups"};
    const fs::path file = dir / DataFolderLockName;
    const std::string stale = "4000000\nvelmoray\nsome-host\n";
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                                 fs::perms::none}) {
        SCOPED_TRACE(static_cast<int>(mode));
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        std::ofstream(file, std::ios::binary) << stale;
        fs::permissions(file, mode);
        QProcess first;
        ASSERT_TRUE(StartWrapped(first, dir, asNobody, {VELMORAY_EDITOR, "--open-window", "MIDI_IO"}));
        QByteArray out;
        ASSERT_TRUE(WaitUntilOpened(first, "MIDI_IO", out)) << out.toStdString();
        QTest::qWait(1000);
        QProcess second;
        ASSERT_TRUE(StartWrapped(second, dir, asNobody, {VELMORAY_EDITOR, "--quit-after-start"}));
        ASSERT_TRUE(second.waitForFinished(60000));
        const std::string said = second.readAllStandardError().toStdString();
        EXPECT_EQ(second.exitCode(), 1) << said;
        EXPECT_NE(said.find("Velmoray is already running with the data folder " + dir.string() + "."),
                  std::string::npos)
            << said;
        EXPECT_EQ(first.state(), QProcess::Running);
        first.terminate();  // closes as File > Exit does
        ASSERT_TRUE(first.waitForFinished(30000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        EXPECT_EQ(FileBytes(file), Bytes::fromText(stale)) << "the other user's lock stays as it was";
    }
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

#pragma once
// Another program that a test runs beside the editor's code, in a process of
// its own (the stand-in instrument, a patchbay): it is started with its
// arguments, its output is read line by line as it comes, and it ends when
// the test says (a signal, as a crash or a user does) or when it goes.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace velmoray::testing {

// Starts the program `argv` (a path, or a name found on PATH) with the test's
// environment and `env` ("NAME=value") over it, its standard input, output
// and error on the descriptors `in`, `out` and `err` (-1: the test's own);
// every other descriptor is closed in it. It ends with the test: the kernel
// sends it `ending` (SIGKILL unless a program must tidy up as it goes) when
// the thread that started it ends, so a test stopped at once (a
// sanitizer's report, a crash, ctest's time limit) leaves nothing running to
// hold ctest up. So a program that outlives the moment is started from the
// test's own thread. Its pid; -1 when it could not be started.
inline pid_t SpawnChild(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, int in = -1,
                        int out = -1, int err = -1, int ending = SIGKILL) {
    // Everything the child needs is made before the fork: a child of a process
    // with threads may only call what is safe in a signal handler.
    std::vector<std::string> settings;
    for (char** e = environ; *e; ++e) {
        const std::string setting = *e;
        const std::string name = setting.substr(0, setting.find('=') + 1);
        bool replaced = false;
        for (const std::string& given : env) replaced = replaced || given.starts_with(name);
        if (!replaced) settings.push_back(setting);
    }
    settings.insert(settings.end(), env.begin(), env.end());
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : settings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, ending);
    if (getppid() != parent) _exit(127);  // the test ended before the line above
    const int ends[3] = {in, out, err};
    for (int fd = 0; fd < 3; ++fd)
        if (ends[fd] >= 0) dup2(ends[fd], fd);
    // The test's other descriptors stay out of it: another child's pipe (whose
    // reader would never see its end), a JACK client's socket (which the server
    // would take for a client still there).
    close_range(3, ~0U, 0);
    if (std::strchr(args[0], '/')) execve(args[0], args.data(), envp.data());
    else execvpe(args[0], args.data(), envp.data());
    _exit(127);
}

class ChildProgram {
public:
    explicit ChildProgram(const std::vector<std::string>& args) {
        int ends[2];
        if (pipe(ends) != 0) return;
        pid_ = SpawnChild(args, {}, -1, ends[1]);
        close(ends[1]);
        out_ = ends[0];
        reader_ = std::thread([this] { read(); });
    }
    ~ChildProgram() {
        Stop(SIGKILL);
        if (reader_.joinable()) reader_.join();
        if (out_ >= 0) close(out_);
    }
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // Sends `signal`, without waiting.
    void Signal(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }
    // Sends `signal` and waits until the program has ended; its exit status.
    int Stop(int signal = SIGTERM) {
        if (pid_ <= 0) return status_;
        ::kill(pid_, signal);
        waitpid(pid_, &status_, 0);
        pid_ = -1;
        return status_;
    }
    // Waits until it has ended by itself and all it printed is read (Lines() holds every line);
    // false when it still runs after `limit`.
    bool Ended(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            if (waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
            else if (std::chrono::steady_clock::now() > until) return false;
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The reader may still be behind the output of a program that has ended: wait until it
        // has read to the end (a program it started that still holds the output may hold it off).
        while (!ReadToEnd() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    // Waits until it printed the line `line`; false when it did not within `limit`.
    bool WaitFor(const std::string& line, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        for (const auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;
             std::this_thread::sleep_for(std::chrono::milliseconds(10)))
            if (Printed(line)) return true;
        return false;
    }
    bool Printed(const std::string& line) {
        std::lock_guard lock(mutex_);
        for (const std::string& l : lines_)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool ReadToEnd() {
        std::lock_guard lock(mutex_);
        return readToEnd_;
    }
    pid_t Pid() const { return pid_; }

private:
    void read() {
        std::string line;
        char c = 0;
        while (::read(out_, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
            line.clear();
        }
        std::lock_guard lock(mutex_);
        readToEnd_ = true;
    }

    pid_t pid_ = -1;
    int status_ = -1;
    int out_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    bool readToEnd_ = false;
};

// Runs a program to its end; true when it succeeded (exit 0).
inline bool RunTool(std::vector<std::string> args) {
    ChildProgram tool(std::move(args));
    if (!tool.Ended()) return false;
    return tool.Stop() == 0;
}

}  // namespace velmoray::testing

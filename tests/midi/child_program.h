#pragma once
// Another program that a test runs beside the editor's code, in a process of
// its own (the stand-in instrument, a patchbay): it is started with its
// arguments, its output is read line by line as it comes, and it ends when
// the test says (a signal, as a crash or a user does) or when it goes.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace velmoray::testing {

class ChildProgram {
public:
    explicit ChildProgram(std::vector<std::string> args) {
        int ends[2];
        if (pipe(ends) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        posix_spawn_file_actions_addclose(&actions, ends[0]);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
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
    // Waits until it has ended by itself; false when it still runs after `limit`.
    bool Ended(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        for (const auto until = std::chrono::steady_clock::now() + limit; pid_ > 0;) {
            if (waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
            else if (std::chrono::steady_clock::now() > until) return false;
            else std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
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
    }

    pid_t pid_ = -1;
    int status_ = -1;
    int out_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// Runs a program to its end; true when it succeeded (exit 0).
inline bool RunTool(std::vector<std::string> args) {
    ChildProgram tool(std::move(args));
    if (!tool.Ended()) return false;
    return tool.Stop() == 0;
}

}  // namespace velmoray::testing

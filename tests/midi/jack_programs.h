#pragma once
// Other programs a test runs beside the editor's code, each a process of its
// own, as a user runs them: any program whose output is read line by line and
// whose input takes commands, and the stand-in instrument and other JACK
// programs (stand_in_instrument).

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "midi/child_program.h"

namespace velmoray::testing {

using namespace std::chrono_literals;
using ProgramClock = std::chrono::steady_clock;

// Where the libjack function at `function` in this process lies in the
// process `pid` (the same library file, mapped elsewhere); 0 when it has none.
inline std::uintptr_t JackAddressIn(pid_t pid, void* function) {
    const auto base = [](const std::string& maps) -> std::pair<std::uintptr_t, std::string> {
        std::ifstream in(maps);
        for (std::string line; std::getline(in, line);) {
            if (line.find("libjack.so") == std::string::npos) continue;
            return {std::stoull(line.substr(0, line.find('-')), nullptr, 16), line.substr(line.find('/'))};
        }
        return {0, {}};
    };
    const auto [own, ownFile] = base("/proc/self/maps");
    const auto [theirs, theirFile] = base("/proc/" + std::to_string(pid) + "/maps");
    if (own == 0 || theirs == 0 || ownFile != theirFile) return 0;
    return theirs + (reinterpret_cast<std::uintptr_t>(function) - own);
}

// Polls `done` until it holds or `limit` is up.
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (const auto until = ProgramClock::now() + limit;; std::this_thread::sleep_for(20ms)) {
        if (done()) return true;
        if (ProgramClock::now() >= until) return false;
    }
}

// A program started with `argv` (and `env` added to the test's environment):
// its standard output is kept line by line, its error output whole, and lines
// can be written to its standard input. It ends with the test (SpawnChild).
class Program {
public:
    Program(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = SpawnChild(argv, env, in[0], out[1], err[1]);
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        readers_.emplace_back([this, fd = out[0]] { read(fd, true); });
        readers_.emplace_back([this, fd = err[0]] { read(fd, false); });
    }
    ~Program() {
        End(SIGKILL);
        if (in_ >= 0) close(in_);
        for (std::thread& t : readers_) t.join();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running() {
        reap(false);
        return pid_ > 0;
    }
    // Sends `signal` and waits up to `limit` for the end; true when it ended.
    bool End(int signal = SIGTERM, std::chrono::milliseconds limit = 10s) {
        if (!Running()) return true;
        ::kill(pid_, signal);
        if (WaitUntil([this] { return !Running(); }, limit)) return true;
        ::kill(pid_, SIGKILL);
        reap(true);
        return false;
    }
    void Signal(int signal) {
        if (signal == SIGSTOP) heldOnPurpose_ = true;
        if (pid_ > 0) ::kill(pid_, signal);
    }
    // Whether the test stopped it or held its cycle (a process callback of its
    // then ran long, as the test meant).
    bool HeldOnPurpose() const { return heldOnPurpose_; }
    // Stops, as a debugger's breakpoint does, every thread of the program
    // that calls the libjack function `function` (a JACK process callback
    // calling jack_port_get_buffer: a cycle stalled once it started) and holds
    // it there for `duration` while the program's other threads run on. The
    // number of threads held; 0 when none called it within `duration`.
    int HoldInJackFunction(void* function, std::chrono::milliseconds duration) {
        heldOnPurpose_ = true;
        const std::uintptr_t at = JackAddressIn(pid_, function);
        if (at == 0) return 0;
        std::vector<pid_t> threads;
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
            const pid_t tid = std::stoi(task.path().filename().string());
            if (ptrace(PTRACE_SEIZE, tid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACECLONE)) == 0)
                threads.push_back(tid);
        }
        // The breakpoint goes in while the main thread is stopped.
        int status = 0;
        ptrace(PTRACE_INTERRUPT, pid_, nullptr, nullptr);
        waitpid(pid_, &status, __WALL);
        errno = 0;
        const long word = ptrace(PTRACE_PEEKTEXT, pid_, reinterpret_cast<void*>(at), nullptr);
        const bool read = errno == 0;
        if (read)
            ptrace(PTRACE_POKETEXT, pid_, reinterpret_cast<void*>(at),
                   reinterpret_cast<void*>((word & ~0xFFL) | 0xCC));
        ptrace(PTRACE_CONT, pid_, nullptr, nullptr);
        std::vector<pid_t> held;
        const auto until = ProgramClock::now() + duration;
        while (ProgramClock::now() < until) {
            bool any = false;
            for (std::size_t i = 0; i < threads.size(); ++i) {
                const pid_t tid = threads[i];
                if (waitpid(tid, &status, __WALL | WNOHANG) != tid) continue;
                any = true;
                if (!WIFSTOPPED(status)) continue;  // the thread ended
                const int event = status >> 16;
                if (event == PTRACE_EVENT_CLONE) {
                    unsigned long made = 0;
                    ptrace(PTRACE_GETEVENTMSG, tid, nullptr, &made);
                    threads.push_back(static_cast<pid_t>(made));
                    ptrace(PTRACE_CONT, tid, nullptr, nullptr);
                } else if (WSTOPSIG(status) == SIGTRAP && event == 0) {
                    held.push_back(tid);  // at the breakpoint: stays stopped
                } else {
                    const int signal = event == 0 && WSTOPSIG(status) != SIGSTOP ? WSTOPSIG(status) : 0;
                    ptrace(PTRACE_CONT, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
                }
            }
            if (!any) std::this_thread::sleep_for(1ms);
        }
        // Every thread stopped; the breakpoint out, the held threads back at
        // the function's first instruction; then all let go.
        for (const pid_t tid : threads)
            if (std::find(held.begin(), held.end(), tid) == held.end() &&
                ptrace(PTRACE_INTERRUPT, tid, nullptr, nullptr) == 0)
                waitpid(tid, &status, __WALL);
        const pid_t stopped = held.empty() ? pid_ : held.front();
        if (read) ptrace(PTRACE_POKETEXT, stopped, reinterpret_cast<void*>(at), reinterpret_cast<void*>(word));
        for (const pid_t tid : held) {
            user_regs_struct regs{};
            ptrace(PTRACE_GETREGS, tid, nullptr, &regs);
            regs.rip = at;
            ptrace(PTRACE_SETREGS, tid, nullptr, &regs);
        }
        for (const pid_t tid : threads) ptrace(PTRACE_DETACH, tid, nullptr, nullptr);
        return static_cast<int>(held.size());
    }
    // Whether everything it printed has been read (it ended, or closed its output).
    bool OutputRead() const { return outputRead_; }
    // How it ended: the exit status, or 128 + the signal that ended it; -1 while it runs.
    int Status() const { return status_; }
    void Say(const std::string& line) {
        const std::string l = line + "\n";
        if (in_ >= 0 && ::write(in_, l.data(), l.size()) < 0) {}
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::size_t LineCount() {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }
    std::string Errors() {
        std::lock_guard lock(mutex_);
        return errors_;
    }
    // The first line from `from` on that starts with `start` (empty when none came within `limit`).
    std::string WaitForLine(const std::string& start, std::size_t from = 0, std::chrono::milliseconds limit = 10s) {
        std::string found;
        WaitUntil(
            [&] {
                std::lock_guard lock(mutex_);
                for (std::size_t i = from; i < lines_.size(); ++i)
                    if (lines_[i].starts_with(start)) {
                        found = lines_[i];
                        return true;
                    }
                return false;
            },
            limit);
        return found;
    }
    // The lines from `from` on that start with `start`.
    std::vector<std::string> LinesFrom(std::size_t from, const std::string& start = "") {
        std::vector<std::string> found;
        std::lock_guard lock(mutex_);
        for (std::size_t i = from; i < lines_.size(); ++i)
            if (lines_[i].starts_with(start)) found.push_back(lines_[i]);
        return found;
    }

private:
    void read(int fd, bool lines) {
        std::string line;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(mutex_);
            if (!lines) {
                errors_.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != '\n') {
                    line += buffer[i];
                    continue;
                }
                lines_.push_back(line);
                line.clear();
            }
        }
        close(fd);
        if (lines) outputRead_ = true;
    }
    void reap(bool wait) {
        if (pid_ <= 0) return;
        int status = 0;
        if (waitpid(pid_, &status, wait ? 0 : WNOHANG) != pid_) return;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    bool heldOnPurpose_ = false;
    int status_ = -1;
    int in_ = -1;
    std::vector<std::thread> readers_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
    std::string errors_;
    std::atomic<bool> outputRead_{false};
};

// The stand-in instrument (or, with --silent, any JACK program with a MIDI
// input "in" and output "out") under the client name `client`.
class Instrument : public Program {
public:
    explicit Instrument(const std::string& client, const std::vector<std::string>& options = {})
        : Program(args(client, options)), Client(client), Options(options) {}
    // Its ports are there ("ready"; with --fill, "full").
    bool WaitReady() {
        return WaitUntil([this] { return !LinesFrom(0, "ready").empty() || !LinesFrom(0, "full").empty(); }, 10s);
    }
    // Its ports as JACK names them.
    std::string In() const { return Client + ":in"; }
    std::string Out() const { return Client + ":out"; }
    // Plays `hex` (bytes) on its output.
    void Send(const std::string& hex) { Say("send " + hex); }
    // Says `command` ("answer refuse 3", "cut drop 5") and waits until it is in
    // force (the stand-in tells "took <command>"); false when it did not take
    // it within `limit` (it did not understand it, or never ran meanwhile).
    bool Command(const std::string& command, std::chrono::milliseconds limit = 10s) {
        const std::size_t from = LineCount();
        Say(command);
        return WaitUntil([&] { return Heard("took " + command, from); }, limit);
    }
    // Whether it heard `line` ("short 90 3C 64", "sysex 6 01") from line `from` on.
    bool Heard(const std::string& line, std::size_t from = 0) {
        const std::vector<std::string> all = LinesFrom(from, line);
        return std::find(all.begin(), all.end(), line) != all.end();
    }

    const std::string Client;
    const std::vector<std::string> Options;

private:
    static std::vector<std::string> args(const std::string& client, const std::vector<std::string>& options) {
        std::vector<std::string> a{VELMORAY_STAND_IN_INSTRUMENT, client};
        a.insert(a.end(), options.begin(), options.end());
        return a;
    }
};

}  // namespace velmoray::testing

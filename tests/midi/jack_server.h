#pragma once
// A JACK server with the dummy driver for the tests that run the editor on
// real MIDI ports: the one the suite's script started, or one of the test's
// own for as long as it lives. Where none can start, Why() says why and the
// test skips.
//
// The JACK is the one whose libjack the test's process loaded: the system's
// JACK1, or JACK2 or PipeWire's JACK unpacked beside it (scripts/common.sh,
// use_jack2 and use_pipewire), whose folder VELMORAY_TEST_JACK2 or
// VELMORAY_TEST_PIPEWIRE names and whose libjack LD_LIBRARY_PATH brings, for
// the test and for every program it starts.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <jack/jack.h>

#include "midi/child_program.h"

namespace velmoray::testing {

using namespace std::chrono_literals;

// Whether the server JACK_DEFAULT_SERVER names answers (a client opens there
// without starting a server).
inline bool JackServerAnswers() {
    jack_client_t* probe = jack_client_open("probe", JackNoStartServer, nullptr);
    if (!probe) return false;
    jack_client_close(probe);
    return true;
}

// How many times slower the tests run than their plain build: ThreadSanitizer
// slows a program several times, and a test's time limits (ctest's and the
// servers' own) grow alike (cmake/VelmorayTesting.cmake sets it).
#ifndef VELMORAY_TEST_TIME_SCALE
#define VELMORAY_TEST_TIME_SCALE 1
#endif
inline constexpr int kTestTimeScale = VELMORAY_TEST_TIME_SCALE;

// How a server treats a client that is late with its cycle.
enum class ServerKind {
    // Waits for it (-t 10000, on JACK1 -Z too: a loaded build machine stalls
    // processes for a tenth of a second), as the suite's server does.
    Patient,
    // JACK's own defaults: JACK1 drops a client late past 500 ms from the server
    // (under ThreadSanitizer, 500 ms times kTestTimeScale: a program that much
    // slower is late as often as the plain one is in 500 ms).
    JackDefaults,
    // Nothing but its name and the dummy driver: JACK as installed, which on
    // both JACKs means a realtime server and, on JACK1, MIDI port buffers of
    // 2048 bytes (for rounds run by hand; a machine may not allow realtime).
    AsInstalled,
};

inline const char* KindName(ServerKind kind) {
    return kind == ServerKind::Patient ? "Patient" : kind == ServerKind::JackDefaults ? "JackDefaults" : "AsInstalled";
}

// The JACKs the tests run on: the system's JACK1, or JACK2 or PipeWire's JACK
// unpacked beside it, whose folder VELMORAY_TEST_JACK2 or VELMORAY_TEST_PIPEWIRE names.
enum class JackFlavour { Jack1, Jack2, PipeWire };
inline const char* FlavourName(JackFlavour f) {
    return f == JackFlavour::Jack1 ? "JACK1" : f == JackFlavour::Jack2 ? "JACK2" : "PipeWire";
}
inline std::string FlavourFolder(JackFlavour f) {
    const char* folder = std::getenv(f == JackFlavour::Jack2 ? "VELMORAY_TEST_JACK2" : "VELMORAY_TEST_PIPEWIRE");
    return f != JackFlavour::Jack1 && folder ? folder : "";
}
inline JackFlavour TestJack() {
    return !FlavourFolder(JackFlavour::PipeWire).empty() ? JackFlavour::PipeWire
           : !FlavourFolder(JackFlavour::Jack2).empty()  ? JackFlavour::Jack2
                                                          : JackFlavour::Jack1;
}
inline bool OnJack2() { return TestJack() == JackFlavour::Jack2; }
inline bool OnPipeWire() { return TestJack() == JackFlavour::PipeWire; }
// The JACK whose libjack this process loaded (only JACK1's lacks
// jack_get_version_string; PipeWire's names PipeWire in it).
inline JackFlavour LoadedJack() {
    using VersionFn = const char* (*)();
    const auto version = reinterpret_cast<VersionFn>(dlsym(RTLD_DEFAULT, "jack_get_version_string"));
    if (!version) return JackFlavour::Jack1;
    const char* text = version();
    return text && std::string(text).find("PipeWire") != std::string::npos ? JackFlavour::PipeWire : JackFlavour::Jack2;
}
// Empty when the libjack this process loaded is of the JACK the test runs on; else why not.
inline std::string JackMismatch() {
    if (LoadedJack() == TestJack()) return {};
    return std::string("the test runs on ") + FlavourName(TestJack()) + " but loaded the libjack of " +
           FlavourName(LoadedJack()) + " (LD_LIBRARY_PATH)";
}

// A JACK server for this process: the one the suite's script started (named in
// VELMORAY_TEST_JACK_SERVER), or one started here and stopped at the end. Both
// run the dummy driver and give each MIDI port room for 128 KB a period (-M);
// the suite's waits for a slow client (ServerKind::Patient), one of a test's
// own is of the kind the test asks for.
class JackServer {
    using Clock = std::chrono::steady_clock;

public:
    JackServer() {
        IgnoreBrokenPipes();
        if (const char* given = std::getenv("VELMORAY_TEST_JACK_SERVER"); given && *given) {
            name_ = given;
            findByName();
            why_ = JackMismatch();
            if (why_.empty() && !WaitForAnswer())
                why_ = std::string("the JACK server \"") + given + "\" that the suite started does not answer";
            return;
        }
        StartUnder("velmoray-test");
    }
    // A server of this test's own under `name`, which the test may stop and
    // start again; JACK_DEFAULT_SERVER names it for this process.
    explicit JackServer(const std::string& name) : name_(name) {
        IgnoreBrokenPipes();
        Start();
    }
    // The same under the first name of "<prefix>-slot0", "<prefix>-slot1", ... that no
    // running server has. JACK1 keeps one table of servers for the machine,
    // with room for eight; a server that is killed (as a test does, or as a
    // test killed at its time limit leaves it) keeps its place there until a
    // server starts under its name again. So the tests use the same few names
    // over and over instead of a new one each run. A name is this server's
    // alone while it lives, also while it is stopped between a stop and a start
    // (a lock file in /dev/shm holds it, where JACK keeps its servers: the
    // machine's, whatever temporary folder a run has), so tests that run at the
    // same time, of one run of the suite or of two, never take each other's.
    struct FirstFreeName {};
    JackServer(const std::string& prefix, FirstFreeName, ServerKind kind = ServerKind::Patient, int portMax = 0)
        : kind_(kind), portMax_(portMax) {
        IgnoreBrokenPipes();
        StartUnder(prefix);
    }
    ~JackServer() {
        Stop();
        std::error_code ignored;
        if (started_ && OnPipeWire()) std::filesystem::remove_all(pipeWireFolder(), ignored);
        releaseName();
    }

    // Starts the server of the test's own (again); false, with Why() saying why, when it does not answer.
    bool Start() {
        // Set before jackd starts too: it keeps its clients' metadata under this name, whatever -n says.
        findByName();
        why_ = JackMismatch();
        if (!why_.empty()) return false;
        exit_ = 0;
        const JackFlavour jack = TestJack();
        const bool installed = kind_ == ServerKind::AsInstalled;
        std::vector<std::string> args;
        started_ = true;
        if (jack == JackFlavour::PipeWire) {
            // PipeWire's server on its dummy driver (it runs without a sound card).
            args = {FlavourFolder(jack) + "/usr/bin/pipewire"};
        } else {
            args = {jack == JackFlavour::Jack2 ? FlavourFolder(jack) + "/usr/bin/jackd" : "jackd"};
            if (!installed) args.push_back("--no-realtime");
            args.insert(args.end(), {"-n", name_});
            // JACK1 gives each MIDI port room for 128 KB a period (JACK2 gives what a period's audio takes).
            if (jack == JackFlavour::Jack1 && !installed) args.insert(args.end(), {"-M", "16384"});
            if (kind_ != ServerKind::AsInstalled) args.insert(args.end(), {"-t", std::to_string(ClientTimeout().count())});
            if (kind_ == ServerKind::Patient && jack == JackFlavour::Jack1) args.push_back("-Z");
            // At most this many ports on the server (the dummy driver's four audio ports among them).
            if (portMax_ > 0) args.insert(args.end(), {"-p", std::to_string(portMax_)});
            args.insert(args.end(), {"-d", "dummy"});
            if (!installed) args.insert(args.end(), {"-r", "48000", "-p", "1024"});
        }
        // The server goes with the test's process: one that dies (a crash, a sanitizer's
        // stop) leaves no server behind to take a place in JACK's list of servers.
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = SpawnChild(args, {}, -1, quiet, quiet, SIGTERM);
        close(quiet);
        if (pid_ < 0) {
            why_ = "no JACK server can start here: no process can be started";
            return false;
        }
        // A server of that name may answer before ours finds the name taken and stops.
        if (WaitForAnswer()) std::this_thread::sleep_for(100ms);
        if (!Alive())
            why_ = exit_ == kNotStarted ? std::string("no JACK server can start here: ") + FlavourName(jack) +
                                              (jack == JackFlavour::Jack1 ? " is not installed (package jackd1)"
                                                                          : " is not unpacked where the environment says")
                   : exit_ == 2 ? "no JACK server can start here: JACK's table of servers is full (jackd exit 2)"
                                : "no JACK server can start here: jackd with the dummy driver stopped at once (exit " +
                                      std::to_string(exit_) + ")";
        else if (!JackServerAnswers())
            why_ = "no JACK server can start here: jackd with the dummy driver did not answer within 10 s";
        return why_.empty();
    }
    // Stops the server of the test's own (a server the suite started is left
    // alone): cleanly, or with `signal` SIGKILL as when it crashes.
    void Stop(int signal = SIGTERM) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        int status = 0;
        for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) std::this_thread::sleep_for(20ms);
        if (waitpid(pid_, &status, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    // Empty when a server answers.
    const std::string& Why() const { return why_; }
    // The server of the test's own; -1 when it is the suite's, or stopped.
    pid_t Pid() const { return pid_; }
    // The name clients find it by (JACK_DEFAULT_SERVER).
    const std::string& Name() const { return name_; }
    // Makes this process and what it starts find the server of `name`, before it
    // starts too: JACK's clients by JACK_DEFAULT_SERVER, PipeWire's (which reads no
    // server name) by the folder of its socket, made here as a user's runtime
    // folder is there before any server starts.
    static void FindByName(const std::string& name) { findIn(name, PipeWireFolder(name)); }
    // How long a client may be late with its cycle before a server of the
    // test's own that drops late clients drops it.
    std::chrono::milliseconds ClientTimeout() const {
        return kind_ == ServerKind::Patient ? std::chrono::milliseconds(10000) : kJackDefaultTimeout * kTestTimeScale;
    }
    static constexpr std::chrono::milliseconds kJackDefaultTimeout{500};

    // The clients in this process talk to the server over sockets. As in the
    // editor (its main ignores SIGPIPE), a server that stops or drops a client
    // makes that client's next write fail instead of ending the whole test
    // before it can say what it saw.
    static void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

private:
    static constexpr int kNotStarted = 127;  // as a shell says of a program it cannot run
    static constexpr const char* kNameLocks = "/dev/shm";

    void StartUnder(const std::string& prefix) {
        for (int n = 0; n < 16; ++n) {
            // ("slot": a name no test that takes no lock uses.)
            name_ = prefix + "-slot" + std::to_string(n);
            pipeWireFolder_.clear();
            if (!HoldName()) continue;  // another test's, maybe stopped for a moment
            findByName();
            // Exit 1: a program that takes no lock runs a server of that name.
            if (!JackServerAnswers() && (Start() || exit_ != 1)) return;
            releaseName();
        }
    }
    static void findIn(const std::string& name, const std::string& pipeWireFolder) {
        setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
        if (!OnPipeWire()) return;
        std::filesystem::create_directories(pipeWireFolder);
        std::filesystem::permissions(pipeWireFolder, std::filesystem::perms::owner_all);
        setenv("PIPEWIRE_RUNTIME_DIR", pipeWireFolder.c_str(), 1);
    }
    void findByName() const { findIn(name_, pipeWireFolder()); }
    static std::string PipeWireFolder(const std::string& name) {
        return (std::filesystem::temp_directory_path() / ("velmoray-pw-" + name)).string();
    }
    // (Fixed at its first use: a test may change TMPDIR meanwhile.)
    std::string pipeWireFolder() const {
        if (pipeWireFolder_.empty()) pipeWireFolder_ = PipeWireFolder(name_);
        return pipeWireFolder_;
    }
    // Whether this process could take the locks of name_ (kept until the end):
    // the machine's, and the one in the temporary folder that a checkout of
    // before took (it may run beside this one, with the same folder). The lock
    // files stay (one a name, and the names are few): removing one another
    // process may be about to lock would let two hold one name.
    bool HoldName() {
        releaseName();
        const std::string folders[] = {kNameLocks, std::filesystem::temp_directory_path().string()};
        int* const locks[] = {&nameLock_, &oldNameLock_};
        for (int i = 0; i < 2; ++i) {
            const std::string path = folders[i] + "/velmoray-jack-" + name_ + ".lock";
            *locks[i] = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (*locks[i] < 0 || flock(*locks[i], LOCK_EX | LOCK_NB) != 0) {
                releaseName();
                return false;
            }
        }
        return true;
    }
    void releaseName() {
        for (int* fd : {&nameLock_, &oldNameLock_}) {
            if (*fd >= 0) close(*fd);
            *fd = -1;
        }
    }
    // Whether the server started here still runs (else exit_ says how it ended).
    bool Alive() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return pid_ > 0;
    }
    bool WaitForAnswer() {
        for (const auto until = Clock::now() + 10s; Clock::now() < until; std::this_thread::sleep_for(50ms)) {
            if (pid_ > 0 && !Alive()) return false;  // (a server of the suite's has no pid here)
            if (JackServerAnswers()) return true;
        }
        return false;
    }

    std::string name_;
    ServerKind kind_ = ServerKind::Patient;
    int portMax_ = 0;
    pid_t pid_ = -1;
    bool started_ = false;  // a server of this test's own (not the suite's)
    int exit_ = 0;
    std::string why_;
    int nameLock_ = -1;
    int oldNameLock_ = -1;
    mutable std::string pipeWireFolder_;
};

}  // namespace velmoray::testing

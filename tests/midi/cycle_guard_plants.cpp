// The cycle guard (cycle_guard.cpp) on a real JACK server: a client whose
// process callback does one thing a callback must never do, once, is caught,
// each by the call it made, or by the clock where it made none (it held its
// cycle longer than one period of its server); the one thing
// the editor's callback may do past copying (wake its watch through its
// eventfd) is not.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <jack/jack.h>
#include <linux/futex.h>
#include <poll.h>
#include <semaphore.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <mutex>
#include <ostream>
#include <semaphore>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "core/event_wake.h"
#include "midi/cycle_guard.h"
#include "midi/jack_server.h"

using namespace std::chrono_literals;
using velmoray::testing::CycleGuard;
using velmoray::testing::CycleGuardReport;
using velmoray::testing::JackServer;

namespace {

using Clock = std::chrono::steady_clock;

// What the plants reach from inside the callback, made before it runs.
struct Things {
    jack_client_t* client = nullptr;
    // One period of the client's server, as it tells it.
    std::chrono::nanoseconds period{0};
    int pipe[2] = {-1, -1};
    int epoll = -1;
    sem_t sem{};
    std::counting_semaphore<1> semaphore{0};
    std::timed_mutex timed;
    std::mutex mutex;
    std::condition_variable cv;
    std::atomic<int> futexWord{0};
    velmoray::EventWake wake;
    std::atomic_flag spin = ATOMIC_FLAG_INIT;
    // Streams of the C library's: one written to, one read from the pipe.
    FILE* devNull = nullptr;
    FILE* reading = nullptr;
    std::string line = "cycle\n";  // (not known to the compiler: a call of its own stays so)
    int toClose = -1;  // a descriptor for the plant to close
    int opened = -1;   // one the plant opened, closed after it
    FILE* fopened = nullptr;
    // Pages of this process's: one to give back, one to protect, one the plant took.
    static constexpr std::size_t kPage = 4096;
    void* toUnmap = MAP_FAILED;
    void* toProtect = MAP_FAILED;
    void* mapped = MAP_FAILED;

    Things() {
        EXPECT_EQ(::pipe2(pipe, O_NONBLOCK | O_CLOEXEC), 0);
        EXPECT_EQ(::write(pipe[1], "abcd\n", 5), 5);
        epoll = epoll_create1(EPOLL_CLOEXEC);
        sem_init(&sem, 0, 0);
        devNull = std::fopen("/dev/null", "we");
        reading = ::fdopen(::dup(pipe[0]), "r");
        toClose = ::dup(pipe[0]);
        toUnmap = ::mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        toProtect = ::mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_TRUE(devNull && reading && toClose >= 0 && toUnmap != MAP_FAILED && toProtect != MAP_FAILED);
    }
    ~Things() {
        ::close(pipe[0]);
        ::close(pipe[1]);
        ::close(epoll);
        sem_destroy(&sem);
        for (FILE* f : {devNull, reading, fopened})
            if (f) std::fclose(f);
        for (const int fd : {toClose, opened})
            if (fd >= 0) ::close(fd);
        for (void* page : {toUnmap, toProtect, mapped})
            if (page != MAP_FAILED) ::munmap(page, kPage);
    }
};

struct Plant {
    const char* name;  // the test's
    const char* what;
    std::function<void(Things&)> run;
    const char* caught;  // the guard's name of the call; "" where nothing may be
};

void PrintTo(const Plant& plant, std::ostream* out) { *out << plant.what; }

timespec SoonOn(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    t.tv_nsec += 1000000;
    if (t.tv_nsec >= 1000000000) {
        t.tv_sec += 1;
        t.tv_nsec -= 1000000000;
    }
    return t;
}

const Plant kPlants[] = {
    {"SemaphoreWait", "a C++20 semaphore wait", [](Things& t) { (void)t.semaphore.try_acquire_for(1ms); }, "syscall"},
    {"TimedMutexTryLockFor", "std::timed_mutex::try_lock_for",
     [](Things& t) {
         if (t.timed.try_lock_for(1ms)) t.timed.unlock();
     },
     "pthread_mutex_clocklock"},
    {"ReadOnAPipe", "a read on a pipe",
     [](Things& t) {
         char c;
         (void)::read(t.pipe[0], &c, 1);
     },
     "read"},
    {"WriteOnAPipe", "a write on a pipe", [](Things& t) { (void)::write(t.pipe[1], "x", 1); },
     "write (not to a non-blocking eventfd)"},
    {"Ppoll", "ppoll",
     [](Things& t) {
         pollfd fd{t.pipe[0], POLLIN, 0};
         const timespec none{0, 0};
         (void)ppoll(&fd, 1, &none, nullptr);
     },
     "ppoll"},
    {"EpollWait", "epoll_wait",
     [](Things& t) {
         epoll_event e{};
         (void)epoll_wait(t.epoll, &e, 1, 0);
     },
     "epoll_wait"},
    {"ConditionWaitFor", "condition_variable::wait_for",
     [](Things& t) {
         std::unique_lock lock(t.mutex);
         (void)t.cv.wait_for(lock, 1ms);
     },
     "pthread_cond_clockwait"},
    {"SemClockwait", "sem_clockwait",
     [](Things& t) {
         const timespec soon = SoonOn(CLOCK_MONOTONIC);
         (void)sem_clockwait(&t.sem, CLOCK_MONOTONIC, &soon);
     },
     "sem_clockwait"},
    {"Pselect", "pselect",
     [](Things& t) {
         fd_set read;
         FD_ZERO(&read);
         FD_SET(t.pipe[0], &read);
         const timespec none{0, 0};
         (void)pselect(t.pipe[0] + 1, &read, nullptr, nullptr, &none, nullptr);
     },
     "pselect"},
    {"SyscallFutex", "syscall(SYS_futex)",
     [](Things& t) { (void)syscall(SYS_futex, &t.futexWord, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0); },
     "syscall"},
    {"ServerRoundTrip", "a server round trip",
     [](Things& t) {
         if (char* uuid = jack_get_uuid_for_client_name(t.client, "guard-plant")) jack_free(uuid);
     },
     "jack_get_uuid_for_client_name"},
    {"LookAtTheServersPorts", "a look at the server's ports",
     [](Things& t) {
         if (const char** ports = jack_get_ports(t.client, nullptr, nullptr, 0)) jack_free(ports);
     },
     "jack_get_ports"},
    // The C library's streams write and lock inside the library, where no
    // call to write or to a mutex can be seen: the stream's own call is.
    {"FprintfToAFile", "fprintf", [](Things& t) { (void)std::fprintf(t.devNull, "cycle %d\n", 1); }, "fprintf"},
    {"StdCerr", "std::cerr",
     [](Things&) { std::cerr << "(the cycle guard's test: std::cerr inside a process callback)\n"; }, "fwrite"},
    {"Dprintf", "dprintf", [](Things& t) { (void)dprintf(fileno(t.devNull), "cycle %d\n", 1); }, "dprintf"},
    {"Fputs", "fputs", [](Things& t) { (void)std::fputs(t.line.c_str(), t.devNull); }, "fputs"},
    {"Fputc", "fputc", [](Things& t) { (void)std::fputc('c', t.devNull); }, "fputc"},
    {"Fwrite", "fwrite", [](Things& t) { (void)std::fwrite("cycle", 1, 5, t.devNull); }, "fwrite"},
    {"Fflush", "fflush", [](Things& t) { (void)std::fflush(t.devNull); }, "fflush"},
    {"TheStreamsLock", "flockfile",
     [](Things& t) {
         flockfile(t.devNull);
         funlockfile(t.devNull);
     },
     "flockfile"},
    {"Fgets", "fgets on a pipe",
     [](Things& t) {
         char line[8];
         (void)std::fgets(line, sizeof line, t.reading);
     },
     "fgets"},
    {"Fopen", "fopen", [](Things& t) { t.fopened = std::fopen("/dev/null", "re"); }, "fopen"},
    // Files and memory: each a call into the kernel, some of them long
    // (fsync waits for the disk; mmap and munmap take the process's memory lock).
    {"Open", "open", [](Things& t) { t.opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC); }, "open"},
    {"Openat", "openat", [](Things& t) { t.opened = ::openat(AT_FDCWD, "/dev/null", O_RDONLY | O_CLOEXEC); }, "openat"},
    {"Close", "close", [](Things& t) { (void)::close(std::exchange(t.toClose, -1)); }, "close"},
    {"Fsync", "fsync", [](Things& t) { (void)::fsync(t.pipe[1]); }, "fsync"},
    {"Fdatasync", "fdatasync", [](Things& t) { (void)::fdatasync(t.pipe[1]); }, "fdatasync"},
    {"Ioctl", "ioctl",
     [](Things& t) {
         int waiting = 0;
         (void)::ioctl(t.pipe[0], FIONREAD, &waiting);
     },
     "ioctl"},
    {"Mmap", "mmap",
     [](Things& t) {
         t.mapped = ::mmap(nullptr, Things::kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
     },
     "mmap"},
    {"Munmap", "munmap", [](Things& t) { (void)::munmap(std::exchange(t.toUnmap, MAP_FAILED), Things::kPage); },
     "munmap"},
    {"Mprotect", "mprotect", [](Things& t) { (void)::mprotect(t.toProtect, Things::kPage, PROT_READ); }, "mprotect"},
    {"TheEditorsWakeOfItsWatch", "the editor's wake of its watch", [](Things& t) { t.wake.Post(); }, ""},
};

// Whether the guard's faults ("malloc 3, fopen 1") name the call `name`.
bool Names(const std::string& faults, const std::string& name) {
    std::istringstream each(faults);
    for (std::string one; std::getline(each, one, ',');) {
        if (one.starts_with(" ")) one.erase(0, 1);
        if (one.substr(0, one.rfind(' ')) == name) return true;
    }
    return false;
}

// A client whose callback runs `plant` in its first cycle, closed once it ran.
// False when no cycle ran within 10 s.
bool RunInACycle(Things& things, const std::function<void(Things&)>& plant) {
    struct Cycle {
        Things* things;
        const std::function<void(Things&)>* plant;
        std::atomic<int> state{0};  // 0: to plant, 1: planting, 2: planted
    } cycle{&things, &plant};
    jack_client_t* client = jack_client_open("guard-plant", JackNoStartServer, nullptr);
    if (!client) return false;
    things.client = client;
    things.period = std::chrono::nanoseconds(std::int64_t{jack_get_buffer_size(client)} * 1000000000 /
                                             std::max<std::int64_t>(jack_get_sample_rate(client), 1));
    jack_set_process_callback(
        client,
        [](jack_nframes_t, void* arg) {
            auto* c = static_cast<Cycle*>(arg);
            int expected = 0;
            if (c->state.compare_exchange_strong(expected, 1)) {
                (*c->plant)(*c->things);
                c->state = 2;
            }
            return 0;
        },
        &cycle);
    bool ran = false;
    if (jack_activate(client) == 0) {
        for (const auto until = Clock::now() + 10s; cycle.state != 2 && Clock::now() < until;)
            std::this_thread::sleep_for(5ms);
        ran = cycle.state == 2;
        jack_deactivate(client);
    }
    jack_client_close(client);
    return ran;
}

// On a server with JACK's defaults: a call that asks the server from inside
// the cycle waits for the cycle itself to end on JACK1, until the server
// drops the client.
class CycleGuardPlants : public ::testing::Test {
protected:
    void SetUp() override {
        if (!server.Why().empty()) GTEST_SKIP() << server.Why();
    }
    JackServer server{"velmoray-guard", JackServer::FirstFreeName{}, velmoray::testing::ServerKind::JackDefaults};
};

class CycleGuardCatches : public CycleGuardPlants, public ::testing::WithParamInterface<Plant> {};

TEST_P(CycleGuardCatches, EachWayToWaitOrEnterTheKernelByItsCall) {
    const Plant& plant = GetParam();
    SCOPED_TRACE(plant.what);
    Things things;
    velmoray::testing::ForgetCycleGuard();
    ASSERT_TRUE(RunInACycle(things, plant.run)) << "no cycle ran";
    const CycleGuardReport report = CycleGuard();
    if (*plant.caught == 0) {
        EXPECT_EQ(report.Faults, "");
    } else {
        EXPECT_TRUE(Names(report.Faults, plant.caught)) << "caught: \"" << report.Faults << "\"";
    }
}
INSTANTIATE_TEST_SUITE_P(Plants, CycleGuardCatches, ::testing::ValuesIn(kPlants),
                         [](const ::testing::TestParamInfo<Plant>& info) { return std::string(info.param.name); });

// A callback that computes where it must copy, for the thread's own 30 ms
// or 90 ms (by its own clock): more than one period of the server, 1024
// frames at 48 kHz (21.3 ms; PipeWire's as it chose).
TEST_F(CycleGuardPlants, ACallbackThatSpinsIsCaughtByTheClock) {
    for (const std::chrono::nanoseconds spin : {30ms, 90ms}) {
        SCOPED_TRACE(std::to_string(spin.count() / 1000000) + " ms");
        Things things;
        velmoray::testing::ForgetCycleGuard();
        ASSERT_TRUE(RunInACycle(things, [spin](Things&) {
            const auto spent = [] {
                timespec t{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
                return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
            };
            for (const auto until = spent() + spin; spent() < until;) {
            }
        })) << "no cycle ran";
        const CycleGuardReport report = CycleGuard();
        EXPECT_EQ(report.Faults, "");
        EXPECT_EQ(report.Late, 1u) << "held its cycle " << report.Longest.count() << " ns";
        EXPECT_GE(report.Longest, spin);
        EXPECT_EQ(report.Period, things.period);
        if (!velmoray::testing::OnPipeWire()) {
            EXPECT_EQ(report.Period, 1024 * 1000000000ns / 48000);
        }
    }
}

// A spin on a lock another thread holds calls nothing the guard could stand
// before: the clock shows it.
TEST_F(CycleGuardPlants, ACallbackSpinningOnAnotherThreadsLockIsCaughtByTheClock) {
    Things things;
    velmoray::testing::ForgetCycleGuard();
    things.spin.test_and_set();
    std::atomic<bool> spinning{false};
    // Let go 90 ms after the callback began to spin (or when none ran): more than four periods.
    std::thread holder([&] {
        for (const auto until = Clock::now() + 10s; !spinning && Clock::now() < until;) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(90ms);
        things.spin.clear();
    });
    const bool ran = RunInACycle(things, [&spinning](Things& t) {
        spinning = true;
        while (t.spin.test_and_set()) {
        }
        t.spin.clear();
    });
    holder.join();
    ASSERT_TRUE(ran) << "no cycle ran";
    const CycleGuardReport report = CycleGuard();
    EXPECT_EQ(report.Faults, "");
    EXPECT_EQ(report.Late, 1u) << "held its cycle " << report.Longest.count() << " ns";
}

}  // namespace

// The cycle guard (cycle_guard.cpp) on a real JACK server: a client whose
// process callback does one thing a callback must never do, once, is caught,
// each by the call it made, or by the clock where it made none; the one thing
// the editor's callback may do past copying (wake its watch through its
// eventfd) is not.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <jack/jack.h>
#include <linux/futex.h>
#include <poll.h>
#include <semaphore.h>
#include <sys/epoll.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <semaphore>
#include <string>
#include <thread>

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

    Things() {
        EXPECT_EQ(::pipe2(pipe, O_NONBLOCK | O_CLOEXEC), 0);
        EXPECT_EQ(::write(pipe[1], "abcd", 4), 4);
        epoll = epoll_create1(EPOLL_CLOEXEC);
        sem_init(&sem, 0, 0);
    }
    ~Things() {
        ::close(pipe[0]);
        ::close(pipe[1]);
        ::close(epoll);
        sem_destroy(&sem);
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
    {"TheEditorsWakeOfItsWatch", "the editor's wake of its watch", [](Things& t) { t.wake.Post(); }, ""},
};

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
        EXPECT_NE(report.Faults.find(std::string(plant.caught) + " "), std::string::npos)
            << "caught: \"" << report.Faults << "\"";
    }
}
INSTANTIATE_TEST_SUITE_P(Plants, CycleGuardCatches, ::testing::ValuesIn(kPlants),
                         [](const ::testing::TestParamInfo<Plant>& info) { return std::string(info.param.name); });

// A spin on a lock another thread holds calls nothing the guard could stand
// before: the clock shows it.
TEST_F(CycleGuardPlants, ACallbackSpinningOnAnotherThreadsLockIsCaughtByTheClock) {
    Things things;
    velmoray::testing::ForgetCycleGuard();
    things.spin.test_and_set();
    std::atomic<bool> spinning{false};
    // Let go three times the bound after the callback began to spin (or when none ran).
    std::thread holder([&] {
        for (const auto until = Clock::now() + 10s; !spinning && Clock::now() < until;) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(velmoray::testing::kLongestCallback * 3);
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
    EXPECT_GT(report.Longest, velmoray::testing::kLongestCallback);
}

}  // namespace

// What JACK's thread must never do while it runs the editor's process
// callback, counted as it happens: take or give back memory (malloc, calloc,
// realloc, the aligned ones, free; operator new and delete come here too),
// take a lock (mutexes, read-write locks, spin locks), wait (condition
// variables, semaphores, sleeps, poll and select), or ask libjack about ports
// and connections (on PipeWire's JACK such a question locks the client's
// graph, which the editor's other threads lock too); only the port buffers
// and jack_midi_* are the cycle's. A cycle that waits on another thread of
// the editor's is late, and JACK drops a client whose cycle is late.
//
// It stands between the program and libjack: the process callback a client
// sets (jack_set_process_callback) runs inside a wrapper that raises a flag
// of its thread's for as long as the callback runs, and each function above
// counts the calls made while the flag is up, then does what it always does.
// Linked into a test program it takes the place of those functions for the
// whole process; as a shared library it is preloaded (LD_PRELOAD) into a
// program the test starts, which then writes to the file named in
// VELMORAY_CYCLE_REPORT the line "cycle" once its callback first ran and a
// line "<function> inside the process callback" the first time each is called
// there. Never built with a sanitizer, which stands in the same place.

#include "midi/cycle_guard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <jack/jack.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

// The functions counted, in the order of the counters.
enum Kind {
    Malloc, Calloc, Realloc, Free, Memalign, MutexLock, MutexTrylock, MutexTimedlock, RwlockRdlock, RwlockWrlock,
    SpinLock, CondWait, CondTimedwait, SemWait, SemTimedwait, Nanosleep, ClockNanosleep, Usleep, Sleep, Poll, Select,
    PortConnected, PortConnectedTo, PortGetConnections, PortGetAllConnections, GetPorts, PortByName, PortById, PortName,
    PortShortName, Connect, Disconnect, KindCount
};
constexpr std::array<const char*, KindCount> kNames{
    "malloc", "calloc", "realloc", "free", "an aligned allocation", "pthread_mutex_lock", "pthread_mutex_trylock",
    "pthread_mutex_timedlock", "pthread_rwlock_rdlock", "pthread_rwlock_wrlock", "pthread_spin_lock",
    "pthread_cond_wait", "pthread_cond_timedwait", "sem_wait", "sem_timedwait", "nanosleep", "clock_nanosleep",
    "usleep", "sleep", "poll", "select", "jack_port_connected", "jack_port_connected_to", "jack_port_get_connections",
    "jack_port_get_all_connections", "jack_get_ports", "jack_port_by_name", "jack_port_by_id", "jack_port_name",
    "jack_port_short_name", "jack_connect", "jack_disconnect"};

// Up while the thread runs a process callback. Its place is fixed when the
// program loads, so reading it never allocates (which a preloaded library's
// thread-local variable otherwise may, from inside malloc).
__attribute__((tls_model("initial-exec"))) thread_local bool inside = false;

std::array<std::atomic<std::uint64_t>, KindCount> counts{};
std::atomic<std::uint64_t> cycles{0};
int reportFd = -1;

void writeLine(const char* a, const char* b) {
    if (reportFd < 0) return;
    char line[160];
    const std::size_t n = std::strlen(a), m = std::strlen(b);
    if (n + m + 1 > sizeof line) return;
    std::memcpy(line, a, n);
    std::memcpy(line + n, b, m);
    line[n + m] = '\n';
    [[maybe_unused]] const ssize_t written = ::write(reportFd, line, n + m + 1);
}

__attribute__((constructor)) void openReport() {
    if (const char* path = std::getenv("VELMORAY_CYCLE_REPORT"); path && *path)
        reportFd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
}

inline void count(Kind kind) {
    if (!inside) return;
    // Told once, and the flag down meanwhile: the telling calls nothing counted.
    inside = false;
    if (counts[kind].fetch_add(1) == 0) writeLine(kNames[kind], " inside the process callback");
    inside = true;
}

// The library function `name` that this one stands in front of.
template <class F>
F next(std::atomic<F>& cached, const char* name) {
    F f = cached.load(std::memory_order_acquire);
    if (!f) {
        f = reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
        cached.store(f, std::memory_order_release);
    }
    return f;
}

// The callbacks set, each with its argument (a client sets one; a program has few clients).
struct Callback {
    JackProcessCallback process = nullptr;
    void* arg = nullptr;
};
std::array<Callback, 64> callbacks{};
std::atomic<std::size_t> callbacksUsed{0};

int guarded(jack_nframes_t frames, void* arg) {
    const Callback* c = static_cast<const Callback*>(arg);
    if (cycles.fetch_add(1) == 0) writeLine("cycle", "");
    inside = true;
    const int result = c->process(frames, c->arg);
    inside = false;
    return result;
}

}  // namespace

extern "C" {

int jack_set_process_callback(jack_client_t* client, JackProcessCallback process, void* arg) {
    using Set = int (*)(jack_client_t*, JackProcessCallback, void*);
    static std::atomic<Set> real{nullptr};
    const std::size_t at = callbacksUsed.fetch_add(1);
    if (at >= callbacks.size() || !process) return next(real, "jack_set_process_callback")(client, process, arg);
    callbacks[at] = {process, arg};
    return next(real, "jack_set_process_callback")(client, guarded, &callbacks[at]);
}

void* malloc(size_t n) {
    count(Malloc);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    count(Calloc);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    count(Realloc);
    return __libc_realloc(p, n);
}
void free(void* p) {
    if (p) count(Free);
    __libc_free(p);
}
void* memalign(size_t alignment, size_t n) {
    count(Memalign);
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(size_t alignment, size_t n) {
    count(Memalign);
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** p, size_t alignment, size_t n) {
    count(Memalign);
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    *p = __libc_memalign(alignment, n);
    return *p || n == 0 ? 0 : ENOMEM;
}

#define VELMORAY_STAND_IN(kind, ret, name, params, args)           \
    ret name params {                                              \
        using F = ret(*) params;                                   \
        static std::atomic<F> real{nullptr};                       \
        count(kind);                                               \
        return next(real, #name) args;                             \
    }

VELMORAY_STAND_IN(MutexLock, int, pthread_mutex_lock, (pthread_mutex_t * m), (m))
VELMORAY_STAND_IN(MutexTrylock, int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))
VELMORAY_STAND_IN(MutexTimedlock, int, pthread_mutex_timedlock, (pthread_mutex_t * m, const struct timespec* t), (m, t))
VELMORAY_STAND_IN(RwlockRdlock, int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))
VELMORAY_STAND_IN(RwlockWrlock, int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))
VELMORAY_STAND_IN(SpinLock, int, pthread_spin_lock, (pthread_spinlock_t * l), (l))
VELMORAY_STAND_IN(CondWait, int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))
VELMORAY_STAND_IN(CondTimedwait, int, pthread_cond_timedwait,
                  (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))
VELMORAY_STAND_IN(SemWait, int, sem_wait, (sem_t * s), (s))
VELMORAY_STAND_IN(SemTimedwait, int, sem_timedwait, (sem_t * s, const struct timespec* t), (s, t))
VELMORAY_STAND_IN(Nanosleep, int, nanosleep, (const struct timespec* t, struct timespec* left), (t, left))
VELMORAY_STAND_IN(ClockNanosleep, int, clock_nanosleep,
                  (clockid_t c, int flags, const struct timespec* t, struct timespec* left), (c, flags, t, left))
VELMORAY_STAND_IN(Usleep, int, usleep, (useconds_t u), (u))
VELMORAY_STAND_IN(Sleep, unsigned, sleep, (unsigned s), (s))
VELMORAY_STAND_IN(Poll, int, poll, (struct pollfd * fds, nfds_t n, int timeout), (fds, n, timeout))
VELMORAY_STAND_IN(Select, int, select, (int n, fd_set* r, fd_set* w, fd_set* e, struct timeval* t), (n, r, w, e, t))
VELMORAY_STAND_IN(PortConnected, int, jack_port_connected, (const jack_port_t* p), (p))
VELMORAY_STAND_IN(PortConnectedTo, int, jack_port_connected_to, (const jack_port_t* p, const char* name), (p, name))
VELMORAY_STAND_IN(PortGetConnections, const char**, jack_port_get_connections, (const jack_port_t* p), (p))
VELMORAY_STAND_IN(PortGetAllConnections, const char**, jack_port_get_all_connections,
                  (const jack_client_t* c, const jack_port_t* p), (c, p))
VELMORAY_STAND_IN(GetPorts, const char**, jack_get_ports,
                  (jack_client_t * c, const char* name, const char* type, unsigned long flags), (c, name, type, flags))
VELMORAY_STAND_IN(PortByName, jack_port_t*, jack_port_by_name, (jack_client_t * c, const char* name), (c, name))
VELMORAY_STAND_IN(PortById, jack_port_t*, jack_port_by_id, (jack_client_t * c, jack_port_id_t id), (c, id))
VELMORAY_STAND_IN(PortName, const char*, jack_port_name, (const jack_port_t* p), (p))
VELMORAY_STAND_IN(PortShortName, const char*, jack_port_short_name, (const jack_port_t* p), (p))
VELMORAY_STAND_IN(Connect, int, jack_connect, (jack_client_t * c, const char* a, const char* b), (c, a, b))
VELMORAY_STAND_IN(Disconnect, int, jack_disconnect, (jack_client_t * c, const char* a, const char* b), (c, a, b))

#undef VELMORAY_STAND_IN

}  // extern "C"

namespace velmoray::testing {

CycleGuardReport CycleGuard() {
    CycleGuardReport report;
    report.Cycles = cycles.load();
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (const std::uint64_t n = counts[k].load(); n > 0)
            report.Faults += std::string(report.Faults.empty() ? "" : ", ") + kNames[k] + " " + std::to_string(n);
    return report;
}

}  // namespace velmoray::testing

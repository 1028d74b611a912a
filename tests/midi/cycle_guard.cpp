// What JACK's thread must never do while it runs the editor's process
// callback, counted as it happens: take or give back memory (malloc, calloc,
// realloc, the aligned ones, free; operator new and delete come here too),
// take a lock (mutexes, read-write locks, spin locks), wait (condition
// variables, semaphores, futexes, sleeps, poll, select and epoll, joins and
// barriers, any system call made through syscall()), read or write a
// descriptor (the one write it may make is the eventfd that wakes the
// editor's watch, which never blocks), or call libjack past the port buffers
// and jack_midi_*: a call that asks the server, or looks up ports and
// connections (on PipeWire's JACK such a question locks the client's graph,
// which the editor's other threads lock too). A cycle that waits on another
// thread of the editor's is late, and JACK drops a client whose cycle is late.
// And it times each callback by the steady clock, so a callback that spins on
// a lock of its own making, where no call can be seen, shows by its length.
//
// It stands between the program and libjack: the process callback a client
// sets (jack_set_process_callback) runs inside a wrapper that raises a flag
// of its thread's for as long as the callback runs, and each function above
// counts the calls made while the flag is up, then does what it always does.
// Linked into a test program it takes the place of those functions for the
// whole process; as a shared library it is preloaded (LD_PRELOAD) into a
// program the test starts, which then writes to the file named in
// VELMORAY_CYCLE_REPORT the line "cycle" once its callback first ran, a line
// "<function> inside the process callback" the first time each is called
// there, and a line "a process callback ran N ms" the first time one ran
// longer than kLongestCallback.
//
// A sanitizer stands in the same place for the C library's functions (its own
// malloc, locks and reads), and two cannot both stand there: built with one
// (VELMORAY_CYCLE_GUARD_JACK_ONLY) the guard keeps only what stands before
// libjack, which no sanitizer touches: the clock around the callback and the
// libjack calls.

#include "midi/cycle_guard.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <jack/jack.h>
#include <jack/metadata.h>
#include <poll.h>
#include <pthread.h>
#include <semaphore.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef VELMORAY_CYCLE_GUARD_JACK_ONLY
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}
#endif

// The C library's calls that wait, lock or enter the kernel, each counted and
// passed on as it is: X(return type, name, parameters, arguments).
#define VELMORAY_LIBC_CALLS(X)                                                                                       \
    X(int, pthread_mutex_lock, (pthread_mutex_t * m), (m))                                                           \
    X(int, pthread_mutex_trylock, (pthread_mutex_t * m), (m))                                                        \
    X(int, pthread_mutex_timedlock, (pthread_mutex_t * m, const struct timespec* t), (m, t))                         \
    X(int, pthread_mutex_clocklock, (pthread_mutex_t * m, clockid_t c, const struct timespec* t), (m, c, t))         \
    X(int, pthread_rwlock_rdlock, (pthread_rwlock_t * l), (l))                                                       \
    X(int, pthread_rwlock_wrlock, (pthread_rwlock_t * l), (l))                                                       \
    X(int, pthread_rwlock_tryrdlock, (pthread_rwlock_t * l), (l))                                                    \
    X(int, pthread_rwlock_trywrlock, (pthread_rwlock_t * l), (l))                                                    \
    X(int, pthread_rwlock_timedrdlock, (pthread_rwlock_t * l, const struct timespec* t), (l, t))                     \
    X(int, pthread_rwlock_timedwrlock, (pthread_rwlock_t * l, const struct timespec* t), (l, t))                     \
    X(int, pthread_rwlock_clockrdlock, (pthread_rwlock_t * l, clockid_t c, const struct timespec* t), (l, c, t))     \
    X(int, pthread_rwlock_clockwrlock, (pthread_rwlock_t * l, clockid_t c, const struct timespec* t), (l, c, t))     \
    X(int, pthread_spin_lock, (pthread_spinlock_t * l), (l))                                                         \
    X(int, pthread_spin_trylock, (pthread_spinlock_t * l), (l))                                                      \
    X(int, pthread_cond_wait, (pthread_cond_t * c, pthread_mutex_t* m), (c, m))                                      \
    X(int, pthread_cond_timedwait, (pthread_cond_t * c, pthread_mutex_t* m, const struct timespec* t), (c, m, t))    \
    X(int, pthread_cond_clockwait, (pthread_cond_t * c, pthread_mutex_t* m, clockid_t k, const struct timespec* t),  \
      (c, m, k, t))                                                                                                  \
    X(int, pthread_cond_signal, (pthread_cond_t * c), (c))                                                           \
    X(int, pthread_cond_broadcast, (pthread_cond_t * c), (c))                                                        \
    X(int, pthread_join, (pthread_t t, void** result), (t, result))                                                  \
    X(int, pthread_barrier_wait, (pthread_barrier_t * b), (b))                                                       \
    X(int, sem_wait, (sem_t * s), (s))                                                                               \
    X(int, sem_trywait, (sem_t * s), (s))                                                                            \
    X(int, sem_timedwait, (sem_t * s, const struct timespec* t), (s, t))                                             \
    X(int, sem_clockwait, (sem_t * s, clockid_t c, const struct timespec* t), (s, c, t))                             \
    X(int, sem_post, (sem_t * s), (s))                                                                               \
    X(int, nanosleep, (const struct timespec* t, struct timespec* left), (t, left))                                  \
    X(int, clock_nanosleep, (clockid_t c, int flags, const struct timespec* t, struct timespec* left),               \
      (c, flags, t, left))                                                                                           \
    X(int, usleep, (useconds_t u), (u))                                                                              \
    X(unsigned, sleep, (unsigned s), (s))                                                                            \
    X(int, sched_yield, (), ())                                                                                      \
    X(int, poll, (struct pollfd * fds, nfds_t n, int timeout), (fds, n, timeout))                                    \
    X(int, ppoll, (struct pollfd * fds, nfds_t n, const struct timespec* t, const sigset_t* mask),                   \
      (fds, n, t, mask))                                                                                             \
    X(int, select, (int n, fd_set* r, fd_set* w, fd_set* e, struct timeval* t), (n, r, w, e, t))                     \
    X(int, pselect, (int n, fd_set* r, fd_set* w, fd_set* e, const struct timespec* t, const sigset_t* mask),        \
      (n, r, w, e, t, mask))                                                                                         \
    X(int, epoll_wait, (int e, struct epoll_event* events, int n, int timeout), (e, events, n, timeout))             \
    X(int, epoll_pwait, (int e, struct epoll_event* events, int n, int timeout, const sigset_t* mask),               \
      (e, events, n, timeout, mask))                                                                                 \
    X(ssize_t, read, (int fd, void* b, size_t n), (fd, b, n))                                                        \
    X(ssize_t, readv, (int fd, const struct iovec* v, int n), (fd, v, n))                                            \
    X(ssize_t, pread, (int fd, void* b, size_t n, off_t at), (fd, b, n, at))                                         \
    X(ssize_t, pread64, (int fd, void* b, size_t n, off64_t at), (fd, b, n, at))                                     \
    X(ssize_t, writev, (int fd, const struct iovec* v, int n), (fd, v, n))                                           \
    X(ssize_t, pwrite, (int fd, const void* b, size_t n, off_t at), (fd, b, n, at))                                  \
    X(ssize_t, pwrite64, (int fd, const void* b, size_t n, off64_t at), (fd, b, n, at))                              \
    X(ssize_t, recv, (int fd, void* b, size_t n, int flags), (fd, b, n, flags))                                      \
    X(ssize_t, recvfrom, (int fd, void* b, size_t n, int flags, struct sockaddr* from, socklen_t* size),             \
      (fd, b, n, flags, from, size))                                                                                 \
    X(ssize_t, recvmsg, (int fd, struct msghdr* m, int flags), (fd, m, flags))                                       \
    X(ssize_t, send, (int fd, const void* b, size_t n, int flags), (fd, b, n, flags))                                \
    X(ssize_t, sendto, (int fd, const void* b, size_t n, int flags, const struct sockaddr* to, socklen_t size),      \
      (fd, b, n, flags, to, size))                                                                                   \
    X(ssize_t, sendmsg, (int fd, const struct msghdr* m, int flags), (fd, m, flags))

// libjack's calls that ask the server, wait for a cycle, or look up and change
// ports, connections and properties.
#define VELMORAY_JACK_CALLS(X)                                                                                       \
    X(int, jack_activate, (jack_client_t * c), (c))                                                                  \
    X(int, jack_deactivate, (jack_client_t * c), (c))                                                                \
    X(int, jack_client_close, (jack_client_t * c), (c))                                                              \
    X(char*, jack_get_uuid_for_client_name, (jack_client_t * c, const char* name), (c, name))                        \
    X(char*, jack_get_client_name_by_uuid, (jack_client_t * c, const char* uuid), (c, uuid))                         \
    X(jack_nframes_t, jack_cycle_wait, (jack_client_t * c), (c))                                                     \
    X(void, jack_cycle_signal, (jack_client_t * c, int status), (c, status))                                         \
    X(jack_nframes_t, jack_thread_wait, (jack_client_t * c, int status), (c, status))                                \
    X(int, jack_set_buffer_size, (jack_client_t * c, jack_nframes_t n), (c, n))                                      \
    X(int, jack_set_freewheel, (jack_client_t * c, int on), (c, on))                                                 \
    X(int, jack_recompute_total_latencies, (jack_client_t * c), (c))                                                 \
    X(jack_port_t*, jack_port_register,                                                                              \
      (jack_client_t * c, const char* name, const char* type, unsigned long flags, unsigned long size),              \
      (c, name, type, flags, size))                                                                                  \
    X(int, jack_port_unregister, (jack_client_t * c, jack_port_t* p), (c, p))                                        \
    X(int, jack_port_rename, (jack_client_t * c, jack_port_t* p, const char* name), (c, p, name))                    \
    X(int, jack_port_set_name, (jack_port_t * p, const char* name), (p, name))                                       \
    X(int, jack_port_set_alias, (jack_port_t * p, const char* alias), (p, alias))                                    \
    X(int, jack_port_unset_alias, (jack_port_t * p, const char* alias), (p, alias))                                  \
    X(int, jack_port_get_aliases, (const jack_port_t* p, char* const aliases[2]), (p, aliases))                      \
    X(int, jack_port_request_monitor_by_name, (jack_client_t * c, const char* name, int on), (c, name, on))          \
    X(int, jack_port_disconnect, (jack_client_t * c, jack_port_t* p), (c, p))                                        \
    X(int, jack_port_connected, (const jack_port_t* p), (p))                                                         \
    X(int, jack_port_connected_to, (const jack_port_t* p, const char* name), (p, name))                              \
    X(const char**, jack_port_get_connections, (const jack_port_t* p), (p))                                          \
    X(const char**, jack_port_get_all_connections, (const jack_client_t* c, const jack_port_t* p), (c, p))           \
    X(const char**, jack_get_ports, (jack_client_t * c, const char* name, const char* type, unsigned long flags),     \
      (c, name, type, flags))                                                                                        \
    X(jack_port_t*, jack_port_by_name, (jack_client_t * c, const char* name), (c, name))                             \
    X(jack_port_t*, jack_port_by_id, (jack_client_t * c, jack_port_id_t id), (c, id))                                \
    X(const char*, jack_port_name, (const jack_port_t* p), (p))                                                      \
    X(const char*, jack_port_short_name, (const jack_port_t* p), (p))                                                \
    X(int, jack_connect, (jack_client_t * c, const char* a, const char* b), (c, a, b))                               \
    X(int, jack_disconnect, (jack_client_t * c, const char* a, const char* b), (c, a, b))                            \
    X(int, jack_set_property, (jack_client_t * c, jack_uuid_t s, const char* k, const char* v, const char* t),       \
      (c, s, k, v, t))                                                                                               \
    X(int, jack_get_property, (jack_uuid_t s, const char* k, char** v, char** t), (s, k, v, t))                      \
    X(int, jack_get_properties, (jack_uuid_t s, jack_description_t * d), (s, d))                                     \
    X(int, jack_get_all_properties, (jack_description_t * *d), (d))                                                  \
    X(int, jack_remove_property, (jack_client_t * c, jack_uuid_t s, const char* k), (c, s, k))                       \
    X(int, jack_remove_properties, (jack_client_t * c, jack_uuid_t s), (c, s))                                       \
    X(int, jack_remove_all_properties, (jack_client_t * c), (c))

namespace {

// The things counted, in the order of the counters.
#define VELMORAY_KIND(ret, name, params, args) K_##name,
enum Kind {
    Malloc, Calloc, Realloc, Free, Memalign, Syscall, Write,
    VELMORAY_LIBC_CALLS(VELMORAY_KIND) VELMORAY_JACK_CALLS(VELMORAY_KIND) KindCount
};
#undef VELMORAY_KIND
#define VELMORAY_NAME(ret, name, params, args) #name,
constexpr std::array<const char*, KindCount> kNames{
    "malloc", "calloc", "realloc", "free", "an aligned allocation", "syscall", "write (not to a non-blocking eventfd)",
    VELMORAY_LIBC_CALLS(VELMORAY_NAME) VELMORAY_JACK_CALLS(VELMORAY_NAME)};
#undef VELMORAY_NAME

// Up while the thread runs a process callback. Its place is fixed when the
// program loads, so reading it never allocates (which a preloaded library's
// thread-local variable otherwise may, from inside malloc).
__attribute__((tls_model("initial-exec"))) thread_local bool inside = false;

std::array<std::atomic<std::uint64_t>, KindCount> counts{};
std::atomic<std::uint64_t> cycles{0};
std::atomic<std::int64_t> longestNs{0};
std::atomic<bool> longTold{false};
std::atomic<bool> heldOnPurpose{false};
int reportFd = -1;

// The C library's write, past the guard's own.
ssize_t rawWrite(int fd, const void* b, size_t n) {
    using F = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<F>(dlsym(RTLD_NEXT, "write"));
    return real ? real(fd, b, n) : -1;
}

void writeLine(const char* a, const char* b) {
    if (reportFd < 0) return;
    char line[160];
    const std::size_t n = std::strlen(a), m = std::strlen(b);
    if (n + m + 1 > sizeof line) return;
    std::memcpy(line, a, n);
    std::memcpy(line + n, b, m);
    line[n + m] = '\n';
    [[maybe_unused]] const ssize_t written = rawWrite(reportFd, line, n + m + 1);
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

// "a process callback ran <ms> ms", without allocating.
void tellLong(std::int64_t ns) {
    char digits[24];
    std::size_t n = 0;
    for (std::int64_t ms = ns / 1000000; n == 0 || ms > 0; ms /= 10) digits[n++] = static_cast<char>('0' + ms % 10);
    char number[32];
    for (std::size_t i = 0; i < n; ++i) number[i] = digits[n - 1 - i];
    std::memcpy(number + n, " ms", 4);
    writeLine("a process callback ran ", number);
}

int guarded(jack_nframes_t frames, void* arg) {
    const Callback* c = static_cast<const Callback*>(arg);
    if (cycles.fetch_add(1) == 0) writeLine("cycle", "");
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    inside = true;
    const int result = c->process(frames, c->arg);
    inside = false;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const std::int64_t took = (end.tv_sec - start.tv_sec) * 1000000000LL + (end.tv_nsec - start.tv_nsec);
    for (std::int64_t longest = longestNs.load(); took > longest;)
        if (longestNs.compare_exchange_weak(longest, took)) break;
    if (took > std::chrono::nanoseconds(velmoray::testing::kLongestCallback).count() && !longTold.exchange(true))
        tellLong(took);
    return result;
}

#ifndef VELMORAY_CYCLE_GUARD_JACK_ONLY
// Whether fd is a non-blocking eventfd (a write there adds to a counter and
// never waits): the editor's client wakes its watch so.
bool nonBlockingEventfd(int fd) {
    char path[40], target[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(path, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = 0;
    if (std::strcmp(target, "anon_inode:[eventfd]") != 0) return false;
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0;
}
#endif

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

#define VELMORAY_STAND_IN(ret, name, params, args) \
    ret name params {                              \
        using F = ret(*) params;                   \
        static std::atomic<F> real{nullptr};       \
        count(K_##name);                           \
        return next(real, #name) args;             \
    }

VELMORAY_JACK_CALLS(VELMORAY_STAND_IN)

#ifndef VELMORAY_CYCLE_GUARD_JACK_ONLY

VELMORAY_LIBC_CALLS(VELMORAY_STAND_IN)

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

ssize_t write(int fd, const void* b, size_t n) {
    if (inside) {
        // The look at the descriptor is the guard's, not the callback's.
        inside = false;
        const bool wake = n == sizeof(std::uint64_t) && nonBlockingEventfd(fd);
        inside = true;
        if (!wake) count(Write);
    }
    return rawWrite(fd, b, n);
}

long syscall(long number, ...) {
    using F = long (*)(long, ...);
    static std::atomic<F> real{nullptr};
    count(Syscall);
    va_list list;
    va_start(list, number);
    long a[6];
    for (long& one : a) one = va_arg(list, long);
    va_end(list);
    return next(real, "syscall")(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

#endif  // VELMORAY_CYCLE_GUARD_JACK_ONLY

#undef VELMORAY_STAND_IN

}  // extern "C"

namespace velmoray::testing {

CycleGuardReport CycleGuard() {
    CycleGuardReport report;
    report.Cycles = cycles.load();
    report.Longest = std::chrono::nanoseconds(longestNs.load());
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (const std::uint64_t n = counts[k].load(); n > 0)
            report.Faults += std::string(report.Faults.empty() ? "" : ", ") + kNames[k] + " " + std::to_string(n);
    return report;
}

void ForgetCycleGuard() {
    for (auto& n : counts) n = 0;
    longestNs = 0;
    longTold = false;
}

void CycleHeldOnPurpose() { heldOnPurpose = true; }
bool CycleWasHeldOnPurpose() { return heldOnPurpose.load(); }

}  // namespace velmoray::testing

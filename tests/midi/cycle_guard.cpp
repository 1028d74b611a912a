// What JACK's thread must never do while it runs the editor's process
// callback, counted as it happens: take or give back memory (malloc, calloc,
// realloc, the aligned ones, free; operator new and delete come here too),
// take a lock (mutexes, read-write locks, spin locks), wait (condition
// variables, semaphores, futexes, sleeps, poll, select and epoll, joins and
// barriers, any system call made through syscall()), read or write a
// descriptor (the one write it may make is the eventfd that wakes the
// editor's watch, which never blocks), open, close or sync a file, ask for an
// ioctl, map, unmap or protect memory (each takes the process's memory lock),
// use a stream of the C library's (printf and its kin, fputs, fwrite, fflush,
// fgets... and std::cout and std::cerr, which write through them: a stream
// locks and writes inside the library, where no call to a mutex or to write
// can be seen), or call libjack past the port buffers and jack_midi_*: a call
// that asks the server, or looks up ports and connections (on PipeWire's JACK
// such a question locks the client's graph, which the editor's other threads
// lock too). A cycle that waits on another thread of the editor's is late, and
// JACK drops a client whose cycle is late.
// And it times each callback by the steady clock, so a callback that spins on
// a lock of its own making, where no call can be seen, shows by its length: a
// callback may hold its cycle for one period of its own server (its frames per
// period over its sample rate, asked of the server when the callback is set,
// on the thread that sets it), its thread's waits for a core left out (the
// kernel counts them: /proc/thread-self/schedstat).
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
// there, and a line "a process callback ran N ms, longer than one period of
// its server (P ms)" the first time one held its cycle longer than that.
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
#include <sys/mman.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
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
    X(int, close, (int fd), (fd))                                                                                    \
    X(int, fsync, (int fd), (fd))                                                                                    \
    X(int, fdatasync, (int fd), (fd))                                                                                \
    X(void*, mmap, (void* a, size_t n, int prot, int flags, int fd, off_t at), (a, n, prot, flags, fd, at))          \
    X(int, munmap, (void* a, size_t n), (a, n))                                                                      \
    X(int, mprotect, (void* a, size_t n, int prot), (a, n, prot))                                                    \
    X(FILE*, fopen, (const char* path, const char* mode), (path, mode))                                              \
    X(int, fclose, (FILE * f), (f))                                                                                  \
    X(int, vfprintf, (FILE * f, const char* format, va_list list), (f, format, list))                                \
    X(int, vprintf, (const char* format, va_list list), (format, list))                                              \
    X(int, vdprintf, (int fd, const char* format, va_list list), (fd, format, list))                                 \
    X(int, fputs, (const char* s, FILE* f), (s, f))                                                                  \
    X(int, puts, (const char* s), (s))                                                                               \
    X(int, fputc, (int c, FILE* f), (c, f))                                                                          \
    X(int, putc, (int c, FILE* f), (c, f))                                                                           \
    X(int, putchar, (int c), (c))                                                                                    \
    X(size_t, fwrite, (const void* b, size_t size, size_t n, FILE* f), (b, size, n, f))                              \
    X(int, fflush, (FILE * f), (f))                                                                                  \
    X(void, perror, (const char* s), (s))                                                                            \
    X(void, flockfile, (FILE * f), (f))                                                                              \
    X(int, ftrylockfile, (FILE * f), (f))                                                                            \
    X(size_t, fread, (void* b, size_t size, size_t n, FILE* f), (b, size, n, f))                                     \
    X(char*, fgets, (char* s, int n, FILE* f), (s, n, f))                                                            \
    X(int, fgetc, (FILE * f), (f))                                                                                   \
    X(int, getc, (FILE * f), (f))                                                                                    \
    X(ssize_t, getline, (char** line, size_t* n, FILE* f), (line, n, f))                                             \
    X(ssize_t, getdelim, (char** line, size_t* n, int end, FILE* f), (line, n, end, f))                              \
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

// Other names of those calls, counted as the call they stand for:
// A(the call's name, return type, name, parameters, arguments). The fortified
// ones are what a library built with _FORTIFY_SOURCE calls (the system's
// libjack among them); the unlocked streams still write.
#define VELMORAY_LIBC_ALIASES(A)                                                                                     \
    A(open, int, __open_2, (const char* path, int flags), (path, flags))                                             \
    A(open, int, __open64_2, (const char* path, int flags), (path, flags))                                           \
    A(open, int, creat, (const char* path, mode_t mode), (path, mode))                                               \
    A(open, int, creat64, (const char* path, mode_t mode), (path, mode))                                             \
    A(openat, int, __openat_2, (int dir, const char* path, int flags), (dir, path, flags))                           \
    A(openat, int, __openat64_2, (int dir, const char* path, int flags), (dir, path, flags))                         \
    A(mmap, void*, mmap64, (void* a, size_t n, int prot, int flags, int fd, off64_t at), (a, n, prot, flags, fd, at)) \
    A(fopen, FILE*, fopen64, (const char* path, const char* mode), (path, mode))                                     \
    A(vfprintf, int, __vfprintf_chk, (FILE * f, int flag, const char* format, va_list list), (f, flag, format, list)) \
    A(vprintf, int, __vprintf_chk, (int flag, const char* format, va_list list), (flag, format, list))               \
    A(vdprintf, int, __vdprintf_chk, (int fd, int flag, const char* format, va_list list), (fd, flag, format, list)) \
    A(fputs, int, fputs_unlocked, (const char* s, FILE* f), (s, f))                                                  \
    A(fputc, int, fputc_unlocked, (int c, FILE* f), (c, f))                                                          \
    A(putc, int, putc_unlocked, (int c, FILE* f), (c, f))                                                            \
    A(putchar, int, putchar_unlocked, (int c), (c))                                                                  \
    A(fwrite, size_t, fwrite_unlocked, (const void* b, size_t size, size_t n, FILE* f), (b, size, n, f))             \
    A(fflush, int, fflush_unlocked, (FILE * f), (f))                                                                 \
    A(fread, size_t, fread_unlocked, (void* b, size_t size, size_t n, FILE* f), (b, size, n, f))                     \
    A(fread, size_t, __fread_chk, (void* b, size_t room, size_t size, size_t n, FILE* f), (b, room, size, n, f))     \
    A(fgets, char*, fgets_unlocked, (char* s, int n, FILE* f), (s, n, f))                                            \
    A(fgets, char*, __fgets_chk, (char* s, size_t room, int n, FILE* f), (s, room, n, f))                            \
    A(fgetc, int, fgetc_unlocked, (FILE * f), (f))                                                                   \
    A(getc, int, getc_unlocked, (FILE * f), (f))                                                                     \
    A(getdelim, ssize_t, __getdelim, (char** line, size_t* n, int end, FILE* f), (line, n, end, f))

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

// The things counted, in the order of the counters: those whose stand-ins are
// written out below (the variadic calls among them: fprintf, open...), then
// the lists'.
#define VELMORAY_WRITTEN_OUT(W) W(fprintf) W(printf) W(dprintf) W(open) W(openat) W(ioctl)
#define VELMORAY_KIND(ret, name, params, args) K_##name,
#define VELMORAY_WRITTEN_KIND(name) K_##name,
enum Kind {
    Malloc, Calloc, Realloc, Free, Memalign, Syscall, Write,
    VELMORAY_WRITTEN_OUT(VELMORAY_WRITTEN_KIND)
    VELMORAY_LIBC_CALLS(VELMORAY_KIND) VELMORAY_JACK_CALLS(VELMORAY_KIND) KindCount
};
#undef VELMORAY_KIND
#undef VELMORAY_WRITTEN_KIND
#define VELMORAY_NAME(ret, name, params, args) #name,
#define VELMORAY_WRITTEN_NAME(name) #name,
constexpr std::array<const char*, KindCount> kNames{
    "malloc", "calloc", "realloc", "free", "an aligned allocation", "syscall", "write (not to a non-blocking eventfd)",
    VELMORAY_WRITTEN_OUT(VELMORAY_WRITTEN_NAME)
    VELMORAY_LIBC_CALLS(VELMORAY_NAME) VELMORAY_JACK_CALLS(VELMORAY_NAME)};
#undef VELMORAY_NAME
#undef VELMORAY_WRITTEN_NAME

// Up while the thread runs a process callback. Its place is fixed when the
// program loads, so reading it never allocates (which a preloaded library's
// thread-local variable otherwise may, from inside malloc).
__attribute__((tls_model("initial-exec"))) thread_local bool inside = false;

std::array<std::atomic<std::uint64_t>, KindCount> counts{};
std::atomic<std::uint64_t> cycles{0};
// The longest a callback held its cycle, and one period of its server then.
std::atomic<std::int64_t> longestNs{0};
std::atomic<std::int64_t> longestPeriodNs{0};
std::atomic<std::uint64_t> late{0};  // callbacks that held their cycle longer than a period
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

// The callbacks set, each with its argument and its server's period as the
// server told it then (a client sets one; a program has few clients).
struct Callback {
    JackProcessCallback process = nullptr;
    void* arg = nullptr;
    jack_nframes_t frames = 0;  // a period
    jack_nframes_t rate = 0;    // frames a second
};
std::array<Callback, 64> callbacks{};
std::atomic<std::size_t> callbacksUsed{0};

// One period of the callback's server in ns: the frames of this cycle or of
// the period it was told, whichever is more (a server's period may grow).
std::int64_t periodNs(const Callback& c, jack_nframes_t frames) {
    if (c.rate == 0 || std::max(frames, c.frames) == 0)
        return std::chrono::nanoseconds(velmoray::testing::kLongestWithoutPeriod).count();
    return static_cast<std::int64_t>(std::max(frames, c.frames)) * 1000000000LL / c.rate;
}

// The longest a callback may hold its cycle: one period, times the tests'
// time scale (a program built with ThreadSanitizer runs that much slower, and
// the tests' servers wait that much longer for it).
std::int64_t boundNs(std::int64_t period) { return period * velmoray::testing::kCycleTimeScale; }

// "<ms>.<tenth> ms" into `to`, without allocating.
void writeMs(std::int64_t ns, char* to) {
    char digits[24];
    std::size_t n = 0;
    for (std::int64_t tenths = ns / 100000; n < 2 || tenths > 0; tenths /= 10)
        digits[n++] = static_cast<char>('0' + tenths % 10);
    std::size_t at = 0;
    for (std::size_t i = n; i-- > 0;) {
        if (i == 0) to[at++] = '.';
        to[at++] = digits[i];
    }
    std::memcpy(to + at, " ms", 4);
}

// "a process callback ran <ms> ms, longer than one period of its server (<ms> ms)".
void tellLong(std::int64_t ns, std::int64_t period) {
    char held[32], bound[32], text[96];
    writeMs(ns, held);
    writeMs(period, bound);
    const std::size_t h = std::strlen(held);
    std::memcpy(text, held, h);
    const char middle[] = ", longer than one period of its server (";
    std::memcpy(text + h, middle, sizeof middle - 1);
    const std::size_t b = std::strlen(bound);
    std::memcpy(text + h + sizeof middle - 1, bound, b);
    std::memcpy(text + h + sizeof middle - 1 + b, ")", 2);
    writeLine("a process callback ran ", text);
}

std::int64_t nsSince(const timespec& from, const timespec& to) {
    return (to.tv_sec - from.tv_sec) * 1000000000LL + (to.tv_nsec - from.tv_nsec);
}

// How long the calling thread has waited for a core in all, in ns (the second
// number in /proc/thread-self/schedstat, open at fd); -1 when unknown.
std::int64_t waitedForACore(int fd) {
    if (fd < 0) return -1;
    char text[96];
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return -1;
    text[n] = 0;
    const char* at = std::strchr(text, ' ');
    if (!at || at[1] < '0' || at[1] > '9') return -1;
    std::int64_t ns = 0;
    for (++at; *at >= '0' && *at <= '9'; ++at) ns = ns * 10 + (*at - '0');
    return ns;
}

// The thread's /proc/thread-self/schedstat, opened at its first callback and
// closed as the thread ends (-1: not yet, or it could not be opened).
__attribute__((tls_model("initial-exec"))) thread_local int schedstatFd = -1;
pthread_key_t schedstatKey;
pthread_once_t schedstatOnce = PTHREAD_ONCE_INIT;

int threadSchedstat() {
    if (schedstatFd >= 0) return schedstatFd;
    pthread_once(&schedstatOnce, [] {
        pthread_key_create(&schedstatKey, [](void* fd) { ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(fd)) - 1); });
    });
    schedstatFd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (schedstatFd >= 0) pthread_setspecific(schedstatKey, reinterpret_cast<void*>(std::intptr_t{schedstatFd} + 1));
    return schedstatFd;
}

// Cycles still to pass over (PassOverCycles), and those passed over so far.
std::atomic<int> toPassOver{0};
std::atomic<std::uint64_t> passedOver{0};

int guarded(jack_nframes_t frames, void* arg) {
    const Callback* c = static_cast<const Callback*>(arg);
    // As PipeWire's server runs a cycle without a client late with it, and tells no one.
    for (int left = toPassOver.load(); left > 0;)
        if (toPassOver.compare_exchange_weak(left, left - 1)) {
            passedOver.fetch_add(1);
            return 0;
        }
    if (cycles.fetch_add(1) == 0) writeLine("cycle", "");
    // The thread's waits for a core, read just before and just after the
    // callback, each read between two looks at the clock: a wait counted
    // that fell outside the callback fell within those looks, so no more than
    // their span is taken for one (a callback is never found shorter than it
    // was; a wait for a core in both a read and the callback, both long, could
    // find it longer).
    const int waits = threadSchedstat();
    timespec before{}, start{}, end{}, after{};
    clock_gettime(CLOCK_MONOTONIC, &before);
    const std::int64_t waitedBefore = waitedForACore(waits);
    clock_gettime(CLOCK_MONOTONIC, &start);
    inside = true;
    const int result = c->process(frames, c->arg);
    inside = false;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const std::int64_t waitedAfter = waitedForACore(waits);
    clock_gettime(CLOCK_MONOTONIC, &after);
    const std::int64_t took = nsSince(start, end);
    std::int64_t waited = 0;
    if (waitedBefore >= 0 && waitedAfter >= waitedBefore)
        waited = std::clamp<std::int64_t>(waitedAfter - waitedBefore - nsSince(before, start) - nsSince(end, after), 0,
                                          took);
    const std::int64_t held = took - waited, period = periodNs(*c, frames);
    for (std::int64_t longest = longestNs.load(); held > longest;)
        if (longestNs.compare_exchange_weak(longest, held)) {
            longestPeriodNs = period;
            break;
        }
    if (held > boundNs(period)) {
        late.fetch_add(1);
        if (!longTold.exchange(true)) tellLong(held, boundNs(period));
    }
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
    // The server's period as it tells it now, on the thread that sets the
    // callback (never asked inside the callback).
    callbacks[at] = {process, arg, jack_get_buffer_size(client), jack_get_sample_rate(client)};
    return next(real, "jack_set_process_callback")(client, guarded, &callbacks[at]);
}

// Each stand-in is named for the linker alone (asm): the C library's headers
// define some of the calls inline (vprintf, putchar, the unlocked streams;
// with _FORTIFY_SOURCE, open and the formatted ones too), which a definition
// under the same name in C++ would clash with.
#define VELMORAY_STAND_IN_FOR(kind, ret, name, params, args) \
    ret velmoray_##name params __asm__(#name);               \
    ret velmoray_##name params {                             \
        using F = ret(*) params;                             \
        static std::atomic<F> real{nullptr};                 \
        count(K_##kind);                                     \
        return next(real, #name) args;                       \
    }
#define VELMORAY_STAND_IN(ret, name, params, args) VELMORAY_STAND_IN_FOR(name, ret, name, params, args)

VELMORAY_JACK_CALLS(VELMORAY_STAND_IN)

#ifndef VELMORAY_CYCLE_GUARD_JACK_ONLY

VELMORAY_LIBC_CALLS(VELMORAY_STAND_IN)
VELMORAY_LIBC_ALIASES(VELMORAY_STAND_IN_FOR)

// The variadic calls: each passes its list on to the call that takes one
// (vfprintf for fprintf), or its one optional argument as it came (open's
// mode where the flags ask for one, ioctl's argument).
#define VELMORAY_VARIADIC(kind, name, params, last, vname, vparams, vargs) \
    int velmoray_##name params __asm__(#name);                               \
    int velmoray_##name params {                                             \
        using F = int(*) vparams;                                            \
        static std::atomic<F> real{nullptr};                                 \
        count(K_##kind);                                                     \
        va_list list;                                                        \
        va_start(list, last);                                                \
        const int result = next(real, vname) vargs;                         \
        va_end(list);                                                        \
        return result;                                                       \
    }
#define VELMORAY_MODE (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(list, mode_t) : mode_t{0}
VELMORAY_VARIADIC(fprintf, fprintf, (FILE * f, const char* format, ...), format, "vfprintf",
                  (FILE*, const char*, va_list), (f, format, list))
VELMORAY_VARIADIC(fprintf, __fprintf_chk, (FILE * f, int flag, const char* format, ...), format, "__vfprintf_chk",
                  (FILE*, int, const char*, va_list), (f, flag, format, list))
VELMORAY_VARIADIC(printf, printf, (const char* format, ...), format, "vprintf", (const char*, va_list),
                  (format, list))
VELMORAY_VARIADIC(printf, __printf_chk, (int flag, const char* format, ...), format, "__vprintf_chk",
                  (int, const char*, va_list), (flag, format, list))
VELMORAY_VARIADIC(dprintf, dprintf, (int fd, const char* format, ...), format, "vdprintf",
                  (int, const char*, va_list), (fd, format, list))
VELMORAY_VARIADIC(dprintf, __dprintf_chk, (int fd, int flag, const char* format, ...), format, "__vdprintf_chk",
                  (int, int, const char*, va_list), (fd, flag, format, list))
VELMORAY_VARIADIC(open, open, (const char* path, int flags, ...), flags, "open", (const char*, int, ...),
                  (path, flags, VELMORAY_MODE))
VELMORAY_VARIADIC(open, open64, (const char* path, int flags, ...), flags, "open64", (const char*, int, ...),
                  (path, flags, VELMORAY_MODE))
VELMORAY_VARIADIC(openat, openat, (int dir, const char* path, int flags, ...), flags, "openat",
                  (int, const char*, int, ...), (dir, path, flags, VELMORAY_MODE))
VELMORAY_VARIADIC(openat, openat64, (int dir, const char* path, int flags, ...), flags, "openat64",
                  (int, const char*, int, ...), (dir, path, flags, VELMORAY_MODE))
VELMORAY_VARIADIC(ioctl, ioctl, (int fd, unsigned long request, ...), request, "ioctl",
                  (int, unsigned long, ...), (fd, request, va_arg(list, void*)))
#undef VELMORAY_MODE
#undef VELMORAY_VARIADIC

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
#undef VELMORAY_STAND_IN_FOR

}  // extern "C"

namespace velmoray::testing {

CycleGuardReport CycleGuard() {
    CycleGuardReport report;
    report.Cycles = cycles.load();
    report.Longest = std::chrono::nanoseconds(longestNs.load());
    report.Period = std::chrono::nanoseconds(longestPeriodNs.load());
    report.Late = late.load();
    for (std::size_t k = 0; k < counts.size(); ++k)
        if (const std::uint64_t n = counts[k].load(); n > 0)
            report.Faults += std::string(report.Faults.empty() ? "" : ", ") + kNames[k] + " " + std::to_string(n);
    return report;
}

void ForgetCycleGuard() {
    for (auto& n : counts) n = 0;
    longestNs = 0;
    longestPeriodNs = 0;
    late = 0;
    longTold = false;
}

void PassOverCycles(int n) { toPassOver.fetch_add(n); }
std::uint64_t CyclesPassedOver() { return passedOver.load(); }

void CycleHeldOnPurpose() { heldOnPurpose = true; }
bool CycleWasHeldOnPurpose() { return heldOnPurpose.load(); }

}  // namespace velmoray::testing

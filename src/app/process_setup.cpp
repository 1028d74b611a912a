#include "app/process_setup.h"

#include <QSettings>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define VELMORAY_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMORAY_SANITIZER_ALLOCATOR 1
#endif

namespace velmoray {

void GrowTheHeapInLargePages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(VELMORAY_SANITIZER_ALLOCATOR)
    constexpr std::size_t LargePage = std::size_t{2} << 20;
    // Address space the heap keeps above what it holds (never backed until used).
    constexpr int Reserve = 64 << 20;
    // Blocks up to this size come from the heap, not from mappings of their own
    // (which would each be faulted in 4 KB pages, and again after every free).
    // It is the C library's own limit, which its default setting reaches after
    // the first large blocks have been freed.
    constexpr int Largest = 32 << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (start == static_cast<std::uintptr_t>(-1) || mallopt(M_TOP_PAD, Reserve) == 0 ||
        mallopt(M_MMAP_THRESHOLD, Largest) == 0)
        return;
    // A block no free space holds makes the heap grow, by the reserve as well;
    // freed again, the reserve stays (the heap gives back only what lies above it).
    // (Through a volatile pointer: the compiler drops a block freed unused.)
    void* volatile grow = std::malloc(Largest / 2);
    std::free(grow);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t from = (start + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t to = end & ~(LargePage - 1);
    if (end != static_cast<std::uintptr_t>(-1) && to > from)
        (void)madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

void KeepQtSettingsOutOfTheHome() {
    // A folder that cannot exist: nothing is read there nor written.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
}

}  // namespace velmoray

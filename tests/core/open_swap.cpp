// The test program's own open(): it runs an armed swap, then opens as the C
// library does. No system header that declares open() is included here.

#include "open_swap.h"

#include <dlfcn.h>
#include <sys/types.h>

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <utility>

namespace velmoray::testing {
namespace {

// Guards armedPath and armedSwap, which have to change together.
std::mutex armedLock;
std::string armedPath;
std::function<void()> armedSwap;
// Lets an open skip the lock while nothing is armed.
std::atomic<bool> armed{false};
std::atomic<int> swaps{0};

// Linux's O_CREAT and O_TMPFILE: the opens that carry a mode.
constexpr int kCreate = 0100;
constexpr int kTemporary = 020000000;

using OpenFunction = int (*)(const char*, int, ...);

int Open(const char* name, const char* path, int flags, mode_t mode) {
    if (armed.load()) {
        std::function<void()> swap;
        {
            // The lock covers only taking the swap out. The swap runs after its release, since it
            // may open files, which leads back here, or call BeforeNextOpen, which takes the same
            // lock.
            const std::lock_guard<std::mutex> hold(armedLock);
            if (armedSwap && path && armedPath == path) {
                swap = std::move(armedSwap);
                // A moved-from std::function has no specified content, so it is emptied by hand;
                // this is what makes a swap run once.
                armedSwap = nullptr;
                armed = false;
            }
        }
        if (swap) {
            swap();
            ++swaps;
        }
    }
    // RTLD_NEXT finds the definition after this program's own, the C library's; a plain call to
    // open() would come back here.
    static const auto real = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open"));
    static const auto real64 = reinterpret_cast<OpenFunction>(::dlsym(RTLD_NEXT, "open64"));
    // Index 4 is the '6' of "open64" and the closing zero of "open".
    const OpenFunction f = name[4] == '6' && real64 ? real64 : real;
    return f(path, flags, mode);
}

}  // namespace

void BeforeNextOpen(const std::string& path, std::function<void()> swap) {
    const std::lock_guard<std::mutex> hold(armedLock);
    // There is one slot: arming again replaces a swap that has not run yet.
    armedPath = path;
    armedSwap = std::move(swap);
    armed = true;
}

int SwapsDone() { return swaps.load(); }

}  // namespace velmoray::testing

extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // Reading a mode the caller did not pass would be undefined, so the flags decide.
    if (flags & (velmoray::testing::kCreate | velmoray::testing::kTemporary)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    return velmoray::testing::Open("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (velmoray::testing::kCreate | velmoray::testing::kTemporary)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    return velmoray::testing::Open("open64", path, flags, mode);
}

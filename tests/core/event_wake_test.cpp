#include "core/event_wake.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

using namespace velmoray;
using namespace std::chrono_literals;

// A thread posts as fast as it can while another waits in poll() and takes
// each wake, as the MIDI watch and the window thread do. Whatever the order the
// two meet in, the waiting thread always gets to see the last post: a wake is
// never swallowed so that the flag stays set with nothing left to wake it.
TEST(EventWake, TheWaitingThreadSeesEveryPostUpToTheLast) {
    EventWake wake;
    ASSERT_TRUE(wake.Ready());
    std::atomic<std::uint64_t> posted{0};
    std::atomic<bool> done{false};
    std::thread poster([&] {
        for (const auto until = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < until;) {
            posted.fetch_add(1);
            wake.Post();
        }
        done = true;
    });
    std::uint64_t seen = 0;
    bool stuck = false;
    for (;;) {
        pollfd fd{wake.Fd(), POLLIN, 0};
        // A post always wakes the thread at once; a second of silence while
        // posts wait unseen means the wake was lost.
        if (poll(&fd, 1, 1000) == 0) {
            stuck = posted.load() != seen;
            if (stuck || done) break;
            continue;
        }
        wake.Take();
        seen = posted.load();
        if (done && seen == posted.load()) break;
    }
    poster.join();
    EXPECT_FALSE(stuck) << "posted " << posted.load() << ", seen up to " << seen;
}

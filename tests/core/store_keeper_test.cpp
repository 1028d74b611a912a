// The keeper's choice of what to write and its own writing thread, with a
// writer that keeps what it is given instead of touching a disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/store_keeper.h"

using namespace velmoray;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// What the writer was given, in order, from whatever thread; `hold` runs
// before each write, and what `fail` picks is not written.
struct Disk {
    FileWriter Writer() {
        return [this](const fs::path& path, const Bytes& bytes) {
            const int now = ++writing;
            int seen = most.load();
            while (now > seen && !most.compare_exchange_weak(seen, now)) {
            }
            if (hold) hold(path);
            const std::lock_guard lock(mutex);
            --writing;
            if (fail && fail(path, bytes)) return WriteResult{false, {}};
            writes.emplace_back(path.string(), bytes);
            return WriteResult{true, {}};
        };
    }
    std::vector<std::pair<std::string, Bytes>> Writes() {
        const std::lock_guard lock(mutex);
        return writes;
    }

    std::mutex mutex;
    std::vector<std::pair<std::string, Bytes>> writes;
    std::function<bool(const fs::path&, const Bytes&)> fail;
    std::function<void(const fs::path&)> hold;
    std::atomic<int> writing{0}, most{0};
};

KeptFile File(const char* name, const Bytes& bytes) { return {name, bytes, {}, false}; }

}  // namespace

// Two contents of the same length whose unseeded standard-library hash is the
// same: the change from one to the other is still written.
TEST(StoreKeeper, AChangeIsSeenByItsBytesWhateverTheirHash) {
    const Bytes before = Bytes::fromHex("56656c6d6f726179206b657074204121");
    const Bytes after = Bytes::fromHex("57656c6d6f72617975fe5b5b9d77ac59");
#ifdef __GLIBCXX__
    const auto hash = [](const Bytes& b) {
        return std::hash<std::string_view>{}({reinterpret_cast<const char*>(b.data()), b.size()});
    };
    ASSERT_EQ(hash(before), hash(after)) << "the fixture no longer collides";
#endif
    Disk disk;
    StoreKeeper keeper;
    keeper.Remember(File("a.dat", before));
    EXPECT_TRUE(keeper.Changed(File("a.dat", after)));
    EXPECT_TRUE(keeper.Save({File("a.dat", after)}, disk.Writer()).empty());
    ASSERT_EQ(disk.Writes().size(), 1u);
    EXPECT_EQ(disk.Writes()[0].second, after);

    StoreKeeper later;
    later.Remember(File("a.dat", before));
    later.SaveLater({File("a.dat", after)}, disk.Writer(), {});
    later.Wait();
    EXPECT_EQ(disk.Writes().size(), 2u);
}

// Saves handed over one after another are written one file at a time, in the
// order given, each told when its last file is through; the keeper's end waits
// for what is still being written.
TEST(StoreKeeper, WritesHandedOverAreWrittenOneAtATimeInOrderAndTheEndWaits) {
    Disk disk;
    disk.hold = [](const fs::path&) { std::this_thread::sleep_for(20ms); };
    std::mutex toldMutex;
    std::vector<int> told;
    {
        StoreKeeper keeper;
        keeper.Remember(File("c.dat", Bytes{9}));
        const auto done = [&](int n) {
            return [&, n](StoreKeeper::Problems problems) {
                EXPECT_TRUE(problems.empty());
                const std::lock_guard lock(toldMutex);
                told.push_back(n);
            };
        };
        keeper.SaveLater({File("a.dat", Bytes{1}), File("b.dat", Bytes{1}), File("c.dat", Bytes{9})}, disk.Writer(),
                         done(1));
        keeper.SaveLater({File("a.dat", Bytes{2}), File("b.dat", Bytes{1})}, disk.Writer(), done(2));
        keeper.SaveLater({File("a.dat", Bytes{2})}, disk.Writer(), done(3));  // nothing changed: still told
    }
    const std::vector<std::pair<std::string, Bytes>> want = {
        {"a.dat", Bytes{1}}, {"b.dat", Bytes{1}}, {"a.dat", Bytes{2}}};
    EXPECT_EQ(disk.Writes(), want);
    EXPECT_EQ(disk.most.load(), 1);
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
}

// A write that fails is told with the refusals and leaves its file changed, so
// the next save tries it again; unless newer bytes for it were handed over
// meanwhile, whose own write then decides. A save made now waits for the thread.
TEST(StoreKeeper, AFailedWriteIsToldAndTriedAgainUnlessNewerBytesFollowed) {
    Disk disk;
    disk.fail = [](const fs::path& path, const Bytes&) { return path == "a.dat"; };
    StoreKeeper keeper;
    std::mutex toldMutex;
    std::vector<StoreKeeper::Problems> told;
    const auto done = [&](StoreKeeper::Problems problems) {
        const std::lock_guard lock(toldMutex);
        told.push_back(std::move(problems));
    };
    KeptFile refused = File("r.dat", Bytes{5});
    refused.refused = "r.dat could not be read back.";
    keeper.SaveLater({File("a.dat", Bytes{1}), refused}, disk.Writer(), done);
    keeper.Wait();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], (StoreKeeper::Problems{"r.dat could not be read back.", "Could not save a.dat."}));
    EXPECT_TRUE(keeper.Changed(File("a.dat", Bytes{1}))) << "tried again by the next save";

    // The write of bytes 2 is held until bytes 3 are handed over, then fails; bytes 3 are written.
    std::atomic<bool> second{false};
    disk.hold = [&](const fs::path&) {
        while (!second) std::this_thread::sleep_for(1ms);
    };
    disk.fail = [](const fs::path&, const Bytes& bytes) { return bytes == Bytes{2}; };
    keeper.SaveLater({File("a.dat", Bytes{2})}, disk.Writer(), done);
    keeper.SaveLater({File("a.dat", Bytes{3})}, disk.Writer(), done);
    second = true;
    EXPECT_TRUE(keeper.Save({File("a.dat", Bytes{3})}, disk.Writer()).empty()) << "waits, then nothing changed";
    EXPECT_FALSE(keeper.Changed(File("a.dat", Bytes{3})));
    ASSERT_FALSE(disk.Writes().empty());
    EXPECT_EQ(disk.Writes().back().second, Bytes{3});
}

// A save whose files are made on the keeper's thread: the caller hands it over
// and goes on while an earlier write still holds the thread; the files are made
// there once the saves before it were written, so a file whose earlier write
// failed meanwhile is written again, an unchanged one is not, and a refused one
// is told.
TEST(StoreKeeper, FilesMadeOnTheKeepersThreadAreChosenAfterTheSavesBefore) {
    Disk disk;
    std::atomic<bool> release{false};
    disk.hold = [&](const fs::path& path) {
        if (path == "a.dat")
            while (!release) std::this_thread::sleep_for(1ms);
    };
    int bWrites = 0;  // counted on the keeper's thread
    disk.fail = [&](const fs::path& path, const Bytes&) { return path == "b.dat" && bWrites++ == 0; };
    std::mutex toldMutex;
    std::vector<StoreKeeper::Problems> told;
    const auto done = [&](StoreKeeper::Problems problems) {
        const std::lock_guard lock(toldMutex);
        told.push_back(std::move(problems));
    };
    std::atomic<int> made{0};
    std::thread::id madeOn;
    {
        StoreKeeper keeper;
        keeper.SaveLater({File("a.dat", Bytes{1}), File("b.dat", Bytes{1})}, disk.Writer(), done);
        keeper.SaveLater(
            StoreKeeper::Maker([&] {
                madeOn = std::this_thread::get_id();
                ++made;
                KeptFile refused = File("r.dat", Bytes{5});
                refused.refused = "r.dat holds a record of the wrong size.";
                return std::vector<KeptFile>{File("a.dat", Bytes{1}), File("b.dat", Bytes{1}), File("c.dat", Bytes{3}),
                                             refused};
            }),
            disk.Writer(), done);
        std::this_thread::sleep_for(20ms);
        EXPECT_EQ(made.load(), 0) << "made while the save before it was written";
        release = true;
        keeper.Wait();
    }
    EXPECT_EQ(made.load(), 1);
    EXPECT_NE(madeOn, std::this_thread::get_id());
    const std::vector<std::pair<std::string, Bytes>> want = {
        {"a.dat", Bytes{1}}, {"b.dat", Bytes{1}}, {"c.dat", Bytes{3}}};
    EXPECT_EQ(disk.Writes(), want);
    EXPECT_EQ(told, (std::vector<StoreKeeper::Problems>{{"Could not save b.dat."},
                                                        {"r.dat holds a record of the wrong size."}}));
}

// At the exit a file that must always be there is written again, its bytes
// unchanged, when another program removed it or cut it short since it was
// written; one left as it was, or one not marked so, is not. Before the exit
// such a file waits.
TEST(StoreKeeper, TheExitWritesAgainAFileAnotherProgramRemovedOrCut) {
    const fs::path folder = fs::temp_directory_path() / ("velmoray-keeper-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const Bytes bank(64, 0x5A);
    const auto put = [](const fs::path& path, std::size_t length) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(length, 'Z');
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> meanwhile;
        bool alwaysThere, atExit, written;
    };
    const std::vector<Case> cases = {
        {"removed", [](const fs::path& p) { fs::remove(p); }, true, true, true},
        {"cut short", [&](const fs::path& p) { put(p, 10); }, true, true, true},
        {"left as it was", [](const fs::path&) {}, true, true, false},
        {"removed, not marked", [](const fs::path& p) { fs::remove(p); }, false, true, false},
        {"removed, before the exit", [](const fs::path& p) { fs::remove(p); }, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder / "tkbprg0.dat";
        put(path, bank.size());
        KeptFile file{path, bank, {}, false, c.alwaysThere};
        Disk disk;
        StoreKeeper keeper;
        keeper.Remember(file);
        c.meanwhile(path);
        EXPECT_TRUE(keeper.Save({file}, disk.Writer(), c.atExit).empty());
        const std::vector<std::pair<std::string, Bytes>> want =
            c.written ? std::vector<std::pair<std::string, Bytes>>{{path.string(), bank}}
                      : std::vector<std::pair<std::string, Bytes>>{};
        EXPECT_EQ(disk.Writes(), want);
    }
    fs::remove_all(folder);
}

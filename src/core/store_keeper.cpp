/*
 * Keeps files on disk in step with bytes in memory through one background thread fed by a queue. A
 * save compares each file with known_, enters the new bytes there as handed over and queues them;
 * Run takes the entries in turn, writes without holding the mutex and forgets bytes whose write
 * failed, so that the next save tries again. The mutex guards known_, queue_ and the flags; wake_
 * tells the thread of work and idle_ tells waiting callers that none is left. Save and Wait block
 * until the thread is idle, so a callback running on that thread must not call them.
 */
#include "core/store_keeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/single_files.h"

namespace velmoray {
namespace fs = std::filesystem;

StoreKeeper::~StoreKeeper() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex so that the thread cannot miss it between testing its condition and
        // falling asleep.
        stopping_ = true;
    }
    wake_.notify_one();
    // The thread exists only once something was handed over, and joining one that never started
    // would throw.
    if (thread_.joinable()) thread_.join();
}

void StoreKeeper::Remember(const KeptFile& file) {
    const std::lock_guard lock(mutex_);
    // Save number 0 matches no queued save, because ids start at 1, so a write that fails later
    // cannot remove an entry made here.
    known_[file.path] = {std::make_shared<const Bytes>(file.bytes), 0};
}

void StoreKeeper::Remember(std::vector<KeptFile> files) {
    const std::lock_guard lock(mutex_);
    for (KeptFile& f : files) known_[f.path] = {std::make_shared<const Bytes>(std::move(f.bytes)), 0};
}

bool StoreKeeper::RememberWhatIsThere(const std::vector<KeptFile>& files) {
    bool all = true;
    for (const KeptFile& f : files) {
        Bytes there;
        // The disk is read without the mutex held; Remember takes it for each match. A mismatch
        // does not end the loop, so the files after it are still remembered.
        if (ReadSizedFile(f.path, there, f.bytes.size()) && there == f.bytes) Remember(f);
        else all = false;
    }
    return all;
}

bool StoreKeeper::Changed(const KeptFile& file) const {
    const std::lock_guard lock(mutex_);
    return ChangedLocked(file);
}

// Expects mutex_ to be held: Choose calls this under the lock, and a std::mutex cannot be locked
// twice by one thread.
bool StoreKeeper::ChangedLocked(const KeptFile& file) const {
    const auto it = known_.find(file.path);
    return it == known_.end() || !(*it->second.bytes == file.bytes);
}

StoreKeeper::Problems StoreKeeper::Save(const std::vector<KeptFile>& files, const FileWriter& write, bool atExit) {
    Wait();  // a write handed over earlier that failed counts as changed again
    // What changed goes first: a change made just before the exit is not kept
    // waiting behind files that are written only because it is the exit.
    std::vector<KeptFile> ordered;
    for (const KeptFile& f : files)
        if (Changed(f)) ordered.push_back(f);
    // At the exit also what another program removed or cut since it was written.
    const auto goneFromDisk = [](const KeptFile& f) { return FileLength(f.path) != std::uintmax_t{f.bytes.size()}; };
    // Testing !Changed again keeps a file the first loop took from being queued twice.
    for (const KeptFile& f : files)
        if (atExit && !Changed(f) && (f.everyExit || (f.alwaysThere && goneFromDisk(f)))) ordered.push_back(f);
    // The writes are made on the keeper's thread all the same; the caller waits for them.
    std::mutex doneMutex;
    std::condition_variable doneWake;
    std::optional<Problems> problems;
    // The choice is already made, so evenUnchanged is true; otherwise Choose would drop the
    // unchanged files added for the exit. Capturing locals by reference works because this
    // function does not return before the callback has set `problems`.
    Hand(std::move(ordered), true, write, [&](Problems p) {
        const std::lock_guard lock(doneMutex);
        problems = std::move(p);
        // Notified with the lock still held, so the waiter cannot return and destroy doneWake
        // during this call.
        doneWake.notify_all();
    });
    std::unique_lock lock(doneMutex);
    doneWake.wait(lock, [&] { return problems.has_value(); });
    return std::move(*problems);
}

void StoreKeeper::SaveLater(std::vector<KeptFile> files, FileWriter write, std::function<void(Problems)> done) {
    Hand(std::move(files), false, std::move(write), std::move(done));
}

void StoreKeeper::SaveLater(Maker make, FileWriter write, std::function<void(Problems)> done) {
    {
        const std::lock_guard lock(mutex_);
        // Only the maker is queued; the file list stays empty until Run calls it and passes the
        // result to Choose.
        Later later{++lastId_, {}, {}, std::move(write), std::move(done), {}, std::move(make)};
        queue_.push_back(std::move(later));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void StoreKeeper::Choose(Later& later, std::vector<KeptFile> files, bool evenUnchanged) {
    for (KeptFile& f : files) {
        if (!evenUnchanged && !ChangedLocked(f)) continue;
        // A refused file is not entered in known_, so later saves report it again for as long as
        // its bytes differ from the known ones.
        if (!f.refused.empty()) {
            later.problems.push_back(std::move(f.refused));
            continue;
        }
        // known_ and the queue entry share one copy, so a newer save can replace the known_ entry
        // while these bytes are still waiting or being written.
        auto bytes = std::make_shared<const Bytes>(std::move(f.bytes));
        known_[f.path] = {bytes, later.id};
        later.files.emplace_back(std::move(f.path), std::move(bytes));
    }
}

void StoreKeeper::Hand(std::vector<KeptFile> files, bool evenUnchanged, FileWriter write,
                       std::function<void(Problems)> done) {
    {
        const std::lock_guard lock(mutex_);
        // The id is drawn, the files chosen and the entry queued under one lock, so ids rise in
        // queue order.
        Later later{++lastId_, {}, {}, std::move(write), std::move(done), {}, {}};
        Choose(later, std::move(files), evenUnchanged);
        queue_.push_back(std::move(later));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void StoreKeeper::WriteLater(fs::path path, Bytes bytes, FileWriter write, std::function<void(WriteResult)> done) {
    {
        const std::lock_guard lock(mutex_);
        Later later{++lastId_, {}, {}, std::move(write), {}, std::move(done), {}};
        // Goes round Choose: the file is neither compared nor entered in known_.
        later.files.emplace_back(std::move(path), std::make_shared<const Bytes>(std::move(bytes)));
        queue_.push_back(std::move(later));
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void StoreKeeper::Wait() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, since Run takes an entry out before writing it; writing_
    // covers that time.
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

void StoreKeeper::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything handed over was written
        Later later = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        if (later.make) {
            // Made here, and chosen by what the files held last once the saves before it were written.
            lock.unlock();
            // Called without the mutex, so other threads can go on handing over saves while the
            // files are made.
            std::vector<KeptFile> files = later.make();
            later.make = nullptr;  // what it holds goes now, not with the queue
            lock.lock();
            Choose(later, std::move(files), false);
        }
        lock.unlock();
        for (const auto& [path, bytes] : later.files) {
            const WriteResult w = later.write(path, *bytes);
            if (later.written) {
                later.written(w);
                continue;
            }
            if (w) continue;
            later.problems.push_back(w.message.empty() ? "Could not save " + path.string() + "." : w.message);
            const std::lock_guard relock(mutex_);
            const auto it = known_.find(path);
            // If save 5 fails after save 6 handed over newer bytes for the same path, the entry
            // carries 6 and stays; erasing it would make save 6's bytes count as changed.
            if (it != known_.end() && it->second.save == later.id) known_.erase(it);
        }
        // Called without the mutex, so `done` may hand over another save. writing_ is still true
        // here, which is why a Wait from inside it would never end.
        if (later.done) later.done(std::move(later.problems));
        lock.lock();
        writing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

std::string DataDirWriteProblem(const fs::path& folder) {
    std::string name = (folder / ".velmoray-write-check.XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const char byte = 0;
        // The fsync brings out errors that a buffered write can hide. EIO stands in when errno is
        // 0, because an err of 0 means success below.
        if (::write(fd, &byte, 1) != 1 || ::fsync(fd) != 0) err = errno != 0 ? errno : EIO;
        // An error from close is taken only when nothing failed before it, so the first cause is
        // the one reported.
        if (::close(fd) != 0 && err == 0) err = errno;
        ::unlink(name.c_str());
    }
    if (err == 0) return {};
    return "The data folder " + folder.string() + " cannot be written (" + std::strerror(err) +
           "): what you change in this session cannot be saved there.";
}

}  // namespace velmoray

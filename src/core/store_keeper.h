#pragma once
// What the editor writes without asking (the working store, the settings, the
// user GEs) goes out a moment after it changes, so a crash costs seconds. The
// keeper remembers what each of those files was last known to hold (the bytes
// read at start-up or last handed to the writer), so that only a file whose
// bytes changed is written again; the working banks are also written at every
// exit. Writes made a moment after a change run on the keeper's own thread, one
// file at a time and in the order they were handed over, so a slow disk never
// holds up the caller; a write made now first waits for those.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/working_store.h"

namespace velmoray {

class StoreKeeper {
public:
    // The lines of one save: one per file that could not be written or was refused.
    using Problems = std::vector<std::string>;

    StoreKeeper() = default;
    // Waits until every write handed over has ended.
    ~StoreKeeper();
    StoreKeeper(const StoreKeeper&) = delete;
    StoreKeeper& operator=(const StoreKeeper&) = delete;

    // Takes these bytes as what the files hold now; nothing is written.
    void Remember(const KeptFile& file);
    void Remember(std::vector<KeptFile> files);
    // True when the bytes differ from those last remembered for the file's path
    // (a path never remembered counts as changed).
    bool Changed(const KeptFile& file) const;
    // Writes each file whose bytes changed (at exit also each file marked for
    // every exit) and remembers what was written. A refused file is not written.
    // Runs on the caller's thread once the writes handed over earlier have ended.
    Problems Save(const std::vector<KeptFile>& files, const FileWriter& write, bool atExit = false);
    // The same choice of files, written on the keeper's thread after what was
    // handed over before; `done` is then called there with the lines of this
    // save (none when all went well). A file is taken as written when handed
    // over; one whose write fails counts as changed again, unless newer bytes
    // for it were handed over since.
    void SaveLater(std::vector<KeptFile> files, FileWriter write, std::function<void(Problems)> done);
    // Returns once every write handed over has ended.
    void Wait();

private:
    struct Known {
        std::shared_ptr<const Bytes> bytes;
        std::uint64_t save = 0;  // the SaveLater that handed these bytes over; 0: none
    };
    struct Later {
        std::uint64_t id = 0;
        std::vector<std::pair<std::filesystem::path, std::shared_ptr<const Bytes>>> files;
        Problems problems;  // the refusals, told with the writes' failures
        FileWriter write;
        std::function<void(Problems)> done;
    };
    bool ChangedLocked(const KeptFile& file) const;
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::map<std::filesystem::path, Known> known_;
    std::deque<Later> queue_;
    std::uint64_t lastId_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;  // started by the first SaveLater
};

// Whether the editor can write in `folder`: a small file is made, written and
// removed there. Empty when that worked; otherwise a line for the user that
// says why not.
std::string DataDirWriteProblem(const std::filesystem::path& folder);

}  // namespace velmoray

#pragma once
// What the editor writes without asking (the working store, the settings, the
// user GEs) goes out a moment after it changes, so a crash costs seconds. The
// keeper remembers what each of those files was last known to hold (the bytes
// it found there at start-up or last handed to the writer), so that only a file
// whose bytes changed is written again, also at the exit. Every other write goes
// through the keeper's own thread too, one file at a time and in the order they
// were handed over, so a slow disk never holds up the window; only the exit's
// save waits for them.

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
    // Takes these bytes as what the files hold where the files hold exactly
    // them now (each is read back); a file that is missing or holds anything
    // else counts as changed, so the next save writes it. True when every file
    // held its bytes.
    bool RememberWhatIsThere(const std::vector<KeptFile>& files);
    // True when the bytes differ from those last remembered for the file's path
    // (a path never remembered counts as changed).
    bool Changed(const KeptFile& file) const;
    // Writes each file whose bytes changed and remembers what was written; at
    // exit, once those are written, also each unchanged file marked for every
    // exit. A refused file is not written. The writes are made on the keeper's
    // thread once those handed over earlier have ended, and the caller waits for
    // them all: for the exit, never for a click.
    Problems Save(const std::vector<KeptFile>& files, const FileWriter& write, bool atExit = false);
    // The same choice of files, written on the keeper's thread after what was
    // handed over before; `done` is then called there with the lines of this
    // save (none when all went well). A file is taken as written when handed
    // over; one whose write fails counts as changed again, unless newer bytes
    // for it were handed over since.
    void SaveLater(std::vector<KeptFile> files, FileWriter write, std::function<void(Problems)> done);
    // The same, with the files made by `make` on the keeper's thread, after
    // what was handed over before has been written: the caller hands over
    // copies of what the files are made of and does not wait for the making.
    using Maker = std::function<std::vector<KeptFile>()>;
    void SaveLater(Maker make, FileWriter write, std::function<void(Problems)> done);
    // A file the user chose (not one the keeper keeps): `bytes` are written to
    // it on the keeper's thread after what was handed over before, whatever the
    // file holds; `done` is then called there with the write's result.
    void WriteLater(std::filesystem::path path, Bytes bytes, FileWriter write, std::function<void(WriteResult)> done);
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
        std::function<void(WriteResult)> written;  // a file the user chose: its result
        Maker make;  // set: makes the files of this save, on the keeper's thread
    };
    bool ChangedLocked(const KeptFile& file) const;
    // Takes into `later` the files to write: those whose bytes changed, or all
    // of them when `evenUnchanged`; each is remembered as handed over by it.
    void Choose(Later& later, std::vector<KeptFile> files, bool evenUnchanged);
    // Queues a save for the keeper's thread: the files whose bytes changed, or
    // all of them when `evenUnchanged`.
    void Hand(std::vector<KeptFile> files, bool evenUnchanged, FileWriter write, std::function<void(Problems)> done);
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

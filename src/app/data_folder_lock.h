#pragma once
// One editor at a time uses a data folder: the first to start holds a lock file
// in it until it ends, and a second start on the same folder finds the lock,
// says so and ends without reading or writing anything there.
//
// A lock is held only while an editor holds the system's lock on the file
// (flock): the system lets go of it when the editor ends, however it ends, so
// the process id written in the file decides nothing (a container gives the
// next editor the same id as the one that crashed). Only a lock that a running
// process holds refuses a start; any other (left by a crash or a kill, made on
// another computer, damaged, another user's that cannot be written, unreadable
// or no file at all) is taken over or set aside and replaced, and told.

#include <filesystem>
#include <string>

namespace velmoray {

inline constexpr const char* DataFolderLockName = "velmoray.lock";

class DataFolderLock {
public:
    // Tries to take the lock of `dataDir` (never waits).
    explicit DataFolderLock(const std::filesystem::path& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // This editor holds the folder.
    bool Held() const { return fd_ >= 0; }
    // A running process (another editor) holds it.
    bool InUse() const { return inUse_; }
    // The lock could not be made for another reason (a folder that cannot be
    // written, a full disk, a lock that cannot be replaced); the editor then
    // runs without it.
    bool Failed() const { return !Held() && !InUse(); }

    // "Velmoray is already running with the data folder …", which process
    // holds the lock and what to do when that is wrong, while InUse; else empty.
    std::string InUseMessage() const;
    // What the start tells about a lock it replaced or could not replace; empty
    // when there was nothing to tell.
    const std::string& Told() const { return told_; }

private:
    enum class Try { Held, InUse, SetAside, Again, Failed };
    Try TryOnce();
    void Holder(int fd);

    std::filesystem::path dir_;
    std::filesystem::path file_;
    int fd_ = -1;
    bool inUse_ = false;
    long holderPid_ = 0;          // the process the system names as holding the lock (0: not known)
    std::string holderName_;      // its program's name, when it can be read
    long writtenPid_ = 0;         // the process id the lock file names
    std::string told_;
};

}  // namespace velmoray

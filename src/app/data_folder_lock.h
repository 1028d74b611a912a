#pragma once
// One editor at a time uses a data folder: the first to start holds a lock file
// in it until it ends, and a second start on the same folder finds the lock,
// says so and ends without reading or writing anything there.
//
// A lock is held only while an editor holds the system's lock (flock) on the
// folder and on the file: the system lets go of them when the editor ends,
// however it ends, so the process id written in the file decides nothing (a
// container gives the next editor the same id as the one that crashed). Only a
// lock that a running process holds refuses a start, also one this user may
// not open (the system's list of locks names its holder); any other (left by a
// crash or a kill, made on another computer, damaged, another user's that
// cannot be written, unreadable, another file's second name or no file at all)
// is set aside and replaced, or taken over, and told. One that cannot be moved
// (another user's in a folder with the sticky bit) is kept as it is, and the
// folder's own lock refuses a second editor all the same. Only a lock file the
// editor made itself is ever written.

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
    bool Held() const { return fd_ >= 0 || dirFd_ >= 0; }
    // A running process (another editor) holds it.
    bool InUse() const { return inUse_; }
    // Neither the folder nor a lock file in it could be locked, for another
    // reason (a missing folder, one this user may not open, a disk that locks
    // nothing); the editor then runs without a lock.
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
    Try SetAsideOrKeep(int fd);
    std::string Otherwise() const;
    void TakeHolder(long pid, std::string program, bool folder);

    std::filesystem::path dir_;
    std::filesystem::path file_;
    int fd_ = -1;                 // the lock file, locked
    bool ownFile_ = false;        // this editor made or wrote it, and removes it at its end
    int dirFd_ = -1;              // the folder, locked
    bool inUse_ = false;
    bool heldOnFolder_ = false;   // the other process was found holding the folder's lock
    long holderPid_ = 0;          // the process the system names as holding the lock (0: not known)
    std::string holderName_;      // its program's name, when it can be read
    long writtenPid_ = 0;         // the process id the lock file names
    std::string told_;
};

}  // namespace velmoray

#pragma once
// One editor at a time uses a data folder: the first to start holds a lock file
// in it until it ends, and a second start on the same folder finds the lock,
// says so and ends without reading or writing anything there. A lock left by an
// editor that no longer runs (a crash, a kill) is taken over by the next start.

#include <QLockFile>
#include <filesystem>
#include <memory>
#include <string>

namespace velmoray {

inline constexpr const char* DataFolderLockName = "velmoray.lock";

class DataFolderLock {
public:
    // Tries to take the lock of `dataDir` (never waits).
    explicit DataFolderLock(const std::filesystem::path& dataDir);

    // This editor holds the folder.
    bool Held() const { return held_; }
    // Another editor that still runs holds it.
    bool InUse() const { return error_ == QLockFile::LockFailedError; }
    // The lock could not be made for another reason (a folder that cannot be
    // written, a full disk); the editor then runs without it.
    bool Failed() const { return !held_ && !InUse(); }

    // "Velmoray is already running with the data folder …" while InUse; else empty.
    std::string InUseMessage() const;

private:
    std::filesystem::path dir_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    QLockFile::LockError error_ = QLockFile::NoError;
};

}  // namespace velmoray

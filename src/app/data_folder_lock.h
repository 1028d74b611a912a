#pragma once
// One editor at a time uses a data folder: the first to start holds a lock file
// in it until it ends, and a second start on the same folder finds the lock,
// says so and ends without reading or writing anything there. Only a lock held
// by an editor running on this computer refuses a start; any other (left by a
// crash or a kill, made on another computer, damaged, or no file at all) is
// told and replaced.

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
    // Another editor that still runs on this computer holds it.
    bool InUse() const { return error_ == QLockFile::LockFailedError; }
    // The lock could not be made for another reason (a folder that cannot be
    // written, a full disk, a lock that cannot be replaced); the editor then
    // runs without it.
    bool Failed() const { return !held_ && !InUse(); }

    // "Velmoray is already running with the data folder …" while InUse; else empty.
    std::string InUseMessage() const;
    // What the start tells about a lock it replaced or could not replace; empty
    // when there was nothing to tell.
    const std::string& Told() const { return told_; }

private:
    bool HeldByEditorHere() const;
    bool BusyElsewhere(const std::filesystem::path& file) const;

    std::filesystem::path dir_;
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    QLockFile::LockError error_ = QLockFile::NoError;
    std::string told_;
};

}  // namespace velmoray

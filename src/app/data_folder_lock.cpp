#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QSysInfo>

#include "core/working_store.h"

namespace velmoray {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "no file";
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) : dir_(dataDir) {
    const std::filesystem::path file = dataDir / DataFolderLockName;
    const std::string name = DataFolderLockName;
    // What is no plain file was never made by an editor: it goes aside before
    // the lock reads it (reading a named pipe would wait for ever).
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        told_ = name + " in " + dir_.string() + " is " + KindOf(st.st_mode) + ", not a lock an editor made.";
        const std::string withoutLock = "the editor runs without a lock, so a second editor could start on this folder";
        told_ += SetFileAside(file, withoutLock, withoutLock);
        if (::lstat(file.c_str(), &st) == 0) {
            error_ = QLockFile::PermissionError;
            return;
        }
    }

    lock_ = std::make_unique<QLockFile>(QFile::decodeName(QByteArray::fromStdString(file.string())));
    // A lock is stale only when the editor that made it no longer runs; a lock
    // held for days by a running editor stays good.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
    error_ = held_ ? QLockFile::NoError : lock_->error();
    if (held_ || error_ != QLockFile::LockFailedError || HeldByEditorHere()) return;

    // Left by no editor running here: replaced, unless an editor holds it at
    // this very moment (one that is just writing it).
    qint64 pid = 0;
    QString host, app;
    const bool readable = lock_->getLockInfo(&pid, &host, &app);
    const std::string why = readable ? "it was made on the computer " + host.toStdString()
                                     : "it holds nothing an editor writes there";
    if (!lock_->removeStaleLockFile()) {
        if (BusyElsewhere(file)) return;
        error_ = QLockFile::PermissionError;
        told_ = name + " in " + dir_.string() + " is not held by an editor running on this computer (" + why +
                ") but could not be replaced; the editor runs without a lock, so a second editor could start on "
                "this folder.";
        return;
    }
    told_ = name + " in " + dir_.string() + " was not held by an editor running on this computer (" + why +
            "). It was replaced.";
    held_ = lock_->tryLock(0);
    error_ = held_ ? QLockFile::NoError : lock_->error();
}

// QLockFile has already taken over a lock of this computer whose editor has
// ended: one it refuses, readable and made here, belongs to a running editor.
bool DataFolderLock::HeldByEditorHere() const {
    qint64 pid = 0;
    QString host, app;
    if (!lock_->getLockInfo(&pid, &host, &app)) return false;
    return host.isEmpty() || host == QSysInfo::machineHostName();
}

// Whether another process holds the lock file's lock right now.
bool DataFolderLock::BusyElsewhere(const std::filesystem::path& file) const {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

std::string DataFolderLock::InUseMessage() const {
    if (!InUse()) return {};
    return "Velmoray is already running with the data folder " + dir_.string() + ".";
}

}  // namespace velmoray

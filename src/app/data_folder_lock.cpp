#include "app/data_folder_lock.h"

#include <QFile>

namespace velmoray {

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir) : dir_(dataDir) {
    const std::string file = (dataDir / DataFolderLockName).string();
    lock_ = std::make_unique<QLockFile>(QFile::decodeName(QByteArray::fromStdString(file)));
    // A lock is stale only when the editor that made it no longer runs; a lock
    // held for days by a running editor stays good.
    lock_->setStaleLockTime(0);
    held_ = lock_->tryLock(0);
    error_ = held_ ? QLockFile::NoError : lock_->error();
}

std::string DataFolderLock::InUseMessage() const {
    if (!InUse()) return {};
    return "Velmoray is already running with the data folder " + dir_.string() + ".";
}

}  // namespace velmoray

#include "app/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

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

std::string HostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// What an editor writes in its lock file: its process id, the program's name
// and the computer's name, a line each.
std::string LockText() { return std::to_string(::getpid()) + "\nvelmoray\n" + HostName() + "\n"; }

struct LockInfo {
    bool readable = false;  // it holds what an editor writes there
    long pid = 0;
    std::string host;
};

LockInfo ReadLockInfo(int fd) {
    char buf[512];
    const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
    LockInfo info;
    if (n <= 0) return info;
    std::istringstream in(std::string(buf, static_cast<std::size_t>(n)));
    std::string pid, app;
    if (!std::getline(in, pid) || !std::getline(in, app) || !std::getline(in, info.host)) return info;
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) return info;
    info.pid = std::stol(pid);
    info.readable = info.pid > 0;
    return info;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir)
    : dir_(dataDir), file_(dataDir / DataFolderLockName) {
    const std::string withoutLock = "the editor runs without a lock, so a second editor could start on this folder";
    // A few rounds: what is set aside is replaced at the next; a lock that
    // changes under the start (another editor ending or starting) is looked at again.
    for (int round = 0; round < 4; ++round) {
        // What is no plain file was never made by an editor: it goes aside before
        // anything opens it (opening a named pipe could wait for ever).
        struct stat st {};
        if (::lstat(file_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            told_ = std::string(DataFolderLockName) + " in " + dir_.string() + " is " + KindOf(st.st_mode) +
                    ", not a lock an editor made.";
            told_ += SetFileAside(file_, withoutLock, withoutLock);
            if (::lstat(file_.c_str(), &st) == 0) return;
            continue;
        }
        switch (TryOnce()) {
        case Try::Held:
        case Try::InUse:
        case Try::Failed:
            return;
        case Try::SetAside:
            if (::lstat(file_.c_str(), &st) == 0) return;  // it could not be moved: told, no lock
            continue;
        case Try::Again:
            continue;
        }
    }
}

DataFolderLock::Try DataFolderLock::TryOnce() {
    const std::string name = DataFolderLockName;
    const std::string withoutLock = "the editor runs without a lock, so a second editor could start on this folder";
    bool writable = true;
    int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_EXCL | kOpenFlags, 0644);
    const bool made = fd >= 0;  // a new lock: nothing to tell about it
    if (fd < 0 && errno == EEXIST) fd = ::open(file_.c_str(), O_RDWR | kOpenFlags);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP || err == ENXIO || err == EISDIR) return Try::Again;  // no file any more
        if (err != EACCES && err != EPERM) return Try::Failed;                 // no folder, a read-only disk, …
        // There, but not ours to write (another user's) or to read.
        writable = false;
        fd = ::open(file_.c_str(), O_RDONLY | kOpenFlags);
        if (fd < 0) {
            const int readErr = errno;
            if (readErr == ENOENT) return Try::Failed;  // nothing there, and the folder takes no new file
            if (readErr != EACCES && readErr != EPERM) return Try::Again;
            // Every editor makes its lock readable to all, so that another
            // start can see it held: one that cannot be read is no editor's.
            told_ = name + " in " + dir_.string() + " cannot be read (" + std::strerror(readErr) +
                    "), so no editor holds it.";
            told_ += SetFileAside(file_, withoutLock);
            return Try::SetAside;
        }
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return Try::Again;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        if (err == EWOULDBLOCK) {
            inUse_ = true;
            Holder(fd);
            ::close(fd);
            return Try::InUse;
        }
        ::close(fd);
        told_ = name + " in " + dir_.string() + " cannot be locked (" + std::strerror(err) + "); " + withoutLock + ".";
        return Try::Failed;
    }
    // No running process holds it. The name must still lead to the file
    // opened: an editor ending removes its lock before it lets go of it.
    struct stat now {};
    if (::lstat(file_.c_str(), &now) != 0 || !SameFile(now, opened)) {
        ::close(fd);
        return Try::Again;
    }
    const LockInfo info = ReadLockInfo(fd);
    if (!writable) {
        ::close(fd);
        told_ = name + " in " + dir_.string() + " is held by no running editor but cannot be written by this user (" +
                (opened.st_uid != ::geteuid() ? "it belongs to another user" : "it is read-only") + ").";
        told_ += SetFileAside(file_, withoutLock);
        return Try::SetAside;
    }
    // A lock left by an editor of this computer that ended (a crash, a kill)
    // is taken over without a word, whatever process id it names.
    const std::string host = HostName();
    if (!made && !info.readable)
        told_ = name + " in " + dir_.string() +
                " was not held by a running editor (it holds nothing an editor writes there). It was replaced.";
    else if (!made && !info.host.empty() && info.host != host)
        told_ = name + " in " + dir_.string() + " was not held by a running editor (it was made on the computer " +
                info.host + "). It was replaced.";
    const std::string text = LockText();
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        // What it says is only a help for people: the system's lock is what counts.
    }
    ::fchmod(fd, 0644);  // others' starts can look at it whatever the umask is
    fd_ = fd;
    return Try::Held;
}

// Who holds the lock of the file open as `fd`: the system's list of locks
// names the process; the file names the one that wrote it.
void DataFolderLock::Holder(int fd) {
    writtenPid_ = ReadLockInfo(fd).pid;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return;
    std::ostringstream want;
    want << std::hex;
    want.width(2);
    want.fill('0');
    want << major(st.st_dev) << ':';
    want.width(2);
    want << minor(st.st_dev) << ':' << std::dec << st.st_ino;
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4711 08:02:131 0 EOF"; a waiting one has "->" after the number.
        std::istringstream in(line);
        std::string number, kind, mode, access, device;
        long pid = 0;
        if (!(in >> number >> kind) || kind == "->" || kind != "FLOCK") continue;
        if (!(in >> mode >> access >> pid >> device) || device != want.str() || pid <= 0) continue;
        holderPid_ = pid;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::getline(comm, holderName_);
        return;
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ < 0) return;
    // Removed while still held, and only when the name still leads to it.
    struct stat held {}, now {};
    if (::fstat(fd_, &held) == 0 && ::lstat(file_.c_str(), &now) == 0 && SameFile(held, now)) ::unlink(file_.c_str());
    ::close(fd_);
}

std::string DataFolderLock::InUseMessage() const {
    if (!InUse()) return {};
    const std::string lockName = DataFolderLockName;
    std::string text = "Velmoray is already running with the data folder " + dir_.string() + ".";
    if (holderPid_ > 0) {
        const std::string pid = std::to_string(holderPid_);
        text += " Process " + pid + (holderName_.empty() ? "" : " (" + holderName_ + ")") + " holds its lock file " +
                lockName + ". If that is no editor of yours, end process " + pid +
                " and start again: the lock ends with it.";
    } else {
        text += " A running process holds its lock file " + lockName +
                (writtenPid_ > 0 ? " (the file names process " + std::to_string(writtenPid_) + ")" : "") +
                ". If no editor of yours runs with this folder, end the process that holds the file (lslocks names "
                "it) and start again: the lock ends with it.";
    }
    return text;
}

}  // namespace velmoray

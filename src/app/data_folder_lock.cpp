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
#include <utility>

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

// What the system's list of locks says of the file or folder `st` describes:
// whether a process holds it locked, and which (0: one this process cannot
// see, in another process-id namespace). Reading the list needs no right to
// read the file itself.
struct SystemLock {
    bool held = false;
    long pid = 0;
    std::string program;
};

SystemLock LockOn(const struct stat& st) {
    std::ostringstream want;
    want << std::hex;
    want.width(2);
    want.fill('0');
    want << major(st.st_dev) << ':';
    want.width(2);
    want << minor(st.st_dev) << ':' << std::dec << st.st_ino;
    std::ifstream locks("/proc/locks");
    std::string line;
    SystemLock lock;
    while (std::getline(locks, line)) {
        // "1: FLOCK  ADVISORY  WRITE 4711 08:02:131 0 EOF"; a waiting one has "->" after the number.
        std::istringstream in(line);
        std::string number, kind, mode, access, device;
        long pid = 0;
        if (!(in >> number >> kind) || kind != "FLOCK") continue;
        if (!(in >> mode >> access >> pid >> device) || device != want.str()) continue;
        lock.held = true;
        if (pid <= 0) continue;  // a process of this namespace may name it below
        lock.pid = pid;
        std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
        std::getline(comm, lock.program);
        break;
    }
    return lock;
}

constexpr char kRunsWithoutALock[] = "the editor runs without a lock, so a second editor could start on this folder";
constexpr char kStillRefused[] = "a second editor on this folder is refused all the same";

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& dataDir)
    : dir_(dataDir), file_(dataDir / DataFolderLockName) {
    // The folder itself is locked first: whatever the lock file is (another
    // user's that cannot be replaced, one made unreadable), two editors that
    // can open the folder never hold it at once.
    const int dirFd = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) {
            dirFd_ = dirFd;
        } else {
            const int err = errno;
            struct stat st {};
            if (err == EWOULDBLOCK && ::fstat(dirFd, &st) == 0) {
                inUse_ = true;
                const SystemLock holder = LockOn(st);
                TakeHolder(holder.pid, holder.program, true);
            }
            ::close(dirFd);
            if (inUse_) return;
            // A folder the system cannot lock (some network disks): the lock file alone holds it.
        }
    }
    // A few rounds: what is set aside is replaced at the next; a lock that
    // changes under the start (another editor ending or starting) is looked at again.
    for (int round = 0; round < 4; ++round) {
        // What is no plain file was never made by an editor: it goes aside before
        // anything opens it (opening a named pipe could wait for ever).
        struct stat st {};
        if (::lstat(file_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            told_ = std::string(DataFolderLockName) + " in " + dir_.string() + " is " + KindOf(st.st_mode) +
                    ", not a lock an editor made.";
            told_ += SetFileAside(file_, Otherwise(), Otherwise());
            if (::lstat(file_.c_str(), &st) == 0) break;
            continue;
        }
        const Try tried = TryOnce();
        if (tried == Try::Again) continue;
        if (tried == Try::SetAside && ::lstat(file_.c_str(), &st) != 0) continue;
        break;  // held, in use, failed, or what could not be set aside stays: told
    }
    if (inUse_ && dirFd_ >= 0) {
        ::close(dirFd_);
        dirFd_ = -1;
    }
}

// What the start does when the lock file cannot be replaced, told after " It
// could not be set aside (why) and ".
std::string DataFolderLock::Otherwise() const {
    return dirFd_ >= 0 ? std::string("stays as it is; ") + kStillRefused : kRunsWithoutALock;
}

DataFolderLock::Try DataFolderLock::TryOnce() {
    const std::string where = std::string(DataFolderLockName) + " in " + dir_.string();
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
            // A file this user may not open cannot be locked by this start, but
            // the system says whether a running process holds it.
            struct stat st {};
            if (::lstat(file_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Try::Again;
            const SystemLock holder = LockOn(st);
            if (holder.held) {
                inUse_ = true;
                TakeHolder(holder.pid, holder.program, false);
                return Try::InUse;
            }
            told_ = where + " cannot be read (" + std::strerror(readErr) + "), and no editor holds it.";
            told_ += SetFileAside(file_, Otherwise());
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
            writtenPid_ = ReadLockInfo(fd).pid;
            const SystemLock holder = LockOn(opened);
            TakeHolder(holder.pid, holder.program, false);
            ::close(fd);
            return Try::InUse;
        }
        ::close(fd);
        told_ = where + " cannot be locked (" + std::strerror(err) + "); " +
                (dirFd_ >= 0 ? kStillRefused : kRunsWithoutALock) + ".";
        return Try::Failed;
    }
    // No running process holds it. The name must still lead to the file
    // opened: an editor ending removes its lock before it lets go of it.
    struct stat now {};
    if (::lstat(file_.c_str(), &now) != 0 || !SameFile(now, opened)) {
        ::close(fd);
        return Try::Again;
    }
    // A file with other names (a hard link to another file, as backups made
    // with links leave) is no lock an editor made: writing it would change that file.
    if (!made && opened.st_nlink > 1) {
        told_ = where + " is a file with another name too (it has " + std::to_string(opened.st_nlink) +
                " links), not a lock an editor made.";
        return SetAsideOrKeep(fd);
    }
    if (!writable) {
        told_ = where + " is held by no running editor but cannot be written by this user (" +
                (opened.st_uid != ::geteuid() ? "it belongs to another user" : "it is read-only") + ").";
        return SetAsideOrKeep(fd);
    }
    // A lock left by an editor of this computer that ended (a crash, a kill)
    // is taken over without a word, whatever process id it names.
    const LockInfo info = ReadLockInfo(fd);
    const std::string host = HostName();
    if (!made && !info.readable)
        told_ = where + " was not held by a running editor (it holds nothing an editor writes there). It was replaced.";
    else if (!made && !info.host.empty() && info.host != host)
        told_ = where + " was not held by a running editor (it was made on the computer " + info.host +
                "). It was replaced.";
    const std::string text = LockText();
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
        // What it says is only a help for people: the system's lock is what counts.
    }
    ::fchmod(fd, 0644);  // others' starts can look at it whatever the umask is
    fd_ = fd;
    ownFile_ = true;
    return Try::Held;
}

// The lock file open (and locked) as `fd` is none this start may write: it is
// set aside so that a new one takes its place; one that cannot be moved (a
// folder whose sticky bit keeps another user's files in place) is held locked
// as it is for the whole run, and never written.
DataFolderLock::Try DataFolderLock::SetAsideOrKeep(int fd) {
    told_ += SetFileAside(file_, std::string("stays as it is; ") + kStillRefused);
    struct stat held {}, now {};
    if (::fstat(fd, &held) == 0 && ::lstat(file_.c_str(), &now) == 0 && SameFile(held, now)) {
        fd_ = fd;
        return Try::Held;
    }
    ::close(fd);
    return Try::SetAside;
}

void DataFolderLock::TakeHolder(long pid, std::string program, bool folder) {
    holderPid_ = pid;
    holderName_ = std::move(program);
    heldOnFolder_ = folder;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        // Removed while still held, and only when it is this editor's own and
        // the name still leads to it.
        struct stat held {}, now {};
        if (ownFile_ && ::fstat(fd_, &held) == 0 && ::lstat(file_.c_str(), &now) == 0 && SameFile(held, now))
            ::unlink(file_.c_str());
        ::close(fd_);
    }
    if (dirFd_ >= 0) ::close(dirFd_);
}

std::string DataFolderLock::InUseMessage() const {
    if (!InUse()) return {};
    const std::string held = heldOnFolder_ ? "holds a lock on the folder" : std::string("holds its lock file ") +
                                                                                DataFolderLockName;
    std::string text = "Velmoray is already running with the data folder " + dir_.string() + ".";
    if (holderPid_ > 0) {
        const std::string pid = std::to_string(holderPid_);
        text += " Process " + pid + (holderName_.empty() ? "" : " (" + holderName_ + ")") + " " + held +
                ". If that is no editor of yours, end process " + pid + " and start again: the lock ends with it.";
    } else {
        text += " A running process " + held +
                (writtenPid_ > 0 ? " (the file names process " + std::to_string(writtenPid_) + ")" : "") +
                ". If no editor of yours runs with this folder, end the process that holds it (lslocks names "
                "it) and start again: the lock ends with it.";
    }
    return text;
}

}  // namespace velmoray

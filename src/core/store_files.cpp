// Whole-file writing, the data folder and the store's file paths.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>
#include <utility>

#include "core/working_store.h"

namespace velmoray {
namespace fs = std::filesystem;

namespace {

WriteResult Failed(const fs::path& path, const std::string& what, int err) {
    return {false, "Could not save " + path.string() + ": " + what + " (" + std::strerror(err) +
                       "). Any file already there was left as it was."};
}

// What a write refuses to replace, in the user's words.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a link that cannot be followed";
    return "something other than a file";
}

WriteResult NotAFile(const fs::path& path, const fs::path& target, mode_t mode) {
    const std::string what = target == path ? "it is " + KindOf(mode)
                                            : "it leads to " + target.string() + ", which is " + KindOf(mode);
    return {false, "Could not save " + path.string() + ": " + what + ", not a file. It was left as it was."};
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// When a process started, in clock ticks after the computer started (the
// 22nd field of its line in /proc), read from `statFile`; nothing when it
// cannot be read. With the process id it names one process for good: a later
// process given the same id (a container gives every editor the same) started
// later.
std::optional<unsigned long long> StartTime(const std::string& statFile, pid_t* pid = nullptr) {
    std::ifstream in(statFile);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    // "4711 (velmoray) S 1 …": the program's name may hold blanks and brackets.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    if (pid) *pid = static_cast<pid_t>(std::strtol(line.c_str(), nullptr, 10));
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int n = 3; n < 22; ++n)
        if (!(fields >> field)) return std::nullopt;
    unsigned long long start = 0;
    if (!(fields >> start)) return std::nullopt;
    return start;
}

// This process as the names of its temporary files give it.
struct ThisProcess {
    pid_t pid = ::getpid();
    std::optional<unsigned long long> start;
    bool procShowsIt = false;  // /proc shows this process-id namespace's processes
    ThisProcess() {
        pid_t seen = 0;
        start = StartTime("/proc/self/stat", &seen);
        procShowsIt = start && seen == pid;
    }
};

// The temporary file of a write: "." + the file's name + "." + the writing
// process's id and start time ("4711-123456") + "." + six random characters +
// kTemporaryMark, beside the file (without its start time where /proc cannot
// tell it). A name too long for the folder is cut (at a character's start) so
// that the temporary name stays within the folder's limit.
constexpr char kTemporaryMark[] = ".velmoray-tmp";

std::size_t NameLimit(const fs::path& dir) {
    const long limit = ::pathconf(dir.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

std::string TemporaryTemplate(const std::string& name, const fs::path& dir) {
    const ThisProcess self;
    const std::string tail = "." + std::to_string(self.pid) + (self.start ? "-" + std::to_string(*self.start) : "") +
                             ".XXXXXX" + kTemporaryMark;
    const std::size_t limit = NameLimit(dir);
    std::size_t keep = name.size();
    if (1 + keep + tail.size() > limit) {
        keep = limit > 1 + tail.size() ? limit - 1 - tail.size() : 0;
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    }
    return "." + name.substr(0, keep) + tail;
}

// What a temporary file's name says: the name's stem (what comes before
// ".pid-start.XXXXXX" + the mark), the writing process's id and its start time
// (none in a name made without it).
struct TemporaryName {
    std::string stem;
    pid_t pid = 0;
    std::optional<unsigned long long> start;
};

std::optional<TemporaryName> TemporaryParts(const std::string& name) {
    const std::string mark = kTemporaryMark;
    if (name.size() < 1 + mark.size() || name.front() != '.' ||
        name.compare(name.size() - mark.size(), mark.size(), mark) != 0)
        return std::nullopt;
    const std::string rest = name.substr(0, name.size() - mark.size());  // ".stem.pid-start.XXXXXX"
    if (rest.size() < 8 || rest[rest.size() - 7] != '.') return std::nullopt;
    const std::size_t idEnd = rest.size() - 7;
    const std::size_t dot = rest.rfind('.', idEnd - 1);
    if (dot == std::string::npos || dot == 0 || dot + 1 == idEnd) return std::nullopt;
    const std::string id = rest.substr(dot + 1, idEnd - dot - 1);
    const std::size_t dash = id.find('-');
    const std::string pidText = id.substr(0, dash);
    const std::string startText = dash == std::string::npos ? std::string() : id.substr(dash + 1);
    const auto digits = [](const std::string& t, std::size_t most) {
        return !t.empty() && t.size() <= most && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(pidText, 9) || (dash != std::string::npos && !digits(startText, 19))) return std::nullopt;
    TemporaryName parts{rest.substr(0, dot), static_cast<pid_t>(std::stol(pidText)), std::nullopt};
    if (dash != std::string::npos) parts.start = std::stoull(startText);
    return parts;
}

// Whether the process that named a temporary file may still be writing it.
bool Running(const TemporaryName& t, const ThisProcess& self) {
    // This process's own names carry its start time when /proc tells it: one
    // with its id but without that time is an earlier process's of that id.
    if (t.pid == self.pid) return t.start == self.start;
    if (::kill(t.pid, 0) != 0 && errno != EPERM) return false;
    if (!t.start || !self.procShowsIt) return true;
    const std::optional<unsigned long long> now = StartTime("/proc/" + std::to_string(t.pid) + "/stat");
    return !now || *now == *t.start;  // one that cannot be looked at counts as the same
}

// Removes the temporary files in `dir` that a process no longer running left
// (only those made for the file of `sameAs`, a temporary name, when given).
std::vector<std::string> RemoveLeftovers(const fs::path& dir, const std::string& sameAs) {
    std::vector<std::string> removed;
    std::optional<TemporaryName> same;
    if (!sameAs.empty() && !(same = TemporaryParts(sameAs))) return removed;
    const ThisProcess self;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const auto parts = TemporaryParts(name);
        if (!parts || (same && parts->stem != same->stem) || Running(*parts, self)) continue;
        std::error_code kind;
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) removed.push_back(name);
    }
    return removed;
}

// The file a write to `path` replaces: `path` itself, or what its links lead to
// (nothing when they lead round in a circle).
std::optional<fs::path> LinkTarget(const fs::path& path) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) return p;
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return std::nullopt;
}

std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

}  // namespace

WriteResult WriteWholeFile(const fs::path& path, const Bytes& bytes) {
    // A link is written through: its target takes the new bytes and the link stays.
    const std::optional<fs::path> resolved = LinkTarget(path);
    if (!resolved) return Failed(path, "it is a link that leads round in a circle", ELOOP);
    const fs::path& target = *resolved;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");

    // Only a regular file is replaced (or a name not there yet is made): a device,
    // a named pipe, a socket or a folder, also at the end of a link, stays as it is.
    struct stat old {};
    const bool replacing = ::lstat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode)) return NotAFile(path, target, old.st_mode);

    // A file the user made read-only is left as it is.
    if (replacing && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        return Failed(path, "the file is read-only", EACCES);

    std::string tmpl = (dir / TemporaryTemplate(target.filename().string(), dir)).string();
    const int fd = ::mkstemps(tmpl.data(), static_cast<int>(sizeof(kTemporaryMark) - 1));
    if (fd < 0) return Failed(path, "no temporary file could be made in " + dir.string(), errno);

    // The new file keeps the owner, group and permissions of the one it replaces
    // (an editor run once as root leaves the user's files the user's); what the
    // process may not set stays its own.
    if (replacing && ::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // Neither: the file is then this user's, as any new one.
    }
    ::fchmod(fd, replacing ? (old.st_mode & 07777) : 0644);

    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(tmpl.c_str());
        return Failed(path, "writing failed", err);
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return Failed(path, "writing failed", err);
    }
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return Failed(path, "the new file could not take its place", err);
    }
    // Make the rename itself last through a power cut; a failure here changes nothing.
    const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // What an earlier run cut short while writing this same file goes now.
    RemoveLeftovers(dir, fs::path(tmpl).filename().string());
    return {true, {}};
}

std::vector<std::string> RemoveLeftoverTemporaryFiles(const fs::path& folder) {
    return RemoveLeftovers(folder, {});
}

fs::path ChooseDataDir(const DataDirInputs& in) {
    if (in.velmorayHome && !in.velmorayHome->empty()) return fs::path(*in.velmorayHome);
    if (!in.exeDir.empty() && in.exeDirWritable) return in.exeDir;
    if (in.xdgDataHome && !in.xdgDataHome->empty()) return fs::path(*in.xdgDataHome) / "velmoray";
    return fs::path(in.home.value_or(".")) / ".local" / "share" / "velmoray";
}

DataDirResult ResolveDataDir(const char* argv0) {
    DataDirInputs in;
    in.velmorayHome = Env("VELMORAY_HOME");
    in.xdgDataHome = Env("XDG_DATA_HOME");
    in.home = Env("HOME");
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0 && *argv0) exe = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
    if (!exe.empty()) {
        in.exeDir = exe.parent_path();
        in.exeDirWritable = ::access(in.exeDir.c_str(), W_OK) == 0;
    }

    DataDirResult r;
    r.dir = ChooseDataDir(in);
    fs::create_directories(r.dir, ec);
    if (ec || !fs::is_directory(r.dir))
        r.problem = "The data folder " + r.dir.string() + " could not be made (" + ec.message() +
                    "). The banks start with initial data and cannot be saved.";
    return r;
}

fs::path GlobalStorePath(const fs::path& dir) { return dir / (std::string(StorePrefix) + "glb.dat"); }
fs::path DrumKitStorePath(const fs::path& dir) { return dir / (std::string(StorePrefix) + "drk.dat"); }

fs::path ProgramStorePath(const fs::path& dir, int bank) {
    if (bank == GMBankIndex) return dir / "krmgm.dat";
    return dir / (std::string(StorePrefix) + "prg" + std::to_string(bank) + ".dat");
}

fs::path CombiStorePath(const fs::path& dir, int bank) {
    return dir / (std::string(StorePrefix) + "cmb" + std::to_string(bank) + ".dat");
}

fs::path GlobalStorePath(const AppState& s) { return GlobalStorePath(s.DataDir); }
fs::path DrumKitStorePath(const AppState& s) { return DrumKitStorePath(s.DataDir); }
fs::path RomDrumKitsPath(const AppState& s) { return s.DataDir / "romdrk.dat"; }
fs::path ProgramStorePath(const AppState& s, int bank) { return ProgramStorePath(s.DataDir, bank); }
fs::path CombiStorePath(const AppState& s, int bank) { return CombiStorePath(s.DataDir, bank); }

std::string StoreReport::text() const {
    std::string out;
    for (const std::string& line : problems) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace velmoray

// Whole-file writing, the data folder and the store's file paths.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "core/working_store.h"

namespace velmoray {
namespace fs = std::filesystem;

namespace {

WriteResult Failed(const fs::path& path, const std::string& what, int err) {
    return {false, "Could not save " + path.string() + ": " + what + " (" + std::strerror(err) +
                       "). Any file already there was left as it was."};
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

std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

}  // namespace

WriteResult WriteWholeFile(const fs::path& path, const Bytes& bytes) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return Failed(path, "no temporary file could be made in " + dir.string(), errno);

    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);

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
    if (::rename(tmpl.c_str(), path.c_str()) != 0) {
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
    return {true, {}};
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

fs::path GlobalStorePath(const AppState& s) { return s.DataDir / (std::string(StorePrefix) + "glb.dat"); }
fs::path DrumKitStorePath(const AppState& s) { return s.DataDir / (std::string(StorePrefix) + "drk.dat"); }
fs::path RomDrumKitsPath(const AppState& s) { return s.DataDir / "romdrk.dat"; }

fs::path ProgramStorePath(const AppState& s, int bank) {
    if (bank == GMBankIndex) return s.DataDir / "krmgm.dat";
    return s.DataDir / (std::string(StorePrefix) + "prg" + std::to_string(bank) + ".dat");
}

fs::path CombiStorePath(const AppState& s, int bank) {
    return s.DataDir / (std::string(StorePrefix) + "cmb" + std::to_string(bank) + ".dat");
}

std::string StoreReport::text() const {
    std::string out;
    for (const std::string& line : problems) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace velmoray

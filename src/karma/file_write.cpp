/*
 * Replaces a file as a whole: the data goes into a uniquely named temporary file beside the
 * target, is synced to disk, given its access rights and closed, and only then renamed over the
 * target. Staying in the same folder keeps both names on one file system, which rename needs. A
 * failed write, sync, close or rename removes the temporary file and returns the reason.
 */
#include "karma/file_write.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmoray {

std::string WriteFileReplacing(const std::filesystem::path& path, const Bytes& data) {
    std::string tmpl = (path.parent_path() / (path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) return std::string("cannot create a file in the folder: ") + std::strerror(errno);
    const std::filesystem::path tmp = tmpl;

    auto fail = [&](const char* what) {
        // Built before close and remove, which may change errno.
        const std::string reason = std::string(what) + ": " + std::strerror(errno);
        ::close(fd);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return reason;
    };

    const std::uint8_t* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal came before any byte was written, so the same rest is tried again.
            if (errno == EINTR) continue;
            return fail("write failed");
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("write failed");
    // mkstemp makes the file readable by its owner only: keep the rights of the
    // file it replaces, or give a new one the usual rights.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    // Not handled by fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const std::string reason = std::string("write failed: ") + std::strerror(errno);
        std::error_code ec;
        std::filesystem::remove(tmp, ec);
        return reason;
    }

    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(tmp, ignored);
        return "cannot replace the file: " + ec.message();
    }
    return {};
}

}  // namespace velmoray

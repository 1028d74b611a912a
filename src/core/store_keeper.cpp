#include "core/store_keeper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string_view>

namespace velmoray {
namespace fs = std::filesystem;

StoreKeeper::Mark StoreKeeper::MarkOf(const Bytes& bytes) {
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {bytes.size(), std::hash<std::string_view>{}(view)};
}

void StoreKeeper::Remember(const KeptFile& file) { known_[file.path] = MarkOf(file.bytes); }

void StoreKeeper::Remember(const std::vector<KeptFile>& files) {
    for (const KeptFile& f : files) Remember(f);
}

bool StoreKeeper::Changed(const KeptFile& file) const {
    const auto it = known_.find(file.path);
    return it == known_.end() || !(it->second == MarkOf(file.bytes));
}

std::vector<std::string> StoreKeeper::Save(const std::vector<KeptFile>& files, const FileWriter& write, bool atExit) {
    std::vector<std::string> problems;
    for (const KeptFile& f : files) {
        if (!(atExit && f.everyExit) && !Changed(f)) continue;
        if (!f.refused.empty()) {
            problems.push_back(f.refused);
            continue;
        }
        const WriteResult w = write(f.path, f.bytes);
        if (w) Remember(f);
        else problems.push_back(w.message.empty() ? "Could not save " + f.path.string() + "." : w.message);
    }
    return problems;
}

std::string DataDirWriteProblem(const fs::path& folder) {
    std::string name = (folder / ".velmoray-write-check.XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const char byte = 0;
        if (::write(fd, &byte, 1) != 1 || ::fsync(fd) != 0) err = errno != 0 ? errno : EIO;
        if (::close(fd) != 0 && err == 0) err = errno;
        ::unlink(name.c_str());
    }
    if (err == 0) return {};
    return "The data folder " + folder.string() + " cannot be written (" + std::strerror(err) +
           "): what you change in this session cannot be saved there.";
}

}  // namespace velmoray

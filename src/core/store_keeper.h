#pragma once
// What the editor writes without asking (the working store, the settings, the
// user GEs) goes out a moment after it changes, so a crash costs seconds. The
// keeper remembers what each of those files was last known to hold (as read at
// start-up or as last written), so that only a file whose bytes changed is
// written again; the working banks are also written at every exit.

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/working_store.h"

namespace velmoray {

class StoreKeeper {
public:
    // Takes these bytes as what the files hold now; nothing is written.
    void Remember(const KeptFile& file);
    void Remember(const std::vector<KeptFile>& files);
    // True when the bytes differ from those last remembered for the file's path
    // (a path never remembered counts as changed).
    bool Changed(const KeptFile& file) const;
    // Writes each file whose bytes changed (at exit also each file marked for
    // every exit) and remembers what was written. A refused file is not written.
    // One line per file that could not be written or was refused; none when all went well.
    std::vector<std::string> Save(const std::vector<KeptFile>& files, const FileWriter& write, bool atExit = false);

private:
    // A file's bytes are known by their length and a 64-bit hash of them.
    struct Mark {
        std::size_t size = 0;
        std::size_t hash = 0;
        friend bool operator==(const Mark&, const Mark&) = default;
    };
    static Mark MarkOf(const Bytes& bytes);
    std::map<std::filesystem::path, Mark> known_;
};

// Whether the editor can write in `folder`: a small file is made, written and
// removed there. Empty when that worked; otherwise a line for the user that
// says why not.
std::string DataDirWriteProblem(const std::filesystem::path& folder);

}  // namespace velmoray

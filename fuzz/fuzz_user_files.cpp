// The user's files at any length and content: list files (library index files,
// song setups) and single program and combination files. The first byte picks
// the reader, the rest is the file.
//   - A list file reads back as lines holding no line end; written again (CR LF
//     after each) and read again, it gives the same lines.
//   - A single program file is taken exactly at 812, 876 and 935 bytes, giving
//     812, 876 and 812 bytes; a combination file exactly at 1024 and 1178, giving
//     1024. Anything else is refused and leaves the record as it was.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/list_files.h"
#include "core/single_files.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path dir = [] {
        char tmpl[] = "/tmp/velmoray-fuzz-files-XXXXXX";
        if (!::mkdtemp(tmpl)) std::abort();
        return fs::path(tmpl);
    }();
    return dir;
}

fs::path Put(const std::uint8_t* data, std::size_t size) {
    const fs::path path = Folder() / "file";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

void Lines(const fs::path& path) {
    std::vector<std::string> lines{"stale"};
    const BoundedRead read = ReadLinesFile(path, lines, IndexFileLineCount);
    if (read.status == BoundedRead::TooLarge && read.length <= ListFileLargest(IndexFileLineCount)) std::abort();
    if (lines.size() > IndexFileLineCount) std::abort();
    for (const std::string& line : lines)
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    if (!WriteLinesFile(Folder() / "lines", lines)) std::abort();
    std::vector<std::string> again;
    (void)ReadLinesFile(Folder() / "lines", again, IndexFileLineCount);
    if (again != lines) std::abort();
}

void Record(const fs::path& path, std::size_t size, bool program) {
    const Bytes before = Bytes::fromText("before");
    Bytes record = before;
    const bool ok = program ? ReadProgramFile(path, record) : ReadCombiFile(path, record);
    std::size_t want = 0;
    if (program && (size == 812 || size == 935)) want = 812;
    if (program && size == 876) want = 876;
    if (!program && (size == 1024 || size == 1178)) want = 1024;
    if (ok != (want != 0)) std::abort();
    if (ok ? record.size() != want : record != before) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path path = Put(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: Lines(path); break;
        case 1: Record(path, size - 1, true); break;
        default: Record(path, size - 1, false); break;
    }
    return 0;
}

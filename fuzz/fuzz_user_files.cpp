// The user's files at any length and content: list files (library index files,
// song setups) and single program and combination files. The first byte picks
// the reader, the rest is the file.
//   - A list file reads back as lines holding no line end; written again (CR LF
//     after each) and read again, it gives the same lines.
//   - A single program file is taken exactly at 812, 876 and 935 bytes, a
//     combination file exactly at 1024 and 1178. The record is the file itself,
//     or, for the dump form (935, 1178), the 7-bit decoding of exactly the bytes
//     between its 6 header bytes and its last byte. Anything else is refused and
//     leaves the record as it was.
// The files live in the process's scratch folder, removed when it ends.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/korg7bit.h"
#include "core/list_files.h"
#include "core/single_files.h"
#include "fuzz_input.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fuzz::ScratchDir dir;
    return dir.path();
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

void Record(const fs::path& path, const Bytes& file, bool program) {
    const Bytes before = Bytes::fromText("before");
    Bytes record = before;
    const bool ok = program ? ReadProgramFile(path, record) : ReadCombiFile(path, record);
    const std::size_t size = file.size();
    const bool raw = program ? size == 812 || size == 876 : size == 1024;
    const bool dump = size == (program ? 935u : 1178u);
    if (ok != (raw || dump)) fuzz::Fail("a file taken or refused by its length wrongly");
    if (!ok) {
        if (record != before) fuzz::Fail("a refused file changed the record");
        return;
    }
    const Bytes want = raw ? file : DeCodeKorgData(file.mid(7, size - 7));
    if (dump && want.size() != (program ? 812u : 1024u)) fuzz::Fail("a dump file decoding to another length");
    if (record != want) fuzz::Fail("a record that is not the file's bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const fs::path path = Put(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: Lines(path); break;
        case 1: Record(path, Bytes(data + 1, size - 1), true); break;
        default: Record(path, Bytes(data + 1, size - 1), false); break;
    }
    return 0;
}

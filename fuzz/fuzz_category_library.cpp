// Any file loaded into or imported by the program, combination and MOSS program
// libraries: a refused file changes nothing (lists, file, caption, changed
// mark); a taken file gives whole records of the input only (its records back to
// back, or the 128 records of a system-exclusive bank file), each filed under
// its own category; a file past the largest library is refused without a read.
//
// Input: the library (1 byte), the command (1 byte: Load Library, a dropped
// file, Import), the records the library holds before (1 byte), then the file
// (see ChooseFile).
#include <cstdint>

#include "core/korg7bit.h"
#include "core/model.h"
#include "fuzz_input_files.h"
#include "library/category_library.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

struct Snapshot {
    Bytes all;
    std::string file, caption;
    int changed = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const CategoryLibrary& lib) { return {lib.JoinAll(), lib.LibFile(), lib.Caption(), lib.LibChanged()}; }

// The records the file holds as its format lays them out.
std::vector<Bytes> RecordsOf(const LibraryKind& kind, const Bytes& file) {
    std::vector<Bytes> out;
    if (file.size() % kind.RecordSize == 0) {
        for (std::size_t at = 1; at <= file.size(); at += kind.RecordSize) out.push_back(file.mid(at, kind.RecordSize));
    } else if (file.size() == kind.SysExBankSize) {
        const Bytes raw = DeCodeKorgLargeData(file.mid(BankDumpHeaderSize + 1, file.size() - BankDumpHeaderSize - 1));
        for (std::size_t n = 0; n < 128; ++n) out.push_back(raw.mid(n * kind.RecordSize + 1, kind.RecordSize));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const LibraryKind& kind = *LibraryKinds()[in.pick(3)];
    const unsigned command = in.pick(3);
    const unsigned before = in.pick(4);

    CategoryLibrary lib(kind);
    for (unsigned n = 0; n < before; ++n) {
        Bytes record = Tile(Bytes::fromText("HELD RECORD"), kind.RecordSize);
        record.set(kind.CategoryPos, static_cast<int>(n * 5));
        record.set(1, static_cast<int>('A' + n));
        lib.PasteAdd(record);
    }
    lib.SetLibChanged(0);
    const Snapshot held = Take(lib);

    Scratch().clear();
    const ChosenFile file =
        ChooseFile(in, Scratch().path() / "library", kind.RecordSize, {kind.SysExBankSize}, lib.LargestFile());

    std::vector<Bytes> records;
    std::string message;
    const bool read = lib.ReadLibraryFile(file.path, records, message);
    const std::vector<Bytes> want = file.sparse ? std::vector<Bytes>{} : RecordsOf(kind, file.bytes);
    if (read != (!file.sparse && (file.length % kind.RecordSize == 0 || file.length == kind.SysExBankSize)))
        Fail("a file taken or refused against its length");
    if (read ? records != want : !records.empty()) Fail("the records read are not the file's whole records");
    if (!read && message.find(file.path.string()) == std::string::npos) Fail("the refusal does not name the file");
    if (!(Take(lib) == held)) Fail("reading a file changed the library");

    const bool taken = command == 0 ? lib.LoadLibrary(file.path, message)
                                    : lib.Load_Lib_Files(file.path, command == 1, message);
    if (taken != read) Fail("a load decided otherwise than the read");
    if (!taken) {
        if (!(Take(lib) == held)) Fail("a refused file changed the library");
        return 0;
    }
    if (command != 2 && lib.LibFile() != file.path.string()) Fail("the loaded file is not the library's file");
    if (command == 2 && lib.LibFile() != held.file) Fail("an import made its file the library's");
    for (const Bytes& r : want) {
        const auto& list = lib.List(lib.CategoryOf(r));
        if (std::find(list.begin(), list.end(), r) == list.end()) Fail("a record read is missing from its category");
    }
    for (int c = 0; c < 16; ++c)
        for (const Bytes& r : lib.List(c))
            if (r.size() != kind.RecordSize || lib.CategoryOf(r) != c) Fail("a list holds a record not its own");
    return 0;
}

// Any effect library file (.lfx) and any older effect file: a refused file
// changes nothing (the library's entries, file, caption and mark, or the source
// list, its rows and heading); a taken library holds exactly the file's whole
// 148-byte entries; a taken older file lists its whole 109-byte items, or for
// the older all-data file its 400 sounds, each an 80-character text followed by
// the 29 effect bytes at that sound's place; a file past the largest is refused
// without a read.
//
// Input: the reader (1 byte), then the file (see ChooseFile).
#include <cstdint>

#include "fuzz_input_files.h"
#include "library/effect_library.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

void Library(Input& in) {
    EffectLibrary lib;
    lib.AddToLib(Tile(Bytes::fromText("HELD ENTRY"), EffectEntrySize), 0);
    lib.SetFXLibChanged(0);
    const std::vector<Bytes> entries = lib.Entries();
    const std::string path = lib.FXLibPath(), caption = lib.Caption();

    const ChosenFile file = ChooseFile(in, Scratch().path() / "fx.lfx", EffectEntrySize * 3, {}, EffectLibraryLargest);
    std::string message;
    const bool taken = lib.Load_Lib_Files(file.path, message);
    if (taken != (!file.sparse && file.length % EffectEntrySize == 0)) Fail("a library taken against its length");
    if (!taken) {
        if (lib.Entries() != entries || lib.FXLibPath() != path || lib.Caption() != caption || lib.FXLibChanged() != 0)
            Fail("a refused library file changed the library");
        if (message.find(file.path.string()) == std::string::npos) Fail("the refusal does not name the file");
        return;
    }
    if (lib.Count() != file.length / EffectEntrySize) Fail("entries taken");
    for (std::size_t n = 0; n < lib.Count(); ++n)
        if (lib.Entries()[n] != file.bytes.mid(n * EffectEntrySize + 1, EffectEntrySize))
            Fail("an entry is not its whole entry of the file");
    if (lib.FXLibPath() != file.path.string()) Fail("the library's file is not the one read");
}

void OlderFile(Input& in) {
    EffectSourceList list;
    list.ListBank(std::vector<Bytes>(128, Tile(Bytes::fromText("BANK SLOT"), 812)), false, "Prog Bank A");
    const std::vector<Bytes> entries = list.Entries();
    const std::vector<std::string> rows = list.Rows();
    const std::string heading = list.Heading();

    const ChosenFile file =
        ChooseFile(in, Scratch().path() / "old.fx", OldEffectEntrySize * 3, {OldAllDataFileSize}, OldEffectFileLargest);
    std::string message;
    const bool taken = list.Load_FX_Files(file.path, message);
    const bool allData = file.length == OldAllDataFileSize;
    if (taken != (!file.sparse && (allData || file.length % OldEffectEntrySize == 0)))
        Fail("an older file taken against its length");
    if (!taken) {
        if (list.Entries() != entries || list.Rows() != rows || list.Heading() != heading)
            Fail("a refused older file changed the source list");
        return;
    }
    if (list.Rows().size() != list.Count()) Fail("rows and entries out of step");
    for (const Bytes& e : list.Entries())
        if (e.size() != OldEffectEntrySize) Fail("an older entry that is not whole");
    if (allData) {
        if (list.Count() != 400) Fail("the older all-data file lists 400 sounds");
        // Sound n of the programs (164 bytes each) keeps its effect bytes from 136 on;
        // the combinations (136 bytes each, after 200 programs) from 12 on.
        for (std::size_t n = 0; n < 400; ++n) {
            const std::size_t at = n < 200 ? n * 164 + 136 : 200 * 164 + (n - 200) * 136 + 12;
            if (list.Entries()[n].mid(EffectTextSize + 1, 29) != file.bytes.mid(at, 29))
                Fail("an older sound's effect bytes are not its own");
        }
        return;
    }
    if (list.Count() != file.length / OldEffectEntrySize) Fail("older items taken");
    for (std::size_t n = 0; n < list.Count(); ++n)
        if (list.Entries()[n] != file.bytes.mid(n * OldEffectEntrySize + 1, OldEffectEntrySize))
            Fail("an older item is not its whole item of the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Scratch().clear();
    if (in.flag()) OlderFile(in);
    else Library(in);
    return 0;
}

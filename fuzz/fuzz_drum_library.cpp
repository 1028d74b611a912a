// Any drum sound library file (.dtl): a refused file leaves the items as they
// were and says which file; a taken file gives exactly its whole 112-byte items
// in order (0 bytes: no items); a file past the largest library is refused
// without a read.
//
// Input: the file (see ChooseFile).
#include <cstdint>

#include "fuzz_input_files.h"
#include "global/drum_library.h"

using namespace velmoray;
using namespace velmoray::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Scratch().clear();
    const ChosenFile file = ChooseFile(in, Scratch().path() / "sounds.dtl", DrumLibItemSize * 3, {}, DrumLibraryLargest);
    const std::vector<Bytes> held(2, Tile(Bytes::fromText("HELD SOUND"), DrumLibItemSize));
    std::vector<Bytes> items = held;
    std::string problem;
    const bool taken = ReadDrumLibraryFile(file.path, items, problem);
    if (taken != (!file.sparse && file.length % DrumLibItemSize == 0)) Fail("a library taken against its length");
    if (!taken) {
        if (items != held) Fail("a refused file changed the items");
        if (problem.find(file.path.string()) == std::string::npos) Fail("the refusal does not name the file");
        return 0;
    }
    if (items.size() != file.length / DrumLibItemSize) Fail("items taken");
    for (std::size_t n = 0; n < items.size(); ++n)
        if (items[n] != file.bytes.mid(n * DrumLibItemSize + 1, DrumLibItemSize))
            Fail("an item is not its whole item of the file");
    return 0;
}

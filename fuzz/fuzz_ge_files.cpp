// Any gerom.dat and geuser.dat (any length, any content) read without harm: a
// ROM GE is its whole record from the file or nothing, the user GEs take exactly
// the whole records the file holds and blank ones after them, and every name is
// the first characters of its record.
//
// Input: which file (1 byte), the file's length (3 bytes, scaled to a little past
// the full file), the GE read from gerom.dat (2 bytes), then a few bytes that are
// repeated over the file.
#include <algorithm>
#include <cstdint>

#include "core/app_state.h"
#include "fuzz_input.h"
#include "karma/ge_defs.h"

using namespace velmoray;
using namespace velmoray::fuzz;
namespace fs = std::filesystem;

namespace {

const ScratchDir& Dir() {
    static const ScratchDir dir;
    return dir;
}

constexpr std::size_t kRomGEs = FirstUserGE;  // GEs 0..1189 live in gerom.dat

void CheckUserGEs(const fs::path& folder, const Bytes& file) {
    static BankSet set;  // LoadUserGEs replaces every user GE, so one set serves every run
    const int taken = LoadUserGEs(set, folder);
    const std::size_t whole = file.size() / GEDefSize;
    if (taken != static_cast<int>(whole < UserGECount ? whole : UserGECount)) Fail("user GEs taken");
    for (int i = 0; i < UserGECount; ++i) {
        const Bytes& rec = set.GEData[static_cast<std::size_t>(FirstUserGE + i)];
        const Bytes want = i < taken ? file.mid(GEDefSize * i + 1, GEDefSize) : BlankGEDef();
        if (rec != want) Fail("a user GE is not its record of the file");
        if (set.GENames[static_cast<std::size_t>(FirstUserGE + i)] != want.text(1, UserGENameSize))
            Fail("a user GE name is not the start of its record");
    }
}

void CheckRomGE(const fs::path& folder, std::size_t length, int ge, const Bytes& region, std::size_t regionStart) {
    static const BankSet set;
    const Bytes rec = ReadGEDef(set, folder, ge);
    if (!IsGENumber(ge)) {
        if (!rec.empty()) Fail("a definition for no GE number");
        return;
    }
    if (ge >= FirstUserGE) {
        if (rec != set.GEData[static_cast<std::size_t>(ge)]) Fail("a user GE read from the ROM file");
        return;
    }
    const std::size_t start = static_cast<std::size_t>(ge) * GEDefSize;
    if (start + GEDefSize > length) {
        if (!rec.empty()) Fail("a ROM GE from a file too short to hold it");
        return;
    }
    if (rec != region.mid(start - regionStart + 1, GEDefSize)) Fail("a ROM GE is not its record of the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const bool user = in.flag();
    const std::size_t full = user ? UserGEBankSize : kRomGEs * GEDefSize;
    const std::size_t length = in.u24() % (full + 2 * GEDefSize + 1);
    const int ge = static_cast<int>(in.u16() % 1600);
    const Bytes seed = in.rest();

    Dir().clear();
    const fs::path folder = Dir().path();
    if (user) {
        const Bytes file = Tile(seed, length);
        WriteFile(folder / GEUserFileName, file);
        CheckUserGEs(folder, file);
        return 0;
    }
    // gerom.dat is large: only the records around the one read carry bytes, the
    // rest of the file is left as a hole of zeros.
    const std::size_t wanted = ge < static_cast<int>(kRomGEs) ? static_cast<std::size_t>(ge) * GEDefSize : 0;
    const std::size_t regionStart = wanted >= GEDefSize ? wanted - GEDefSize : 0;
    const std::size_t regionEnd = std::min(length, wanted + 2 * GEDefSize);
    const Bytes region = regionEnd > regionStart ? Tile(seed, regionEnd - regionStart) : Bytes{};
    {
        std::ofstream out(folder / GERomFileName, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(regionStart));
        out.write(reinterpret_cast<const char*>(region.data()), static_cast<std::streamsize>(region.size()));
    }
    fs::resize_file(folder / GERomFileName, length);
    CheckRomGE(folder, length, ge, region, regionStart);
    return 0;
}

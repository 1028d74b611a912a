// Data files opened into a bank set: any bytes through ReadDataFileIntoSet.
// The first byte picks the form:
//   - even: the bytes as they are (a PCG file, an all-data file, anything);
//   - odd: an all-data file assembled from the input: "Zandolique ", a model byte,
//     then sections, each a tag picked from the input, a bank byte, and its data
//     tiled from the input to a chosen length (a whole bank, kits up to 70, GEs up
//     to 321 or a short piece), then "EndDataI".
// The bytes sit in a buffer of exactly their size, so nothing outside the file is
// read; a refused file leaves the set exactly as it was; a taken one holds only
// records of their part's length (programs 812 in A..E, 876 in F, combinations
// 1024, at most 513 kits of 4112 bytes, user GEs of 2809 bytes).
#include <cstdint>
#include <cstdlib>

#include "bankmanager/all_data_file.h"
#include "core/model.h"
#include "core/records.h"
#include "fuzz_input.h"
#include "fuzz_working_set.h"

using namespace velmoray;
using fuzz::Fail;

namespace {

// The set before the file: program bank D, a combination, a kit and a GE of its own.
const BankSet& Before() {
    static const BankSet set = [] {
        BankSet s;
        for (int n = 0; n < 128; ++n) s.PrgData[3][n] = InitialPcmPrg();
        s.PrgBankPresent[3] = true;
        s.CmbData[2][0] = InitialCmb();
        s.DrumKits[0] = InitialDrumKit();
        s.GEData[FirstUserGE] = InitialUserGE();
        s.AllDataFile = "before.kar";
        return s;
    }();
    return set;
}

const char* const Tags[] = {"GlobI850  ", "ProgKarma", "PrgBank I", "CombKarma", "CmbBank I",
                            "DrmKitI63 ", "KarmaUsrGE", "PrgBank E", "EndDataI"};

std::size_t SectionLength(int tag, unsigned bank, unsigned choice) {
    switch (tag) {
        case 0: return choice & 1 ? 850 : choice % 900;
        case 2: return choice & 1 ? 128 * (bank == 5 ? MossProgramSize : PcmProgramSize) : choice % 2000;
        case 4: return choice & 1 ? 128 * CombiSize : choice % 2000;
        case 5: return DrumKitSize * (choice % 71) + (choice & 0x100 ? 7 : 0);
        case 6: return GEDefSize * (choice % 322) + (choice & 0x100 ? 11 : 0);
        default: return 0;
    }
}

Bytes Assemble(fuzz::Input& in) {
    Bytes file = Bytes::fromText(AllDataSignature);
    file.append(in.byte() & 1 ? 0x5D : in.byte());
    file += Bytes(38, ' ');
    const int sections = static_cast<int>(in.pick(8)) + 1;
    for (int s = 0; s < sections; ++s) {
        const int tag = static_cast<int>(in.pick(9));
        file += Bytes::fromText(Tags[tag]);
        unsigned bank = 0;
        if (tag == 2 || tag == 4 || tag == 7) {
            bank = in.pick(9);
            file.append(static_cast<std::uint8_t>(bank));
        }
        const std::size_t length = SectionLength(tag, bank, in.u16());
        file += fuzz::Tile(in.take(in.pick(64)), length);
    }
    file += Bytes::fromText(AllDataEndTag);
    return file;
}

void Check(const BankSet& set) {
    for (int b = 0; b <= 5; ++b)
        for (int n = 0; n < 128; ++n) {
            const std::size_t p = set.PrgData[b][n].size(), c = set.CmbData[b][n].size();
            if (set.PrgBankPresent[b] && p != (b == 5 ? MossProgramSize : PcmProgramSize))
                Fail("a program of another length in a present bank");
            if (set.CmbBankPresent[b] && c != CombiSize) Fail("a combination of another length in a present bank");
        }
    if (set.KitsPresent) {
        if (set.LastKit < 0 || set.LastKit >= KitSlotCount) Fail("LastKit out of range");
        for (int k = 0; k <= set.LastKit; ++k)
            if (set.DrumKits[k].size() != DrumKitSize) Fail("a kit of another length");
    }
    if (set.UserGEPresent)
        for (int ge = FirstUserGE; ge <= LastUserGE; ++ge)
            if (!set.GEData[ge].empty() && set.GEData[ge].size() != GEDefSize) Fail("a user GE of another length");
    if (set.GlobalPresent && set.GlobalData.size() != GlobalSize) Fail("a global block of another length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Input in(data, size);
    const Bytes file = in.byte() % 2 == 0 ? in.rest() : Assemble(in);
    BankSet set = Before();
    const bool ok = ReadDataFileIntoSet(set, file, fuzz::WorkingSet(), [](const std::string& text) {
        if (text.empty()) Fail("an empty message");
    });
    if (!ok) {
        if (!(set == Before())) Fail("a refused file changed the set");
        return 0;
    }
    Check(set);
    return 0;
}

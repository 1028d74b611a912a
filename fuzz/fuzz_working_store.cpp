// Any one file of the working store, at any length and with any content, loads
// without harm: the working set comes out complete, the file on disk stays as it
// was (or is set aside whole), and after the editor writes that part back the
// file has its full size and reloads to exactly what the editor held.
//
// Input: file (1 byte), form (1 byte), then the form's bytes:
//   form 0  the rest of the input is the file
//   form 1  the rest repeated to one of the lengths the file accepts
//   form 2  a bank dump of the rest repeated to a bank's size (header from the
//           input when bit 4 of the form is set)
//   form 3  the file the editor itself writes from initial data, with byte edits
// Then the user kit that is saved (drum kit file only) comes from the form byte.
#include <cstdint>
#include <vector>

#include "core/bank_store.h"
#include "core/korg7bit.h"
#include "core/records.h"
#include "core/working_store.h"
#include "fuzz_input.h"

using namespace velmoray;
using namespace velmoray::fuzz;
namespace fs = std::filesystem;

namespace {

enum Kind { Global, UserKits, RomKits, Programs, Combis };

struct StoreFile {
    Kind kind;
    int bank;  // program or combination bank index
};

constexpr StoreFile kFiles[] = {
    {Global, 0},   {UserKits, 0}, {RomKits, 0},  {Programs, 0}, {Programs, 1}, {Programs, 2}, {Programs, 3},
    {Programs, 4}, {Programs, 5}, {Programs, 6}, {Combis, 0},   {Combis, 1},   {Combis, 2},   {Combis, 3},
    {Combis, 4},   {Combis, 5},
};

std::vector<std::size_t> AcceptedSizes(Kind kind) {
    switch (kind) {
    case Global: return {GlobalSize};
    case UserKits: return {DrumKitBankSize, DrumKitBankDumpSize};
    case RomKits: return {RomDrumKitsSize};
    case Programs: return {PrgBankSize, MossBankSize, PrgBankDumpSize, MossBankDumpSize};
    case Combis: return {CmbBankSize, CmbBankDumpSize};
    }
    return {};
}

// The data sizes of the dump form and its function byte.
std::vector<std::size_t> DumpDataSizes(Kind kind) {
    switch (kind) {
    case UserKits: return {DrumKitBankSize};
    case Programs: return {PrgBankSize, MossBankSize};
    case Combis: return {CmbBankSize};
    default: return {};
    }
}

std::uint8_t DumpFunction(Kind kind) {
    if (kind == UserKits) return 0x52;
    return kind == Combis ? CombiBankDumpFunction : ProgramBankDumpFunction;
}

Bytes Dump(Kind kind, const Bytes& header, const Bytes& data) {
    Bytes out = header;
    if (out.empty()) {
        out = Bytes{0xF0, 0x42, 0x30, 0x5D, DumpFunction(kind), 0x00, 0x01, 0x00};
        if (kind == UserKits) out.set(7, 0);
    }
    out += EnCodeKorgLargeData(data);
    out.append(0xF7);
    return out;
}

Bytes Repeated(const Bytes& record, int count) {
    Bytes out;
    for (int i = 0; i < count; ++i) out += record;
    return out;
}

// The file as this editor writes it from initial data.
Bytes BuildOwnFile(const StoreFile& f, bool dumpForm) {
    Bytes data;
    switch (f.kind) {
    case Global: return InitialGlobal();
    case UserKits: data = Repeated(InitialDrumKit(), LastUserKit + 1); break;
    case RomKits: return Repeated(InitialDrumKit(), GMKitCount);
    case Programs:
        data = Repeated(f.bank == MossBankIndex ? InitialMossPrg() : InitialPcmPrg(), SlotsPerBank);
        break;
    case Combis: data = Repeated(InitialCmb(), SlotsPerBank); break;
    }
    return dumpForm ? Dump(f.kind, {}, data) : data;
}

// Built once per file and form: the runs only copy them.
const Bytes& OwnFile(std::size_t file, bool dumpForm) {
    static std::vector<Bytes> cache(2 * std::size(kFiles));
    Bytes& own = cache[2 * file + (dumpForm ? 1 : 0)];
    if (own.empty()) own = BuildOwnFile(kFiles[file], dumpForm);
    return own;
}

Bytes MakeFile(std::size_t index, std::uint8_t form, Input& in) {
    const StoreFile& f = kFiles[index];
    const std::vector<std::size_t> accepted = AcceptedSizes(f.kind);
    const std::vector<std::size_t> dumpSizes = DumpDataSizes(f.kind);
    switch (form & 3) {
    case 0: return in.rest();
    case 1: return Tile(in.rest(), accepted[(form >> 2) % accepted.size()]);
    case 2: {
        if (dumpSizes.empty()) return Tile(in.rest(), accepted[0]);
        const Bytes header = (form & 0x10) ? in.take(BankDumpHeaderSize) : Bytes{};
        return Dump(f.kind, header, Tile(in.rest(), dumpSizes[(form >> 2) % dumpSizes.size()]));
    }
    default: {
        Bytes file = OwnFile(index, (form & 4) != 0);
        ApplyEdits(file, in);
        return file;
    }
    }
}

fs::path PathOf(const AppState& state, const StoreFile& f) {
    switch (f.kind) {
    case Global: return GlobalStorePath(state);
    case UserKits: return DrumKitStorePath(state);
    case RomKits: return RomDrumKitsPath(state);
    case Programs: return ProgramStorePath(state, f.bank);
    case Combis: return CombiStorePath(state, f.bank);
    }
    return {};
}

// Every part of the working set holds records of its full size after a load (slots
// 0..127; slot 128 carries no instrument data).
void CheckComplete(const AppState& state) {
    const BankSet& set = state.WorkingSet;
    if (set.GlobalData.size() != GlobalSize) Fail("global block size");
    for (int b = 0; b <= GMBankIndex; ++b)
        for (int s = 0; s < SlotsPerBank; ++s)
            if (set.PrgData[b][s].size() != ProgramSizeForBank(b)) Fail("program record size");
    for (int b = 0; b < CmbBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s)
            if (set.CmbData[b][s].size() != CombiSize) Fail("combination record size");
    for (int k = 0; k <= set.LastKit; ++k)
        if (set.DrumKits[k].size() != DrumKitSize) Fail("user kit size");
    for (int k = LastUserKit + 1; k <= LastUserKit + GMKitCount; ++k)
        if (!set.DrumKits[k].empty() && set.DrumKits[k].size() != DrumKitSize) Fail("GM kit size");
}

bool SamePart(const BankSet& a, const BankSet& b, const StoreFile& f) {
    switch (f.kind) {
    case Global: return a.GlobalData == b.GlobalData;
    case UserKits:
        for (int k = 0; k <= LastUserKit; ++k)
            if (a.DrumKits[k] != b.DrumKits[k]) return false;
        return true;
    case RomKits:
        for (int k = LastUserKit + 1; k <= LastUserKit + GMKitCount; ++k)
            if (a.DrumKits[k] != b.DrumKits[k]) return false;
        return true;
    case Programs:
        for (int s = 0; s < SlotsPerBank; ++s)
            if (a.PrgData[f.bank][s] != b.PrgData[f.bank][s]) return false;
        return true;
    case Combis:
        for (int s = 0; s < SlotsPerBank; ++s)
            if (a.CmbData[f.bank][s] != b.CmbData[f.bank][s]) return false;
        return true;
    }
    return false;
}

// The size the editor writes the part back with; 0 for files it never writes.
std::size_t WrittenSize(const StoreFile& f) {
    switch (f.kind) {
    case Global: return GlobalSize;
    case UserKits: return DrumKitBankSize;
    case Programs: return f.bank == GMBankIndex ? 0 : SlotsPerBank * ProgramSizeForBank(f.bank);
    case Combis: return CmbBankSize;
    default: return 0;
    }
}

const ScratchDir& Dir() {
    static const ScratchDir dir;
    return dir;
}

// The editor's state and the one that reloads what it wrote. Both live for the
// whole run: a load replaces every part of the working set it reads, so nothing
// of an earlier input is left in the parts that are checked.
AppState& State(int which) {
    static AppState states[2];
    states[which].DataDir = Dir().path();
    return states[which];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    const std::size_t index = in.pick(std::size(kFiles));
    const StoreFile& f = kFiles[index];
    const std::uint8_t form = in.byte();
    const int savedKit = form % (LastUserKit + 1);
    const Bytes file = MakeFile(index, form, in);

    Dir().clear();
    AppState& state = State(0);
    const fs::path path = PathOf(state, f);
    WriteFile(path, file);

    // Loading: the file stays as it was, in place or set aside whole.
    const StoreReport report = LoadWorkingStore(state);
    CheckComplete(state);
    bool inPlace = false, setAside = false;
    const Bytes after = ReadFile(path, &inPlace);
    fs::path bad = path;
    bad += ".bad";
    const Bytes aside = ReadFile(bad, &setAside);
    if (inPlace == setAside) Fail("the file is neither in place nor set aside");
    if ((inPlace ? after : aside) != file) Fail("loading changed the file");
    if (setAside && report.ok()) Fail("a file was set aside without a word");

    // Writing the part back: only this file is written; every other one is left out.
    const FileWriter onlyThis = [&](const fs::path& p, const Bytes& bytes) {
        return p == path ? WriteWholeFile(p, bytes) : WriteResult{true, {}};
    };
    const std::size_t want = WrittenSize(f);
    if (want == 0) return 0;
    bool written = false;
    if (f.kind == Global) written = SaveGlobalStore(state, onlyThis).ok;
    else if (f.kind == UserKits) written = SaveDrumKitStore(state, savedKit, onlyThis).ok;
    else written = SaveBanksAtExit(state, onlyThis).ok();
    if (!written) Fail("the part could not be written back");

    const Bytes saved = ReadFile(path);
    if (saved.size() != want) Fail("the file written back has the wrong size");

    // The reload reads that file alone with the reader the start-up uses for it.
    AppState& reloaded = State(1);
    BankSet& set = reloaded.WorkingSet;
    LoadResult again;
    switch (f.kind) {
    case Global: again = LoadGlobalStore(reloaded, path); break;
    case UserKits: again = LoadDrumKitStore(set, path); break;
    case Programs: again = LoadProgramBankFile(set, path, f.bank); break;
    default: again = LoadCombiBankFile(set, path, f.bank); break;
    }
    if (!again) Fail("the file written back is refused");
    if (!SamePart(reloaded.WorkingSet, state.WorkingSet, f)) Fail("the file written back reads back changed");
    return 0;
}

// PCG files and bank files at any length and content. The first byte picks the
// reader, the rest is the file.
//   - A PCG file (OpenPcgData, KARMA or Triton; its last two bytes choose an
//     insert): nothing outside the file is read (the bytes sit in a buffer of
//     exactly their size); program items are 0, 812 or 876 bytes, combinations 0
//     or 1024, kits 4112 and at most 513, the global block 0 or 850; every item,
//     kit and global block taken is byte for byte a whole piece of its chunk's own
//     data, behind its tag (items of other lengths are converted, and lie inside
//     their chunk all the same); a refused file leaves the image exactly as it
//     was. Then a program, MOSS, combination or kit bank is inserted into a bank
//     slot: the file keeps its length and no byte outside the target chunk's
//     items (its count, bounded by its own data and by 128) changes.
//   - A bank or global file through LoadSetPart of kinds 5, 40, 7, 17, 21 and 27
//     (the second byte picks the bank, the third the length the rest is tiled to):
//     a refused file leaves the set exactly as it was; a loaded one leaves whole
//     records of the part's length, the part present and the path remembered.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bankmanager/bank_files.h"
#include "bankmanager/pcg_commands.h"
#include "bankmanager/pcg_image.h"
#include "core/bank_store.h"
#include "core/model.h"
#include "core/records.h"
#include "fuzz_input.h"
#include "fuzz_working_set.h"

using namespace velmoray;
using fuzz::Fail;

namespace {

// The image as a previous file left it: one bank of each kind and a global block.
const PcgImage& Previous() {
    static const PcgImage image = [] {
        Bytes file = Bytes::fromText("KORG");
        file.append(PcgModelKarma);
        file.append(Bytes(27, 0));
        const auto be = [](std::uint32_t v) {
            return Bytes{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                         static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
        };
        file += Bytes::fromText("PBK1") + be(0) + be(1) + be(812) + be(0) + InitialPcmPrg();
        file += Bytes::fromText("CBK1") + be(0) + be(1) + be(1024) + be(2) + InitialCmb();
        file += Bytes::fromText("DBK1") + be(0) + be(1) + be(4112) + be(0) + InitialDrumKit();
        file += Bytes::fromText("GLB1") + be(850) + InitialGlobal();
        PcgImage img;
        if (!OpenPcgData(img, file, fuzz::WorkingSet(), nullptr)) Fail("the previous file does not open");
        return img;
    }();
    return image;
}

bool TagBefore(const Bytes& file, std::uint64_t pos, std::uint64_t back, std::initializer_list<const char*> tags) {
    if (pos <= back) return false;
    const std::string tag = file.text(static_cast<std::size_t>(pos - back), 4);
    for (const char* t : tags)
        if (tag == t) return true;
    return false;
}

// The items a chunk really holds: its count, bounded by its data and by 128.
std::uint64_t Held(std::uint64_t count, std::uint64_t pos, std::uint64_t end, std::uint64_t size) {
    return std::min<std::uint64_t>({count, PcgChunkItems(pos, end, size), 128});
}

// Every item of a slot taken lies inside its chunk's data; one of this
// instrument's length is those bytes unchanged.
void CheckItems(const Bytes& file, const std::vector<PcgItem>& items, std::uint64_t pos, std::uint64_t end,
                std::uint64_t size, std::initializer_list<const char*> tags) {
    if (!TagBefore(file, pos, 20, tags)) Fail("a chunk's data not behind its tag");
    if (end < pos || end > file.size() + 1) Fail("a chunk's data outside the file");
    for (std::uint64_t k = 0; k < PcgItemsCut; ++k) {
        const PcgItem& item = items[k];
        if (item.empty()) continue;
        if (pos + (k + 1) * size > end) Fail("an item past its chunk's end");
        if (item.size() == size && item != file.mid(static_cast<std::size_t>(pos + k * size), static_cast<std::size_t>(size)))
            Fail("an item not cut whole from its chunk");
    }
}

void CheckTaken(const PcgImage& image, const Bytes& file) {
    for (int s = 0; s < PcgSlotCount; ++s) {
        if (image.PrgPresent[s])
            CheckItems(file, image.PrgItems[s], image.PrgDataPos[s], image.PrgDataEnd[s], image.PrgItemSize[s],
                       {"PBK1", "MBK1"});
        if (image.CmbPresent[s])
            CheckItems(file, image.CmbItems[s], image.CmbDataPos[s], image.CmbDataEnd[s], image.CmbItemSize[s],
                       {"CBK1"});
    }
    // The kits: those each drum chunk holds, slot by slot, at most 513.
    std::vector<Bytes> kits;
    for (int s = 0; s < PcgSlotCount; ++s) {
        if (!image.DrmPresent[s]) continue;
        if (!TagBefore(file, image.DrmDataPos[s], 20, {"DBK1"})) Fail("kit data not behind its tag");
        const std::uint64_t held = PcgHeldKits(image, static_cast<std::size_t>(s));
        for (std::uint64_t k = 0; k < held; ++k)
            kits.push_back(file.mid(static_cast<std::size_t>(image.DrmDataPos[s] + k * DrumKitSize), DrumKitSize));
    }
    const std::size_t count = std::min<std::size_t>(kits.size(), PcgMaxKits);
    if (static_cast<std::size_t>(image.KitCount) != count) Fail("kits taken other than those the chunks hold");
    for (std::size_t k = 0; k < count; ++k)
        if (image.Kits[k] != kits[k]) Fail("a kit not cut whole from its chunk");
    if (image.GlobalPresent) {
        if (!TagBefore(file, image.GlobalPos, 8, {"GLB1"})) Fail("global data not behind its tag");
        if (image.GlobalData != file.mid(static_cast<std::size_t>(image.GlobalPos), GlobalSize))
            Fail("a global block not taken whole from its chunk");
    }
}

// An insert into the open file changes nothing outside the target chunk's items.
void Insert(PcgImage& image, unsigned choice) {
    image.CurBank = static_cast<int>(choice % PcgSlotCount);
    const auto s = static_cast<std::size_t>(image.CurBank);
    const Bytes before = image.FileData;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> inside;  // [from, to) may change
    const MessageSink quiet = [](const std::string& text) {
        if (text.empty()) Fail("an empty message");
    };
    switch ((choice >> 8) % 4) {
        case 0:
        case 1: {
            const bool moss = (choice >> 8) % 4 == 1;
            const std::uint64_t size = moss ? MossProgramSize : PcmProgramSize;
            if (image.PrgPresent[s] && image.PrgItemSize[s] == size)
                inside.push_back({image.PrgDataPos[s], image.PrgDataPos[s] + size * Held(image.PrgCount[s], image.PrgDataPos[s], image.PrgDataEnd[s], size)});
            InsertPcgProgramBank(image, Bytes(moss ? MossBankSize : PrgBankSize, 0x5A), 0, fuzz::WorkingSet(), quiet);
            break;
        }
        case 2:
            if (image.CmbPresent[s] && image.CmbItemSize[s] == CombiSize)
                inside.push_back({image.CmbDataPos[s], image.CmbDataPos[s] + CombiSize * Held(image.CmbCount[s], image.CmbDataPos[s], image.CmbDataEnd[s], CombiSize)});
            InsertPcgCombiBank(image, Bytes(CmbBankSize, 0x5B), 0, fuzz::WorkingSet(), quiet);
            break;
        default:
            for (std::size_t d = 0; d < PcgSlotCount; ++d)
                if (image.DrmPresent[d])
                    inside.push_back({image.DrmDataPos[d], image.DrmDataPos[d] + DrumKitSize * PcgHeldKits(image, d)});
            InsertPcgKitBank(image, Bytes(DrumKitBankSize, 0x5C), 0, quiet);
            break;
    }
    if (image.FileData.size() != before.size()) Fail("an insert changed the file's length");
    for (std::uint64_t p = 1; p <= before.size(); ++p) {
        if (image.FileData.at(static_cast<std::size_t>(p)) == before.at(static_cast<std::size_t>(p))) continue;
        bool allowed = false;
        for (const auto& [from, to] : inside) allowed = allowed || (p >= from && p < to);
        if (!allowed) Fail("an insert changed a byte outside the target chunk's items");
    }
}

void Pcg(const Bytes& file) {
    // The file's last two bytes choose the insert, so the file stays as it is.
    const unsigned insert = file.size() < 2 ? 0 : file.at(file.size() - 1) * 256u + file.at(file.size());
    // One image for the run, put back to the previous file after each file it took.
    static PcgImage image = Previous();
    int messages = 0;
    const bool ok = OpenPcgData(image, file, fuzz::WorkingSet(), [&](const std::string&) { ++messages; });
    if (!ok) {
        if (!(image == Previous())) Fail("a refused file changed the image");
        if (messages != 1) Fail("a refused file is told once");
        return;
    }
    struct Restore {
        ~Restore() { image = Previous(); }
    } restore;
    if (messages > 1) Fail("a cut or damaged file is told more than once");
    if (image.FileData != file) Fail("the image does not hold the file");
    for (int s = 0; s < PcgSlotCount; ++s)
        for (int k = 0; k < PcgItemSlots; ++k) {
            const std::size_t p = image.PrgItems[s][k].size(), c = image.CmbItems[s][k].size();
            if (p != 0 && p != 812 && p != 876) Fail("a program item of another length");
            if (c != 0 && c != 1024) Fail("a combination item of another length");
            if (k == PcgItemsCut && (p || c)) Fail("item 128 was filled");
        }
    if (image.KitCount < 0 || image.KitCount > PcgMaxKits) Fail("kit count out of range");
    for (int k = 0; k < PcgMaxKits; ++k)
        if (image.Kits[k].size() != (k < image.KitCount ? DrumKitSize : 0)) Fail("a kit of another length");
    if (!image.GlobalData.empty() && image.GlobalData.size() != GlobalSize) Fail("a global block of another length");
    if (image.GlobalData.empty() == image.GlobalPresent) Fail("global block and flag disagree");
    if (image.CurBank != 0) Fail("bank slot 0 is not selected");
    CheckTaken(image, file);
    Insert(image, insert);
}

constexpr int Kinds[] = {5, 40, 7, 17, 21, 27};

// The length a chosen file is tiled to.
std::size_t TiledLength(int kind, unsigned choice) {
    switch (kind) {
        case 5: return choice & 1 ? PrgBankDumpSize : PrgBankSize;
        case 40: return choice & 1 ? MossBankDumpSize : MossBankSize;
        case 7: return choice & 1 ? CmbBankDumpSize : CmbBankSize;
        case 17: return choice & 1 ? 870 : 850;
        case 21: {
            constexpr std::size_t counts[] = {0, 1, 10, 320, 321};
            return GEDefSize * counts[choice % 5];
        }
        default: {
            constexpr std::size_t counts[] = {0, 1, 3, 63, 64, 65, 70};
            return DrumKitSize * counts[choice % 7];
        }
    }
}

void CheckPart(const BankSet& set, int kind, int bank, const std::string& path) {
    switch (kind) {
        case 5:
        case 40:
            if (!set.PrgBankPresent[bank] || set.PrgBankFile != path) Fail("program bank not marked");
            for (int s = 0; s < SlotsPerBank; ++s)
                if (set.PrgData[bank][s].size() != ProgramSizeForBank(bank)) Fail("a program that does not fit its bank");
            break;
        case 7:
            if (!set.CmbBankPresent[bank] || set.CmbBankFile != path) Fail("combination bank not marked");
            for (int s = 0; s < SlotsPerBank; ++s)
                if (set.CmbData[bank][s].size() != CombiSize) Fail("a combination of another length");
            break;
        case 17:
            if (!set.GlobalPresent || set.GlobalFile != path || set.GlobalData.size() != GlobalSize) Fail("global");
            break;
        case 21:
            if (!set.UserGEPresent || set.UserGEFile != path) Fail("user GEs not marked");
            for (int ge = FirstUserGE; ge <= LastUserGE; ++ge)
                if (set.GEData[ge].size() != GEDefSize) Fail("a user GE of another length");
            break;
        default:
            if (!set.KitsPresent || set.DrumKitFile != path || set.LastKit != LastUserKit) Fail("kits not marked");
            for (int k = 0; k <= LastUserKit; ++k)
                if (set.DrumKits[k].size() != DrumKitSize) Fail("a kit of another length");
            break;
    }
}

void BankFile(fuzz::Input& in, const std::filesystem::path& dir) {
    const int kind = Kinds[in.pick(6)];
    const int bank = static_cast<int>(in.pick(7));
    const unsigned shape = in.u16();
    Bytes file = in.rest();
    if (shape & 0x8000) {
        const std::size_t length = TiledLength(kind, shape & 0x7FFF);
        const bool dump = (kind == 5 || kind == 40 || kind == 7) && (shape & 1);
        if (dump) {
            const std::size_t raw = kind == 5 ? PrgBankSize : kind == 40 ? MossBankSize : CmbBankSize;
            file = BuildBankDump(Bytes{0xF0, 0x42, 0x30, 0x5D}, kind == 7 ? 0x73 : 0x72, fuzz::Tile(file, raw));
        } else {
            file = fuzz::Tile(file, length);
        }
    }
    const std::string path = (dir / "bank").string();
    fuzz::WriteFile(path, file);
    // The set before the load: bank A..GM slot 0 and every last file marked.
    static const BankSet before = [] {
        BankSet b;
        for (int k = 0; k <= GMBankIndex; ++k) b.PrgData[k][0] = b.CmbData[k][0] = Bytes::fromText("before");
        b.PrgBankFile = b.CmbBankFile = b.GlobalFile = b.UserGEFile = b.DrumKitFile = "before";
        return b;
    }();
    BankSet set = before;
    BankFileLinks links;
    links.ShowMessage = [](const std::string& text) {
        if (text.empty()) Fail("an empty message");
    };
    const bool ok = LoadSetPart(set, bank, kind, path, links);
    if (!ok) {
        if (!(set == before)) Fail("a refused file changed the set");
        return;
    }
    CheckPart(set, kind, bank, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchDir scratch;
    if (size == 0) return 0;
    fuzz::Input in(data, size);
    if (in.byte() % 8 != 0) {
        Pcg(in.rest());
        return 0;
    }
    BankFile(in, scratch.path());
    return 0;
}

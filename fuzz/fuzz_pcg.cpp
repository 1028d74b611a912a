// PCG files and bank files at any length and content. The first byte picks the
// reader, the rest is the file.
//   - A PCG file (OpenPcgData, KARMA or Triton): nothing outside the file is read
//     (the bytes sit in a buffer of exactly their size); program items are 0, 812
//     or 876 bytes, combinations 0 or 1024, kits 4112 and at most 513, the global
//     block 0 or 850; a refused file leaves the image exactly as it was.
//   - A bank or global file through LoadSetPart of kinds 5, 40, 7, 17, 21 and 27
//     (the second byte picks the bank, the third the length the rest is tiled to):
//     a refused file leaves the set exactly as it was; a loaded one leaves whole
//     records of the part's length, the part present and the path remembered.
#include <cstdint>
#include <cstdlib>

#include "bankmanager/bank_files.h"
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

void Pcg(const Bytes& file) {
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
    if (messages > 1) Fail("a cut file is told more than once");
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

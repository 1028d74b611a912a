/*
 * Turns the bytes of a PCG file into a PcgImage and answers questions about it. Opening scans the
 * chunks twice: a dry run decides whether the file is taken, then a second scan records in the
 * image where the banks lie. The cutting functions read those positions, so they must run after
 * the scan and on the same bytes. Items already in the current layout share the file's bytes;
 * other known lengths are rebuilt with filler or template bytes. The item and part functions at
 * the end only read the finished image.
 */
#include "bankmanager/pcg_image.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/file_kinds.h"
#include "core/model.h"
#include "core/records.h"

namespace velmoray {
namespace {

// Five fields of four bytes: tag, chunk size, item count, item size and bank id.
constexpr std::uint64_t BankHeaderSize = 20;
constexpr std::uint64_t GlobalHeaderSize = 8;
// 1-based, so the byte right after the four of the file's first tag.
constexpr std::uint64_t ModelBytePos = 5;
constexpr std::uint32_t ExpansionIdBase = 0x20000;

enum class Tag { PBK1, MBK1, CBK1, DBK1, ABK1, GLB1, None };

// Reads four bytes at `p`, so the caller must know that they are there; ScanChunks does, because
// it has already found the tag's last byte.
Tag TagAt(const std::uint8_t* p) {
    if (std::memcmp(p, "PBK1", 4) == 0) return Tag::PBK1;
    if (std::memcmp(p, "MBK1", 4) == 0) return Tag::MBK1;
    if (std::memcmp(p, "CBK1", 4) == 0) return Tag::CBK1;
    if (std::memcmp(p, "DBK1", 4) == 0) return Tag::DBK1;
    if (std::memcmp(p, "ABK1", 4) == 0) return Tag::ABK1;
    if (std::memcmp(p, "GLB1", 4) == 0) return Tag::GLB1;
    return Tag::None;
}

bool GlobalSizeTaken(std::uint32_t size) { return size == 850 || size == 870 || size == 856 || size == 876; }

// The slot of a bank chunk; ids below `own` are the slot itself, above it the
// id's last byte + 6. -1 when that lies beyond slot 22.
int ChunkSlot(std::uint32_t id, std::uint32_t own) {
    // With `own` 5, id 3 is slot 3, id 5 is slot 11 and id 0x20002 is slot 2 + 6 = 8. Only the
    // last byte counts above `own`, so different ids can land on one slot.
    const int slot = id < own ? static_cast<int>(id) : static_cast<int>(id & 0xFF) + 6;
    return slot < PcgSlotCount ? slot : -1;
}

// count x size, or `limit` when that is more (no overflow whatever the file says).
std::uint64_t Span(std::uint64_t count, std::uint64_t size, std::uint64_t limit) {
    // Dividing first keeps the product below from wrapping: when count exceeds limit / size
    // rounded down, count x size is over the limit. A size of 0 gives 0.
    if (size != 0 && count > limit / size) return limit;
    const std::uint64_t span = count * size;
    return span < limit ? span : limit;
}

// The bytes from..from+len-1 of `data` when the file holds them all, else empty.
Bytes WholePiece(const PcgFileBytes& data, std::uint64_t from, std::uint64_t len) {
    // The room is found by subtraction because from + len could wrap. In a file of 100 bytes, from
    // 91 leaves 100 - 91 + 1 = 10, so len 10 is given and len 11 is refused rather than shortened.
    if (len == 0 || from == 0 || from > data.size() || len > data.size() - from + 1) return {};
    return data.mid(static_cast<std::size_t>(from), static_cast<std::size_t>(len));
}

// Item k of a chunk whose data lie from `dataPos` up to (not including) `dataEnd`,
// when the chunk holds it whole; else empty.
Bytes ChunkItem(const PcgFileBytes& data, std::uint64_t dataPos, std::uint64_t dataEnd, std::uint64_t size, std::uint64_t k) {
    if (k >= PcgChunkItems(dataPos, dataEnd, size)) return {};
    return WholePiece(data, dataPos + size * k, size);
}

// The same, sharing the file's bytes.
PcgItem WholePieceShared(const PcgFileBytes& data, std::uint64_t from, std::uint64_t len) {
    if (len == 0 || from == 0 || from > data.size() || len > data.size() - from + 1) return {};
    return PcgItem(data, static_cast<std::size_t>(from), static_cast<std::size_t>(len));
}
PcgItem ChunkItemShared(const PcgFileBytes& data, std::uint64_t dataPos, std::uint64_t dataEnd, std::uint64_t size,
                        std::uint64_t k) {
    if (k >= PcgChunkItems(dataPos, dataEnd, size)) return {};
    return WholePieceShared(data, dataPos + size * k, size);
}

// The lengths ConvertPcgProgram has a case for; a length added there must be added here too, or
// PcgCutPrograms leaves its items empty.
bool ProgramLengthConverts(std::uint64_t n) {
    return n == 812 || n == 876 || n == 540 || n == 604 || n == 804 || n == 868;
}
bool CombiLengthConverts(std::uint64_t n) { return n == 1024 || n == 996 || n == 448; }

Bytes TemplateProgram(const BankSet& working, int bank, std::size_t size, Bytes (*initial)()) {
    // The user's first program of the bank serves as template only when it has the wanted length,
    // since the caller splices by fixed positions; otherwise the initial program is made.
    const Bytes& t = working.PrgData[static_cast<std::size_t>(bank)][0];
    return t.size() == size ? t : initial();
}

const Bytes Gap6{0x80, 0x00, 0x00, 0x00, 0x00, 0x00};
const Bytes Zero2{0x00, 0x00};

}  // namespace

namespace {

// The same over `n` bytes from `bytes`.
std::uint32_t ReadBigEndian32(const std::uint8_t* bytes, std::uint64_t n, std::uint64_t pos) {
    // Positions past the end count as 0 bytes, so a field cut by the end of the data still gives a
    // number. The bytes 00 00 03 2C give 3 x 256 + 44 = 812.
    std::uint32_t v = 0;
    for (std::uint64_t i = 0; i < 4; ++i) {
        const std::uint64_t p = pos + i;
        v = v * 256u + (p >= 1 && p <= n ? bytes[p - 1] : 0u);
    }
    return v;
}

}  // namespace

std::uint32_t ReadBigEndian32(const Bytes& data, std::uint64_t pos) { return ReadBigEndian32(data.data(), data.size(), pos); }

// Leaves GlobalSize and CurBank as they are. BuildPcgImage relies on this: it has GlobalSize set
// before the clearing, and sets CurBank itself afterwards.
void ClearPcgImage(PcgImage& image) {
    // In place: the tables keep their rows, so a new file costs no new tables.
    image.FileData.clear();
    for (auto* table : {&image.PrgItems, &image.CmbItems})
        for (auto& slot : *table)
            for (PcgItem& item : slot) item.clear();
    for (PcgItem& kit : image.Kits) kit.clear();
    image.KitCount = 0;
    for (auto* pos : {&image.PrgDataPos, &image.CmbDataPos, &image.DrmDataPos, &image.PatDataPos, &image.PrgDataEnd,
                      &image.CmbDataEnd, &image.DrmDataEnd})
        pos->fill(0);
    for (auto* present : {&image.PrgPresent, &image.CmbPresent, &image.DrmPresent, &image.PatPresent, &image.PrgCut,
                          &image.CmbCut, &image.DrmCut})
        present->fill(false);
    for (auto* field : {&image.PrgBankId, &image.PrgCount, &image.PrgItemSize, &image.CmbBankId, &image.CmbCount,
                        &image.CmbItemSize, &image.DrmBankId, &image.DrmCount})
        field->fill(0);
    image.GlobalData.clear();
    image.GlobalPos = 0;
    image.GlobalPresent = false;
    image.CutShort = false;
}

// Gives the code back when it is one of the two known models, and 0 after a message when not. Only
// GlobalSize is written, and only for a known model.
int CheckPcgModelByte(PcgImage& image, int code, const MessageSink& showMessage) {
    if (code == PcgModelKarma || code == PcgModelTriton) {
        image.GlobalSize = GlobalSize;
        return code;
    }
    if (showMessage) showMessage(PcgNotValidMessage);
    return 0;
}

namespace {

// A container chunk (PCG1 the whole file, PRG1 programs, CMB1 combinations, DKT1
// drum kits): its size field says where it ends, so a file that ends before tells
// a cut.
int ContainerAt(const std::uint8_t* p) {
    // The order matters: ScanChunks uses the index for containerCut and for its closing texts, and
    // takes 0 for the container of the whole file.
    static const char* const names[] = {"PCG1", "PRG1", "CMB1", "DKT1"};
    for (int k = 0; k < 4; ++k)
        if (std::memcmp(p, names[k], 4) == 0) return k;
    return -1;
}

std::string LowerFirst(std::string text) {
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // can hold.
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The letter G is left out: slot 5 is F and slot 6 is already H. This goes with the slots of
// ChunkSlot; PcgBankLetter numbers them differently.
std::string SlotLetter(int slot) { return std::string(1, static_cast<char>('A' + slot + (slot >= 6 ? 1 : 0))); }

std::string ChunkName(Tag tag, int slot) {
    const char* kind = tag == Tag::CBK1 ? "Combination bank " : tag == Tag::DBK1 ? "Drum kit bank " : "Program bank ";
    return kind + SlotLetter(slot);
}

// Keeps the order of first mention and drops repeats, so two combination banks with cut headers
// are named once in the message.
void Add(std::vector<std::string>& list, const std::string& text) {
    if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// Finds the chunks of the `n` bytes from `bytes`; with an image, fills its slot
// fields (without, only counts what it would take).
PcgScanReport ScanChunks(const std::uint8_t* bytes, std::uint64_t n, PcgImage* image) {
    // Tags are looked for at any offset, not by hopping from chunk to chunk, so a damaged size
    // field does not hide the chunks after it. What a taken chunk covers is left out through
    // takenEnd.
    PcgScanReport report;
    if (n < 4) return report;
    // Everything before this 0-based offset belongs to a chunk already taken.
    std::uint64_t takenEnd = 0;
    // Whether the whole-file container says the file is all there.
    bool fileWhole = false;
    bool containerCut[4] = {false, false, false, false};
    // Every tag ends in '1': look for those and compare the three bytes before.
    std::uint64_t i = 3;
    while (i < n) {
        const void* hit = std::memchr(bytes + i, '1', static_cast<std::size_t>(n - i));
        if (!hit) break;
        const std::uint64_t one = static_cast<std::uint64_t>(static_cast<const std::uint8_t*>(hit) - bytes);
        // Moved on before the tests below, so that each `continue` still makes progress. Starting
        // at 3 also keeps one - 3 from going below 0.
        i = one + 1;
        const std::uint64_t t0 = one - 3;  // 0-based start of the tag
        // Item data may hold bytes that look like a tag; inside a chunk already taken they mean
        // nothing.
        if (t0 < takenEnd) continue;
        const Tag tag = TagAt(bytes + t0);
        const std::uint64_t T = t0 + 1;  // 1-based
        const std::uint64_t left = n - t0;  // bytes from the tag to the end
        if (tag == Tag::None) {
            const int kind = ContainerAt(bytes + t0);
            if (kind < 0) continue;
            // A container's contents are scanned as chunks; only its end is told.
            const std::uint64_t end = left < 8 ? ~std::uint64_t{0} : 8 + std::uint64_t{ReadBigEndian32(bytes, n, T + 4)};
            // A container whose size field is itself cut got the largest possible end above, so it
            // counts as cut here. A size field of 1000 needs 1008 bytes from the tag; with 900
            // left the container is cut.
            if (end > left) {
                report.CutShort = true;
                containerCut[kind] = true;
            } else if (kind == 0) {
                // Helps only the chunks that follow, which works because the whole-file
                // container's tag comes before its contents.
                fileWhole = true;
            }
            continue;
        }
        // Recognised but not recorded: no bank is counted for it, and takenEnd stays, so tags
        // inside it are still examined.
        if (tag == Tag::ABK1) continue;
        if (tag == Tag::GLB1) {
            if (left < GlobalHeaderSize) {
                report.CutShort = true;
                Add(report.Missing, "the global data");
                continue;
            }
            const std::uint32_t size = ReadBigEndian32(bytes, n, T + 4);
            if (!GlobalSizeTaken(size)) continue;
            // Measured against the fixed GlobalSize that PcgTakeGlobal will cut, not against the
            // size in the header, which may be any of the four accepted values.
            if (left - GlobalHeaderSize < GlobalSize) {
                // The block the file should hold is not all there.
                report.CutShort = true;
                Add(report.Missing, "the global data");
                continue;
            }
            if (image) {
                image->GlobalPos = T + GlobalHeaderSize;
                image->GlobalPresent = true;
            }
            // Capped at the end of the file, since the header's size can be larger than the
            // GlobalSize bytes just checked.
            takenEnd = t0 + GlobalHeaderSize + Span(1, size, left - GlobalHeaderSize);
            continue;
        }
        if (left < BankHeaderSize) {
            // The chunk's header is cut by the end of the file.
            report.CutShort = true;
            Add(report.Missing, tag == Tag::MBK1   ? "the MOSS program bank"
                                : tag == Tag::CBK1 ? "a combination bank"
                                : tag == Tag::DBK1 ? "a drum kit bank"
                                                   : "a program bank");
            continue;
        }
        const std::uint32_t chunkSize = ReadBigEndian32(bytes, n, T + 4);
        const std::uint32_t count = ReadBigEndian32(bytes, n, T + 8);
        const std::uint32_t size = ReadBigEndian32(bytes, n, T + 12);
        const std::uint32_t id = ReadBigEndian32(bytes, n, T + 16);
        int slot = -1;
        switch (tag) {
            case Tag::PBK1: slot = ChunkSlot(id, 5); break;
            // The MOSS bank has one fixed slot; its id is stored later but does not choose the
            // slot.
            case Tag::MBK1: slot = MossBankIndex; break;
            case Tag::CBK1: slot = ChunkSlot(id, 6); break;
            // Kits of another size are passed over, as no conversion exists for them here. This is
            // also why the image keeps no item size for drum kits.
            case Tag::DBK1: slot = size == DrumKitSize ? ChunkSlot(id, 6) : -1; break;
            default: break;
        }
        // takenEnd is not moved for a chunk passed over, so tags within its bytes can still be
        // found.
        if (slot < 0) continue;
        // Where the chunk ends: by its own size field; where that field is no
        // use, by its count and item size; a chunk that runs past the end of a
        // file the container does not vouch for is cut short.
        const std::uint64_t room = left - BankHeaderSize;
        // The size field counts what follows the tag and itself, so it must cover at least the
        // other 12 header bytes to be believed. The 8 bytes before are then added to reach the
        // chunk's full length.
        const std::uint64_t declared = chunkSize >= BankHeaderSize - 8 ? 8 + std::uint64_t{chunkSize} : 0;
        // Two 32-bit numbers multiplied in 64 bits cannot overflow, so the limit never shortens
        // this product.
        const std::uint64_t counted = Span(count, size, ~std::uint64_t{0});
        bool cut = false;
        std::uint64_t end = n;
        // For 128 programs of 812 bytes the field holds 12 + 103936 = 103948, and the chunk ends
        // 103956 bytes after its tag. The order of these cases matters: count and item size are
        // tried only when the field is useless, or overshoots a file its container calls whole. A
        // cut chunk keeps its end at the end of the file.
        if (declared != 0 && declared <= left) end = t0 + declared;
        else if (declared != 0 && !fileWhole) cut = true;
        else if (counted <= room) end = t0 + BankHeaderSize + counted;
        else cut = true;
        // Cannot go below 0: each branch above leaves the end at least a whole header after the
        // tag.
        const std::uint64_t span = end - t0 - BankHeaderSize;
        const std::uint64_t fit = size == 0 ? 0 : span / size;
        const std::string name = ChunkName(tag, slot);
        bool taken = true;
        if (cut) {
            report.CutShort = true;
            Add(report.Missing, "the rest of " + LowerFirst(name));
        } else if (count > 0 && fit == 0) {
            Add(report.Problems, name + ": its item size does not fit its chunk");
            taken = false;
        } else if (count > fit) {
            // Only reported: the bank is still taken, with the whole items that fit.
            Add(report.Problems, name + ": its item count does not fit its chunk");
        }
        // Set before the test below, so that a refused chunk's bytes are not searched for tags
        // either.
        takenEnd = end;
        if (!taken) continue;
        const std::size_t s = static_cast<std::size_t>(slot);
        // A later chunk for the same slot replaces all the fields of an earlier one.
        if (image) {
            const std::uint64_t dataPos = T + BankHeaderSize;
            if (tag == Tag::PBK1 || tag == Tag::MBK1) {
                image->PrgItemSize[s] = size;
                image->PrgCount[s] = count;
                image->PrgDataPos[s] = dataPos;
                // `end` is 0-based and just past the chunk; plus 1 makes it 1-based like dataPos.
                // For the 128 programs above, in a chunk at the very start, that is 21 up to
                // 103957, a difference of 103936 bytes.
                image->PrgDataEnd[s] = end + 1;
                image->PrgCut[s] = cut;
                image->PrgPresent[s] = true;
                image->PrgBankId[s] = id;
            } else if (tag == Tag::CBK1) {
                image->CmbItemSize[s] = size;
                image->CmbCount[s] = count;
                image->CmbDataPos[s] = dataPos;
                image->CmbDataEnd[s] = end + 1;
                image->CmbCut[s] = cut;
                image->CmbPresent[s] = true;
                image->CmbBankId[s] = id;
            } else {
                image->DrmCount[s] = count;
                image->DrmDataPos[s] = dataPos;
                image->DrmDataEnd[s] = end + 1;
                image->DrmCut[s] = cut;
                image->DrmPresent[s] = true;
                image->DrmBankId[s] = id;
            }
        }
        // Counted without an image too, as the dry run in AcceptedPcgModel depends on it. Global
        // data do not count, so a file with nothing else is refused.
        ++report.BankChunks;
    }
    static const char* const rest[] = {nullptr, "the rest of the program banks", "the rest of the combination banks",
                                       "the rest of the drum kits"};
    // Containers come last, so the banks named one by one stand before the general phrases, and
    // the whole-file text can tell whether anything was named before it.
    for (int k = 1; k < 4; ++k)
        if (containerCut[k]) Add(report.Missing, rest[k]);
    if (containerCut[0]) Add(report.Missing, report.Missing.empty() ? "the rest of the file" : "what follows them");
    return report;
}

}  // namespace

std::string PcgScanMessage(const PcgScanReport& report) {
    std::string out;
    for (const std::string& p : report.Problems) out += (out.empty() ? "" : "\r\n") + p + ".";
    if (report.CutShort) {
        std::string missing;
        for (std::size_t k = 0; k < report.Missing.size(); ++k) {
            const bool last = k + 1 == report.Missing.size();
            // Three entries a, b, c become "a, b and c".
            missing += (k == 0 ? "" : last ? " and " : ", ") + report.Missing[k];
        }
        if (missing.empty()) missing = "the items that lie past its end";
        out += (out.empty() ? "" : "\r\n") + std::string(PcgCutShortMessage) + missing + ".";
    }
    return out;
}

// Scans only: the item tables stay empty until PcgSplitItems is called with the same bytes.
// Nothing is refused here, and the findings are left to the caller in the report.
PcgScanReport PcgChunkScan(PcgImage& image, const Bytes& data) {
    ClearPcgImage(image);
    image.FileData = data;
    return ScanChunks(data.data(), data.size(), &image);
}

// A slot without a bank is left untouched, so old items vanish through ClearPcgImage, not here.
// The file's item count is not asked: positions past the chunk's last whole item come out empty.
void PcgCutPrograms(PcgImage& image, std::size_t s, const PcgFileBytes& data, const BankSet& working) {
    if (s >= PcgSlotCount || !image.PrgPresent[s]) return;
    const std::uint64_t size = image.PrgItemSize[s];
    // Items already in this instrument's layout (812, 876) share the file's bytes.
    const bool asTheyAre = size == PcmProgramSize || size == MossProgramSize;
    for (int k = 0; k < PcgItemsCut; ++k) {
        PcgItem& out = image.PrgItems[s][static_cast<std::size_t>(k)];
        // Emptied first, so a length that cannot be converted leaves no item of an earlier cut
        // behind.
        out.clear();
        if (!ProgramLengthConverts(size)) continue;
        const auto n = static_cast<std::uint64_t>(k);
        if (asTheyAre) out = ChunkItemShared(data, image.PrgDataPos[s], image.PrgDataEnd[s], size, n);
        else out = ConvertPcgProgram(ChunkItem(data, image.PrgDataPos[s], image.PrgDataEnd[s], size, n), working);
    }
}

void PcgCutCombis(PcgImage& image, std::size_t s, const PcgFileBytes& data, const BankSet& working) {
    if (s >= PcgSlotCount || !image.CmbPresent[s]) return;
    const std::uint64_t size = image.CmbItemSize[s];
    for (int k = 0; k < PcgItemsCut; ++k) {
        PcgItem& out = image.CmbItems[s][static_cast<std::size_t>(k)];
        out.clear();
        if (!CombiLengthConverts(size)) continue;
        const auto n = static_cast<std::uint64_t>(k);
        // Only the full length can share the file's bytes; the 996 and 448 byte forms need bytes
        // the file does not have, so they become items of their own.
        if (size == CombiSize) out = ChunkItemShared(data, image.CmbDataPos[s], image.CmbDataEnd[s], size, n);
        else out = ConvertPcgCombi(ChunkItem(data, image.CmbDataPos[s], image.CmbDataEnd[s], size, n), working);
    }
}

std::uint64_t PcgChunkItems(std::uint64_t dataPos, std::uint64_t dataEnd, std::uint64_t size) {
    if (dataPos == 0 || dataEnd < dataPos || size == 0) return 0;
    // Rounds down, so a last item cut in the middle is not counted: (103957 - 21) / 812 = 128, and
    // with one byte less 127.
    return (dataEnd - dataPos) / size;
}

std::uint64_t PcgHeldKits(const PcgImage& image, std::size_t slot) {
    if (slot >= PcgSlotCount || !image.DrmPresent[slot]) return 0;
    // The smaller of what the header claims and what the chunk holds whole, so neither a false
    // count nor a cut chunk leads past the data.
    return std::min<std::uint64_t>(image.DrmCount[slot],
                                   PcgChunkItems(image.DrmDataPos[slot], image.DrmDataEnd[slot], DrumKitSize));
}

// Packs the kits of all slots into one list in slot order; where one bank ends and the next begins
// is not kept. Kits beyond PcgMaxKits are dropped. The result tells whether a drum kit chunk was
// cut.
bool PcgCutKits(PcgImage& image, const PcgFileBytes& data) {
    bool cutShort = false;
    image.KitCount = 0;
    for (PcgItem& kit : image.Kits) kit.clear();
    for (std::size_t s = 0; s < PcgSlotCount; ++s) {
        if (!image.DrmPresent[s]) continue;
        cutShort = cutShort || image.DrmCut[s];
        const std::uint64_t count = PcgHeldKits(image, s);
        for (std::uint64_t k = 0; k < count && image.KitCount < PcgMaxKits; ++k) {
            PcgItem kit = WholePieceShared(data, image.DrmDataPos[s] + DrumKitSize * k, DrumKitSize);
            if (kit.empty()) break;
            image.Kits[static_cast<std::size_t>(image.KitCount++)] = std::move(kit);
        }
    }
    return cutShort;
}

void PcgTakeGlobal(PcgImage& image, const PcgFileBytes& data) {
    image.GlobalData.clear();
    // The block is copied, unlike the items, and is empty when the file cannot supply all
    // GlobalSize bytes.
    if (image.GlobalPresent) image.GlobalData = WholePiece(data, image.GlobalPos, GlobalSize);
}

// Needs the slot fields ScanChunks filled from these same bytes. The result speaks for the drum
// kits only; BuildPcgImage takes CutShort from the scan report instead.
bool PcgSplitItems(PcgImage& image, const PcgFileBytes& data, const BankSet& working) {
    for (std::size_t s = 0; s < PcgSlotCount; ++s) {
        PcgCutPrograms(image, s, data, working);
        PcgCutCombis(image, s, data, working);
    }
    const bool cutShort = PcgCutKits(image, data);
    PcgTakeGlobal(image, data);
    return cutShort;
}

namespace {

// The file's model code when the file is taken; else its message is shown and -1 returned.
template <class Data>
int AcceptedPcgModel(const Data& data, const MessageSink& showMessage) {
    const int code = data.size() < ModelBytePos ? -1 : data.at(ModelBytePos);
    // The cheap model test comes first, so the scan is skipped for a file of another model. With
    // no image given, the scan changes nothing outside its report.
    if ((code != PcgModelKarma && code != PcgModelTriton) || ScanChunks(data.data(), data.size(), nullptr).BankChunks == 0) {
        if (showMessage) showMessage(PcgNotValidMessage);
        return -1;
    }
    return code;
}

// The image built of a taken file, whose bytes it keeps as they are handed over.
void BuildPcgImage(PcgImage& image, int code, PcgFileBytes&& data, const BankSet& working,
                   const MessageSink& showMessage) {
    // The code was accepted before, so this shows no message and merely sets GlobalSize.
    CheckPcgModelByte(image, code, showMessage);
    ClearPcgImage(image);
    // Must follow the clearing, which empties FileData, and come before the scan and the cut, so
    // that shared items hold on to the very bytes the image keeps.
    image.FileData = std::move(data);
    const PcgScanReport report = ScanChunks(image.FileData.data(), image.FileData.size(), &image);
    image.CutShort = report.CutShort;
    PcgSplitItems(image, image.FileData, working);
    image.CurBank = 0;
    // Cut or odd banks do not refuse the file: the user is told once the image is complete, and
    // opening still succeeds.
    const std::string message = PcgScanMessage(report);
    if (!message.empty() && showMessage) showMessage(message);
}

}  // namespace

bool OpenPcgData(PcgImage& image, const Bytes& data, const BankSet& working, const MessageSink& showMessage) {
    // Everything that refuses the file is decided before the image is touched.
    const int code = AcceptedPcgModel(data, showMessage);
    if (code < 0) return false;
    BuildPcgImage(image, code, PcgFileBytes(data), working, showMessage);
    return true;
}

// The caller's bytes are moved from only after the file is accepted; on a refusal they are still
// intact.
bool OpenPcgData(PcgImage& image, Bytes&& data, const BankSet& working, const MessageSink& showMessage) {
    const int code = AcceptedPcgModel(data, showMessage);
    if (code < 0) return false;
    BuildPcgImage(image, code, PcgFileBytes(std::move(data)), working, showMessage);
    return true;
}

bool OpenPcgData(PcgImage& image, PcgFileBytes&& data, const BankSet& working, const MessageSink& showMessage) {
    const int code = AcceptedPcgModel(data, showMessage);
    if (code < 0) return false;
    BuildPcgImage(image, code, std::move(data), working, showMessage);
    return true;
}

// Brings a program to 812 bytes, or 876 for MOSS. The two shorter pairs keep the same difference
// of 64 bytes at the end, so one splice serves both members of a pair. An unknown length gives
// empty bytes.
Bytes ConvertPcgProgram(Bytes item, const BankSet& working) {
    switch (item.size()) {
        case 812:
        case 876:
            return item;
        case 540:
        case 604: {
            const bool moss = item.size() == 604;
            const Bytes t = moss ? TemplateProgram(working, MossBankIndex, MossProgramSize, InitialMossPrg)
                                 : TemplateProgram(working, 0, PcmProgramSize, InitialPcmPrg);
            // Item bytes 194..204 are dropped and the template fills 194..476, so item byte 205
            // lands on 477. The sum for 540 is 193 + 283 + 336 = 812.
            Bytes out = item.mid(1, 193);
            out.append(t.mid(194, 283));
            out.append(item.from(205));
            return out;
        }
        case 804:
        case 868: {
            // Nothing is dropped here; 2 and 6 filler bytes open the gaps. Item byte 372 moves to
            // 374 and 469 to 477, and 804 + 8 = 812.
            Bytes out = item.mid(1, 371);
            out.append(Zero2);
            out.append(item.mid(372, 97));
            out.append(Gap6);
            out.append(item.from(469));
            return out;
        }
        default:
            return {};
    }
}

Bytes ConvertPcgCombi(Bytes item, const BankSet& working) {
    if (item.size() == CombiSize) return item;
    if (item.size() == 996) {
        // The fillers add 2 + 4 x 6 + 2 = 28 bytes, which brings 996 to 1024. The positions noted
        // beside the lines are those in the result.
        Bytes out = item.mid(1, 371);
        out.append(Zero2);
        out.append(item.mid(372, 97));  // 374..470
        out.append(Gap6);               // 471..476
        out.append(item.mid(469, 98));  // 477..574
        out.append(Gap6);
        out.append(item.mid(567, 98));  // 581..678
        out.append(Gap6);
        out.append(item.mid(665, 98));  // 685..782
        out.append(Gap6);
        out.append(item.mid(763, 10));  // 789..798
        out.append(Zero2);
        out.append(item.mid(773, 224));  // 801..1024
        return out;
    }
    if (item.size() == 448) {
        // The short form lacks most of a combination, so a full one is the base and the parts the
        // item has are written over it. Positions 194..788 stay the template's, and item bytes
        // 194..214 are not used.
        const Bytes& f = working.CmbData[static_cast<std::size_t>(MossBankIndex)][0];
        Bytes out = f.size() == CombiSize ? f : InitialCmb();
        out.put(1, item.mid(1, 193));
        out.put(789, item.mid(215, 10));
        out.put(799, Zero2);
        out.put(801, item.mid(225, 224));
        return out;
    }
    return {};
}

// Ids 0x20000 to 0x20007 give 7 to 14, so 6 is never returned. An unknown id gives 0, just as bank
// id 0 does. ChunkSlot counts the same expansion ids from 6, so the two kinds of slot must not be
// mixed.
int PcgBankSlot(std::uint32_t bankId) {
    if (bankId <= 5) return static_cast<int>(bankId);
    if (bankId >= ExpansionIdBase && bankId <= ExpansionIdBase + 7) return static_cast<int>(bankId - ExpansionIdBase) + 7;
    return 0;
}

std::string PcgBankLetter(int slot) {
    if (slot >= 0 && slot <= 5) return std::string(1, static_cast<char>('A' + slot));
    // 72 is the letter H, so 7 is H and 20 is U. Slot 6 belongs to no letter in this numbering and
    // gives an empty text.
    if (slot >= 7 && slot <= 20) return std::string(1, static_cast<char>(72 + slot - 7));
    return {};
}

namespace {
bool CurBankValid(const PcgImage& image) { return image.CurBank >= 0 && image.CurBank < PcgSlotCount; }
}  // namespace

// `n` is 0-based within the current bank. A bad index, an absent bank and an item the file did not
// hold all give empty bytes, so the caller cannot tell them apart.
Bytes PcgProgramItem(const PcgImage& image, int n) {
    if (!CurBankValid(image) || n < 0 || n >= PcgItemSlots) return {};
    const std::size_t s = static_cast<std::size_t>(image.CurBank);
    return image.PrgPresent[s] ? image.PrgItems[s][static_cast<std::size_t>(n)].bytes() : Bytes{};
}

Bytes PcgCombiItem(const PcgImage& image, int n) {
    if (!CurBankValid(image) || n < 0 || n >= PcgItemSlots) return {};
    const std::size_t s = static_cast<std::size_t>(image.CurBank);
    return image.CmbPresent[s] ? image.CmbItems[s][static_cast<std::size_t>(n)].bytes() : Bytes{};
}

Bytes PcgKitItem(const PcgImage& image, int n) {
    // KitCount is the real bound, as the places after it are empty; the current bank plays no
    // part, since the kits form one list.
    if (n < 0 || n >= image.KitCount || n >= PcgMaxKits) return {};
    return image.Kits[static_cast<std::size_t>(n)].bytes();
}

bool PcgPartPresent(const PcgImage& image, int kind) {
    // Slot 0 merely keeps the index in range when CurBank is not; the cases that use it test
    // CurBank again and answer false.
    const std::size_t s = CurBankValid(image) ? static_cast<std::size_t>(image.CurBank) : 0;
    switch (kind) {
        // Positions are 1-based, so 0 can stand for no such chunk.
        case FileKind::SaveProgramBank: return CurBankValid(image) && image.PrgDataPos[s] != 0;
        case FileKind::SaveCombiBank: return CurBankValid(image) && image.CmbDataPos[s] != 0;
        case FileKind::SaveGlobal: return image.GlobalPos != 0;
        case FileKind::SaveUserGEBank: return image.PatDataPos[0] != 0;  // 22: a pattern bank here
        case FileKind::SaveDrumKitBank: return image.DrmDataPos[0] != 0;
        case FileKind::SavePcg: return !image.FileData.empty();
        case FileKind::SysexForm: return false;
        // Kinds that need nothing from the image pass, and PcgPartMessage has no text for them.
        default: return true;
    }
}

std::string PcgPartMessage(const PcgImage& image, int kind) {
    const std::string letter(1, static_cast<char>(65 + image.CurBank));
    switch (kind) {
        case FileKind::SaveProgramBank: return "There is no Program Bank " + letter + " in current PCG!";
        case FileKind::SaveCombiBank: return "There is no Combination Bank " + letter + " in  current PCG!";
        case FileKind::SaveGlobal: return "There is no -Globals- Data in current PCG!";
        case FileKind::SaveUserGEBank: return "There is no Arp Data in current PCG!";
        case FileKind::SaveDrumKitBank: return "There is no Drumkit Data in current PCG!";
        case FileKind::SavePcg: return "There is no PCG File Loaded!";
        case FileKind::SysexForm: return "SYX format is not supported right now in PCG Manager!";
        default: return {};
    }
}

// 0 means the part can be used; -1 means it cannot, and the user has been told if a sink was
// given.
int PcgPartCheck(const PcgImage& image, int kind, const MessageSink& showMessage) {
    if (PcgPartPresent(image, kind)) return 0;
    if (showMessage) showMessage(PcgPartMessage(image, kind));
    return -1;
}

}  // namespace velmoray

#pragma once
// Korg PCG files (this instrument's and Triton instruments') read into a PcgImage:
// the file's bytes, the bank chunks found in them, and their items cut out and
// converted to this instrument's layouts (812-byte programs, 876-byte MOSS
// programs, 1024-byte combinations, 4112-byte drum kits, the 850-byte global block).
// An item already in this instrument's layout shares the file's bytes (pcg_file_bytes.h).
//
// The file: byte 5 is the model byte (5Dh this instrument, 50h Triton); chunks
// start anywhere with a 4-character tag; every number is 32-bit big-endian.
//
//   bank chunk (PBK1 programs, MBK1 MOSS programs, CBK1 combinations, DBK1 kits):
//     T tag, T+4 (not read), T+8 item count, T+12 item size, T+16 bank id, T+20 items
//   global chunk GLB1: T+4 size (850, 870, 856 or 876 taken), T+8 the data
//   ABK1 (patterns) is found and ignored.
//
// Bank slots 0..22 (programs, combinations and kits apart):
//   PBK1     id 0..4: the id; id 5 and up: the id's last byte + 6 (20000h..20006h: 6..12, H..N)
//   MBK1     always 5 (bank F)
//   CBK1     id 0..5: the id (a combination chunk of id 5 is bank F); above: last byte + 6
//   DBK1     id 0..5: the id; above: last byte + 6; taken only with item size 4112
// A chunk whose slot would lie beyond 22 is not taken; a later chunk on the same
// slot replaces the earlier one.
//
// The reading is guarded against whatever the file holds:
//   - Chunks are taken in file order; a tag inside the header or data of a chunk
//     already taken (a "PBK1" in a program name) is no chunk.
//   - A chunk whose header (20 bytes, GLB1 8) does not lie in the file is skipped.
//   - A chunk ends where its own size field (T+4, the bytes after it) says; where
//     that field is no use, after count x item size. Up to 128 items are cut from
//     the chunk's own data, whatever the count says; an item the chunk does not
//     hold whole stays empty, as does an item of a length without a conversion.
//     A count larger than the chunk holds is told ("Program bank A: its item
//     count does not fit its chunk"); an item size no item fits in leaves the
//     bank absent and is told. The scan goes on after the chunk's end either way.
//     Kits are taken whole only, as many as the count says and the chunk holds,
//     at most 513.
//   - The containers PCG1 (the whole file), PRG1, CMB1 and DKT1 say by their size
//     field where they end: a file that ends before, or a chunk that runs past the
//     end of the file, is cut short. It opens with what it holds, and the user is
//     told once what is missing.
//   - A file with a model byte other than 5Dh or 50h, shorter than 5 bytes, or
//     without any bank chunk (PBK1, MBK1, CBK1, DBK1) is refused with "This is not
//     valid Triton/Karma PCG File!" and the image stays as it was.
// Numbers from the file are held in 64 bits; nothing is allocated at a size the
// file merely names.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bankmanager/bank_set_parts.h"
#include "bankmanager/pcg_file_bytes.h"
#include "core/app_state.h"
#include "core/bytes.h"

namespace velmoray {

inline constexpr int PcgSlotCount = 23;       // bank slots 0..22
inline constexpr int PcgItemSlots = 129;      // items 0..128; 0..127 are filled
inline constexpr int PcgItemsCut = 128;
inline constexpr int PcgMaxKits = 513;        // kits 0..512
inline constexpr int PcgImageCount = 16;
inline constexpr std::uint8_t PcgModelKarma = 0x5D;
inline constexpr std::uint8_t PcgModelTriton = 0x50;
// The largest PCG file read. The chunks the reader takes add up to about 7.7 MB
// (23 program and combination slots of 128 items at the longest lengths, 513
// kits, the global chunk); twice that leaves room for the pattern banks and
// containers it passes over. A larger file is refused before it is read.
inline constexpr std::uintmax_t MaxPcgFileSize = 16u * 1024u * 1024u;

inline constexpr const char* PcgNotValidMessage = "This is not valid Triton/Karma PCG File!";
// The start of the message for a file cut short; the parts missing follow.
inline constexpr const char* PcgCutShortMessage = "This PCG file is cut short; missing: ";

template <typename T>
using PcgSlots = std::array<T, PcgSlotCount>;

// One open PCG file. Positions are 1-based byte positions in FileData, 0 for none.
struct PcgImage {
    PcgFileBytes FileData;

    PcgSlots<std::uint64_t> PrgDataPos{};
    PcgSlots<bool> PrgPresent{};
    PcgSlots<std::uint32_t> PrgBankId{};
    PcgSlots<std::uint32_t> PrgCount{};
    PcgSlots<std::uint32_t> PrgItemSize{};
    PcgSlots<std::uint64_t> PrgDataEnd{};  // the position after the chunk's data
    PcgSlots<bool> PrgCut{};               // the chunk runs past the end of the file
    std::vector<std::vector<PcgItem>> PrgItems =
        std::vector<std::vector<PcgItem>>(PcgSlotCount, std::vector<PcgItem>(PcgItemSlots));

    PcgSlots<std::uint64_t> CmbDataPos{};
    PcgSlots<bool> CmbPresent{};
    PcgSlots<std::uint32_t> CmbBankId{};
    PcgSlots<std::uint32_t> CmbCount{};
    PcgSlots<std::uint32_t> CmbItemSize{};
    PcgSlots<std::uint64_t> CmbDataEnd{};
    PcgSlots<bool> CmbCut{};
    std::vector<std::vector<PcgItem>> CmbItems =
        std::vector<std::vector<PcgItem>>(PcgSlotCount, std::vector<PcgItem>(PcgItemSlots));

    // The kits of all present drum slots, slot 0 first, each slot's kits in file order.
    std::vector<PcgItem> Kits = std::vector<PcgItem>(PcgMaxKits);
    int KitCount = 0;
    PcgSlots<std::uint64_t> DrmDataPos{};
    PcgSlots<bool> DrmPresent{};
    PcgSlots<std::uint32_t> DrmBankId{};
    PcgSlots<std::uint32_t> DrmCount{};
    PcgSlots<std::uint64_t> DrmDataEnd{};
    PcgSlots<bool> DrmCut{};

    // Pattern banks are never taken, so none is ever present.
    PcgSlots<std::uint64_t> PatDataPos{};
    PcgSlots<bool> PatPresent{};

    bool CutShort = false;       // the file ends before what its chunks or containers say

    Bytes GlobalData;            // 850 bytes, or empty
    std::size_t GlobalSize = 0;  // the length of the block taken: 850 once a model byte is accepted
    std::uint64_t GlobalPos = 0;
    bool GlobalPresent = false;

    // PcgCurBank: the bank slot selected in the PCG Manager; the item accessors and
    // the presence checks work on it.
    int CurBank = 0;

    friend bool operator==(const PcgImage&, const PcgImage&) = default;
};

// The PCG Manager's images; PcgCurImage is always 0.
struct PcgImages {
    std::array<PcgImage, PcgImageCount> Images{};
    int CurImage = 0;
    // The memory of a file no image holds any more, for the next file opened.
    PcgFileMemory Memory;
    PcgImage& Current() { return Images[static_cast<std::size_t>(CurImage)]; }
};

// What the chunk scan found.
struct PcgScanReport {
    int BankChunks = 0;     // PBK1, MBK1, CBK1 and DBK1 chunks taken
    bool CutShort = false;  // a chunk or container runs past the end of the file
    std::vector<std::string> Missing;   // what the cut leaves out, by name
    std::vector<std::string> Problems;  // chunks whose count or item size does not fit them
};
// The one message for a scan's problems and cut ("" when there is none).
std::string PcgScanMessage(const PcgScanReport& report);

// Builds the image from the bytes of a whole PCG file and selects bank slot 0.
// `working` gives the templates of the conversions (its programs A000 and F000
// and combination F000, as they are now). False when the file was refused; the
// image is then as it was. Messages go to `showMessage`.
bool OpenPcgData(PcgImage& image, const Bytes& data, const BankSet& working, const MessageSink& showMessage);
// The same for bytes read for the image alone: it keeps them as they are, uncopied
// (a refused file leaves them with the caller).
bool OpenPcgData(PcgImage& image, Bytes&& data, const BankSet& working, const MessageSink& showMessage);
// The same for a file read with PcgFileBytes::ReadFile.
bool OpenPcgData(PcgImage& image, PcgFileBytes&& data, const BankSet& working, const MessageSink& showMessage);
// `code` (byte 5) when it is 5Dh or 50h, setting GlobalSize to 850; otherwise
// shows "This is not valid Triton/Karma PCG File!" and returns 0.
int CheckPcgModelByte(PcgImage& image, int code, const MessageSink& showMessage);
// Empties the image: no file, no slot present, no kits, no global block.
void ClearPcgImage(PcgImage& image);
// Clears the image, keeps `data` as FileData and fills the slot fields.
PcgScanReport PcgChunkScan(PcgImage& image, const Bytes& data);
// Cuts and converts the items of every present slot and takes the global block.
// True when a present slot's kits run past the end of `data`.
bool PcgSplitItems(PcgImage& image, const PcgFileBytes& data, const BankSet& working);
// The pieces of PcgSplitItems, also used when bytes are written into FileData:
// the 128 items of one slot's program or combination chunk cut and converted
// again (nothing for a slot without one); every kit of the present drum slots
// cut again (true when they run past the end); the global block taken again.
void PcgCutPrograms(PcgImage& image, std::size_t slot, const PcgFileBytes& data, const BankSet& working);
void PcgCutCombis(PcgImage& image, std::size_t slot, const PcgFileBytes& data, const BankSet& working);
bool PcgCutKits(PcgImage& image, const PcgFileBytes& data);
// Whole items of `size` bytes in a chunk's data (from `dataPos` up to, not
// including, `dataEnd`).
std::uint64_t PcgChunkItems(std::uint64_t dataPos, std::uint64_t dataEnd, std::uint64_t size);
// The kits a drum slot's chunk really holds: its count, bounded by its data.
std::uint64_t PcgHeldKits(const PcgImage& image, std::size_t slot);
void PcgTakeGlobal(PcgImage& image, const PcgFileBytes& data);

// A program item in this instrument's layout, by its length: 812 and 876 as they
// are; 540 (Triton) and 604 take their KARMA area from program A000 / F000 of
// `working`; 804 and 868 (earlier layouts) get their missing fields; any other
// length gives empty.
Bytes ConvertPcgProgram(Bytes item, const BankSet& working);
// A combination item: 1024 as it is; 996 (earlier layout) gets its missing
// fields; 448 (Triton) takes its KARMA data from combination F000 of `working`;
// any other length gives empty.
Bytes ConvertPcgCombi(Bytes item, const BankSet& working);

// b1 x 16777216 + b2 x 65536 + b3 x 256 + b4 of the four bytes from `pos`
// (a byte past the end reads 0).
std::uint32_t ReadBigEndian32(const Bytes& data, std::uint64_t pos);

// The bank of a chunk's id as the contents list names it: ids 0..5 give 0..5,
// 20000h..20007h give 7..14, any other 0. The letter of such a slot: 0..5 "A".."F",
// 7..20 "H".."U", any other nothing. (Not the slot numbering of the scan.)
int PcgBankSlot(std::uint32_t bankId);
std::string PcgBankLetter(int slot);

// Items of the current bank slot: empty when the slot holds no such chunk.
Bytes PcgProgramItem(const PcgImage& image, int n);
Bytes PcgCombiItem(const PcgImage& image, int n);
// Kit n of all kits taken.
Bytes PcgKitItem(const PcgImage& image, int n);

// Whether a part is in the image, by file kind:
//   6 the current slot's program bank, 8 its combination bank, 18 the global
//   data, 22 a pattern bank (never), 28 the drum kits (drum slot 0 holds a chunk),
//   32 a PCG file, 100 the system-exclusive form of a drum kit bank (never);
//   any other kind is always there.
bool PcgPartPresent(const PcgImage& image, int kind);
// 0 when the part is there; otherwise shows its message and returns -1.
int PcgPartCheck(const PcgImage& image, int kind, const MessageSink& showMessage);
std::string PcgPartMessage(const PcgImage& image, int kind);

}  // namespace velmoray

#pragma once
// The combination being edited, held as named blocks (`CmbRec`), and the two
// conversions between it and the packed 1024-byte combination the instrument
// sends and stores.
//
// Packed layout (positions from 1): name 1..16; insert effects 17, 41, 65, 89,
// 113 (24 bytes each); master effects 137 and 157 (20); effect common 177 (4);
// master EQ 181 (12); KARMA switches 193 (38); KARMA common 231 (142); KARMA
// modules A..D 373, 477, 581, 685 (104); common block 789 (10) and two zero
// bytes; timbres 1..8 at 801 + 28 x (n - 1) (28 bytes).

#include <array>
#include <cstddef>
#include <string>

#include "core/bytes.h"

namespace velmoray {

inline constexpr std::size_t CmbNameSize = 16;
inline constexpr std::size_t CmbIFXSize = 24;
inline constexpr std::size_t CmbMFXSize = 20;
inline constexpr std::size_t CmbMFXCommonSize = 4;
inline constexpr std::size_t CmbMasterEQSize = 12;
inline constexpr std::size_t CmbKarmaSwitchSize = 38;
inline constexpr std::size_t CmbKarmaCommonSize = 142;
inline constexpr std::size_t CmbKarmaModuleSize = 104;
inline constexpr std::size_t CmbCommonSize = 10;
inline constexpr std::size_t TimbreSize = 28;
inline constexpr int TimbreCount = 8;
inline constexpr int CmbModuleCount = 4;
inline constexpr int CmbFXSlotCount = 7;  // 0..4 insert effects, 5 and 6 master effects

// Packed positions of the blocks.
inline constexpr std::size_t CmbMFXCommonPos = 177;
inline constexpr std::size_t CmbMasterEQPos = 181;
inline constexpr std::size_t CmbKarmaSwitchPos = 193;
inline constexpr std::size_t CmbKarmaCommonPos = 231;
inline constexpr std::size_t CmbKarmaModulePos = 373;
inline constexpr std::size_t CmbCommonPos = 789;
inline constexpr std::size_t TimbrePos = 801;

// Every field is a byte string; an empty field means the record was never filled.
struct CombiRecord {
    Bytes Name;                                     // 16, Latin-1 bytes
    std::array<Bytes, CmbFXSlotCount> MFX;          // effect slots 0..6
    Bytes MFXCommon;                                // MFXCommonBlock
    Bytes MasterEQ;                                 // MasterEQBlock
    Bytes KarmaCommon;                              // KarmaCommonBlock
    std::array<Bytes, CmbModuleCount> KarmaModule;  // modules A..D
    Bytes KarmaSwitch;                              // KarmaSwitchBlock
    Bytes Common;                                   // CmbCommonBlock
    std::array<Bytes, TimbreCount> Timbre;          // TimbreBlocks 0..7

    friend bool operator==(const CombiRecord&, const CombiRecord&) = default;
};

// The blocks the combination editor panel is handed one by one.
enum class CombiBlock {
    Name,         // CP_Name_Par
    InsertFX,     // CP_InsertFX_Par(0..4)
    MasterFX1,    // CP_MasterFX1_Par
    MasterFX2,    // CP_MasterFX2_Par
    MasterFXO,    // CP_MasterFXO_Par (effect common)
    MasterEQ,     // CP_MasterEQ_Par
    KarmaSwitch,  // CP_Karma_Switch_Par
    KarmaCommon,  // CP_Karma_Common_Par
    KarmaModule,  // CP_Karma_Module_Par(0..3)
    Common,       // CP_Common_Par
    Channel,      // CP_Channel_Par(0..7), one timbre
};

// Length of a block, e.g. 24 for an insert effect.
std::size_t CombiBlockSize(CombiBlock block);
// The field of the record that holds a block; `index` is the insert slot
// (0..4), KARMA module (0..3) or timbre (0..7) and 0 otherwise. Null for a
// bad index.
Bytes* CombiBlockField(CombiRecord& record, CombiBlock block, int index);

// The packed combination built from the record. The fields are joined as they
// are: a complete record gives 1024 bytes, a record never filled gives only
// the two zero bytes after the common block. Callers that store or send the
// result refuse any length other than 1024.
Bytes GetCombiData(const CombiRecord& record);

// The name as the record holds it (16 Latin-1 bytes).
std::string CombiName(const CombiRecord& record);
// The category (0..15) is the low 4 bits of common byte 1; writing it keeps the
// high bits. A category outside 0..15, or a record without its common block,
// is refused (false).
int CombiCategory(const CombiRecord& record);
bool SetCombiCategory(CombiRecord& record, int category);

}  // namespace velmoray

#pragma once
// The program being edited, held as named blocks (`PrgRec`), with the packed
// position of every block.
//
// Packed layout (positions from 1): name 1..16; insert effects 17, 41, 65, 89,
// 113 (24 bytes each); master effects 137 and 157 (20); effect common 177 (4);
// master EQ 181 (12); KARMA switches 193 (38); KARMA common 231 (142); KARMA
// module 373 (104). A PCM program (812 bytes) goes on with its common block
// 477 (12), pitch EG 489 (14), the thirteen blocks of oscillator 1 from 503,
// the same blocks of oscillator 2 154 bytes later, and two end bytes 811..812.
// A MOSS program (876 bytes) holds its 400-byte MOSS block at 477..876 instead;
// that block lives with the MOSS editor (`CurMossBlock`), not in `PrgRec`.

#include <array>
#include <cstddef>
#include <map>

#include "core/bytes.h"
#include "core/par_pages.h"

namespace velmoray {

inline constexpr int PrgFXSlotCount = 7;  // 0..4 insert effects, 5 and 6 master effects
inline constexpr int PrgOscCount = 2;

inline constexpr std::size_t PrgNameSize = 16;
inline constexpr std::size_t PrgMFXCommonPos = 177;
inline constexpr std::size_t PrgMFXCommonSize = 4;
inline constexpr std::size_t PrgEQPos = 181;
inline constexpr std::size_t PrgEQSize = 12;
inline constexpr std::size_t PrgKarmaSwitchPos = 193;
inline constexpr std::size_t PrgKarmaSwitchSize = 38;
inline constexpr std::size_t PrgKarmaCommonPos = 231;
inline constexpr std::size_t PrgKarmaCommonSize = 142;
inline constexpr std::size_t PrgKarmaModulePos = 373;
inline constexpr std::size_t PrgKarmaModuleSize = 104;
inline constexpr std::size_t PrgCommonPos = 477;
inline constexpr std::size_t PrgCommonSize = 12;
inline constexpr std::size_t PrgPitchEGPos = 489;
inline constexpr std::size_t PrgPitchEGSize = 14;
inline constexpr std::size_t PrgOscBase[PrgOscCount] = {503, 657};
inline constexpr std::size_t PrgOscStride = 154;
inline constexpr std::size_t PrgEndResPos = 811;
inline constexpr std::size_t PrgEndResSize = 2;
// Bytes 1..476: what a PCM and a MOSS program have in common.
inline constexpr std::size_t PrgSharedSize = 476;

// The thirteen blocks of one oscillator, in packed order. The PCM pages
// 2..14 (oscillator 1) and 15..27 (oscillator 2) follow the same order.
enum class OscBlock {
    Osc, LFO1, LFO2, Pitch, Filter, FilterA, FilterB, FilterEG, FilterKT, Amp, AmpEG, AmpKT, Output,
};
inline constexpr int OscBlockCount = 13;

// Offset from the oscillator's base and length of each block.
struct OscBlockPlace {
    std::size_t offset;
    std::size_t length;
};
inline constexpr std::array<OscBlockPlace, OscBlockCount> OscBlockPlaces = {{
    {0, 12}, {12, 10}, {22, 10}, {32, 24}, {56, 8}, {64, 15}, {79, 15},
    {94, 18}, {112, 4}, {116, 10}, {126, 18}, {144, 4}, {148, 6},
}};

// The oscillator (0 or 1) and block of a PCM page 2..27, and the page of a
// block of an oscillator.
constexpr int PrgPageOsc(int page) { return page >= PrgFirstOscPage + PrgOscPageStep ? 1 : 0; }
constexpr OscBlock PrgPageBlock(int page) { return static_cast<OscBlock>((page - PrgFirstOscPage) % PrgOscPageStep); }
constexpr int PrgOscPage(OscBlock block, int osc) {
    return PrgFirstOscPage + static_cast<int>(block) + PrgOscPageStep * osc;
}

// Every field is a byte string; an empty field means it was never filled (or
// that the program held is of the other kind).
struct ProgramRecord {
    Bytes Name;                               // 16, Latin-1 bytes
    std::array<Bytes, PrgFXSlotCount> FX;     // 0..4 insert slots (24), 5, 6 master effects (20)
    Bytes MFXCommon;                          // MFXCommonBlock
    Bytes EQ;                                 // MasterEQBlock
    Bytes KarmaSwitch;
    Bytes KarmaCommon;
    Bytes KarmaModule;
    // The PCM part.
    Bytes Common;                             // PrgCommonBlock
    Bytes PitchEG;                            // PitchEGBlock
    std::array<Bytes, 2> Osc;
    std::array<Bytes, 4> LFO;                 // index number x 2 + oscillator (number 0 LFO 1, 1 LFO 2)
    std::array<Bytes, 2> Pitch;
    std::array<Bytes, 2> Filter;
    std::array<Bytes, 4> FilterAB;            // index number x 2 + oscillator (number 0 filter A, 1 filter B)
    std::array<Bytes, 2> FilterEG;
    std::array<Bytes, 2> FilterKT;
    std::array<Bytes, 2> Amp;
    std::array<Bytes, 2> AmpEG;
    std::array<Bytes, 2> AmpKT;
    std::array<Bytes, 2> Output;
    Bytes EndRes;                             // two bytes, carried unchanged

    friend bool operator==(const ProgramRecord&, const ProgramRecord&) = default;
};

// The block `block` of oscillator `osc` (0 or 1).
Bytes& OscBlockOf(ProgramRecord& rec, OscBlock block, int osc);
const Bytes& OscBlockOf(const ProgramRecord& rec, OscBlock block, int osc);

// Empties every PCM field (common, pitch EG, oscillator and end blocks).
void ClearPcmPart(ProgramRecord& rec);

// The block that begins at packed position `start`: 477 the common block, 489
// the pitch EG, and the thirteen blocks of either oscillator (503, 515, ... 651
// and 657, 669, ... 805). Any other start (name, effects, EQ, KARMA, end
// block, or a position inside a block) has none: the empty text, and
// SetPrgBlock changes nothing and gives false. SetPrgBlock stores the text as
// given, whatever its length.
Bytes GetPrgBlock(const ProgramRecord& rec, std::size_t start);
bool SetPrgBlock(ProgramRecord& rec, std::size_t start, const Bytes& text);

// The block edit menu's clipboard: one byte string per block start.
using PrgBlockClipboard = std::map<std::size_t, Bytes>;

// After Copy put the block at `start` into the clipboard: the same block of
// the other oscillator gets it too; an LFO goes to both LFOs of both
// oscillators, a filter A or B to both filters of both oscillators. The
// common block and the pitch EG stay where they are.
void MirrorPrgBlock(PrgBlockClipboard& clipboard, std::size_t start);

}  // namespace velmoray

#pragma once
// The effect parameter catalogue: for each of the 103 effect types the rows
// that its 16 parameter bytes hold, where each row sits bit by bit, its
// caption, range, sign and formatter key. One table serves decoding a block,
// writing one changed parameter into it and refreshing the row that shows it.
//
// HOW TO ADD (OR FILL IN) AN EFFECT TYPE
// --------------------------------------
// Each type is one object `kEffectTypeNN` (NN = the type number, no leading
// zeros), declared below and defined exactly once in some .cpp file of this
// folder that includes this header (every .cpp here is picked up by the build).
// Types 1..19 live in types_001_009.cpp and types_010_019.cpp; those are the
// models to copy. A file may hold several types; split a file when it nears
// ~800 lines. The registry (catalogue.cpp) already points at every object.
//
//   namespace velmoray {
//   namespace {
//   using namespace mfxrows;                     // b(), rows' helpers
//   const MFXParamDef kRows8[] = {
//       //  idx caption    field               min  max  mod  key
//       {0,  "Type",     b(1),                 0,  11,   0, "WIDEHIGH"},
//       {2,  "Band 1",   b(3),               -36,  36, 256, "1/2dB"},
//       {4,  "Gain",     b(1, 1, 0) + b(2, 7, 4), -18, 18, 64, "dB"},
//       {5,  "Switch",   b(3, 2),              0,   1,   0, "OFFON"},
//       {9,  "WL",       b(10),                0, 100,   0, "D~W"},
//       {10, "WS",       b(11),                0,  31,   0, ""},
//       {11, "WA",       b(12),             -100, 100, 256, ""},
//   };
//   }  // namespace
//   const EffectTypeDef kEffectType8{8, kRows8};
//   }  // namespace velmoray
//
// Field notation maps one to one onto the tables of the instrument's effect
// types: `b5` is b(5), `b5[7:4]` is b(5, 7, 4), `b5[3]` is b(5, 3), and a field
// of several pieces is their sum, high piece first: `b9[1:0] + b10[7:4]` is
// b(9, 1, 0) + b(10, 7, 4); `b1[1:0] + b2 + b3[7:5]` is b(1, 1, 0) + b(2) + b(3, 7, 5).
// Range is the decimal min..max; mod is the sign modulus (2^field width) on a
// signed row and 0 on an unsigned one; key is the formatter key exactly as the
// table writes it ("" on "WS" and "WA" rows). A row whose range is kept as two
// five-character decimal numbers (e.g. "00010~00480") adds `true` after the key
// (MFXParamDef::longForm); it changes nothing in decoding or writing.
// Rows may be listed in any order; index gaps are simply absent.
//
// Per-type extras, only where the type has them:
//   - a tempo-sync flag: TempoSyncFlag{flag bit, {trigger rows}, {conditions}}
//       const EffectTypeDef kEffectType10{10, kRows10,
//           TempoSyncFlag{b(13, 6), {7, 8}, {{b(13, 5), 1}, {b(14), 39}}}};
//     The conditions are fields of the block read after the changed row has been
//     written; the flag becomes 1 when every condition holds, else 0. A type with
//     only a "BPM" row (no switch) lists one condition, e.g. {{b(6), 39}}.
//   - gap keys: the formatter key the row refresher uses for an index that has
//     no row, e.g. {GapRowKey{10, "RES5"}} as the fourth argument.
// Placeholders of types not yet transcribed are `EffectTypeDef{NN}` (no rows).
//
// The catalogue tests check every row of every type: widths, moduli, no shared
// bits, ranges inside fields (except the rows listed in the test as known to
// exceed them), and that writing one row never disturbs any other.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "core/bytes.h"
#include "core/model.h"

namespace velmoray {

inline constexpr int MFXTypeCount = LastFXType + 1;  // types 0..102
inline constexpr int MFXParamBytes = 16;              // parameters live in bytes 1..16
inline constexpr int MFXMaxRows = 24;                 // indexes 0..23

// One piece of a field: bits hi..lo of byte `byte` (1..16).
struct FieldPiece {
    std::uint8_t byte = 0;
    std::uint8_t hi = 7;
    std::uint8_t lo = 0;
    constexpr int width() const { return hi - lo + 1; }
};

// A field of one to three pieces, high piece first.
struct MFXField {
    std::array<FieldPiece, 3> pieces{};
    std::uint8_t count = 0;

    constexpr int width() const {
        int w = 0;
        for (int i = 0; i < count; ++i) w += pieces[i].width();
        return w;
    }
    constexpr std::span<const FieldPiece> list() const { return {pieces.data(), count}; }
};

// Appends the pieces of b to a (a is the higher part).
constexpr MFXField operator+(MFXField a, const MFXField& b) {
    for (int i = 0; i < b.count && a.count < 3; ++i) a.pieces[a.count++] = b.pieces[i];
    return a;
}

// Helpers for writing the type tables.
namespace mfxrows {
// b(N): the whole byte N.
constexpr MFXField b(int byte) {
    return MFXField{{FieldPiece{static_cast<std::uint8_t>(byte), 7, 0}}, 1};
}
// b(N, h, t): bits h..t of byte N.
constexpr MFXField b(int byte, int hi, int lo) {
    return MFXField{{FieldPiece{static_cast<std::uint8_t>(byte), static_cast<std::uint8_t>(hi),
                                static_cast<std::uint8_t>(lo)}},
                    1};
}
// b(N, k): bit k of byte N alone.
constexpr MFXField b(int byte, int bit) { return b(byte, bit, bit); }
}  // namespace mfxrows

enum class MFXRowKind : std::uint8_t {
    Ordinary,   // any other caption: a row of the window
    WetDry,     // "WL": the wet/dry balance
    WetSource,  // "WS": dynamic-modulation source of the balance
    WetAmount,  // "WA": dynamic-modulation amount of the balance
};

// One parameter row of an effect type.
struct MFXParamDef {
    int index = 0;             // 0..23: parameter number, window row
    const char* caption = "";  // label text, or "WL" / "WS" / "WA"
    MFXField field;
    int min = 0;
    int max = 0;
    int modulus = 0;           // 2^width on a signed row, 0 on an unsigned one
    const char* key = "";      // formatter key (wet/dry text key on a "WL" row)
    bool longForm = false;     // range kept as two five-character decimal numbers

    constexpr bool isSigned() const { return modulus != 0; }
    MFXRowKind kind() const;
};

// A condition of a tempo-sync flag: the field holds `value`.
struct SyncCondition {
    MFXField field;
    int value = 0;
};

// A bit that only the encoder writes, after a change of one of the trigger rows.
struct TempoSyncFlag {
    MFXField flag;                        // a single bit
    std::array<int, 3> triggers{-1, -1, -1};
    std::array<SyncCondition, 3> conditions{};
    int conditionCount = 0;

    constexpr TempoSyncFlag() = default;
    constexpr TempoSyncFlag(MFXField bit, std::initializer_list<int> rows,
                            std::initializer_list<SyncCondition> conds)
        : flag(bit) {
        int i = 0;
        for (int r : rows)
            if (i < 3) triggers[i++] = r;
        for (const SyncCondition& c : conds)
            if (conditionCount < 3) conditions[conditionCount++] = c;
    }
    constexpr bool triggeredBy(int index) const {
        for (int r : triggers)
            if (r >= 0 && r == index) return true;
        return false;
    }
};

// The formatter key the row refresher uses for an index without a row.
struct GapRowKey {
    int index = -1;
    const char* key = "";
};

struct EffectTypeDef {
    int type = 0;
    std::span<const MFXParamDef> rows{};
    std::optional<TempoSyncFlag> sync{};
    std::span<const GapRowKey> gapKeys{};
};

// The definition of a type, or null for a number outside 0..102.
const EffectTypeDef* MFXType(int type);
// The row of a type with this index, or null (index gap, past the last row, bad type).
const MFXParamDef* FindMFXParam(int type, int index);
// The formatter key of a gap index, or null when the type names none.
const char* MFXGapKey(int type, int index);

// The type a block holds: byte 17 mod 128 (0..127; 103..127 name no type).
int MFXBlockType(const Bytes& block);

// The registry: one object per type 0..102 (see the comment at the top).
extern const EffectTypeDef kEffectType0, kEffectType1, kEffectType2, kEffectType3, kEffectType4,
    kEffectType5, kEffectType6, kEffectType7, kEffectType8, kEffectType9, kEffectType10,
    kEffectType11, kEffectType12, kEffectType13, kEffectType14, kEffectType15, kEffectType16,
    kEffectType17, kEffectType18, kEffectType19, kEffectType20, kEffectType21, kEffectType22,
    kEffectType23, kEffectType24, kEffectType25, kEffectType26, kEffectType27, kEffectType28,
    kEffectType29, kEffectType30, kEffectType31, kEffectType32, kEffectType33, kEffectType34,
    kEffectType35, kEffectType36, kEffectType37, kEffectType38, kEffectType39, kEffectType40,
    kEffectType41, kEffectType42, kEffectType43, kEffectType44, kEffectType45, kEffectType46,
    kEffectType47, kEffectType48, kEffectType49, kEffectType50, kEffectType51, kEffectType52,
    kEffectType53, kEffectType54, kEffectType55, kEffectType56, kEffectType57, kEffectType58,
    kEffectType59, kEffectType60, kEffectType61, kEffectType62, kEffectType63, kEffectType64,
    kEffectType65, kEffectType66, kEffectType67, kEffectType68, kEffectType69, kEffectType70,
    kEffectType71, kEffectType72, kEffectType73, kEffectType74, kEffectType75, kEffectType76,
    kEffectType77, kEffectType78, kEffectType79, kEffectType80, kEffectType81, kEffectType82,
    kEffectType83, kEffectType84, kEffectType85, kEffectType86, kEffectType87, kEffectType88,
    kEffectType89, kEffectType90, kEffectType91, kEffectType92, kEffectType93, kEffectType94,
    kEffectType95, kEffectType96, kEffectType97, kEffectType98, kEffectType99, kEffectType100,
    kEffectType101, kEffectType102;

}  // namespace velmoray

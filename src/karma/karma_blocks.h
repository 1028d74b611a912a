#pragma once
// The three KARMA blocks that every program and combination carries, declared
// once as tables of fields: the switch block (38 bytes), the common block
// (142 bytes) and the module block (104 bytes; one per program, four per
// combination). Storing a value, reading it back as the windows show it and
// the bounds of each field all come from these tables.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/bytes.h"

namespace velmoray {

inline constexpr std::size_t KarmaSwitchSize = 38;
inline constexpr std::size_t KarmaCommonSize = 142;
inline constexpr std::size_t KarmaModuleSize = 104;
inline constexpr int KarmaModuleCount = 4;  // combination modules A..D

// Parameter numbers of the switch/common page (program page 28, 75 for a MOSS
// program; combination page 9) and of a module page.
inline constexpr int KarmaLastSwitchPar = 33;
inline constexpr int KarmaFirstDMidiPar = 34;
inline constexpr int KarmaLastDMidiPar = 81;
inline constexpr int KarmaFirstRtpPar = 82;
inline constexpr int KarmaTimeSigPar = 162;
inline constexpr int KarmaLastModulePar = 118;
inline constexpr int KarmaModuleGEPar = 0;
inline constexpr int KarmaModuleSoloPar = 1;

// The rows of the common block: Dynamic MIDI row r (0..3) holds the
// parameters KarmaDMidiPar(r, field), real-time parameter row r (0..7) the
// parameters KarmaRtpPar(r, field); the time signature follows.
inline constexpr int KarmaDMidiRows = 4;
inline constexpr int KarmaRtpRows = 8;
struct DMidiField {
    enum : int { Input, Polarity, Source, Destination, ModuleA /* ..ModuleA + 3: A..D */, Latch = ModuleA + 4,
                 SrcAction, Top, Bottom, Count };
};
struct RtpField {
    enum : int { Group, Parameter /* within the group */, ModuleA /* ..ModuleA + 3: A..D */, Assign = ModuleA + 4,
                 Minimum, Maximum, Value, Count };
};
constexpr int KarmaDMidiPar(int row, int field) { return KarmaFirstDMidiPar + DMidiField::Count * row + field; }
constexpr int KarmaRtpPar(int row, int field) { return KarmaFirstRtpPar + RtpField::Count * row + field; }
static_assert(KarmaDMidiPar(KarmaDMidiRows, 0) == KarmaFirstRtpPar && KarmaLastDMidiPar + 1 == KarmaFirstRtpPar);
static_assert(KarmaRtpPar(KarmaRtpRows, 0) == KarmaTimeSigPar);

// Where a common parameter lies: its part of the block, row and field.
struct KarmaCommonPlace {
    enum class Part : std::uint8_t { None, DMidi, Rtp, TimeSig };
    Part part = Part::None;
    int row = 0;
    int field = 0;
};
KarmaCommonPlace KarmaCommonPlaceOf(int parameter);

inline constexpr int LastGENumber = 1509;     // GEs 0..1509
inline constexpr int NoGE = -1;               // a module whose GE field holds no valid GE
inline constexpr int LastKarmaNameID = 407;   // name IDs 0..407

// How a field keeps its value. A change arrives as the two 7-bit bytes of a
// parameter change (high, low); v = high * 128 + low, negative numbers in
// 14-bit two's complement (-1 arrives as 7F 7F).
enum class KarmaEnc : std::uint8_t {
    Tempo,       // one byte: low, plus 128 when high is not 0
    Byte,        // one byte: low alone
    SignedByte,  // one byte: low, plus 128 when high is not 0 (negative + 256)
    Word,        // v big-endian in two bytes, 0..max
    SignedWord,  // v big-endian in two bytes as received (-1 is 3F FF)
    Bits,        // low in `width` bits from bit `bit`, the other bits kept
    Assign,      // one byte: low, but 127 (OFF) is kept as 255
    SeedByte,    // one byte: v (0..255), one of the four start-seed bytes
    NotStored,   // a module's solo: shown, never stored
};

struct KarmaField {
    std::uint8_t pos = 0;  // byte position in the block, from 1
    KarmaEnc enc = KarmaEnc::Byte;
    std::uint8_t bit = 0;    // lowest bit of a Bits field
    std::uint8_t width = 8;  // width of a Bits field
    std::uint16_t max = 0;   // highest value of a Word field (0 = any 14-bit value)
};

// The field of a parameter number, or nullptr when the number has none.
const KarmaField* KarmaSwitchField(int parameter);  // 0..33
const KarmaField* KarmaCommonField(int parameter);  // 34..162
const KarmaField* KarmaModuleField(int parameter);  // 0..118

// Byte with bits position..position+width-1 set to value. The value must fit
// the field; callers check it first.
int SetBitField(int byte, int position, int width, int value);

// Writes one change into the block by the field's encoding. Returns false, and
// leaves the block as it was, when the value does not fit the field, a value
// byte is not 7-bit, or the block is shorter than the field (an empty block
// holds no data and stays empty).
bool StoreKarmaValue(Bytes& block, const KarmaField& field, int high, int low);

// Whether a change fits the field (the check StoreKarmaValue makes).
bool KarmaValueFits(const KarmaField& field, int high, int low);

// The field's value as the windows show it: signed bytes and signed words
// with their sign, an OFF assignment as 255, a solo as 0.
int KarmaShownValue(const Bytes& block, const KarmaField& field);

// Signed reading of a 14-bit number as received (above 8191 is negative).
int Signed14(int v);

// "240 bpm".
std::string KarmaTempoText(const Bytes& switchBlock);

// The start seed: bytes 101..104 of a module block as one signed 32-bit
// big-endian number; 0 means a random seed.
std::int32_t KarmaStartSeed(const Bytes& moduleBlock);
// "RANDOM" for 0, else the number with at most seven significant digits,
// in E notation from 10,000,000 upward (2^24 reads "1.677722E+07").
std::string KarmaStartSeedText(const Bytes& moduleBlock);

// The GE number of a module block (bytes 1-2, big-endian), or NoGE when the
// block is too short or the number lies above LastGENumber.
int KarmaModuleGE(const Bytes& moduleBlock);

// Chord triggers of the common block: note of slot n (0..7) of trigger t
// (0..3) at byte 105 + 8t + n, velocity of trigger t at byte 137 + t. They
// have no parameter number: an edit changes the block, and the whole record
// then goes to the instrument as a dump.
inline constexpr int KarmaChordTriggers = 4;
inline constexpr int KarmaChordSlots = 8;
inline constexpr int KarmaChordNoteOff = -1;
// Note 0..127, or KarmaChordNoteOff (also for a stored 128..255).
int KarmaChordNote(const Bytes& commonBlock, int trigger, int slot);
int KarmaChordVelocity(const Bytes& commonBlock, int trigger);
// note 0..127 or KarmaChordNoteOff; false (nothing changed) for a trigger,
// slot or note out of range or a block that holds no data.
bool SetKarmaChordNote(Bytes& commonBlock, int trigger, int slot, int note);
bool SetKarmaChordVelocity(Bytes& commonBlock, int trigger, int velocity);

}  // namespace velmoray

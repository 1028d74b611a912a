#pragma once
// The fields of every PCM block of a program, declared once: for each page
// and parameter number its byte and bits in the block, how a received value is
// stored there, the range its control offers, how the stored value is shown,
// and how the genetic mixing breeds it. The parameter catalogue, the appliers,
// the editor windows and the genetic mixing all read these rows.
//
// Pages: 0 common block, 1 pitch EG, 2..14 the thirteen blocks of oscillator 1
// in packed order (see OscBlock), 15..27 the same blocks of oscillator 2.
//
// A value arrives as two 7-bit halves (high, low) of a 14-bit two's-complement
// number. Storing codes (v is the low half):
//   U  the field <- v
//   S  the byte <- v, plus 128 when high > 0 (the low 8 bits of the value)
//   B  the field's bits <- v
//   G  a 2-bit sign: v when high is 0, 3 (-1) when high > 0
//   W  multisample n = high x 128 + low: byte + 1 <- n mod 256, bits 0..5 of
//      the byte <- n div 256 (bits 6..7 kept)
//   T  the tune: bytes 3..4 <- the value as a 16-bit two's-complement number
//   R  the real-time control mode 0..3: bit 7 of byte 9 <- its low bit,
//      bit 7 of byte 10 <- its high bit (the Common window reads them so)
// Every code is masked to its field: a value wider than the field never
// changes a neighbouring bit, and no byte can exceed 255.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/bytes.h"

namespace velmoray {

enum class PrgCode : std::uint8_t { U, S, B, G, W, T, R };

// How a stored value is shown.
enum class PrgText : std::uint8_t {
    Number,       // the number
    TimesPlus1,   // LFO TIMES: the value + 1
    AltMod,       // AltModSourceNames
    LFOWave,      // LFOWaveNames
    NoteLen,      // NoteLenText
    Led,          // an on/off picture
    Sign,         // the -1/0/+1 picture
    OctaveFeet,   // OctaveFeetText
    Tenths,       // TenthsText
    FilterType,   // FilterTypeText
    DelayMs,      // DelayMsText
    NoteOctave,   // NoteOctaveText
    Pan,          // PanText
    BankPrefix,   // SampleBankText
    Multisample,  // the multisample's name (the overview panel shows it)
    OscMode,      // the mode labels of the overview panel
    VoiceAssign, Priority, BusIFX, ScaleType, Note, RandomNorm, SwitchAssign, SwMode, KnobAssign,
    None,         // shown nowhere
};

// How the genetic mixing treats a field. A kid's byte that holds a bred field
// is built from its bred fields alone: the bits of no bred field are cleared.
enum class PrgGene : std::uint8_t {
    Mix,      // bred over the bits and range of the gene columns (on the
              // oscillator page: with the main set)
    Sample,   // oscillator page: bred with the multisample choice (the start
              // offset and reverse flags; a multisample number within the
              // multisamples of the "RAM Samples" choice)
    RamBank,  // oscillator page: the multisample bank, written as the "RAM
              // Samples" choice without a draw
    Dropped,  // drawn as a field of 0..99 once for each of its bytes; the
              // result is dropped and the kid keeps the bytes
    NotBred,  // the kid keeps the field (unless another field of its byte is bred)
};

// Bits that no parameter change addresses: rows with this number are read
// only by the genetic mixing.
inline constexpr std::uint8_t PrgNoParam = 0xFF;

struct PrgField {
    std::uint8_t param;
    std::uint8_t byte;  // first byte of the field in its block
    std::uint8_t hi;    // bits hi..lo of that byte
    std::uint8_t lo;
    PrgCode code;
    PrgText text;
    std::int16_t minimum;  // the range its control offers
    std::int16_t maximum;
    PrgGene gene;
    // What the genetic mixing reads and writes: bits geneHi..geneLo of the
    // byte and the range geneMinimum..geneMaximum (the field's own unless
    // the row says otherwise).
    std::uint8_t geneHi;
    std::uint8_t geneLo;
    std::int16_t geneMinimum;
    std::int16_t geneMaximum;
};

// The rows of page 0..27 (pages 15..27 share the rows of 2..14), in the order
// of their bytes and, within a byte, in the order the genetic mixing draws
// them; empty for any other page. Rows of PrgNoParam are included.
std::span<const PrgField> PrgPageFields(int page);
// The row of one parameter; null when the page has no such parameter.
const PrgField* FindPrgField(int page, int parameter);

// Writes a received value into the field; gives the value as shown (a sign
// as -1/0/+1, the tune and S bytes signed, W the multisample number).
int WritePrgField(Bytes& block, const PrgField& field, int high, int low);

// The shown value of the field as the block holds it now.
int ReadPrgField(const Bytes& block, const PrgField& field);

// The bits a field occupies: up to two bytes of its block, each with the mask
// of its bits (W, T and R fields span two bytes; byte 0 marks an unused entry).
struct PrgFieldBits {
    std::uint8_t byte;
    std::uint8_t mask;
};
std::array<PrgFieldBits, 2> PrgFieldSpan(const PrgField& field);

// The text of a shown value. `panel` selects the oscillator detail panel's
// number form (a blank before a value that is not negative); windows show the
// plain number. LED, sign and multisample rows have no text of their own ("").
std::string PrgFieldText(const PrgField& field, int shown, bool panel);

}  // namespace velmoray

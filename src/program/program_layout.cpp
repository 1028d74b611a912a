/*
 * Describes where every parameter of a PCM program block lives and converts between bytes, values
 * and text. Each page has a constant table whose fields give byte, bits, coding, text kind and
 * range, plus the bits and range the genetic mixing uses. PrgPageFields selects the table and
 * FindPrgField the field; the read, write, span and text functions then take that field and need
 * no knowledge of the page. Both oscillators use the same tables, as do the two LFOs and filters A
 * and B, so changing one entry changes all its users.
 */
#include "program/program_layout.h"

#include <array>

#include "core/formatters.h"
#include "core/value_names.h"
#include "program/program_record.h"

namespace velmoray {

namespace {

using C = PrgCode;
using X = PrgText;
using Gene = PrgGene;

// The base of all field builders. By default the genetic mixing sees the same bits and range as
// the editor, which is why hi, lo and the limits are entered twice; the Bred builders then change
// that second set.
constexpr PrgField Bits(int p, int byte, int hi, int lo, C code, X text, int minimum, int maximum) {
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    const auto i16 = [](int v) { return static_cast<std::int16_t>(v); };
    return PrgField{u8(p),       u8(byte),       u8(hi),    u8(lo), code, text, i16(minimum), i16(maximum),
                    Gene::Mix,   u8(hi),         u8(lo),    i16(minimum), i16(maximum)};
}
constexpr PrgField Byte(int p, int byte, C code, X text, int minimum, int maximum) {
    return Bits(p, byte, 7, 0, code, text, minimum, maximum);
}
constexpr PrgField Num(int p, int byte, C code, int minimum, int maximum) {
    return Byte(p, byte, code, X::Number, minimum, maximum);
}
constexpr PrgField Int99(int p, int byte) { return Num(p, byte, C::S, -99, 99); }        // an intensity or level
// The value is an index into the list of modulation sources, 0 to 42. The code is left to the
// caller because some blocks use C::U and others C::S.
constexpr PrgField Source(int p, int byte, C code) { return Byte(p, byte, code, X::AltMod, 0, 42); }
constexpr PrgField Led(int p, int byte, int bit) { return Bits(p, byte, bit, bit, C::B, X::Led, 0, 1); }
// Two bits hold a sign: 0, 1, or the pattern 3 for -1. Sign(15, 13, 2) therefore occupies bits
// 3..2 of byte 13.
constexpr PrgField Sign(int p, int byte, int lo) { return Bits(p, byte, lo + 1, lo, C::G, X::Sign, -1, 1); }

// Where the genetic mixing treats a field otherwise than as its bits and range.
constexpr PrgField Bred(Gene gene, PrgField f) {
    f.gene = gene;
    return f;
}
// Changes the range for the mixing and keeps its bits. The scale type, for example, can be set to
// 0..27 but is bred within 0..26.
constexpr PrgField BredIn(int minimum, int maximum, PrgField f) {
    f.geneMinimum = static_cast<std::int16_t>(minimum);
    f.geneMaximum = static_cast<std::int16_t>(maximum);
    return f;
}
// Replaces the mixing's bits as well as its range, while the editor's own stay as they are. The
// bus field is bits 6..0 for the editor and bits 3..0 for the mixing.
constexpr PrgField BredAs(int hi, int lo, int minimum, int maximum, PrgField f) {
    f.geneHi = static_cast<std::uint8_t>(hi);
    f.geneLo = static_cast<std::uint8_t>(lo);
    return BredIn(minimum, maximum, f);
}
// Bits no parameter change addresses; only the genetic mixing reads them.
constexpr PrgField Unaddressed(PrgField f) {
    // Overwrites the placeholder 0 given to the builder. Without this, a search for parameter 0
    // could match such a field.
    f.param = PrgNoParam;
    f.text = X::None;
    return f;
}

// Page 0: every field stored from the low half alone. The genetic mixing
// never breeds a drum program (bit 1 of the mode stays clear), reads the bus
// as bits 0..3 of 0..1 and the switch assignments as bits 0..3, and breeds
// both bits 7 of the real-time control mode on their own.
constexpr PrgField kCommon[] = {
    BredAs(0, 0, 0, 1, Bits(1, 1, 1, 0, C::B, X::OscMode, 0, 2)),
    Bits(2, 1, 2, 2, C::B, X::VoiceAssign, 0, 1),
    Led(3, 1, 3),
    Bits(4, 1, 5, 4, C::B, X::Priority, 0, 2),
    Led(5, 1, 6),
    Led(6, 1, 7),
    BredAs(3, 0, 0, 1, Bits(7, 2, 6, 0, C::B, X::BusIFX, 0, 12)),
    Bred(Gene::NotBred, Led(8, 2, 7)),
    BredIn(0, 26, Byte(9, 4, C::U, X::ScaleType, 0, 27)),
    Byte(10, 5, C::U, X::Note, 0, 11),
    Byte(11, 6, C::U, X::RandomNorm, 0, 7),
    BredAs(3, 0, 0, 12, Bits(12, 7, 5, 0, C::B, X::SwitchAssign, 0, 12)),
    Bits(16, 7, 6, 6, C::B, X::SwMode, 0, 1),
    Led(14, 7, 7),
    BredAs(3, 0, 0, 12, Bits(13, 8, 5, 0, C::B, X::SwitchAssign, 0, 12)),
    Bits(17, 8, 6, 6, C::B, X::SwMode, 0, 1),
    Led(15, 8, 7),
    Bits(18, 9, 6, 0, C::B, X::KnobAssign, 0, 124),
    Bits(22, 9, 7, 7, C::B, X::None, 0, 1),  // the real-time control mode's low bit alone
    Bits(19, 10, 6, 0, C::B, X::KnobAssign, 0, 124),
    Unaddressed(Bits(0, 10, 7, 7, C::B, X::None, 0, 1)),  // the mode's high bit
    Byte(20, 11, C::U, X::KnobAssign, 0, 124),
    Byte(21, 12, C::U, X::KnobAssign, 0, 124),
    // The real-time control mode 0..3 the Common window sends (as "A".."C").
    Bred(Gene::NotBred, Bits(25, 9, 7, 7, C::R, X::None, 0, 2)),
};

// Rows follow the bytes, not the parameter numbers: parameter 8 sits in byte 7 and parameter 6 in
// byte 11. A field must therefore be searched by its number, not taken by position.
constexpr PrgField kPitchEG[] = {
    Int99(0, 1),        Num(1, 2, C::U, 0, 99), Int99(2, 3),        Num(3, 4, C::U, 0, 99),
    Num(4, 5, C::U, 0, 99), Int99(5, 6),    Source(8, 7, C::U), Int99(9, 8),
    Source(10, 9, C::U), Int99(11, 10),     Source(6, 11, C::U), Int99(7, 12),
    Sign(14, 13, 0),    Sign(15, 13, 2),    Sign(16, 13, 4),    Sign(17, 13, 6),
    Sign(12, 14, 0),    Sign(13, 14, 2),
    Unaddressed(Sign(0, 14, 4)), Unaddressed(Sign(0, 14, 6)),
};

// The genetic mixing breeds the levels, the delay and the velocity switch
// with the main set (each within the range its control offers), the
// multisample choice apart, and keeps the velocity zone.
constexpr PrgField kOsc[] = {
    Bred(Gene::Sample, Led(2, 1, 7)),
    Bred(Gene::Sample, Led(3, 1, 6)),
    Bred(Gene::Sample, Bits(1, 1, 5, 0, C::W, X::Multisample, 0, 999)),
    Bred(Gene::RamBank, Byte(0, 3, C::U, X::BankPrefix, 0, 1)),
    Num(4, 4, C::U, 0, 127),
    Bred(Gene::Sample, Led(7, 5, 7)),
    Bred(Gene::Sample, Led(8, 5, 6)),
    Bred(Gene::Sample, Bits(6, 5, 5, 0, C::W, X::Multisample, 0, 999)),
    Bred(Gene::RamBank, Byte(5, 7, C::U, X::BankPrefix, 0, 1)),
    Num(9, 8, C::U, 0, 127),
    Byte(10, 9, C::U, X::DelayMs, 0, 97),
    Num(11, 10, C::U, 1, 127),
    Bred(Gene::NotBred, Num(12, 11, C::U, 1, 127)),
    Bred(Gene::NotBred, Num(13, 12, C::U, 1, 127)),
};

// Bytes 1 and 6 are shared by several fields. Byte 6 holds the multiplier in bits 3..0, the note
// length in bits 6..4 and the sync switch in bit 7. The multiplier is stored as 0..15 and shown
// one higher, so a stored 0 reads as 1.
constexpr PrgField kLFO[] = {
    Bits(0, 1, 4, 0, C::B, X::LFOWave, 0, 20), Led(1, 1, 7),
    Num(2, 2, C::S, 0, 99),                    Int99(3, 3),
    Num(4, 4, C::S, 0, 99),                    Num(5, 5, C::S, 0, 99),
    Bits(12, 6, 3, 0, C::B, X::TimesPlus1, 0, 15), Bits(11, 6, 6, 4, C::B, X::NoteLen, 0, 7),
    Led(10, 6, 7),                             Source(6, 7, C::S),
    Int99(7, 8),                               Source(8, 9, C::S),
    Int99(9, 10),
};

// The genetic mixing keeps the transpose and the tune but draws for each of their bytes.
constexpr PrgField kPitch[] = {
    Byte(0, 1, C::S, X::OctaveFeet, -2, 1),
    Bred(Gene::Dropped, Num(1, 2, C::S, -12, 12)),
    Bred(Gene::Dropped, Num(2, 3, C::T, -1200, 1200)),
    Source(3, 5, C::S),          Num(4, 6, C::S, -115, 115),  Byte(5, 7, C::S, X::Tenths, -10, 20),
    Num(6, 8, C::S, -115, 115),  Source(7, 9, C::S),          Num(8, 10, C::S, -115, 115),
    Num(9, 11, C::S, -115, 115), Num(10, 12, C::S, -115, 115),
    Led(11, 13, 0),              Led(12, 13, 1),              Num(13, 14, C::S, 0, 127),
    Num(14, 15, C::S, -60, 12),  Num(15, 16, C::S, -60, 12),  Num(16, 17, C::S, -12, 12),
    Num(17, 19, C::S, -115, 115), Num(18, 20, C::S, -115, 115), Source(19, 21, C::S),
    Num(20, 22, C::S, -115, 115), Source(21, 23, C::S),        Num(22, 24, C::S, -115, 115),
};

// In this block parameter n is always in byte n + 1.
constexpr PrgField kFilter[] = {
    Byte(0, 1, C::U, X::FilterType, 0, 1), Num(1, 2, C::U, 0, 99), Num(2, 3, C::U, 0, 99), Source(3, 4, C::U),
    Int99(4, 5),                           Source(5, 6, C::U),     Source(6, 7, C::U),     Source(7, 8, C::U),
};

// Serves filter A and filter B alike; a field kept for one of them alone would need a table of its
// own and another entry in kOscPages.
constexpr PrgField kFilterAB[] = {
    Num(0, 1, C::S, 0, 99), Int99(1, 2),   Source(2, 3, C::S), Int99(3, 4),   Source(4, 5, C::S),
    Int99(5, 6),            Int99(6, 7),   Int99(7, 8),        Int99(8, 9),   Int99(9, 10),
    Int99(10, 11),          Int99(11, 12), Int99(12, 13),      Int99(13, 14), Int99(14, 15),
};

// Bytes 10 to 12 pack the sign switches four to a byte. Byte 12 has three of them, leaving its
// bits 7..6 without a field. The sources and intensities, parameters 9 to 14, follow in bytes 13
// to 18.
constexpr PrgField kFilterEG[] = {
    Int99(0, 1),     Num(1, 2, C::U, 0, 99), Int99(2, 3),     Num(3, 4, C::U, 0, 99), Int99(4, 5),
    Num(5, 6, C::U, 0, 99), Int99(6, 7),     Num(7, 8, C::U, 0, 99), Int99(8, 9),
    Sign(15, 10, 0), Sign(16, 10, 2),        Sign(17, 10, 4), Sign(18, 10, 6),
    Sign(19, 11, 0), Sign(20, 11, 2),        Sign(21, 11, 4), Sign(22, 11, 6),
    Sign(23, 12, 0), Sign(24, 12, 2),        Sign(25, 12, 4),
    Source(9, 13, C::S), Int99(10, 14),      Source(11, 15, C::S), Int99(12, 16),
    Source(13, 17, C::S), Int99(14, 18),
};

constexpr PrgField kFilterKT[] = {
    Byte(0, 1, C::U, X::NoteOctave, 0, 127), Int99(1, 2),
    Byte(2, 3, C::U, X::NoteOctave, 0, 127), Int99(3, 4),
};

// The level is 0..127, while the intensities around it are signed, -99..99.
constexpr PrgField kAmp[] = {
    Num(0, 1, C::S, 0, 127), Int99(1, 2), Source(2, 3, C::S), Int99(3, 4),       Int99(4, 5),
    Int99(5, 6),             Source(6, 7, C::S), Int99(7, 8), Source(8, 9, C::S), Int99(9, 10),
};

// The levels here are 0..99, where those of the filter envelope go from -99 to 99. The sign
// switches come last, in bytes 15 to 17, though the order of the parameter numbers matches the
// bytes throughout.
constexpr PrgField kAmpEG[] = {
    Num(0, 1, C::U, 0, 99), Num(1, 2, C::U, 0, 99), Num(2, 3, C::U, 0, 99), Num(3, 4, C::U, 0, 99),
    Num(4, 5, C::U, 0, 99), Num(5, 6, C::U, 0, 99), Num(6, 7, C::U, 0, 99), Num(7, 8, C::U, 0, 99),
    Source(8, 9, C::S),     Int99(9, 10),           Source(10, 11, C::S),   Int99(11, 12),
    Source(12, 13, C::S),   Int99(13, 14),
    Sign(14, 15, 0), Sign(15, 15, 2), Sign(16, 15, 4), Sign(17, 15, 6),
    Sign(18, 16, 0), Sign(19, 16, 2), Sign(20, 16, 4), Sign(21, 16, 6),
    Sign(22, 17, 0), Sign(23, 17, 2), Sign(24, 17, 4),
};

// The same shape as the filter's keyboard track, but the keys are coded C::S instead of C::U.
// Within 0..127 both read alike. They part when the high half is above 0: C::S stores low + 128
// and reads back a negative key, C::U stores the low half alone.
constexpr PrgField kAmpKT[] = {
    Byte(0, 1, C::S, X::NoteOctave, 0, 127), Int99(1, 2),
    Byte(2, 3, C::S, X::NoteOctave, 0, 127), Int99(3, 4),
};

// Byte 1 of the output block has no parameter and is carried unchanged. The
// genetic mixing keeps the pan as well and mixes the source, the intensity
// and the two sends, each in its own byte and range.
constexpr PrgField kOutput[] = {
    Bred(Gene::NotBred, Byte(0, 2, C::S, X::Pan, 0, 127)),
    Source(1, 3, C::S),
    Int99(2, 4),
    Num(3, 5, C::S, 0, 127),
    Num(4, 6, C::S, 0, 127),
};

// Pages 2..14 in the order of OscBlock.
const std::array<std::span<const PrgField>, OscBlockCount> kOscPages = {
    kOsc, kLFO, kLFO, kPitch, kFilter, kFilterAB, kFilterAB, kFilterEG, kFilterKT, kAmp, kAmpEG, kAmpKT, kOutput,
};

// The mask is not shifted into place: bits 5..4 give a width of 2 and the mask 3. PrgFieldSpan
// does the shifting itself.
unsigned Mask(const PrgField& f) { return (1u << (f.hi - f.lo + 1)) - 1u; }

// Bytes from 128 up are negative in two's complement: 251 becomes -5.
int Signed8(int byte) { return byte >= 128 ? byte - 256 : byte; }

std::string PlainNumber(int v, bool panel) {
    // For the panel, a number that is not negative gets a space where a minus sign would stand: "
    // 12" beside "-12".
    if (panel && v >= 0) return " " + std::to_string(v);
    return std::to_string(v);
}

}  // namespace

std::span<const PrgField> PrgPageFields(int page) {
    if (page == PrgCommonPage) return kCommon;
    if (page == PrgPitchEGPage) return kPitchEG;
    // The pages of both oscillators lead to the same 13 tables. Any page not matched here ends in
    // an empty span, so FindPrgField returns null for it.
    if (page >= PrgFirstOscPage && page <= PrgLastPcmPage)
        return kOscPages[static_cast<std::size_t>(PrgPageBlock(page))];
    return {};
}

const PrgField* FindPrgField(int page, int parameter) {
    // The second test keeps a caller that passes PrgNoParam itself from being given an unaddressed
    // field. The returned pointer refers to a constant table and stays valid.
    for (const PrgField& f : PrgPageFields(page))
        if (f.param == parameter && f.param != PrgNoParam) return &f;
    return nullptr;
}

int ReadPrgField(const Bytes& block, const PrgField& f) {
    switch (f.code) {
        // Takes the whole byte; hi and lo are not consulted.
        case C::S: return Signed8(block.at(f.byte));
        case C::G: {
            const unsigned v = block.bits(f.byte, f.hi, f.lo);
            // The pattern 3 is -1; the others are returned as they are.
            return v == 3 ? -1 : static_cast<int>(v);
        }
        // A 14-bit number across two bytes. The top two bits of the first byte are switches of
        // their own and are masked off: bytes 0xC3 and 0xE7 give 3 * 256 + 231 = 999.
        case C::W: return static_cast<int>(block.bits(f.byte, 5, 0) * 256 + block.at(f.byte + 1u));
        case C::T: {
            // Big-endian two's complement: 0xFB50 is 64336, and 64336 - 65536 = -1200.
            const int v = static_cast<int>(block.be16(f.byte));
            return v >= 32768 ? v - 65536 : v;
        }
        // The value is split over bit 7 of bytes 9 and 10, low bit first. These positions are
        // fixed; the byte in the field is not used.
        case C::R: return static_cast<int>(block.bits(9, 7, 7) + 2 * block.bits(10, 7, 7));
        case C::U:
        case C::B: break;
    }
    return static_cast<int>(block.bits(f.byte, f.hi, f.lo));
}

int WritePrgField(Bytes& block, const PrgField& f, int high, int low) {
    // A change arrives as two 7-bit halves, so anything above bit 6 is dropped before the halves
    // are combined.
    high &= 0x7F;
    low &= 0x7F;
    switch (f.code) {
        case C::U:
        // The high half is ignored and the low half cut to the width of the field. Neighbouring
        // fields in the same byte keep their bits.
        case C::B: block.setBits(f.byte, f.hi, f.lo, static_cast<unsigned>(low) & Mask(f)); break;
        // Any high half above 0 means negative: -5 comes as 127 and 123 and is stored as 123 + 128
        // = 251.
        case C::S: block.set(f.byte, high > 0 ? low + 128 : low); break;
        case C::G: block.setBits(f.byte, f.hi, f.lo, high > 0 ? 3u : static_cast<unsigned>(low) & 3u); break;
        case C::W: {
            // The halves count in steps of 128 but the bytes in steps of 256, so the number is
            // rebuilt first. For 999 the halves are 7 and 103: 7 * 128 + 103 = 999, stored as 3
            // and 231.
            const int n = high * 128 + low;
            // Writes six bits only; setting the whole byte would wipe the two switches in bits 7
            // and 6.
            block.setBits(f.byte, 5, 0, static_cast<unsigned>(n / 256) & 0x3Fu);
            block.set(f.byte + 1u, n % 256);
            break;
        }
        case C::T: {
            const int n = high * 128 + low;
            // The halves form a 14-bit two's complement number. For -1200 they are 118 and 80,
            // making 15184, and 15184 - 16384 = -1200. Within -1200..1200 the high half is 0..9 or
            // 118..127, well clear of the threshold.
            block.setBe16(f.byte, static_cast<unsigned>((high > 64 ? n - 16384 : n)) & 0xFFFFu);
            break;
        }
        case C::R:
            // Mode 2 clears bit 7 of byte 9 and sets it in byte 10, the reverse of how the read
            // joins them.
            block.setBits(9, 7, 7, static_cast<unsigned>(low) & 1u);
            block.setBits(10, 7, 7, (static_cast<unsigned>(low) >> 1) & 1u);
            break;
    }
    // Returns what the block now holds, which can differ from what was sent: 5 written to a
    // two-bit field comes back as 1. The field's minimum and maximum are not applied here.
    return ReadPrgField(block, f);
}

// Lists the bits a field occupies as up to two pairs of byte and mask. The three codings that span
// two bytes are spelled out, because hi and lo describe one byte at most; the C::W mask 0x3F
// leaves out the switches beside it.
std::array<PrgFieldBits, 2> PrgFieldSpan(const PrgField& f) {
    auto u8 = [](unsigned v) { return static_cast<std::uint8_t>(v); };
    switch (f.code) {
        case C::W: return {{{f.byte, 0x3F}, {u8(f.byte + 1u), 0xFF}}};
        case C::T: return {{{f.byte, 0xFF}, {u8(f.byte + 1u), 0xFF}}};
        case C::R: return {{{9, 0x80}, {10, 0x80}}};
        default: break;
    }
    // A mask of 0 marks the second pair as unused. A field in bits 5..4 gives 3 << 4 = 0x30.
    return {{{f.byte, u8(Mask(f) << f.lo)}, {0, 0}}};
}

// The panel flag affects plain numbers and multipliers; the other kinds look the same everywhere.
std::string PrgFieldText(const PrgField& f, int v, bool panel) {
    switch (f.text) {
        case X::Number: return PlainNumber(v, panel);
        case X::TimesPlus1: return PlainNumber(v + 1, panel);
        case X::AltMod: return AltModSourceNames()[v];
        case X::LFOWave: return LFOWaveNames()[v];
        case X::NoteLen: return NoteLenText(v);
        case X::OctaveFeet: return OctaveFeetText(v);
        case X::Tenths: return TenthsText(v);
        case X::FilterType: return FilterTypeText(v);
        case X::DelayMs: return DelayMsText(v);
        case X::NoteOctave: return NoteOctaveText(v);
        case X::Pan: return PanText(v);
        case X::BankPrefix: return SampleBankText(v);
        case X::VoiceAssign: return VoiceAssignText(v);
        case X::Priority: return PriorityText(v);
        case X::BusIFX: return BusIFXText(v);
        case X::ScaleType: return ScaleTypeNames()[v];
        case X::Note: return NoteText(v);
        case X::RandomNorm: return v == 0 ? std::string("NORM") : std::to_string(v);
        case X::SwitchAssign: return SwitchAssignNames()[v];
        case X::SwMode: return SwModeText(v);
        case X::KnobAssign: return KnobAssignNames()[v];
        case X::OscMode: return OscModeText(v);
        case X::Led:
        case X::Sign:
        // Switches, signs, multisamples and fields without a text kind yield an empty string, so a
        // caller has to show those by their value.
        case X::Multisample:
        case X::None: break;
    }
    return {};
}

}  // namespace velmoray

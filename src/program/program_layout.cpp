#include "program/program_layout.h"

#include <array>

#include "core/formatters.h"
#include "core/value_names.h"

namespace velmoray {

namespace {

using C = PrgCode;
using X = PrgText;

constexpr PrgField Byte(int p, int byte, C code, X text) {
    return PrgField{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(byte), 7, 0, code, text};
}
constexpr PrgField Bits(int p, int byte, int hi, int lo, C code, X text) {
    return PrgField{static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(byte), static_cast<std::uint8_t>(hi),
                    static_cast<std::uint8_t>(lo), code, text};
}

// Page 0: every field stored from the low half alone.
constexpr PrgField kCommon[] = {
    Bits(1, 1, 1, 0, C::B, X::OscMode),   Bits(2, 1, 2, 2, C::B, X::VoiceAssign),
    Bits(3, 1, 3, 3, C::B, X::Led),       Bits(4, 1, 5, 4, C::B, X::Priority),
    Bits(5, 1, 6, 6, C::B, X::Led),       Bits(6, 1, 7, 7, C::B, X::Led),
    Bits(7, 2, 6, 0, C::B, X::BusIFX),    Bits(8, 2, 7, 7, C::B, X::Led),
    Byte(9, 4, C::U, X::ScaleType),       Byte(10, 5, C::U, X::Note),
    Byte(11, 6, C::U, X::RandomNorm),     Bits(12, 7, 5, 0, C::B, X::SwitchAssign),
    Bits(16, 7, 6, 6, C::B, X::SwMode),   Bits(14, 7, 7, 7, C::B, X::Led),
    Bits(13, 8, 5, 0, C::B, X::SwitchAssign), Bits(17, 8, 6, 6, C::B, X::SwMode),
    Bits(15, 8, 7, 7, C::B, X::Led),      Bits(18, 9, 6, 0, C::B, X::KnobAssign),
    Bits(19, 10, 6, 0, C::B, X::KnobAssign), Byte(20, 11, C::U, X::KnobAssign),
    Byte(21, 12, C::U, X::KnobAssign),
    // Real-time controls: 22 its low bit alone, 25 the mode 0..3 the Common window sends.
    Bits(22, 9, 7, 7, C::B, X::None),     Bits(25, 9, 7, 7, C::R, X::None),
};

constexpr PrgField kPitchEG[] = {
    Byte(0, 1, C::S, X::Number),  Byte(1, 2, C::U, X::Number),  Byte(2, 3, C::S, X::Number),
    Byte(3, 4, C::U, X::Number),  Byte(4, 5, C::U, X::Number),  Byte(5, 6, C::S, X::Number),
    Byte(8, 7, C::U, X::AltMod),  Byte(9, 8, C::S, X::Number),  Byte(10, 9, C::U, X::AltMod),
    Byte(11, 10, C::S, X::Number), Byte(6, 11, C::U, X::AltMod), Byte(7, 12, C::S, X::Number),
    Bits(14, 13, 1, 0, C::G, X::Sign), Bits(15, 13, 3, 2, C::G, X::Sign),
    Bits(16, 13, 5, 4, C::G, X::Sign), Bits(17, 13, 7, 6, C::G, X::Sign),
    Bits(12, 14, 1, 0, C::G, X::Sign), Bits(13, 14, 3, 2, C::G, X::Sign),
};

constexpr PrgField kOsc[] = {
    Byte(0, 3, C::U, X::BankPrefix),      Bits(1, 1, 5, 0, C::W, X::Multisample),
    Bits(2, 1, 7, 7, C::B, X::Led),       Bits(3, 1, 6, 6, C::B, X::Led),
    Byte(4, 4, C::U, X::Number),          Byte(5, 7, C::U, X::BankPrefix),
    Bits(6, 5, 5, 0, C::W, X::Multisample), Bits(7, 5, 7, 7, C::B, X::Led),
    Bits(8, 5, 6, 6, C::B, X::Led),       Byte(9, 8, C::U, X::Number),
    Byte(10, 9, C::U, X::DelayMs),        Byte(11, 10, C::U, X::Number),
    Byte(12, 11, C::U, X::Number),        Byte(13, 12, C::U, X::Number),
};

constexpr PrgField kLFO[] = {
    Bits(0, 1, 4, 0, C::B, X::LFOWave),   Bits(1, 1, 7, 7, C::B, X::Led),
    Byte(2, 2, C::S, X::Number),          Byte(3, 3, C::S, X::Number),
    Byte(4, 4, C::S, X::Number),          Byte(5, 5, C::S, X::Number),
    Bits(12, 6, 3, 0, C::B, X::TimesPlus1), Bits(11, 6, 6, 4, C::B, X::NoteLen),
    Bits(10, 6, 7, 7, C::B, X::Led),      Byte(6, 7, C::S, X::AltMod),
    Byte(7, 8, C::S, X::Number),          Byte(8, 9, C::S, X::AltMod),
    Byte(9, 10, C::S, X::Number),
};

constexpr PrgField kPitch[] = {
    Byte(0, 1, C::S, X::OctaveFeet), Byte(1, 2, C::S, X::Number),  Byte(2, 3, C::T, X::Number),
    Byte(3, 5, C::S, X::AltMod),     Byte(4, 6, C::S, X::Number),  Byte(5, 7, C::S, X::Tenths),
    Byte(6, 8, C::S, X::Number),     Byte(7, 9, C::S, X::AltMod),  Byte(8, 10, C::S, X::Number),
    Byte(9, 11, C::S, X::Number),    Byte(10, 12, C::S, X::Number),
    Bits(11, 13, 0, 0, C::B, X::Led), Bits(12, 13, 1, 1, C::B, X::Led),
    Byte(13, 14, C::S, X::Number),   Byte(14, 15, C::S, X::Number), Byte(15, 16, C::S, X::Number),
    Byte(16, 17, C::S, X::Number),   Byte(17, 19, C::S, X::Number), Byte(18, 20, C::S, X::Number),
    Byte(19, 21, C::S, X::AltMod),   Byte(20, 22, C::S, X::Number), Byte(21, 23, C::S, X::AltMod),
    Byte(22, 24, C::S, X::Number),
};

constexpr PrgField kFilter[] = {
    Byte(0, 1, C::U, X::FilterType), Byte(1, 2, C::U, X::Number), Byte(2, 3, C::U, X::Number),
    Byte(3, 4, C::U, X::AltMod),     Byte(4, 5, C::S, X::Number), Byte(5, 6, C::U, X::AltMod),
    Byte(6, 7, C::U, X::AltMod),     Byte(7, 8, C::U, X::AltMod),
};

constexpr PrgField kFilterAB[] = {
    Byte(0, 1, C::S, X::Number),   Byte(1, 2, C::S, X::Number),   Byte(2, 3, C::S, X::AltMod),
    Byte(3, 4, C::S, X::Number),   Byte(4, 5, C::S, X::AltMod),   Byte(5, 6, C::S, X::Number),
    Byte(6, 7, C::S, X::Number),   Byte(7, 8, C::S, X::Number),   Byte(8, 9, C::S, X::Number),
    Byte(9, 10, C::S, X::Number),  Byte(10, 11, C::S, X::Number), Byte(11, 12, C::S, X::Number),
    Byte(12, 13, C::S, X::Number), Byte(13, 14, C::S, X::Number), Byte(14, 15, C::S, X::Number),
};

constexpr PrgField kFilterEG[] = {
    Byte(0, 1, C::S, X::Number),  Byte(1, 2, C::U, X::Number),  Byte(2, 3, C::S, X::Number),
    Byte(3, 4, C::U, X::Number),  Byte(4, 5, C::S, X::Number),  Byte(5, 6, C::U, X::Number),
    Byte(6, 7, C::S, X::Number),  Byte(7, 8, C::U, X::Number),  Byte(8, 9, C::S, X::Number),
    Bits(15, 10, 1, 0, C::G, X::Sign), Bits(16, 10, 3, 2, C::G, X::Sign),
    Bits(17, 10, 5, 4, C::G, X::Sign), Bits(18, 10, 7, 6, C::G, X::Sign),
    Bits(19, 11, 1, 0, C::G, X::Sign), Bits(20, 11, 3, 2, C::G, X::Sign),
    Bits(21, 11, 5, 4, C::G, X::Sign), Bits(22, 11, 7, 6, C::G, X::Sign),
    Bits(23, 12, 1, 0, C::G, X::Sign), Bits(24, 12, 3, 2, C::G, X::Sign),
    Bits(25, 12, 5, 4, C::G, X::Sign),
    Byte(9, 13, C::S, X::AltMod),  Byte(10, 14, C::S, X::Number), Byte(11, 15, C::S, X::AltMod),
    Byte(12, 16, C::S, X::Number), Byte(13, 17, C::S, X::AltMod), Byte(14, 18, C::S, X::Number),
};

constexpr PrgField kFilterKT[] = {
    Byte(0, 1, C::U, X::NoteOctave), Byte(1, 2, C::S, X::Number),
    Byte(2, 3, C::U, X::NoteOctave), Byte(3, 4, C::S, X::Number),
};

constexpr PrgField kAmp[] = {
    Byte(0, 1, C::S, X::Number), Byte(1, 2, C::S, X::Number), Byte(2, 3, C::S, X::AltMod),
    Byte(3, 4, C::S, X::Number), Byte(4, 5, C::S, X::Number), Byte(5, 6, C::S, X::Number),
    Byte(6, 7, C::S, X::AltMod), Byte(7, 8, C::S, X::Number), Byte(8, 9, C::S, X::AltMod),
    Byte(9, 10, C::S, X::Number),
};

constexpr PrgField kAmpEG[] = {
    Byte(0, 1, C::U, X::Number),  Byte(1, 2, C::U, X::Number),  Byte(2, 3, C::U, X::Number),
    Byte(3, 4, C::U, X::Number),  Byte(4, 5, C::U, X::Number),  Byte(5, 6, C::U, X::Number),
    Byte(6, 7, C::U, X::Number),  Byte(7, 8, C::U, X::Number),
    Byte(8, 9, C::S, X::AltMod),  Byte(9, 10, C::S, X::Number), Byte(10, 11, C::S, X::AltMod),
    Byte(11, 12, C::S, X::Number), Byte(12, 13, C::S, X::AltMod), Byte(13, 14, C::S, X::Number),
    Bits(14, 15, 1, 0, C::G, X::Sign), Bits(15, 15, 3, 2, C::G, X::Sign),
    Bits(16, 15, 5, 4, C::G, X::Sign), Bits(17, 15, 7, 6, C::G, X::Sign),
    Bits(18, 16, 1, 0, C::G, X::Sign), Bits(19, 16, 3, 2, C::G, X::Sign),
    Bits(20, 16, 5, 4, C::G, X::Sign), Bits(21, 16, 7, 6, C::G, X::Sign),
    Bits(22, 17, 1, 0, C::G, X::Sign), Bits(23, 17, 3, 2, C::G, X::Sign),
    Bits(24, 17, 5, 4, C::G, X::Sign),
};

constexpr PrgField kAmpKT[] = {
    Byte(0, 1, C::S, X::NoteOctave), Byte(1, 2, C::S, X::Number),
    Byte(2, 3, C::S, X::NoteOctave), Byte(3, 4, C::S, X::Number),
};

// Byte 1 of the output block has no parameter and is carried unchanged.
constexpr PrgField kOutput[] = {
    Byte(0, 2, C::S, X::Pan), Byte(1, 3, C::S, X::AltMod), Byte(2, 4, C::S, X::Number),
    Byte(3, 5, C::S, X::Number), Byte(4, 6, C::S, X::Number),
};

// Pages 2..14 in the order of OscBlock.
const std::array<std::span<const PrgField>, 13> kOscPages = {
    kOsc, kLFO, kLFO, kPitch, kFilter, kFilterAB, kFilterAB, kFilterEG, kFilterKT, kAmp, kAmpEG, kAmpKT, kOutput,
};

unsigned Mask(const PrgField& f) { return (1u << (f.hi - f.lo + 1)) - 1u; }

int Signed8(int byte) { return byte >= 128 ? byte - 256 : byte; }

std::string PlainNumber(int v, bool panel) {
    if (panel && v >= 0) return " " + std::to_string(v);
    return std::to_string(v);
}

}  // namespace

std::span<const PrgField> PrgPageFields(int page) {
    if (page == 0) return kCommon;
    if (page == 1) return kPitchEG;
    if (page >= 2 && page <= 27) return kOscPages[static_cast<std::size_t>((page - 2) % 13)];
    return {};
}

const PrgField* FindPrgField(int page, int parameter) {
    for (const PrgField& f : PrgPageFields(page))
        if (f.param == parameter) return &f;
    return nullptr;
}

int ReadPrgField(const Bytes& block, const PrgField& f) {
    switch (f.code) {
        case C::S: return Signed8(block.at(f.byte));
        case C::G: {
            const unsigned v = block.bits(f.byte, f.hi, f.lo);
            return v == 3 ? -1 : static_cast<int>(v);
        }
        case C::W: return static_cast<int>(block.bits(f.byte, 5, 0) * 256 + block.at(f.byte + 1u));
        case C::T: {
            const int v = static_cast<int>(block.be16(f.byte));
            return v >= 32768 ? v - 65536 : v;
        }
        case C::R: return static_cast<int>(block.bits(9, 7, 7) + 2 * block.bits(10, 7, 7));
        case C::U:
        case C::B: break;
    }
    return static_cast<int>(block.bits(f.byte, f.hi, f.lo));
}

int WritePrgField(Bytes& block, const PrgField& f, int high, int low) {
    high &= 0x7F;
    low &= 0x7F;
    switch (f.code) {
        case C::U:
        case C::B: block.setBits(f.byte, f.hi, f.lo, static_cast<unsigned>(low) & Mask(f)); break;
        case C::S: block.set(f.byte, high > 0 ? low + 128 : low); break;
        case C::G: block.setBits(f.byte, f.hi, f.lo, high > 0 ? 3u : static_cast<unsigned>(low) & 3u); break;
        case C::W: {
            const int n = high * 128 + low;
            block.setBits(f.byte, 5, 0, static_cast<unsigned>(n / 256) & 0x3Fu);
            block.set(f.byte + 1u, n % 256);
            break;
        }
        case C::T: {
            const int n = high * 128 + low;
            block.setBe16(f.byte, static_cast<unsigned>((high > 64 ? n - 16384 : n)) & 0xFFFFu);
            break;
        }
        case C::R:
            block.setBits(9, 7, 7, static_cast<unsigned>(low) & 1u);
            block.setBits(10, 7, 7, (static_cast<unsigned>(low) >> 1) & 1u);
            break;
    }
    return ReadPrgField(block, f);
}

std::array<PrgFieldBits, 2> PrgFieldSpan(const PrgField& f) {
    auto u8 = [](unsigned v) { return static_cast<std::uint8_t>(v); };
    switch (f.code) {
        case C::W: return {{{f.byte, 0x3F}, {u8(f.byte + 1u), 0xFF}}};
        case C::T: return {{{f.byte, 0xFF}, {u8(f.byte + 1u), 0xFF}}};
        case C::R: return {{{9, 0x80}, {10, 0x80}}};
        default: break;
    }
    return {{{f.byte, u8(Mask(f) << f.lo)}, {0, 0}}};
}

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
        case X::Multisample:
        case X::None: break;
    }
    return {};
}

}  // namespace velmoray

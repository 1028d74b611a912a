/*
 * Translates between numbered KARMA parameters and the bytes of the switch, common and module
 * blocks. Tables built at compile time give each parameter a field: position, encoding, lowest
 * bit, width and an optional maximum. A caller looks the field up and passes it with the block to
 * StoreKarmaValue, which takes the value as two 7-bit halves, or to KarmaShownValue, which undoes
 * the encoding. Start seed, GE number and chord data are reached at fixed positions without the
 * tables. Nothing is kept between calls; the blocks belong to the caller.
 */
#include "karma/karma_blocks.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velmoray {

namespace {

// These helpers fill a field in the order position, encoding, lowest bit, width, maximum. The
// position is cast to 8 bits, so one above 255 would be cut without a warning.
constexpr KarmaField byteAt(int pos) { return {static_cast<std::uint8_t>(pos), KarmaEnc::Byte, 0, 8, 0}; }
constexpr KarmaField signedByteAt(int pos) {
    return {static_cast<std::uint8_t>(pos), KarmaEnc::SignedByte, 0, 8, 0};
}
constexpr KarmaField assignAt(int pos) { return {static_cast<std::uint8_t>(pos), KarmaEnc::Assign, 0, 8, 0}; }
// A maximum of 0 means no limit: KarmaValueFits then takes the whole 14-bit range.
constexpr KarmaField wordAt(int pos, int max = 0) {
    return {static_cast<std::uint8_t>(pos), KarmaEnc::Word, 0, 16, static_cast<std::uint16_t>(max)};
}
constexpr KarmaField signedWordAt(int pos) {
    return {static_cast<std::uint8_t>(pos), KarmaEnc::SignedWord, 0, 16, 0};
}
// Bit 0 is the lowest: bitsAt(8, 3, 3) covers bits 3 to 5 of byte 8.
constexpr KarmaField bitsAt(int pos, int bit, int width) {
    return {static_cast<std::uint8_t>(pos), KarmaEnc::Bits, static_cast<std::uint8_t>(bit),
            static_cast<std::uint8_t>(width), 0};
}
constexpr KarmaField flagAt(int pos, int bit) { return bitsAt(pos, bit, 1); }

// Switch block, parameters 0..33.
constexpr std::array<KarmaField, KarmaLastSwitchPar + 1> makeSwitchTable() {
    std::array<KarmaField, KarmaLastSwitchPar + 1> t{};
    t[0] = {1, KarmaEnc::Tempo, 0, 8, 0};
    for (int p = 1; p <= 4; ++p) t[p] = flagAt(2, p - 1);  // scene 1/2 switches 1/2
    t[5] = flagAt(2, 5);                                    // scene (bit 4 is carried)
    t[6] = flagAt(2, 6);                                    // latch
    t[7] = flagAt(2, 7);                                    // KARMA on/off
    // Two bytes each: parameter 8 lies at 3 and parameter 17 at 21, so the words fill 3..22 and
    // the knob values follow at 23..38.
    for (int p = 8; p <= 17; ++p) t[p] = wordAt(2 * p - 13, LastKarmaNameID);  // name IDs
    for (int p = 18; p <= 33; ++p) t[p] = byteAt(p + 5);                       // scene knob values
    return t;
}

// Common block, parameters 34..162 (index parameter - 34).
constexpr int CommonParCount = KarmaTimeSigPar - KarmaFirstDMidiPar + 1;
constexpr int DMidiFirstByte = 1;  // six bytes a row
constexpr int DMidiRowBytes = 6;
constexpr int RtpFirstByte = 25;   // ten bytes a row
constexpr int RtpRowBytes = 10;
constexpr int TimeSigByte = 141;
constexpr std::array<KarmaField, CommonParCount> makeCommonTable() {
    std::array<KarmaField, CommonParCount> t{};
    // Lets the rows below be written with full parameter numbers; parameter 34 is index 0.
    auto at = [&t](int parameter) -> KarmaField& { return t[static_cast<std::size_t>(parameter - KarmaFirstDMidiPar)]; };
    for (int r = 0; r < KarmaDMidiRows; ++r) {
        // Row 1 starts at 1 + 6 * 1 = 7.
        const int b = DMidiFirstByte + DMidiRowBytes * r;
        using F = DMidiField;
        at(KarmaDMidiPar(r, F::Input)) = bitsAt(b, 0, 3);
        at(KarmaDMidiPar(r, F::Polarity)) = bitsAt(b, 3, 2);
        at(KarmaDMidiPar(r, F::Source)) = byteAt(b + 1);
        at(KarmaDMidiPar(r, F::Destination)) = byteAt(b + 2);
        // The four module switches take bits 0..3 of a byte they share with latch (bit 4) and
        // source action (bits 5 and 6).
        for (int k = 0; k < 4; ++k) at(KarmaDMidiPar(r, F::ModuleA + k)) = flagAt(b + 3, k);
        at(KarmaDMidiPar(r, F::Latch)) = flagAt(b + 3, 4);
        at(KarmaDMidiPar(r, F::SrcAction)) = bitsAt(b + 3, 5, 2);
        at(KarmaDMidiPar(r, F::Top)) = byteAt(b + 4);
        at(KarmaDMidiPar(r, F::Bottom)) = byteAt(b + 5);
    }
    for (int r = 0; r < KarmaRtpRows; ++r) {
        // Row 2 starts at 25 + 10 * 2 = 45, which puts its minimum at 49, its maximum at 51 and
        // its value at 53, two bytes each.
        const int b = RtpFirstByte + RtpRowBytes * r;
        using F = RtpField;
        at(KarmaRtpPar(r, F::Group)) = byteAt(b);
        at(KarmaRtpPar(r, F::Parameter)) = byteAt(b + 1);
        for (int k = 0; k < 4; ++k) at(KarmaRtpPar(r, F::ModuleA + k)) = flagAt(b + 2, k);
        at(KarmaRtpPar(r, F::Assign)) = assignAt(b + 3);
        at(KarmaRtpPar(r, F::Minimum)) = signedWordAt(b + 4);
        at(KarmaRtpPar(r, F::Maximum)) = signedWordAt(b + 6);
        at(KarmaRtpPar(r, F::Value)) = signedWordAt(b + 8);
    }
    at(KarmaTimeSigPar) = byteAt(TimeSigByte);
    return t;
}

// Module block, parameters 0..118.
constexpr std::array<KarmaField, KarmaLastModulePar + 1> makeModuleTable() {
    std::array<KarmaField, KarmaLastModulePar + 1> t{};
    t[0] = wordAt(1, LastGENumber);                 // GE number
    // Has no byte in the block, so position 0 is only a filler: storing it writes nothing and
    // reading it gives 0.
    t[1] = {0, KarmaEnc::NotStored, 0, 1, 0};       // solo
    t[2] = flagAt(20, 7);                           // run
    t[3] = byteAt(3);                               // input channel
    t[4] = byteAt(4);                               // output channel
    t[5] = byteAt(6);                               // key zone top
    t[6] = byteAt(7);                               // key zone bottom
    // Bits 0..5 of byte 21; its bits 6 and 7 belong to parameters 24 and 16.
    for (int p = 7; p <= 12; ++p) t[p] = flagAt(21, p - 7);   // receive bend .. other CC
    for (int p = 13; p <= 15; ++p) t[p] = flagAt(20, p - 13); // transmit bend, CC-A, CC-B
    t[16] = flagAt(21, 7);                          // ENV 1 transmit
    t[17] = flagAt(23, 6);                          // ENV 2 transmit
    t[18] = flagAt(23, 7);                          // ENV 3 transmit
    t[19] = signedByteAt(5);                        // transpose
    t[20] = bitsAt(8, 3, 3);                        // force range
    t[21] = wordAt(11);                             // delay start fixed
    t[22] = byteAt(13);                             // delay start
    t[23] = flagAt(20, 6);                          // thru zone in
    t[24] = flagAt(21, 6);                          // thru zone out
    t[25] = flagAt(20, 3);                          // quantize trigger
    t[26] = flagAt(20, 5);                          // thru
    t[27] = flagAt(20, 4);                          // timbre zone bypass
    t[28] = flagAt(8, 0);                           // root position
    // Number and value alternate from byte 91 on: the last pair (k = 3) lies at 97 and 98.
    for (int k = 0; k < 4; ++k) {
        t[29 + k] = signedByteAt(91 + 2 * k);       // transmit CC number (-1 = OFF)
        t[33 + k] = byteAt(92 + 2 * k);             // transmit CC value
    }
    // Bytes 16..19 each hold a trigger mode in bits 0 and 1. The latch sits above it from bit 4,
    // one bit wide for the note and three for the envelopes.
    for (int k = 0; k < 4; ++k) t[37 + k] = bitsAt(16 + k, 0, 2);  // note, ENV 1..3 trigger mode
    t[41] = flagAt(16, 4);                          // note latch
    for (int k = 0; k < 3; ++k) t[42 + k] = bitsAt(17 + k, 4, 3);  // ENV 1..3 latch
    t[45] = bitsAt(8, 6, 2);                        // clock advance mode
    t[46] = bitsAt(9, 6, 2);                        // clock advance size
    t[47] = bitsAt(9, 0, 3);                        // chord mode
    t[48] = byteAt(10);                             // clock advance velocity
    t[49] = bitsAt(14, 0, 4);                       // trigger by module
    t[50] = byteAt(15);                             // module %
    // Parameter 51 is bit 4 and parameter 54 bit 7, above the four bits of parameter 49 in the
    // same byte.
    for (int p = 51; p <= 54; ++p) t[p] = flagAt(14, p - 47);  // cutoff module A..D
    t[55] = signedByteAt(24);                       // transpose in zone
    t[56] = signedByteAt(25);                       // transpose out zone
    // Each of the 16 groups is four bytes from 27 on: assignment, polarity, then the value as a
    // word. The last group fills 87..90, right before the CC pairs.
    for (int k = 0; k < 16; ++k) {
        t[57 + k] = signedWordAt(29 + 4 * k);       // GE real-time parameter value
        t[73 + k] = assignAt(27 + 4 * k);           // its assignment
        t[89 + k] = byteAt(28 + 4 * k);             // its polarity
    }
    // Two bits each: parameter 107 is bits 4 and 5 of byte 22. The next loop fills bits 0..5 of
    // byte 23, whose bits 6 and 7 are the ENV 2 and ENV 3 transmit flags.
    for (int p = 105; p <= 108; ++p) t[p] = bitsAt(22, 2 * (p - 105), 2);  // seed selections
    for (int p = 109; p <= 111; ++p) t[p] = bitsAt(23, 2 * (p - 109), 2);
    // Bytes 101..104, the same four that KarmaStartSeed joins, highest byte first.
    for (int p = 112; p <= 115; ++p) t[p] = {static_cast<std::uint8_t>(101 + p - 112), KarmaEnc::SeedByte, 0, 8, 0};
    t[116] = bitsAt(99, 0, 6);                      // freeze loop length
    t[117] = flagAt(99, 7);                         // retrigger each time
    t[118] = flagAt(16, 5);                         // note transmit
    return t;
}

// Being constexpr, the tables are filled by the compiler, so a parameter number that falls outside
// its table does not compile.
constexpr auto SwitchTable = makeSwitchTable();
constexpr auto CommonTable = makeCommonTable();
constexpr auto ModuleTable = makeModuleTable();

bool isSevenBit(int v) { return v >= 0 && v <= 127; }

// The bytes a field occupies.
std::size_t fieldEnd(const KarmaField& f) {
    // A word reaches one position further: for a word at 11 this is 12, and StoreKarmaValue then
    // asks for a block of at least 12 bytes.
    return f.pos + ((f.enc == KarmaEnc::Word || f.enc == KarmaEnc::SignedWord) ? 1u : 0u);
}

}  // namespace

const KarmaField* KarmaSwitchField(int parameter) {
    // Callers must be ready for a null result. A pointer that is returned stays valid for the
    // whole program, as the tables are static.
    if (parameter < 0 || parameter > KarmaLastSwitchPar) return nullptr;
    return &SwitchTable[static_cast<std::size_t>(parameter)];
}

const KarmaField* KarmaCommonField(int parameter) {
    if (parameter < KarmaFirstDMidiPar || parameter > KarmaTimeSigPar) return nullptr;
    return &CommonTable[static_cast<std::size_t>(parameter - KarmaFirstDMidiPar)];
}

KarmaCommonPlace KarmaCommonPlaceOf(int parameter) {
    using Part = KarmaCommonPlace::Part;
    if (parameter >= KarmaFirstDMidiPar && parameter < KarmaFirstRtpPar) {
        // Rows lie one after another, so the quotient is the row and the remainder the field: a k
        // of Count + 1 is field 1 of row 1.
        const int k = parameter - KarmaFirstDMidiPar;
        return {Part::DMidi, k / DMidiField::Count, k % DMidiField::Count};
    }
    if (parameter >= KarmaFirstRtpPar && parameter < KarmaTimeSigPar) {
        const int k = parameter - KarmaFirstRtpPar;
        return {Part::Rtp, k / RtpField::Count, k % RtpField::Count};
    }
    if (parameter == KarmaTimeSigPar) return {Part::TimeSig, 0, 0};
    // Numbers outside the common block get a default place.
    return {};
}

const KarmaField* KarmaModuleField(int parameter) {
    if (parameter < 0 || parameter > KarmaLastModulePar) return nullptr;
    return &ModuleTable[static_cast<std::size_t>(parameter)];
}

int SetBitField(int byte, int position, int width, int value) {
    // Width 2 at position 3 gives the mask 0x18. Setting 1 in 0xFF clears those bits to 0xE7 and
    // then gives 0xEF. Bits of a value too wide for the field are cut off by the mask.
    const int mask = ((1 << width) - 1) << position;
    return (byte & ~mask & 0xFF) | ((value << position) & mask);
}

bool KarmaValueFits(const KarmaField& f, int high, int low) {
    if (!isSevenBit(high) || !isSevenBit(low)) return false;
    // With both halves at 0..127 this is 0..16383.
    const int v = high * 128 + low;
    switch (f.enc) {
    case KarmaEnc::Tempo:
        return high <= 1;  // one byte: 0..255
    case KarmaEnc::Byte:
    case KarmaEnc::SignedByte:
    case KarmaEnc::Assign:
    case KarmaEnc::SignedWord:
        return true;
    case KarmaEnc::Word:
        // For the GE number, halves 11 and 101 give 11 * 128 + 101 = 1509 and pass; 11 and 102
        // give 1510 and are refused.
        return f.max == 0 || v <= f.max;
    case KarmaEnc::SeedByte:
        return v <= 255;
    case KarmaEnc::Bits:
    case KarmaEnc::NotStored:
        // Only the low half counts here: a width of 3 allows 0..7.
        return low <= (1 << f.width) - 1;
    }
    return false;
}

bool StoreKarmaValue(Bytes& block, const KarmaField& f, int high, int low) {
    // All tests come before the first write, so a false result leaves the block as it was.
    if (!KarmaValueFits(f, high, low)) return false;
    // Nothing is written, but the value is accepted only if there is a block at all.
    if (f.enc == KarmaEnc::NotStored) return !block.empty();
    if (block.size() < fieldEnd(f)) return false;  // no data, or a foreign short block
    const int v = high * 128 + low;
    switch (f.enc) {
    case KarmaEnc::Tempo:
    case KarmaEnc::SignedByte:
        // A nonzero high half sets the top bit. A tempo of 138 comes as 1 and 10 and is stored as
        // 10 + 128; a signed -1 comes as 127 and 127 and is stored as 255.
        block.set(f.pos, high != 0 ? low + 128 : low);
        break;
    case KarmaEnc::Byte:
        block.set(f.pos, low);
        break;
    case KarmaEnc::Assign:
        // 127 is kept as 255, and KarmaShownValue gives it back as 255, not 127.
        block.set(f.pos, low == 127 ? 255 : low);
        break;
    case KarmaEnc::SeedByte:
        block.set(f.pos, v);
        break;
    case KarmaEnc::Word:
    case KarmaEnc::SignedWord:
        // A signed value is stored as its plain 14 bits: -1 becomes 16383 (0x3FFF), which Signed14
        // turns back when it is read.
        block.setBe16(f.pos, static_cast<unsigned>(v));
        break;
    case KarmaEnc::Bits:
        // Rewrites the whole byte with the neighbouring fields' bits unchanged.
        block.set(f.pos, SetBitField(block.at(f.pos), f.bit, f.width, low));
        break;
    case KarmaEnc::NotStored:
        break;
    }
    return true;
}

// The upper half of the 14-bit range is negative: 8191 stays, 8192 becomes -8192 and 16383 becomes
// -1.
int Signed14(int v) { return v > 8191 ? v - 16384 : v; }

int KarmaShownValue(const Bytes& block, const KarmaField& f) {
    switch (f.enc) {
    case KarmaEnc::Tempo:
    case KarmaEnc::Byte:
    case KarmaEnc::Assign:
    case KarmaEnc::SeedByte:
        return block.at(f.pos);
    case KarmaEnc::SignedByte: {
        const int b = block.at(f.pos);
        // A byte of 200 reads as 200 - 256 = -56.
        return b >= 128 ? b - 256 : b;
    }
    case KarmaEnc::Word:
        return static_cast<int>(block.be16(f.pos));
    case KarmaEnc::SignedWord:
        return Signed14(static_cast<int>(block.be16(f.pos)));
    case KarmaEnc::Bits:
        // The upper bit is given first: bit 3 with width 3 asks for bits 5 down to 3.
        return static_cast<int>(block.bits(f.pos, f.bit + f.width - 1, f.bit));
    case KarmaEnc::NotStored:
        return 0;
    }
    return 0;
}

std::string KarmaTempoText(const Bytes& switchBlock) {
    return std::to_string(switchBlock.at(1)) + " bpm";
}

std::int32_t KarmaStartSeed(const Bytes& moduleBlock) {
    // Each byte is widened to unsigned 32 bits before the shift, so a top byte of 128 or more does
    // not run into the sign of an int. FF FF FF FE gives -2.
    const std::uint32_t u = (std::uint32_t{moduleBlock.at(101)} << 24) | (std::uint32_t{moduleBlock.at(102)} << 16) |
                            (std::uint32_t{moduleBlock.at(103)} << 8) | std::uint32_t{moduleBlock.at(104)};
    return static_cast<std::int32_t>(u);
}

std::string KarmaStartSeedText(const Bytes& moduleBlock) {
    const std::int32_t seed = KarmaStartSeed(moduleBlock);
    if (seed == 0) return "RANDOM";
    // The seed is shown as a single-precision number.
    const float f = static_cast<float>(seed);
    // Below ten million a float holds every whole number exactly, so these seeds are shown digit
    // for digit; larger ones may be rounded.
    if (std::fabs(f) < 1e7f) return std::to_string(static_cast<long>(f));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6E", static_cast<double>(f));
    std::string s = buf;
    // The exponent is split off so that only the mantissa loses its trailing zeros: 20000000
    // prints as 2.000000E+07 and ends up as 2E+07.
    const std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    const std::string exponent = s.substr(e);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    // Comes after the zeros are gone, since only then can the point be the last character.
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    return mantissa + exponent;
}

int KarmaModuleGE(const Bytes& moduleBlock) {
    // A block too short for the GE word counts as a module without a GE, as does a number above
    // the last GE.
    if (moduleBlock.size() < 2) return NoGE;
    const int ge = static_cast<int>(moduleBlock.be16(1));
    return ge <= LastGENumber ? ge : NoGE;
}

namespace {
std::size_t chordNotePos(int trigger, int slot) {
    // The notes of one trigger lie side by side, followed by those of the next trigger.
    return static_cast<std::size_t>(105 + KarmaChordSlots * trigger + slot);
}
bool chordIndexOk(const Bytes& common, int trigger) {
    // The full block size is required, so the chord functions need no further length test for
    // their positions.
    return common.size() >= KarmaCommonSize && trigger >= 0 && trigger < KarmaChordTriggers;
}
}  // namespace

int KarmaChordNote(const Bytes& commonBlock, int trigger, int slot) {
    if (!chordIndexOk(commonBlock, trigger) || slot < 0 || slot >= KarmaChordSlots) return KarmaChordNoteOff;
    const int b = commonBlock.at(chordNotePos(trigger, slot));
    // Every byte from 128 up reads as the one off value, whichever of them the block holds.
    return b >= 128 ? KarmaChordNoteOff : b;
}

int KarmaChordVelocity(const Bytes& commonBlock, int trigger) {
    if (!chordIndexOk(commonBlock, trigger)) return 0;
    return commonBlock.at(static_cast<std::size_t>(137 + trigger));
}

bool SetKarmaChordNote(Bytes& commonBlock, int trigger, int slot, int note) {
    if (!chordIndexOk(commonBlock, trigger) || slot < 0 || slot >= KarmaChordSlots) return false;
    // The off value is let through first; any other note must be 0..127, since a larger byte would
    // read back as off.
    if (note != KarmaChordNoteOff && !isSevenBit(note)) return false;
    const std::size_t pos = chordNotePos(trigger, slot);
    if (note == KarmaChordNoteOff) {
        // Any byte of 128 or more means off; an off note keeps the byte it has.
        if (commonBlock.at(pos) < 128) commonBlock.set(pos, 255);
    } else {
        commonBlock.set(pos, note);
    }
    return true;
}

bool SetKarmaChordVelocity(Bytes& commonBlock, int trigger, int velocity) {
    // Nothing is written for a short block, an unknown trigger or a velocity above 127. Trigger 2
    // has its velocity at 137 + 2 = 139.
    if (!chordIndexOk(commonBlock, trigger) || !isSevenBit(velocity)) return false;
    commonBlock.set(static_cast<std::size_t>(137 + trigger), velocity);
    return true;
}

}  // namespace velmoray

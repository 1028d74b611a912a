// Effect types 20..102: every table against what the instrument does with it.
// Each write case starts from a known block, applies one parameter change as the
// instrument sends it (high and low 7-bit parts) and compares all sixteen
// parameter bytes; neighbours of a field are set to 1 in most starting blocks so
// that a writer that spills or clears a neighbouring bit shows up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "effects/catalogue.h"
#include "effects/effect_block.h"
#include "effects/encoders/mfx_encoders.h"
#include "effects/value_text.h"

namespace velmoray {
namespace {

// A 20-byte block of `type` whose bytes 1..16 are `params` (hex).
Bytes Block(int type, const std::string& params) {
    // Bytes are counted from 1 in this block. The resize holds the parameters at exactly sixteen
    // bytes, so the type appended next lands on byte 17 whatever the length of the hex text.
    Bytes block = Bytes::fromHex(params);
    block.resize(16);
    // The type has to be in the block because the calls to UpdateMFXParam pass none; it picks the
    // table whose rows the index refers to. The other three trailing bytes are fixed so that a
    // write reaching past byte 16 can be noticed.
    block.append(static_cast<std::uint8_t>(type)).append(0x50).append(0).append(0);
    return block;
}

// The two backgrounds complement each other: on zeros a stray set bit shows, on ones a stray
// cleared bit shows. Tests that loop over both catch either kind of damage.
const std::string kZeros = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
const std::string kOnes = "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF";

// Splits a value into the high and low 7-bit parts of a message. Negative values are wrapped into
// 14 bits first, so -1 becomes 16383 and gives 127, 127, while 200 gives 1, 72. Both parts stay
// within 0..127 for values from -16384 to 16383.
std::pair<int, int> Message(int value) {
    // Wrapping has to come before the split, because dividing a negative number in C++ would give
    // negative parts.
    const int v = value < 0 ? value + 16384 : value;
    return {v / 128, v % 128};
}

int Decode(const Bytes& block, int type, int index) {
    const MFXParamDef* row = FindMFXParam(type, index);
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void. A
    // missing row is therefore reported here and the 0 returned below only lets the caller carry
    // on.
    EXPECT_NE(row, nullptr) << "type " << type << " index " << index;
    return row ? DecodeMFXParam(block, *row) : 0;
}

// One change and its complete outcome. In the case "four-bit signed phase", 127 and 124 make
// 16380, which is -4; its four bits 1100 go into bits 4..1 of byte 6, so FF turns into F9 and the
// bits on both sides stay set. Decoding the result must give -4 again.
struct WriteCase {
    const char* what;
    int type, index, high, low;
    const char* before;  // bytes 1..16
    const char* after;   // bytes 1..16
    // The value read back from the block, which is not always the one sent: the wah equaliser
    // cases send 77 or 64 and read 63.
    int decoded;
};

// Byte-for-byte results of single changes, one or two per kind of field.
const WriteCase kWrites[] = {
    {"WA -100 whole byte", 20, 17, 127, 28, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF 9C FF FF FF FF", -100},
    {"narrow signed phase", 20, 3, 127, 110, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF FF DD FF FF FF", -18},
    {"four-bit signed phase", 28, 2, 127, 124, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF F9 FF FF FF FF FF FF FF FF FF FF", -4},
    {"WA -50 in byte 1", 31, 9, 127, 78, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "CE 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", -50},
    {"signed two-piece", 35, 13, 127, 78, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF F3 BF FF FF FF FF FF FF FF FF", -50},
    {"BPM 240", 34, 7, 1, 112, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 F0 00", 240},
    {"depth 200", 28, 9, 1, 72, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 C8 00 00 00 00 00 00", 200},
    {"three-piece 5000", 28, 8, 39, 8, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FE 71 1F FF FF FF FF FF FF FF FF FF FF FF FF FF", 5000},
    {"two-piece 5000", 28, 7, 39, 8, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF F3 88 FF FF FF FF FF FF FF FF FF FF FF FF", 5000},
    {"src between neighbours", 27, 4, 0, 31, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 3E 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 31},
    {"src between neighbours set", 27, 4, 0, 0, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF C1 FF FF FF FF FF FF FF FF FF FF FF FF FF FF", 0},
    {"sync switch keeps waveform", 23, 6, 0, 1, "00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 01 01 00 00", 1},
    {"half-dB gain -30", 41, 4, 127, 98, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 E2 00 00 00 00 00 00 00 00 00 00 00", -30},
    {"signed WL -40", 46, 16, 127, 88, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 D8 00 00 00 00 00 00 00", -40},
    {"spread -50", 44, 14, 127, 78, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF E7 7F FF FF FF FF", -50},
    {"L LFO phase -18", 46, 8, 127, 110, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF EE FF FF FF FF FF FF FF FF", -18},
    {"band gain -18", 58, 3, 127, 110, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "BB FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", -18},
    {"rotor ratio 200", 40, 8, 1, 72, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 C8 00 00 00 00 00 00 00 00 00 00 00 00 00", 200},
    {"LFO frequency 230", 46, 5, 1, 102, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 E6 00 00 00 00 00 00 00 00 00 00", 230},
    {"L delay 1360", 43, 0, 10, 80, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF F5 50 FF FF FF FF FF FF FF FF FF FF FF FF", 1360},
    {"C delay 1360", 43, 2, 10, 80, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF 55 0F FF FF FF FF FF FF FF FF FF FF FF FF FF", 1360},
    {"16-bit delay 6800", 47, 5, 53, 16, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 1A 90 00 00", 6800},
    {"three-piece 6800", 48, 1, 53, 16, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF 52 1F FF FF FF FF FF FF FF FF FF FF FF FF FF", 6800},
    {"three-piece 6807", 48, 1, 53, 23, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF 52 FF FF FF FF FF FF FF FF FF FF FF FF FF FF", 6807},
    {"three-piece 6800 b", 44, 1, 53, 16, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF FF F6 A4 3F FF", 6800},
    {"three-piece 6803", 44, 1, 53, 19, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 06 A4 C0 00", 6803},
    {"adjust -250", 50, 4, 126, 6, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF 83 7F FF FF FF FF", -250},
    {"adjust +250", 50, 4, 1, 122, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF 7D 7F FF FF FF FF", 250},
    {"adjust -1", 50, 4, 127, 127, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 FF 80 00 00 00 00", -1},
    {"shared reverb table EQ trim", 52, 4, 0, 77, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 4D 00 00 00 00 00 00 00 00 00", 77},
    {"shared room table ER level", 57, 4, 0, 77, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 4D 00 00 00 00 00 00 00 00 00 00 00", 77},
    {"band 1 gain -18", 61, 3, 127, 110, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "BB FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", -18},
    {"feedback -25", 60, 17, 127, 103, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FE 7F FF FF FF FF FF FF", -25},
    {"tap 1 level 25", 62, 15, 0, 25, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 01 90 00 00 00 00 00 00", 25},
    {"LFO frequency 230 two pieces", 63, 7, 1, 102, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "07 30 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 230},
    {"ratio 131", 70, 0, 1, 3, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 00 83 00 00", 131},
    {"five-bit gain -15", 78, 12, 127, 113, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FE 3F FF FF FF FF FF FF FF FF FF FF", -15},
    {"exciter blend -100", 74, 0, 127, 28, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "9C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", -100},
    {"threshold -40", 71, 1, 127, 88, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF D8 FF FF FF FF FF FF FF FF FF FF FF FF", -40},
    {"low cutoff gain -3", 80, 4, 127, 125, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "03 D0 00 00 00 00 00 00 00 00 00 00 00 00 00 00", -3},
    {"mid 1 gain -18", 81, 7, 127, 110, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FE EF FF FF FF FF FF FF", -18},
    {"WL 100 two pieces", 89, 11, 0, 100, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF F2 7F FF FF FF FF", 100},
    {"flanger depth 50", 88, 9, 0, 50, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF F9 7F FF FF FF FF FF FF FF FF", 50},
    {"sampling 480", 85, 1, 3, 96, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 01 E0 00 00 00 00 00 00 00 00 00 00", 480},
    {"sampling 480 keeps attack", 85, 1, 3, 96, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF E0 FF FF FF FF FF FF FF FF FF FF", 480},
    {"sampling 10", 84, 1, 0, 10, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FC 15 FF FF FF FF FF FF FF FF FF FF", 10},
    {"LFO frequency 200", 86, 3, 1, 72, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "C8 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", 200},
    {"feedback -50", 80, 15, 127, 78, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 09 C0 00 00 00 00 00 00 00 00 00", -50},
    {"tune -5", 90, 8, 127, 123, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 FB 00 00 00 00 00 00 00", -5},
    {"gain adjust -39", 91, 7, 127, 89, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 D9 00 00 00 00 00 00 00 00 00 00 00", -39},
    {"gain adjust amount -63", 91, 9, 127, 65, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 00 C1 00 00 00", -63},
    {"wah sweep range -10", 92, 3, 127, 118, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF B7 FF FF FF FF FF", -10},
    {"formant shift -2", 93, 2, 127, 126, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 06 00 00 00 00 00", -2},
    {"spread -50 long", 99, 14, 127, 78, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF E7 7F FF FF FF FF", -50},
    {"low cutoff gain -18", 92, 12, 127, 110, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "02 E0 00 00 00 00 00 00 00 00 00 00 00 00 00 00", -18},
    {"pre delay 200", 97, 2, 1, 72, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 C8 00 00 00 00 00 00 00 00 00 00 00 00 00", 200},
    {"BPM 240 long", 100, 0, 1, 112, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 F0 00 00 00 00 00 00 00 00 00 00", 240},
    {"rotor ratio 200 OD", 96, 15, 1, 72, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 C8 00 00 00 00 00 00 00 00 00 00 00", 200},
    {"L delay 2730", 98, 0, 21, 42, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 0A AA 00 00 00 00 00 00 00 00 00 00 00 00", 2730},
    {"C delay 2730", 98, 2, 21, 42, "00 00 0A AA 00 00 00 00 00 00 00 00 00 00 00 00", "00 AA AA AA 00 00 00 00 00 00 00 00 00 00 00 00", 2730},
    {"loop time 2700", 102, 10, 21, 12, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FA 8C FF FF FF FF FF FF", 2700},
    {"three-piece 3519", 99, 1, 27, 63, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF FF F3 6F FF FF", 3519},
    {"three-piece 3520", 99, 1, 27, 64, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF FF F3 70 3F FF", 3520},
    {"long adjust -250", 101, 4, 126, 6, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF 83 7F FF FF FF FF", -250},
    {"long adjust +250", 101, 4, 1, 122, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF 7D 7F FF FF FF FF", 250},
    {"long adjust -1", 101, 4, 127, 127, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 FF 80 00 00 00 00", -1},
    {"tap feedback amount byte 2", 94, 23, 127, 28, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 9C 00 00 00 00 00 00 00 00 00 00 00 00 00 00", -100},
    {"frequency bottom 77 clamps", 59, 13, 0, 77, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", 63},
    {"frequency top 77 clamps", 59, 14, 0, 77, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "00 00 00 00 00 00 00 00 00 00 00 3F 00 00 00 00", 63},
    {"frequency top 64 clamps", 59, 14, 0, 64, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF", 63},
};

// Runs the table in both directions: the bytes prove where the writer puts a value, and the
// decoder then has to recover it from the same bytes. An error made alike in writer and decoder is
// still caught by the literal bytes.
TEST(EffectTypes20To102, SingleChangesWriteExactlyTheirField) {
    for (const WriteCase& c : kWrites) {
        SCOPED_TRACE(std::string(c.what) + ", type " + std::to_string(c.type) + " index " +
                     std::to_string(c.index));
        Bytes block = Block(c.type, c.before);
        // The second argument is 5 for each case although the types run from 20 to 102, so the
        // table is chosen from the block itself.
        EXPECT_EQ(UpdateMFXParam(block, 5, c.index, c.high, c.low), MFXWrite::Written);
        // The sixteen parameter bytes are compared as text, so a failure prints the expected and
        // the actual bytes side by side.
        EXPECT_EQ(block.mid(1, 16).hex(), c.after);
        // The four bytes behind the parameters, the type among them, must come through a parameter
        // change unaltered.
        EXPECT_EQ(block.mid(17, 4).hex(), Block(c.type, c.before).mid(17, 4).hex());
        EXPECT_EQ(Decode(block, c.type, c.index), c.decoded);
    }
}

// 2730 is AAAh, twelve bits that are split over two bytes. L puts its upper four bits in the low
// half of byte 3 and the rest in byte 4; C fills byte 2 with its upper eight bits and puts the
// last four in the high half of byte 3.
TEST(EffectTypes20To102, BothDelayHalvesOfAByteKeepEachOther) {
    // L and C delay times share byte 3 of the long L/C/R delay: 2730 each gives AAh.
    Bytes block = Block(98, kZeros);
    // 21 x 128 + 42 is 2730.
    UpdateMFXParam(block, 0, 0, 21, 42);
    UpdateMFXParam(block, 0, 2, 21, 42);
    EXPECT_EQ(block.at(3), 0xAA);
    // L is read after C has been written, so this fails if the second write disturbs the half byte
    // that L had already filled.
    EXPECT_EQ(Decode(block, 98, 0), 2730);
    EXPECT_EQ(Decode(block, 98, 2), 2730);
}

// The balance takes bits 7..1 and the mode bit 0. 100 moved up by one bit is C8h, and mode 1 makes
// it C9h. The balance is written first, so the mode write has to preserve seven bits that are
// already in use.
TEST(EffectTypes20To102, OutputModeAndWetDryShareByte14OfType60) {
    Bytes block = Block(60, kZeros);
    UpdateMFXParam(block, 0, 20, 0, 100);  // "WL"
    UpdateMFXParam(block, 0, 19, 0, 1);    // "Output Mode"
    EXPECT_EQ(block.at(14), 0xC9);
    EXPECT_EQ(Decode(block, 60, 20), 100);
    EXPECT_EQ(Decode(block, 60, 19), 1);
}

// "Frequency Bottom" and "Frequency Top" of the wah equaliser offer 0..77 in
// six-bit fields: 64..77 are held at 63 and never reach bits 7..6 of bytes 10
// and 12, which belong to "Sweep Mode:Src" and "Sweep Mode".
TEST(EffectTypes20To102, WahFrequenciesAbove63StayInTheirSixBits) {
    for (int index : {13, 14}) {
        // Index 13 is kept in byte 10 and index 14 in byte 12; the checks below need the byte as
        // well as the row.
        const int byte = index == 13 ? 10 : 12;
        // Starting at 60 covers the last four values that fit as well as those that are held, so
        // the change of behaviour between 63 and 64 lies inside the loop.
        for (int value = 60; value <= 77; ++value) {
            for (const std::string& start : {kZeros, kOnes}) {
                Bytes block = Block(59, start);
                const auto [high, low] = Message(value);
                UpdateMFXParam(block, 6, index, high, low);
                SCOPED_TRACE("index " + std::to_string(index) + " value " + std::to_string(value));
                // Holding differs from cutting off the upper bits: 64 cut to six bits would be
                // stored as 0, and 77 as 13, whereas both must read 63.
                EXPECT_EQ(block.bits(byte, 5, 0), static_cast<unsigned>(std::min(value, 63)));
                // Written without a limit, 64 would set bit 6 and alter the neighbouring field. On
                // the zero background that bit would appear here.
                EXPECT_EQ(block.bits(byte, 7, 6), Block(59, start).bits(byte, 7, 6));
                Bytes others = block;
                // Puts the six starting bits back into a copy. If the copy then equals the
                // starting block, the write changed nothing outside its own field, in this byte or
                // in the others.
                others.setBits(byte, 5, 0, Block(59, start).bits(byte, 5, 0));
                EXPECT_EQ(others.hex(), Block(59, start).hex());
            }
        }
    }
}

// Tempo-sync flags, told apart from the catalogue's own record of them: the
// sync switch row, the "BPM" row and the flag bit of every type that has one.
struct SyncType {
    int type;
    // Where there is a switch, turning it off clears the flag even while the BPM still holds 39.
    int switchRow;  // -1: the flag follows "BPM" alone
    int bpmRow;
    // Byte counted from 1, bit counted from 0 as the lowest.
    int flagByte, flagBit;
};
// These places are written out by hand so that a wrong entry in the catalogue cannot confirm
// itself. Bit 7 of byte 16 is the common place, but types 21 and 24 use bit 6 of byte 13, and
// types 49 to 51, which have no switch, each use a different byte and bit.
const SyncType kSyncTypes[] = {
    {20, 7, 8, 16, 7},   {21, 8, 9, 13, 6},   {23, 6, 7, 16, 7}, {24, 7, 8, 13, 6},
    {27, 6, 7, 16, 7},   {30, 5, 6, 16, 7},   {32, 6, 7, 16, 7}, {34, 6, 7, 16, 7},
    {35, 5, 6, 16, 7},   {36, 11, 12, 16, 7}, {39, 5, 6, 16, 7}, {49, -1, 0, 2, 2},
    {50, -1, 0, 10, 7},  {51, -1, 0, 7, 0},
};

// Takes the flag through its states in order, each step building on the block left by the one
// before. With the switch on, BPM 39 sets the flag, 120 clears it and 39 sets it again; switching
// off then clears it.
TEST(EffectTypes20To102, TempoSyncFlagFollowsSwitchAndBpm) {
    for (const SyncType& s : kSyncTypes) {
        SCOPED_TRACE("type " + std::to_string(s.type));
        for (const std::string& start : {kZeros, kOnes}) {
            Bytes block = Block(s.type, start);
            // The switch goes on before the BPM is sent, so that the BPM alone decides the next
            // three results.
            if (s.switchRow >= 0) UpdateMFXParam(block, 0, s.switchRow, 0, 1);
            UpdateMFXParam(block, 0, s.bpmRow, 0, 39);
            EXPECT_EQ(block.bits(s.flagByte, s.flagBit, s.flagBit), 1u);
            UpdateMFXParam(block, 0, s.bpmRow, 0, 120);
            EXPECT_EQ(block.bits(s.flagByte, s.flagBit, s.flagBit), 0u);
            // Going back to 39 matters: it shows that the flag can be raised again after a clear,
            // and it leaves the flag set so that switching off has something to clear.
            UpdateMFXParam(block, 0, s.bpmRow, 0, 39);
            EXPECT_EQ(block.bits(s.flagByte, s.flagBit, s.flagBit), 1u);
            if (s.switchRow >= 0) {
                UpdateMFXParam(block, 0, s.switchRow, 0, 0);
                EXPECT_EQ(block.bits(s.flagByte, s.flagBit, s.flagBit), 0u);
            }
            // 167 is 1 x 128 + 39: only the whole value 39 counts.
            UpdateMFXParam(block, 0, s.bpmRow, 1, 39);
            EXPECT_EQ(block.bits(s.flagByte, s.flagBit, s.flagBit), 0u);
        }
    }
}

// Complements the test above: a row that is neither switch nor BPM must leave the flag as it found
// it, set or clear. This guards against fields whose bits overlap the flag, and against
// recomputing it on unrelated changes.
TEST(EffectTypes20To102, OtherRowsNeverTouchTheTempoSyncFlag) {
    for (const SyncType& s : kSyncTypes) {
        for (const MFXParamDef& row : MFXType(s.type)->rows) {
            // These two rows may change the flag and are left out. A switchRow of -1 matches no
            // row index, so for types without a switch only the BPM row is skipped.
            if (row.index == s.switchRow || row.index == s.bpmRow) continue;
            for (const std::string& start : {kZeros, kOnes}) {
                Bytes block = Block(s.type, start);
                // Each row is sent its highest value; the split also handles a value that needs
                // the high part, such as 200, sent as 1, 72.
                const auto [high, low] = Message(row.max);
                UpdateMFXParam(block, 0, row.index, high, low);
                EXPECT_EQ(block.bits(s.flagByte, s.flagBit, s.flagBit),
                          Block(s.type, start).bits(s.flagByte, s.flagBit, s.flagBit))
                    << "type " << s.type << " row " << row.index;
            }
        }
    }
}

// Looks at whole bytes rather than the flag bit alone, because the flag shares its byte with other
// fields. In each block the neighbours start with known bits that have to survive the flag being
// set and cleared.
TEST(EffectTypes20To102, TempoSyncFlagLeavesItsNeighbours) {
    {  // Flanger: the flag is bit 7 of byte 16, beside the base note.
        // Byte 14 starts at 01 and no switch change is sent, so the BPM change alone raises the
        // flag: 35h becomes B5h.
        Bytes block = Block(20, "00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 35");
        UpdateMFXParam(block, 0, 8, 0, 39);
        EXPECT_EQ(block.at(15), 39);
        EXPECT_EQ(block.at(16), 0xB5);
        UpdateMFXParam(block, 0, 4, 0, 50);  // "LFO Frequency" leaves the flag set
        EXPECT_EQ(block.at(16), 0xB5);
        // Switching off removes only bit 7, and byte 16 is back at its starting value 35h.
        UpdateMFXParam(block, 0, 7, 0, 0);
        EXPECT_EQ(block.at(16), 0x35);
    }
    {  // Random flanger: flag bit 6 of byte 13 next to the source 20 in bits 4..0.
        Bytes block = Block(21, "00 00 00 00 00 00 00 00 00 00 00 00 14 00 00 00");
        UpdateMFXParam(block, 0, 8, 0, 1);
        UpdateMFXParam(block, 0, 9, 0, 39);
        // 74h is 0111 0100b: the flag in bit 6, the switch itself in bit 5 and the source 20 in
        // the five bits below.
        EXPECT_EQ(block.at(13), 0x74);
        EXPECT_EQ(Decode(block, 21, 4), 20);
        // One message clears two bits here, the switch in bit 5 and the flag that depends on it in
        // bit 6, which brings 74h back to 14h.
        UpdateMFXParam(block, 0, 8, 0, 0);
        EXPECT_EQ(block.at(13), 0x14);
        EXPECT_EQ(Decode(block, 21, 4), 20);
    }
    for (int type : {35, 36, 39}) {  // "BPM" 200 clears only bit 7 of byte 16.
        Bytes block = Block(type, kOnes);
        // Type 36 has its BPM at index 12, the other two at index 6, as in kSyncTypes.
        const int bpmRow = type == 36 ? 12 : 6;
        // 1 x 128 + 72 is 200. The flag starts set on the block of ones, so FFh has to become 7Fh.
        UpdateMFXParam(block, 0, bpmRow, 1, 72);
        EXPECT_EQ(block.at(15), 200) << type;
        EXPECT_EQ(block.at(16), 0x7F) << type;
    }
    {  // L/C/R BPM delay: bit 2 of byte 2, beside "TimeOver?>" and a base-note bit.
        Bytes block = Block(49, "00 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
        UpdateMFXParam(block, 0, 0, 0, 39);
        EXPECT_EQ(block.at(6), 0x27);
        // The flag adds 4 to the two low bits that were set at the start: 03h becomes 07h.
        EXPECT_EQ(block.at(2), 0x07);
        UpdateMFXParam(block, 0, 0, 0, 120);
        EXPECT_EQ(block.at(6), 120);
        EXPECT_EQ(block.at(2), 0x03);
        // Sends 167, whose low part is 39. Testing the low part alone would raise the flag; the
        // whole value is stored as A7h and byte 2 stays at 03h.
        UpdateMFXParam(block, 0, 0, 1, 39);
        EXPECT_EQ(block.at(6), 0xA7);
        EXPECT_EQ(block.at(2), 0x03);
    }
    {  // Stereo BPM delay: bit 7 of byte 10, the wet/dry balance in bits 6..0.
        Bytes block = Block(50, "00 00 00 00 00 00 00 00 00 64 00 00 00 00 00 00");
        UpdateMFXParam(block, 0, 0, 0, 39);
        // 64h is the balance 100, and the flag adds 80h on top, giving E4h; the decoder must still
        // read 100 from the lower seven bits.
        EXPECT_EQ(block.at(10), 0xE4);
        EXPECT_EQ(Decode(block, 50, 10), 100);
        // 40 is the nearest value above 39 and already clears the flag, so this is an exact match
        // and not a lower limit.
        UpdateMFXParam(block, 0, 0, 0, 40);
        EXPECT_EQ(block.at(10), 0x64);
    }
    {  // Sequence delay: bit 0 of byte 7 under "High Damp"; its "BPM" starts at 43.
        Bytes block = Block(51, "00 00 00 00 00 00 C8 00 00 00 00 00 00 00 00 00");
        // 39 lies below the first BPM of this type and still has to be taken as the value that
        // raises the flag.
        UpdateMFXParam(block, 0, 0, 0, 39);
        // C8h is 100 kept in bits 7..1, so the flag in bit 0 turns it into C9h without changing
        // the damping value.
        EXPECT_EQ(block.at(7), 0xC9);
        UpdateMFXParam(block, 0, 0, 0, 43);
        EXPECT_EQ(block.at(7), 0xC8);
        EXPECT_EQ(Decode(block, 51, 6), 100);
    }
}

// Indexes inside a type's index range that have no row.
const std::pair<int, int> kGaps[] = {
    {20, 11}, {21, 14}, {23, 10}, {24, 13}, {27, 10}, {30, 9},  {32, 10},
    {34, 10}, {35, 9},  {36, 6},  {36, 15}, {39, 9},  {47, 9},  {47, 15},
    {47, 16}, {47, 17}, {49, 1},  {50, 1},  {51, 1},  {100, 1}, {101, 1},
};
// The first index past the last row of some of the larger types.
const std::pair<int, int> kPastLast[] = {{59, 24}, {60, 23}, {61, 23}, {90, 9},
                                         {92, 24}, {94, 24}, {96, 24}};

// Gaps within the index range and indexes beyond the last row must behave alike: the lookup finds
// nothing, the update reports NoRow and the block stays equal in all twenty bytes.
TEST(EffectTypes20To102, IndexesWithoutRowChangeNothing) {
    std::vector<std::pair<int, int>> noRow(std::begin(kGaps), std::end(kGaps));
    noRow.insert(noRow.end(), std::begin(kPastLast), std::end(kPastLast));
    for (const auto& [type, index] : noRow) {
        EXPECT_EQ(FindMFXParam(type, index), nullptr) << type << "/" << index;
        // The third background mixes set and clear bits, so a stray write is likely to show even
        // where one of the uniform blocks would hide it.
        for (const std::string& start : {kZeros, kOnes, std::string("5A A5 3C C3 0F F0 69 96 "
                                                                    "12 34 56 78 9A BC DE F1")}) {
            // The four messages cover a small value, zero, all fourteen bits set (-1 is 127, 127)
            // and a value with a high part of 1 (240 is 1, 112).
            for (const auto& [high, low] : {Message(1), Message(0), Message(-1), Message(240)}) {
                Bytes block = Block(type, start);
                EXPECT_EQ(UpdateMFXParam(block, 0, index, high, low), MFXWrite::NoRow);
                EXPECT_EQ(block.hex(), Block(type, start).hex()) << type << "/" << index;
            }
        }
    }
}

// A gap can still own a key for its hidden row, so being without a parameter row and being without
// a key are separate facts. The gaps left out of the set must return null, including 27/10 and
// 34/10, although those two types also have a sync flag.
TEST(EffectTypes20To102, GapRowsOfTheLfoTypesCarryTheirRefreshKey) {
    const std::set<std::pair<int, int>> withKey = {{20, 11}, {21, 14}, {23, 10}, {24, 13},
                                                   {30, 9},  {32, 10}, {35, 9},  {36, 6},
                                                   {36, 15}, {39, 9}};
    for (const auto& [type, index] : kGaps) {
        const char* key = MFXGapKey(type, index);
        if (withKey.count({type, index})) {
            // Stops the test on a missing key, before the text comparison that follows.
            ASSERT_NE(key, nullptr) << type << "/" << index;
            EXPECT_STREQ(key, "RES4");
        } else {
            EXPECT_EQ(key, nullptr) << type << "/" << index;
        }
    }
}

// Types 52 to 57 fall into two groups, 52 to 55 and 56 to 57, that place index 4 in different
// bytes and differ in row count. Trying each type number shows that it is tied to the right table.
TEST(EffectTypes20To102, SharedReverbTablesServeEveryMember) {
    for (int type = 52; type <= 57; ++type) {
        const int byte = type <= 55 ? 7 : 5;  // "EQ Trim" of the halls and plates, "ER Level" of the rooms
        Bytes block = Block(type, kZeros);
        UpdateMFXParam(block, 0, 4, 0, 77);
        Bytes expected = Block(type, kZeros);
        expected.set(byte, 77);
        // Compares the whole block, so the type in byte 17 is checked along with the parameters.
        EXPECT_EQ(block.hex(), expected.hex()) << type;
        EXPECT_EQ(MFXType(type)->rows.size(), type <= 55 ? 10u : 12u) << type;
    }
}

// The tables as the instrument's own lists count them: rows per range, the rows
// kept in the long (decimal) form, the gaps, and the types that fill all 128 bits.
TEST(EffectTypes20To102, TablesMatchTheirCounts) {
    // Adds up the rows of all types from first to last, both ends included. Gaps have no row and
    // so do not count.
    auto rowsIn = [](int first, int last) {
        std::size_t n = 0;
        for (int t = first; t <= last; ++t) n += MFXType(t)->rows.size();
        return n;
    };
    EXPECT_EQ(rowsIn(20, 39), 338u);
    EXPECT_EQ(rowsIn(40, 59), 302u);
    EXPECT_EQ(rowsIn(60, 79), 346u);
    EXPECT_EQ(rowsIn(80, 89), 166u);
    EXPECT_EQ(rowsIn(90, 102), 224u);

    // The complete list for types 20 to 102. Adding a long row to the catalogue, or dropping one,
    // requires the same change here.
    const std::set<std::pair<int, int>> longRows = {
        {28, 7},  {28, 8},  {43, 0},  {43, 2},  {43, 4}, {44, 0}, {44, 1}, {45, 0}, {45, 1},
        {46, 12}, {46, 13}, {47, 5},  {47, 6},  {48, 0}, {48, 1}, {50, 4}, {50, 8}, {84, 1},
        {85, 1},  {98, 0},  {98, 2},  {98, 4},  {99, 0}, {99, 1}, {101, 4}, {101, 8}, {102, 10}};
    std::set<std::pair<int, int>> gaps, longFound;
    for (int t = 20; t <= 102; ++t) {
        // Starts at -1 so that a type without rows would give an empty index range below and no
        // gaps.
        int highest = -1;
        for (const MFXParamDef& row : MFXType(t)->rows) {
            highest = std::max(highest, row.index);
            if (row.longForm) longFound.insert({t, row.index});
            // A field in three pieces must be in the long form. The reverse does not hold: 28/7 is
            // long with only two pieces.
            if (row.field.count == 3) { EXPECT_TRUE(row.longForm) << t << "/" << row.index; }
        }
        // Searches only up to the highest index in use, so indexes past the last row are not
        // reported as gaps.
        for (int i = 0; i <= highest; ++i)
            if (!FindMFXParam(t, i)) gaps.insert({t, i});
    }
    // Comparing sets checks both directions, a long row missing from the list as well as a listed
    // row that is not long.
    EXPECT_EQ(longFound, longRows);
    const std::set<std::pair<int, int>> expectedGaps(std::begin(kGaps), std::end(kGaps));
    EXPECT_EQ(gaps, expectedGaps);

    for (auto [type, rows] : {std::pair{35, 22}, {59, 24}, {60, 23}, {61, 23}, {64, 11},
                              {92, 24}, {94, 24}, {96, 24}}) {
        EXPECT_EQ(MFXType(type)->rows.size(), static_cast<std::size_t>(rows)) << type;
    }
}

TEST(EffectTypes20To102, TypesThatFillEveryBit) {
    // Collects each bit as a pair of byte and bit number. Because a set drops duplicates, two rows
    // claiming the same bit count once, and an overlap cannot make up for a hole elsewhere.
    auto covered = [](int type) {
        std::set<std::pair<int, int>> bits;
        for (const MFXParamDef& row : MFXType(type)->rows)
            for (const FieldPiece& p : row.field.list())
                for (int b = p.lo; b <= p.hi; ++b) bits.insert({p.byte, b});
        // The sync flag is recorded apart from the rows, so its single bit has to be added or a
        // full type such as 35 could not be shown to be full.
        if (MFXType(type)->sync) {
            const FieldPiece& p = MFXType(type)->sync->flag.pieces[0];
            bits.insert({p.byte, p.lo});
        }
        return bits.size();
    };
    // Sixteen parameter bytes of eight bits make 128, so these types have no bit to spare for
    // another field.
    for (int type : {35, 59, 60, 61, 62, 98}) EXPECT_EQ(covered(type), 128u) << type;
}

// From type 40 on every wet/dry balance is 0..100 with the "D~W" text, except the
// signed balance of the modulation delay and the plain number of the dynamic delay;
// from type 60 on "WL", "WS" and "WA" are always three indexes in a row.
TEST(EffectTypes20To102, WetDryRowsOfTheLaterTypes) {
    // Finds the balance row by its kind instead of a fixed index, since its position differs from
    // type to type: 21 in type 59, but 1 in type 94.
    for (int type = 40; type <= 102; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        const MFXParamDef* wl = nullptr;
        for (const MFXParamDef& row : MFXType(type)->rows)
            if (row.kind() == MFXRowKind::WetDry) wl = &row;
        // Must be fatal, as the checks below read through the pointer.
        ASSERT_NE(wl, nullptr);
        const std::string key = type == 46 ? "-Wet~Wet" : type == 47 ? "N" : "D~W";
        EXPECT_EQ(wl->key, key);
        EXPECT_EQ(wl->min, type == 46 ? -100 : 0);
        EXPECT_EQ(wl->max, 100);
        // The order of balance, source and amount is only demanded from type 60 on; below that,
        // just the key and the range are checked.
        if (type >= 60) {
            ASSERT_NE(FindMFXParam(type, wl->index + 2), nullptr);
            EXPECT_EQ(FindMFXParam(type, wl->index + 1)->kind(), MFXRowKind::WetSource);
            EXPECT_EQ(FindMFXParam(type, wl->index + 2)->kind(), MFXRowKind::WetAmount);
        }
    }
}

// Type 94 differs from its equals in size: its balance rows sit at 1 to 3 and its last index, 23,
// is a tap amount, whereas types 92 and 96 end with "WA" at 23.
TEST(EffectTypes20To102, LargestTypesPlaceTheirWetDryRows) {
    EXPECT_STREQ(FindMFXParam(94, 1)->caption, "WL");
    EXPECT_STREQ(FindMFXParam(94, 3)->caption, "WA");
    EXPECT_STREQ(FindMFXParam(94, 23)->caption, "Tap 1 Feedback:Amt");
    EXPECT_STREQ(FindMFXParam(92, 23)->caption, "WA");
    EXPECT_STREQ(FindMFXParam(96, 23)->caption, "WA");
    EXPECT_STREQ(FindMFXParam(59, 21)->caption, "WL");
}

// Default blocks decode inside every row's range, except the rows the
// instrument's own defaults leave outside: a 0 where a range starts above 0 in
// the all-zero blocks of types 91..102, and four single values.
TEST(EffectTypes20To102, DefaultBlocksDecodeInsideTheirRanges) {
    // An exact list and not a tolerance: a default that newly falls outside its range fails the
    // test, and so does a listed one that moves inside.
    const std::set<std::pair<int, int>> outside = {
        {24, 18}, {39, 10}, {58, 16}, {90, 6},  {91, 2},  {91, 3},  {92, 6},
        {92, 13}, {94, 0},  {96, 15}, {96, 17}, {97, 1},  {100, 0}, {101, 0}};
    std::set<std::pair<int, int>> found;
    for (int type = 20; type <= 102; ++type) {
        const Bytes block = MFXDefaultBlock(type);
        ASSERT_EQ(block.size(), 20u);
        const DecodedMFXBlock decoded = DecodeMFXBlock(block);
        EXPECT_EQ(decoded.type, type);
        // The decoder must deliver as many parameters as the table has rows, otherwise a row left
        // out would escape the range check below.
        EXPECT_EQ(static_cast<std::size_t>(decoded.count), MFXType(type)->rows.size());
        for (int i = 0; i < decoded.count; ++i) {
            const DecodedMFXParam& p = decoded.params[i];
            // Both limits belong to the range, so only values beyond them are collected.
            if (p.value < p.row->min || p.value > p.row->max) found.insert({type, p.row->index});
        }
    }
    EXPECT_EQ(found, outside);

    // Pins single defaults exactly, since the range check alone would accept any value within the
    // limits. Signed fields are included, such as -25 at 60/17.
    const std::pair<std::pair<int, int>, int> values[] = {
        {{24, 18}, 206}, {{39, 10}, 251}, {{58, 16}, 100}, {{90, 6}, 100}, {{96, 15}, 0},
        {{60, 0}, 100},  {{60, 16}, 25},  {{60, 17}, -25}, {{60, 18}, -25}, {{60, 19}, 0},
        {{60, 20}, 100}, {{89, 11}, 100}};
    for (const auto& [where, value] : values)
        EXPECT_EQ(Decode(MFXDefaultBlock(where.first), where.first, where.second), value)
            << where.first << "/" << where.second;
}

TEST(EffectTypes20To102, ValueTextsOfSharedKeys) {
    // The text need not equal the stored number: this key shows twice the value, so -25 reads
    // "-50", while the key of 62/15 shows four times the value, so 25 reads "100".
    EXPECT_EQ(MFXValueText(FindMFXParam(60, 17)->key, -25), "-50");
    EXPECT_EQ(MFXValueText(FindMFXParam(60, 16)->key, 25), "50");
    EXPECT_EQ(MFXValueText(FindMFXParam(62, 15)->key, 25), "100");
    // -32..31 is the full range of a signed six-bit field. Type 70 serves as the reference, and
    // the others must give the same text for each value.
    for (int v = -32; v <= 31; ++v) {
        const std::string text = MFXValueText(FindMFXParam(70, 4)->key, v);
        EXPECT_EQ(MFXValueText(FindMFXParam(71, 4)->key, v), text);
        EXPECT_EQ(MFXValueText(FindMFXParam(72, 4)->key, v), text);
        EXPECT_EQ(MFXValueText(FindMFXParam(73, 4)->key, v), text);
        EXPECT_EQ(MFXValueText(FindMFXParam(75, 6)->key, v), text);
    }
    // 0..15 is the full range of a four-bit field; types 65 and 79 have to agree on both of their
    // shared texts although the rows sit at different indexes.
    for (int v = 0; v <= 15; ++v) {
        EXPECT_EQ(MFXValueText(FindMFXParam(65, 9)->key, v), MFXValueText(FindMFXParam(79, 6)->key, v));
        EXPECT_EQ(MFXValueText(FindMFXParam(65, 12)->key, v), MFXValueText(FindMFXParam(79, 9)->key, v));
    }
    // Every key of an ordinary row of these types has a text rule.
    for (int type = 20; type <= 102; ++type)
        for (const MFXParamDef& row : MFXType(type)->rows)
            if (row.kind() == MFXRowKind::Ordinary) {
                // Only ordinary rows are asked for a text rule; the wet/dry balance, source and
                // amount rows are of other kinds and are passed over.
                EXPECT_TRUE(IsMFXValueKey(row.key)) << type << "/" << row.index << " " << row.key;
            }
}

}  // namespace
}  // namespace velmoray

// Applying effect parameter changes: the instrument's own examples byte for
// byte, the bit writers on their own, tempo-sync flags and bad input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/catalogue.h"
#include "effects/effect_block.h"
#include "effects/encoders/mfx_encoders.h"

namespace velmoray {
namespace {

// Expects `value` in bits hi down to lo of byte `pos`.
struct Bits {
    int pos, hi, lo;
    unsigned value;
};

// One change as it arrives in a message, the bits it must leave in the block, and the value the
// decoder must then read. `expect` may also list neighbouring bits that have to stay ones.
struct EncoderWriteCase {
    const char* what;
    int type, index, high, low;
    std::vector<Bits> expect;
    int decoded;
};

// Each case starts from the type's default block with bytes 1..16 all ones,
// so a bit written as 0 shows as well as one written as 1.
TEST(UpdateMFXParam, WritesTheChangeIntoTheRowsBits) {
    // The value is cut to the field's width and dealt out from the highest piece down. For -18 in
    // 6 bits that is 64 - 18 = 46, binary 101110: the upper 10 goes to b1[1:0] as 2, the lower
    // 1110 to b2[7:4] as 14. For -240 in 9 bits it is 272, stored as 1 and 16.
    const EncoderWriteCase cases[] = {
        {"graphic EQ band 1 -36", 8, 2, 127, 92, {{3, 7, 0, 0xDC}}, -36},
        {"wah envelope shape -100", 9, 6, 127, 28, {{6, 7, 0, 156}}, -100},
        {"wah LFO amount -115", 9, 9, 127, 13, {{8, 7, 0, 141}}, -115},
        {"wah WA -100", 9, 19, 127, 28, {{11, 7, 0, 156}}, -100},
        {"sweep range -10 in 5 bits", 6, 3, 127, 118, {{11, 7, 3, 22}, {11, 2, 0, 7}}, -10},
        {"low cutoff gain -18 over two bytes", 6, 12, 127, 110,
         {{1, 1, 0, 2}, {2, 7, 4, 14}, {1, 7, 2, 63}, {2, 3, 0, 15}}, -18},
        {"harmonic chorus LFO phase -9", 17, 1, 127, 119, {{4, 5, 1, 23}, {4, 0, 0, 1}, {4, 7, 6, 3}}, -9},
        {"tap 1 pan -6", 18, 4, 127, 122, {{4, 7, 4, 10}, {4, 3, 0, 15}}, -6},
        {"limiter ratio 131", 3, 1, 1, 3, {{2, 7, 0, 131}}, 131},
        {"band 2 cutoff 199", 7, 8, 1, 71, {{9, 7, 0, 199}}, 199},
        {"tap 1 time 127", 18, 1, 0, 127, {{15, 5, 0, 63}, {16, 7, 7, 1}, {16, 6, 0, 127}, {15, 7, 6, 3}}, 127},
        {"tap 1 time 0", 18, 1, 0, 0, {{15, 5, 0, 0}, {16, 7, 7, 0}, {16, 6, 0, 127}, {15, 7, 6, 3}}, 0},
        {"sampling freq 480", 14, 1, 3, 96, {{11, 0, 0, 1}, {12, 7, 0, 224}, {11, 7, 1, 127}}, 480},
        {"sampling amount -240", 14, 3, 126, 16, {{13, 0, 0, 1}, {14, 7, 0, 16}, {13, 7, 1, 127}}, -240},
        {"sampling amount +240", 14, 3, 1, 112, {{13, 0, 0, 0}, {14, 7, 0, 240}, {13, 7, 1, 127}}, 240},
        {"sampling amount -1", 14, 3, 127, 127, {{13, 0, 0, 1}, {14, 7, 0, 255}}, -1},
        {"noise level amount -50", 15, 6, 127, 78, {{14, 7, 0, 206}, {7, 7, 0, 0xFF}}, -50},
        {"click level 80", 15, 7, 0, 80, {{7, 6, 0, 80}, {7, 7, 7, 1}, {14, 7, 0, 0xFF}}, 80},
    };
    for (const EncoderWriteCase& c : cases) {
        Bytes block = MFXDefaultBlock(c.type);
        // Bytes 17 and up keep their defaults, because the update takes the type from byte 17.
        for (int i = 1; i <= 16; ++i) block.set(i, 0xFF);
        ASSERT_EQ(UpdateMFXParam(block, 2, c.index, c.high, c.low), MFXWrite::Written) << c.what;
        for (const Bits& b : c.expect)
            EXPECT_EQ(block.bits(b.pos, b.hi, b.lo), b.value)
                << c.what << ": byte " << b.pos << " bits " << b.hi << ".." << b.lo;
        EXPECT_EQ(DecodeMFXParam(block, *FindMFXParam(c.type, c.index)), c.decoded) << c.what;
    }
}

TEST(UpdateMFXParam, ByteSeventeenIsTakenMod128) {
    Bytes block = MFXDefaultBlock(8);
    // 136 mod 128 is 8, so row 2 of type 8 is written as if the high bit were clear.
    block.set(17, 128 + 8);
    EXPECT_EQ(UpdateMFXParam(block, 0, 2, 127, 92), MFXWrite::Written);
    EXPECT_EQ(block.at(3), 0xDC);
}

// Writers called directly, as a type's table would call them.
TEST(MFXBitWriters, WriteTheirFieldAndNothingElse) {
    // `write` is a plain function pointer, so the lambdas in the table cannot capture anything.
    // `before` and `after` show bytes 1 to 3.
    struct Case {
        const char* what;
        void (*write)(Bytes&);
        const char* before;
        const char* after;
    };
    // PutMFXBits takes the number of values the field holds and the weight of its lowest bit, then
    // the byte position: 2, 128, 1 is bit 7 of byte 1. The two- and three-byte writers take the
    // first position, the top bit in the first byte and the lowest bit in the last. So 4999 as 2 +
    // 8 + 3 bits splits into 2, 0x70 and 7, giving FE 70 FF. Values too large fill the field with
    // ones: 133 in 4 bits becomes 15, not 133 mod 16 = 5.
    const Case cases[] = {
        {"b1[1:0] + b2[7:4] -3 on zeros", [](Bytes& b) { PutMFXBits2(b, 1, 1, 4, 127, 125); },
         "00 00 00", "03 D0 00"},
        {"b1[1:0] + b2[7:4] -3 on ones", [](Bytes& b) { PutMFXBits2(b, 1, 1, 4, 127, 125); },
         "FF FF FF", "FF DF FF"},
        {"b15 200", [](Bytes& b) { PutMFXByte(b, 3, 1, 72); }, "00 00 00", "00 00 C8"},
        {"whole byte -100", [](Bytes& b) { PutMFXByte(b, 1, 127, 28); }, "00 00 00", "9C 00 00"},
        {"b10[3:0] 9", [](Bytes& b) { PutMFXBits(b, 16, 1, 2, 0, 9); }, "FF FF FF", "FF F9 FF"},
        {"b12[7] 1", [](Bytes& b) { PutMFXBits(b, 2, 128, 1, 0, 1); }, "00 00 00", "80 00 00"},
        {"b1[1:0] + b2 + b3[7:5] 4999", [](Bytes& b) { PutMFXBits3(b, 1, 1, 5, 39, 7); },
         "FC 00 1F", "FE 70 FF"},
        {"b5[0] + b6 480", [](Bytes& b) { PutMFXBits2(b, 1, 0, 0, 3, 96); }, "FE 00 00", "FF E0 00"},
        {"7-bit field -50", [](Bytes& b) { PutMFXBits(b, 128, 1, 1, 127, 78); }, "80 00 00", "CE 00 00"},
        {"9-bit field -250", [](Bytes& b) { PutMFXBits2(b, 1, 0, 0, 126, 6); }, "00 00 00", "01 06 00"},
        // Values the field cannot hold go no further than the field.
        {"4-bit field given 133", [](Bytes& b) { PutMFXBits(b, 16, 1, 2, 1, 5); }, "00 A0 00", "00 AF 00"},
        {"bit given 2", [](Bytes& b) { PutMFXBits(b, 2, 4, 1, 0, 2); }, "00 00 00", "04 00 00"},
        {"byte given 300", [](Bytes& b) { PutMFXByte(b, 2, 2, 44); }, "00 00 00", "00 FF 00"},
        {"6-bit pair given 5000", [](Bytes& b) { PutMFXBits2(b, 1, 1, 4, 39, 8); }, "00 0F 00", "03 FF 00"},
        {"6-bit pair given -200", [](Bytes& b) { PutMFXBits2(b, 1, 1, 4, 126, 56); }, "FC 0F 00", "FC 0F 00"},
        {"high byte past 7 bits", [](Bytes& b) { PutMFXBits(b, 8, 8, 1, 0x81, 0x7F); }, "00 00 00", "38 00 00"},
    };
    for (const Case& c : cases) {
        Bytes block = Bytes::fromHex(c.before);
        // Extends the three bytes to a full slot, so that writes past byte 3 have somewhere to
        // show.
        block.resize(24);
        c.write(block);
        EXPECT_EQ(block.mid(1, 3), Bytes::fromHex(c.after)) << c.what;
        EXPECT_EQ(block.mid(4, 21), Bytes(21, 0)) << c.what;
    }
}

// Parameter bytes are 1 to 16. A field that would leave them is not written at all, not even the
// part that lies inside.
TEST(MFXBitWriters, NeverWriteOutsideTheParameterBytes) {
    Bytes block(24, 0x11);
    const Bytes before = block;
    PutMFXByte(block, 17, 0, 5);
    PutMFXByte(block, 0, 0, 5);
    PutMFXBits(block, 2, 1, 18, 0, 1);
    PutMFXBits(block, 16, 32, 3, 0, 1);  // a field that would not fit in its byte
    // Starts at byte 16 and would end in byte 17, where the type is stored, so byte 16 must stay
    // unchanged too.
    PutMFXBits2(block, 16, 1, 4, 0, 9);
    PutMFXBits3(block, 15, 1, 5, 0, 9);
    PutMFXBits3(block, -1, 1, 5, 0, 9);
    EXPECT_EQ(block, before);

    // The positions are valid but the string is short; the writer must not lengthen it.
    Bytes shortBlock(3, 0);
    PutMFXBits3(shortBlock, 2, 1, 5, 0, 9);  // reaches byte 4: as far as the string goes
    EXPECT_EQ(shortBlock.size(), 3u);
}

// The two halves form high * 128 + low, and results from 8192 up have 16384 subtracted. So 126, 6
// is 16134 - 16384 = -250, while 53, 16 stays 6800. The last two cases are the ends of the range,
// -8192 and 8191.
TEST(MFXMessageValue, RebuildsFourteenBitTwosComplement) {
    struct Case { int high, low, value; };
    const Case cases[] = {{127, 127, -1}, {127, 0, -128}, {126, 6, -250}, {0, 100, 100},
                          {1, 102, 230}, {3, 96, 480}, {53, 16, 6800}, {64, 0, -8192}, {63, 127, 8191}};
    for (const Case& c : cases) EXPECT_EQ(MFXMessageValue(c.high, c.low), c.value) << c.high << " " << c.low;
}

// One step of a tempo-sync scenario: a change, then the flag (−1: as before).
struct SyncStep {
    int index, value, flag;
};
// The steps run in order on one block, so each starts from what the earlier ones left. flagByte
// and flagBit say where the type keeps its flag.
struct SyncCase {
    const char* what;
    int type;
    int flagByte, flagBit;
    std::vector<SyncStep> steps;
};

TEST(TempoSyncFlag, FollowsItsTriggerRowsOnly) {
    // The flag is on only while all of the type's conditions hold, and it is worked out again when
    // a trigger row is written. In the first case row 7 must be 1 and row 8 must be 39; writing 40
    // clears the flag, and row 2 leaves it as it is. The wah needs a third condition, row 2 at 2.
    // 167 is 128 + 39, so comparing only the low seven bits would wrongly match.
    const SyncCase cases[] = {
        {"random filter", 10, 13, 6,
         {{3, 20, 0}, {7, 1, 0}, {8, 39, 1}, {8, 40, 0}, {8, 39, 1}, {2, 100, 1}, {7, 0, 0},
          {2, 100, 0}, {3, 5, 0}}},
        {"wah: sweep mode must select the LFO", 9, 16, 7,
         {{12, 5, 0}, {13, 9, 0}, {10, 1, 0}, {11, 39, 0}, {2, 2, 1}, {12, 3, 1}, {2, 1, 0}, {2, 2, 1},
          {10, 0, 0}}},
        {"talking modulator", 13, 16, 7,
         {{0, 1, 0}, {6, 1, 0}, {7, 39, 1}, {9, 15, 1}, {0, 0, 0}, {0, 1, 1}}},
        {"chorus: 167 is not 39", 16, 16, 7, {{5, 1, 0}, {6, 39, 1}, {6, 167, 0}, {6, 39, 1}, {5, 0, 0}}},
        {"harmonic chorus: 200 clears", 17, 16, 7, {{5, 1, 0}, {6, 39, 1}, {8, 3, 1}, {6, 200, 0}}},
    };
    for (const SyncCase& c : cases) {
        Bytes block = MFXDefaultBlock(c.type);
        // Gives every case the same start, whatever the default block holds in this bit.
        block.setBit(c.flagByte, c.flagBit, false);
        bool flag = false;
        int step = 0;
        for (const SyncStep& s : c.steps) {
            ++step;
            const Bytes before = block;
            // Brings a negative value into 14 bits before it is split into two halves.
            const int v = s.value & 0x3FFF;
            ASSERT_EQ(UpdateMFXParam(block, 0, s.index, v >> 7, v & 0x7F), MFXWrite::Written);
            if (s.flag >= 0) flag = s.flag == 1;
            EXPECT_EQ(block.bit(c.flagByte, c.flagBit), flag) << c.what << ", step " << step;
            const MFXParamDef& row = *FindMFXParam(c.type, s.index);
            EXPECT_EQ(DecodeMFXParam(block, row), s.value) << c.what << ", step " << step;
            // Only the row's field and the flag bit may differ.
            Bytes masked = block;
            // Puts the old field and the old flag back into a copy; if the copy then equals the
            // earlier block, nothing else was touched.
            WriteMFXField(masked, row.field, ReadMFXField(before, row.field));
            masked.setBit(c.flagByte, c.flagBit, before.bit(c.flagByte, c.flagBit));
            EXPECT_EQ(masked, before) << c.what << ", step " << step;
        }
    }
}

// Row 7 is no trigger, so writing it must not work out the flag again. Doing so would clear the
// flag here, since the switch is off.
TEST(TempoSyncFlag, NonTriggerRowKeepsAFlagItDidNotSet) {
    Bytes block = MFXDefaultBlock(16);
    block.setBit(16, 7, true);  // flag on although the switch is off
    UpdateMFXParam(block, 0, 7, 0, 2);  // "Base Note", beside the flag in byte 16
    EXPECT_TRUE(block.bit(16, 7));
    EXPECT_EQ(block.bits(16, 2, 0), 2u);
}

// Records what the update reports, so the tests can tell a beep from a display request.
class Recorder : public MFXChangeListener {
public:
    void Beep() override { ++beeps; }
    void ShowMFXParam(const Bytes&, int slot, int index, int high, int low) override {
        // Kept in the order slot, index, high, low, which the comparison with expected arrays
        // relies on.
        shown.push_back({slot, index, high, low});
    }
    int beeps = 0;
    std::vector<std::array<int, 4>> shown;
};

// The two refusals differ for the listener: an index without a row is still shown and makes no
// sound, while an unknown type beeps and shows nothing. Neither may change the block.
TEST(UpdateMFXParam, BadInputLeavesTheBlockAlone) {
    struct Case {
        const char* what;
        int typeByte, index;
        MFXWrite result;
        bool beep, shown;
    };
    const Case cases[] = {
        {"type 12 gap", 12, 2, MFXWrite::NoRow, false, true},
        {"type 9 gap", 9, 14, MFXWrite::NoRow, false, true},
        {"type 10 gap", 10, 13, MFXWrite::NoRow, false, true},
        {"type 13 gap", 13, 10, MFXWrite::NoRow, false, true},
        {"type 16 gap", 16, 9, MFXWrite::NoRow, false, true},
        {"type 17 gap", 17, 9, MFXWrite::NoRow, false, true},
        {"past the last row", 1, 4, MFXWrite::NoRow, false, true},
        {"index 24", 6, 24, MFXWrite::NoRow, false, true},
        {"negative index", 6, -1, MFXWrite::NoRow, false, true},
        {"type 0", 0, 0, MFXWrite::NoRow, false, true},
        {"type 103", 103, 0, MFXWrite::BadType, true, false},
        {"type 127", 127, 0, MFXWrite::BadType, true, false},
        {"type 128 + 103", 231, 0, MFXWrite::BadType, true, false},
    };
    for (const Case& c : cases) {
        // Types above the last one have no default block, so these cases borrow that of type 0 and
        // get their number written into byte 17 below.
        Bytes block = MFXDefaultBlock(c.typeByte % 128 <= LastFXType ? c.typeByte % 128 : 0);
        block.set(17, c.typeByte);
        // Fills bytes 21 to 24 with a visible value, so a stray write there is noticed as well.
        block.resize(24, 0x77);
        const Bytes before = block;
        Recorder rec;
        EXPECT_EQ(UpdateMFXParam(block, 3, c.index, 0, 1, &rec), c.result) << c.what;
        EXPECT_EQ(block, before) << c.what;
        EXPECT_EQ(rec.beeps, c.beep ? 1 : 0) << c.what;
        EXPECT_EQ(rec.shown.size(), c.shown ? 1u : 0u) << c.what;
    }
}

TEST(UpdateMFXParam, TellsTheListenerWhatChanged) {
    Bytes block = MFXDefaultBlock(8);
    Recorder rec;
    UpdateMFXParam(block, 4, 2, 127, 92, &rec);
    ASSERT_EQ(rec.shown.size(), 1u);
    // The listener receives the message halves as they were sent, 127 and 92 for -36, not the
    // decoded value.
    EXPECT_EQ(rec.shown[0], (std::array<int, 4>{4, 2, 127, 92}));
    EXPECT_EQ(rec.beeps, 0);
}

TEST(UpdateMFXParam, OutOfRangeValuesAreLimitedToWhatTheFieldHolds) {
    struct Case {
        const char* what;
        int type, index, value, stored;
    };
    // The limit is what the field can give back, which may lie far below the row's minimum. With
    // max 36 in a byte the lowest value is 36 + 1 - 256 = -219; with max 10 in 5 bits it is -21;
    // with max 240 in 9 bits it is -271. Unsigned fields stop at 0 and at all ones.
    const Case cases[] = {
        // -36..36 in a byte: the byte gives back -219..36.
        {"signed byte above its maximum", 8, 2, 200, 36},
        {"signed byte far below", 8, 2, -8192, -219},
        {"unsigned byte below zero", 19, 0, -1, 0},
        {"unsigned byte above 255", 3, 1, 300, 255},
        {"5-bit signed above", 6, 3, 40, 10},
        {"5-bit signed below", 6, 3, -40, -21},
        {"9-bit signed below", 14, 3, -600, -271},
        {"1-bit above", 9, 10, 5, 1},
    };
    for (const Case& c : cases) {
        Bytes block = MFXDefaultBlock(c.type);
        const int v = c.value & 0x3FFF;
        UpdateMFXParam(block, 0, c.index, v >> 7, v & 0x7F);
        EXPECT_EQ(DecodeMFXParam(block, *FindMFXParam(c.type, c.index)), c.stored) << c.what;
    }
}

TEST(UpdateMFXParam, TypeEightyLowCutoffGainOnAZeroedBlock) {
    // Type 80 index 4 ("LowCutoff:Gain", b1[1:0] + b2[7:4]) -3 on a zeroed block.
    const MFXParamDef* row = FindMFXParam(80, 4);
    // Fatal, because the row is dereferenced at the end of the test.
    ASSERT_NE(row, nullptr);
    Bytes block(20, 0);
    // The update finds the type here; with byte 17 left at zero it would look for the row in type
    // 0 and write nothing.
    block.set(17, 80);
    UpdateMFXParam(block, 2, 4, 127, 125);
    // In 6 bits -3 is 61, binary 111101: 11 goes to the low end of byte 1 and 1101 to the high
    // half of byte 2.
    EXPECT_EQ(block.mid(1, 2), Bytes::fromHex("03 D0"));
    EXPECT_EQ(DecodeMFXParam(block, *row), -3);
}

}  // namespace
}  // namespace velmoray

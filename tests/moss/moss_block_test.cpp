#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "moss/moss_block.h"

namespace velmoray {
namespace {

struct PanelCall {
    int row, osc, value;  // osc -1 for a static page
    bool operator==(const PanelCall&) const = default;
};

class RecordingPanel : public MossPanelListener {
public:
    std::vector<PanelCall> calls;
    void ChangeMossPar(int row, int value) override { calls.push_back({row, -1, value}); }
    void ChangeMossMltPar(int row, int osc, int value) override { calls.push_back({row, osc, value}); }
};

// A state whose block is 400 bytes of noise, so that a write that spills shows.
MossState NoisyState(unsigned seed = 7) {
    MossState state;
    state.CurMossBlock = Bytes(MossBlockSize);
    std::mt19937 rng(seed);
    for (std::size_t i = 1; i <= MossBlockSize; ++i) state.CurMossBlock.set(i, static_cast<int>(rng() & 0xFF));
    return state;
}

// Byte `offset` of the block (0-based, as the table counts).
int Byte(const MossState& s, int offset) { return s.CurMossBlock.at(static_cast<std::size_t>(offset) + 1); }

// Bytes and bits a write of `def` may change; every other bit of the block must stay.
void ExpectOnlyFieldChanged(const Bytes& before, const Bytes& after, const MossParDef& def, int offset) {
    ASSERT_EQ(after.size(), before.size());
    const int mask = def.BitCount == 0 ? 0xFF : ((1 << def.BitCount) - 1) << def.BitPos;
    for (std::size_t pos = 1; pos <= before.size(); ++pos) {
        const int keep = static_cast<int>(pos) == offset + 1 ? ~mask & 0xFF : 0xFF;
        ASSERT_EQ(before.at(pos) & keep, after.at(pos) & keep) << def.Caption << " spilled into byte " << pos - 1;
    }
}

TEST(MossBlock, SignedBytesBitFieldsAndTheOneUpRows) {
    MossState s = NoisyState();
    struct Case { int row; int raw; int value; };
    // Reading: raw byte at the row's offset -> value.
    const Case reads[] = {
        {29, 157, -99},   // EG 1 "ST": above the maximum reads negative
        {29, 99, 99},
        {174, 196, -60},  // "Js(+X) Intensity" -60..24
        {174, 24, 24},
        {296, 3, 2},      // Filter 1 type, kept one up
        {296, 0, -1},
        {326, 5, 4},      // Filter 2 type
        {362, 0, 4},      // Amplifier 1 Mod.EG: outside 0..4 reads 4
        {362, 6, 4},
        {362, 3, 2},
        {372, 1, 0},      // Amplifier 2 Mod.EG
        {372, 7, 4},
    };
    for (const Case& c : reads) {
        s.CurMossBlock.set(static_cast<std::size_t>(MossRow(s, c.row).ByteOffset) + 1, c.raw);
        EXPECT_EQ(GetMossPar(s, c.row), c.value) << "row " << c.row << " raw " << c.raw;
    }
    // Writing: value -> raw byte.
    const Case writes[] = {{29, 157, -99}, {174, 196, -60}, {296, 3, 2}, {326, 1, 0}, {362, 5, 4}, {372, 1, 0}};
    for (const Case& c : writes) {
        EXPECT_EQ(PutMossPar(s, c.row, c.value), MossChange::Stored) << c.row;
        EXPECT_EQ(Byte(s, MossRow(s, c.row).ByteOffset), c.raw) << "row " << c.row << " value " << c.value;
    }
    EXPECT_EQ(Byte(s, 303), 3);

    // The category row holds only the low 4 bits of the program's category byte.
    s.CurMossBlock.set(3, 0xA7);
    EXPECT_EQ(GetMossPar(s, 5), 7);
    EXPECT_EQ(PutMossPar(s, 5, 12), MossChange::Stored);
    EXPECT_EQ(Byte(s, 2), 0xAC);

    // "Key Priority" 2 into 0x88 (Hold on, Voice Assign 2) gives 0xA8.
    s.CurMossBlock.set(1, 0x88);
    EXPECT_EQ(GetMossPar(s, 3), 1);  // Hold
    EXPECT_EQ(GetMossPar(s, 1), 2);  // Voice Assign
    EXPECT_EQ(PutMossPar(s, 2, 2), MossChange::Stored);
    EXPECT_EQ(Byte(s, 0), 0xA8);
}

// Every parameter row, every value of its range, on a block of noise: the value
// reads back and nothing outside its field moves. Out-of-range values are held
// to the nearest end of the range, inside the field.
TEST(MossBlock, EveryRowRoundTripsAndStaysInsideItsField) {
    auto sweep = [](MossState& s, int row) {
        const MossParDef def = MossRow(s, row);
        if (!def.IsParameter()) return;
        for (int v = def.MinValue - 300; v <= def.MaxValue + 300; ++v) {
            const Bytes before = s.CurMossBlock;
            const MossChange result = PutMossPar(s, row, v);
            const bool inside = v >= def.MinValue && v <= def.MaxValue;
            ASSERT_EQ(result, inside ? MossChange::Stored : MossChange::Clamped) << "row " << row << " value " << v;
            ASSERT_EQ(GetMossPar(s, row), std::clamp(v, def.MinValue, def.MaxValue)) << "row " << row << " value " << v;
            ExpectOnlyFieldChanged(before, s.CurMossBlock, def, def.ByteOffset);
        }
    };
    MossState s = NoisyState();
    for (int row = 0; row < MossStaticRowCount; ++row) sweep(s, row);
    for (int osc : {0, 1}) {
        s.MossPageOsc = osc;
        for (int type = 0; type < MossOscTypeCount; ++type) {
            ASSERT_TRUE(SelectMossPage(s, MossModelPageBase + type));
            for (int row = 401; row <= 400 + s.MossPageRows; ++row) sweep(s, row);
        }
    }
}

TEST(MossBlock, OutOfRangeWritesAreHeldToTheField) {
    MossState s = NoisyState();
    s.CurMossBlock.set(1, 0x41);  // bits 0 and 6 belong to no row
    struct Case { int row; int value; int stored; };
    const Case cases[] = {
        {3, 2, 1},       // Hold is one bit
        {1, 4, 2},       // Voice Assign 0..2 in bits 2-3
        {2, -1, 0},      // Key Priority
        {4, 383, 12},    // Bus Select: a whole byte given 383
        {29, -200, -99}, // EG level
        {296, 7, 4},     // Filter type, one up: stored 5
        {362, -1, 0},    // Amp Mod.EG, one up: stored 1
        {293, 3, 2},     // Routing 0..2 in bits 0-1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PutMossPar(s, c.row, c.value), MossChange::Clamped) << c.row;
        EXPECT_EQ(GetMossPar(s, c.row), c.stored) << c.row;
    }
    EXPECT_EQ(Byte(s, 0) & 0x41, 0x41);
    EXPECT_EQ(Byte(s, 303), 5);
    EXPECT_EQ(Byte(s, 362), 1);

    EXPECT_EQ(PutMossRaw(s, 170, -5), MossChange::Stored);
    EXPECT_EQ(Byte(s, 170), 251);
    EXPECT_EQ(PutMossRaw(s, 170, 383), MossChange::Clamped);
    EXPECT_EQ(Byte(s, 170), 255);
    EXPECT_EQ(PutMossRaw(s, 170, -300), MossChange::Clamped);
    EXPECT_EQ(Byte(s, 170), 128);
    const Bytes before = s.CurMossBlock;
    EXPECT_EQ(PutMossRaw(s, 400, 1), MossChange::NoParameter);
    EXPECT_EQ(PutMossRaw(s, -1, 1), MossChange::NoParameter);
    EXPECT_EQ(PutMossPar(s, 0, 1), MossChange::NoParameter);    // a title
    EXPECT_EQ(PutMossPar(s, 395, 1), MossChange::NoParameter);  // an empty row
    EXPECT_EQ(PutMossPar(s, 999, 1), MossChange::NoParameter);
    EXPECT_EQ(s.CurMossBlock, before);
}

TEST(MossBlock, WithoutABlockNothingIsReadOrWritten) {
    MossState s;
    RecordingPanel panel;
    s.Panel = &panel;
    s.MossPageShown = 0;
    EXPECT_EQ(GetMossPar(s, 29), 0);
    EXPECT_EQ(PutMossPar(s, 29, 5), MossChange::NoBlock);
    EXPECT_EQ(PutMossRaw(s, 5, 5), MossChange::NoBlock);
    EXPECT_EQ(UpdateMossPar(s, 40, 9, 0, 3), MossChange::NoBlock);
    EXPECT_EQ(UpdateMossPar(s, 62, 1, 0, 3), MossChange::NoBlock);
    s.CurMossBlock = Bytes(399);  // a short block is no block either
    EXPECT_EQ(UpdateMossPar(s, 40, 9, 0, 3), MossChange::NoBlock);
    EXPECT_EQ(s.CurMossBlock, Bytes(399));
    EXPECT_TRUE(panel.calls.empty());
}

TEST(MossChangeValue, TwoDataBytes) {
    const struct { int msb, lsb; std::optional<int> value; } cases[] = {
        {0, 0, 0},     {0, 127, 127}, {1, 22, 150},       {2, 127, 383},      {127, 123, -5},
        {127, 0, -128}, {3, 0, std::nullopt}, {126, 0, std::nullopt}, {0, 128, std::nullopt},
        {0, -1, std::nullopt}, {-1, 0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(MossChangeValue(c.msb, c.lsb), c.value) << c.msb << " " << c.lsb;
}

TEST(UpdateMossPar, StaticChangesLandInTheirRowsAndReachTheShownPage) {
    MossState s = NoisyState();
    RecordingPanel panel;
    s.Panel = &panel;
    ASSERT_TRUE(SelectMossPage(s, 0));

    // Bus Select: group 40 number 9, row 4, byte 1.
    EXPECT_EQ(UpdateMossPar(s, 40, 9, 0, 3), MossChange::Stored);
    EXPECT_EQ(Byte(s, 1), 3);
    EXPECT_EQ(panel.calls, (std::vector<PanelCall>{{4, -1, 3}}));

    // The category (group 40 number 0) is not the MOSS editor's: byte 2 stays.
    const int category = Byte(s, 2);
    EXPECT_EQ(UpdateMossPar(s, 40, 0, 0, 5), MossChange::NoParameter);
    EXPECT_EQ(Byte(s, 2), category);

    // An LFO frequency of 150 travels as 1/22; -5 as 127/123 into a signed row.
    panel.calls.clear();
    EXPECT_EQ(UpdateMossPar(s, 58, 2, 1, 22), MossChange::Stored);
    EXPECT_EQ(Byte(s, 93), 150);
    EXPECT_EQ(UpdateMossPar(s, 58, 4, 127, 123), MossChange::Stored);
    EXPECT_EQ(Byte(s, 95), 251);
    EXPECT_TRUE(panel.calls.empty());  // page 2 is not shown

    // Mixer numbers skip the group labels.
    const struct { int number, row; } mixer[] = {{17, 268}, {18, 270}, {19, 271}, {20, 272}, {21, 274}};
    for (const auto& m : mixer) EXPECT_EQ(FindMossRecord(46, m.number).Row, m.row) << m.number;

    // Filter 1 type 2 (group 48 number 0) is stored as 3 at 303; a clamp is reported.
    ASSERT_TRUE(SelectMossPage(s, 6));
    EXPECT_EQ(UpdateMossPar(s, 48, 0, 0, 2), MossChange::Stored);
    EXPECT_EQ(Byte(s, 303), 3);
    EXPECT_EQ(UpdateMossPar(s, 48, 0, 0, 9), MossChange::Clamped);
    EXPECT_EQ(Byte(s, 303), 5);
    EXPECT_EQ(panel.calls.back(), (PanelCall{296, -1, 4}));

    // Noise generator rows are stored; no opened page shows them.
    panel.calls.clear();
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(UpdateMossPar(s, 45, n, 0, 1), MossChange::Stored);
        EXPECT_EQ(Byte(s, 262 + n), 1);
    }
    EXPECT_TRUE(panel.calls.empty());
}

TEST(UpdateMossPar, BadChangesStoreNothing) {
    MossState s = NoisyState();
    RecordingPanel panel;
    s.Panel = &panel;
    ASSERT_TRUE(SelectMossPage(s, 0));
    const Bytes before = s.CurMossBlock;
    const struct { int group, number, msb, lsb; MossChange result; } cases[] = {
        {39, 0, 0, 1, MossChange::NoParameter},   {75, 0, 0, 1, MossChange::NoParameter},
        {40, 25, 0, 1, MossChange::NoParameter},  {40, -1, 0, 1, MossChange::NoParameter},
        {62, 44, 0, 1, MossChange::NoParameter},  // beyond OSC 2's numbers
        {71, 19, 0, 1, MossChange::NoParameter},  // the Brass model has no OSC 2
        {40, 9, 5, 0, MossChange::BadValue},      {62, 1, 64, 0, MossChange::BadValue},
        {40, 9, 0, 200, MossChange::BadValue},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateMossPar(s, c.group, c.number, c.msb, c.lsb), c.result) << c.group << "/" << c.number;
    EXPECT_EQ(s.CurMossBlock, before);
    EXPECT_TRUE(panel.calls.empty());

    // Hold given 2, Voice Assign given 4: clamped, neighbours kept.
    s.CurMossBlock.set(1, 0x41);
    EXPECT_EQ(UpdateMossPar(s, 40, 1, 0, 2), MossChange::Clamped);
    EXPECT_EQ(UpdateMossPar(s, 40, 3, 0, 4), MossChange::Clamped);
    EXPECT_EQ(Byte(s, 0), 0x41 | 0x80 | (2 << 2));
}

TEST(UpdateMossPar, ModelChangesGoToTheirOscillator) {
    MossState s = NoisyState();
    RecordingPanel panel;
    s.Panel = &panel;
    ASSERT_TRUE(SelectMossPage(s, 0));

    // OSC 2 Standard parameter k travels as 22 + k and lands at 211 + k.
    for (int k = 0; k < 22; ++k) {
        const int value = k % 2 ? -k : k;  // some rows are signed
        const MossParDef& def = MossModelPageOf(0)->Defs[static_cast<std::size_t>(MossModelRecord(62, k) - 400)];
        const int want = std::clamp(value, def.MinValue, def.MaxValue);
        UpdateMossPar(s, 62, 22 + k, value < 0 ? 127 : 0, value < 0 ? value + 128 : value);
        EXPECT_EQ(Byte(s, 211 + k), want < 0 ? want + 256 : want) << k;
    }
    EXPECT_TRUE(panel.calls.empty());  // page 0 shows no model

    // With the OSC 2 Standard page shown the row follows.
    s.MossPageOsc = 1;
    ASSERT_TRUE(SelectMossPage(s, 100));
    EXPECT_EQ(UpdateMossPar(s, 62, 23, 0, 40), MossChange::Stored);
    EXPECT_EQ(Byte(s, 212), 40);
    EXPECT_EQ(panel.calls, (std::vector<PanelCall>{{403, 1, 40}}));
    // An OSC 1 change is stored but not shown on the OSC 2 page.
    EXPECT_EQ(UpdateMossPar(s, 62, 1, 0, 41), MossChange::Stored);
    EXPECT_EQ(Byte(s, 160), 41);
    EXPECT_EQ(panel.calls.size(), 1u);

    // The field comes from the model's layout even while another model's page is shown.
    s.MossPageOsc = 0;
    ASSERT_TRUE(SelectMossPage(s, 103));
    panel.calls.clear();
    s.CurMossBlock.set(161, 0x01);  // Brass byte 1 of OSC 1: Joystick(+X) on
    EXPECT_EQ(UpdateMossPar(s, 71, 2, 0, 1), MossChange::Stored);   // Joystick(-X) on
    EXPECT_EQ(Byte(s, 160), 0x03);
    EXPECT_EQ(UpdateMossPar(s, 71, 2, 0, 0), MossChange::Stored);   // and off again
    EXPECT_EQ(Byte(s, 160), 0x01);
    EXPECT_EQ(UpdateMossPar(s, 71, 2, 0, 2), MossChange::Clamped);  // a bit holds 0..1
    EXPECT_EQ(Byte(s, 160), 0x03);
    // Reed "Shape" (bits 0-6) and "Type" (bit 7) share base + 35.
    s.CurMossBlock.set(159 + 35 + 1, 0x80);
    EXPECT_EQ(UpdateMossPar(s, 72, 19, 0, 99), MossChange::Stored);
    EXPECT_EQ(Byte(s, 159 + 35), 0x80 | 99);
    EXPECT_EQ(UpdateMossPar(s, 72, 19, 0, 127), MossChange::Clamped);
    EXPECT_EQ(Byte(s, 159 + 35), 0x80 | 99);
    EXPECT_EQ(UpdateMossPar(s, 72, 18, 0, 0), MossChange::Stored);
    EXPECT_EQ(Byte(s, 159 + 35), 99);
    EXPECT_TRUE(panel.calls.empty());

    // The shown model page follows its own group only.
    EXPECT_EQ(UpdateMossPar(s, 65, 30, 0, 7), MossChange::Stored);
    EXPECT_EQ(Byte(s, 159 + 30), 7);
    EXPECT_EQ(panel.calls, (std::vector<PanelCall>{{409, 0, 7}}));
}

}  // namespace
}  // namespace velmoray

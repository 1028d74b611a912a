// The whole catalogue, row by row: shape, bits, and that writing one row never
// disturbs another. Written over every type, so rows added later are checked
// the moment they exist.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "core/value_names.h"
#include "effects/catalogue.h"
#include "effects/effect_block.h"
#include "effects/encoders/mfx_encoders.h"
#include "effects/value_text.h"

namespace velmoray {
namespace {

using Mask = std::array<std::uint8_t, 25>;  // bit masks of bytes 1..24

// Turns a field's pieces into one bit mask per byte, so overlap and containment become plain ANDs.
// The pieces b13[3:0], b14 and b15[7:6] give m[13] = 0x0F, m[14] = 0xFF and m[15] = 0xC0.
// Positions count from 1, so m[0] stays zero, and a piece's byte must be below 25.
Mask FieldMask(const MFXField& f) {
    Mask m{};
    for (const FieldPiece& p : f.list())
        for (int bit = p.lo; bit <= p.hi; ++bit) m[p.byte] |= static_cast<std::uint8_t>(1u << bit);
    return m;
}

std::string Where(int type, const MFXParamDef& row) {
    return "type " + std::to_string(type) + " row " + std::to_string(row.index) + " \"" +
           row.caption + "\"";
}

// Rows whose range the instrument offers wider than their field can hold.
bool KnownWiderThanField(int type, int index) { return type == 59 && (index == 13 || index == 14); }

TEST(EffectCatalogue, EveryTypeIsRegisteredUnderItsNumber) {
    for (int t = 0; t < MFXTypeCount; ++t) {
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(MFXType(t), nullptr) << t;
        EXPECT_EQ(MFXType(t)->type, t);
    }
    // Numbers just past either end give null, not the nearest type. Type 0 is registered but has
    // no rows, which is why the loops that need rows start at 1.
    EXPECT_EQ(MFXType(-1), nullptr);
    EXPECT_EQ(MFXType(103), nullptr);
    EXPECT_TRUE(MFXType(0)->rows.empty());
    EXPECT_EQ(FindMFXParam(103, 0), nullptr);
    EXPECT_EQ(FindMFXParam(-1, 0), nullptr);
}

// Collects the bits of a type's rows in `used` as it goes, then holds the tempo-sync flag against
// the finished mask, so the flag check has to stay after the row loop.
TEST(EffectCatalogue, RowsHaveSoundFieldsRangesAndKeys) {
    for (int t = 0; t < MFXTypeCount; ++t) {
        const EffectTypeDef& def = *MFXType(t);
        std::set<int> indexes;
        Mask used{};
        int wl = 0, ws = 0, wa = 0;
        for (const MFXParamDef& row : def.rows) {
            SCOPED_TRACE(Where(t, row));
            // insert() reports false in `second` when the index is already in the set.
            EXPECT_TRUE(indexes.insert(row.index).second) << "index twice";
            EXPECT_GE(row.index, 0);
            EXPECT_LT(row.index, MFXMaxRows);
            // Fatal, since the mask and width computed below mean nothing for a field without
            // pieces.
            ASSERT_GE(row.field.count, 1);
            ASSERT_LE(row.field.count, 3);
            for (const FieldPiece& p : row.field.list()) {
                EXPECT_GE(p.byte, 1);
                EXPECT_LE(p.byte, MFXParamBytes);
                EXPECT_LE(p.hi, 7);
                EXPECT_LE(p.lo, p.hi);
            }
            const Mask m = FieldMask(row.field);
            // Test first, then claim: the other way round every row would collide with itself.
            for (int i = 1; i <= 16; ++i) {
                EXPECT_EQ(used[i] & m[i], 0) << "shares bits of byte " << i;
                used[i] |= m[i];
            }
            const int width = row.field.width();
            EXPECT_LE(row.min, row.max);
            // A raw value above max is read as raw - modulus, so the lowest value a field can give
            // back is max + 1 - modulus. For -18..18 in 6 bits that is 18 + 1 - 64 = -45, which
            // leaves room for -18.
            if (row.min < 0) {
                EXPECT_EQ(row.modulus, 1 << width) << "sign modulus is 2^width";
                EXPECT_GE(row.min, row.max + 1 - row.modulus) << "range fits the field";
            } else {
                EXPECT_EQ(row.modulus, 0) << "unsigned row without modulus";
                if (!KnownWiderThanField(t, row.index)) {
                    EXPECT_LE(row.max, (1 << width) - 1) << "range fits the field";
                }
            }
            // Counts the three wet rows by kind while checking each one; the totals are compared
            // after the loop.
            switch (row.kind()) {
            case MFXRowKind::WetDry:
                ++wl;
                EXPECT_TRUE(WetDryRowText(row.key, row.min).has_value()) << row.key;
                break;
            case MFXRowKind::WetSource:
                ++ws;
                EXPECT_EQ(row.min, 0);
                EXPECT_EQ(row.max, 31);
                break;
            case MFXRowKind::WetAmount:
                ++wa;
                EXPECT_EQ(row.min, -100);
                EXPECT_EQ(row.max, 100);
                break;
            case MFXRowKind::Ordinary:
                EXPECT_TRUE(IsMFXValueKey(row.key)) << "key \"" << row.key << "\" has no rule";
                EXPECT_NE(std::string(row.caption), "");
                break;
            }
            // This holds in one direction only: a field of two pieces may be marked long as well.
            if (row.field.count == 3) {
                EXPECT_TRUE(row.longForm) << "three pieces are long rows";
            }
            if (row.longForm) {
                EXPECT_EQ(row.kind(), MFXRowKind::Ordinary);
            }
        }
        // Type 0 is passed over here for having no rows. The minimum of four is the three wet rows
        // plus at least one ordinary row.
        if (!def.rows.empty()) {
            SCOPED_TRACE("type " + std::to_string(t));
            EXPECT_EQ(wl, 1);
            EXPECT_EQ(ws, 1);
            EXPECT_EQ(wa, 1);
            EXPECT_GE(def.rows.size(), 4u);
        }
        if (def.sync) {
            SCOPED_TRACE("tempo-sync flag of type " + std::to_string(t));
            const TempoSyncFlag& s = *def.sync;
            ASSERT_EQ(s.flag.width(), 1);
            const Mask f = FieldMask(s.flag);
            // The flag bit must lie outside every row, or writing a row would switch the flag and
            // updating the flag would change a row's value.
            for (int i = 1; i <= 16; ++i) EXPECT_EQ(used[i] & f[i], 0) << "flag inside a row";
            // Negative entries are unused places in the trigger list; the others must name a row
            // that exists.
            for (int r : s.triggers) {
                if (r >= 0) {
                    EXPECT_NE(FindMFXParam(t, r), nullptr) << "trigger " << r;
                }
            }
            ASSERT_GE(s.conditionCount, 1);
            for (int i = 0; i < s.conditionCount; ++i) {
                // The condition reads a row's field or part of it (type 20's
                // switch is bit 0 of its whole-byte "BPM/MIDISync" row).
                bool isRow = false;
                const Mask c = FieldMask(s.conditions[i].field);
                for (const MFXParamDef& row : def.rows) {
                    const Mask r = FieldMask(row.field);
                    bool inside = true;
                    // The condition lies inside the row when no byte has a condition bit that the
                    // row lacks. One byte with such a bit makes `inside` false for good.
                    for (int b = 1; b <= 16; ++b) inside &= (c[b] & ~r[b]) == 0;
                    isRow |= inside;
                }
                EXPECT_TRUE(isRow) << "condition " << i << " reads a row's field";
            }
        }
        // A gap key belongs to an index that has no row, so the lookup of the row must fail while
        // the lookup of the key succeeds.
        for (const GapRowKey& g : def.gapKeys) {
            EXPECT_EQ(FindMFXParam(t, g.index), nullptr) << "gap key on a row";
            EXPECT_TRUE(IsMFXValueKey(g.key));
            EXPECT_STREQ(MFXGapKey(t, g.index), g.key);
        }
    }
}

// Pins the totals, so a row dropped or added by accident shows even if every remaining row is
// sound. A deliberate change to the catalogue has to change these numbers too.
TEST(EffectCatalogue, HoldsEveryRowOfTheInstrument) {
    int rows = 0, longRows = 0, syncTypes = 0;
    for (int t = 1; t < MFXTypeCount; ++t) {
        const EffectTypeDef& def = *MFXType(t);
        EXPECT_GE(def.rows.size(), 4u) << "type " << t;
        EXPECT_LE(def.rows.size(), 24u) << "type " << t;
        rows += static_cast<int>(def.rows.size());
        // longForm counts as 0 or 1.
        for (const MFXParamDef& row : def.rows) longRows += row.longForm;
        syncTypes += def.sync.has_value();
    }
    EXPECT_EQ(rows, 1682);
    EXPECT_EQ(longRows, 29);
    EXPECT_EQ(syncTypes, 19);
}

// A block of the type with every parameter byte set from `fill` (0, FF, or a
// mixed pattern) and the insert routing bytes set, so that a stray write shows.
Bytes Filled(int type, int fill) {
    Bytes b(InsertSlotSize, 0);
    // A negative fill selects the mixed pattern: byte 1 becomes 0xD2, byte 2 becomes 0x6F.
    // Neighbouring bytes differ, so a write to the wrong position is noticed.
    for (int i = 1; i <= 16; ++i)
        b.set(i, fill >= 0 ? fill : (i * 0x9D + 0x35) & 0xFF);
    b.set(17, type);
    b.set(18, 0x50);
    for (int i = 21; i <= 24; ++i) b.set(i, 0xA0 + i);
    return b;
}

// Splits a value into the two 7-bit halves of a message, negative numbers as 14-bit two's
// complement. For -100 the masked value is 16284, which gives high 127 and low 28; 480 gives 3 and
// 96.
void MessageBytes(int v, int& high, int& low) {
    high = (v & 0x3FFF) >> 7;
    low = v & 0x7F;
}

// Writes every value a row can hold over three backgrounds, then checks the result twice: bit by
// bit against the block before, and row by row through the decoder.
TEST(EffectCatalogue, WritingOneRowLeavesEverythingElseAndReadsBack) {
    for (int t = 1; t < MFXTypeCount; ++t) {
        const EffectTypeDef& def = *MFXType(t);
        for (const MFXParamDef& row : def.rows) {
            SCOPED_TRACE(Where(t, row));
            // `keep` marks the bits this write may change: the row's own field and, for a trigger
            // row, the tempo-sync flag it may switch.
            Mask keep = FieldMask(row.field);
            const bool trigger = def.sync && def.sync->triggeredBy(row.index);
            if (trigger) {
                const Mask f = FieldMask(def.sync->flag);
                for (int i = 1; i <= 16; ++i) keep[i] |= f[i];
            }
            // Only values that can be read back are tried. A row whose range is wider than its
            // field is cut to the field, because a larger value would be limited on writing and
            // fail the comparison below.
            const int lo = std::max(row.min, row.isSigned() ? row.max + 1 - row.modulus : 0);
            const int hi = row.isSigned() ? row.max : std::min(row.max, (1 << row.field.width()) - 1);
            // Zeros reveal bits wrongly set, ones reveal bits wrongly cleared, and the pattern
            // reveals bytes mixed up.
            for (int fill : {0x00, 0xFF, -1}) {
                const Bytes before = Filled(t, fill);
                const DecodedMFXBlock old = DecodeMFXBlock(before);
                for (int v = lo; v <= hi; ++v) {
                    // Starts from the untouched block each time, so one value cannot hide what the
                    // previous one did.
                    Bytes block = before;
                    int high = 0, low = 0;
                    MessageBytes(v, high, low);
                    ASSERT_EQ(EncodeMFXParam(block, t, row.index, high, low), MFXWrite::Written);
                    ASSERT_EQ(DecodeMFXParam(block, row), v) << "fill " << fill;
                    for (int i = 1; i <= static_cast<int>(InsertSlotSize); ++i)
                        ASSERT_EQ(block.at(i) & ~keep[i], before.at(i) & ~keep[i])
                            << "value " << v << " fill " << fill << " byte " << i;
                    const DecodedMFXBlock now = DecodeMFXBlock(block);
                    // Both blocks have the same type, so place k is the same row in each. This
                    // also catches a row that reads bits allowed to change above, such as the sync
                    // flag.
                    for (int k = 0; k < now.count; ++k) {
                        if (now.params[k].row != &row) {
                            ASSERT_EQ(now.params[k].value, old.params[k].value)
                                << "value " << v << " moved " << now.params[k].row->caption;
                        }
                    }
                }
            }
        }
    }
}

// Sends values far outside the rows' ranges as well. Each must be limited to what the field holds
// and must not spill into neighbouring bits.
TEST(EffectCatalogue, AnyMessageValueStaysInsideTheRowsField) {
    for (int t = 1; t < MFXTypeCount; ++t) {
        const EffectTypeDef& def = *MFXType(t);
        for (const MFXParamDef& row : def.rows) {
            SCOPED_TRACE(Where(t, row));
            Mask keep = FieldMask(row.field);
            if (def.sync && def.sync->triggeredBy(row.index)) {
                const Mask f = FieldMask(def.sync->flag);
                for (int i = 1; i <= 16; ++i) keep[i] |= f[i];
            }
            const Bytes before = Filled(t, -1);
            // All high bytes, but only low bytes at the edges and the middle, which keeps the
            // number of writes per row at 768.
            for (int high = 0; high <= 127; ++high)
                for (int low : {0, 1, 63, 64, 126, 127}) {
                    Bytes block = before;
                    EncodeMFXParam(block, t, row.index, high, low);
                    for (int i = 1; i <= static_cast<int>(InsertSlotSize); ++i)
                        ASSERT_EQ(block.at(i) & ~keep[i], before.at(i) & ~keep[i])
                            << "high " << high << " low " << low << " byte " << i;
                    const int v = DecodeMFXParam(block, row);
                    // The stored value must equal the limited message value, so the encoder and
                    // ClampMFXValue have to change together.
                    EXPECT_EQ(v, ClampMFXValue(row, MFXMessageValue(high, low)))
                        << "high " << high << " low " << low;
                }
        }
    }
}

TEST(EffectBlock, DecodesSignedAndComposedFields) {
    using namespace mfxrows;
    struct Case {
        const char* what;
        MFXParamDef row;
        std::vector<std::pair<int, int>> bytes;  // position, value
        int expected;
    };
    // Composed fields join their pieces with the first as the highest bits: b13[3:0] = 6, b14 =
    // 164 and b15[7:6] = 0 give 6 * 1024 + 164 * 4 + 0 = 6800. The bits set around them, as in
    // 0xF6 and 0x3F, must be ignored. Signed rows then subtract the modulus above max: 46 - 64 =
    // -18, 272 - 512 = -240.
    const Case cases[] = {
        {"EE~12 holding 0", {0, "x", b(1, 5, 0), -18, 18, 64, "N"}, {{1, 0}}, 0},
        {"EE~12 holding 18", {0, "x", b(1, 5, 0), -18, 18, 64, "N"}, {{1, 18}}, 18},
        {"EE~12 holding 46", {0, "x", b(1, 5, 0), -18, 18, 64, "N"}, {{1, 0xC0 + 46}}, -18},
        {"EE~12 holding 63", {0, "x", b(1, 5, 0), -18, 18, 64, "N"}, {{1, 63}}, -1},
        {"D8~00 byte 216", {0, "x", b(3), -40, 0, 256, "dB"}, {{3, 216}}, -40},
        {"D8~00 byte 0", {0, "x", b(3), -40, 0, 256, "dB"}, {{3, 0}}, 0},
        {"27~F0 is unsigned", {0, "x", b(15), 39, 240, 0, "MIDI_240"}, {{15, 240}}, 240},
        {"b11[0] + b12", {0, "x", b(11, 0) + b(12), 10, 480, 0, "KHZ1_48", true}, {{11, 0xFF}, {12, 0xE0}}, 480},
        {"b13[3:0] + b14 + b15[7:6]", {0, "x", b(13, 3, 0) + b(14) + b(15, 7, 6), 0, 6800, 0, "msec680", true},
         {{13, 0xF6}, {14, 164}, {15, 0x3F}}, 6800},
        {"-240~240 field 272", {0, "x", b(13, 0) + b(14), -240, 240, 512, "KHZ_4848", true}, {{13, 1}, {14, 16}}, -240},
        {"-250~250 field 262", {0, "x", b(1, 0) + b(2), -250, 250, 512, "N", true}, {{1, 1}, {2, 6}}, -250},
        {"-250~250 field 250", {0, "x", b(1, 0) + b(2), -250, 250, 512, "N", true}, {{1, 0}, {2, 250}}, 250},
    };
    for (const Case& c : cases) {
        Bytes block(MFXBlockSize, 0);
        for (auto [pos, v] : c.bytes) block.set(pos, v);
        EXPECT_EQ(DecodeMFXParam(block, c.row), c.expected) << c.what;
    }
}

TEST(EffectBlock, DecodesTheBlocksTypeTakenMod128) {
    Bytes block = MFXDefaultBlock(8);
    block.set(3, 0xDC);
    // 136 mod 128 is 8, so the block still decodes as type 8; the byte 0xDC in its row 2 is 220 -
    // 256 = -36.
    block.set(17, 128 + 8);
    const DecodedMFXBlock d = DecodeMFXBlock(block);
    EXPECT_EQ(d.type, 8);
    ASSERT_EQ(d.count, 12);
    ASSERT_NE(d.find(2), nullptr);
    EXPECT_STREQ(d.find(2)->row->caption, "Band 1");
    EXPECT_EQ(d.find(2)->value, -36);

    // Modulo 128 these are 103 or 127, numbers with no type, and decoding gives an empty list.
    for (int typeByte : {103, 127, 128 + 103, 255}) {
        block.set(17, typeByte);
        EXPECT_EQ(DecodeMFXBlock(block).count, 0) << typeByte;
    }
    block.set(17, 128 + 80);
    EXPECT_EQ(MFXBlockType(block), 80);
}

TEST(EffectBlock, FlagsByteKeepsChainAndOnWhenTheChannelChanges) {
    Bytes slot = MFXDefaultBlock(1);
    const MFXSlotFlags f = ReadMFXFlags(slot);
    EXPECT_TRUE(f.on);
    EXPECT_FALSE(f.chain);
    EXPECT_EQ(f.channel, 16);
    EXPECT_EQ(MidiChannelNames()[f.channel], "Glb Channel");

    // 17 is the highest channel value accepted. It fills the low five bits, while bit 6 (on) and
    // bit 7 (chain) stay: 0xD0 with channel 3 becomes 0xC3.
    EXPECT_TRUE(SetMFXControlChannel(slot, 17));
    EXPECT_EQ(slot.at(18), 0x51);
    slot.set(18, 0xD0);
    EXPECT_TRUE(SetMFXControlChannel(slot, 3));
    EXPECT_EQ(slot.at(18), 0xC3);
    // 18 and 31 would fit in five bits but are refused all the same, and a refusal leaves the byte
    // as it was.
    for (int bad : {-1, 18, 31, 255}) {
        EXPECT_FALSE(SetMFXControlChannel(slot, bad)) << bad;
        EXPECT_EQ(slot.at(18), 0xC3);
    }
    Bytes cut = slot.mid(1, 17);  // a slot string without its flags byte
    EXPECT_FALSE(SetMFXControlChannel(cut, 3));
    EXPECT_EQ(cut, slot.mid(1, 17));
    // Clears bits 6 and 7 only; channel 3 remains.
    SetMFXOn(slot, false);
    SetMFXChain(slot, false);
    EXPECT_EQ(slot.at(18), 0x03);
}

TEST(EffectBlock, DefaultBlocks) {
    EXPECT_EQ(MFXDefaultBlock(0),
              Bytes::fromHex("32 14 50 28 32 00 64 32 00 00 01 29 11 94 0F A0 00 50 00 00"));
    Bytes b47 = MFXDefaultBlock(47);
    // Type 47 shares its sixteen parameter bytes with type 0, so the blocks are equal once the
    // type byte is.
    EXPECT_EQ(b47.at(17), 0x2F);
    b47.set(17, 0);
    EXPECT_EQ(b47, MFXDefaultBlock(0));
    EXPECT_EQ(MFXDefaultBlock(91), Bytes(16, 0) + Bytes::fromHex("5B 50 00 00"));
    EXPECT_EQ(MFXDefaultBlock(102).mid(17, 4), Bytes::fromHex("66 50 00 00"));
    EXPECT_EQ(MFXDefaultBlock(18), Bytes::fromHex("14 00 00 A3 6D 19 01 5E 55 02 BC AF F5 45 32 14 12 50 00 00"));
    // The type number is not taken mod 128 here, unlike byte 17 of a block: 128 gives an empty
    // block, not that of type 0.
    for (int bad : {103, -1, 127, 128, -32768, 32767}) EXPECT_TRUE(MFXDefaultBlock(bad).empty()) << bad;
    for (int t = 0; t <= 102; ++t) {
        const Bytes b = MFXDefaultBlock(t);
        ASSERT_EQ(b.size(), 20u) << t;
        EXPECT_EQ(b.at(17), t);
        EXPECT_EQ(b.at(18), 0x50);
        EXPECT_EQ(b.at(19) + b.at(20), 0);
    }
}

// Some default blocks hold values outside a row's range; they read as they decode.
TEST(EffectBlock, DefaultBlocksDecodeAsStored) {
    struct Case {
        int type, index, value;
    };
    // Decoding does not limit to the row's range; that happens on writing. The last case is an
    // ordinary value inside its range.
    const Case cases[] = {{24, 18, 206}, {39, 10, 251}, {58, 16, 100}, {90, 6, 100}, {8, 2, 0}};
    for (const Case& c : cases) {
        const DecodedMFXBlock d = DecodeMFXBlock(MFXDefaultBlock(c.type));
        ASSERT_NE(d.find(c.index), nullptr) << c.type;
        EXPECT_EQ(d.find(c.index)->value, c.value) << "type " << c.type << " row " << c.index;
    }
    for (int t = 91; t <= 102; ++t) {
        const DecodedMFXBlock d = DecodeMFXBlock(MFXDefaultBlock(t));
        for (int i = 0; i < d.count; ++i) EXPECT_EQ(d.params[i].value, 0) << "type " << t;
    }
}

// A type change replaces bytes 1 to 20, flags included: chained, on and channel 6 give way to the
// default 0x50. Only the routing in bytes 21 to 24 survives.
TEST(EffectBlock, TypeChangeKeepsTheInsertRouting) {
    Bytes slot = Filled(8, -1);
    slot.set(18, 0xC5);  // chained, on, channel 6
    const Bytes routing = slot.mid(21, 4);
    ASSERT_TRUE(ApplyMFXType(slot, 1));
    EXPECT_EQ(slot.mid(1, 20), MFXDefaultBlock(1));
    EXPECT_EQ(slot.mid(21, 4), routing);

    // A block of 20 bytes has no routing and must not grow any.
    Bytes master = MFXDefaultBlock(5);
    ASSERT_TRUE(ApplyMFXType(master, 102));
    EXPECT_EQ(master, MFXDefaultBlock(102));

    const Bytes before = slot;
    EXPECT_FALSE(ApplyMFXType(slot, 103));
    EXPECT_FALSE(ApplyMFXType(slot, -1));
    EXPECT_EQ(slot, before);

    // An empty string is filled with the whole default block.
    Bytes empty;
    ASSERT_TRUE(ApplyMFXType(empty, 3));
    EXPECT_EQ(empty, MFXDefaultBlock(3));
}

}  // namespace
}  // namespace velmoray

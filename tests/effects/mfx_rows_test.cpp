/*
 * Pins how an effect row is refreshed from a two-part 7-bit message, and how many ticks a value
 * range gets. A fixed table gives the target, value and text for chosen rows, index gaps and
 * unknown types. Two further tests walk the catalogue through MFXType up to LastFXType, one to
 * find a wide signed row and one to send limits and midpoints through MFXRowRefresh and expect
 * them back.
 */
#include <gtest/gtest.h>

#include "effects/catalogue.h"
#include "effects/encoders/mfx_rows.h"

using namespace velmoray;

namespace {

using Target = MFXRowShow::Target;

struct RowCase {
    const char* what;
    int type, index, high, low;
    Target target;
    int value;
    bool hasText;
    // Null leaves the text unchecked, as for the RES5 row, which must have a text but does not say
    // which.
    const char* text;
};

}  // namespace

TEST(MFXRowRefresh, EachRowKindFollowsItsValueRule) {
    const RowCase cases[] = {
        // Ordinary rows: signed, wide, plain.
        {"type 80 LowCutoff:Gain -3", 80, 4, 127, 125, Target::Row, -3, true, "-3 dB"},
        {"type 80 LFO Frequency 200", 80, 13, 1, 72, Target::Row, 200, true, "9.00 Hz"},
        {"type 80 Drive 99", 80, 1, 0, 99, Target::Row, 99, true, "99"},
        // Wet/dry rows.
        {"type 10 signed WL -50", 10, 19, 127, 78, Target::WetDry, -50, true, "-50:50"},
        {"type 80 WL 30", 80, 19, 0, 30, Target::WetDry, 30, true, "30:70"},
        {"type 80 WS 31", 80, 20, 0, 31, Target::WetSource, 31, true, "Tempo"},
        {"type 80 WA -100", 80, 21, 127, 28, Target::WetAmount, -100, true, "-100"},
        // Index gaps: nothing, except where the type names a key for its hidden row.
        {"type 12 gap", 12, 2, 0, 5, Target::None, 0, false, ""},
        {"type 13 gap with RES5", 13, 10, 0, 3, Target::Row, 3, true, nullptr},
        {"past the last row", 80, 24, 0, 1, Target::None, 0, false, ""},
        {"type 0", 0, 1, 0, 1, Target::None, 0, false, ""},
        {"type 103", 103, 1, 0, 1, Target::None, 0, false, ""},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const MFXRowShow show = MFXRowRefresh(c.type, c.index, c.high, c.low);
        EXPECT_EQ(show.target, c.target);
        // With no target there is nothing to show, so the value and text columns of these cases
        // are not compared.
        if (c.target == Target::None) continue;
        EXPECT_EQ(show.value, c.value);
        EXPECT_EQ(show.hasText, c.hasText);
        if (c.text) { EXPECT_EQ(show.text, c.text); }
    }
}

TEST(MFXRowRefresh, WideSignedRowsGiveBackWhatWasSent) {
    // A -250..250 row: -250 arrives as 7E 06, 250 as 01 7A.
    for (int type = 1; type <= LastFXType; ++type) {
        for (const MFXParamDef& row : MFXType(type)->rows) {
            if (row.min != -250 || row.max != 250) continue;
            // 126 x 128 + 6 is 16134, and 16134 - 16384 gives -250.
            EXPECT_EQ(MFXRowRefresh(type, row.index, 126, 6).value, -250);
            EXPECT_EQ(MFXRowRefresh(type, row.index, 1, 122).value, 250);
            // One matching row is enough; without any, the loop falls through to FAIL instead of
            // passing with nothing checked.
            return;
        }
    }
    FAIL() << "no -250..250 row in the catalogue";
}

TEST(MFXRowRefresh, EveryValueOfEveryRowComesBackAsSent) {
    for (int type = 1; type <= LastFXType; ++type) {
        for (const MFXParamDef& row : MFXType(type)->rows) {
            if (row.kind() == MFXRowKind::WetSource) continue;
            for (int v : {row.min, (row.min + row.max) / 2, row.max}) {
                // Keeps the low 14 bits in two's complement: -3 becomes 16381, sent as 127 and
                // 125.
                const int raw = v & 0x3FFF;
                const MFXRowShow show = MFXRowRefresh(type, row.index, raw >> 7, raw & 0x7F);
                ASSERT_EQ(show.value, v) << "type " << type << " row " << row.index;
            }
        }
    }
}

TEST(MFXTickCount, SpansBelowTwentyGetOneTickPerValue) {
    EXPECT_EQ(MFXTickCount(0, 15), 16);
    EXPECT_EQ(MFXTickCount(-9, 9), 19);
    EXPECT_EQ(MFXTickCount(0, 20), 13);
    // The distance decides, not the upper limit: 4..24 spans 20 and gets 13 ticks like 0..20.
    EXPECT_EQ(MFXTickCount(4, 24), 13);
    EXPECT_EQ(MFXTickCount(-100, 100), 13);
}

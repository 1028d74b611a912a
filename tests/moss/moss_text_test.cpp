#include <gtest/gtest.h>

#include <vector>

#include "moss/moss_block.h"
#include "moss/moss_text.h"

namespace velmoray {
namespace {

struct TextCase {
    int page;  // the page shown: 0..8, or 100 + oscillator type
    int osc;
    int row;
    int value;
    const char* text;
};

std::string TextOn(const TextCase& c) {
    MossState s;
    s.MossPageOsc = c.osc;
    EXPECT_TRUE(SelectMossPage(s, c.page));
    return MossParText(s, c.row, c.value);
}

TEST(MossParText, StaticRows) {
    const TextCase cases[] = {
        // Bus Select (row 4): not upper-cased.
        {0, 0, 4, 0, "L/R"}, {0, 0, 4, 3, "IFX 3"}, {0, 0, 4, 6, "OUT 1"}, {0, 0, 4, 9, "OUT 4"},
        {0, 0, 4, 10, "1/2"}, {0, 0, 4, 11, "3/4"}, {0, 0, 4, 12, "OFF"},
        // List texts in capitals, blanks kept.
        {0, 0, 1, 1, "MONO SINGLE"}, {0, 0, 2, 1, "HIGH "}, {0, 0, 38, 16, " VELOCITY MED"},
        {0, 0, 9, 11, "JS-Y & RIB LOCK"}, {0, 0, 19, 124, "MIDI CC#95"}, {0, 0, 17, 29, "MIDI CC#0"},
        {0, 0, 17, 17, "F/A DECAY #75 "}, {0, 0, 20, 28, "MFX SEND 2 #91 "}, {0, 0, 6, 11, "USER OCT SC 0"},
        {0, 0, 6, 26, "USER OCT SC 15"}, {0, 0, 6, 10, "USER NOTE SC"}, {0, 0, 7, 1, "C#"},
        {0, 0, 10, 1, "MOMENTARY"}, {0, 0, 25, 3, "6 VOICES"}, {0, 0, 26, 1, "DYNAMIC"},
        {0, 0, 22, 0, "OFF"}, {0, 0, 22, 4, "EG 4"}, {0, 0, 22, 5, "AMP EG"}, {0, 0, 22, 9, "LFO 4"},
        {0, 0, 22, 10, "PORTAMENTO"}, {0, 0, 22, 41, "MIDI #83"},
        {2, 0, 109, 0, "TRIANGLE 0"}, {2, 0, 125, 17, "EXPON SAW DN"}, {2, 0, 110, 1, "BY TIMBRE"},
        {2, 0, 122, 1, "8T"}, {2, 0, 154, 7, "1"}, {2, 0, 111, 199, "199"},
        // Pitch: bend steps, oscillator types (not upper-cased).
        {3, 0, 177, 0, "CONTINUOUS"}, {3, 0, 177, 3, "1/2"}, {3, 0, 177, 4, "1"}, {3, 0, 178, 15, "12"},
        {3, 0, 179, 2, "EG 2"}, {3, 0, 174, -60, "-60"},
        {4, 0, 188, 12, " 12: Bowed"}, {4, 0, 188, 7, " 07: Organ Model"}, {4, 0, 204, 0, " 00: Standard"},
        {4, 0, 189, 0, "32'"}, {4, 0, 221, 3, "4'"}, {4, 0, 220, 2, "TRIANGLE"},
        {4, 0, 192, 5, "00.50 Hz"}, {4, 0, 208, -100, "-10.00 Hz"}, {4, 0, 224, 100, "10.00 Hz"},
        {4, 0, 224, -5, "-00.50 Hz"}, {4, 0, 195, -50, "-10.00"}, {4, 0, 212, 7, "1.40"}, {4, 0, 228, 0, "0.00"},
        {8, 0, 236, 0, "THRU"}, {8, 0, 236, 3, "BPF"}, {8, 0, 239, 25, "RIBBON #16"},
        {5, 0, 247, 13, "NOTE SPLIT HIGH"}, {5, 0, 283, 37, "DAMPER:#64"}, {5, 0, 246, 50, "50"},
        {6, 0, 293, 2, "PARALLEL"}, {6, 0, 296, 1, "HPF ( A )"}, {6, 0, 326, 4, "DUALBP ( A/B )"},
        {6, 0, 304, 4, "AMPEG"}, {6, 0, 334, 0, "EG 1"},
        {7, 0, 362, 3, "EG 4"}, {7, 0, 373, 20, "JS Y: CC# 1"}, {7, 0, 386, 24, "PEDAL #04"},
        {1, 0, 49, -20, "-20"}, {1, 0, 40, 99, "99"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(TextOn(c), c.text) << "row " << c.row << " value " << c.value;
}

TEST(MossParText, ModelRowsByTheirOsc1Number) {
    const TextCase cases[] = {
        {100, 0, 402, 1, "PULSE"}, {100, 0, 410, 3, "LFO 4"}, {100, 1, 419, 1, "RESO"}, {100, 1, 412, 19, "JOYSTICK X"},
        {101, 0, 402, 4, "4:PULSE NOISE"}, {101, 1, 402, 0, "OSC2(1)+NOISE"},
        {102, 0, 422, 7, "FILTER 2"}, {102, 1, 402, 3, "SINE"}, {102, 0, 413, 0, "1"}, {102, 0, 416, 16, "16"},
        {103, 1, 402, 2, "NOISE"}, {103, 0, 409, 33, "KNOBMOD1 [+]"}, {103, 0, 413, 15, "16"}, {103, 1, 434, 0, "1"},  // BPF 1 and BPF 4 "Frequency Coarse" alike
        {104, 0, 402, 4, "FILTER 2"}, {104, 0, 403, 3, "SINE"}, {104, 0, 410, 1, "2"},
        {105, 1, 403, 0, "SAW"}, {106, 0, 403, 1, "SQUARE"},
        // Organ "Harmonics Coarse" of OSC 2 (sent as 26) shows n + 1.
        {107, 1, 403, 3, "4"}, {107, 0, 402, 2, "SINE 3"}, {107, 0, 418, 3, "TRIANGLE"}, {107, 0, 426, 1, "MULTI"},
        // E.Piano: the OSC 2 overtone "Frequency" (sent as 21) shows its number; the EQ gain in dB.
        {108, 1, 415, 57, "57"}, {108, 0, 419, -18, "-18 dB"},
        {109, 0, 401, 3, "HORN 1"}, {109, 0, 401, 5, "REED BRASS"}, {109, 0, 401, 2, "BRASS 3"},
        {109, 0, 406, 4, "AMPEG"}, {109, 0, 423, 18, "18 dB"},
        {110, 0, 401, 4, "SOFT SAX 2"}, {110, 0, 401, 16, "REED SYNTH"}, {110, 0, 421, 0, "CLIP"},
        {110, 0, 423, 6, "LFO 1"}, {110, 0, 428, 0, "0 dB"},
        {111, 0, 426, 18, "AFTER TOUCH"}, {111, 0, 435, 3, "3 dB"},
        {112, 0, 410, 3, "EG 4"}, {112, 0, 435, -1, "-1 dB"}, {112, 0, 408, 1, "1"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(TextOn(c), c.text) << "page " << c.page << " osc " << c.osc << " row " << c.row;
}

// A value that a list does not name shows as its number, never as a text left
// over from another row: a filter type stored as 0 reads -1 and shows "-1".
TEST(MossParText, UnnamedValuesShowTheNearestTextOfTheirListAndTextlessRowsNone) {
    MossState s;
    s.CurMossBlock = Bytes(MossBlockSize);
    ASSERT_TRUE(SelectMossPage(s, 6));
    EXPECT_EQ(MossParText(s, 296, 4), "DUALBP ( A/B )");
    EXPECT_EQ(MossParText(s, 296, GetMossPar(s, 296)), "LPF ( A )");  // a filter type stored as 0
    const struct { int row, value; const char* text; } cases[] = {
        // Below a list its first text, above it its last.
        {1, 3, "POLY"}, {22, 42, "MIDI #83"}, {22, -1, "OFF"}, {188, 13, " 12: Bowed"}, {188, -1, " 00: Standard"},
        {6, -1, "EQUAL TEMP"}, {17, -2, "OFF"}, {178, -1, "CONTINUOUS"}, {4, 13, "OFF"}, {4, -1, "L/R"},
        {293, 3, "PARALLEL"}, {326, 9, "DUALBP ( A/B )"},
        // Plain numbers stay numbers.
        {111, 199, "199"}, {174, -60, "-60"},
        // Titles, group labels and empty rows have no text.
        {0, 5, ""}, {21, 1, ""}, {292, 1, ""}, {395, 1, ""}, {-1, 1, ""}, {451, 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MossParText(s, c.row, c.value), c.text) << "row " << c.row;
}

TEST(MossParText, NotesAndPan) {
    MossState s;
    ASSERT_TRUE(SelectMossPage(s, 4));
    const struct { int row; int value; const char* text; } cases[] = {
        {194, 60, "C4"}, {210, 0, "C-1"}, {226, 127, "G9"}, {300, 61, "C#4"}, {317, 1, "C#-1"},
        {358, 59, "B3"}, {369, 72, "C5"},
        // The output "Pan" (group 52, number 16).
        {286, 64, "CNT"}, {286, 0, "RND"}, {286, 1, "L63"}, {286, 127, "R63"},
        {288, 5, "5"},  // its intensity is a plain number
    };
    for (const auto& c : cases) EXPECT_EQ(MossParText(s, c.row, c.value), c.text) << "row " << c.row;
    ASSERT_TRUE(SelectMossPage(s, 112));
    EXPECT_EQ(MossParText(s, 421, 48), "C3");  // Bowed "Key"
}

// Every value of every menu has a name of its own: a list that is shorter than
// its row's range would show bare numbers in the value menu.
TEST(MossParText, EveryMenuValueIsNamed) {
    auto sweep = [](const MossState& s, int row) {
        const MossParDef& d = MossRow(s, row);
        if (d.Kind != MossKind::Menu || (d.Group == 40 && d.Number == 0)) return;  // not the hidden category
        for (int v = d.MinValue; v <= d.MaxValue; ++v) {
            const std::string text = MossParText(s, row, v);
            EXPECT_NE(text, std::to_string(v)) << "row " << row << " " << d.Caption << " value " << v;
            EXPECT_FALSE(text.empty()) << "row " << row;
        }
    };
    MossState s;
    for (int row = 0; row < MossStaticRowCount; ++row) sweep(s, row);
    for (int osc : {0, 1}) {
        s.MossPageOsc = osc;
        for (int type = 0; type < MossOscTypeCount; ++type) {
            ASSERT_TRUE(SelectMossPage(s, MossModelPageBase + type));
            for (int row = 401; row <= 400 + s.MossPageRows; ++row) sweep(s, row);
        }
    }
}

class EnvelopePanel : public MossPanelListener {
public:
    std::vector<int> redrawn;  // 1..4 EG, 0 amp EG
    void ChangeMossPar(int, int) override {}
    void ChangeMossMltPar(int, int, int) override {}
    void EGenvel(int eg) override { redrawn.push_back(eg); }
    void AmpEenvel() override { redrawn.push_back(0); }
};

TEST(MossParText, EnvelopeTextsRedrawTheirGraph) {
    MossState s;
    EnvelopePanel panel;
    s.Panel = &panel;
    const struct { int row; std::vector<int> redrawn; } cases[] = {
        {49, {2}},  {29, {1}},  {37, {1}},  {97, {4}},  {38, {}},  {47, {}},   // EG levels and times only
        {376, {0}}, {382, {0}}, {377, {0}}, {383, {}},  {392, {}}, {4, {}},
    };
    for (const auto& c : cases) {
        panel.redrawn.clear();
        MossParText(s, c.row, 1);
        EXPECT_EQ(panel.redrawn, c.redrawn) << "row " << c.row;
    }
}

}  // namespace
}  // namespace velmoray

// Value texts of effect rows, key by key, as the instrument shows them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "effects/value_text.h"

namespace velmoray {
namespace {

// The UTF-8 bytes of U+00BA, which is not the degree sign U+00B0. It is a macro so that it joins
// the literal before it, as in "180" DEG, and texts are compared byte for byte.
#define DEG "\xC2\xBA"

struct TextCase {
    const char* key;
    int value;
    const char* text;
};

// The key selects the scale and the value is the raw number in the row. Rows sit on both sides of
// each change of step or unit, since that is where a scale is easily shifted by one.
TEST(MFXValueText, NumbersUnitsAndSegments) {
    // Hz_0220 shows a scale built from segments: steps of 0.02 up to 2.00 at 100, then 0.05, so
    // 159 is 2 + 59 * 0.05 = 4.95, then 0.1 from 160 and 0.5 from 210, so 250 is 10 + 40 * 0.5 =
    // 30. GAINADJa is the value less 7, with -32 as INF. RATIO is 1 + value / 10 up to 10:1 at 90.
    // A value off the scale mostly gives an empty text, but KHZ300_10 gives the bare number 64.
    const TextCase cases[] = {
        {"N", -5, "-5"}, {"*2", 7, "14"}, {"*4", -3, "-12"}, {"+1", 15, "16"}, {" c", 3, "3 cent"},
        {" %", 50, "50 %"}, {"dB", -18, "-18 dB"}, {"mS", 100, "100 mS"}, {"MS2000", 200, "2000 mS"},
        {"TIMES10", 5, "50 c"},
        {"MIDI_240", 39, "MIDI"}, {"MIDI_240", 40, "40 bpm"},
        {"GAINADJ", -39, "INF"}, {"GAINADJ", -38, "-38 dB"},
        {"GAINADJa", -32, "INF"}, {"GAINADJa", 0, "-7 dB"}, {"GAINADJa", -31, "-38 dB"}, {"GAINADJa", 31, "24 dB"},
        {"Auto2700ms", 0, "AUTO"}, {"Auto2700ms", 2700, "2700mS"},
        {"RES4", 0, "0"}, {"RES5", 1, "1"}, {"RES4", 2, ""}, {"RES6", -1, ""},
        {"1/2dB", -1, "-0.5 dB"}, {"1/2dB", 0, "0.0 dB"}, {"1/2dB", 36, "18.0 dB"},
        {"HZ1080", 21, "10.5 Hz"}, {"HZ8080", -80, "-80.0 Hz"},
        {"KHZ1_48", 480, "48.0 KHz"}, {"KHZ_4848", 0, "0"}, {"KHZ_4848", 1, "0.2 KHz"}, {"KHZ_4848", -240, "-48.0 KHz"},
        {"500msec", 5000, "500.0 mS"}, {"msec680", 6800, "680.0 mS"}, {"sec010", 7, "0.7 Sec"},
        {"PerCent05", 5, "0.05 %"}, {"Stop200", 49, "ST0P"}, {"Stop200", 50, "0.50"},
        {"Hz_0220", 99, "1.98 Hz"}, {"Hz_0220", 100, "2.00 Hz"}, {"Hz_0220", 159, "4.95 Hz"},
        {"Hz_0220", 160, "5.00 Hz"}, {"Hz_0220", 209, "9.90 Hz"}, {"Hz_0220", 210, "10.00 Hz"},
        {"Hz_0220", 250, "30.00 Hz"}, {"Hz_0220", 301, ""}, {"Hz_0220", -1, ""},
        {"HZ0550", 170, "20.00 Hz"}, {"HZ0550", 149, "9.90 Hz"}, {"HZ0213", 52, "2.00 Hz"}, {"HZ0213", 51, "1.90 Hz"},
        {"AMT_20_20Hz", -115, "-20.00 Hz"}, {"AMT_20_20Hz", -106, "-11.00 Hz"}, {"AMT_20_20Hz", -105, "-10.00 Hz"},
        {"AMT_20_20Hz", -1, "-0.04 Hz"}, {"AMT_20_20Hz", 0, "0.00 Hz"}, {"AMT_20_20Hz", 115, "20.00 Hz"},
        {"AMT_20_20Hz", 116, ""},
        {"AMT_30_30Hz", -125, "-30.00 Hz"}, {"AMT_30_30Hz", 50, "2.00 Hz"},
        {"AMT_50_50Hz", -100, "-50.00 Hz"}, {"AMT_50_50Hz", 100, "50.00 Hz"}, {"AMT_50_50Hz", 1, "0.10 Hz"},
        {"AMT_12_12Hz", -59, "-1.00 kHz"}, {"AMT_12_12Hz", -58, "-980 Hz"}, {"AMT_12_12Hz", 0, "0 Hz"},
        {"AMT_12_12Hz", 58, "980 Hz"}, {"AMT_12_12Hz", 59, "1.00 kHz"}, {"AMT_12_12Hz", -114, "-12.00 kHz"},
        {"KZH50_10", 18, "950 Hz"}, {"KZH50_10", 19, "1.00 kHz"}, {"KZH50_10", 198, "9.95 kHz"},
        {"KZH50_10", 199, "10.0 kHz"}, {"KHZ20_1", 48, "980 Hz"}, {"KHZ20_1", 49, "1.00 kHz"},
        {"kHz50500", 100, "9.10 kHz"}, {"kHz50500", 101, ""},
        {"KHZ500_20", 4, "900 Hz"}, {"KHZ500_20", 5, "1.0 kHz"}, {"KHZ500_20", 55, "20.0 kHz"},
        {"KHZ50020", 195, "20.0 kHz"}, {"KHZ30010", 97, "10.0 kHz"}, {"KHZ30010", 6, "900 Hz"},
        {"KHZ300_10", 7, "900 Hz"}, {"KHZ300_10", 63, "10.0 kHz"}, {"KHZ300_10", 64, "64"},
        {"KHZ3001000", 100, "17.40 kHz"}, {"KHZ012", 117, "990 Hz"}, {"KHZ012", 118, "1.00 kHz"},
        {"SidePEQCut", 49, "980 Hz"}, {"SidePEQCut", 50, "1 kHz"}, {"SidePEQCut", 51, "1.05 kHz"},
        {"SidePEQCut", 52, "1.1 kHz"}, {"SidePEQCut", 200, "12 kHz"},
        {"MS050", 99, "9.9 mS"}, {"MS050", 100, "10.00 mS"}, {"msec0050", 75, "10.0 mS"},
        {"0570_mS", 127, "570 mS"}, {"msec__680", 200, "1300 mS"}, {"msec0680", 70, "150 mS"},
        {"1000_mS", 190, "1000 mS"}, {"dec0510", 0, "0.5"}, {"dec0510", 8, "3.5"}, {"dec0510", 9, "4.0"},
        {"RATIO", 0, "1:1"}, {"RATIO", 5, "1.5:1"}, {"RATIO", 10, "2:1"}, {"RATIO", 89, "9.9:1"},
        {"RATIO", 90, "10:1"}, {"RATIO", 130, "50:1"}, {"RATIO", 131, "INF:1"}, {"RATIO", 132, ""},
        {"QQQQQ", 0, "0.5"}, {"QQQQQ", 4, "0.9"}, {"QQQQQ", 5, "1"}, {"QQQQQ", 6, "1.1"},
    };
    // EXPECT and not ASSERT, so one wrong row does not hide the rest. Key and value are added to
    // the message because the rows share this one line.
    for (const TextCase& c : cases) EXPECT_EQ(MFXValueText(c.key, c.value), c.text) << c.key << " " << c.value;
}

TEST(MFXValueText, SharesAnglesAndPanSteps) {
    // The order of the shares depends on the key. DRYWET puts the value first, so 30 reads 30:70
    // on the way to WET at 100. DryWet32 counts in steps of 2 percent and puts what is left first:
    // 10 is 100 - 20, or 80:20. WtoW doubles too but keeps the sign, so -10 reads -20:80. Among
    // the angles, the LFOPhase step is 10 degrees, LFOPh4 45, LFOPh2 90 and LFOP 20, and LFOP
    // alone shows no plus sign.
    const TextCase cases[] = {
        {"DRYWET", 0, "DRY"}, {"DRYWET", 100, "WET"}, {"DRYWET", 30, "30:70"},
        {"DryWet32", 0, "DRY"}, {"DryWet32", 50, "WET"}, {"DryWet32", 1, "98:2"}, {"DryWet32", 10, "80:20"},
        {"WtoW", 0, "0:100"}, {"WtoW", -49, "-98:2"}, {"WtoW", -10, "-20:80"}, {"WtoW", 50, "WET"},
        {"WtoW", -50, "-WET"}, {"WtoW", 10, "20:80"},
        {"PANH", 0, "LEFT"}, {"PANH", 100, "RIGHT"}, {"PANH", 25, "25:75"},
        {"HRBAL", 0, "HORN"}, {"HRBAL", 100, "ROTOR"}, {"HRBAL", 40, "40"},
        {"CARVOC", 0, "CARRIER"}, {"CARVOC", 100, "VOCODER"}, {"Bottom_Top", 0, "BOTTOM"},
        {"Bottom_Top", 100, "TOP"}, {"Bottom_Top", 7, "7"},
        {"LFOPhase", 18, "+180" DEG}, {"LFOPhase", 0, "0" DEG}, {"LFOPhase", -1, "-10" DEG},
        {"LFOPh4", 1, "+45" DEG}, {"LFOPh4", -4, "-180" DEG}, {"LFOPh4", 0, "0" DEG},
        {"LFOPh2", 2, "+180" DEG}, {"LFOPh2", -2, "-180" DEG},
        {"LFOP", 9, "180" DEG}, {"LFOP", -9, "-180" DEG},
        {"PAN6", 3, "3R"}, {"PAN6", -3, "L3"}, {"PAN6", 0, "CNT"}, {"PAN6", -6, "L6"}, {"PAN6", 6, "6R"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(MFXValueText(c.key, c.value), c.text) << c.key << " " << c.value;

    // These functions take whole percents and do not double as WtoW does, so -30 reads -30:70 and
    // the end -WET comes at -100, not at -50.
    EXPECT_EQ(DryWetText(1), "1:99");
    EXPECT_EQ(DryWetText(99), "99:1");
    EXPECT_EQ(SignedDryWetText(-30), "-30:70");
    EXPECT_EQ(SignedDryWetText(-100), "-WET");
    EXPECT_EQ(SignedDryWetText(101), "");
    // WetDryRowText has keys of its own: D~W is valid here but unknown to MFXValueText.
    EXPECT_EQ(WetDryRowText("D~W", 0), "DRY");
    EXPECT_EQ(WetDryRowText("-Wet~Wet", -50), "-50:50");
    EXPECT_EQ(WetDryRowText("N", 42), "42");
    // A key that is not a wet/dry one returns no value at all, which differs from an empty text.
    EXPECT_FALSE(WetDryRowText("RATIO", 1).has_value());
}

TEST(MFXValueText, NamedValues) {
    // Lists usually give an empty text past their end, as CMPWAH does at 2. OVERHIGAIN and NOTEFIX
    // only test for zero, so any other value tried here, even -1, gives the second name. VPKEY
    // counts semitones from C-1: 61 is 5 * 12 + 1, hence C# in octave 5 - 1 = 4.
    const TextCase cases[] = {
        {"OFFON", 0, "OFF"}, {"OFFON", 1, "ON"}, {"OFFON", 2, ""},
        {"PSH", 1, "SHELVING-LOW"}, {"PSL", 1, "SHELVING-HI"}, {"POLAR", 1, "-"}, {"TO", 0, "-----"},
        {"DEG180", 1, "180" DEG}, {"CMPPHS", 1, "PHS->CMP"}, {"LMTPHSLMT", 0, "LMT->PSH"},
        {"TogglMom", 2, ""}, {"ZodSin", -1, ""},
        {"CMPWAH", 0, "CMP->WAH"}, {"CMPWAH", 1, "WAH->CMP"}, {"CMPWAH", 2, ""},
        {"OVERHIGAIN", 0, "OVERDRIVE"}, {"OVERHIGAIN", 1, "HI GAIN"}, {"OVERHIGAIN", 2, "HI GAIN"},
        {"OVERHIGAIN", -1, "HI GAIN"}, {"NOTEFIX", 0, "NOTE"}, {"NOTEFIX", 5, "FIXED"},
        {"WIDEHIGH", 0, "WIDE 1"}, {"WIDEHIGH", 3, "HALF WIDE 1"}, {"WIDEHIGH", 5, "HALF WIDE 3"},
        {"WIDEHIGH", 9, "WIDE Mid"}, {"WIDEHIGH", 11, "WIDE HIGH"}, {"WIDEHIGH", 12, ""},
        {"SyncBaseNote", 1, "8T"}, {"SyncBaseNote", 7, "1"}, {"SyncBaseNote", 8, ""},
        {"StepBaseNote", 0, "32"}, {"StepBaseNote", 9, "1"}, {"SPRPM", 0, "33 1/3 RPM"},
        {"LMIXR", 0, "L/R Mix"}, {"DMODLR", 1, "L/R MIX"}, {"PTPT", 5, "PHS LR-TRML LR"}, {"PTPT", 6, ""},
        {"AMPSYM", 2, "6L6"}, {"AtoO", 4, "O"}, {"OffGate2", 2, "GATE1+DAMP"},
        {"TEMPO", 0, "Off"}, {"TEMPO", 25, "Portam. SW #65"}, {"TEMPO", 31, "Tempo"}, {"TEMPO", 32, ""},
        {"VPKEY", 0, "C-1"}, {"VPKEY", 61, "C#4"}, {"VPKEY", 107, "B7"}, {"VPKEY", -1, ""},
        {"RHMP", 0, "* - - -"}, {"RHMP", 15, "* * * *"}, {"RHMP", 20, ". . . 3"}, {"RHMP", 21, ""},
        // The three values that would otherwise repeat 0, 7 and 10.
        {"RHMP", 1, "- - - -"}, {"RHMP", 9, "- * - *"}, {"RHMP", 13, "- - * *"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(MFXValueText(c.key, c.value), c.text) << c.key << " " << c.value;
    // The modulation source list ends at 31 with Tempo, the same end as the TEMPO key above.
    EXPECT_EQ(DmodSourceText(31), "Tempo");
    EXPECT_EQ(DmodSourceText(32), "");
    EXPECT_EQ(DmodSourceText(-1), "");
}

TEST(MFXValueText, RhythmPatternsAreAllDifferent) {
    std::set<std::string> seen;
    // insert reports false in second when the text is already in the set, so a repeated pattern
    // fails with its value. 0 to 20 is the whole range of RHMP.
    for (int v = 0; v <= 20; ++v) EXPECT_TRUE(seen.insert(MFXValueText("RHMP", v)).second) << v;
}

TEST(MFXValueText, UnknownKeys) {
    // Keys must match exactly: lower case or a trailing space makes a key unknown. " ?" is the
    // mark for that and stays distinct from the empty text of a known key with a value out of
    // range.
    for (const char* key : {"", "khz500_20", "n", "D~W", "WL", "XYZ", "Hz_0220 "})
        EXPECT_EQ(MFXValueText(key, 5), " ?") << '"' << key << '"';
    // The same key as khz500_20 above in its right case, which shows that only the case made that
    // one unknown.
    EXPECT_EQ(MFXValueText("KHZ500_20", 0), "500 Hz");
}

TEST(MFXValueText, DecimalSeparatorComesFromTheCaller) {
    // The separator replaces only the decimal point. Whole numbers stay as they are, so 1000 gets
    // no grouping and 10:1 no comma.
    const TextCase cases[] = {
        {"Hz_0220", 99, "1,98 Hz"}, {"RATIO", 89, "9,9:1"}, {"QQQQQ", 0, "0,5"},
        {"KHZ20_1", 49, "1,00 kHz"}, {"KZH50_10", 199, "10,0 kHz"}, {"1/2dB", -1, "-0,5 dB"},
        {"RATIO", 90, "10:1"}, {"N", 1000, "1000"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(MFXValueText(c.key, c.value, ','), c.text) << c.key;
}

TEST(MFXValueText, EveryKeyTakesEveryValue) {
    // Adding or removing a key means changing this count as well.
    EXPECT_EQ(MFXValueKeys().size(), 139u);  // the instrument's 138 and "CMPWAH"
    for (std::string_view key : MFXValueKeys()) {
        EXPECT_TRUE(IsMFXValueKey(key));
        // Covers every signed 16-bit value for each key, 139 * 65536 or about nine million calls.
        // The counter is an int because a 16-bit one could not go past 32767 to end the loop.
        for (int v = -32768; v <= 32767; ++v) {
            const std::string t = MFXValueText(key, v);
            // Empty texts are allowed here, only the unknown-key mark is not. ASSERT stops at the
            // first miss, as one broken key could otherwise report 65536 failures.
            ASSERT_NE(t, " ?") << key;
        }
    }
}

}  // namespace
}  // namespace velmoray

/*
 * Checks the functions that turn parameter numbers into the texts shown for them. Most share one
 * signature and run through a single table of function, value and expected text. The tuning texts
 * are also checked for rising order, and RtpText has its own table because it reports a slider
 * range along with its text. The last tests cover CycleValue, which steps a control through three
 * positions, and PrintableText, which cleans up names byte by byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formatters.h"

namespace velmoray {
namespace {

// One call and its expected text. The plain function pointer limits the table to formatters that
// take one int and return a std::string; a formatter with any other signature needs a test of its
// own.
struct Case {
    // The formatter's name, repeated by hand because a function pointer cannot print it; it serves
    // only the failure message.
    const char* what;
    std::string (*format)(int);
    // May be negative or beyond the table, as a formatter has to cope with any int. Some ranges
    // wrap: SignedPrgText reads 25 as 25 - 256 = -231 and 255 as -1, but 231 gives PRG instead of
    // -25.
    int value;
    // An empty text means the formatter has no entry for the value.
    const char* expected;
};

// Each formatter at the ends of its table and just outside them.
const std::vector<Case> kCases = {
    {"SwModeText", SwModeText, 0, "TOGGLE"},
    {"SwModeText", SwModeText, 1, "MOMENT"},
    {"SwModeText", SwModeText, 2, ""},
    {"SwModeText", SwModeText, -1, ""},
    {"VoiceAssignText", VoiceAssignText, 1, "MONO"},
    {"VoiceAssignText", VoiceAssignText, 2, ""},
    {"FilterTypeText", FilterTypeText, 0, "LPF+RESO"},
    {"FilterTypeText", FilterTypeText, 1, "LPF+HPF"},
    {"FilterTypeText", FilterTypeText, 2, ""},
    {"SignText", SignText, 1, "-"},
    {"SignText", SignText, 2, ""},
    {"MidiPosText", MidiPosText, 1, "postMIDI"},
    {"MidiPosText", MidiPosText, 2, ""},
    {"MTCText", MTCText, 2, "C"},
    {"MTCText", MTCText, 3, ""},
    {"PriorityText", PriorityText, 2, "Last"},
    {"PriorityText", PriorityText, 3, ""},
    {"OscModeText", OscModeText, 2, "DRUM"},
    {"OscModeText", OscModeText, 3, ""},
    {"OscSelectText", OscSelectText, 0, "BOTH"},
    {"OscSelectText", OscSelectText, 2, "OSC2"},
    {"OscSelectText", OscSelectText, 3, ""},
    {"ByOnOffText", ByOnOffText, 2, "By ON"},
    {"ByOnOffText", ByOnOffText, 3, ""},
    {"VoiceModeText", VoiceModeText, 3, "Mono Leg"},
    {"VoiceModeText", VoiceModeText, 4, ""},
    {"TrigModeText", TrigModeText, 3, "DYN"},
    {"TrigModeText", TrigModeText, 4, ""},
    {"PolarityText", PolarityText, 3, "-/+"},
    {"PolarityText", PolarityText, 4, ""},
    {"OctaveFeetText", OctaveFeetText, -3, ""},
    {"OctaveFeetText", OctaveFeetText, -2, "32'"},
    {"OctaveFeetText", OctaveFeetText, 0, "8'"},
    {"OctaveFeetText", OctaveFeetText, 1, "4'"},
    {"OctaveFeetText", OctaveFeetText, 2, ""},
    {"AutoDynText", AutoDynText, 3, "AUTO+DYN2"},
    {"AutoDynText", AutoDynText, 4, ""},
    {"StatusText", StatusText, 0, "INT"},
    {"StatusText", StatusText, 3, "EXT2"},
    {"StatusText", StatusText, 4, ""},
    {"SusRelText", SusRelText, 4, "REL2"},
    {"SusRelText", SusRelText, 5, ""},
    {"RootPosText", RootPosText, 3, "C3-B3[1]"},
    {"RootPosText", RootPosText, 4, "C3^B3[2]"},
    {"RootPosText", RootPosText, 5, ""},
    {"NoteLenText", NoteLenText, 0, "16"},
    {"NoteLenText", NoteLenText, 7, "1"},
    {"NoteLenText", NoteLenText, 8, ""},
    {"NoteText", NoteText, 0, "C"},
    {"NoteText", NoteText, 1, "C#"},
    {"NoteText", NoteText, 11, "B"},
    {"NoteText", NoteText, 12, ""},
    {"NoteText", NoteText, -1, ""},
    {"ResolutionText", ResolutionText, 0, "1/64T"},
    {"ResolutionText", ResolutionText, 11, "Event"},
    {"ResolutionText", ResolutionText, 12, ""},
    {"DurationText", DurationText, 0, "OFF"},
    {"DurationText", DurationText, 1, "FIXED"},
    {"DurationText", DurationText, 2, "1/64T"},
    {"DurationText", DurationText, 4, "1/64D"},
    {"DurationText", DurationText, 5, "1/32T"},
    {"DurationText", DurationText, 20, "1/1T"},
    {"DurationText", DurationText, 22, "1/1D"},
    {"DurationText", DurationText, 23, "2/1"},
    {"DurationText", DurationText, 25, "4/1"},
    {"DurationText", DurationText, 26, ""},
    {"DMidiDestText", DMidiDestText, 11, "Clock Adv."},
    {"DMidiDestText", DMidiDestText, 19, "BufferLatch"},
    {"DMidiDestText", DMidiDestText, 20, ""},
    {"DMidiSrcText", DMidiSrcText, 8, "Ribbon #16"},
    {"DMidiSrcText", DMidiSrcText, 9, "k.Knob1"},
    {"DMidiSrcText", DMidiSrcText, 16, "k.Knob8"},
    {"DMidiSrcText", DMidiSrcText, 17, "k.SW1"},
    {"DMidiSrcText", DMidiSrcText, 30, "Vel Out Z"},
    {"DMidiSrcText", DMidiSrcText, 31, ""},
    {"DisEnaText", DisEnaText, 1, "ENA"},
    {"DisEnaText", DisEnaText, 2, ""},
    {"OffOnText", OffOnText, 1, "ON"},
    {"OffOnText", OffOnText, 2, ""},
    {"IFXOutText", IFXOutText, 0, "IFX1"},
    {"IFXOutText", IFXOutText, 4, "IFX5"},
    {"IFXOutText", IFXOutText, 5, "L/R"},
    {"IFXOutText", IFXOutText, 6, ""},
    {"BusText", BusText, 0, "L/R"},
    {"BusText", BusText, 4, "4"},
    {"BusText", BusText, 5, "1/2"},
    {"BusText", BusText, 7, "OFF"},
    {"BusText", BusText, 8, ""},
    {"BusIFXText", BusIFXText, 5, "IFX5"},
    {"BusIFXText", BusIFXText, 6, "1"},
    {"BusIFXText", BusIFXText, 9, "4"},
    {"BusIFXText", BusIFXText, 12, "OFF"},
    {"BusIFXText", BusIFXText, 13, ""},
    {"TimbreBusText", TimbreBusText, 0, "DKit"},
    {"TimbreBusText", TimbreBusText, 2, "IFX1"},
    {"TimbreBusText", TimbreBusText, 7, "1"},
    {"TimbreBusText", TimbreBusText, 13, "OFF"},
    {"TimbreBusText", TimbreBusText, 14, ""},
    {"KarmaCtrlText", KarmaCtrlText, 0, "KNOB 1"},
    {"KarmaCtrlText", KarmaCtrlText, 7, "KNOB 8"},
    {"KarmaCtrlText", KarmaCtrlText, 8, "KNOB SW 1"},
    {"KarmaCtrlText", KarmaCtrlText, 15, "KNOB SW 8"},
    {"KarmaCtrlText", KarmaCtrlText, 17, "SWITCH 2"},
    {"KarmaCtrlText", KarmaCtrlText, 18, "DYN 1"},
    {"KarmaCtrlText", KarmaCtrlText, 21, "DYN 4"},
    {"KarmaCtrlText", KarmaCtrlText, 22, ""},
    {"KarmaCtrlText", KarmaCtrlText, 126, ""},
    {"KarmaCtrlText", KarmaCtrlText, 127, "OFF"},
    {"KarmaCtrlText", KarmaCtrlText, 255, "OFF"},
    {"KarmaCtrlText", KarmaCtrlText, -1, ""},
    {"DelayMsText", DelayMsText, 0, "0mS"},
    {"DelayMsText", DelayMsText, 25, "50mS"},
    {"DelayMsText", DelayMsText, 26, "50mS"},
    {"DelayMsText", DelayMsText, 40, "190mS"},
    {"DelayMsText", DelayMsText, 41, "200mS"},
    {"DelayMsText", DelayMsText, 56, "950mS"},
    {"DelayMsText", DelayMsText, 57, "1000mS"},
    {"DelayMsText", DelayMsText, 96, "4900mS"},
    {"DelayMsText", DelayMsText, 97, "KeyOff"},
    {"DelayMsText", DelayMsText, 98, ""},
    {"DelayMsText", DelayMsText, -1, ""},
    {"TuneHzText", TuneHzText, 0, "440.00 Hz"},
    {"TuneHzText", TuneHzText, -1, "439.75 Hz"},
    {"TuneHzText", TuneHzText, 4, "441.02 Hz"},
    {"TuneHzText", TuneHzText, -43, "429.21 Hz"},
    {"TuneHzText", TuneHzText, -44, "428.96 Hz"},
    {"TuneHzText", TuneHzText, -50, "427.47 Hz"},
    {"TuneHzText", TuneHzText, 50, "452.89 Hz"},
    {"TuneHzText", TuneHzText, 51, ""},
    {"TuneHzText", TuneHzText, -51, ""},
    // The formatters below give a number or a catch-all text for other values.
    {"ChannelText", ChannelText, 0, "1"},
    {"ChannelText", ChannelText, 15, "16"},
    {"ChannelText", ChannelText, 16, "G"},
    {"ChannelText", ChannelText, 17, "18"},
    {"PrgOffText", PrgOffText, 0, "OFF"},
    {"PrgOffText", PrgOffText, 1, "1"},
    {"PrgOffText", PrgOffText, 127, "127"},
    {"PrgOffText", PrgOffText, 255, "PRG"},
    {"SignedPrgText", SignedPrgText, 0, "0"},
    {"SignedPrgText", SignedPrgText, 24, "24"},
    {"SignedPrgText", SignedPrgText, 25, "-231"},
    {"SignedPrgText", SignedPrgText, 231, "PRG"},
    {"SignedPrgText", SignedPrgText, 232, "-24"},
    {"SignedPrgText", SignedPrgText, 255, "-1"},
    {"SampleBankText", SampleBankText, 0, " ROM:"},
    {"SampleBankText", SampleBankText, 1, " RAM:"},
    {"SampleBankText", SampleBankText, 6, " EXB:"},
    {"SampleBankText", SampleBankText, -1, " EXB:"},
    {"TenthsText", TenthsText, 0, "0.0"},
    {"TenthsText", TenthsText, 5, "0.5"},
    {"TenthsText", TenthsText, 20, "2.0"},
    {"TenthsText", TenthsText, -5, "-0.5"},
    {"TenthsText", TenthsText, -10, "-1.0"},
    {"ChordText", ChordText, 0, "OFF"},
    {"ChordText", ChordText, 1, "1ST"},
    {"ChordText", ChordText, 2, "CHORD 1"},
    {"ChordText", ChordText, 5, "CHORD 4"},
    {"TimeSigText", TimeSigText, 0, "GE/TS"},
    {"TimeSigText", TimeSigText, 2, "2/4"},
    {"TimeSigText", TimeSigText, 3, "3"},
    {"TimeSigText", TimeSigText, 29, "29"},
    {"TimeSigText", TimeSigText, 30, "16/16"},
    {"TimeSigText", TimeSigText, 31, "31"},
    {"PanText", PanText, 0, "RND"},
    {"PanText", PanText, 1, "L63"},
    {"PanText", PanText, 63, "L1"},
    {"PanText", PanText, 64, "CNT"},
    {"PanText", PanText, 65, "R1"},
    {"PanText", PanText, 127, "R63"},
    {"RangeText", RangeText, 0, "0"},
    {"RangeText", RangeText, 4, "4"},
    {"RangeText", RangeText, 5, "0.5 Oct"},
    {"RangeText", RangeText, 6, "8"},
    {"RangeText", RangeText, 7, "10"},
    {"RangeText", RangeText, 15, "6 Oct"},
    {"RangeText", RangeText, 16, "16"},
    {"NoteOctaveText", NoteOctaveText, 0, "C-1"},
    {"NoteOctaveText", NoteOctaveText, 11, "B-1"},
    {"NoteOctaveText", NoteOctaveText, 12, "C0"},
    {"NoteOctaveText", NoteOctaveText, 60, "C4"},
    {"NoteOctaveText", NoteOctaveText, 61, "C#4"},
    {"NoteOctaveText", NoteOctaveText, 127, "G9"},
    {"NoteOctaveText", NoteOctaveText, -1, ""},
    {"NoteNameText", NoteNameText, 0, "C-2"},
    {"NoteNameText", NoteNameText, 35, "B0"},
    {"NoteNameText", NoteNameText, 36, "C1"},
    {"NoteNameText", NoteNameText, 60, "C3"},
    {"NoteNameText", NoteNameText, 61, "C#3"},
    {"NoteNameText", NoteNameText, 126, "F#8"},
    {"NoteNameText", NoteNameText, 127, "off"},
    {"NoteNameText", NoteNameText, -1, ""},
};

TEST(Formatters, EveryTableAtItsEnds) {
    for (const Case& c : kCases) {
        // A mismatch does not stop the loop, so one run reports every row that is off, by name and
        // value.
        EXPECT_EQ(c.format(c.value), c.expected) << c.what << "(" << c.value << ")";
    }
}

// The expected texts follow 440 * 2^(c / 1200), rounded to two decimals: 50 gives 452.89 and -50
// gives 427.47. Neighbouring values lie about 0.25 Hz apart, so rounding never makes two of them
// equal and the order can be strict.
TEST(Formatters, TuneTextsRiseStrictlyOverTheWholeRange) {
    // Starts at -49 because each pass also asks for c - 1, and -50 is the lowest value with a
    // text.
    for (int c = -49; c <= 50; ++c) {
        const std::string lower = TuneHzText(c - 1), upper = TuneHzText(c);
        // std::stod throws on an empty string, so the test has to stop before that. Only the upper
        // text needs the check: the lower one was the upper of the pass before, and the first, for
        // -50, has its own row in kCases.
        ASSERT_FALSE(upper.empty()) << c;
        // std::stod reads the leading number and stops at the blank before Hz.
        EXPECT_LT(std::stod(lower), std::stod(upper)) << c;
    }
}

// The group and index select one real-time parameter; a call has to deliver both the text and the
// slider numbers that belong to it.
struct RtpCase {
    int group, index;
    const char* text;
    SliderRange slider;
};

TEST(Formatters, RealtimeParameterTextAndSliderRange) {
    // A known group with an index outside its list gives just the group word and a zero range, as
    // in 1/4 and 1/-1; an unknown group gives an empty text. Groups 0 and 6 answer the same for
    // both indexes tried. Short group words are padded to four characters, so PE is followed by
    // two blanks.
    const std::vector<RtpCase> cases = {
        {0, 0, "OFF ---", {0, 0, 0}},
        {0, 17, "OFF ---", {0, 0, 0}},
        {1, 0, "MIX Run", {0, 1, 2}},
        {1, 3, "MIX Trnsp.Oct/5", {-36, 36, 5}},
        {1, 4, "MIX ", {0, 0, 0}},
        {2, 0, "CTRLQuantize Trig", {0, 1, 0}},
        {2, 5, "CTRLClkAdv Vel", {0, 127, 0}},
        {2, 6, "CTRLClkAdv Chord", {0, 4, 0}},
        {2, 7, "CTRL", {0, 0, 0}},
        {3, 1, "TRIGDly Start ms", {0, 5000, 6}},
        {3, 6, "TRIGEnv1 Trigger", {0, 3, 4}},
        {3, 11, "TRIGEnv3 Latch", {0, 4, 5}},
        {3, 12, "TRIG", {0, 0, 0}},
        {4, 3, "ZONEKey Zone Top", {0, 127, 13}},
        {4, 9, "ZONETr.Oct/5 OutZ", {-36, 36, 5}},
        {5, 0, "RANDStart Seed", {-8192, 8191, 17}},
        {5, 2, "RANDRetrigger", {0, 1, 2}},
        {5, 3, "RAND", {0, 0, 0}},
        {6, 0, "PE  Time Sig", {0, 48, 5}},
        {6, 9, "PE  Time Sig", {0, 48, 5}},
        {7, 0, "", {0, 0, 0}},
        {-1, 0, "", {0, 0, 0}},
        {1, -1, "MIX ", {0, 0, 0}},
    };
    for (const RtpCase& c : cases) {
        // Starting from 99 shows whether a call wrote the range: a row expecting zeros would fail
        // if RtpText left the old numbers in place.
        SliderRange slider{99, 99, 99};  // every call sets all three numbers
        // RtpText fills the slider through its reference parameter, so this check must run before
        // the one on the range.
        EXPECT_EQ(RtpText(c.group, c.index, slider), c.text) << c.group << "/" << c.index;
        EXPECT_EQ(slider, c.slider) << c.group << "/" << c.index;
    }
    // The callers split the text after the four-character group word.
    EXPECT_EQ(RtpText(2, 5).substr(4), "ClkAdv Vel");
}

// A stand-in for a slider control: value, limits and setValue.
struct FakeSlider {
    // The order matters, because the test fills the struct by position: value, minimum, maximum.
    int v, lo, hi;
    int value() const { return v; }
    int minimum() const { return lo; }
    int maximum() const { return hi; }
    // Stores the number without limiting it to lo..hi, so a step outside the range would show up
    // in the test.
    void setValue(int x) { v = x; }
};

// CycleValue comes in two forms: one moves a slider through its own methods, the other takes a
// value with its limits and returns the next value. With limits -99 and 99 the middle is 0, so
// starting there the slider goes to 99, then -99, then back to 0.
TEST(Formatters, CycleValueRunsMinimumMiddleMaximum) {
    FakeSlider s{0, -99, 99};
    CycleValue(s);
    EXPECT_EQ(s.v, 99);
    CycleValue(s);
    EXPECT_EQ(s.v, -99);
    CycleValue(s);
    EXPECT_EQ(s.v, 0);

    // 5 is none of the three stops -99, 0 and 99.
    EXPECT_EQ(CycleValue(5, -99, 99), -99);  // anywhere else: to the minimum first
    EXPECT_EQ(CycleValue(0, 0, 127), 63);    // the middle rounds down
    // The middle must be recognised with the same rounding that produced it. (0 + 127) / 2 is 63,
    // so 63 counts as the middle and moves on to 127; if it did not, the cycle would fall back to
    // the minimum and never reach the top.
    EXPECT_EQ(CycleValue(63, 0, 127), 127);
    // Minimum, middle and maximum are all 0 here, so every step lands on the same value.
    EXPECT_EQ(CycleValue(0, 0, 0), 0);       // a one-value control stays put
}

// Names from records: the bytes no font draws become blanks, every other
// 8-bit byte (Latin-1 letters included) stays as it is.
TEST(Formatters, PrintableTextBlanksOnlyControlBytes) {
    // Both 0x00..0x1F with 0x7F and the range 0x80..0x9F count as control bytes, while 0xA0 and
    // above stay. Where char is signed, 0xE9 is -23, so a plain "less than a blank" comparison
    // would wrongly wipe out the accented letters in the third row.
    const struct {
        // std::string can hold zero bytes; the first row builds sixteen of them by count, since a
        // literal converted from a C string would end at the first.
        std::string in, out;
    } cases[] = {
        {std::string(16, '\0'), std::string(16, ' ')},
        {"Kit\x01\x1F\x7F!", "Kit   !"},
        {"\x80\x9F\xA0\xE9t\xE9\xFF", "  \xA0\xE9t\xE9\xFF"},
        {"STANDARD Kit   ", "STANDARD Kit   "},
        {"", ""},
    };
    // Each byte gives exactly one byte, so the length never changes, and trailing blanks are kept,
    // as the STANDARD Kit row shows.
    for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in), c.out);
}

}  // namespace
}  // namespace velmoray

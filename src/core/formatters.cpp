/*
 * Turns stored parameter numbers into display texts. Plain enumerations go through one
 * bounds-checked table lookup, while the other formatters compute their text from value ranges or
 * fall back to a number. The real-time parameter part looks up a group and a row and returns both
 * a label and the slider range that belongs to it. The functions share only constant tables, so
 * they can be called in any order.
 */
#include "core/formatters.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace velmoray {

namespace {

// Entry `v - first` of a fixed table; "" outside it.
template <std::size_t N>
std::string pick(const std::array<const char*, N>& table, int v, int first = 0) {
    // The offset lets a table start at a value other than 0. With first = -2, the value -2 reads
    // entry 0 and the value 1 reads entry 3.
    const long i = static_cast<long>(v) - first;
    if (i < 0 || i >= static_cast<long>(N)) return {};
    return table[static_cast<std::size_t>(i)];
}

std::string num(long v) { return std::to_string(v); }

}  // namespace

// In these one-line formatters the position in the list is the stored value and the array size
// follows from the list. Inserting a text shifts the meaning of all later values, while appending
// one widens the accepted range.
std::string SwModeText(int v) { return pick(std::array{"TOGGLE", "MOMENT"}, v); }
std::string VoiceAssignText(int v) { return pick(std::array{"POLY", "MONO"}, v); }
std::string FilterTypeText(int v) { return pick(std::array{"LPF+RESO", "LPF+HPF"}, v); }
std::string SignText(int v) { return pick(std::array{"+", "-"}, v); }
std::string MidiPosText(int v) { return pick(std::array{"preMIDI", "postMIDI"}, v); }
std::string MTCText(int v) { return pick(std::array{"M", "T", "C"}, v); }
std::string PriorityText(int v) { return pick(std::array{"Low", "High", "Last"}, v); }
std::string OscModeText(int v) { return pick(std::array{"SINGLE", "DOUBLE", "DRUM"}, v); }
std::string OscSelectText(int v) { return pick(std::array{"BOTH", "OSC1", "OSC2"}, v); }
std::string ByOnOffText(int v) { return pick(std::array{"OFF", "By OFF", "By ON"}, v); }
std::string VoiceModeText(int v) { return pick(std::array{"Prg", "Poly", "Mono", "Mono Leg"}, v); }
std::string TrigModeText(int v) { return pick(std::array{"ANY", "AKR", "1ST", "DYN"}, v); }
std::string PolarityText(int v) { return pick(std::array{"+", "-", "+/-", "-/+"}, v); }
// The table starts at -2, so 0 lands on index 2, "8'". The value has to arrive signed: a raw byte
// of 254 would give "".
std::string OctaveFeetText(int v) { return pick(std::array{"32'", "16'", "8'", "4'"}, v, -2); }
std::string AutoDynText(int v) { return pick(std::array{"AUTO", "DYN", "AUTO+DYN1", "AUTO+DYN2"}, v); }
std::string StatusText(int v) { return pick(std::array{"INT", "OFF", "EXT", "EXT2"}, v); }
std::string SusRelText(int v) { return pick(std::array{"OFF", "SUS1", "SUS2", "REL1", "REL2"}, v); }
std::string RootPosText(int v) {
    return pick(std::array{"OFF", "LOWEST", "HIGHEST", "C3-B3[1]", "C3^B3[2]"}, v);
}
std::string NoteLenText(int v) { return pick(std::array{"16", "8T", "8", "4T", "4", "2T", "2", "1"}, v); }

// Shared by NoteText and both note-with-octave formatters, which index it with note % 12, so it
// must keep twelve entries starting at C.
static const std::array<const char*, 12> kNoteNames = {"C", "C#", "D", "D#", "E", "F",
                                                        "F#", "G", "G#", "A", "A#", "B"};

std::string NoteText(int v) { return pick(kNoteNames, v); }

std::string ResolutionText(int v) {
    return pick(std::array{"1/64T", "1/32T", "1/32", "1/16T", "1/16", "1/16D", "1/8T", "1/8", "1/8D",
                           "1/4T", "1/4", "Event"},
                v);
}

// From 2 to 22 the texts run in threes of triplet, plain and dotted: 11 is "1/8T", 12 "1/8" and 13
// "1/8D". The numbering differs from ResolutionText, where "1/8" is 7.
std::string DurationText(int v) {
    return pick(std::array{"OFF",  "FIXED", "1/64T", "1/64", "1/64D", "1/32T", "1/32", "1/32D", "1/16T",
                           "1/16", "1/16D", "1/8T",  "1/8",  "1/8D",  "1/4T",  "1/4",  "1/4D",  "1/2T",
                           "1/2",  "1/2D",  "1/1T",  "1/1",  "1/1D",  "2/1",   "3/1",  "4/1"},
                v);
}

std::string DMidiDestText(int v) {
    return pick(std::array{"OFF", "RTParm Ctrl", "Tempo", "Latch", "AutoTX SW", "AutoTX Rng",
                           "Module Stop", "Mdl Pause", "Repeat Stop", "Chord Scan", "Smart Scan",
                           "Clock Adv.", "Trig Nt&Env", "Trig notes", "Trig Env1", "Trig Env2",
                           "Trig Env3", "Direct Index", "DI MdlStop", "BufferLatch"},
                v);
}

std::string DMidiSrcText(int v) {
    return pick(std::array{"OFF",        "JS+Y #01",   "JS-Y #02",   "Pedal #04",  "Damper# 64",
                           "Prta.SW# 65", "FootSW# 82", "MIDI CC#83", "Ribbon #16", "k.Knob1",
                           "k.Knob2",    "k.Knob3",    "k.Knob4",    "k.Knob5",    "k.Knob6",
                           "k.Knob7",    "k.Knob8",    "k.SW1",      "k.SW2",      "KARM OnOff",
                           "AfterT",     "JS x",       "Short Note", "Note",       "Note In Z",
                           "Note Out Z", "White Note", "Black Note", "Velocity",   "Vel In Z",
                           "Vel Out Z"},
                v);
}

std::string DisEnaText(int v) { return pick(std::array{"DIS", "ENA"}, v); }
std::string OffOnText(int v) { return pick(std::array{"OFF", "ON"}, v); }

std::string IFXOutText(int v) { return pick(std::array{"IFX1", "IFX2", "IFX3", "IFX4", "IFX5", "L/R"}, v); }
// The bus formatters number the same outputs differently and cannot stand in for one another: the
// value 1 reads "1" here, "IFX1" in BusIFXText and "L/R" in TimbreBusText.
std::string BusText(int v) { return pick(std::array{"L/R", "1", "2", "3", "4", "1/2", "3/4", "OFF"}, v); }

std::string BusIFXText(int v) {
    return pick(std::array{"L/R", "IFX1", "IFX2", "IFX3", "IFX4", "IFX5", "1", "2", "3", "4", "1/2", "3/4",
                           "OFF"},
                v);
}

std::string TimbreBusText(int v) {
    return pick(std::array{"DKit", "L/R", "IFX1", "IFX2", "IFX3", "IFX4", "IFX5", "1", "2", "3", "4",
                           "1/2", "3/4", "OFF"},
                v);
}

// Each range subtracts its own start so that the shown number begins at 1: 8 gives "KNOB SW 1" and
// 21 gives "DYN 4". Values from 22 to 126 belong to no range and give "".
std::string KarmaCtrlText(int v) {
    if (v >= 0 && v <= 7) return "KNOB " + num(v + 1);
    if (v >= 8 && v <= 15) return "KNOB SW " + num(v - 7);
    if (v == 16 || v == 17) return "SWITCH " + num(v - 15);
    if (v >= 18 && v <= 21) return "DYN " + num(v - 17);
    if (v == 127 || v == 255) return "OFF";
    return {};
}

// The step grows with the value: 2, 10, 50 and then 100 ms. For example, 60 gives 1000 + 100 * 3,
// "1300mS", and the last delay, 96, gives "4900mS".
std::string DelayMsText(int v) {
    // Left unset because each branch either assigns it or returns; a new branch must do one of the
    // two.
    long ms;
    if (v >= 0 && v <= 25) ms = 2L * v;
    else if (v >= 26 && v <= 40) ms = 50 + 10L * (v - 26);
    else if (v >= 41 && v <= 56) ms = 200 + 50L * (v - 41);
    else if (v >= 57 && v <= 96) ms = 1000 + 100L * (v - 57);
    else if (v == 97) return "KeyOff";
    else return {};
    return num(ms) + "mS";
}

std::string TuneHzText(int cents) {
    if (cents < -50 || cents > 50) return {};
    // An octave is 1200 cents, so 0 gives 440.00 and 50 gives 440 * 2^(50/1200), "452.89 Hz".
    const double hz = 440.0 * std::pow(2.0, cents / 1200.0);
    char buf[32];
    // Rounding to hundredths first sends halves away from zero before printing. The range check
    // above keeps the text far shorter than the buffer. The decimal sign follows the C locale.
    std::snprintf(buf, sizeof buf, "%.2f Hz", std::round(hz * 100.0) / 100.0);
    return buf;
}

// Channels are stored from 0, so 15 reads "16". Only 16 is special; 17 reads "18", and no value
// gives an empty text.
std::string ChannelText(int v) { return v == 16 ? "G" : num(static_cast<long>(v) + 1); }

std::string PrgOffText(int v) {
    if (v == 255) return "PRG";
    if (v == 0) return "OFF";
    return num(v);
}

std::string SignedPrgText(int v) {
    // Tested before the general case, which would show 231 as -25.
    if (v == 231) return "PRG";
    if (v >= 0 && v <= 24) return num(v);
    // Reads the upper part of an unsigned byte as negative: 232 gives "-24" and 255 gives "-1".
    // The value must therefore be the raw byte, since -1 passed in would come out as "-257".
    return num(static_cast<long>(v) - 256);
}

std::string SampleBankText(int v) {
    if (v == 0) return " ROM:";
    if (v == 1) return " RAM:";
    return " EXB:";
}

std::string TenthsText(int v) {
    // Whole tenths, so the text is exact: sign, v / 10, ".", v mod 10.
    const long a = std::labs(static_cast<long>(v));
    // The sign is taken from v because the whole part can lose it: -5 has the whole part 0 and
    // must still read "-0.5".
    return (v < 0 ? "-" : "") + num(a / 10) + "." + num(a % 10);
}

std::string ChordText(int v) {
    if (v == 0) return "OFF";
    if (v == 1) return "1ST";
    // Counts from the value 2, which gives "CHORD 1"; there is no upper limit.
    return "CHORD " + num(static_cast<long>(v) - 1);
}

std::string TimeSigText(int v) {
    switch (v) {
        case 0: return "GE/TS";
        case 1: return "1/4";
        case 2: return "2/4";
        case 30: return "16/16";
        default: return num(v);
    }
}

std::string PanText(int v) {
    if (v == 0) return "RND";
    // The left side counts down towards the centre: 1 gives "L63" and 63 gives "L1".
    if (v >= 1 && v <= 63) return "L" + num(64 - v);
    if (v == 64) return "CNT";
    // Takes all remaining values: 65 gives "R1" and 127 gives "R63". There is no range check, so a
    // negative value ends up here too.
    return "R" + num(static_cast<long>(v) - 64);
}

std::string RangeText(int v) {
    static const std::array<const char*, 11> slopes = {"0.5 Oct", "8",     "10",    "1 Oct",
                                                       "1.5 Oct", "2 Oct", "2.5 Oct", "3 Oct",
                                                       "4 Oct",   "5 Oct", "6 Oct"};
    // The eleven texts match the values 5 to 15 exactly, so 8 reads entry 3, "1 Oct". Changing
    // either bound needs a matching change to the table.
    if (v >= 5 && v <= 15) return slopes[static_cast<std::size_t>(v - 5)];
    return num(v);
}

std::string NoteOctaveText(int note) {
    // In C++ the remainder of a negative number is zero or negative, so without this test the
    // table index could fall outside the array.
    if (note < 0) return {};
    return std::string(kNoteNames[static_cast<std::size_t>(note % 12)]) + num(note / 12 - 1);
}

std::string NoteNameText(int note) {
    if (note < 0) return {};
    // Takes the place of "G8", which the formula below would give for 127. Apart from this, the
    // result is NoteOctaveText's with the octave one lower.
    if (note == 127) return "off";
    return std::string(kNoteNames[static_cast<std::size_t>(note % 12)]) + num(note / 12 - 2);
}

// --- KARMA real-time parameters ----------------------------------------------

namespace {

struct RtpRow {
    const char* name;
    SliderRange range;
};

struct RtpGroup {
    // RtpText joins word and name without a separator, so shorter words are padded with blanks:
    // "MIX " and "Run" make "MIX Run".
    const char* word;  // exactly four characters
    std::vector<RtpRow> rows;
};

// Ranges that several rows use, as minimum, maximum and tick count; a change here reaches each row
// that names the constant.
constexpr SliderRange kTranspose{-36, 36, 5};
constexpr SliderRange kSwitch{0, 1, 2};
constexpr SliderRange kTrigger{0, 3, 4};
constexpr SliderRange kLatch{0, 4, 5};

// The position in the array is the group number and the position in a group is the parameter
// index, so the order of both is fixed. The empty "OFF " group only holds place 0, as RtpText
// answers that group itself. The vectors are built once, on the first call.
const std::array<RtpGroup, 6>& rtpGroups() {
    static const std::array<RtpGroup, 6> groups = {{
        {"OFF ", {}},
        {"MIX ",
         {{"Run", kSwitch},
          {"Transpose", kTranspose},
          {"Trnsp.Oct 3", kTranspose},
          {"Trnsp.Oct/5", kTranspose}}},
        {"CTRL",
         {{"Quantize Trig", {0, 1, 0}},
          {"Force Range", {0, 4, 0}},
          {"Root Position", {0, 1, 0}},
          {"ClkAdv Mode", {0, 3, 0}},
          {"ClkAdv Size", {0, 11, 0}},
          {"ClkAdv Vel", {0, 127, 0}},
          {"ClkAdv Chord", {0, 4, 0}}}},
        {"TRIG",
         {{"Dly Start", {0, 25, 13}},
          {"Dly Start ms", {0, 5000, 6}},
          {"Trig by Mod", {0, 4, 5}},
          {"Module %", {0, 100, 11}},
          {"Note Trigger", kTrigger},
          {"Note Latch", kSwitch},
          {"Env1 Trigger", kTrigger},
          {"Env1 Latch", kLatch},
          {"Env2 Trigger", kTrigger},
          {"Env2 Latch", kLatch},
          {"Env3 Trigger", kTrigger},
          {"Env3 Latch", kLatch}}},
        {"ZONE",
         {{"Thru InZone", kSwitch},
          {"Thru OutZone", kSwitch},
          {"Key Zone Btm", {0, 127, 13}},
          {"Key Zone Top", {0, 127, 13}},
          {"Trnsp.InZ", kTranspose},
          {"Trnsp.OutZ", kTranspose},
          {"Tr.Oct InZ", kTranspose},
          {"Tr.Oct OutZ", kTranspose},
          {"Tr.Oct/5 InZ", kTranspose},
          {"Tr.Oct/5 OutZ", kTranspose}}},
        {"RAND",
         {{"Start Seed", {-8192, 8191, 17}},
          {"Loop length", {0, 32, 17}},
          {"Retrigger", kSwitch}}},
    }};
    return groups;
}

}  // namespace

std::string RtpText(int group, int index, SliderRange& slider) {
    // Cleared first, so that the early returns and an unlisted index leave 0, 0, 0 and not the
    // range of an earlier call.
    slider = SliderRange{};
    if (group == 0) return "OFF ---";
    // Must return before the table is read: the table holds groups 0 to 5, and the range check
    // below lets 6 through. The text keeps the four-character word, here "PE" and two blanks.
    if (group == 6) {  // the time signature row: one parameter for any index
        slider = SliderRange{0, 48, 5};
        return "PE  Time Sig";
    }
    if (group < 0 || group > 6) return {};
    const RtpGroup& g = rtpGroups()[static_cast<std::size_t>(group)];
    std::string text = g.word;
    // The sign is tested before the cast, which would otherwise turn a negative index into a huge
    // one. When the test fails, the bare group word is returned.
    if (index >= 0 && static_cast<std::size_t>(index) < g.rows.size()) {
        const RtpRow& row = g.rows[static_cast<std::size_t>(index)];
        text += row.name;
        slider = row.range;
    }
    return text;
}

std::string RtpText(int group, int index) {
    SliderRange ignored;
    return RtpText(group, index, ignored);
}

int CycleValue(int value, int minimum, int maximum) {
    // Half of the distance is added to the minimum, so ranges that start below zero work as well:
    // -36 to 36 has its middle at 0. For 0 to 127 the middle is 63, and clicks go 0, 63, 127, 0.
    const int mid = minimum + (maximum - minimum) / 2;
    if (value == minimum) return mid;
    if (value == maximum) return minimum;
    if (value == mid) return maximum;
    return minimum;
}

// Works on its own copy and replaces bytes one for one, so the length stays the same. The bytes 80
// to 9F also occur inside UTF-8 characters, so the text must be in a single-byte encoding.
std::string PrintableText(std::string text) {
    for (char& c : text) {
        // Where char is signed, bytes from 80 up would compare as negative, and so below 0x20,
        // without this cast and would all turn into blanks.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || (b >= 0x7F && b <= 0x9F)) c = ' ';
    }
    return text;
}

}  // namespace velmoray

/*
 * Turns a parameter value into the text shown beside its control. MossParText looks up the row,
 * picks a Rule from the row's group and number, and formats the value by that rule. List rules go
 * through ListText, with NearestListText filling in for values outside the list, and come out in
 * capitals; the other rules build numbers, notes, buses and units. Making the text of an EG level
 * or time also calls the registered panel to redraw the graph, so a call can have an effect beyond
 * its result.
 */
#include "moss/moss_text.h"

#include "core/formatters.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace velmoray {

namespace {

using Names = std::initializer_list<std::string_view>;

// The order matters: IsList compares against VoiceAssign, so a list rule has to stand at or after
// it and a plain rule before it. A list rule put too early would skip the list lookup and be shown
// as a bare number.
enum class Rule {
    Number, PlusOne, Note, Pan, Bus, OscType, LfoNumber, Db, Ramp, FreqOffset,
    // The list rules below are shown in capitals.
    VoiceAssign, KeyPriority, ScaleType, ScaleKey, SwAssign, SwMode, KnobAssign, Ams, UnisonType,
    UnisonMode, LfoWave, LfoSync, LfoBaseNote, BendStep, Octave, SubWave, NoiseFilter, Routing,
    FilterType, ModEG, StdWave, ClipReso, CombInput, Wave, InputSource, DrawbarWave, Trigger,
    BrassType, ReedType,
};

bool IsList(Rule r) { return r >= Rule::VoiceAssign; }

// Copies the name out as a std::string, because the lists passed inline by ListText last no longer
// than the call. An index outside the list gives nullopt, which NearestListText takes as the sign
// to look for a neighbour.
std::optional<std::string> Pick(Names names, int n) {
    if (n < 0 || n >= static_cast<int>(names.size())) return std::nullopt;
    return std::string(names.begin()[n]);
}

std::string Num(int n) { return std::to_string(n); }

// The first name here belongs to value 10, as ListText answers 0 to 9 itself. The 32 names
// therefore cover 10 to 41, and a name inserted in the middle would shift those after it.
const Names AmsNames = {
    "Portamento", "Note No. Linear", "Note No. Exp.", "Note Split High", "Note Split Low", "Velocity Soft",
    " Velocity Med", "Velocity Hard", "After Touch", "Joystick X", "JS Y: CC# 1", "JS -Y: CC# 2",
    "JS Y + AT/2", "JS -Y + AT/2", "Pedal #04", "Ribbon #16", "Ribbon +X", "Ribbon -X", "Slider #18",
    "KnobMod1:#17", "KnobMod2:#19", "KnobMod3:#20", "KnobMod4:#21", "KnobMod1 [+]", "KnobMod2 [+]",
    "KnobMod3 [+]", "KnobMod4 [+]", "Damper:#64", "SW 1 #80", "SW 2 #81", "Foot SW:#82", "MIDI #83"};

// Covers values 0 to 28. From 29 on ListText makes controller names, so adding a name here means
// moving that limit too.
const Names KnobNames = {
    "Off", "Knob Mod.1 #17", "Knob Mod.2 #19", "Knob Mod.3 #20", "Knob Mod.4 #21", "Master Volume",
    "Port Time #05", "Volume", "Post IFX Pan #08", "Pan #10", "Expression", "FX Cntl 1 #12", "FX Cntl 2 #13",
    "LPF Cutoff #74", "Resonance/HPF #71", "Filter EG Int #79", "F/A Attack #73", "F/A Decay #75 ",
    "F/A Sustain #70", "F/A Release #72", "Pitch LFO1 Spd #76", "Pitch LFO1 Dep #77", "Pitch LFO1 Dly #78",
    "SW 1 Mod. #80", "SW 2 Mod. #81", "Foot Switch #82", "MIDI CC#83", "MFX Send 1 #93", "MFX Send 2 #91 "};

// Indexed by oscillator type, 0 to 12. MossOscTypeText takes its upper limit from this list's
// length.
const Names OscTypeNames = {"Standard",  "Comb Filter",   "VPM",         "Resonance",  "Ring Mod",
                            "Cross Mod", "Sync Mod",      "Organ Model", "E.Piano Model",
                            "Brass Model", "Reed Model", "Plucked String", "Bowed"};

// The text a list rule names for n; nullopt when the list does not name it.
std::optional<std::string> ListText(Rule rule, int n) {
    switch (rule) {
    case Rule::VoiceAssign: return Pick({"Mono Multi", "Mono Single", "Poly"}, n);
    case Rule::KeyPriority: return Pick({"Low", "High ", "Last"}, n);
    case Rule::ScaleType:
        // Eleven names cover 0 to 10, then the user octave scales count from 0: 11 gives "User Oct
        // Sc 0".
        if (n >= 11) return "User Oct Sc " + Num(n - 11);
        return Pick({"Equal Temp", "Pure Major", "Pure Minor", "Arabic", "Pythagoras", "Werkmeister",
                     "Kirnberger", "Slendro", "Pelog", "Stretch", "User Note Sc"}, n);
    case Rule::ScaleKey: return Pick({"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"}, n);
    case Rule::SwAssign:
        return Pick({"OFF", "SW 1/2 Mod #80/81", "Porta SW ", "Octave Dn", "Octave Up", "JS X Lock",
                     "JS+Y Lock", "JS-Y Lock", "Ribbon Lock", "JS X & Rib Lock", "JS+Y + Rib Lock",
                     "JS-Y & Rib Lock", "AfterTch Lock"}, n);
    case Rule::SwMode: return Pick({"Toggle", "Momentary"}, n);
    case Rule::KnobAssign:
        if (n >= 29) return "MIDI CC#" + Num(n - 29);
        return Pick(KnobNames, n);
    case Rule::Ams:
        if (n == 0) return "Off";
        if (n >= 1 && n <= 4) return "EG " + Num(n);
        if (n == 5) return "Amp EG";
        if (n >= 6 && n <= 9) return "LFO " + Num(n - 5);
        // 42 is past the last name and gives nullopt, so NearestListText settles on 41, "MIDI
        // #83".
        return Pick(AmsNames, n - 10);
    case Rule::UnisonType: return Pick({"OFF", "2 voices", "3 voices", "6 voices"}, n);
    case Rule::UnisonMode: return Pick({"Fixed", "Dynamic"}, n);
    case Rule::LfoWave:
        return Pick({"Triangle 0", "Triangle 90", "Triangle Rnd", "Sine", "Saw Up 0", "Saw Up 180",
                     "Saw Down 0", "Saw Down 180", "Square", "Random-S/H", "Random-Vect", "Step Zod-4",
                     "Step Zod-6", "Step Saw-4", "Step Saw-6", "Expon Zod", "Expon Saw Up", "Expon Saw Dn"}, n);
    case Rule::LfoSync: return Pick({"OFF", "by Timbre", "by Voice"}, n);
    case Rule::LfoBaseNote: return Pick({"16", "8T", "8", "4T", "4", "2T", "2", "1"}, n);
    case Rule::BendStep:
        // After "Continuous" and three fractions the steps are whole numbers: 4 gives "1" and 15
        // gives "12".
        if (n >= 4) return Num(n - 3);
        return Pick({"Continuous", "1/8", "1/4", "1/2"}, n);
    case Rule::Octave: return Pick({"32'", "16'", "8'", "4'"}, n);
    case Rule::SubWave: return Pick({"Saw", "Square", "Triangle", "Sine"}, n);
    case Rule::NoiseFilter: return Pick({"THRU", "LPF", "HPF", "BPF"}, n);
    case Rule::Routing: return Pick({"Serial 1", "Serial 2", "Parallel"}, n);
    case Rule::FilterType: return Pick({"LPF ( A )", "HPF ( A )", "BPF ( A )", "BRF ( A )", "DualBP ( A/B )"}, n);
    case Rule::ModEG:
        if (n >= 0 && n <= 3) return "EG " + Num(n + 1);
        if (n == 4) return "AmpEG";
        return std::nullopt;
    case Rule::StdWave: return Pick({"Saw", "Pulse"}, n);
    case Rule::ClipReso: return Pick({"Clip", "Reso"}, n);
    case Rule::CombInput:
        return Pick({"OSC2(1)+Noise", "Sub OSC+Noise", "Filter1+Noise", "Filter2+Noise", "4:Pulse Noise",
                     "Impulse"}, n);
    case Rule::Wave:
        return Pick({"Saw", "Square", "Triangle", "Sine", "OSC2(1)", "Sub OSC", "Filter 1", "Filter 2"}, n);
    case Rule::InputSource: return Pick({"OSC2(1)", "Sub OSC", "Noise", "Filter 1", "Filter 2"}, n);
    case Rule::DrawbarWave:
        if (n >= 0 && n <= 2) return "Sine " + Num(n + 1);
        if (n == 3) return "Triangle";
        return std::nullopt;
    case Rule::Trigger: return Pick({"Single", "Multi"}, n);
    case Rule::BrassType:
        if (n >= 0 && n <= 2) return "Brass " + Num(n + 1);
        // The numbering restarts with the second family: 3 gives "Horn 1" and 4 gives "Horn 2".
        if (n == 3 || n == 4) return "Horn " + Num(n - 2);
        if (n == 5) return "Reed Brass";
        return std::nullopt;
    case Rule::ReedType:
        if (n >= 0 && n <= 2) return "Sax " + Num(n + 1);
        if (n == 3 || n == 4) return "Soft Sax " + Num(n - 2);
        // The first five values are answered above, so 5 maps to index 0 and 16 to the last name.
        return Pick({"Double Reed 1", "Double Reed 2", "Bassoon", "Clarinet", "Flute 1", "Flute 2", "Pan Flute",
                     "Ocarina", "Shakuhachi", "Harmonica 1", "Harmonica 2", "Reed Synth"}, n - 5);
    default: return std::nullopt;
    }
}

// The text of n, or, where the list does not name n (a filter type stored as
// 0 reads -1), the text of the nearest value it names: its first below its
// range, its last above.
std::string NearestListText(Rule rule, int n) {
    // An exact name wins. This also answers large values of the open-ended lists, which the clamp
    // below would change.
    if (std::optional<std::string> text = ListText(rule, n)) return *text;
    // Walks down from the clamped value to the first one the list names. A FilterType of -1 starts
    // at 0 and gives "LPF ( A )"; a 9 steps down to 4, the last name. The walk finds a text
    // because each list names 0.
    for (int v = std::clamp(n, 0, 127); v >= 0; --v)
        if (std::optional<std::string> text = ListText(rule, v)) return *text;
    return Num(n);
}

std::string Upper(std::string s) {
    // Changes plain ASCII letters and leaves digits, signs and blanks as they are, whatever the
    // locale.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

constexpr int LastBus = 12;

std::string MossBusText(int n) {
    // Clamping first makes a value above 12 read "OFF" and a negative one "L/R", so no number
    // falls between the cases below.
    n = std::clamp(n, 0, LastBus);
    if (n == 0) return "L/R";
    if (n >= 1 && n <= 5) return "IFX " + Num(n);
    if (n >= 6 && n <= 9) return "OUT " + Num(n - 5);
    if (n == 10) return "1/2";
    if (n == 11) return "3/4";
    return "OFF";
}

std::string MossOscTypeText(int n) {
    n = std::clamp(n, 0, static_cast<int>(OscTypeNames.size()) - 1);
    char digits[16];
    // Two digits after a leading blank: type 2 reads " 02: VPM". OscType stands before the list
    // rules, so this text keeps its small letters.
    std::snprintf(digits, sizeof digits, "%02d", n);
    return " " + std::string(digits) + ": " + std::string(OscTypeNames.begin()[n]);
}

// n tenths of a unit as "0.00" (ramps: n * 0.2) or "00.00" (frequency offset: n * 0.1).
std::string Decimal(int tenths, int intDigits) {
    // The sign is written apart from the digits, because a division such as -3 / 10 gives 0 and
    // would lose it: -3 tenths comes out as "-0.30". The last 0 is fixed text.
    const int a = std::abs(tenths);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%0*d.%d0", tenths < 0 ? "-" : "", intDigits, a / 10, a % 10);
    return buf;
}

bool In(int n, std::initializer_list<int> set) {
    for (int x : set)
        if (x == n) return true;
    return false;
}

// The rule of a parameter by its group and (OSC 1) number.
Rule RuleFor(int group, int n) {
    // The numbers compared here are those stored in the table, which on model pages are OSC 1's,
    // so one set of cases serves both oscillators. A number not listed falls to Rule::Number; a
    // new list parameter must be added here or its text stays a bare number.
    switch (group) {
    case 40:
        if (n == 2) return Rule::KeyPriority;
        if (n == 3) return Rule::VoiceAssign;
        if (n == 4) return Rule::Ams;
        if (n == 6) return Rule::UnisonType;
        if (n == 7) return Rule::UnisonMode;
        if (n == 9) return Rule::Bus;
        if (n == 10) return Rule::ScaleType;
        if (n == 11) return Rule::ScaleKey;
        if (n == 13 || n == 14) return Rule::SwAssign;
        if (n == 17 || n == 18) return Rule::SwMode;
        if (n >= 19 && n <= 22) return Rule::KnobAssign;
        return Rule::Number;
    case 41:
        if (n == 0 || n == 1) return Rule::OscType;
        if (n == 2 || n == 11) return Rule::Ams;
        if (n == 6 || n == 7) return Rule::BendStep;
        return Rule::Number;
    case 42: case 43: case 44:
        if (n == 0) return Rule::Octave;
        if (n == 3) return Rule::FreqOffset;
        if (n == 4) return Rule::Note;
        if (n == 5 || n == 6) return Rule::Ramp;
        if (In(n, {7, 9, 11})) return Rule::Ams;
        return Rule::Number;
    case 45:
        if (n == 0) return Rule::SubWave;
        if (n == 1) return Rule::NoiseFilter;
        if (n == 4 || n == 6) return Rule::Ams;
        return Rule::Number;
    // Every third number from 1 to 28 takes the Ams list: 1, 4, 7 and so on, ten in total.
    case 46: return (n >= 1 && n <= 28 && n % 3 == 1) ? Rule::Ams : Rule::Number;
    case 47: return n == 0 ? Rule::Routing : Rule::Number;
    case 48: case 49:
        if (n == 0) return Rule::FilterType;
        if (n == 3 || n == 4) return Rule::Note;
        if (n == 7) return Rule::ModEG;
        if (In(n, {9, 11, 14})) return Rule::Ams;
        return Rule::Number;
    case 50: case 51: return (n == 2 || n == 3) ? Rule::Note : Rule::Number;
    case 52:
        if (In(n, {1, 2, 9, 10})) return Rule::Note;
        if (n == 5 || n == 13) return Rule::ModEG;
        if (In(n, {6, 14, 17})) return Rule::Ams;
        if (n == 16) return Rule::Pan;
        return Rule::Number;
    case 53: return In(n, {7, 10, 12}) ? Rule::Ams : Rule::Number;
    // These groups have nine levels and times before their other parameters where group 53 has
    // seven, so the Ams numbers lie two higher: 9, 12 and 14 against 7, 10 and 12.
    case 54: case 55: case 56: case 57: return In(n, {9, 12, 14}) ? Rule::Ams : Rule::Number;
    case 58: case 59: case 60: case 61:
        if (n == 0) return Rule::LfoWave;
        if (n == 1) return Rule::LfoSync;
        if (In(n, {3, 5, 8})) return Rule::Ams;
        if (n == 12) return Rule::LfoBaseNote;
        return Rule::Number;
    // Oscillator models, by the OSC 1 number.
    case 62:
        if (n == 0) return Rule::StdWave;
        if (n == 7) return Rule::LfoNumber;
        if (In(n, {9, 12, 17, 20})) return Rule::Ams;
        if (n == 15) return Rule::ClipReso;
        return Rule::Number;
    case 63:
        if (n == 0) return Rule::CombInput;
        if (In(n, {4, 7, 9, 12})) return Rule::Ams;
        return Rule::Number;
    case 64:
        if (n == 0 || n == 19) return Rule::Wave;
        if (In(n, {2, 4, 7, 9, 15, 17, 21, 23})) return Rule::Ams;
        if (n == 11) return Rule::PlusOne;
        return Rule::Number;
    case 65:
        if (n == 0) return Rule::InputSource;
        if (In(n, {2, 4, 8, 14, 20, 26, 30})) return Rule::Ams;
        // "Frequency Coarse" of all four band-pass filters counts from 1.
        if (In(n, {7, 13, 19, 25})) return Rule::PlusOne;
        return Rule::Number;
    case 66:
        if (n == 0) return Rule::InputSource;
        if (n == 1) return Rule::Wave;
        if (n == 3 || n == 5) return Rule::Ams;
        if (n == 7) return Rule::PlusOne;
        return Rule::Number;
    case 67:
        if (n == 0) return Rule::InputSource;
        if (n == 1) return Rule::Wave;
        if (n == 3 || n == 5) return Rule::Ams;
        return Rule::Number;
    case 68:
        if (n == 0) return Rule::InputSource;
        if (n == 1) return Rule::Wave;
        return Rule::Number;
    case 69:
        // The same fields repeat seven numbers apart for three drawbars: the wave at 0, 7 and 14,
        // a value counted from 1 at 1, 8 and 15, and an Ams at 4, 11 and 18. The Ams at 23 stands
        // outside that pattern.
        if (In(n, {0, 7, 14})) return Rule::DrawbarWave;
        if (In(n, {1, 8, 15})) return Rule::PlusOne;
        if (In(n, {4, 11, 18, 23})) return Rule::Ams;
        if (n == 21) return Rule::Trigger;
        return Rule::Number;
    case 70:
        if (n == 10) return Rule::Ams;
        if (n == 13) return Rule::Db;
        return Rule::Number;
    case 71:
        if (n == 0) return Rule::BrassType;
        if (n == 3) return Rule::ModEG;
        if (In(n, {5, 7, 10})) return Rule::Ams;
        if (n == 17) return Rule::Db;
        return Rule::Number;
    case 72:
        if (n == 0) return Rule::ReedType;
        if (n == 3) return Rule::ModEG;
        if (In(n, {5, 7, 10, 20})) return Rule::Ams;
        if (n == 16) return Rule::Db;
        if (n == 18) return Rule::ClipReso;
        return Rule::Number;
    case 73:
        if (In(n, {9, 12, 16, 22, 26})) return Rule::Ams;
        if (n == 29) return Rule::Db;
        return Rule::Number;
    case 74:
        if (n == 0 || n == 7) return Rule::ModEG;
        if (In(n, {2, 4, 9, 13, 19, 22, 25})) return Rule::Ams;
        if (n == 16) return Rule::Note;
        if (n == 29) return Rule::Db;
        return Rule::Number;
    default: return Rule::Number;
    }
}

}  // namespace

std::string MossParText(const MossState& state, int row, int value) {
    const MossParDef& def = MossRow(state, row);
    const int group = def.Group;
    const int n = def.Number;
    // Titles, labels and empty rows leave here with an empty text, before the panel can be called.
    if (!def.IsParameter() || group < 40 || group > 74) return {};

    // The graphs follow the texts of their level and time rows.
    if (state.Panel != nullptr) {
        // Group 54 is EG 1 and group 57 is EG 4. The panel draws from its sliders and is not given
        // `value`, so a caller has to put the new value on the slider before asking for its text.
        if (group >= 54 && group <= 57 && n >= 0 && n <= 8) state.Panel->EGenvel(group - 53);
        if (group == 53 && n >= 0 && n <= 6) state.Panel->AmpEenvel();
    }

    const Rule rule = RuleFor(group, n);
    if (IsList(rule)) {
        return Upper(NearestListText(rule, value));
    }
    switch (rule) {
    case Rule::PlusOne: return Num(value + 1);
    case Rule::Note: return NoteOctaveText(value);
    case Rule::Pan: return PanText(value);
    case Rule::Bus: return MossBusText(value);
    case Rule::OscType: return MossOscTypeText(value);
    case Rule::LfoNumber: return "LFO " + Num(value + 1);
    case Rule::Db: return Num(value) + " dB";
    // One step is 0.2, or two tenths: a value of 7 becomes 14 tenths and reads "1.40".
    case Rule::Ramp: return Decimal(value * 2, 1);
    // The value is already in tenths: 12 reads "01.20 Hz" and -12 reads "-01.20 Hz".
    case Rule::FreqOffset: return Decimal(value, 2) + " Hz";
    default: return Num(value);
    }
}

}  // namespace velmoray

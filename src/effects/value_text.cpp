// Value texts: the dispatch over formatter keys and the rules that show numbers.
#include "effects/value_text.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/formatters.h"
#include "effects/named_values.h"

namespace velmoray {
namespace {

// ---- number forms ------------------------------------------------------------
// Numbers are carried in hundredths, which every scale of the rules hits exactly.

enum class Form : std::uint8_t { Int, Fix1, Fix2, Short, Text };

// A negative number keeps its minus sign here, which Pair, Angle and the signed shares rely on.
std::string Digits(long long n) { return std::to_string(n); }

// Fixed decimals (0, 1 or 2), rounded half away from zero.
std::string Fixed(long long hundredths, int decimals, char sep) {
    // The work is done on the magnitude because integer division truncates toward zero. At one
    // decimal, -5 becomes 5, then (5 + 5) / 10 = 1, giving "-0.1", the mirror image of +5.
    const bool negative = hundredths < 0;
    long long a = negative ? -hundredths : hundredths;
    long long scaled = a;  // in units of 10^-decimals
    if (decimals == 1) scaled = (a + 5) / 10;
    if (decimals == 0) scaled = (a + 50) / 100;
    // How many scaled units make one whole, so the division below yields the integer part and the
    // remainder yields the decimals.
    long long unit = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
    // The sign is decided after rounding: -4 hundredths at one decimal scales to 0 and reads
    // "0.0", not "-0.0". It has to be added by hand because the quotient alone would lose it, as
    // in "-0.50".
    std::string s = (negative && scaled != 0) ? "-" : "";
    s += Digits(scaled / unit);
    if (decimals > 0) {
        // The remainder has no leading zeros of its own: 205 hundredths leaves 5, which must be
        // padded to "05" to read 2.05 and not 2.5.
        std::string frac = Digits(scaled % unit);
        while (static_cast<int>(frac.size()) < decimals) frac.insert(0, "0");
        s += sep;
        s += frac;
    }
    return s;
}

// Shortest decimal: trailing zeros and a trailing separator dropped.
std::string Shortest(long long hundredths, char sep) {
    // Starts from two fixed decimals and trims: 150 goes "1.50" to "1.5", and 200 goes "2.00" to
    // "2." to "2".
    std::string s = Fixed(hundredths, 2, sep);
    // Zeros may be stripped only behind a separator; without one the loop below would shorten
    // "100" to "1".
    if (s.find(sep) == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    // The loop above stops at the separator because it is not a zero, so a whole number still
    // carries it at the end here.
    if (s.back() == sep) s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// Form::Text has no numeric rendering and yields an empty string; ApplySegments handles that form
// before it gets here.
std::string Number(long long hundredths, Form form, char sep) {
    switch (form) {
    case Form::Int: return Fixed(hundredths, 0, sep);
    case Form::Fix1: return Fixed(hundredths, 1, sep);
    case Form::Fix2: return Fixed(hundredths, 2, sep);
    case Form::Short: return Shortest(hundredths, sep);
    case Form::Text: break;
    }
    return {};
}

// ---- segment rules -------------------------------------------------------------
// A key is a list of segments tried from the top; the first whose values hold v
// gives base + (v - origin) * step hundredths in its form, then its unit. A Text
// segment gives its text whole (a '.' in it stands for the decimal separator).

constexpr long long kAll = LLONG_MIN, kEnd = LLONG_MAX;

// lo and hi are inclusive raw parameter values. origin is a raw value too, since it is subtracted
// from v; only base and step count hundredths of the shown unit. A step of 100 therefore adds one
// whole unit per raw step, and a step of 5 adds 0.05.
struct Segment {
    long long lo, hi;
    long long base, origin, step;  // hundredths
    Form form;
    const char* unit;              // or the whole text of a Text segment
};

// origin need not equal lo. In "AMT_20_20Hz" the segment for 51 to 79 counts from 50, so 51 shows
// 200 + 1 * 10 = 210, "2.10 Hz", which follows on from "2.00 Hz" at 50.
Segment Seg(long long lo, long long hi, long long base, long long origin, long long step, Form f,
            const char* unit) {
    return {lo, hi, base, origin, step, f, unit};
}
// Matches exactly one value, so it must stand before a wider segment that also covers that value.
Segment Txt(long long v, const char* text) { return {v, v, 0, 0, 0, Form::Text, text}; }
// Matches every value, so it belongs last in a key's list: the search stops at the first match and
// would not reach a segment placed after it.
Segment Other(long long base, long long origin, long long step, Form f, const char* unit) {
    return {kAll, kEnd, base, origin, step, f, unit};
}

// Example: "HZ0550" with 120 skips the segment for 0 to 99, matches 100 to 149 and computes 500 +
// (120 - 100) * 10 = 700 hundredths, shown as "7.00 Hz".
std::string ApplySegments(const std::vector<Segment>& segs, long long v, char sep) {
    for (const Segment& s : segs) {
        if (v < s.lo || v > s.hi) continue;
        if (s.form == Form::Text) {
            // Works on a copy because the table is shared and constant. With ',' as separator,
            // "1.00 kHz" becomes "1,00 kHz"; every dot in the text is replaced, so a literal dot
            // cannot be kept in a Text segment.
            std::string t = s.unit;
            std::replace(t.begin(), t.end(), '.', sep);
            return t;
        }
        // The unit is appended as it stands, so any space before it must be part of the table
        // entry: " dB" gives "3 dB", while ":1" gives "4:1".
        return Number(s.base + (v - s.origin) * s.step, s.form, sep) + s.unit;
    }
    // A known key whose segments leave v uncovered shows an empty text, for example "RES4" with 2.
    // An unknown key is treated differently, in MFXValueText.
    return {};
}

using F = Form;
// The table is built on the first call and then shared by reference. Its keys are views of string
// literals, so they stay valid for the whole run.
const std::unordered_map<std::string_view, std::vector<Segment>>& SegmentKeys() {
    // Order inside a list matters. In "KZH50_10" the text for 199 precedes the catch-all, which
    // would otherwise give 100 + 180 * 5 = 1000 and show "10.00 kHz" instead of "10.0 kHz". Where
    // the unit changes, base restarts in the new unit: "KHZ012" reaches 99000 ("990 Hz") at 117
    // and goes on with 100 ("1.00 kHz") at 118.
    static const std::unordered_map<std::string_view, std::vector<Segment>> keys = {
        // Whole numbers.
        {"N", {Other(0, 0, 100, F::Int, "")}},
        {"*2", {Other(0, 0, 200, F::Int, "")}},
        {"*4", {Other(0, 0, 400, F::Int, "")}},
        {"+1", {Other(100, 0, 100, F::Int, "")}},
        {" c", {Other(0, 0, 100, F::Int, " cent")}},
        {" %", {Other(0, 0, 100, F::Int, " %")}},
        {"dB", {Other(0, 0, 100, F::Int, " dB")}},
        {"mS", {Other(0, 0, 100, F::Int, " mS")}},
        {"MS2000", {Other(0, 0, 1000, F::Int, " mS")}},
        {"TIMES10", {Other(0, 0, 1000, F::Int, " c")}},
        {"MIDI_240", {Txt(39, "MIDI"), Other(0, 0, 100, F::Int, " bpm")}},
        {"GAINADJ", {Txt(-39, "INF"), Other(0, 0, 100, F::Int, " dB")}},
        {"GAINADJa", {Txt(-32, "INF"), Other(-700, 0, 100, F::Int, " dB")}},
        {"Auto2700ms", {Txt(0, "AUTO"), Other(0, 0, 100, F::Int, "mS")}},
        {"RES4", {Seg(0, 1, 0, 0, 100, F::Int, "")}},
        {"RES5", {Seg(0, 1, 0, 0, 100, F::Int, "")}},
        {"RES6", {Seg(0, 1, 0, 0, 100, F::Int, "")}},
        // Fixed-decimal products.
        {"1/2dB", {Other(0, 0, 50, F::Fix1, " dB")}},
        {"HZ1080", {Other(0, 0, 50, F::Fix1, " Hz")}},
        {"HZ8080", {Other(0, 0, 100, F::Fix1, " Hz")}},
        {"KHZ1_48", {Other(0, 0, 10, F::Fix1, " KHz")}},
        {"KHZ_4848", {Txt(0, "0"), Other(0, 0, 20, F::Fix1, " KHz")}},
        {"500msec", {Other(0, 0, 10, F::Fix1, " mS")}},
        {"msec680", {Other(0, 0, 10, F::Fix1, " mS")}},
        {"sec010", {Other(0, 0, 10, F::Fix1, " Sec")}},
        {"PerCent05", {Other(0, 0, 1, F::Fix2, " %")}},
        {"Stop200", {Txt(49, "ST0P"), Other(0, 0, 1, F::Fix2, "")}},
        // Piecewise scales.
        {"Hz_0220",
         {Seg(0, 99, 0, 0, 2, F::Fix2, " Hz"), Seg(100, 159, 200, 100, 5, F::Fix2, " Hz"),
          Seg(160, 209, 500, 160, 10, F::Fix2, " Hz"), Seg(210, 300, 1000, 210, 50, F::Fix2, " Hz")}},
        {"HZ0550",
         {Seg(0, 99, 0, 0, 5, F::Fix2, " Hz"), Seg(100, 149, 500, 100, 10, F::Fix2, " Hz"),
          Seg(150, 169, 1000, 150, 50, F::Fix2, " Hz"),
          Seg(170, 1000, 2000, 170, 100, F::Fix2, " Hz")}},
        {"HZ0213",
         {Seg(0, 39, 0, 0, 2, F::Fix2, " Hz"), Seg(40, 51, 80, 40, 10, F::Fix2, " Hz"),
          Other(200, 52, 100, F::Fix2, " Hz")}},
        {"AMT_20_20Hz",
         {Seg(-115, -106, -2000, -115, 100, F::Fix2, " Hz"),
          Seg(-105, -81, -1000, -105, 20, F::Fix2, " Hz"),
          Seg(-80, -51, -500, -80, 10, F::Fix2, " Hz"), Seg(-50, 0, -200, -50, 4, F::Fix2, " Hz"),
          Seg(1, 50, 0, 0, 4, F::Fix2, " Hz"), Seg(51, 79, 200, 50, 10, F::Fix2, " Hz"),
          Seg(80, 104, 500, 80, 20, F::Fix2, " Hz"), Seg(105, 115, 1000, 105, 100, F::Fix2, " Hz")}},
        {"AMT_30_30Hz",
         {Seg(-125, -106, -3000, -125, 100, F::Fix2, " Hz"),
          Seg(-105, -81, -1000, -105, 20, F::Fix2, " Hz"),
          Seg(-80, -51, -500, -80, 10, F::Fix2, " Hz"), Seg(-50, 0, -200, -50, 4, F::Fix2, " Hz"),
          Seg(1, 49, 0, 0, 4, F::Fix2, " Hz"), Seg(50, 79, 200, 50, 10, F::Fix2, " Hz"),
          Seg(80, 104, 500, 80, 20, F::Fix2, " Hz"), Seg(105, 125, 1000, 105, 100, F::Fix2, " Hz")}},
        {"AMT_50_50Hz",
         {Seg(-100, -86, -5000, -100, 200, F::Fix2, " Hz"),
          Seg(-85, -76, -2000, -85, 100, F::Fix2, " Hz"),
          Seg(-75, -51, -1000, -75, 20, F::Fix2, " Hz"), Seg(-50, 0, -500, -50, 10, F::Fix2, " Hz"),
          Seg(1, 49, 0, 0, 10, F::Fix2, " Hz"), Seg(50, 74, 500, 50, 20, F::Fix2, " Hz"),
          Seg(75, 84, 1000, 75, 100, F::Fix2, " Hz"), Seg(85, 100, 2000, 85, 200, F::Fix2, " Hz")}},
        {"AMT_12_12Hz",
         {Seg(-114, -59, -1200, -114, 20, F::Fix2, " kHz"),
          Seg(-58, -11, -100000, -59, 2000, F::Int, " Hz"),
          Seg(-10, 0, -2000, -10, 200, F::Int, " Hz"), Seg(1, 9, 0, 0, 200, F::Int, " Hz"),
          Seg(10, 58, 2000, 10, 2000, F::Int, " Hz"), Other(100, 59, 20, F::Fix2, " kHz")}},
        {"KHZ20_1", {Txt(49, "1.00 kHz"), Other(2000, 0, 2000, F::Int, " Hz")}},
        {"KZH50_10",
         {Seg(0, 18, 5000, 0, 5000, F::Int, " Hz"), Txt(199, "10.0 kHz"),
          Other(100, 19, 5, F::Fix2, " kHz")}},
        {"kHz50500",
         {Seg(0, 18, 5000, 0, 5000, F::Int, " Hz"), Seg(19, 100, 100, 19, 10, F::Fix2, " kHz")}},
        {"KHZ500_20",
         {Seg(0, 4, 50000, 0, 10000, F::Int, " Hz"), Seg(5, 24, 100, 5, 20, F::Fix1, " kHz"),
          Other(500, 25, 50, F::Fix1, " kHz")}},
        {"KHZ50020", {Seg(0, 4, 50000, 0, 10000, F::Int, " Hz"), Other(100, 5, 10, F::Fix1, " kHz")}},
        {"KHZ30010", {Seg(0, 6, 30000, 0, 10000, F::Int, " Hz"), Other(100, 7, 10, F::Fix1, " kHz")}},
        {"KHZ300_10",
         {Seg(0, 7, 20000, 0, 10000, F::Int, " Hz"), Seg(8, 27, 100, 8, 10, F::Fix1, " kHz"),
          Seg(28, 63, 300, 28, 20, F::Fix1, " kHz"), Other(0, 0, 100, F::Int, "")}},
        {"KHZ3001000",
         {Seg(0, 7, 20000, 0, 10000, F::Int, " Hz"), Seg(8, 27, 100, 8, 10, F::Fix2, " kHz"),
          Seg(28, 100, 300, 28, 20, F::Fix2, " kHz")}},
        {"KHZ012",
         {Seg(0, 19, 0, 0, 100, F::Int, " Hz"), Seg(20, 117, 2000, 20, 1000, F::Int, " Hz"),
          Seg(118, 250, 100, 118, 10, F::Fix2, " kHz")}},
        {"SidePEQCut",
         {Seg(0, 49, 0, 0, 2000, F::Int, " Hz"), Seg(50, 129, 100, 50, 5, F::Short, " kHz"),
          Seg(130, 200, 500, 130, 10, F::Short, " kHz")}},
        {"MS050", {Seg(0, 99, 0, 0, 10, F::Fix1, " mS"), Other(1000, 100, 100, F::Fix2, " mS")}},
        {"msec0050",
         {Seg(0, 49, 0, 0, 10, F::Fix1, " mS"), Seg(50, 74, 500, 50, 20, F::Fix1, " mS"),
          Other(1000, 75, 100, F::Fix1, " mS")}},
        {"0570_mS",
         {Seg(0, 49, 0, 0, 100, F::Int, " mS"), Seg(50, 99, 5000, 50, 500, F::Int, " mS"),
          Seg(100, 130, 30000, 100, 1000, F::Int, " mS")}},
        {"msec__680",
         {Seg(0, 49, 0, 0, 100, F::Int, " mS"), Seg(50, 99, 5000, 50, 500, F::Int, " mS"),
          Seg(100, 200, 30000, 100, 1000, F::Int, " mS")}},
        {"msec0680",
         {Seg(0, 49, 0, 0, 100, F::Int, " mS"), Seg(50, 69, 5000, 50, 500, F::Int, " mS"),
          Seg(70, 200, 15000, 70, 1000, F::Int, " mS")}},
        {"1000_mS", {Seg(0, 99, 0, 0, 100, F::Int, " mS"), Other(10000, 100, 1000, F::Int, " mS")}},
        {"dec0510",
         {Seg(0, 1, 50, 0, 10, F::Fix1, ""), Seg(2, 3, 80, 2, 20, F::Fix1, ""),
          Seg(4, 8, 150, 4, 50, F::Fix1, ""), Other(400, 9, 100, F::Fix1, "")}},
        {"RATIO",
         {Seg(0, 89, 100, 0, 10, F::Short, ":1"), Seg(90, 130, 1000, 90, 100, F::Int, ":1"),
          Txt(131, "INF:1")}},
        {"QQQQQ", {Other(50, 0, 10, F::Short, "")}},
    };
    return keys;
}

// ---- shares, angles, pan steps, notes ----------------------------------------

std::string Pair(long long a, long long b) { return Digits(a) + ":" + Digits(b); }

// Only the two ends have names; a value between them is shown as a bare number, so "HRBAL" gives
// "HORN", "37", "ROTOR" for 0, 37 and 100.
std::string EndPoints(long long v, const char* zero, const char* hundred) {
    if (v == 0) return zero;
    if (v == 100) return hundred;
    return Digits(v);
}

// Two bytes in UTF-8, so a text ending in it is one byte longer than its character count and must
// be read as UTF-8.
const char kDeg[] = "\xC2\xBA";  // º, U+00BA

// plus only adds a leading "+"; the minus of a negative angle comes from Digits. "LFOPhase" passes
// v > 0, so 3 gives "+30º" and 0 gives "0º".
std::string Angle(long long degrees, bool plus) {
    return (plus ? "+" : "") + Digits(degrees) + kDeg;
}

using Rule = std::string (*)(long long v);

// Rules take long long, while the note and on/off texts take int. This check comes before the
// narrowing cast, and a value that does not fit gives an empty text.
bool InRange(long long v) { return v >= INT_MIN && v <= INT_MAX; }

// The value itself comes first and its complement to 100 second: 30 gives "30:70".
std::string DryWet(long long v) {
    if (v == 0) return "DRY";
    if (v == 100) return "WET";
    return Pair(v, 100 - v);
}

// The sign stays on the first number and the magnitudes add up to 100: -30 gives 100 + (-30) = 70,
// so "-30:70". Values beyond -100 to 100 give an empty text.
std::string SignedDryWet(long long v) {
    if (v == 0) return "DRY";
    if (v == 100) return "WET";
    if (v == -100) return "-WET";
    if (v >= 1 && v <= 99) return Pair(v, 100 - v);
    if (v >= -99 && v <= -1) return Pair(v, 100 + v);
    return {};
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer Rule.
// These rules receive no decimal separator, so a text that needs one belongs in the segment table.
const std::unordered_map<std::string_view, Rule>& FunctionKeys() {
    static const std::unordered_map<std::string_view, Rule> keys = {
        {"DRYWET", DryWet},
        {"DryWet32",
         [](long long v) -> std::string {
             if (v == 0) return "DRY";
             if (v == 50) return "WET";
             // The value runs in steps of 2 percent, and the order is the reverse of "DRYWET",
             // with the complement first: 20 gives "60:40".
             return Pair(100 - 2 * v, 2 * v);
         }},
        {"WtoW",
         [](long long v) -> std::string {
             if (v == -50) return "-WET";
             if (v == 50) return "WET";
             if (v >= 1 && v <= 49) return Pair(2 * v, 100 - 2 * v);
             // Takes zero as well as the negative side: 0 gives "0:100", and -20 gives -40 and 100
             // - 40 = 60, so "-40:60".
             return Pair(2 * v, 100 + 2 * v);
         }},
        {"PANH",
         [](long long v) -> std::string {
             if (v == 0) return "LEFT";
             if (v == 100) return "RIGHT";
             return Pair(v, 100 - v);
         }},
        {"HRBAL", [](long long v) { return EndPoints(v, "HORN", "ROTOR"); }},
        {"CARVOC", [](long long v) { return EndPoints(v, "CARRIER", "VOCODER"); }},
        {"Bottom_Top", [](long long v) { return EndPoints(v, "BOTTOM", "TOP"); }},
        {"LFOPhase", [](long long v) { return Angle(10 * v, v > 0); }},
        {"LFOPh4", [](long long v) { return Angle(45 * v, v < -4 || v > 0); }},
        {"LFOPh2", [](long long v) { return Angle(90 * v, v < -2 || v > 0); }},
        {"LFOP", [](long long v) { return Angle(20 * v, false); }},
        {"PAN6",
         [](long long v) -> std::string {
             // The letter stands on the side the sound moves to: -3 reads "L3" and 3 reads "3R".
             if (v >= -6 && v <= -1) return "L" + Digits(-v);
             if (v == 0) return "CNT";
             return Digits(v) + "R";
         }},
        {"VPKEY", [](long long v) { return InRange(v) ? NoteOctaveText(static_cast<int>(v)) : std::string(); }},
        {"OFFON", [](long long v) { return InRange(v) ? OffOnText(static_cast<int>(v)) : std::string(); }},
    };
    return keys;
}

// Indexes the named keys once, on first use. The map holds pointers to the entries and views of
// their keys, so the table behind NamedKeys must stay in place for the rest of the run.
const std::unordered_map<std::string_view, const fxnames::NamedKey*>& NameKeys() {
    static const auto keys = [] {
        std::unordered_map<std::string_view, const fxnames::NamedKey*> m;
        // emplace keeps the entry already present, so if a key occurred twice the first one would
        // count.
        for (const fxnames::NamedKey& k : fxnames::NamedKeys()) m.emplace(k.key, &k);
        return m;
    }();
    return keys;
}

// With zeroOrNot set, any nonzero value, negative ones included, picks the second name, so such a
// key needs at least two names. Otherwise the value is a direct index into the list.
std::string NameOf(const fxnames::NamedKey& k, long long v) {
    if (k.zeroOrNot) return std::string(k.names[v == 0 ? 0 : 1]);
    // This check must come before the cast to size_t, which would turn a negative value into a
    // huge index.
    if (v < 0 || v >= static_cast<long long>(k.names.size())) return {};
    return std::string(k.names[static_cast<std::size_t>(v)]);
}

}  // namespace

// The tables are asked in a fixed order, segments, functions, then names, so a key present in two
// of them is answered by the earlier one. Only the segment rules use decimalSeparator.
std::string MFXValueText(std::string_view key, int value, char decimalSeparator) {
    // Widened before any arithmetic, so that multiplying by a step in the thousands cannot
    // overflow an int.
    const long long v = value;
    if (auto it = SegmentKeys().find(key); it != SegmentKeys().end())
        return ApplySegments(it->second, v, decimalSeparator);
    if (auto it = FunctionKeys().find(key); it != FunctionKeys().end()) return it->second(v);
    if (auto it = NameKeys().find(key); it != NameKeys().end()) return NameOf(*it->second, v);
    // Marks a key found in none of the tables. A known key with a value it does not cover gives an
    // empty text instead, so callers can tell the two apart.
    return " ?";
}

// Asks the same three tables as MFXValueText, so it is true exactly for the keys that do not end
// in " ?". A new table has to be added here, in MFXValueText and in MFXValueKeys.
bool IsMFXValueKey(std::string_view key) {
    return SegmentKeys().count(key) || FunctionKeys().count(key) || NameKeys().count(key);
}

// The span points into a static vector, so it stays valid after the call. The list is gathered
// once and not refreshed.
std::span<const std::string_view> MFXValueKeys() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> v;
        for (const auto& [k, _] : SegmentKeys()) v.push_back(k);
        for (const auto& [k, _] : FunctionKeys()) v.push_back(k);
        for (const auto& [k, _] : NameKeys()) v.push_back(k);
        // Hash maps iterate in no dependable order; sorting gives callers a stable list.
        std::sort(v.begin(), v.end());
        return v;
    }();
    return all;
}

std::string DryWetText(int value) { return DryWet(value); }
std::string SignedDryWetText(int value) { return SignedDryWet(value); }

// Knows only three row keys of its own. nullopt means the key is not one of them, whereas an empty
// string means the key is known but the value has no text, as with "-Wet~Wet" and 101.
std::optional<std::string> WetDryRowText(std::string_view key, int value) {
    if (key == "D~W") return DryWetText(value);
    if (key == "-Wet~Wet") return SignedDryWetText(value);
    if (key == "N") return std::to_string(value);
    return std::nullopt;
}

// The value is an index into the modulation source names; one outside the list gives an empty text
// rather than a read past its end.
std::string DmodSourceText(int value) {
    const auto names = fxnames::ModSourceNames();
    if (value < 0 || value >= static_cast<int>(names.size())) return {};
    return std::string(names[static_cast<std::size_t>(value)]);
}

}  // namespace velmoray

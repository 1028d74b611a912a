#include "combination/timbre_table.h"

#include "combination/combi_record.h"
#include "core/formatters.h"

namespace velmoray {

namespace {
constexpr auto B = TimbreFieldKind::Bits;
constexpr auto S = TimbreFieldKind::SignedByte;
}  // namespace

const std::array<TimbreParField, TimbreParCount>& TimbreParDef() {
    // number, byte, bits hi..lo, min, max, kind
    static const std::array<TimbreParField, TimbreParCount> table = {{
        {4, 3, 4, 0, 0, 16, B},               // 0 Midi Channel (16 = global channel)
        {2, 6, 7, 0, 0, 127, B},              // 1 Level
        {1, 12, 7, 0, 0, 127, B},             // 2 Pan
        {13, 11, 7, 0, 0, 97, B},             // 3 Delay Start
        {3, 3, 7, 5, 0, 3, B},                // 4 Status
        {5, 4, 7, 0, 0, 127, B},              // 5 EXT2 Bank Sel MSB
        {6, 5, 7, 0, 0, 127, B},              // 6 EXT2 Bank Sel LSB
        {7, 20, 1, 0, 0, 3, B},               // 7 Force Osc Mode
        {8, 20, 3, 2, 0, 2, B},               // 8 Osc Select
        {41, 13, 7, 0, 0, 127, B},            // 9 Send 1 Level
        {42, 14, 7, 0, 0, 127, B},            // 10 Send 2 Level
        {40, 17, 7, 0, 0, 13, B},             // 11 Bus Select
        {43, 16, 2, 0, 0, 5, B},              // 12 Drumkit IFX Patch
        {10, 8, 7, 0, -24, 24, S},            // 13 Transpose
        {11, 9, 7, 0, -1200, 1200, TimbreFieldKind::Detune},  // 14 Detune
        {12, 7, 7, 0, -25, 24, S},            // 15 Pitch Bend Range (-25 the program's)
        {39, 20, 5, 4, 0, 2, B},              // 16 KARMA OSC ON/OFF
        {14, 20, 6, 6, 0, 1, B},              // 17 User Program's Scale
        {9, 21, 7, 0, -1, 127, S},            // 18 Portament Time (-1 = 255, the program's)
        {32, 24, 3, 0, 0, 15, B},             // 19 Key Zone Top Slope
        {33, 24, 7, 4, 0, 15, B},             // 20 Key Zone Bott Slope
        {36, 27, 3, 0, 0, 15, B},             // 21 Vel Zone Top Slope
        {37, 27, 7, 4, 0, 15, B},             // 22 Vel Zone Bott Slope
        {15, 18, 0, 0, 0, 1, B},              // 23 Program Change Filter
        {16, 18, 1, 1, 0, 1, B},              // 24 After Touch Filter
        {17, 18, 2, 2, 0, 1, B},              // 25 Damper Filter
        {18, 18, 3, 3, 0, 1, B},              // 26 Portamento Filter
        {19, 18, 4, 4, 0, 1, B},              // 27 JS(X) Filter
        {20, 18, 5, 5, 0, 1, B},              // 28 JS(Y+) Filter
        {21, 18, 6, 6, 0, 1, B},              // 29 JS(Y-) Filter
        {22, 18, 7, 7, 0, 1, B},              // 30 Ribbon Filter
        {23, 19, 0, 0, 0, 1, B},              // 31 Assign Knob 1 Filter
        {24, 19, 1, 1, 0, 1, B},              // 32 Assign Knob 2 Filter
        {25, 19, 2, 2, 0, 1, B},              // 33 Assign Knob 3 Filter
        {26, 19, 3, 3, 0, 1, B},              // 34 Assign Knob 4 Filter
        {27, 19, 4, 4, 0, 1, B},              // 35 Assign Switch 1 Filter
        {28, 19, 5, 5, 0, 1, B},              // 36 Assign Switch 2 Filter
        {29, 19, 6, 6, 0, 1, B},              // 37 Foot Pedal/SW Filter
        {30, 19, 7, 7, 0, 1, B},              // 38 Other Control Filter
    }};
    return table;
}

namespace {
const TimbreParField* row(int m) {
    if (m < 0 || m >= TimbreParCount) return nullptr;
    return &TimbreParDef()[static_cast<std::size_t>(m)];
}
}  // namespace

int TimbreParMin(int m) {
    const TimbreParField* f = row(m);
    return f == nullptr ? 0 : f->min;
}

int TimbreParMax(int m) {
    const TimbreParField* f = row(m);
    return f == nullptr ? 0 : f->max;
}

int TimbreParTicks(int m) {
    static constexpr std::array<int, TimbreParCount> ticks = {
        17, 14, 15, 15, 4, 14, 14, 4, 3, 14, 14, 14, 2, 13, 16, 15, 3, 2, 15, 16,
        16, 16, 16, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    return row(m) == nullptr ? 0 : ticks[static_cast<std::size_t>(m)];
}

int TimbreParStyle(int m) {
    if (row(m) == nullptr) return 0;
    return m == 17 || m >= 27 ? 1 : 3;
}

std::optional<int> TimbreParNumber(int m) {
    const TimbreParField* f = row(m);
    if (f == nullptr) return std::nullopt;
    return f->number;
}

std::optional<int> TimbreParIndex(int number) {
    for (int m = 0; m < TimbreParCount; ++m) {
        if (TimbreParDef()[static_cast<std::size_t>(m)].number == number) return m;
    }
    return std::nullopt;
}

std::optional<int> TimbreValue(const Bytes& timbre, int m) {
    const TimbreParField* f = row(m);
    if (f == nullptr || timbre.size() != TimbreSize) return std::nullopt;
    switch (f->kind) {
        case TimbreFieldKind::Bits: return static_cast<int>(timbre.bits(f->byte, f->hi, f->lo));
        case TimbreFieldKind::SignedByte: {
            const int b = timbre.at(f->byte);
            return b > f->max ? b - 256 : b;
        }
        case TimbreFieldKind::Detune: {
            const int w = static_cast<int>(timbre.be16(f->byte));
            return w >= 0x8000 ? w - 0x10000 : w;
        }
    }
    return std::nullopt;
}

bool SetTimbreValue(Bytes& timbre, int m, int value) {
    const TimbreParField* f = row(m);
    if (f == nullptr || timbre.size() != TimbreSize || value < f->min || value > f->max) return false;
    switch (f->kind) {
        case TimbreFieldKind::Bits: timbre.setBits(f->byte, f->hi, f->lo, static_cast<unsigned>(value)); break;
        case TimbreFieldKind::SignedByte: timbre.set(f->byte, value & 0xFF); break;
        case TimbreFieldKind::Detune: timbre.setBe16(f->byte, static_cast<unsigned>(value) & 0xFFFF); break;
    }
    return true;
}

std::string TimbreValueText(const Bytes& timbre, int m) {
    const std::optional<int> v = TimbreValue(timbre, m);
    if (!v) return {};
    const int x = *v;
    switch (m) {
        case 0: return ChannelText(x);
        case 2: return PanText(x);
        case 3: return DelayMsText(x);
        case 4: return StatusText(x);
        case 7: return VoiceModeText(x);
        case 8: return OscSelectText(x);
        case 11: return TimbreBusText(x);
        case 12: return IFXOutText(x);
        case 13: return SignedPrgText(x & 0xFF);
        case 15: return SignedPrgText(x & 0xFF);
        case 16: return ByOnOffText(x);
        case 18: return PrgOffText(x & 0xFF);
        case 19:
        case 20: return RangeText(x);
        case 21:
        case 22: return std::to_string(x * 8);
        default:
            if (m == 17 || m >= 23) return DisEnaText(x);
            return std::to_string(x);  // levels, bank selects, sends, detune
    }
}

}  // namespace velmoray

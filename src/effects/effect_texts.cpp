/*
 * Formats routing, chain and master EQ values as label text and gives the matching EQ slider
 * numbers. MasterEQText and MasterEQValue take the same high and low pair and share SignedValue
 * for the gains, so label and slider agree. Unknown chain values and EQ parameters give an empty
 * string.
 */
#include "effects/effect_texts.h"

#include <cstdlib>

#include "core/value_names.h"

namespace velmoray {

std::string ChainOutText(int v) {
    switch (v) {
        case 0: return "L/R MIX";
        case 1: return "L ONLY";
        case 2: return "R ONLY";
        default: return {};
    }
}

std::string ChainDirText(int v) {
    switch (v) {
        case 0: return "MFX 1 -> MFX 2";
        case 1: return "MFX 2 -> MFX 1";
        default: return {};
    }
}

namespace {

// Halves as a number with one decimal ("-1.0", "0.5").
std::string HalvesText(int halves) {
    // The sign is written separately because integer division would lose it: -1 / 2 is 0, yet the
    // text must be "-0.5".
    const int a = std::abs(halves);
    return (halves < 0 ? "-" : "") + std::to_string(a / 2) + (a % 2 ? ".5" : ".0");
}

// Tenths in the shortest form: 10 -> "1", 11 -> "1.1".
std::string ShortTenths(int tenths) {
    const std::string whole = std::to_string(tenths / 10);
    return tenths % 10 == 0 ? whole : whole + "." + std::to_string(tenths % 10);
}

// Any high part above 0 marks a negative number, so high 127 with low 126 gives -2.
int SignedValue(int high, int low) { return high > 0 ? low - 128 : low; }

}  // namespace

std::string MasterEQText(int parameter, int high, int low) {
    switch (parameter) {
        case 0:
        case 1:
        case 2: return HalvesText(SignedValue(high, low)) + " dB ";
        case 3: return std::to_string(low * 20 + 20) + " Hz ";
        case 4: return std::to_string(low * 100 + 300) + " Hz ";
        case 5: return std::to_string((low + high * 128) * 100 + 500) + " Hz ";
        // High 1 with low 0 is step 128, hence 13300 Hz.
        case 6: return ShortTenths(5 + low);
        case 7:
        case 8: return DmodSourceNames()[low];
        default: return {};
    }
}

int MasterEQValue(int parameter, int high, int low) {
    if (parameter >= 0 && parameter <= 2) return SignedValue(high, low);
    if (parameter == 5) return low + high * 128;
    return low;
}

}  // namespace velmoray

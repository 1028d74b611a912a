/*
 * Checks the fixed lists of display names by position, since a shifted or reworded entry would put
 * the wrong text beside a value. One test walks a table of lists for length, both ends and indexes
 * outside the range; a second pins single entries where spacing or numbering is easy to get wrong;
 * a third counts distinct texts. The tests share no state and can run in any order. Their checks
 * are non-fatal, so one run reports every mismatch.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/value_names.h"

namespace velmoray {
namespace {

struct ListCase {
    const char* what;
    // Bound to what the list function returns, so that function must hand out a reference to a
    // list that outlives the table. A list returned by value would be gone before the loop reads
    // it.
    const NameList& list;
    // Also the first index outside the list: with 125 entries, 124 is the last and 125 must give
    // the empty text.
    int size;
    const char* first;
    const char* last;
};

TEST(ValueNames, SizesAndEnds) {
    const std::vector<ListCase> cases = {
        {"LFOWaveNames", LFOWaveNames(), 21, "Triangle 0", "Random6 (Vect)"},
        {"ScaleTypeNames", ScaleTypeNames(), 28, "Equal Temperament", "User Octave Scale 16"},
        {"SwitchAssignNames", SwitchAssignNames(), 13, "OFF", "After Touch Lock"},
        {"KnobAssignNames", KnobAssignNames(), 125, "OFF", "MIDI CC# 95"},
        {"DmodSourceNames", DmodSourceNames(), 32, " Off", "Tempo"},
        {"AltModSourceNames", AltModSourceNames(), 43, "Off", "Tempo"},
        {"MidiChannelNames", MidiChannelNames(), 18, "Channel 1", "All Routed"},
        {"MFXTypeNames", MFXTypeNames(), 103, "-----", "Hold Delay"},
        {"TimbreParLongNames", TimbreParLongNames(), 39, "Midi Channel", "Other Control Filter"},
        {"TimbreParShortNames", TimbreParShortNames(), 39, "Chn", "OthF"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.list.size(), c.size);
        EXPECT_EQ(c.list[0], c.first);
        EXPECT_EQ(c.list[c.size - 1], c.last);
        // Outside the list: the empty text, never a read past its end.
        EXPECT_EQ(c.list[c.size], "");
        EXPECT_EQ(c.list[-1], "");
        EXPECT_EQ(c.list[1 << 30], "");
        // An index outside the list gives empty text too, so a blank entry inside it could not be
        // told from a missing one.
        for (int i = 0; i < c.size; ++i) EXPECT_FALSE(c.list[i].empty()) << i;
    }
}

struct EntryCase {
    const char* what;
    const NameList& list;
    int index;
    // Compared character for character: trimming a blank here or in the list makes the row fail.
    const char* text;
};

// In the numbered runs the index is an offset plus the number: "MIDI CC# 0" is at 29, so 95 is at
// 29 + 95 = 124.
TEST(ValueNames, BlanksAndGeneratedEntriesAreKept) {
    const std::vector<EntryCase> cases = {
        // Blanks at either end are part of the instrument's texts.
        {"MFXTypeNames", MFXTypeNames(), 3, "Stereo Limiter "},
        {"MFXTypeNames", MFXTypeNames(), 7, "St. Parametric 4EQ "},
        {"MFXTypeNames", MFXTypeNames(), 60, "P4EQ  - Cho/Flng"},
        {"MFXTypeNames", MFXTypeNames(), 59, "P4EQ - Wah"},
        {"MFXTypeNames", MFXTypeNames(), 79, "OD/HG - Amp Sim "},
        {"MFXTypeNames", MFXTypeNames(), 41, "Early Reflections"},
        {"MFXTypeNames", MFXTypeNames(), 97, "Early Reflections"},
        {"MFXTypeNames", MFXTypeNames(), 100, "LCR BPM Long Dly"},
        {"DmodSourceNames", DmodSourceNames(), 0, " Off"},
        {"DmodSourceNames", DmodSourceNames(), 8, "Joy Stick X)"},
        {"DmodSourceNames", DmodSourceNames(), 24, "Damper: #64 "},
        {"SwitchAssignNames", SwitchAssignNames(), 5, "JS X Lock "},
        {"SwitchAssignNames", SwitchAssignNames(), 10, "JS+Y ~ Ribbon Lock "},
        {"KnobAssignNames", KnobAssignNames(), 1, "Knob Mod.1:CC#17 "},
        {"KnobAssignNames", KnobAssignNames(), 28, "MFX Send 2:CC#91"},
        {"AltModSourceNames", AltModSourceNames(), 16, "Poly After "},
        {"AltModSourceNames", AltModSourceNames(), 20, "JS-Y:CC#02 "},
        // Generated entries.
        {"KnobAssignNames", KnobAssignNames(), 26, "MIDI CC#83"},
        {"KnobAssignNames", KnobAssignNames(), 29, "MIDI CC# 0"},
        {"KnobAssignNames", KnobAssignNames(), 30, "MIDI CC# 1"},
        {"KnobAssignNames", KnobAssignNames(), 124, "MIDI CC# 95"},
        {"ScaleTypeNames", ScaleTypeNames(), 10, "User All Notes Scale"},
        {"ScaleTypeNames", ScaleTypeNames(), 11, "User Octave Scale 0"},
        {"ScaleTypeNames", ScaleTypeNames(), 27, "User Octave Scale 16"},
        {"MidiChannelNames", MidiChannelNames(), 15, "Channel 16"},
        {"MidiChannelNames", MidiChannelNames(), 16, "Glb Channel"},
        {"TimbreParLongNames", TimbreParLongNames(), 17, "User Program's Scale"},
        {"TimbreParShortNames", TimbreParShortNames(), 18, "P Tm"},
    };
    for (const EntryCase& c : cases) EXPECT_EQ(c.list[c.index], c.text) << c.what << " " << c.index;
}

TEST(ValueNames, EffectTypesAreDistinctExceptTheSharedReflections) {
    // Both calls must return the same list object, or the two iterators would not form a range.
    std::set<std::string> seen(MFXTypeNames().begin(), MFXTypeNames().end());
    EXPECT_EQ(seen.size(), 102u);  // 103 types, 41 and 97 share a name
}

}  // namespace
}  // namespace velmoray

/*
 * Supplies the texts shown for numeric settings, as fixed lists looked up by position. Each
 * accessor builds its list on the first call, keeps it in a function-local static and returns a
 * reference that stays valid until the program ends; C++ makes that first construction safe
 * between threads, and the lists are const afterwards. The Build functions at the end only call
 * the accessors to have the lists made ahead of use, so no accessor depends on them having run.
 * Because position is the key, inserting, removing or reordering a name shifts the meaning of the
 * numbers after it.
 */
#include "core/value_names.h"

namespace velmoray {

const std::string& NameList::operator[](int index) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string empty;
    // Any int is accepted: with the 21 LFO wave names, index 20 gives the last one, while 21 and
    // -1 both give the empty string.
    if (index < 0 || static_cast<std::size_t>(index) >= names_.size()) return empty;
    return names_[static_cast<std::size_t>(index)];
}

namespace {

// Appends `prefix` + n for n = first..last.
void appendNumbered(std::vector<std::string>& names, const std::string& prefix, int first, int last) {
    // Both ends are included, and nothing is added when first is greater than last. No separator
    // is put in, so a prefix that needs a blank before the number must end with one.
    for (int n = first; n <= last; ++n) names.push_back(prefix + std::to_string(n));
}

}  // namespace

// Indexes run from 0 to 20; the six Random waves fill 15 to 20.
const NameList& LFOWaveNames() {
    static const NameList list({
        "Triangle 0", "Triangle 90", "Triangle Rnd", "Saw 0", "Saw 180", "Square", "Sine", "Guitar",
        "Exp Triangle", "Exp Saw Down", "Exp Saw Up", "Step Trngle-4", "Step Trngle-6", "Step Saw-4",
        "Step Saw-6", "Random1 (S/H)", "Random2 (S/H)", "Random3 (S/H)", "Random4 (Vect)",
        "Random5 (Vect)", "Random6 (Vect)",
    });
    return list;
}

const NameList& ScaleTypeNames() {
    // The lambda runs once, while the static is initialised, so the numbered names are not
    // appended again on later calls.
    static const NameList list([] {
        std::vector<std::string> names = {
            "Equal Temperament", "Pure Major", "Pure Minor", "Arabic", "Pythagoras", "Werkmeister",
            "Kirnberger", "Slendro", "Pelog", "Stretch", "User All Notes Scale",
        };
        // Eleven fixed names take 0 to 10, so octave scale n sits at 11 + n: scale 0 at 11 and
        // scale 16 at 27, the last index.
        appendNumbered(names, "User Octave Scale ", 0, 16);
        return names;
    }());
    return list;
}

// Thirteen names, 0 to 12. Some end in a blank, such as "Ribbon Lock " at 8, and lookups return
// them unchanged, so a comparison by text must include it.
const NameList& SwitchAssignNames() {
    static const NameList list({
        "OFF", "SW 1/2 Mod:CC#80/CC#81", "Porta SW", "Octave Down", "Octave Up", "JS X Lock ",
        "JS+Y Lock", "JS-Y Lock", "Ribbon Lock ", "JS X ~ Ribbon Lock", "JS+Y ~ Ribbon Lock ",
        "JS-Y ~ Ribbon Lock", "After Touch Lock",
    });
    return list;
}

const NameList& KnobAssignNames() {
    static const NameList list([] {
        std::vector<std::string> names = {
            "OFF", "Knob Mod.1:CC#17 ", "Knob Mod.2:CC#19", "Knob Mod.3:CC#20", "Knob Mod.4:CC#21",
            "Master Volume", "Portamento Time:CC#05 ", "Volume:CC#07", "Post IFX Pan:CC#08",
            "Pan:CC#10 ", "Expression:CC#11", "FX Control 1:CC#12", "FX Control 2:CC#13",
            "LPF Cutoff:CC#74", "Resonance/HPF:CC#71 ", "Filter EG Int.:CC#79", "F/A Attack:CC#73 ",
            "F/A Decay:CC#75", "F/A Sustain:CC#70", "F/A Release:CC#72", "Pitch LFO1 Spd:CC#76",
            "Pitch LFO1 Dep:CC#77 ", "Pitch LFO1 Dly:CC#78 ", "SW 1 Mod.:CC#80", "SW 2 Mod.:CC#81",
            "Foot Switch:CC#82 ", "MIDI CC#83", "MFX Send 1:CC#93", "MFX Send 2:CC#91",
        };
        // The 29 fixed names take 0 to 28, so controller n sits at 29 + n: CC 7 at 36 and CC 95 at
        // 124, the last index. Some controllers therefore appear twice. CC 83 is "MIDI CC#83" at
        // 26 and "MIDI CC# 83" at 112, and only the blank from this prefix tells the two texts
        // apart.
        appendNumbered(names, "MIDI CC# ", 0, 95);
        return names;
    }());
    return list;
}

// Thirty-two names, 0 to 31. The first is " Off" with a leading blank, unlike the "Off" and "OFF"
// that open other lists, so test for index 0 rather than for the text.
const NameList& DmodSourceNames() {
    static const NameList list({
        " Off", "Gate1", "Gate1 + Dmpr", "Gate2", "Gate2 + Dmpr", "Note Number", "Velocity",
        "After Touch", "Joy Stick X)", "JS+Y: CC#01", "JS-Y: CC#02", "Pedal CC#04", "FXCtrl1: #12",
        "FXCtrl2: #13", "Ribbon: #16", "Slider: #18", "KnobM1: #17", "KnobM2: #19", "KnobM3: #20",
        "KnobM4: #21", "KnobM1[+]: #17", "KnobM2[+]: #19", "KnobM3[+]: #20", "KnobM4[+]: #21",
        "Damper: #64 ", "Prta.SW: #65", "Sostenuto: #66", "SW 1: CC#80", "SW 2: CC#81",
        "Foot SW: #82", "MIDI: CC#83", "Tempo",
    });
    return list;
}

// Forty-three names, 0 to 42, in an order of their own although many sources also appear in
// DmodSourceNames. Velocity is 15 here and 6 there, Tempo 42 here and 31 there, so an index from
// one list must not be used in the other.
const NameList& AltModSourceNames() {
    static const NameList list({
        "Off", "Pitch EG", "Filter EG", "Amp EG", "LFO 1", "LFO 2", "Flt KTrk +/+", "Flt KTrk +/-",
        "Flt KTrk 0/+", "Flt KTrk +/0", "Amp KTrk +/+", "Amp KTrk +/-", "Amp KTrk 0/+", "Amp KTrk +/0",
        "Note Number", "Velocity", "Poly After ", "After Touch", "JS X", "JS+Y:CC#01", "JS-Y:CC#02 ",
        "JS+Y - AT/2", "JS-Y - AT/2", "Pedal:CC#04", "Ribbon:CC#16", "Slider:CC#18", "KnobMod1:#17",
        "KnobMod2:#19", "KnobMod3:#20", "KnobMod4:#21", "KnobMod1 [+]", "KnobMod2 [+]", "KnobMod3 [+]",
        "KnobMod4 [+]", "Damper:#64", "Porta.SW:#65", "Sostenuto:#66", "Soft:CC#67", "SW 1:CC#80",
        "SW 2:CC#81", "Foot SW:#82", "MIDI:CC#83", "Tempo",
    });
    return list;
}

const NameList& MidiChannelNames() {
    static const NameList list([] {
        std::vector<std::string> names;
        // The index is one less than the channel number: 0 gives "Channel 1" and 15 gives "Channel
        // 16". The two names pushed next take 16 and 17.
        appendNumbered(names, "Channel ", 1, 16);
        names.push_back("Glb Channel");
        names.push_back("All Routed");
        return names;
    }());
    return list;
}

// The index is the effect type, 0 to 102, with "-----" at 0. The number comments inside the list
// give the index of the name that follows and must still fit after an edit. A search by text
// cannot tell type 97 from type 41, so keep the number and not the name.
const NameList& MFXTypeNames() {
    // Type 60 has two blanks before its dash; 41 and 97 share one name.
    static const NameList list({
        "-----", "St. Amp Simulation", "Stereo Compressor", "Stereo Limiter ", "Multiband Limiter",
        "Stereo Gate", "OD/Hi.Gain Wah", "St. Parametric 4EQ ", "St. Graphic 7EQ", "St. Wah/Auto Wah",
        // 10
        "St. Random Filter", "St. Exciter/Enhncr", "St. Sub Oscillator", "Talking Modulator",
        "Stereo Decimator", "St. Analog Record", "St. Chorus", "St. Harmonic Chorus", "Multitap Cho/Dly",
        "Ensemble",
        // 20
        "Stereo Flanger", "St. Random Flanger", "St. Env. Flanger", "Stereo Phaser", "St. Random Phaser",
        "St. Env Phaser", "St.Biphase Mod.", "Stereo Vibrato", "St. Auto Fade Mod.", "2Voice Resonator",
        // 30
        "Doppler", "Scratch", "Stereo Tremolo", "St. Env. Tremolo", "Stereo Auto Pan", "St. Phaser + Trml",
        "St. Ring Modulator", "Detune", "Pitch Shifter", "Pitch Shift Mod.",
        // 40
        "Rotary Speaker", "Early Reflections", "Auto Reverse", "L/C/R Delay", "Stereo/Cross Delay",
        "St. Multitap Delay", "St. Modulation Delay", "St. Dynamic Delay", "St. Auto Panning Dly",
        "L/C/R BPM Delay",
        // 50
        "St. BPM Delay", "Sequence Delay", "Reverb Hall", "Reverb SmoothHall", "Reverb Wet Plate",
        "Reverb Dry Plate ", "Reverb Room", "Reverb BrightRoom ", "P4EQ - Exciter", "P4EQ - Wah",
        // 60
        "P4EQ  - Cho/Flng", "P4EQ - Phaser", "P4EQ - Mt. Delay", "Comp - Wah", "Comp - Amp Sim",
        "Comp - OD/HiGain", "Comp - Param4EQ", "Comp - Cho/Flng", "Comp - Phaser", "Comp - Mt.Delay",
        // 70
        "Limiter - P4EQ", "Limiter - Cho/Flng", "Limiter - Phaser", "Limiter - Mt. Delay", "Exciter - Comp",
        "Exciter - Limiter", "Exciter - Cho/Flng", "Exciter - Phaser", "Exciter - Mt.Delay",
        "OD/HG - Amp Sim ",
        // 80
        "OD/HG - Cho/Flng", "OD/HG - Phaser", "OD/HG - Mt. Delay", "Wah - Amp Sim", "Decimator - Amp",
        "Decimator - Comp", "Amp Sim - Tremolo", "Cho/Flng - Mt.Dly", "Phaser - Cho/Flng", "Reverb - Gate",
        // 90
        "Piano Body/Damper", "St. Mltband Limiter", "OD/HyperGain Wah", "Vocoder", "Multitap Cho/Delay",
        "St. Pitch Shifter", "Rotary Speaker OD", "Early Reflections", "L/C/R Long Delay",
        "St/Cross Long Dly",
        // 100
        "LCR BPM Long Dly", "St. BPM Long Delay", "Hold Delay",
    });
    return list;
}

// Runs parallel to TimbreParShortNames: both hold 39 names, and one index means the same parameter
// in each. Index 12, for example, is "Drumkit IFX Patch" here and "DKIFX" there. A change to one
// list needs the same change at the same place in the other.
const NameList& TimbreParLongNames() {
    static const NameList list({
        "Midi Channel", "Level", "Pan", "Delay Start", "Status", "EXT2 Bank Sel MSB", "EXT2 Bank Sel LSB",
        "Force Osc Mode", "Osc Select", "Send 1 Level", "Send 2 Level", "Bus Select", "Drumkit IFX Patch",
        "Transpose", "Detune", "Pitch Bend Range", "KARMA OSC ON/OFF", "User Program's Scale",
        "Portament Time", "Key Zone Top Slope", "Key Zone Bott Slope", "Vel Zone Top Slope",
        "Vel Zone Bott Slope", "Program Change Filter", "After Touch Filter", "Damper Filter",
        "Portamento Filter", "JS(X) Filter", "JS(Y+) Filter", "JS(Y-) Filter", "Ribbon Filter",
        "Assign Knob 1 Filter", "Assign Knob 2 Filter", "Assign Knob 3 Filter", "Assign Knob 4 Filter",
        "Assign Switch 1 Filter", "Assign Switch 2 Filter", "Foot Pedal/SW Filter", "Other Control Filter",
    });
    return list;
}

// The order follows the long names through to the end, where index 38 is "OthF" for "Other Control
// Filter".
const NameList& TimbreParShortNames() {
    static const NameList list({
        "Chn", "Level", "Pan", "DlyS", "Status", "B-msb", "B-lsb", "Force Osc", "Osc Sel", "Send1",
        "Send2", "Bus-S", "DKIFX", "Trn", "Det", "PitBn", "Krm", "PrgSc", "P Tm", "KbdTs", "KbdBs",
        "VelTs", "VelBs", "PC-F", "AT-F", "DP-F", "PT-F", "JS(X)", "JS(Y+)", "JS(Y-)", "RB-F", "Knob1",
        "Knob2", "Knob3", "Knob4", "SW-1", "SW-2", "F-Pd", "OthF",
    });
    return list;
}

// The returned references are dropped on purpose; the calls matter only for filling the statics,
// and repeating them changes nothing.
void BuildTimbreParNames() {
    TimbreParLongNames();
    TimbreParShortNames();
}

// Covers the lists above except the effect names, which BuildFXNames makes separately. Left out of
// here, a new list would still work but would be built at its first lookup.
void BuildValueTables() {
    LFOWaveNames();
    ScaleTypeNames();
    SwitchAssignNames();
    KnobAssignNames();
    DmodSourceNames();
    AltModSourceNames();
    MidiChannelNames();
    BuildTimbreParNames();
}

void BuildFXNames() { MFXTypeNames(); }

}  // namespace velmoray

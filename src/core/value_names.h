#pragma once
// The instrument's fixed name lists: values that the editors show as names
// (LFO waveforms, scale types, switch and knob assignments, modulation
// sources, control channels, effect types, timbre parameters).
//
// Each list is built once, on first use, and never changes afterwards. The
// texts are the instrument's own, blanks at either end included. A lookup
// with an index outside a list gives the empty text and never reads past it.

#include <cstddef>
#include <string>
#include <vector>

namespace velmoray {

class NameList {
public:
    explicit NameList(std::vector<std::string> names) : names_(std::move(names)) {}

    int size() const { return static_cast<int>(names_.size()); }
    // The name at `index` (0-based, the parameter's value); "" outside the list.
    const std::string& operator[](int index) const;
    const std::string& at(int index) const { return (*this)[index]; }

    // All entries in order, e.g. to fill a pick-list.
    const std::vector<std::string>& names() const { return names_; }
    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }

private:
    std::vector<std::string> names_;
};

// LFO waveform of the program LFOs (21).
const NameList& LFOWaveNames();
// Scale type of programs and combinations (28; 11..27 "User Octave Scale 0" .. "16").
const NameList& ScaleTypeNames();
// Assignable switch SW1/SW2 assignment (13).
const NameList& SwitchAssignNames();
// Knob and realtime-control assignment (125; 29..124 "MIDI CC# 0" .. "MIDI CC# 95").
const NameList& KnobAssignNames();
// Dynamic-modulation source of effect parameters and the master EQ (32).
const NameList& DmodSourceNames();
// Alternate-modulation source of the program's oscillator blocks (43).
const NameList& AltModSourceNames();
// Control channel of effects and the master EQ (18: "Channel 1" .. "Channel 16",
// "Glb Channel", "All Routed").
const NameList& MidiChannelNames();
// Effect type 0..102 of an effect slot (0 "-----" is no effect).
const NameList& MFXTypeNames();
// The 39 timbre parameters by index m (long names head the mixer, short names
// the timbre grid).
const NameList& TimbreParLongNames();
const NameList& TimbreParShortNames();

inline constexpr int TimbreParCount = 39;

// Start-up builds the lists in this order; a list is also built by its first
// use, so calling these is only a matter of doing the work early.
// BuildValueTables: LFO, scale, switch, knob, Dmod, alternate-modulation and
// control-channel lists, then BuildTimbreParNames.
void BuildValueTables();
void BuildTimbreParNames();
void BuildFXNames();

}  // namespace velmoray

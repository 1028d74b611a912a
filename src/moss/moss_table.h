#pragma once
// The MOSS parameter table: one row per text or parameter of the MOSS editor
// panel. A parameter row says what the parameter is called, its range, the
// address it travels under in a program parameter change (group = page of the
// message, number = parameter), where it lies in the 400-byte MOSS block (byte
// offset and bit field) and which control edits it and where that control stands.
//
// Rows 0..392 are fixed (the nine static pages); rows 400.. hold the page of one
// oscillator model and are rebuilt each time such a page is shown.

#include <array>
#include <span>
#include <string_view>

namespace velmoray {

enum class MossKind : char {
    None = 0,        // an empty row
    Title = 'T',     // page or block title
    Group = 'G',     // group label
    Menu = 'M',      // value text that opens a list of the values
    HSlider = 'H',   // horizontal slider with its value text
    VSlider = 'V',   // vertical slider with its value text
    Switch = 'S',    // two-state switch picture
};

// The value texts of menu rows are drawn in this colour (red 255, green 192, blue 192).
inline constexpr int MossValueColor = 0x00C0C0FF;

struct MossParDef {
    std::string_view Caption;
    int MinValue = 0;
    int MaxValue = 0;
    int Group = 0;       // parameter-change page 40..74; 0 for titles and group labels
    int Number = 0;      // parameter number in the group (the OSC 1 number on model pages)
    int ByteOffset = 0;  // 0..399 in the MOSS block
    int BitPos = 0;      // lowest bit of a bit field
    int BitCount = 0;    // width of the bit field; 0 = the whole byte
    MossKind Kind = MossKind::None;
    int LabelLeft = 0, LabelTop = 0, LabelWidth = 0;
    // Value text of "M", "H", "V" rows; the switch picture of "S" rows.
    int ValueLeft = 0, ValueTop = 0, ValueWidth = 0;
    // "M": the value text's colour; "H" and "V": the slider's left.
    int ColorOrSliderLeft = 0;
    int SliderTop = 0;
    int SliderLength = 0;  // width of a horizontal slider, height of a vertical one

    bool IsParameter() const {
        return Kind == MossKind::Menu || Kind == MossKind::HSlider || Kind == MossKind::VSlider ||
               Kind == MossKind::Switch;
    }
    int ValueColor() const { return Kind == MossKind::Menu ? ColorOrSliderLeft : 0; }
    int SliderLeft() const {
        return (Kind == MossKind::HSlider || Kind == MossKind::VSlider) ? ColorOrSliderLeft : 0;
    }
};

inline constexpr int MossTableSize = 451;      // rows 0..450
inline constexpr int MossStaticRowCount = 393; // rows 0..392
inline constexpr int MossModelFirstRow = 400;
inline constexpr int MossModelMaxRows = 39;    // title + at most 38 parameters and labels
inline constexpr int MossOscTypeCount = 13;    // oscillator types 0..12

// Where the model parameters of each oscillator start in the MOSS block.
inline constexpr int MossModelBaseOsc1 = 159;
inline constexpr int MossModelBaseOsc2 = 211;

// A static page is the run of rows First .. First + Rows; its first row is its title.
struct MossStaticPage {
    std::string_view Title;
    int First;
    int Rows;    // further rows after the first
    int Height;  // pixels
};

inline constexpr std::array<MossStaticPage, 9> MossStaticPages{{
    {"Common Parameters", 0, 27, 240},
    {"EG 1", 28, 79, 536},
    {"LFO 1", 108, 63, 320},
    {"Pitch", 172, 14, 126},
    {"OSC 1", 187, 47, 330},
    {"OSC Mixer", 244, 47, 430},
    {"Filter Routing", 292, 62, 608},
    {"Amplifier 1", 355, 37, 410},
    {"Noise Generator", 235, 8, 190},
}};

// Pages 100..112 show the model of oscillator type page - 100.
inline constexpr int MossModelPageBase = 100;

// The page of one oscillator model. Its parameter rows hold their byte offset
// relative to the oscillator's model base (159 for OSC 1, 211 for OSC 2).
struct MossModelPage {
    int Type;
    int Group;     // 62 + type
    int ParCount;  // parameters of one oscillator; OSC 2 numbers follow OSC 1's. 0: OSC 1 only
    int Rows;      // further rows after the title
    int Height;    // pixels
    std::span<const MossParDef> Defs;  // the title first, then the page's rows in page order
};

// The fixed row `row` (0..392); an empty row for any other index.
const MossParDef& MossStaticRow(int row);

// The model page of oscillator type `type`; nullptr outside 0..12.
const MossModelPage* MossModelPageOf(int type);

}  // namespace velmoray

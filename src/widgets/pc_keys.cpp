/*
 * Holds the constant tables of the PC keyboard: note keys, other keys with their help texts, and
 * chord modes. Each table is built at its first use and then handed out by reference, so callers
 * share one copy that lasts as long as the program.
 */
#include "widgets/pc_keys.h"

namespace velmoray {

const std::vector<PcNoteKey>& PcNoteKeys() {
    static const std::vector<PcNoteKey> keys = {
        {90, "Z", -1},  {88, "X", 0},   {68, "D", 1},   {67, "C", 2},   {70, "F", 3},   {86, "V", 4},
        {66, "B", 5},   {72, "H", 6},   {78, "N", 7},   {74, "J", 8},   {77, "M", 9},   {75, "K", 10},
        {VKey::Comma, ",", 11}, {VKey::Period, ".", 12}, {VKey::Semicolon, ";", 13},
        {VKey::Slash, "/", 14}, {VKey::Quote, "'", 15},
    };
    return keys;
}

// Code 67 (C) gives 2, so on an octave base of 60 it plays 62. NoNoteKey lies far below the lowest
// real offset, -1, so a caller must test for it before adding.
int PcNoteOffset(int code) {
    for (const PcNoteKey& k : PcNoteKeys())
        if (k.code == code) return k.offset;
    return NoNoteKey;
}

// Within a line the codes follow the order of the printed keys: 81 is Q, 79 is O, eight octaves
// higher, hence 0 and 96. A code alone does not identify a line, as VKey::F6 stands for both
// Ctrl+F6 and Shift+F6, whose modifiers are in the text only.
const std::vector<PcKeyUse>& PcOtherKeys() {
    static const std::vector<PcKeyUse> keys = {
        {{VKey::Space}, "Space", "All notes off on all sixteen channels"},
        {{81, 87, 69, 82, 84, 89, 85, 73, 79}, "Q W E R T Y U I O", "Octave -2 .. Octave 6 (the note of X: 0, 12 .. 96)"},
        {{96, 97, 100, 98, 101, 99, 102, 110, 105}, "Keypad 0 1 4 2 5 3 6 . 9",
         "Play mode: Key, Major, Minor, Major(2), Minor(2), Major 7, Minor 7, Major 7 (2), Minor 7 (2)"},
        {{VKey::Multiply}, "Keypad *", "Play channel up"},
        {{VKey::Divide}, "Keypad /", "Play channel down"},
        {{VKey::Add}, "Keypad +", "Note velocity up by 5"},
        {{VKey::Subtract}, "Keypad -", "Note velocity down by 5"},
        {{VKey::Grave}, "`", "Arpeggiator on / off"},
        {{113}, "F2", "Midi Setup"},
        {{114, 115, 116}, "F3 F4 F5", "Program, Combination, Sequencer mode"},
        {{117}, "F6", "Show or hide the V-Piano"},
        {{118}, "F7", "Take a snapshot (Program modes)"},
        {{119}, "F8", "Show the snapshots (Program modes)"},
        {{120}, "F9", "Arpeggiator on / off"},
        {{VKey::F6}, "Ctrl+F6", "Triton CC controller window"},
        {{VKey::F6}, "Shift+F6", "CC Joystick window"},
        {{71}, "Ctrl+G", "Global Settings"},
    };
    return keys;
}

// The position in the table is the mode number, so entries must not be reordered. Major(2) on note
// 60 gives 60, 67, 72, 76 and 79.
const std::vector<PlayModeChord>& PlayModeChords() {
    static const std::vector<PlayModeChord> chords = {
        {"&Key", {}},
        {"Major", {0, 4, 7}},
        {"Minor", {0, 3, 7}},
        {"Major(2)", {0, 7, 12, 16, 19}},
        {"Minor(2)", {0, 7, 12, 15, 19}},
        {"Major 7", {0, 4, 7, 10}},
        {"Minor 7", {0, 3, 7, 10}},
        {"Major 7 (2)", {0, 7, 10, 12, 16, 19}},
        {"Minor 7 (2)", {0, 7, 10, 12, 15, 19}},
    };
    return chords;
}

}  // namespace velmoray

#pragma once
// The PC keyboard as the editor reads it: key codes (the virtual key numbers the
// instrument's editors have always used: letters by their capital's code, F1 112,
// numeric keypad 0 at 96 ...), the note keys of the PC-keyboard piano with their
// offsets above the octave base, the piano's other keys, and the chord play modes.
// One table serves the piano, the help page of the keyboard assignment and the
// shortcut dispatcher. No window code here.

#include <string>
#include <vector>

namespace velmoray {

namespace VKey {
inline constexpr int Enter = 13;
inline constexpr int Shift = 16;
inline constexpr int Control = 17;
inline constexpr int Alt = 18;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Delete = 46;
inline constexpr int Numpad0 = 96;      // .. Numpad9 = 105
inline constexpr int Multiply = 106;
inline constexpr int Add = 107;
inline constexpr int Subtract = 109;
inline constexpr int Decimal = 110;
inline constexpr int Divide = 111;
inline constexpr int F1 = 112;          // .. F12 = 123
inline constexpr int F6 = 117;
inline constexpr int F10 = 121;
inline constexpr int Semicolon = 186;
inline constexpr int Equals = 187;
inline constexpr int Comma = 188;
inline constexpr int Minus = 189;
inline constexpr int Period = 190;
inline constexpr int Slash = 191;
inline constexpr int Grave = 192;
inline constexpr int BracketLeft = 219;
inline constexpr int Backslash = 220;
inline constexpr int BracketRight = 221;
inline constexpr int Quote = 222;
}  // namespace VKey

// Shift state bits of a key event.
inline constexpr int ShiftBit = 1;
inline constexpr int CtrlBit = 2;
inline constexpr int AltBit = 4;

// A note key of the PC-keyboard piano: the note is the octave base plus `offset`.
struct PcNoteKey {
    int code;
    const char* label;  // as printed on the key
    int offset;
};
// The 17 note keys, lowest first (Z is one below the octave base).
const std::vector<PcNoteKey>& PcNoteKeys();
// The offset of a note key, or nothing (-100) for any other key.
inline constexpr int NoNoteKey = -100;
int PcNoteOffset(int code);

// One line of the keyboard assignment: the keys and what they do.
struct PcKeyUse {
    std::vector<int> codes;
    std::string keys;    // the keys as the user reads them
    std::string action;
};
// The piano's keys other than the note keys, in the order the help page lists them.
const std::vector<PcKeyUse>& PcOtherKeys();

// The chord play modes 0..8: 0 "&Key" (single notes), 1..8 the chords.
struct PlayModeChord {
    const char* name;
    std::vector<int> intervals;  // semitones above the played note, in sending order
};
const std::vector<PlayModeChord>& PlayModeChords();

}  // namespace velmoray

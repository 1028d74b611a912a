#pragma once
// The drum windows' commands on whole kits and whole sounds: the current key's
// sound as a library item (the drum-sound clipboard and the drum sound library
// take it), renaming a kit, a ROM kit or the kit clipboard copied over a user
// kit, and what the kit menus offer for the current kit and key.

#include <string>

#include "core/app_state.h"
#include "core/bytes.h"
#include "global/drum_kit_model.h"

namespace velmoray {

// A drum sound with its name: the 32-byte sound block and an 80-character name.
inline constexpr std::size_t DrumLibItemSize = 112;
inline constexpr std::size_t DrumLibNameLength = 80;

// `text` cut to `length` bytes or padded with blanks to it.
std::string FitText(const std::string& text, std::size_t length);

// The 112-byte item of a 32-byte block named `name` (cut or padded to 80).
Bytes DrumLibItemOf(const Bytes& block, const std::string& name);
// The item of the current key of the current kit, named by its DrumSoundText.
// Empty when the kit holds no data.
Bytes CurrentDrumLibItem(const AppState& app, const DrumState& drums, const DrumKitModel& model);

// True for the user kits 0..LastKit.
inline bool IsUserKit(const BankSet& set, int kit) { return kit >= 0 && kit <= set.LastKit; }

// Writes `name` (Latin-1 bytes, cut or padded to 16) over bytes 1..16 of the
// kit; nothing for a kit without data. Returns whether the kit was written.
bool RenameDrumKit(BankSet& set, int kit, const std::string& name);

// User kit `kit` becomes a copy of GM kit LastKit + 1 + `rom` (0..8), name
// included. Nothing changes for a GM kit, for a ROM kit outside 0..8 or for a
// ROM kit without data (the ROM kit file was missing): the user's kit is never
// replaced by nothing.
bool CopyRomKit(BankSet& set, int kit, int rom);

// User kit `kit` becomes item 0 of the drum-kit clipboard; nothing when the
// clipboard holds no 4,112-byte kit or the kit is a GM kit.
bool PasteDrumKitClip(AppState& app, int kit);

// A text shown in a menu caption: a byte that is no character (a name never
// set is sixteen zero bytes) shown as a blank, the blanks that fill a name to
// its length left off, and every "&" doubled, so that a name never makes a
// shortcut letter.
std::string MenuText(const std::string& text);

// The kit Edit menu prepared for the current kit and key.
struct DrumEditMenuState {
    bool copyRom = false;   // "Copy From ROM Kit"
    bool copyKit = false;   // "Copy ... Drum &Kit"
    bool paste = false;     // "&Paste ... Drum Sound"
    bool pasteKit = false;  // "Paste ... &Drum Kit"
    std::string copyCaption, copyKitCaption;
    // Empty while the item is disabled (its caption then stays as it was).
    std::string pasteCaption, pasteKitCaption;
};
DrumEditMenuState DrumEditMenuOf(const AppState& app, const DrumState& drums, const DrumKitModel& model);

// The kit Midi menu: the current kit's receive and transmit items are there for
// user kits only.
struct DrumMidiMenuState {
    bool single = false;
    std::string transmitCaption;
};
DrumMidiMenuState DrumMidiMenuOf(const AppState& app, const DrumKitModel& model);

}  // namespace velmoray

#pragma once
// The drum kits of the working set as the editor changes them: drum-kit parameter
// changes (sent or received), kit dumps taken one kit at a time or all user kits
// at once, the Drum Kits window's fill and the paste of a drum sound.

#include <cstdint>
#include <string>

#include "core/app_state.h"
#include "core/bytes.h"
#include "global/drum_kit.h"
#include "global/drum_links.h"

namespace velmoray {

// State the drum-kit editor owns.
struct DrumState {
    int CurDrumKey = 0;       // 0..127, the key of CurDrumKit the key editor shows
    int AuditionOctave = 0;   // -2..+1, octave offset of the audition note
    int UnsavedKits = 0;      // kits of the running bulk receive whose record could not be written
};

// Where the model reaches the rest of the editor. A link left null is skipped
// (a window that is not loaded is not refreshed).
struct DrumLinks {
    DrumSender* sender = nullptr;
    DrumKitStore* store = nullptr;
    const DrumSampleNaming* names = nullptr;
    DrumReceiveWindow* receive = nullptr;
    DrumKitView* view = nullptr;
    DrumMessages* messages = nullptr;
};

// The answer to a kit-changing command while a GM (ROM) kit is current.
inline constexpr const char* NotUserKitMessage = "Current Drum Kit is not a User Drum Kit!\r\nSelect User Drum Kit first.";

inline constexpr std::uint8_t DrumKitDumpFunction = 0x52;
inline constexpr std::uint8_t DrumParChangeFunction = 0x53;

// What became of a received dump.
enum class DrumDumpResult {
    Stored,       // taken into the working set and the working file
    StoredUnsaved, // taken into the working set; the working file could not be written
    Refused,      // not a dump this model takes: nothing changed
};

class DrumKitModel {
public:
    DrumKitModel(AppState& app, DrumState& drums, DrumLinks links);

    // Applies a six-byte drum parameter change body (kit, key, 0, parameter, msb,
    // lsb): the key editor shows it, then the kit stores it. A short body, a kit
    // without data, a key above 127 or a parameter above 31 changes nothing.
    // Called with the applying-data flag raised. Returns whether the kit changed.
    bool OnDrumParChange(const Bytes& body);

    // A one-kit dump F0 42 3g 5D 52 01 kit 00 <packed kit> F7. Only user kits
    // 0..63 with exactly 4,112 bytes of data are taken. During a bulk receive the
    // next kit is requested; after the last one the run goes on or ends.
    DrumDumpResult ReceiveDrumKitStep(int kit, const Bytes& message);

    // A dump of all user kits F0 42 3g 5D 52 00 x x <packed kits> F7. Taken only
    // when the data are exactly 64 kits; the working file is then replaced whole.
    DrumDumpResult ReceiveAllDrumKits(const Bytes& message);

    // Fills the Drum Kits window for CurDrumKit and CurDrumKey. A current kit
    // without data becomes the empty kit first.
    void ShowDrumKit();

    // Puts a 32-byte sound into the current key of the current user kit and
    // sends it: the two samples as parameter changes, the rest through the key
    // editor's controls. A GM kit is refused with a message.
    void PasteDrumSound(const Bytes& block);

    std::string DrumKitName(int kit) const;
    std::string DrumSoundText(const Bytes& block) const;

    // The links, for binding what exists only later (the Drum Kits window, the
    // message box of the main window).
    DrumLinks& Links() { return links_; }

private:
    bool isDump(const Bytes& message, int layout, int kit) const;
    void showUpdating();
    void tellUnsaved();

    AppState& app_;
    DrumState& drums_;
    DrumLinks links_;
};

}  // namespace velmoray

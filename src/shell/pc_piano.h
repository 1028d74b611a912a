#pragma once
// The PC piano: the PC keyboard in any window that passes its keys on, and the
// mouse on the 128 key pictures of the main window's piano panel, play the
// instrument on PlayChannel with PlayVelocity. Eight chord modes play a chord
// on each key; the PC keyboard also switches octave, channel, velocity and
// chord mode, sends all notes off, toggles the instrument's arpeggiator and
// carries the function keys F2..F9. Every message goes through SendShortMsg,
// which sends nothing while OFF-LINE Editing is on (key marks and status texts
// still change).
//
// Every note sent on gets its note off on the note and channel it started: a
// PC key remembers what it started (also across an octave or channel key while
// it is held), and the held notes of the chords and the mouse keep their
// channel, however many there are.
//
// The main window owns the piano (MainWindow::Piano()); the key and chord
// tables are widgets/pc_keys.h.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "widgets/shortcuts.h"

namespace velmoray {

struct AppState;
class MainWindow;
class MIDI_Transmit;

// The control the extra keyboard's controller drives (none yet).
struct DrivenControl {
    std::function<int()> Minimum, Maximum;
    std::function<void(int value)> SetValue;
    int Parameter = 0;
    std::string Tooltip;
};

class PcPiano : public PcKeyboardPiano {
public:
    PcPiano(AppState& state, MainWindow& window);

    MIDI_Transmit* Transmit = nullptr;  // none: nothing is sent
    // F7 and F8 in the Program modes.
    std::function<void()> TakeSnapshot;
    std::function<void()> ShowSnapshots;
    // The control the extra keyboard drives; none: ExtKbdDriveControl changes nothing.
    std::optional<DrivenControl> DriveTarget;

    int OctaveBase = 48;  // the note of the key X: 0, 12 .. 96
    int PlayMode = 0;     // 0 single keys, 1..8 the chord modes
    int ArpState = 0;     // the arpeggiator value last sent, 0 or 127
    // A note the chords and the mouse started, with the channel it went out on.
    struct HeldNote {
        int note;
        int channel;
        friend bool operator==(const HeldNote&, const HeldNote&) = default;
    };
    std::vector<HeldNote> HeldNotes;

    // The PC keyboard (key codes of widgets/pc_keys.h); PcKeyDown is true when the
    // key was used up.
    bool PcKeyDown(int key) override;
    void PcKeyUp(int key) override;
    void FunctionKey(int key);

    void PianoNoteOn(int note);
    void ReleaseHeldNotes();
    void ChordPlay(int note);
    void AllNotesOff();
    void ArpToggle();
    // The play-mode menu's click: the mode and the caption PiLab shows.
    void SetPlayMode(int mode, const std::string& caption);
    void ExtKbdDriveControl(int value);

    // The mouse on the key pictures: a left-button drag entering key k, the
    // drop (the button released), the pointer moving over a key with no button.
    void KeyEntered(int note);
    void KeyDropped();
    void PointerMoved();

private:
    // What a PC note key started while it is held.
    struct PcKeyNote {
        bool down = false;
        bool chord = false;
        int note = 0;
        int channel = 0;
    };
    PcKeyNote& keyOf(int offset) { return keys_[static_cast<std::size_t>(offset + 1)]; }
    void noteOn(int note, int channel);
    void noteOff(int note, int channel);
    void send(int status, int data1, int data2);
    void status(const std::string& text);
    std::string modeCaption() const;
    bool inProgramModes() const;

    AppState& state_;
    MainWindow& window_;
    std::array<PcKeyNote, 17> keys_{};  // offsets -1..15
    int lastDriven_ = -1;
};

}  // namespace velmoray

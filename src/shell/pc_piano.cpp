/*
 * Turns PC key codes and mouse events on the key pictures into short MIDI messages, key marks and
 * status texts. Notes are remembered in two places: single notes from PC keys in keys_, one slot
 * per key, and notes from chords or the mouse in HeldNotes, which is released as a whole. Each
 * release uses the stored note and channel, so OctaveBase, PlayMode and PlayChannel may change
 * while a key is down.
 */
#include "shell/pc_piano.h"

#include <QLabel>
#include <QSlider>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/model.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"
#include "shell/main_window.h"
#include "widgets/pc_keys.h"

namespace velmoray {

namespace {

// The position in the table is the meaning: index i sets OctaveBase to 12 * i, so the last entry
// gives 96. kOctaveTexts must keep the same order, and the index in kModeKeys is the play mode
// itself.
constexpr int kOctaveKeys[9] = {81, 87, 69, 82, 84, 89, 85, 73, 79};                 // Q W E R T Y U I O
constexpr int kModeKeys[9] = {96, 97, 100, 98, 101, 99, 102, VKey::Decimal, 105};  // keypad 0 1 4 2 5 3 6 . 9
constexpr const char* kOctaveTexts[9] = {"Octave -2", "Octave -1", "Octave 0", "Octave 1", "Octave 2",
                                         "Octave 3",  "Octave 4",  "Octave 5", "Octave 6"};
constexpr int kF2 = 113, kF3 = 114, kF5 = 116, kF7 = 118, kF8 = 119, kF9 = 120;

int IndexOf(const int (&keys)[9], int key) {
    for (int i = 0; i < 9; ++i)
        if (keys[i] == key) return i;
    return -1;
}

// In Qt menu texts '&' marks the shortcut letter; a label or status line should not show it.
std::string Plain(std::string caption) {
    std::erase(caption, '&');
    return caption;
}

}  // namespace

PcPiano::PcPiano(AppState& state, MainWindow& window) : state_(state), window_(window) {}

void PcPiano::send(int status, int data1, int data2) {
    if (Transmit) Transmit->SendShortMsg(status, data1, data2);
}

void PcPiano::status(const std::string& text) { window_.EchoStatA(text); }

std::string PcPiano::modeCaption() const { return FromLatin1(window_.PiLab->text()); }

bool PcPiano::inProgramModes() const {
    return state_.CurrentMode == ModeProgram || state_.CurrentMode == ModeProgramEdit;
}

void PcPiano::noteOn(int note, int channel) {
    window_.MarkPianoKey(note, true);
    send(0x90 + channel, note, state_.PlayVelocity);
}

void PcPiano::noteOff(int note, int channel) {
    send(0x80 + channel, note, 0);
    window_.MarkPianoKey(note, false);
}

// ---- notes ----------------------------------------------------------------------------

void PcPiano::PianoNoteOn(int note) {
    // Chord tones can run past the top key: an interval of 12 on note 120 gives 132, which is
    // skipped while the other tones still sound.
    if (note < 0 || note >= 128) return;
    const int channel = state_.PlayChannel & 0x0F;
    noteOn(note, channel);
    HeldNotes.push_back({note, channel});
}

void PcPiano::ReleaseHeldNotes() {
    // The list is taken over and emptied before any note off goes out, so each entry is released
    // once. A note held twice gets two note offs.
    const std::vector<HeldNote> held = std::move(HeldNotes);
    HeldNotes.clear();
    for (const HeldNote& h : held) noteOff(h.note, h.channel);
}

void PcPiano::ChordPlay(int note) {
    status(" Key: " + NoteOctaveText(note) + " " + modeCaption());
    if (PlayMode < 1 || PlayMode > 8) return;
    for (int interval : PlayModeChords()[static_cast<std::size_t>(PlayMode)].intervals) PianoNoteOn(note + interval);
}

void PcPiano::AllNotesOff() { SendAllNotesOff(Transmit); }

void PcPiano::ArpToggle() {
    // Controllers 99 and 98 select a non-registered parameter and controller 6 then carries its
    // value, so the selection must go out first. The messages use GlobalChannel, not PlayChannel.
    const int status = 0xB0 + (state_.GlobalChannel & 0x0F);
    send(status, 99, 0);
    send(status, 98, 2);
    ArpState = ArpState != 0 ? 0 : 127;
    this->status(ArpState ? " Arp < ON >" : " Arp < OFF >");
    send(status, 6, ArpState);
}

void PcPiano::SetPlayMode(int mode, const std::string& caption) {
    PlayMode = mode;
    window_.PiLab->setText(Latin1(Plain(caption)));
}

// ---- the PC keyboard ----------------------------------------------------------------------

bool PcPiano::PcKeyDown(int key) {
    // F10 passes through FunctionKey without effect and is reported as not used up, which leaves
    // it to the window.
    if (key >= kF2 && key <= VKey::F10) {
        FunctionKey(key);
        return key != VKey::F10;
    }
    if (key == VKey::Space) {
        AllNotesOff();
        return true;
    }
    const int offset = PcNoteOffset(key);
    // At OctaveBase 0 the key with offset -1 would be note -1, so it is not played. The top needs
    // no test: 96 + 15 is 111.
    if (offset != NoNoteKey && OctaveBase + offset >= 0) {
        PcKeyNote& k = keyOf(offset);
        if (k.down) return true;  // the keyboard's repeat
        const int note = OctaveBase + offset;
        // The slot records whether the press began a chord, so PcKeyUp releases it the right way
        // even if PlayMode has changed since.
        k = PcKeyNote{true, PlayMode != 0, note, state_.PlayChannel & 0x0F};
        if (k.chord) {
            ChordPlay(note);
        } else {
            noteOn(note, k.channel);
            status("Play Chn: " + std::to_string(k.channel + 1) + " Key: " + NoteOctaveText(note) +
                   " Vel: " + std::to_string(state_.PlayVelocity));
        }
        return true;
    }

    if (const int i = IndexOf(kOctaveKeys, key); i >= 0) {
        OctaveBase = 12 * i;
        status(kOctaveTexts[i]);
    } else if (const int m = IndexOf(kModeKeys, key); m >= 0) {
        SetPlayMode(m, PlayModeChords()[static_cast<std::size_t>(m)].name);
        status(" Play Mode " + Plain(PlayModeChords()[static_cast<std::size_t>(m)].name));
    } else if (key == VKey::Multiply || key == VKey::Divide) {
        int channel = state_.PlayChannel;
        if (key == VKey::Multiply && channel < 15) ++channel;
        if (key == VKey::Divide && channel > 0) --channel;
        state_.PlayChannel = channel;
        window_.MidS->setValue(channel);
        status("Play Chn: " + std::to_string(state_.PlayChannel + 1));
    } else if (key == VKey::Add || key == VKey::Subtract) {
        // The limits keep the velocity inside 0..127 in steps of 5: 121 rises to 126 and 122
        // stays, 5 falls to 0 and 4 stays.
        if (key == VKey::Add && state_.PlayVelocity < 122) state_.PlayVelocity += 5;
        if (key == VKey::Subtract && state_.PlayVelocity > 4) state_.PlayVelocity -= 5;
        status("Note Velocity: " + std::to_string(state_.PlayVelocity));
    } else if (key == VKey::Grave) {
        ArpToggle();
    }
    // Keys that only change a setting are handled but not reported as used up, unlike notes, Space
    // and F2 to F9.
    return false;
}

void PcPiano::PcKeyUp(int key) {
    const int offset = PcNoteOffset(key);
    if (offset == NoNoteKey) return;
    PcKeyNote& k = keyOf(offset);
    // A key whose press started no note has nothing to release.
    if (!k.down) return;
    k.down = false;
    if (k.chord) {
        // HeldNotes does not record which key started a note, so letting go of one chord key ends
        // all held chord and mouse notes.
        ReleaseHeldNotes();
    } else {
        noteOff(k.note, k.channel);
    }
}

void PcPiano::FunctionKey(int key) {
    if (key == kF2) {
        window_.Windows().ShowRestored("MIDI_IO");
    } else if (key >= kF3 && key <= kF5) {
        window_.Modes().ModeKey(key - kF3);
    } else if (key == VKey::F6) {
        window_.ToggleVPiano();
    } else if (key == kF7) {
        if (inProgramModes() && TakeSnapshot) TakeSnapshot();
    } else if (key == kF8) {
        if (inProgramModes() && ShowSnapshots) ShowSnapshots();
    } else if (key == kF9) {
        ArpToggle();
    }
}

void PcPiano::ExtKbdDriveControl(int value) {
    if (!DriveTarget || !DriveTarget->Minimum || !DriveTarget->Maximum || !DriveTarget->SetValue) return;
    const int minimum = DriveTarget->Minimum();
    const int maximum = DriveTarget->Maximum();
    // Scales the controller value into the target's range, rounding down: over 0..100, 64 gives 50
    // and 127 gives 99.
    int v = minimum + value * (maximum - minimum) / 128;
    status(" Val: " + std::to_string(v) + " Par: " + std::to_string(DriveTarget->Parameter) + " - " +
           DriveTarget->Tooltip);
    if (v == lastDriven_) return;
    if (value == 127) v = maximum;
    lastDriven_ = v;
    DriveTarget->SetValue(v);
}

// ---- the mouse on the key pictures ---------------------------------------------------------

void PcPiano::KeyEntered(int note) {
    if (!HeldNotes.empty() && HeldNotes.back().note == note) return;
    if (PlayMode != 0) {
        ChordPlay(note);
    } else {
        status(" Key: " + NoteOctaveText(note));
        PianoNoteOn(note);
    }
}

void PcPiano::KeyDropped() { ReleaseHeldNotes(); }

void PcPiano::PointerMoved() {
    // Chords from the PC keyboard share HeldNotes with the mouse, so releasing here in a chord
    // mode would cut them off at any pointer movement.
    if (PlayMode == 0) ReleaseHeldNotes();
}

}  // namespace velmoray

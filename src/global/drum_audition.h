#pragma once
// The audition note of the drum windows: pressing the audition button (or the
// audition cell of a key) plays the key on the instrument, releasing it stops
// exactly the note that was started. A window that hides while the button is
// held calls Release.

#include "core/app_state.h"
#include "global/drum_links.h"

namespace velmoray {

class DrumAudition {
public:
    explicit DrumAudition(DrumSender& sender) : sender_(sender) {}
    DrumAudition(const DrumAudition&) = delete;
    DrumAudition& operator=(const DrumAudition&) = delete;

    // Note on for key + 12 x octave on PlayChannel with PlayVelocity. A note
    // outside 0..127 is not played, nor anything while OFF-LINE Editing is on.
    // A note still sounding from an earlier press is released first.
    // Returns whether a note was started.
    bool Press(const AppState& app, int key, int octave);
    // Note off for the note the last press started; nothing when none sounds.
    void Release();
    bool Sounding() const { return note_ >= 0; }

private:
    DrumSender& sender_;
    int channel_ = 0;
    int note_ = -1;
};

}  // namespace velmoray

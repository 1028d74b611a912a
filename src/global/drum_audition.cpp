/*
 * Plays one note at a time, remembering its channel and number so that the note off still matches
 * after PlayChannel changes.
 */
#include "global/drum_audition.h"

#include <algorithm>

namespace velmoray {

bool DrumAudition::Press(const AppState& app, int key, int octave) {
    // Comes before the checks, so even a refused press ends the earlier note.
    Release();
    const int note = key + 12 * octave;
    if (note < 0 || note > 127 || app.OffLineEditing) return false;
    channel_ = std::clamp(app.PlayChannel, 0, 15);
    note_ = note;
    sender_.SendShortMsg(0x90 + channel_, note_, std::clamp(app.PlayVelocity, 0, 127));
    return true;
}

void DrumAudition::Release() {
    if (note_ < 0) return;
    sender_.SendShortMsg(0x80 + channel_, note_, 0);
    note_ = -1;
}

}  // namespace velmoray

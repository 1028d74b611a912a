#pragma once
// A sender wired to an in-process port, a recording receive road and recording
// status labels, on global channel 0. Nothing reads an instrument's input here:
// no answer can come, so no question holds the next (QuestionLedger::RepliesCanCome).

#include "core/app_state.h"
#include "midi/loopback_midi.h"
#include "midi/midi_transmit.h"
#include "midi/recorders.h"

namespace velmoray::testing {

struct TransmitRig {
    AppState state;
    LoopbackMidi port;
    RecordingReceiveRoad road;
    RecordingStatus status;
    MIDI_Transmit tx{state, port, road, status};
    TransmitRig() {
        state.Questions.RepliesCanCome = [] { return false; };
    }
};

// A record whose bytes use all eight bits.
inline Bytes PatternRecord(std::size_t n, int seed = 0) {
    Bytes r(n);
    for (std::size_t i = 1; i <= n; ++i) r.set(i, static_cast<int>((i * 37 + 11 + seed) & 0xFF));
    return r;
}

}  // namespace velmoray::testing

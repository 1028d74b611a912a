#pragma once
// The queues of parameter changes received from the instrument. The receive
// dispatcher appends whole messages (Push / PushDrum), which switches the main
// window's timer on; the timer's tick empties the queue completely, in arrival
// order, applying each change through the receive road with IsUpdating raised so
// that the refreshed controls send nothing back. No window code here.

#include <deque>
#include <functional>

#include "core/app_state.h"
#include "core/bytes.h"
#include "midi/receive_road.h"

namespace velmoray {

struct ParChangeQueues {
    std::deque<Bytes> ParChangeQueue;      // 13-byte parameter changes (H 41 ..)
    std::deque<Bytes> DrumParChangeQueue;  // 12-byte drum-kit parameter changes (H 53 ..)

    // Switch the timers on; set by the main window.
    std::function<void()> StartParTimer;
    std::function<void()> StartDrumTimer;

    void Push(const Bytes& message) {
        ParChangeQueue.push_back(message);
        if (StartParTimer) StartParTimer();
    }
    void PushDrum(const Bytes& message) {
        DrumParChangeQueue.push_back(message);
        if (StartDrumTimer) StartDrumTimer();
    }
};

// One timer tick: every queued message, first in first applied, is shown on the
// status line and its body handed to the road. A message too short to carry a
// whole body is shown and dropped. Returns how many were applied.
int DrainParChanges(std::deque<Bytes>& queue, AppState& state, ReceiveRoad& road, StatusSink& status);
int DrainDrumParChanges(std::deque<Bytes>& queue, AppState& state, ReceiveRoad& road, StatusSink& status);

}  // namespace velmoray

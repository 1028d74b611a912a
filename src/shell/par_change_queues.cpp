/*
 * Empties either queue of received changes through one shared template; the two public functions
 * differ only in the least length, the body extractor and the road method they pass.
 */
#include "shell/par_change_queues.h"

#include "midi/sysex_messages.h"

namespace velmoray {

namespace {

template <typename Apply>
int Drain(std::deque<Bytes>& queue, AppState& state, StatusSink& status, std::size_t bodyEnd,
          Bytes (*body)(const Bytes&), Apply apply) {
    int applied = 0;
    // Runs until the queue is empty, so changes queued during apply are handled in the same call.
    while (!queue.empty()) {
        // Taken by value: applying a change may queue another one behind it.
        const Bytes message = queue.front();
        status.SetStatA(SysexHexText(message));
        if (message.size() >= bodyEnd) {
            // Lowered to false afterwards, not restored, so a caller cannot keep it raised across
            // a drain.
            state.IsUpdating = true;
            apply(body(message));
            state.IsUpdating = false;
            ++applied;
        }
        queue.pop_front();
    }
    return applied;
}

}  // namespace

int DrainParChanges(std::deque<Bytes>& queue, AppState& state, ReceiveRoad& road, StatusSink& status) {
    return Drain(queue, state, status, 12, &ParChangeBody, [&](const Bytes& b) { road.ApplyParChange(b); });
}

int DrainDrumParChanges(std::deque<Bytes>& queue, AppState& state, ReceiveRoad& road, StatusSink& status) {
    return Drain(queue, state, status, 11, &DrumParChangeBody, [&](const Bytes& b) { road.ApplyDrumParChange(b); });
}

}  // namespace velmoray

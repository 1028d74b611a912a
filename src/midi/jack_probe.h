#pragma once
// Whether a JACK server runs, asked without starting one. RtMidi's JACK side
// may only be touched when it does: without a server it can bring the program
// down.
//
// libjack keeps process-wide state while a client is opened, activated or
// closed (its own lock and wait conditions): two threads doing so at once can
// hang in jack_activate or take its lock twice. So every JACK client of the
// editor's, RtMidi's included, is opened, activated and closed while holding
// JackClientLock(); so is every RtMidi call that may open its client first
// (listing or opening a JACK port).

#include <mutex>

namespace velmoray {

bool JackServerRunning();

// The one lock of the process for opening and closing JACK clients. It may be
// taken again on the thread that holds it.
[[nodiscard]] std::unique_lock<std::recursive_mutex> JackClientLock();

}  // namespace velmoray

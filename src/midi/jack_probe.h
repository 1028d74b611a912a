#pragma once
// The one lock of the process for opening and closing JACK clients.
//
// libjack keeps process-wide state while a client is opened, activated or
// closed (its own lock and wait conditions): two threads doing so at once can
// hang in jack_activate or take its lock twice. So every JACK client of the
// process (the editor's one client, and the clients a test plays in the same
// process) is opened, activated and closed while holding JackClientLock().

#include <mutex>

namespace velmoray {

// It may be taken again on the thread that holds it.
[[nodiscard]] std::unique_lock<std::recursive_mutex> JackClientLock();

}  // namespace velmoray

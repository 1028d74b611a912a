#include "app/process_setup.h"

#include <csignal>

namespace velmoray {

void SetUpTheProcess() {
    // The MIDI system's libraries talk to their servers over sockets: a server
    // that stops must make a write fail, not end the editor with what it holds.
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace velmoray

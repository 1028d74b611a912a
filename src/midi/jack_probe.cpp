/*
 * One function-local mutex, built at first use, serves every caller.
 */
#include "midi/jack_probe.h"

namespace velmoray {

std::unique_lock<std::recursive_mutex> JackClientLock() {
    static std::recursive_mutex clients;
    return std::unique_lock(clients);
}

}  // namespace velmoray

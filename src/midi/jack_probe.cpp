#include "midi/jack_probe.h"

#include <jack/jack.h>

namespace velmoray {

namespace {
void Silent(const char*) {}
}  // namespace

std::unique_lock<std::recursive_mutex> JackClientLock() {
    static std::recursive_mutex clients;
    return std::unique_lock(clients);
}

bool JackServerRunning() {
    const auto lock = JackClientLock();
    // Asked over and over while a server starts, "no server" is the expected
    // answer: libjack's complaint about it is kept off the terminal for this
    // one question, and its own message functions are given back afterwards.
    void (*error)(const char*) = jack_error_callback;
    void (*info)(const char*) = jack_info_callback;
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    jack_status_t status{};
    jack_client_t* client = jack_client_open("Velmoray probe", JackNoStartServer, &status);
    if (client) jack_client_close(client);
    jack_set_error_function(error);
    jack_set_info_function(info);
    return client != nullptr;
}

}  // namespace velmoray

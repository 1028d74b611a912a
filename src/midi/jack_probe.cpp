#include "midi/jack_probe.h"

#include <jack/jack.h>

#include <cstdio>

namespace velmoray {

namespace {
void Silent(const char*) {}
void ToErrorOutput(const char* text) { std::fprintf(stderr, "%s\n", text); }
}  // namespace

std::unique_lock<std::recursive_mutex> JackClientLock() {
    static std::recursive_mutex clients;
    return std::unique_lock(clients);
}

bool JackServerRunning() {
    const auto lock = JackClientLock();
    // The library's complaints about a missing server are the expected answer here.
    jack_set_error_function(Silent);
    jack_set_info_function(Silent);
    jack_status_t status{};
    jack_client_t* client = jack_client_open("Velmoray probe", JackNoStartServer, &status);
    if (client) jack_client_close(client);
    jack_set_error_function(ToErrorOutput);
    jack_set_info_function(Silent);
    return client != nullptr;
}

}  // namespace velmoray

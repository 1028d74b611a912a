// A patchbay as a program of its own, for the tests and for trying the editor
// by hand on a JACK server without JACK's example tools:
//
//   jack_patchbay connect <output port> <input port>
//   jack_patchbay disconnect <output port> <input port>
//   jack_patchbay list          every port, each followed by "  -> <port>" for its connections
//   jack_patchbay slow-quitter <client> <ms>
//                               a program with a MIDI input "in" and output "out" that takes
//                               nothing and sends nothing, prints "ready", and quits on SIGTERM
//                               as some programs do: deactivated at once (its connections go),
//                               closed <ms> later (then its ports go)
//
// It never starts a server (JACK_DEFAULT_SERVER names the one it joins); exit
// 0 when done, 1 when no server answers, 2 when JACK refused.

#include <jack/jack.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

std::atomic<bool> quit{false};
void onTerm(int) { quit = true; }

int slowQuitter(const char* name, int lingerMs) {
    jack_status_t status{};
    jack_client_t* client = jack_client_open(name, static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &status);
    if (!client) return 1;
    signal(SIGTERM, onTerm);
    if (!jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0) ||
        !jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0) || jack_activate(client) != 0)
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    while (!quit) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    jack_deactivate(client);
    std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs));
    jack_client_close(client);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "slow-quitter" && argc == 4) return slowQuitter(argv[2], std::atoi(argv[3]));
    const bool pair = (verb == "connect" || verb == "disconnect") && argc == 4;
    if (!pair && !(verb == "list" && argc == 2)) {
        std::fprintf(stderr, "usage: %s connect|disconnect <output port> <input port> | list | slow-quitter <client> <ms>\n",
                     argv[0]);
        return 2;
    }
    jack_status_t status{};
    jack_client_t* client = jack_client_open("patchbay", JackNoStartServer, &status);
    if (!client) return 1;
    int result = 0;
    if (verb == "connect") result = jack_connect(client, argv[2], argv[3]);
    if (verb == "disconnect") result = jack_disconnect(client, argv[2], argv[3]);
    if (verb == "list") {
        if (const char** ports = jack_get_ports(client, nullptr, nullptr, 0)) {
            for (const char** p = ports; *p; ++p) {
                std::printf("%s\n", *p);
                const char** to = jack_port_get_all_connections(client, jack_port_by_name(client, *p));
                for (const char** t = to; t && *t; ++t) std::printf("  -> %s\n", *t);
                if (to) jack_free(to);
            }
            jack_free(ports);
        }
    }
    jack_client_close(client);
    return result == 0 ? 0 : 2;
}

// A patchbay as a program of its own, for the tests and for trying the editor
// by hand on a JACK server without JACK's example tools:
//
//   jack_patchbay connect <output port> <input port>
//   jack_patchbay disconnect <output port> <input port>
//   jack_patchbay list          every port, each followed by "  -> <port>" for its connections
//
// It never starts a server (JACK_DEFAULT_SERVER names the one it joins); exit
// 0 when done, 1 when no server answers, 2 when JACK refused.

#include <jack/jack.h>

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    const bool pair = (verb == "connect" || verb == "disconnect") && argc == 4;
    if (!pair && !(verb == "list" && argc == 2)) {
        std::fprintf(stderr, "usage: %s connect|disconnect <output port> <input port> | list\n", argv[0]);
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

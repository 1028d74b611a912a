// A stand-in instrument in a process of its own, so that a test can kill it as
// a crash would: a JACK client named by the first argument with one MIDI input,
// "karma in". It prints "ready" once its port is there, then one line for every
// whole system-exclusive message it takes: its length and its bytes 7 and 8
// (a slot write's bank byte and slot), in decimal.

#include <RtMidi.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    try {
        RtMidiIn in(RtMidi::UNIX_JACK, argv[1], 100);
        in.ignoreTypes(false, true, true);
        in.setCallback([](double, std::vector<unsigned char>* m, void*) {
            if (m->empty() || m->front() != 0xF0 || m->back() != 0xF7) return;
            const int bank = m->size() > 8 ? (*m)[6] : -1;
            const int slot = m->size() > 8 ? (*m)[7] : -1;
            std::printf("%zu %d %d\n", m->size(), bank, slot);
            std::fflush(stdout);
        });
        in.openVirtualPort("karma in");
        std::printf("ready\n");
        std::fflush(stdout);
        for (;;) pause();
    } catch (const RtMidiError& e) {
        std::fprintf(stderr, "%s\n", e.getMessage().c_str());
        return 1;
    }
}

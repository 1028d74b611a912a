// A stand-in instrument on real JACK ports, for trying the editor by hand or
// in a long run where the JACK server and the instrument come and go: one JACK
// client with a MIDI input "in" and a MIDI output "out" that answers as the
// tests' fake instrument does (the dumps it is asked for, 23h for every record
// it takes, the identity reply). Like the instrument, it follows the bank
// select and program change on its global channel: its edit buffer is loaded
// again from the slot chosen, whatever was edited there.
//
//   stand_in_instrument [client name (synth)] [--channel N (0-15)] [--silent] [--whole]
//   stand_in_instrument [client name] --fill
//
// It never starts a server (JACK_DEFAULT_SERVER names the one it joins). It
// prints "ready" once its ports are there, then one line for every message it
// takes whole: "sysex <length> <function byte, hex>" or "short <bytes, hex>";
// "lost <bytes>" when the editor sent faster than it could take; and
// "answered <function byte, hex>" for every answer once it has surely reached
// a port connected to its output (two cycles after the one that handed it
// on: whichever order the server runs the two programs in, the other one's
// cycle has read it by then). With --whole
// a system-exclusive line goes on with how long the message took from its
// first byte to its last by the server's clock, and every byte of it:
// "sysex <length> <function> in <ms> ms: <bytes, hex>". It ends when its
// server stops ("server stopped", exit 3), on SIGTERM or SIGINT (exit 0: it
// takes nothing more, prints what it had taken, then leaves the server), and
// with exit 1 when no server answers.
//
// It takes commands on its standard input, one a line, as another program on
// the same server would act:
//   send <bytes, hex>          sends the message from "out" (as if played)
//   pieces <size> <ms> <bytes, hex>
//                              sends it in pieces of <size> bytes, <ms> apart,
//                              as an interface delivers a long message
//   rename <in|out> <name>     its program renames the port ("renamed <name>")
// With --fill it makes no instrument: it takes every port the server still has
// room for, prints "full <ports taken>" and holds them until it ends.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "midi/fake_instrument.h"

using namespace velmoray;
using namespace std::chrono_literals;

namespace {

using Length = std::uint32_t;
// Each piece in a ring: its length, and (from the editor) the frame it came at.
struct PieceHead {
    Length n = 0;
    jack_nframes_t at = 0;
};
// Each way: room for the largest dump either side sends, whole.
constexpr std::size_t RingSize = 1 << 20;
// The most handed to the output in one piece: the editor joins the pieces of a
// system-exclusive message as it does those of a real interface.
constexpr std::size_t Piece = 1024;

std::atomic<bool> stopAsked{false};

struct Ports {
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
    jack_ringbuffer_t* fromEditor = nullptr;  // the server's thread writes, main reads
    jack_ringbuffer_t* toEditor = nullptr;    // main writes, the server's thread reads
    std::atomic<bool> serverGone{false};
    std::atomic<std::uint64_t> lost{0};
    std::atomic<std::uint64_t> cycles{0};  // process callbacks over
};

int process(jack_nframes_t frames, void* arg) {
    auto* p = static_cast<Ports*>(arg);
    void* inBuffer = jack_port_get_buffer(p->in, frames);
    const jack_nframes_t count = jack_midi_get_event_count(inBuffer);
    const jack_nframes_t cycle = jack_last_frame_time(p->client);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, inBuffer, i) != 0) continue;
        const PieceHead head{static_cast<Length>(event.size), cycle + event.time};
        if (jack_ringbuffer_write_space(p->fromEditor) < sizeof head + head.n) {
            p->lost.fetch_add(head.n, std::memory_order_relaxed);
            continue;
        }
        jack_ringbuffer_write(p->fromEditor, reinterpret_cast<const char*>(&head), sizeof head);
        jack_ringbuffer_write(p->fromEditor, reinterpret_cast<const char*>(event.buffer), head.n);
    }
    void* outBuffer = jack_port_get_buffer(p->out, frames);
    jack_midi_clear_buffer(outBuffer);
    for (;;) {
        Length n = 0;
        if (jack_ringbuffer_read_space(p->toEditor) < sizeof n) break;
        jack_ringbuffer_peek(p->toEditor, reinterpret_cast<char*>(&n), sizeof n);
        jack_midi_data_t* data = jack_midi_event_reserve(outBuffer, 0, n);
        if (!data) break;  // the port's buffer is full: the next cycle
        jack_ringbuffer_read_advance(p->toEditor, sizeof n);
        jack_ringbuffer_read(p->toEditor, reinterpret_cast<char*>(data), n);
    }
    p->cycles.fetch_add(1, std::memory_order_release);
    return 0;
}

// The commands on the standard input, read by the main loop as they come
// (never waiting for them: the loop has the instrument to run).
struct Commands {
    std::string partial;  // a line begun
    bool ended = false;   // the standard input was closed

    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        pollfd in{0, POLLIN, 0};
        while (!ended && poll(&in, 1, 0) == 1) {
            char buffer[4096];
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n <= 0) {
                ended = true;
                break;
            }
            for (ssize_t i = 0; i < n; ++i) {
                if (buffer[i] != '\n') partial += buffer[i];
                else lines.push_back(std::exchange(partial, {}));
            }
        }
        return lines;
    }
};

Bytes fromHex(std::istream& words) {
    Bytes bytes;
    for (std::string b; words >> b;) bytes.append(static_cast<std::uint8_t>(std::stoul(b, nullptr, 16)));
    return bytes;
}

// Takes every port the server has room for; holds them until asked to stop.
int fill(jack_client_t* client) {
    int taken = 0;
    while (jack_port_register(client, ("hold-" + std::to_string(taken)).c_str(), JACK_DEFAULT_MIDI_TYPE,
                              JackPortIsInput, 0))
        ++taken;
    std::printf("full %d\n", taken);
    while (!stopAsked) std::this_thread::sleep_for(10ms);
    jack_client_close(client);
    return 0;
}

void serverStopped(void* arg) { static_cast<Ports*>(arg)->serverGone = true; }

void onSignal(int) { stopAsked = true; }

// The instrument's side of the fake, fed with what arrives on the JACK input.
struct Instrument : testing::FakeInstrument {
    using FakeInstrument::FakeInstrument;
    void Take(const Bytes& bytes) { Write(bytes); }
};

std::string hex(const Bytes& bytes, std::size_t most) {
    std::string s;
    char b[4];
    for (std::size_t i = 1; i <= std::min(most, bytes.size()); ++i) {
        std::snprintf(b, sizeof b, i == 1 ? "%02X" : " %02X", bytes.at(i));
        s += b;
    }
    return s;
}

// Takes what came on the input into the instrument and prints every message
// it took whole (and "lost" when the ring overflowed).
struct Taker {
    Ports& p;
    Instrument& karma;
    bool whole = false;            // --whole: the time each took, and its bytes
    jack_nframes_t rate = 48000;   // frames a second
    std::optional<jack_nframes_t> firstAt;  // the frame the message being joined began at
    std::uint64_t toldLost = 0;

    // Whether anything came.
    bool Take() {
        bool took = false;
        for (;;) {
            PieceHead head;
            if (jack_ringbuffer_read_space(p.fromEditor) < sizeof head) break;
            jack_ringbuffer_peek(p.fromEditor, reinterpret_cast<char*>(&head), sizeof head);
            if (jack_ringbuffer_read_space(p.fromEditor) < sizeof head + head.n) break;
            Bytes piece(head.n);
            jack_ringbuffer_read_advance(p.fromEditor, sizeof head);
            jack_ringbuffer_read(p.fromEditor, reinterpret_cast<char*>(piece.data()), head.n);
            took = true;
            if (head.n == 0) continue;
            if (!firstAt) firstAt = head.at;
            karma.Take(piece);
            if (karma.Heard.empty()) continue;
            tell(head.at - *firstAt);
            firstAt.reset();
        }
        if (const std::uint64_t lost = p.lost.load(std::memory_order_relaxed); lost != toldLost) {
            std::printf("lost %llu\n", static_cast<unsigned long long>(lost - toldLost));
            toldLost = lost;
        }
        return took;
    }

private:
    void tell(jack_nframes_t frames) {
        for (const Bytes& m : karma.Heard) {
            if (m.at(1) != 0xF0) {
                std::printf("short %s\n", hex(m, 3).c_str());
                continue;
            }
            const std::string function = m.size() > 5 ? hex(Bytes{m.at(5)}, 1) : "-";
            if (whole)
                std::printf("sysex %zu %s in %llu ms: %s\n", m.size(), function.c_str(),
                            static_cast<unsigned long long>(frames) * 1000 / rate, hex(m, m.size()).c_str());
            else
                std::printf("sysex %zu %s\n", m.size(), function.c_str());
        }
        karma.Heard.clear();
    }
};

// Queues a message for the output in pieces of at most `piece` bytes, `apart`
// from each other; waits while the ring is full.
bool send(Ports& p, const Bytes& message, std::size_t piece = Piece,
          std::chrono::milliseconds apart = std::chrono::milliseconds(0)) {
    for (std::size_t at = 0; at < message.size();) {
        if (at > 0) std::this_thread::sleep_for(apart);
        const Length n = static_cast<Length>(std::min(piece, message.size() - at));
        while (jack_ringbuffer_write_space(p.toEditor) < sizeof n + n) {
            if (p.serverGone || stopAsked) return false;
            std::this_thread::sleep_for(1ms);
        }
        jack_ringbuffer_write(p.toEditor, reinterpret_cast<const char*>(&n), sizeof n);
        jack_ringbuffer_write(p.toEditor, reinterpret_cast<const char*>(message.data() + at), n);
        at += n;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = "synth";
    int channel = 0;
    bool silent = false, fillServer = false, whole = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--silent") {
            silent = true;
        } else if (a == "--whole") {
            whole = true;
        } else if (a == "--fill") {
            fillServer = true;
        } else if (a == "--channel" && i + 1 < argc) {
            channel = std::atoi(argv[++i]) & 0x0F;
        } else if (!a.empty() && a.front() != '-') {
            name = a;
        } else {
            std::fprintf(stderr, "usage: %s [client name] [--channel N] [--silent] [--whole] [--fill]\n", argv[0]);
            return 2;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGTERM, onSignal);
    signal(SIGINT, onSignal);
    // A server killed under it makes the next write to it fail: the shutdown handler tells.
    signal(SIGPIPE, SIG_IGN);

    Ports p;
    jack_status_t status{};
    p.client = jack_client_open(name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName),
                                &status);
    if (!p.client) {
        std::fprintf(stderr, "no JACK server answers (or the name \"%s\" is taken)\n", name.c_str());
        return 1;
    }
    if (fillServer) return fill(p.client);
    p.fromEditor = jack_ringbuffer_create(RingSize);
    p.toEditor = jack_ringbuffer_create(RingSize);
    p.in = jack_port_register(p.client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    p.out = jack_port_register(p.client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    jack_set_process_callback(p.client, process, &p);
    jack_on_shutdown(p.client, serverStopped, &p);
    if (!p.in || !p.out || jack_activate(p.client) != 0) {
        std::fprintf(stderr, "the JACK ports could not be made\n");
        return 1;
    }
    std::printf("ready\n");

    LoopbackMidiIn answers;
    Instrument karma(answers, channel);
    karma.Answers = !silent;
    karma.FollowsSelection = true;
    Taker taker{p, karma, whole, jack_get_sample_rate(p.client), std::nullopt, 0};
    Commands commands;
    // Answers queued for the output: each with the cycles over when the ring last held it.
    struct Answering {
        std::string function;
        std::uint64_t cycle;
    };
    std::deque<Answering> answering;
    while (!stopAsked && !p.serverGone) {
        for (const std::string& line : commands.Take()) {
            std::istringstream words(line);
            std::string verb, port, newName;
            std::size_t piece = 0;
            int apart = 0;
            words >> verb;
            if (verb == "send") {
                send(p, fromHex(words));
            } else if (verb == "pieces" && words >> piece >> apart && piece > 0) {
                send(p, fromHex(words), piece, std::chrono::milliseconds(apart));
            } else if (verb == "rename" && words >> port >> newName) {
                const bool done = jack_port_rename(p.client, port == "in" ? p.in : p.out, newName.c_str()) == 0;
                std::printf("%s %s\n", done ? "renamed" : "not renamed", newName.c_str());
            }
        }
        const bool took = taker.Take();
        Bytes answer;
        while (answers.Queue().Take(answer)) {
            if (!send(p, answer)) break;
            answering.push_back({answer.size() > 5 ? hex(Bytes{answer.at(5)}, 1) : "-",
                                 p.cycles.load(std::memory_order_acquire)});
        }
        const std::uint64_t cycles = p.cycles.load(std::memory_order_acquire);
        if (jack_ringbuffer_read_space(p.toEditor) > 0)
            for (Answering& a : answering) a.cycle = cycles;
        while (!answering.empty() && cycles >= answering.front().cycle + 2) {
            std::printf("answered %s\n", answering.front().function.c_str());
            answering.pop_front();
        }
        if (!took) std::this_thread::sleep_for(1ms);
    }
    if (p.serverGone) {
        // The server is gone: nothing is left to deactivate there, but the
        // client is closed all the same, which joins libjack's thread that
        // ended after the shutdown callback.
        std::printf("server stopped\n");
        jack_client_close(p.client);
        return 3;
    }
    // Nothing arrives once the client is deactivated: what it took is told whole before it leaves.
    jack_deactivate(p.client);
    taker.Take();
    jack_client_close(p.client);
    jack_ringbuffer_free(p.fromEditor);
    jack_ringbuffer_free(p.toEditor);
    return 0;
}

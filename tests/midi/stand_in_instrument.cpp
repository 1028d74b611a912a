// A stand-in instrument on real JACK ports, for trying the editor by hand or
// in a long run where the JACK server and the instrument come and go: one JACK
// client with a MIDI input "in" and a MIDI output "out" that answers as the
// tests' fake instrument does (the dumps it is asked for, 23h for every record
// it takes, the identity reply). Like the instrument, it follows the bank
// select and program change on its global channel: its edit buffer is loaded
// again from the slot chosen, whatever was edited there.
//
//   stand_in_instrument [client name (synth)] [--channel N (0-15)] [--silent] [--whole]
//                       [--answer "<mode>"]... [--cut "<mode>"]...
//   stand_in_instrument [client name] --fill
//
// It never starts a server (JACK_DEFAULT_SERVER names the one it joins). It
// prints "ready" once its ports are there, then one line for every message it
// takes whole: "sysex <length> <function byte, hex>" or "short <bytes, hex>";
// "lost <bytes>" when the editor sent faster than it could take; and
// "answered <function byte, hex>" for every answer ("answered 23", "answered
// 24", "answered 40", ...) once it has surely reached a port connected to its
// output (two cycles after the one that handed it on: whichever order the
// server runs the two programs in, the other one's cycle has read it by then).
// With --whole a system-exclusive line goes on with how long the message took
// from its first byte to its last by the server's clock, and every byte of it:
// "sysex <length> <function> in <ms> ms: <bytes, hex>". A message it took cut
// (see "cut" below) is told as "cut <length> <function> in <ms> ms: <bytes,
// hex>", and "xrun" each time the server tells it of an xrun. It ends when its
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
// and commands that change how it answers and takes, at any moment (also given
// on the command line: --answer "refuse 3" as "answer refuse 3", --cut "drop 5"
// as "cut drop 5", in order, before anything comes). A record is a message it
// answers with its data-load reply: 23h when the load completed, 24h on an
// error (dumps, slot writes, kits, GEs). N counts the records from the moment
// the command is taken (1: the next one). Taken from its input, such a command
// is told as "took <the command>" once it is in force ("took answer refuse
// 3"; a cut once its process callback took it over), so that what comes after
// that line follows it; one it does not understand is never told taken:
//   answer ok                  23h for every record, on time, once: the default,
//                              and back to it (whatever the other commands set)
//   answer silent              no answer at all, to anything (as --silent)
//   answer refuse              24h for every record
//   answer stop N              the next N records answered, then no answer at all
//   answer refuse N            24h for the N-th record (the others as before)
//   answer late MS             every record's answer MS ms late (0: on time);
//                              records are still taken meanwhile
//   answer late MS N           only the N-th record's answer MS ms late
//   answer twice               every record's answer sent twice, back to back
//   answer twice N             only the N-th record's
//   cut drop N [MS]            of the N-th system-exclusive message it takes
//   cut repeat N [MS]          from now, one piece (one JACK event) in its middle,
//                              the second, is dropped / taken twice, as JACK does
//                              in an xrun; the message is never answered. A
//                              message of fewer than three pieces has no middle:
//                              the cut falls on the next one that has. In that
//                              cycle its process callback stalls for MS ms (200 unless told), so
//                              that the server tells every client of an xrun and
//                              keeps this one: JACK1 without realtime tells of a
//                              cycle late by more than about 100 ms (and drops a
//                              client late past its timeout, 500 ms by default),
//                              JACK2 of one late by a period. JACK1 with realtime
//                              drops a client 40 ms late and tells nobody;
//                              PipeWire tells nobody.
// Answers leave in the order of what they answer (a late one holds up those
// after it); the answers that are not a record's (dumps, the identity) follow
// "silent" and "stop" and that order, nothing else. A command it does not
// understand is told on its error output.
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
#include <map>
#include <optional>
#include <set>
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
using Clock = std::chrono::steady_clock;
// Each piece in a ring: its length, and (from the editor) the frame it came
// at and whether it belongs to a message taken cut.
struct PieceHead {
    Length n = 0;
    jack_nframes_t at = 0;
    std::uint32_t cut = 0;
};
// Each way: room for the largest dump either side sends, whole.
constexpr std::size_t RingSize = 1 << 20;
// The most handed to the output in one piece: the editor joins the pieces of a
// system-exclusive message as it does those of a real interface.
constexpr std::size_t Piece = 1024;
// How long the process callback stalls in the cycle that cuts a message: long
// enough for JACK1 (without realtime) and JACK2 to tell every client of an
// xrun, short enough for JACK1's default timeout to keep the client.
constexpr useconds_t CutStall = 200'000;

std::atomic<bool> stopAsked{false};

// What a cut does to the piece in the middle of the message.
enum CutKind : std::uint32_t { NoCut = 0, DropPiece = 1, RepeatPiece = 2 };

struct Ports {
    jack_client_t* client = nullptr;
    jack_port_t* in = nullptr;
    jack_port_t* out = nullptr;
    jack_ringbuffer_t* fromEditor = nullptr;  // the server's thread writes, main reads
    jack_ringbuffer_t* toEditor = nullptr;    // main writes, the server's thread reads
    std::atomic<bool> serverGone{false};
    std::atomic<std::uint64_t> lost{0};
    std::atomic<std::uint64_t> cycles{0};  // process callbacks over
    std::atomic<std::uint64_t> xruns{0};   // xruns the server told of
    // A cut asked for by main: N * 4 + its kind (0: none new), and how long its cycle stalls.
    std::atomic<std::uint64_t> cutAsked{0};
    std::atomic<useconds_t> cutStall{CutStall};

    // The server's thread's own: the system-exclusive messages begun so far,
    // the one being taken (its number, its pieces after the first, whether it
    // was cut), and the message to cut (its number and kind).
    std::uint64_t sysexBegun = 0, current = 0;
    std::uint32_t piecesAfterFirst = 0;
    bool inSysex = false, currentCut = false;
    std::uint64_t cutAt = 0;
    CutKind cutKind = NoCut;
};

// One piece from the editor into the ring for main; false when it has no room.
bool keep(Ports* p, const jack_midi_event_t& event, jack_nframes_t at, bool cut) {
    const PieceHead head{static_cast<Length>(event.size), at, cut ? 1u : 0u};
    if (jack_ringbuffer_write_space(p->fromEditor) < sizeof head + head.n) {
        p->lost.fetch_add(head.n, std::memory_order_relaxed);
        return false;
    }
    jack_ringbuffer_write(p->fromEditor, reinterpret_cast<const char*>(&head), sizeof head);
    jack_ringbuffer_write(p->fromEditor, reinterpret_cast<const char*>(event.buffer), head.n);
    return true;
}

// Whether the event, one of a system-exclusive message's pieces or another
// message, is cut away or taken twice; keeps it in the ring as it is taken.
// True when it cut the message.
bool take(Ports* p, const jack_midi_event_t& event, jack_nframes_t at) {
    if (event.size == 0) return false;
    const std::uint8_t first = event.buffer[0];
    if (first == 0xF0) {
        p->inSysex = true;
        p->current = ++p->sysexBegun;
        p->piecesAfterFirst = 0;
        p->currentCut = false;
    } else if (p->inSysex && (first < 0x80 || first == 0xF7)) {
        ++p->piecesAfterFirst;
    } else if (first < 0xF8) {
        p->inSysex = false;  // another message cuts an unfinished one; real-time bytes pass between pieces
    }
    const bool sysexPiece = p->inSysex && (first == 0xF0 || first < 0x80 || first == 0xF7);
    const bool ends = sysexPiece && std::memchr(event.buffer, 0xF7, event.size) != nullptr;
    bool cutNow = false;
    if (sysexPiece && p->cutKind != NoCut && p->current == p->cutAt) {
        if (p->piecesAfterFirst == 1 && !ends) {
            cutNow = true;
            p->currentCut = true;
        } else if (ends && !p->currentCut) {
            p->cutAt = p->current + 1;  // no middle: the next message's
        }
    }
    const bool cut = sysexPiece && p->currentCut;
    if (!cutNow || p->cutKind == RepeatPiece) keep(p, event, at, cut);
    if (cutNow && p->cutKind == RepeatPiece) keep(p, event, at, cut);
    if (cutNow) p->cutKind = NoCut;
    if (ends) p->inSysex = false;
    return cutNow;
}

int process(jack_nframes_t frames, void* arg) {
    auto* p = static_cast<Ports*>(arg);
    if (const std::uint64_t asked = p->cutAsked.exchange(0)) {
        p->cutKind = static_cast<CutKind>(asked % 4);
        p->cutAt = p->sysexBegun + asked / 4;
    }
    void* inBuffer = jack_port_get_buffer(p->in, frames);
    const jack_nframes_t count = jack_midi_get_event_count(inBuffer);
    const jack_nframes_t cycle = jack_last_frame_time(p->client);
    bool stall = false;
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, inBuffer, i) != 0) continue;
        stall = take(p, event, cycle + event.time) || stall;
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
    // As a program that missed its cycle: the server finds this cycle late.
    if (stall) usleep(p->cutStall.load());
    p->cycles.fetch_add(1, std::memory_order_release);
    return 0;
}

int xrun(void* arg) {
    static_cast<Ports*>(arg)->xruns.fetch_add(1, std::memory_order_relaxed);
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

std::string function(const Bytes& message) { return message.size() > 5 ? hex(Bytes{message.at(5)}, 1) : "-"; }

// Takes what came on the input into the instrument and prints every message
// it took whole (and "lost" when the ring overflowed). It joins the pieces of
// a system-exclusive message itself: one taken cut never reaches the
// instrument, so it is never answered.
struct Taker {
    Ports& p;
    Instrument& karma;
    bool whole = false;            // --whole: the time each took, and its bytes
    jack_nframes_t rate = 48000;   // frames a second
    Bytes joining;                 // a system-exclusive message begun
    bool joiningCut = false;
    jack_nframes_t firstAt = 0;    // the frame it began at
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
            if (head.n > 0) join(piece, head);
        }
        if (const std::uint64_t lost = p.lost.load(std::memory_order_relaxed); lost != toldLost) {
            std::printf("lost %llu\n", static_cast<unsigned long long>(lost - toldLost));
            toldLost = lost;
        }
        return took;
    }

private:
    void join(const Bytes& piece, const PieceHead& head) {
        const std::uint8_t first = piece.at(1);
        if (first == 0xF0) {
            joining = piece;
            joiningCut = head.cut != 0;
            firstAt = head.at;
        } else if (!joining.empty() && (first < 0x80 || first == 0xF7)) {
            joining += piece;
            joiningCut = joiningCut || head.cut != 0;
        } else {
            if (first < 0xF8) joining.clear();  // a new message: the unfinished one is not heard
            karma.Take(piece);
            tell(0);
            return;
        }
        if (joining.at(joining.size()) != 0xF7) return;
        const Bytes message = std::exchange(joining, Bytes{});
        const unsigned long long ms = static_cast<unsigned long long>(head.at - firstAt) * 1000 / rate;
        if (joiningCut) {
            std::printf("cut %zu %s in %llu ms: %s\n", message.size(), function(message).c_str(), ms,
                        hex(message, message.size()).c_str());
            return;
        }
        karma.Take(message);
        tell(head.at - firstAt);
    }
    void tell(jack_nframes_t frames) {
        for (const Bytes& m : karma.Heard) {
            if (m.at(1) != 0xF0) {
                std::printf("short %s\n", hex(m, 3).c_str());
                continue;
            }
            if (whole)
                std::printf("sysex %zu %s in %llu ms: %s\n", m.size(), function(m).c_str(),
                            static_cast<unsigned long long>(frames) * 1000 / rate, hex(m, m.size()).c_str());
            else
                std::printf("sysex %zu %s\n", m.size(), function(m).c_str());
        }
        karma.Heard.clear();
    }
};

// How the answers leave: the modes of the "answer" commands, and the answers
// waiting for their time, in order.
struct Answerer {
    enum Base { Ok, Silent, Refuse };
    Base base = Ok;
    std::optional<std::uint64_t> stopAfter;  // the last record answered before it goes silent
    std::chrono::milliseconds lateAll{0};
    bool twiceAll = false;
    std::set<std::uint64_t> refuseOne, twiceOne;
    std::map<std::uint64_t, std::chrono::milliseconds> lateOne;
    std::uint64_t records = 0;  // records answered by the instrument so far
    struct Leaving {
        Bytes answer;
        Clock::time_point due;
    };
    std::deque<Leaving> leaving;

    // "ok", "refuse 3", "late 100 2", ...; false when not understood.
    bool Apply(const std::string& mode) {
        std::istringstream words(mode);
        std::string what;
        words >> what;
        // Its numbers (-1: none given); a word that is not a number is not understood.
        long a = -1, b = -1;
        for (long* n : {&a, &b}) {
            std::string word;
            if (!(words >> word)) break;
            if (word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9) return false;
            *n = std::stol(word);
        }
        if (std::string more; words >> more) return false;
        const auto nth = [this](long n) { return records + static_cast<std::uint64_t>(n); };
        if (what == "ok" && a < 0) {
            Answerer fresh;
            fresh.records = records;
            fresh.leaving = std::move(leaving);
            *this = std::move(fresh);
        } else if (what == "silent" && a < 0) {
            base = Silent;
        } else if (what == "refuse" && a < 0) {
            base = Refuse;
        } else if (what == "refuse" && a > 0 && b < 0) {
            refuseOne.insert(nth(a));
        } else if (what == "stop" && a >= 0 && b < 0) {
            stopAfter = nth(a);
        } else if (what == "late" && a >= 0 && b < 0) {
            lateAll = std::chrono::milliseconds(a);
        } else if (what == "late" && a >= 0 && b > 0) {
            lateOne[nth(b)] = std::chrono::milliseconds(a);
        } else if (what == "twice" && a < 0) {
            twiceAll = true;
        } else if (what == "twice" && a > 0 && b < 0) {
            twiceOne.insert(nth(a));
        } else {
            return false;
        }
        return true;
    }
    // An answer of the instrument's, as `now`: queued as the modes say.
    void Take(Bytes answer, Clock::time_point now) {
        const bool record = answer.size() == 6 && answer.at(1) == 0xF0 && answer.at(5) == 0x23;
        std::chrono::milliseconds late{0};
        int times = 1;
        if (record) {
            const std::uint64_t n = ++records;
            if (stopAfter && n > *stopAfter) {
                base = Silent;
                stopAfter.reset();
            }
            if (base == Refuse || refuseOne.erase(n) > 0) answer.set(5, 0x24);
            late = lateAll;
            if (const auto one = lateOne.find(n); one != lateOne.end()) {
                late = one->second;
                lateOne.erase(one);
            }
            if (twiceOne.erase(n) > 0 || twiceAll) times = 2;
        }
        if (base == Silent) return;
        // Never before the answer queued before it.
        const Clock::time_point due = std::max(now + late, leaving.empty() ? now : leaving.back().due);
        for (int i = 0; i < times; ++i) leaving.push_back({answer, due});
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

// "drop 5", "repeat 1": handed to the cycle; false when not understood.
bool cut(Ports& p, const std::string& mode) {
    std::istringstream words(mode);
    std::string what, n, ms, more;
    const auto number = [](const std::string& t) {
        return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!(words >> what >> n) || (what != "drop" && what != "repeat") || !number(n) || std::stoul(n) == 0)
        return false;
    if (words >> ms && (!number(ms) || words >> more)) return false;
    p.cutStall.store(ms.empty() ? CutStall : static_cast<useconds_t>(std::stoul(ms) * 1000));
    p.cutAsked.store(std::stoul(n) * 4 + (what == "drop" ? DropPiece : RepeatPiece));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string name = "synth";
    int channel = 0;
    bool silent = false, fillServer = false, whole = false;
    std::vector<std::string> modes;  // "answer refuse 3", "cut drop 5", in order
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
        } else if ((a == "--answer" || a == "--cut") && i + 1 < argc) {
            modes.push_back(a.substr(2) + " " + argv[++i]);
        } else if (!a.empty() && a.front() != '-') {
            name = a;
        } else {
            std::fprintf(stderr,
                         "usage: %s [client name] [--channel N] [--silent] [--whole] [--answer MODE]... "
                         "[--cut MODE]... [--fill]\n",
                         argv[0]);
            return 2;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGTERM, onSignal);
    signal(SIGINT, onSignal);
    // A server killed under it makes the next write to it fail: the shutdown handler tells.
    signal(SIGPIPE, SIG_IGN);

    Ports p;
    Answerer answerer;
    if (silent) answerer.base = Answerer::Silent;
    // A mode given on the command line is checked before a server is joined.
    for (const std::string& mode : modes) {
        const std::string what = mode.substr(0, mode.find(' ')), rest = mode.substr(mode.find(' ') + 1);
        Ports check;
        if (what == "answer" ? !Answerer{}.Apply(rest) : !cut(check, rest)) {
            std::fprintf(stderr, "not a mode: --%s \"%s\"\n", what.c_str(), rest.c_str());
            return 2;
        }
    }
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
    jack_set_xrun_callback(p.client, xrun, &p);
    jack_on_shutdown(p.client, serverStopped, &p);
    // Which message a cut falls on counts from here.
    const auto apply = [&p, &answerer](const std::string& what, const std::string& mode) {
        return what == "answer" ? answerer.Apply(mode) : what == "cut" && cut(p, mode);
    };
    for (const std::string& mode : modes) apply(mode.substr(0, mode.find(' ')), mode.substr(mode.find(' ') + 1));
    if (!p.in || !p.out || jack_activate(p.client) != 0) {
        std::fprintf(stderr, "the JACK ports could not be made\n");
        return 1;
    }
    std::printf("ready\n");

    LoopbackMidiIn answers;
    Instrument karma(answers, channel);
    karma.FollowsSelection = true;
    Taker taker{p, karma, whole, jack_get_sample_rate(p.client), {}, false, 0, 0};
    Commands commands;
    // Answers handed to the output: each with the cycles over when the ring last held it.
    struct Answered {
        std::string function;
        std::uint64_t cycle;
    };
    std::deque<Answered> answered;
    std::uint64_t toldXruns = 0;
    // A cut command handed to the cycle, told taken once the cycle took it over.
    std::optional<std::string> cutTaking;
    const auto tellCutTaken = [&p, &cutTaking] {
        if (cutTaking && p.cutAsked.load() == 0) std::printf("took %s\n", std::exchange(cutTaking, {})->c_str());
    };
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
            } else if ((verb == "answer" || verb == "cut") && line.size() > verb.size()) {
                // A cut still waiting for the cycle is taken before another replaces it.
                while (verb == "cut" && cutTaking && !p.serverGone && !stopAsked) {
                    tellCutTaken();
                    if (cutTaking) std::this_thread::sleep_for(1ms);
                }
                if (!apply(verb, line.substr(verb.size() + 1))) std::fprintf(stderr, "not understood: %s\n", line.c_str());
                else if (verb == "cut") cutTaking = line;
                else std::printf("took %s\n", line.c_str());
            } else {
                std::fprintf(stderr, "not understood: %s\n", line.c_str());
            }
        }
        tellCutTaken();
        for (const std::uint64_t xruns = p.xruns.load(std::memory_order_relaxed); toldXruns < xruns; ++toldXruns)
            std::printf("xrun\n");
        const bool took = taker.Take();
        Bytes answer;
        const Clock::time_point now = Clock::now();
        while (answers.Queue().Take(answer)) answerer.Take(std::move(answer), now);
        while (!answerer.leaving.empty() && answerer.leaving.front().due <= now) {
            if (!send(p, answerer.leaving.front().answer)) break;
            answered.push_back({function(answerer.leaving.front().answer), p.cycles.load(std::memory_order_acquire)});
            answerer.leaving.pop_front();
        }
        const std::uint64_t cycles = p.cycles.load(std::memory_order_acquire);
        if (jack_ringbuffer_read_space(p.toEditor) > 0)
            for (Answered& a : answered) a.cycle = cycles;
        while (!answered.empty() && cycles >= answered.front().cycle + 2) {
            std::printf("answered %s\n", answered.front().function.c_str());
            answered.pop_front();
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

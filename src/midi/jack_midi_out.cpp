/*
 * Moves MIDI messages from a writing thread through a ring into a JACK output port and keeps count
 * of how far they got. Write puts each message behind its length; the server's thread empties the
 * ring in cycle, which runs only between the activation in Open and the deactivation in Close. All
 * positions count message bytes without the lengths, and settled_ follows handedTo_ one cycle
 * later. Close brings taken_, handedTo_ and settled_ up to written_, so a reopened port starts
 * with nothing outstanding.
 */
#include "midi/jack_midi_out.h"

#include <jack/midiport.h>

#include <algorithm>
#include <cstring>

#include "midi/jack_probe.h"
#include "midi/rtmidi_common.h"

namespace velmoray {

namespace {

// Room for a few seconds at a MIDI cable's pace: a server that stops taking
// data is found out soon.
constexpr std::size_t RingSize = 8192;

// Each message waits in the ring behind its length.
using Length = std::uint32_t;

}  // namespace

JackMidiOut::JackMidiOut(const std::string& clientName) {
    const auto clients = JackClientLock();
    jack_status_t status{};
    client_ = jack_client_open(clientName.c_str(), JackNoStartServer, &status);
    if (!client_) return;
    ring_ = jack_ringbuffer_create(RingSize);
    jack_set_process_callback(client_, process, this);
    jack_on_shutdown(client_, shutdown, this);
}

JackMidiOut::~JackMidiOut() {
    const auto clients = JackClientLock();
    Close();
    if (client_) jack_client_close(client_);
    if (ring_) jack_ringbuffer_free(ring_);
}

std::vector<std::string> JackMidiOut::PortNames(const std::string& ownClient) const {
    std::vector<std::string> names;
    if (!client_ || dead_) return names;
    if (const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput)) {
        for (const char** p = ports; *p; ++p)
            if (!IsOwnPort(*p, ownClient)) names.emplace_back(*p);
        jack_free(ports);
    }
    return names;
}

bool JackMidiOut::Open(const std::string& device, const std::string& portName) {
    const auto clients = JackClientLock();
    Close();
    if (!client_ || dead_) return false;
    jack_port_t* port = jack_port_register(client_, portName.c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!port) return false;
    port_ = port;
    // port_ is set before activation so that the first cycle finds it, and JACK connects only
    // ports of an active client.
    if (jack_activate(client_) != 0 ||
        (!device.empty() && jack_connect(client_, jack_port_name(port), device.c_str()) != 0)) {
        Close();
        return false;
    }
    return true;
}

void JackMidiOut::Close() {
    jack_port_t* port = port_.load();
    if (!port) return;
    const auto clients = JackClientLock();
    // No cycle runs once the client is deactivated.
    if (!dead_) jack_deactivate(client_);
    port_ = nullptr;
    if (!dead_) jack_port_unregister(client_, port);
    // What still waited is lost.
    jack_ringbuffer_reset(ring_);
    // Bytes handed on but not yet confirmed count as lost too: with 10 written and 6 settled,
    // LostBefore becomes 10.
    if (settled_.load() < written_) lostBefore_ = written_;
    settled_ = written_;
    taken_.store(written_, std::memory_order_relaxed);
    handedTo_.store(written_, std::memory_order_relaxed);
}

WireResult JackMidiOut::Write(const Bytes& bytes) {
    if (!port_.load()) return WireResult::Error("the port is closed");
    if (dead_) return WireResult::Error("the JACK server stopped");
    const Length n = static_cast<Length>(bytes.size());
    // A JACK ring keeps one byte free, so the longest message is 8192 - 1 - 4 = 8187 bytes; a
    // longer one would be answered full forever.
    if (sizeof n + n > RingSize - 1) return WireResult::Error("the message is too long for JACK");
    if (jack_ringbuffer_write_space(ring_) < sizeof n + n) return WireResult::Full("the JACK server takes no more data");
    jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(&n), sizeof n);
    jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(bytes.data()), n);
    written_ += n;
    return WireResult::Ok();
}

int JackMidiOut::process(jack_nframes_t frames, void* self) {
    static_cast<JackMidiOut*>(self)->cycle(frames);
    return 0;
}

void JackMidiOut::shutdown(void* self) { static_cast<JackMidiOut*>(self)->dead_ = true; }

void JackMidiOut::cycle(jack_nframes_t frames) {
    jack_port_t* port = port_.load();
    if (!port) return;
    void* buffer = jack_port_get_buffer(port, frames);
    // JACK wants the buffer cleared in each cycle before events are reserved in it.
    jack_midi_clear_buffer(buffer);
    const bool connected = jack_port_connected(port) > 0;
    // What the last cycle handed on was read by the device in that cycle, if
    // the device is still there now.
    const std::uint64_t handedTo = handedTo_.load(std::memory_order_relaxed);
    // The loss is stored before settled_, so a reader that loads Settled first and LostBefore
    // second cannot miss it.
    if (!connected && settled_.load(std::memory_order_relaxed) < handedTo)
        lostBefore_.store(handedTo, std::memory_order_release);
    settled_.store(handedTo, std::memory_order_release);
    std::uint64_t taken = taken_.load(std::memory_order_relaxed);
    std::uint64_t lost = 0;
    bool handed = false;
    for (;;) {
        Length n = 0;
        if (jack_ringbuffer_read_space(ring_) < sizeof n) break;
        jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&n), sizeof n);
        // Write stores the length and the bytes in two steps; the length is only peeked here, so a
        // message still lacking its bytes stays whole for the next cycle.
        if (jack_ringbuffer_read_space(ring_) < sizeof n + n) break;
        // A null reserve with nothing handed yet this cycle means the message does not fit even an
        // empty buffer; keeping it would block the ring for good.
        jack_midi_data_t* data = connected ? jack_midi_event_reserve(buffer, 0, n) : nullptr;
        if (data) {
            jack_ringbuffer_read_advance(ring_, sizeof n);
            jack_ringbuffer_read(ring_, reinterpret_cast<char*>(data), n);
            handed = true;
        } else if (connected && handed) {
            break;  // the port's buffer is full: the next cycle
        } else {
            // No connection, or more than the port's whole buffer holds.
            jack_ringbuffer_read_advance(ring_, sizeof n + n);
            lost = taken + n;
        }
        taken += n;
    }
    taken_.store(taken, std::memory_order_relaxed);
    handedTo_.store(taken, std::memory_order_relaxed);
    // Dropped bytes wait for no later cycle: a 3-byte message met at position 10 without a
    // connection puts both positions at 13 now.
    if (lost > 0) {
        lostBefore_.store(lost, std::memory_order_release);
        settled_.store(taken, std::memory_order_release);
    }
}

}  // namespace velmoray

#pragma once
// The output's JACK side: one JACK client with one MIDI output port, connected
// to the chosen device. What the window thread writes waits in a ring until
// the server's next cycle hands it on, so a write tells only that the ring
// took it. The cycles tell the rest: bytes handed to the port in one cycle
// have reached the device once a later cycle finds the port still connected;
// bytes that meet a port with no connection are lost. While the server stalls
// no cycle runs, nothing counts as arrived, and once the ring is full a write
// is answered "full" (it never waits).
//
// Positions count the bytes this side took since it was built.

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "midi/out_queue.h"

namespace velmoray {

class JackMidiOut {
public:
    // Opens the client (never starting a server); Ready() tells whether it did.
    explicit JackMidiOut(const std::string& clientName);
    ~JackMidiOut();
    JackMidiOut(const JackMidiOut&) = delete;
    JackMidiOut& operator=(const JackMidiOut&) = delete;

    bool Ready() const { return client_ != nullptr; }
    // The MIDI inputs of the other clients, as "client:port".
    std::vector<std::string> PortNames(const std::string& ownClient) const;
    // Registers the port and connects it to `device` ("client:port"); an empty
    // device leaves it unconnected (a port of the editor's own).
    bool Open(const std::string& device, const std::string& portName);
    void Close();
    bool IsOpen() const { return port_.load() != nullptr; }

    WireResult Write(const Bytes& bytes);

    // Bytes taken by Write so far.
    std::uint64_t Written() const { return written_; }
    // Every byte before this position has been handed on and either reached
    // the device or was lost.
    std::uint64_t Settled() const { return settled_.load(std::memory_order_acquire); }
    // Every byte lost lies before this position (0: none lost).
    std::uint64_t LostBefore() const { return lostBefore_.load(std::memory_order_acquire); }

private:
    static int process(jack_nframes_t frames, void* self);
    static void shutdown(void* self);
    void cycle(jack_nframes_t frames);

    jack_client_t* client_ = nullptr;
    jack_ringbuffer_t* ring_ = nullptr;
    std::atomic<jack_port_t*> port_{nullptr};
    std::atomic<bool> dead_{false};
    std::uint64_t written_ = 0;  // the window thread's
    // The server's thread's: bytes taken from the ring, and the end of what the
    // last cycle handed to a connected port (set again by Close, once no cycle
    // runs; atomic so that a last cycle of a server that ends the client's
    // cycles late is not torn).
    std::atomic<std::uint64_t> taken_{0}, handedTo_{0};
    std::atomic<std::uint64_t> settled_{0}, lostBefore_{0};
};

}  // namespace velmoray

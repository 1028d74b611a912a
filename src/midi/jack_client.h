#pragma once
// The editor's one JACK client, as JACK programs hold theirs: all its MIDI
// ports (the instrument's input and output, the extra keyboard's input) live
// on it, it knows them by their handles, and JACK tells it when it ends the
// client (the server stopped or was killed, or it dropped a client that
// missed its cycle past the server's timeout).
//
// Threads:
//   - The window thread opens and closes the client and its ports, lists and
//     connects, writes to the output, and looks at the output's connection to
//     its device (ConfirmOutput), which it hands to the cycle as one word.
//     What each port is connected to is known from JACK's connection news
//     alone, which the window thread reads as it writes and looks: no write,
//     no look and no tick asks libjack about connections (on JACK2 such a
//     question first waits for a graph change of any client to be taken up,
//     a period or more).
//   - JACK's threads run the process callback and the other callbacks. They
//     only copy bytes through the streams' rings (jack_streams.h), count, and
//     wake the watch (an eventfd, written only when it is not already due): no
//     lock, no allocation, no call into the editor. The xrun callback, which
//     on JACK1 may run on the process thread, only counts (no wake). The process callback calls
//     nothing of libjack's but the port buffers, jack_midi_* and
//     jack_last_frame_time, which reads the cycle's own count of frames (on
//     some JACKs even a question about a port's connections takes a lock the
//     window thread's looks take too). libjack's own messages go where libjack sends
//     them (the terminal).
//   - The watch's thread (midi_system_watch.h) polls WakeFd, moves what came
//     on the inputs to their sinks (Drain), and tells the window thread of
//     every change JACK told of.
//
// A port that closes stays registered, with every connection another program
// made to it, until it is released or the client closes; only the connection
// to its own device goes. So a patchbay's connections outlive an instrument
// that leaves and comes back.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "core/event_wake.h"
#include "midi/byte_ring.h"
#include "midi/jack_streams.h"
#include "midi/out_queue.h"

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace velmoray {

// The editor's ports on its JACK client.
enum class JackPort { InstrumentIn = 0, KeyboardIn = 1, Out = 2 };

// Takes the messages of an input port, on the watch's thread.
class JackInputSink {
public:
    virtual ~JackInputSink() = default;
    virtual void Arrived(Bytes message) = 0;
    // More came at once than the port's ring could hold: this much was dropped.
    virtual void Dropped(std::uint64_t messages, std::uint64_t bytes) = 0;
};

class JackClient {
public:
    explicit JackClient(std::string name = "Velmoray");
    ~JackClient();
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    // ---- the client (window thread)
    // Opens and activates the client, never starting a server; true when it is open.
    bool Open();
    // Closes the client; its ports go with it (their sinks stay).
    void Close();
    // Open, and not ended by JACK.
    bool IsOpen() const { return client_ != nullptr && !ended_.load(); }
    // JACK ended the client (the server stopped, or it dropped the client):
    // it waits to be closed, and opened again.
    bool Ended() const { return client_ != nullptr && ended_.load(); }
    // What JACK said when it ended the client.
    std::string EndReason() const;
    // Whether the last Open that failed reached a server (which then refused the client).
    bool ServerAnswered() const { return serverAnswered_; }
    // The registry of the JACK servers' shared memory that libjack (JACK2's)
    // holds in this process, as the last Open found it: Current (or none),
    // Renewed (its file had been removed and made again by a server started
    // since: the new one was taken up), or Stale (removed, and not made again
    // yet or not taken up: a server started since cannot be joined).
    enum class Registry { Current, Renewed, Stale };
    Registry RegistryFound() const { return registry_; }
    // The client's name as JACK gave it ("Velmoray-01" beside another editor); "" while closed.
    const std::string& Name() const { return given_; }

    // The MIDI ports of the other programs ("client:port"), their inputs when
    // `inputs`, else their outputs: never the editor's own, nor another
    // editor's (a client named as the editor, or numbered after it by JACK).
    std::vector<std::string> Devices(bool inputs) const;

    // ---- the editor's ports (window thread)
    // Opens `port` on `device` ("client:port"; "" leaves it unconnected, a port
    // of its own): registers the port unless it is, connects it, and moves its
    // data from now on. False when it cannot (the client is not open, the
    // server has no room for the port, the connection is refused).
    bool OpenPort(JackPort port, const std::string& device);
    // Stops moving the port's data and removes the connection to its device;
    // the port stays on the server with the connections made elsewhere. What
    // the output still held is lost.
    void ClosePort(JackPort port);
    // Closes the port and takes it off the server.
    void ReleasePort(JackPort port);
    bool PortOpen(JackPort port) const { return slot(port).open.load(); }
    // The port's whole name ("Velmoray:MIDI IN Sysex"), by its handle; "" while not registered.
    std::string PortName(JackPort port) const;
    // Whether the port is connected to `device`, as JACK's news told; true
    // when the client cannot tell (not open).
    bool ConnectedTo(JackPort port, const std::string& device);
    // Connects the port and `device` again, the way the data flows, without
    // closing the port.
    bool Connect(JackPort port, const std::string& device);
    // The whole name `device` has now when its program renamed it: no port is
    // called `device` any more, and the port this client knew by that name
    // (from an earlier ConnectedTo) is still connected to `port` under another
    // name. "" otherwise.
    std::string RenamedTo(const std::string& device, JackPort port);

    // ---- the output (window thread)
    // Hands the bytes to the output's stream. Refused (NoInstrumentText) while
    // the output reaches no instrument (OutputReachesInstrument): nothing
    // would take them, so nothing is told sent.
    WireResult Write(const Bytes& bytes);
    // The instrument's port the user chose for the output ("client:port"), or
    // "" for an instrument that is not on JACK; std::nullopt: the user chose
    // no device (the default output). It holds until changed, across ports
    // opened and closed.
    void SetOutputInstrument(std::optional<std::string> port);
    // Whether the output is connected to the instrument now, as JACK's news
    // told: where the user chose a device, to that device's port only,
    // whether the editor connected it or a patchbay did, and whatever the
    // output stands in on meanwhile; where the user chose none, a port open on
    // a device to that device, and a port of its own to any port (the user
    // connected it to where the instrument is). Any other connection, a
    // monitor or a recorder, counts for nothing. Calls nothing that waits for
    // the server.
    bool OutputReachesInstrument();
    const JackOutStream& Output() const { return out_; }
    // The device the output is open on ("" when none, or a port of its own).
    const std::string& OutputDevice() const { return slot(JackPort::Out).device; }
    // Looks at the output's connection to its device, as JACK's news tells
    // it: still there and unbroken since the last look, the bytes the cycles
    // had handed before this look reached it, once JackOutStream::ConfirmDelay
    // has passed with no xrun told (a later look settles them, also once the
    // port is closed); else those handed since the last look that found it
    // held count as lost and the cycle is told that the output is not linked
    // to its device (and told again once it is). Calls nothing that waits for
    // the server.
    void ConfirmOutput();
    // Returns once the cycles have handed on everything written so far and
    // two more cycles have run after the one that handed the last of it (the
    // port connected to the output has taken it then, whichever of the two
    // programs the server runs first in a cycle), or once `limit` has passed
    // or no cycle can come (the output or the client closed, JACK ended the
    // client). The last messages before a close are not dropped with the port.
    void WaitHandedOn(std::chrono::milliseconds limit) const;

    // ---- the inputs
    // Who takes an input's messages (any thread; nullptr: nobody).
    void SetSink(JackPort port, JackInputSink* sink);
    // The watch's thread: moves what came on the inputs to their sinks.
    void Drain();

    // ---- what JACK tells
    // Readable when JACK told of something or input came: the watch polls it.
    int WakeFd() const { return wake_.Fd(); }
    // After WakeFd turned readable, before Drain and the news are looked at.
    void TakeWake();
    // How many times JACK told of a change (ports, connections, clients, the end).
    std::uint64_t GraphNews() const { return news_.load(); }
    // The window thread: the ports registered since the last call, as they are
    // named now. `Unknown`: more came than could be kept (any may have come).
    struct Registered {
        std::vector<std::string> Names;
        bool Unknown = false;
    };
    Registered TakeRegistered();
    // The ports renamed since the last call, as (old whole name, new whole name).
    std::vector<std::pair<std::string, std::string>> TakeRenamed();
    // One question to the server and its answer: whatever the server did
    // before it (a client that left: its connections and ports removed) has
    // been told to this client when it returns.
    bool Sync();

    // The client itself, for the tests.
    jack_client_t* Handle() const { return client_; }

private:
    // One port another is connected to, as JACK's news told.
    struct Peer {
        std::uint32_t id;     // as the news named it (kNoPort: learnt otherwise)
        jack_port_t* handle;  // as this client looked it up then (nullptr: gone by then)
        std::string name;     // its whole name then
    };
    static constexpr std::uint32_t kNoPort = ~std::uint32_t{0};
    struct Slot {
        const char* name;
        bool input;
        std::atomic<jack_port_t*> port{nullptr};  // registered
        std::atomic<bool> open{false};            // its data moves
        std::string device;                       // the window thread's: connected to it by the editor
        jack_port_t* deviceHandle = nullptr;      // the window thread's: the device's port, as found then
        std::unique_ptr<JackInStream> in;         // inputs
        JackInputSink* sink = nullptr;            // under drainMutex_
        std::vector<Peer> peers;                  // the window thread's: what the port is connected to
    };
    Slot& slot(JackPort p) { return slots_[static_cast<std::size_t>(p)]; }
    const Slot& slot(JackPort p) const { return slots_[static_cast<std::size_t>(p)]; }

    friend struct JackCallbacks;  // what JACK's threads run (jack_client.cpp)
    // Takes up a registry file made again since libjack mapped it (see
    // RegistryFound); only while no client of the process is open.
    static Registry renewRegistry();
    // Opens and activates a client under `name`, its callbacks set; nullptr when it cannot.
    jack_client_t* openClient(const std::string& name);
    // Connects the slot's port and `device`; true once JACK told this client of the connection.
    bool connect(Slot& s, jack_port_t* port, const std::string& device);
    void told();   // JACK's threads: news, and a wake
    void wake();   // JACK's threads
    // Returns once no cycle that may have seen a port open is running.
    void waitOutOfCycle() const;
    void clearInput(Slot& s);
    // The output was connected to its device by the editor.
    void linked(Slot& s, const std::string& device);
    // Reads the connection news that came since the last call into the
    // ports' peers: every write and look does first, so each knows all that
    // JACK told so far.
    void takeLinks();
    // The slot whose registered port is `port` (by handle or name); nullptr: none of the editor's.
    Slot* ownSlot(jack_port_t* port);
    // Whether a connection of the output to `peer` reaches the instrument.
    bool reaches(const Peer& peer) const;
    bool reachesNow() const;
    // Peers of a port learnt from the server's list (its news were lost, or
    // never came): waits for the server, so only where that cannot be helped.
    void askPeers(Slot& s);

    std::string name_;
    std::string given_;
    jack_client_t* client_ = nullptr;
    // The client whose cycles run now, for the process callback: set before
    // it is activated (client_ is set only after).
    std::atomic<jack_client_t*> cycleClient_{nullptr};
    bool serverAnswered_ = false;
    Registry registry_ = Registry::Current;
    std::atomic<bool> ended_{false};
    std::atomic<bool> endTold_{false};
    std::array<char, 256> endReason_{};  // written once by the shutdown callback, before ended_
    std::array<Slot, 3> slots_;
    JackOutStream out_;
    std::mutex drainMutex_;  // the readers' side of the inputs: the watch's Drain and the window thread's clearing
    std::atomic<std::uint64_t> cycles_{0};  // odd while a cycle runs
    std::atomic<std::uint64_t> news_{0};
    EventWake wake_;
    ByteRing registered_;  // port ids, from JACK's thread to the window thread
    std::atomic<bool> registeredLost_{false};
    ByteRing renamed_;     // "old\0new", from JACK's thread to the window thread
    // Each connection and disconnection (two port ids and the state), from
    // JACK's thread to the window thread; lost news are asked for again.
    ByteRing links_;
    std::atomic<bool> linksLost_{false};
    // The window thread's: the instrument the user chose for the output (see
    // SetOutputInstrument), and whether a connection of the output that
    // reached it went since the last ConfirmOutput.
    std::optional<std::string> instrument_;
    bool broke_ = false;
    // The devices' ports as this client last saw them, by the name they had:
    // a renamed port keeps its handle.
    mutable std::map<std::string, jack_port_t*> devices_;
};

}  // namespace velmoray

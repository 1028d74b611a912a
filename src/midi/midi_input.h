#pragma once
// The editor's MIDI inputs: the instrument's input ("MIDI IN Sysex") and the
// extra keyboard ("MIDI IN - Midi Controller"). The MIDI system delivers each
// message on a thread of its own; an input only copies the bytes into a value
// and puts it on its MidiInputQueue, and the window thread takes the messages
// from there. So every message is handled on the window thread, one at a time,
// in order of arrival.

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/model.h"

namespace velmoray {

// The most a held input keeps: the largest transfer the instrument sends in
// one go (all user drum kits), so a whole bank sent while a dialog is up waits.
inline constexpr std::size_t HeldInputLimit = DrumKitBankDumpSize;

// What a held input could not keep.
struct HeldInputDropped {
    std::size_t Messages = 0;
    std::size_t Bytes = 0;
};

// First-in first-out hand-over of whole messages from the MIDI thread to the
// window thread. While held (a file dialog is up) the messages wait here, up
// to HeldInputLimit bytes, and the window thread is neither woken nor given
// any; a message beyond the limit is dropped and counted.
class MidiInputQueue {
public:
    // Any thread. When the queue was empty, the wake-up is called (on the
    // pushing thread, under the queue's lock): it should post "input arrived"
    // to the window thread, and do nothing else with the queue.
    void Push(Bytes message);
    // Window thread: the oldest message, false when there is none or while held.
    bool Take(Bytes& message);
    // The same, with the time the input took it on the clock given to SetClock
    // (none without one).
    bool Take(Bytes& message, std::optional<std::chrono::microseconds>& takenAt);
    // The clock each message is stamped with as it is pushed (steady time
    // when none): the output's, which times the questions the messages answer.
    // It is called on the pushing thread.
    void SetClock(std::function<std::chrono::microseconds()> clock);
    std::size_t Size() const;  // the messages waiting, held ones too
    void Clear();
    // Any thread; once it returns, the wake-up it replaced is not running and
    // never called again.
    void SetWake(std::function<void()> wake);

    void Hold();
    // Ends the hold: the wake-up is called when messages wait. Returns what
    // was dropped during the hold.
    HeldInputDropped Release();
    bool Held() const;

private:
    mutable std::mutex mutex_;
    std::deque<Bytes> messages_;
    std::deque<std::optional<std::chrono::microseconds>> stamps_;  // one per message
    std::function<std::chrono::microseconds()> clock_;
    std::size_t bytes_ = 0;
    bool held_ = false;
    HeldInputDropped dropped_;
    std::function<void()> wake_;
};

class MidiInPort {
public:
    explicit MidiInPort(std::string tag) : tag_(std::move(tag)) {}
    virtual ~MidiInPort() = default;
    MidiInPort(const MidiInPort&) = delete;
    MidiInPort& operator=(const MidiInPort&) = delete;

    // Name shown in front of this port's error messages.
    const std::string& Tag() const { return tag_; }

    // Whether the MIDI system itself could be reached; when not, the port never opens.
    virtual bool InterfaceReady() const = 0;
    virtual int InterfaceErrorNumber() const { return 0; }
    virtual std::string InterfaceErrorText() const { return {}; }

    // The devices as listed now (the editor's own ports never among them).
    virtual std::vector<std::string> PortNames() const = 0;
    // Opens input device `device` (0-based) and starts delivery. False when it
    // cannot be opened; the port stays closed.
    virtual bool Open(int device) = 0;
    // Opens the device listed under its whole name `name` now, wherever the
    // list has it by then; false (closed) when it is not listed.
    virtual bool OpenNamed(const std::string& name);
    virtual void Close() = 0;
    // Closes the port for good (the user released the ports): on JACK the
    // port itself goes, which Close leaves for a device that comes back.
    virtual void Release() { Close(); }
    virtual bool IsOpen() const = 0;
    // JACK's ports are offered too from now on (the editor's JACK client
    // opened), or no more (the client closed: a port open on JACK went with
    // it). Ports without JACK ignore it.
    virtual void UseJack(bool) {}

    // The delivery switch: while stopped, what arrives waits in the queue (a
    // file dialog stops the instrument's input while it is up); started again,
    // it is delivered in order of arrival, and what the queue could not hold
    // is told through the error handler. Opening or closing the port leaves
    // the switch as it is.
    void StopDelivery() { queue_.Hold(); }
    void StartDelivery();
    bool Delivering() const { return !queue_.Held(); }

    MidiInputQueue& Queue() { return queue_; }

    // Error event of the port while in use: gets the port's Tag, a line break
    // and the description, on the thread that met the error (any thread: once
    // this returns, the handler it replaced is not running and never called again).
    void SetErrorHandler(std::function<void(const std::string&)> handler) {
        std::lock_guard lock(errorMutex_);
        onError_ = std::move(handler);
    }

protected:
    // Called on the MIDI system's thread with each whole message.
    void Deliver(Bytes message);
    void ReportError(const std::string& description) const {
        std::lock_guard lock(errorMutex_);
        if (onError_) onError_(tag_ + "\n" + description);
    }

private:
    std::string tag_;
    MidiInputQueue queue_;
    mutable std::mutex errorMutex_;
    std::function<void(const std::string&)> onError_;
};

inline constexpr const char* InstrumentInTag = "MIDI IN Sysex";
inline constexpr const char* KeyboardInTag = "MIDI IN - Midi Controller";

// An input fed by the program itself (tests, the simulated instrument).
class LoopbackMidiIn : public MidiInPort {
public:
    explicit LoopbackMidiIn(std::string tag = InstrumentInTag) : MidiInPort(std::move(tag)) {}

    bool Ready = true;        // the MIDI system can be reached
    bool RefuseOpen = false;  // Open() fails
    std::vector<std::string> RefuseNames;  // Open() of these devices fails
    std::vector<std::string> Devices{"Loopback In"};
    int OpenedDevice = -1;

    bool InterfaceReady() const override { return Ready; }
    int InterfaceErrorNumber() const override { return Ready ? 0 : 8; }
    std::string InterfaceErrorText() const override { return Ready ? "" : "loopback switched off"; }
    std::vector<std::string> PortNames() const override { return Devices; }
    bool Open(int device) override;
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }

    // A message arriving as from the wire (dropped while the port is closed).
    void Inject(const Bytes& message) {
        if (open_) Deliver(message);
    }
    void RaiseError(const std::string& description) const { ReportError(description); }

private:
    bool open_ = true;
};

// Stops an input's delivery for as long as it lives (a file dialog is up) and
// starts it again afterwards in every case.
class MidiInputPause {
public:
    explicit MidiInputPause(MidiInPort* port) : port_(port), was_(port && port->Delivering()) {
        if (port_) port_->StopDelivery();
    }
    ~MidiInputPause() {
        if (port_ && was_) port_->StartDelivery();
    }
    MidiInputPause(const MidiInputPause&) = delete;
    MidiInputPause& operator=(const MidiInputPause&) = delete;

private:
    MidiInPort* port_;
    bool was_;
};

}  // namespace velmoray

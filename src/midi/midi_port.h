#pragma once
// The editor's MIDI output: everything it sends to the instrument leaves through
// one MidiOutPort. The instrument input and the extra keyboard get a port kind of
// their own; the output never depends on them.
//
// Every message given to SendShort / SendSysex waits its turn in the port's
// outgoing queue (out_queue.h), which hands it to the port's Write at the port's
// pace: a real port sends 256-byte pieces at the speed of a MIDI cable, the
// in-process ports whole messages at once unless a test sets a pace.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "midi/out_queue.h"

namespace velmoray {

struct AppState;

// Shows a modal message to the user (the shell's message box).
using ShowMessageFn = std::function<void(const std::string& text)>;

// How far what was written has come, for a port whose MIDI system hands data
// on later than it takes it. Positions count the bytes written through the
// port's queue (OutQueue::Written, OutDone::WrittenTo).
struct OutArrival {
    // Every byte before this was handed on and either reached the device or
    // lies in the lost span.
    std::uint64_t Settled = 0;
    // The bytes not known to have reached the device lie in [LostFrom,
    // LostBefore) (none while LostBefore is 0); a byte past Settled and
    // outside it has not been settled yet.
    std::uint64_t LostFrom = 0, LostBefore = 0;
    // Of those, the bytes lost for want of the connection (the output not
    // connected to its device, the connection broken, the port closed) lie
    // in [UnlinkedFrom, UnlinkedBefore) (none while UnlinkedBefore is 0); the
    // others were handed near an xrun, which the MIDI system may have lost.
    std::uint64_t UnlinkedFrom = 0, UnlinkedBefore = 0;
    // Whether some of the bytes [from, to) are not known to have arrived.
    bool Lost(std::uint64_t from, std::uint64_t to) const { return LostBefore > from && to > LostFrom; }
    // Whether some of the bytes [from, to) are not known to have arrived, and
    // only for an xrun near them (the connection held).
    bool LostNearXrun(std::uint64_t from, std::uint64_t to) const {
        return Lost(from, to) && !(UnlinkedBefore > from && to > UnlinkedFrom);
    }
    // Whether the bytes [from, to) all reached the device.
    bool Arrived(std::uint64_t from, std::uint64_t to) const { return to <= Settled && !Lost(from, to); }
    // Adds [from, before) to the lost span (which then covers what lies
    // between too), and to the unlinked one unless lost near an xrun.
    void Lose(std::uint64_t from, std::uint64_t before, bool nearXrun = false) {
        if (before <= from) return;
        widen(LostFrom, LostBefore, from, before);
        if (!nearXrun) widen(UnlinkedFrom, UnlinkedBefore, from, before);
    }

private:
    static void widen(std::uint64_t& spanFrom, std::uint64_t& spanBefore, std::uint64_t from, std::uint64_t before) {
        spanFrom = spanBefore == 0 ? from : std::min(spanFrom, from);
        spanBefore = std::max(spanBefore, before);
    }
};

class MidiOutPort {
public:
    MidiOutPort();
    virtual ~MidiOutPort() = default;
    MidiOutPort(const MidiOutPort&) = delete;
    MidiOutPort& operator=(const MidiOutPort&) = delete;

    // Name shown in front of this port's error messages.
    virtual std::string Tag() const { return "MIDI OUT Sysex"; }

    // Whether the MIDI system itself could be reached. When it could not, the
    // port never opens; the number and description say why.
    virtual bool InterfaceReady() const = 0;
    virtual int InterfaceErrorNumber() const { return 0; }
    virtual std::string InterfaceErrorText() const { return {}; }

    // Output devices as the Setup window lists them, from device 0 (the
    // editor's own ports never among them).
    virtual std::vector<std::string> PortNames() const = 0;
    // Opens device `device` (0-based as listed); -1 is the system's default output.
    // False when it cannot be opened; the port stays closed.
    virtual bool Open(int device) = 0;
    // Opens the device listed under its whole name `name` now, wherever the
    // list has it by then; false (closed) when it is not listed.
    virtual bool OpenNamed(const std::string& name);
    virtual void Close() = 0;
    // Closes the port for good (the user released the ports): on JACK the
    // port itself goes, which Close leaves for a device that comes back.
    virtual void Release() { Close(); }
    virtual bool IsOpen() const = 0;
    // The device the default output (Open(-1)) went to, as listed; "" when it
    // is not open that way or went to no device of the list.
    virtual std::string DefaultDevice() const { return {}; }
    // The device the user chose for the output, as listed ("" or the
    // default output: none). Where one is chosen, only a connection of the
    // output to that device's own port reaches the instrument, whatever the
    // port stands in on while it is missing; a port of the editor's own
    // reaches it only where none is chosen, by what is connected to it. What
    // reaches no instrument is refused (NoInstrumentText). It holds until
    // changed, across opening and closing.
    virtual void SetInstrument(const std::string&) {}
    // JACK's ports are offered too from now on (the editor's JACK client
    // opened), or no more (the client closed: a port open on JACK went with
    // it). Ports without JACK ignore it.
    virtual void UseJack(bool) {}
    // How far what was written has come to the device the port is open on,
    // or was until it closed (bytes that went elsewhere, to a monitor or a
    // recorder, count for nothing); nothing when the port cannot tell (it
    // hands everything on as it takes it, or it was opened on no device).
    // It only reads: it tells what the last ConfirmArrival found.
    virtual std::optional<OutArrival> Arrival() const { return std::nullopt; }
    // Looks at how far what was written has come (on JACK: the output's
    // connection to its device, as JACK's news tell it, and what came to its
    // time since), for Arrival to tell. Whoever reads Arrival calls it once
    // per look at the ports and once per tick of its timer, never per read.
    virtual void ConfirmArrival() {}
    // Returns once what was written has been handed on to the device (or
    // `limit` has passed): before a close, so that the last messages are not
    // dropped with the port. A port that hands everything on as it takes it
    // returns at once; on JACK the server's cycles hand it on.
    virtual void WaitHandedOn(std::chrono::milliseconds) {}

    // One channel message: program change and channel pressure travel as two
    // bytes, every other channel message as three (see ShortMessageBytes).
    // Returns its id in the outgoing queue (0: not a channel message).
    OutId SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // One whole system-exclusive message, F0 to F7 (it may leave in pieces).
    OutId SendSysex(const Bytes& message);

    // The queue the messages wait in: progress, completion notices, cancel.
    OutQueue& Outgoing() { return queue_; }
    const OutQueue& Outgoing() const { return queue_; }

    // Error event of the port while it is in use: gets the text to show
    // (the port's Tag, a line break and the description).
    void SetErrorHandler(std::function<void(const std::string&)> handler) { onError_ = std::move(handler); }

protected:
    // Hands bytes to the MIDI system at once: a channel message, a real-time
    // byte, or a piece of a system-exclusive message (see OutQueue).
    virtual WireResult Write(const Bytes& bytes) = 0;

    void ReportError(const std::string& description) const {
        if (onError_) onError_(Tag() + "\n" + description);
    }

private:
    std::function<void(const std::string&)> onError_;
    OutQueue queue_;
};

// The bytes a channel message takes on the wire: C0..DF carry one data byte,
// the other channel messages two; a data byte above 7Fh goes as 7Fh. A status
// outside 80h..EFh gives nothing.
Bytes ShortMessageBytes(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

// Texts of the port routines.
std::string PortFailureText(const std::string& tag);  // tag, line break, "Interface could not be set!"
std::string InterfaceFailureText(int number, const std::string& description);

// Opens the output as `OpenMidiOut` does: listIndex is the Setup window's entry
// (0 = the default output, k = device k - 1). On failure shows the port's own
// message and returns false.
bool OpenMidiOut(MidiOutPort& port, int listIndex, const ShowMessageFn& showMessage);
// The same for the entry chosen by its whole name (DefaultOutputName: the
// default output); an empty name takes `listIndex`.
bool OpenMidiOut(MidiOutPort& port, const std::string& name, int listIndex, const ShowMessageFn& showMessage);
// Gives up what still waits to go out (a message cut short is closed with F7)
// and closes the port. Returns the notices of what was given up.
std::vector<OutDone> CloseMidiOut(MidiOutPort& port);

// Opens the ports from the settings with OFF-LINE Editing raised meanwhile.
// A port that fails reports its own message and the program goes back on line;
// when the MIDI system itself cannot be reached, the program stays off-line
// and the user is told why. Returns whether the output is open.
bool OpenMidiPorts(AppState& state, MidiOutPort& out, int outListIndex, const ShowMessageFn& showMessage);
void CloseMidiPorts(MidiOutPort& out);

}  // namespace velmoray

#pragma once
// The editor's MIDI output: everything it sends to the instrument leaves through
// one MidiOutPort. The instrument input and the extra keyboard get a port kind of
// their own; the output never depends on them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

struct AppState;

// Shows a modal message to the user (the shell's message box).
using ShowMessageFn = std::function<void(const std::string& text)>;

class MidiOutPort {
public:
    virtual ~MidiOutPort() = default;

    // Name shown in front of this port's error messages.
    virtual std::string Tag() const { return "MIDI OUT Sysex"; }

    // Whether the MIDI system itself could be reached. When it could not, the
    // port never opens; the number and description say why.
    virtual bool InterfaceReady() const = 0;
    virtual int InterfaceErrorNumber() const { return 0; }
    virtual std::string InterfaceErrorText() const { return {}; }

    // Output devices as the Setup window lists them, from device 0.
    virtual std::vector<std::string> PortNames() const = 0;
    // Opens device `device` (0-based as listed); -1 is the system's default output.
    // False when it cannot be opened; the port stays closed.
    virtual bool Open(int device) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // One channel message: program change and channel pressure travel as two
    // bytes, every other channel message as three (see ShortMessageBytes).
    virtual void SendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    // One whole system-exclusive message, F0 to F7.
    virtual void SendSysex(const Bytes& message) = 0;

    // Error event of the port while it is in use: gets the text to show
    // (the port's Tag, a line break and the description).
    void SetErrorHandler(std::function<void(const std::string&)> handler) { onError_ = std::move(handler); }

protected:
    void ReportError(const std::string& description) const {
        if (onError_) onError_(Tag() + "\n" + description);
    }

private:
    std::function<void(const std::string&)> onError_;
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
void CloseMidiOut(MidiOutPort& port);

// Opens the ports from the settings with OFF-LINE Editing raised meanwhile.
// A port that fails reports its own message and the program goes back on line;
// when the MIDI system itself cannot be reached, the program stays off-line
// and the user is told why. Returns whether the output is open.
bool OpenMidiPorts(AppState& state, MidiOutPort& out, int outListIndex, const ShowMessageFn& showMessage);
void CloseMidiPorts(MidiOutPort& out);

}  // namespace velmoray

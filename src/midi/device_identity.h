#pragma once
// The MIDI Setup window's exchanges with the instrument, without the window:
// reading the instrument's identity reply (its global channel, system number
// and OS version), the communication test (a mode request whose mode-data
// answer must come within half a second), the fall-back of a saved port that
// the device lists no longer hold, and the texts the window shows for them.

#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

class MIDI_Transmit;

// What a universal identity reply F0 7E 0g 06 02 .. F7 says (positions from 1).
struct DeviceIdentity {
    bool Korg = false;    // byte 6 is 42h
    bool Karma = false;   // and byte 7 is 5Dh
    int Channel = -1;     // byte 3, the instrument's global channel (-1: none usable)
    int SystemNumber = 0; // byte 11
    int Version = 0;      // byte 13, the instrument's OS version
};

// The OS version the editor is made for; any other gets a warning.
inline constexpr int SupportedOsVersion = 2;

DeviceIdentity ReadDeviceIdentity(const Bytes& reply);
// The Setup window's caption after a reply: "KORG KARMA  / System No.1 / Version 2",
// "KORG" for another Korg instrument, "Device Unknown" for any other maker.
std::string IdentityCaption(const DeviceIdentity& id);
// The three-line warning for an OS version the editor is not made for.
std::string OsWarningText(int version, const std::string& webAddress, const std::string& supportAddress);

// The caption while the instrument is asked who it is.
inline constexpr const char* SetupCaption = " Midi Setup ";
inline constexpr const char* PollingCaption = "Midi Setup";
// A caption beginning so means the instrument was identified.
inline constexpr const char* IdentifiedCaptionStart = "KORG KAR";

// Texts of the communication test.
inline constexpr const char* NoCommunicationText =
    "There is NO MIDI COMMUNICATION\n1).Check if you selected right Midi IN/OUT interface Karma is ON \n"
    "2).Check cables.\n";
inline constexpr const char* ExclusiveFilterText =
    "Check: Exclusive Filter settings:\nPress GLOBAL > MENU > F2 (MIDI) > F8 (OPEN)\n"
    "Make sure Midi Filter EXCLUSIVE is checked!\n";
inline constexpr const char* WriteGlobalText =
    "Use F8 (UTITITY) to WRITE GLOBAL SETTINGS.\nNote: If you use PRELOAD PCG \n"
    "Filter EXCLUSIVE setting may be reset to OFF.\n";
inline constexpr const char* CommunicationOkText = "MIDI COMMUNICATION AND GLOBAL SETTINGS OK!";

// The communication test ("TEST"): a two-state exchange. Start marks a test in
// progress ("EF") and sends the mode request; the instrument's mode data turns
// the mark to "OK"; half a second later Finish reads and clears it.
class CommunicationTest {
public:
    // The time the instrument has to answer.
    static constexpr int AnswerMs = 500;

    enum class Outcome {
        None,    // no test was running
        Ok,      // the mode data came
        Silent,  // nothing came: the exclusive filter is probably off
    };

    // Sends the mode request (H 12 F7) when the instrument was identified and
    // returns true; otherwise sends nothing and returns false.
    bool Start(bool identified, MIDI_Transmit& transmit);
    // Mode data (42h) arrived.
    void ModeDataArrived() { Tag = "OK"; }
    // The timer: what the test found; the mark is cleared.
    Outcome Finish();
    // The messages to show for an outcome, one box each, in order.
    static std::vector<std::string> Messages(Outcome outcome);

    std::string Tag;  // "EF" while a test runs, "OK" once the answer came
};

// A saved device index checked against a device list.
struct PortFallback {
    int Index = 0;        // the index to select and store
    std::string Message;  // what to tell the user ("" when the saved index was fine)
};
// `kind` is "IN" or "OUT". A saved index inside the list stays; one outside
// falls back to entry 0 with the message "MIDI <kind> Sysex", a line break and
// "Midi <kind> Interface not set! Default to " followed by entry 0's name. An
// empty list (no MIDI system) keeps the saved index and says nothing: the port
// opening tells what is wrong.
PortFallback CheckSavedPort(const std::vector<std::string>& list, int saved, const std::string& kind);

// The output list's entry 0: the system's default output (the first port, or
// a port of the editor's own when there is none).
inline constexpr const char* DefaultOutputName = "Default MIDI Output";

}  // namespace velmoray

#include <gtest/gtest.h>

#include "core/app_state.h"
#include "midi/alsa_seq_out.h"
#include "midi/loopback_midi.h"
#include "midi/rtmidi_common.h"
#include "midi/system_midi_out.h"

using namespace velmoray;

namespace {

struct PortMessages {
    std::vector<std::string> shown;
    ShowMessageFn fn() {
        return [this](const std::string& t) { shown.push_back(t); };
    }
};

}  // namespace

TEST(Ports, OpeningTheOutputTakesTheProgramOnLine) {
    AppState state;
    LoopbackMidi port;
    PortMessages msg;
    EXPECT_TRUE(OpenMidiPorts(state, port, 0, msg.fn()));  // entry 0: the default output
    EXPECT_TRUE(port.IsOpen());
    EXPECT_FALSE(state.OffLineEditing);
    EXPECT_TRUE(msg.shown.empty());
}

TEST(Ports, APortThatFailsSaysSoAndTheProgramGoesOnLine) {
    AppState state;
    LoopbackMidi port;
    port.RefuseOpen = true;
    PortMessages msg;
    EXPECT_FALSE(OpenMidiPorts(state, port, 1, msg.fn()));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(state.OffLineEditing);
    EXPECT_EQ(msg.shown, std::vector<std::string>{"MIDI OUT Sysex\nInterface could not be set!"});
}

TEST(Ports, NoMidiSystemLeavesTheProgramOffLine) {
    AppState state;
    LoopbackMidi port;
    port.Ready = false;
    PortMessages msg;
    EXPECT_FALSE(OpenMidiPorts(state, port, 1, msg.fn()));
    EXPECT_TRUE(state.OffLineEditing);
    EXPECT_EQ(msg.shown, std::vector<std::string>{"Midi Interface could not be set!\nError # 8\rloopback switched off\n"
                                                  "Midi Interface is not setup or available at this time"});
}

TEST(Ports, ErrorEventShowsTheTagAndTheDescription) {
    LoopbackMidi port;
    std::string shown;
    port.SetErrorHandler([&](const std::string& t) { shown = t; });
    port.RaiseError("device unplugged");
    EXPECT_EQ(shown, "MIDI OUT Sysex\ndevice unplugged");
}

TEST(Ports, ClosedOutputDropsWhatItIsGiven) {
    LoopbackMidi port;
    port.Close();
    port.SendShort(0x90, 60, 100);
    port.SendSysex(Bytes::fromHex("F0 7E 7F 06 01 F7"));
    EXPECT_TRUE(port.Sent.empty());
}

// On a machine without an ALSA sequencer (as the build machines are) the port is
// still built, says why it cannot work, and leaves the program off-line.
TEST(Ports, WithoutAlsaTheOutputFailsCleanly) {
    SystemMidiOut port;  // ALSA alone, as the editor has it without a JACK server
    if (port.InterfaceReady()) {
        // A machine with ALSA: listing works and the default output opens.
        (void)port.PortNames();
        GTEST_SKIP() << "an ALSA sequencer is present here";
    }
    EXPECT_FALSE(port.InterfaceErrorText().empty());
    EXPECT_TRUE(port.PortNames().empty());
    EXPECT_FALSE(port.Open(-1));
    EXPECT_FALSE(port.IsOpen());
    port.SendShort(0x90, 60, 100);  // no crash, nothing happens
    port.SendSysex(Bytes::fromHex("F0 7E 7F 06 01 F7"));

    AppState state;
    PortMessages msg;
    EXPECT_FALSE(OpenMidiPorts(state, port, 0, msg.fn()));
    EXPECT_TRUE(state.OffLineEditing);
    ASSERT_EQ(msg.shown.size(), 1u);
    EXPECT_EQ(msg.shown[0].rfind("Midi Interface could not be set!\nError # ", 0), 0u);
    EXPECT_NE(msg.shown[0].find(port.InterfaceErrorText()), std::string::npos);
}

TEST(Ports, ShortMessagesTakeTheirLengthOnTheWire) {
    EXPECT_EQ(ShortMessageBytes(0x80, 60, 0), (Bytes{0x80, 60, 0}));
    EXPECT_EQ(ShortMessageBytes(0xCF, 3, 9), (Bytes{0xCF, 3}));
    EXPECT_EQ(ShortMessageBytes(0xD0, 200, 9), (Bytes{0xD0, 127}));
    EXPECT_EQ(ShortMessageBytes(0xB0, 7, 0xFF), (Bytes{0xB0, 7, 127}));
    EXPECT_TRUE(ShortMessageBytes(0x7F, 1, 1).empty());
    EXPECT_TRUE(ShortMessageBytes(0xF0, 1, 1).empty());
}

// The editor's own devices, as RtMidi names them on ALSA ("client:port n:m")
// and on JACK ("client:port", JACK numbering clients of one name), are known by
// their client; everything else is another program's.
TEST(OwnPorts, TheEditorsClientsAreKnownByName) {
    const struct {
        const char* device;
        bool own;
    } cases[] = {
        {"Velmoray:MIDI IN Sysex 129:0", true},
        {"Velmoray:MIDI IN Sysex", true},
        {"Velmoray-02:MIDI IN Sysex", true},
        {"Velmoray-13:Velmoray out", true},
        {"Velmoray probe:x", false},
        {"Velmoray-:x", false},
        {"Velmoray-2b:x", false},
        {"VelmorayX:in", false},
        {"fakekarma:in", false},
        {"fakekarma:Velmoray", false},
        {"Midi Through:Midi Through Port-0 14:0", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsOwnPort(c.device, "Velmoray"), c.own) << c.device;
}

// Who reads from an ALSA port of the editor's decides whether what it sends
// reaches the instrument: where the user chose no device, any reader (one the
// user subscribed to a port of the editor's own); where one is chosen, that
// device alone, whatever else reads.
TEST(AlsaPorts, OnlyTheChosenDeviceOrAnyReaderWhereNoneIsChosenReachesTheInstrument) {
    const std::string karma = "KARMA:KARMA MIDI 1 24:0";
    const struct {
        const char* what;
        std::vector<std::string> readers;  // "client:port"
        std::optional<std::string> chosen;
        bool reaches;
    } rows[] = {
        {"none chosen, nobody reads", {}, std::nullopt, false},
        {"none chosen, a monitor reads", {"128:0"}, std::nullopt, true},
        {"the instrument chosen, a monitor alone reads", {"128:0"}, karma, false},
        {"the instrument chosen, nobody reads", {}, karma, false},
        {"the instrument chosen and reading, beside a monitor", {"128:0", "24:0"}, karma, true},
        {"the instrument chosen, a port of another client with the same number reads", {"4:0", "24:1"}, karma, false},
        {"an instrument chosen on JACK", {"24:0"}, std::string(), false},
    };
    for (const auto& row : rows) EXPECT_EQ(ReachesInstrument(row.readers, row.chosen), row.reaches) << row.what;
}

/*
 * Checks three pieces of the editor's MIDI set-up against fixed bytes and texts. Identity replies
 * are built by hand and read back as caption, channel and version. Saved port numbers are held
 * against lists of port names. The communication test runs on an instrument rig, where the order
 * matters: a start, perhaps an arrival, then a finish that gives the outcome.
 */
#include <gtest/gtest.h>

#include "midi/device_identity.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// Positions count from 1: the channel is byte 3, maker 6, model 7, system 11 and version 13 of 15
// bytes. Each argument is cut to one byte and not checked, so a case can carry a channel no
// instrument has.
Bytes Reply(int channel, int maker, int model, int system, int version) {
    return Bytes{0xF0, 0x7E, static_cast<std::uint8_t>(channel), 0x06, 0x02, static_cast<std::uint8_t>(maker),
                 static_cast<std::uint8_t>(model), 0x00, 0x00, 0x00, static_cast<std::uint8_t>(system), 0x00,
                 static_cast<std::uint8_t>(version), 0x00, 0xF7};
}

}  // namespace

TEST(DeviceIdentity, TheReplyNamesTheInstrumentItsChannelAndItsOs) {
    struct Case {
        Bytes reply;
        std::string caption;
        int channel;
        int version;
    };
    // Version stays 0 unless maker and model both match. The channel is judged apart from them:
    // 0x20 gives -1 while the caption and version 2 are still read.
    const std::vector<Case> cases = {
        {Reply(2, 0x42, 0x5D, 1, 2), "KORG KARMA  / System No.1 / Version 2", 2, 2},
        {Reply(15, 0x42, 0x5D, 3, 1), "KORG KARMA  / System No.3 / Version 1", 15, 1},
        {Reply(2, 0x42, 0x50, 1, 2), "KORG", -1, 0},       // another Korg instrument
        {Reply(2, 0x41, 0x5D, 1, 2), "Device Unknown", -1, 0},
        {Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x43, 0xF7}, "Device Unknown", -1, 0},  // short, another maker
        {Reply(0x20, 0x42, 0x5D, 1, 2), "KORG KARMA  / System No.1 / Version 2", -1, 2},  // no channel 0..15
    };
    for (const Case& c : cases) {
        const DeviceIdentity id = ReadDeviceIdentity(c.reply);
        EXPECT_EQ(IdentityCaption(id), c.caption);
        EXPECT_EQ(id.Channel, c.channel) << c.caption;
        EXPECT_EQ(id.Version, c.version) << c.caption;
    }
    EXPECT_EQ(OsWarningText(1, "www.example.org", "support@example.org"),
              "The KarmaQuorvane will not work properly with Karma OS 1\n"
              "Visit www.example.org to get the latest Karma OS upgrade\n or contact support@example.org");
}

TEST(DeviceIdentity, SavedPortsOutsideTheListFallBackToTheFirstEntry) {
    // Four entries make 0 to 3 the valid choices, so 3 is the last one kept and 5 falls back.
    const std::vector<std::string> outs{DefaultOutputName, "Out 1", "Out 2", "Out 3"};
    EXPECT_EQ(CheckSavedPort(outs, 3, "OUT").Index, 3);
    EXPECT_TRUE(CheckSavedPort(outs, 3, "OUT").Message.empty());
    const PortFallback out = CheckSavedPort(outs, 5, "OUT");
    EXPECT_EQ(out.Index, 0);
    EXPECT_EQ(out.Message, "MIDI OUT Sysex\nMidi OUT Interface not set! Default to Default MIDI Output");
    const PortFallback in = CheckSavedPort({"In A"}, -1, "IN");
    EXPECT_EQ(in.Index, 0);
    EXPECT_EQ(in.Message, "MIDI IN Sysex\nMidi IN Interface not set! Default to In A");
    // Without any device the saved choice is kept for the next start.
    const PortFallback none = CheckSavedPort({}, 4, "IN");
    EXPECT_EQ(none.Index, 4);
    EXPECT_TRUE(none.Message.empty());
}

TEST(CommunicationTestExchange, AnsweredSilentOrRefused) {
    InstrumentRig rig;
    rig.app.GlobalChannel = 3;
    CommunicationTest test;

    EXPECT_FALSE(test.Start(false, rig.tx));  // not identified: nothing is sent
    EXPECT_TRUE(rig.karma.Heard.empty());
    EXPECT_EQ(test.Finish(), CommunicationTest::Outcome::None);

    ASSERT_TRUE(test.Start(true, rig.tx));
    ASSERT_EQ(rig.karma.Heard.size(), 1u);
    // The third byte is 0x30 plus the global channel, here 3.
    EXPECT_EQ(rig.karma.Heard[0], (Bytes{0xF0, 0x42, 0x33, 0x5D, 0x12, 0xF7}));
    EXPECT_EQ(test.Tag, "EF");
    // The arrival is reported by hand; the rig is not pumped, so nothing the fake sent back plays
    // a part.
    test.ModeDataArrived();
    EXPECT_EQ(test.Finish(), CommunicationTest::Outcome::Ok);
    EXPECT_TRUE(test.Tag.empty());

    // Started again after an Ok with no arrival this time: the earlier arrival must not count for
    // this run.
    test.Start(true, rig.tx);
    const CommunicationTest::Outcome silent = test.Finish();
    EXPECT_EQ(silent, CommunicationTest::Outcome::Silent);
    EXPECT_EQ(CommunicationTest::Messages(silent),
              (std::vector<std::string>{ExclusiveFilterText, WriteGlobalText}));
    EXPECT_EQ(CommunicationTest::Messages(CommunicationTest::Outcome::Ok),
              (std::vector<std::string>{"MIDI COMMUNICATION AND GLOBAL SETTINGS OK!"}));
}

// Whatever the arguments, no message leaves with a data byte of 80h or more:
// every builder and every sender is driven with random arguments, in range and
// far outside it, and every byte that reaches the port is checked.

#include <gtest/gtest.h>

#include <random>

#include "core/model.h"
#include "transmit_fixture.h"

using namespace velmoray;
using velmoray::testing::TransmitRig;

namespace {

// One seeded generator feeds every draw, so the same build repeats a failing run. The order of
// several draws within one call is left open by the language, so another compiler may give the
// same numbers to different parameters.
class Args {
public:
    explicit Args(unsigned seed) : rng_(seed) {}

    // Mostly the edges and the values callers use, sometimes anything at all.
    int Int() {
        static const int edges[] = {-32768, -8193, -8192, -129, -128, -1, 0, 1, 5, 6, 7, 20, 21, 28, 29,
                                    63,     64,    100,   127,  128,  129, 162, 255, 256, 1189, 1190,
                                    1509,   1510,  8191,  8192, 16383, 16384, 32767};
        // One draw in four takes an edge and one in four a small number; 2 and 3 both fall to the
        // default, so half of the draws span -40000 to 40000.
        switch (Pick(4)) {
        case 0: return edges[Pick(sizeof edges / sizeof edges[0])];
        // Pick is unsigned, so the cast comes before the subtraction: a draw of 0 gives -5 and one
        // of 139 gives 134, with no wrap on the way.
        case 1: return static_cast<int>(Pick(140)) - 5;
        default: return std::uniform_int_distribution<int>(-40000, 40000)(rng_);
        }
    }
    // Lengths include zero and neighbours one byte apart, such as 811, 812 and 813. Contents run
    // from 0 to 255, so about half of the bytes would show as high if a builder copied them
    // unencoded.
    Bytes Record() {
        static const std::size_t sizes[] = {0,   811, 812,  813,  875,  876,  877,
                                            849, 850, 1023, 1024, 2809, 4112, 4111};
        Bytes r(sizes[Pick(sizeof sizes / sizeof sizes[0])]);
        for (std::size_t i = 1; i <= r.size(); ++i) r.set(i, static_cast<int>(Pick(256)));
        return r;
    }
    // Returns 0 to n - 1, both ends included. n must be at least 1: with 0 the subtraction wraps
    // and any unsigned number could come out.
    unsigned Pick(std::size_t n) { return std::uniform_int_distribution<unsigned>(0, unsigned(n - 1))(rng_); }

private:
    std::mt19937 rng_;
};

::testing::AssertionResult CleanOrEmpty(const Bytes& m) {
    // An empty result passes because it holds no byte to send: a builder may refuse its arguments,
    // but may not return an unclean message.
    if (m.empty() || IsCleanSysex(m)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "unclean message " << m.hex(20);
}

::testing::AssertionResult CleanOnWire(const Bytes& m) {
    if (m.at(1) == 0xF0) return CleanOrEmpty(m);
    // What does not start with F0 must be a channel message: status 80h to EFh with one or two
    // data bytes. A lone F8h fails here.
    const bool channel = m.at(1) >= 0x80 && m.at(1) <= 0xEF && (m.size() == 2 || m.size() == 3);
    bool data = true;
    for (std::size_t i = 2; i <= m.size(); ++i) data = data && m.at(i) < 0x80;
    if (channel && data) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bad channel message " << m.hex();
}

::testing::AssertionResult SevenBit(const Bytes& body) {
    for (std::uint8_t b : body)
        if (b >= 0x80) return ::testing::AssertionFailure() << "body " << body.hex();
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(NoHighBytes, EveryBuilderWithRandomArguments) {
    Args a(20261214);
    for (int round = 0; round < 3000; ++round) {
        Bytes header{0xF0, 0x42, static_cast<std::uint8_t>(0x30 + a.Pick(16)), 0x5D};
        EXPECT_TRUE(CleanOrEmpty(BuildParChange(header, a.Int(), a.Int(), a.Int(), a.Int())));
        EXPECT_TRUE(CleanOrEmpty(BuildParChangeSplit(header, a.Int(), a.Int(), a.Int(), a.Int(), a.Int())));
        EXPECT_TRUE(CleanOrEmpty(BuildDrumParChange(header, a.Int(), a.Int(), a.Int(), a.Int())));
        EXPECT_TRUE(CleanOrEmpty(BuildRequest(header, a.Pick(2) ? a.Int() : 269, a.Int(), a.Int())));
        static const int codes[] = {13, 14, 16, 25, 28, 29, 58, 269};
        // Random codes seldom hit this list, so a second request draws from it and tries the other
        // two arguments with listed codes. The 8 must match the list's length.
        EXPECT_TRUE(CleanOrEmpty(BuildRequest(header, codes[a.Pick(8)], a.Int(), a.Int())));
        EXPECT_TRUE(CleanOrEmpty(BuildModeChange(header, a.Int())));
        EXPECT_TRUE(CleanOrEmpty(BuildProgramDump(header, a.Record())));
        EXPECT_TRUE(CleanOrEmpty(BuildCombiDump(header, a.Record())));
        EXPECT_TRUE(CleanOrEmpty(BuildGlobalDump(header, a.Record())));
        EXPECT_TRUE(CleanOrEmpty(BuildDrumKitDump(header, a.Record(), a.Int())));
        EXPECT_TRUE(CleanOrEmpty(BuildGEDump(header, a.Record(), a.Int())));
        EXPECT_TRUE(CleanOrEmpty(BuildProgramToSlot(header, a.Record(), a.Int(), a.Int())));
        EXPECT_TRUE(CleanOrEmpty(BuildCombiToSlot(header, a.Record(), a.Int(), a.Int())));
        // These are structs, not Bytes, so the fields are checked one by one, negative values
        // included. An empty list passes.
        for (const ShortMsg& m : PrgSelectMessages(a.Int(), a.Int(), a.Int(), a.Int()))
            EXPECT_TRUE(m.data1 >= 0 && m.data1 < 128 && m.data2 >= 0 && m.data2 < 128 && m.status < 0xF0);
        for (const ShortMsg& m : CmbSelectMessages(a.Int(), a.Int(), a.Int(), a.Int()))
            EXPECT_TRUE(m.data1 >= 0 && m.data1 < 128 && m.data2 >= 0 && m.data2 < 128 && m.status < 0xF0);
    }
}

TEST(NoHighBytes, EverySenderWithRandomArguments) {
    Args a(7);
    TransmitRig rig;
    MIDI_Transmit& t = rig.tx;
    std::vector<Bytes> parked;
    for (int round = 0; round < 3000; ++round) {
        // Drawn afresh before each send, so a sender is tried under different modes, sound types
        // and channels, and whatever an earlier send left in these fields is overwritten.
        rig.state.CurrentMode = static_cast<int>(a.Pick(9));
        rig.state.IsMossProgram = a.Pick(2);
        rig.state.GlobalChannel = static_cast<int>(a.Pick(16));
        t.BulkTransmitOn = a.Pick(4) == 0;
        t.BankMap = a.Int();
        // Numbers 0 to 25 have a case and 26 falls to the default. Adding a case 26 without
        // raising the 27 would leave the default undrawn.
        switch (a.Pick(27)) {
        case 0: t.SendPrgPar(a.Int(), a.Int(), a.Int(), a.Int()); break;
        case 1: t.SendCmbPar(a.Int(), a.Int(), a.Int(), a.Int()); break;
        case 2: t.SendFxPar(a.Int(), a.Int(), a.Int(), a.Int()); break;
        case 3: t.SendParChange(a.Int(), a.Int(), a.Int(), a.Int(), a.Int()); break;
        case 4: t.SendDrumParChange(a.Int(), a.Int(), a.Int(), a.Int()); break;
        case 5: t.SendEQPar(a.Int(), a.Int()); break;
        case 6: t.SendMFXCommonPar(a.Int(), a.Int()); break;
        case 7: t.SendMFXSlotPar(a.Int(), a.Int(), a.Int()); break;
        case 8: t.SendMFXPar(a.Int(), a.Int(), a.Int()); break;
        case 9: t.SendMFXType(a.Int(), a.Int()); break;
        case 10: t.SendIFXRouting(a.Int(), a.Int(), a.Int()); break;
        case 11: t.SendProgramDump(a.Record()); break;
        case 12: t.SendCombiDump(a.Record()); break;
        case 13: t.SendGlobalDump(a.Record()); break;
        case 14: t.SendProgramToSlot(a.Record(), a.Int(), a.Int(), a.Pick(2)); break;
        case 15: t.SendCombiToSlot(a.Record(), a.Int(), a.Int(), a.Pick(2)); break;
        case 16: t.SendDrumKitDump(a.Record(), a.Int(), a.Pick(2)); break;
        case 17: t.SendGEDump(a.Record(), a.Int(), a.Pick(2)); break;
        case 18: t.RequestDump(a.Int(), a.Int(), a.Int()); break;
        case 19: t.SendModeChange(a.Int()); break;
        case 20: t.SendPrgSelect(a.Int(), a.Int(), a.Int()); break;
        case 21: t.SendExbPrgSelect(a.Int(), a.Int(), a.Int()); break;
        case 22: t.SendCmbSelect(a.Int(), a.Int(), a.Int()); break;
        case 23: t.SendIntCmbSelect(a.Int(), a.Int(), a.Int()); break;
        case 24: t.SendShortMsg(a.Int(), a.Int(), a.Int()); break;
        // Case 24 seldom draws a channel status, so this one keeps to 80h to EFh and puts the
        // strain on the two data values.
        case 25: t.SendShortMsg(0x80 + static_cast<int>(a.Pick(0x70)), a.Int(), a.Int()); break;
        default: {
            // Up to 19 raw bytes go between a proper F0 and F7. Each is 80h or more about half the
            // time, so of messages with three raw bytes only one in eight has no high byte inside.
            Bytes raw = a.Record().mid(1, a.Pick(20));
            t.SendSysex(Bytes{0xF0} + raw + Bytes{0xF7});
        }
        }
        parked.push_back(t.ParkedMessage);
    }
    // Without this, the loop over Sent could pass by checking nothing.
    ASSERT_FALSE(rig.port.Sent.empty());
    for (const Bytes& m : rig.port.Sent) EXPECT_TRUE(CleanOnWire(m));
    for (const Bytes& m : parked) EXPECT_TRUE(CleanOrEmpty(m));
    for (const Bytes& m : rig.road.Received) EXPECT_TRUE(CleanOrEmpty(m));
    for (const Bytes& b : rig.road.ParChanges) EXPECT_TRUE(SevenBit(b));
    for (const Bytes& b : rig.road.DrumChanges) EXPECT_TRUE(SevenBit(b));
}

// Parameter numbers and values come back out of the message as they went in.
TEST(NoHighBytes, AddressAndValueSurviveTheSplit) {
    Args a(99);
    const Bytes h{0xF0, 0x42, 0x30, 0x5D};
    for (int round = 0; round < 2000; ++round) {
        const int parameter = static_cast<int>(a.Pick(MaxParameterNumber + 1));
        const int value = static_cast<int>(a.Pick(8192 + 16384)) - 8192;
        const Bytes body = ParChangeBody(BuildParChange(h, ModeCombiEdit, 20, parameter, value));
        // Fatal, because the lines below read up to byte 7. The parameter sits in bytes 4 and 5,
        // high part first: 300 travels as 2 and 44.
        ASSERT_EQ(body.size(), 7u);
        EXPECT_EQ(body.at(4) * 128 + body.at(5), parameter);
        const int carried = body.at(6) * 128 + body.at(7);
        // Two data bytes hold a value only modulo 16384: -1 travels as 127 and 127, which reads
        // back as 16383, and the difference of 16384 leaves remainder 0. The value 16383 travels
        // as the same two bytes.
        EXPECT_EQ(((carried - value) % 16384 + 16384) % 16384, 0) << value;
    }
}

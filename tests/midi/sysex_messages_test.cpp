/*
 * Compares System Exclusive messages byte for byte with hand-written ones and checks that bad
 * input yields an empty Bytes. The builders take a four-byte header plus numbers or a record.
 * Numbers are split into 7-bit halves and records are packed to 7 bits, so DeCodeKorgData turns a
 * payload back into its record for comparison. Positions in Bytes count from 1, which makes byte 5
 * the function code and at(size()) the closing F7.
 */
#include <gtest/gtest.h>

#include "core/korg7bit.h"
#include "core/model.h"
#include "midi/sysex_messages.h"

using namespace velmoray;

namespace {

// The low nibble of the third byte, 30h, is the global channel, here 0.
const Bytes H0 = Bytes::fromHex("F0 42 30 5D");

// A record whose bytes use all eight bits, so that packing matters.
Bytes Record(std::size_t n) {
    Bytes r(n);
    // Positions start at 1, so i = 1 stores 48 and i = 4 stores 159 (9Fh), the first with its top
    // bit set. As 37 is odd, 256 bytes in a row hold 256 different values.
    for (std::size_t i = 1; i <= n; ++i) r.set(i, static_cast<int>((i * 37 + 11) & 0xFF));
    return r;
}

}  // namespace

TEST(ValueSplit, FloorDivisionGivesFourteenBitTwosComplement) {
    // The msb is the value divided by 128 and rounded down, kept to 7 bits; the lsb is the rest.
    // 300 gives 2 and 44 (2Ch); -129 gives -2 and 127, sent as 7E 7F. Both 16383 and -1 come out
    // as 7F 7F, so the two bytes alone do not tell which was meant.
    struct Case { int value; int msb, lsb; };
    const Case cases[] = {
        {0, 0x00, 0x00},    {1, 0x00, 0x01},    {127, 0x00, 0x7F}, {128, 0x01, 0x00},  {300, 0x02, 0x2C},
        {8191, 0x3F, 0x7F}, {16383, 0x7F, 0x7F}, {-1, 0x7F, 0x7F},  {-128, 0x7F, 0x00}, {-129, 0x7E, 0x7F},
        {-8192, 0x40, 0x00},
    };
    for (const Case& c : cases) {
        const auto s = SplitValue(c.value);
        // Asserted, not expected, because the next lines dereference the optional.
        ASSERT_TRUE(s) << c.value;
        EXPECT_EQ(s->msb, c.msb) << c.value;
        EXPECT_EQ(s->lsb, c.lsb) << c.value;
    }
    // No two-byte form: a wrapped value would set the parameter to something else.
    for (int v : {-8193, 16384, 32767, -32768}) EXPECT_FALSE(SplitValue(v)) << v;
}

TEST(ParChange, ProgramEditChangeIsThirteenBytesAndShowsWithoutLeadingZeros) {
    const Bytes m = BuildParChange(H0, ModeProgramEdit, 2, 7, -1);
    // After the header come function 41h, mode 3, a zero, the 2, then 7 and -1 as two bytes
    // apiece, and F7: 4 + 1 + 1 + 1 + 1 + 2 + 2 + 1 = 13.
    EXPECT_EQ(m, Bytes::fromHex("F0 42 30 5D 41 03 00 02 00 07 7F 7F F7"));
    EXPECT_EQ(SysexHexText(m), "F0,42,30,5D,41,3,0,2,0,7,7F,7F,F7");
    // The body drops the header, the function code and the F7, so 7 of the 13 bytes remain.
    EXPECT_EQ(ParChangeBody(m), Bytes::fromHex("03 00 02 00 07 7F 7F"));
    // The global channel is the header's low nibble.
    EXPECT_EQ(BuildParChange(Bytes::fromHex("F0 42 3F 5D"), ModeCombiEdit, 20, 0, 5).at(3), 0x3F);
}

TEST(ParChange, ParametersFrom128TravelAsTwoSevenBitBytes) {
    struct Case { int parameter; int high, low; };
    const Case cases[] = {{0, 0, 0}, {127, 0, 127}, {128, 1, 0}, {162, 1, 34}, {16383, 127, 127}};
    for (const Case& c : cases) {
        const Bytes m = BuildParChange(H0, ModeProgramEdit, 29, c.parameter, 10);
        // The size is asserted first because the reads below count on bytes 9 and 10 being there.
        ASSERT_EQ(m.size(), 13u) << c.parameter;
        EXPECT_EQ(m.at(9), c.high) << c.parameter;
        EXPECT_EQ(m.at(10), c.low) << c.parameter;
        // Kit and key stand where the other message has mode, zero and group, so the parameter
        // pair sits one byte earlier, at 8 and 9.
        const Bytes d = BuildDrumParChange(H0, 3, 60, c.parameter, 10);
        ASSERT_EQ(d.size(), 12u) << c.parameter;
        EXPECT_EQ(d.at(8), c.high) << c.parameter;
        EXPECT_EQ(d.at(9), c.low) << c.parameter;
    }
}

TEST(ParChange, DrumKitChangeAndItsBody) {
    const Bytes m = BuildDrumParChange(H0, 63, 36, 5, 300);
    EXPECT_EQ(m, Bytes::fromHex("F0 42 30 5D 53 3F 24 00 05 02 2C F7"));
    EXPECT_EQ(DrumParChangeBody(m), Bytes::fromHex("3F 24 00 05 02 2C"));
}

TEST(ParChange, AddressesOutsideTheirBytesBuildNothing) {
    EXPECT_TRUE(BuildParChange(H0, 128, 2, 7, 0).empty());
    EXPECT_TRUE(BuildParChange(H0, 3, 128, 7, 0).empty());
    EXPECT_TRUE(BuildParChange(H0, 3, -1, 7, 0).empty());
    EXPECT_TRUE(BuildParChange(H0, 3, 2, 16384, 0).empty());
    EXPECT_TRUE(BuildParChange(H0, 3, 2, 7, 16384).empty());
    // This variant takes the value as two ready halves, so 128 is too large for one, while
    // SplitValue takes 128 as a whole value.
    EXPECT_TRUE(BuildParChangeSplit(H0, 3, 2, 7, 128, 0).empty());
    EXPECT_TRUE(BuildDrumParChange(H0, 64, 36, 0, 0).empty());  // ROM kits cannot be edited
    EXPECT_TRUE(BuildDrumParChange(H0, 0, 128, 0, 0).empty());
    EXPECT_TRUE(BuildParChange(Bytes::fromHex("F0 42 30"), 3, 2, 7, 0).empty());  // broken header
}

TEST(Dumps, LengthsFlagsAndPayload) {
    struct Case { const char* name; Bytes message; std::size_t length; int fn; };
    const Bytes pcm = Record(PcmProgramSize), moss = Record(MossProgramSize), cmb = Record(CombiSize);
    // A plain program dump has the header, function code, one flag byte, the packed record and F7,
    // so 935 leaves 928 for the record. The slot forms carry three bytes in place of the flag and
    // are 2 longer: 937, 1011 and 1180.
    const Case cases[] = {
        {"program", BuildProgramDump(H0, pcm), 935, 0x40},
        {"MOSS program", BuildProgramDump(H0, moss), 1009, 0x40},
        {"combination", BuildCombiDump(H0, cmb), 1178, 0x49},
        {"global", BuildGlobalDump(H0, Record(GlobalSize)), 979, 0x51},
        {"drum kit", BuildDrumKitDump(H0, Record(DrumKitSize), 9), 4709, 0x52},
        {"GE", BuildGEDump(H0, Record(GEDefSize), 1300), 9 + PackedSize(GEDefSize) + 1, 0x71},
        {"program slot", BuildProgramToSlot(H0, pcm, 0, 0), 937, 0x72},
        {"MOSS program slot", BuildProgramToSlot(H0, moss, 5, 127), 1011, 0x72},
        {"combination slot", BuildCombiToSlot(H0, cmb, 2, 9), 1180, 0x73},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.message.size(), c.length) << c.name;
        EXPECT_EQ(c.message.mid(1, 4), H0) << c.name;
        EXPECT_EQ(c.message.at(5), c.fn) << c.name;
        EXPECT_EQ(c.message.at(c.message.size()), 0xF7) << c.name;
    }
    const Bytes p = BuildProgramDump(H0, pcm), m = BuildProgramDump(H0, moss);
    EXPECT_EQ(p.at(6), 0x00);
    EXPECT_EQ(m.at(6), 0x01);
    // Six bytes precede the payload and F7 follows it, so it starts at 7 and is size - 7 long.
    // Leaving the F7 in would hand the decoder a byte that is not data.
    EXPECT_EQ(DeCodeKorgData(p.mid(7, p.size() - 7)), pcm);
    EXPECT_EQ(DeCodeKorgData(m.mid(7, m.size() - 7)), moss);

    const Bytes slot = BuildProgramToSlot(H0, moss, 5, 127);
    // 01 marks a MOSS program, 25h is 20h plus bank 5, and 7Fh is program 127.
    EXPECT_EQ(slot.mid(6, 3), Bytes::fromHex("01 25 7F"));
    EXPECT_EQ(DeCodeKorgData(slot.mid(9, slot.size() - 9)), moss);
    EXPECT_EQ(BuildCombiToSlot(H0, cmb, 2, 9).mid(6, 3), Bytes::fromHex("00 22 09"));

    const Bytes kit = BuildDrumKitDump(H0, Record(DrumKitSize), 9);
    EXPECT_EQ(kit.mid(6, 3), Bytes::fromHex("01 09 00"));
}

TEST(Dumps, GEDumpCarriesNumberThenAZeroThenTheRecord) {
    const Bytes ge = Record(GEDefSize);
    const Bytes m = BuildGEDump(H0, ge, 1509);  // 1509 = 11 * 128 + 101
    EXPECT_EQ(m.mid(5, 5), Bytes::fromHex("71 00 0B 65 00"));
    EXPECT_EQ(DeCodeKorgData(m.mid(10, m.size() - 10)), ge);
}

TEST(Dumps, WrongRecordsAndPlacesBuildNothing) {
    const Bytes pcm = Record(PcmProgramSize), cmb = Record(CombiSize);
    EXPECT_TRUE(BuildProgramToSlot(H0, pcm, GMBankIndex, 0).empty());  // the GM bank is read-only
    EXPECT_TRUE(BuildProgramToSlot(H0, pcm, -1, 0).empty());
    EXPECT_TRUE(BuildProgramToSlot(H0, pcm, 0, 128).empty());
    EXPECT_TRUE(BuildProgramToSlot(H0, pcm, 5, 0).empty());  // bank F keeps MOSS programs only
    // The record's size decides its kind: a MOSS record is refused for bank 4 but accepted for
    // bank 5 above.
    EXPECT_TRUE(BuildProgramToSlot(H0, Record(MossProgramSize), 4, 0).empty());
    EXPECT_TRUE(BuildCombiToSlot(H0, cmb, CmbBankCount, 0).empty());
    EXPECT_TRUE(BuildProgramDump(H0, Bytes()).empty());
    EXPECT_TRUE(BuildProgramDump(H0, Record(813)).empty());
    EXPECT_TRUE(BuildCombiDump(H0, Record(1023)).empty());
    EXPECT_TRUE(BuildGlobalDump(H0, Record(849)).empty());
    EXPECT_TRUE(BuildDrumKitDump(H0, Record(DrumKitSize), 64).empty());
    EXPECT_TRUE(BuildDrumKitDump(H0, Record(DrumKitSize - 1), 0).empty());
    EXPECT_TRUE(BuildGEDump(H0, Record(GEDefSize), FirstUserGE - 1).empty());  // ROM GEs stay
    EXPECT_TRUE(BuildGEDump(H0, Record(GEDefSize), LastUserGE + 1).empty());
}

TEST(Requests, EveryCodeAsTheInstrumentExpectsIt) {
    struct Case { int code, a, b; const char* hex; };
    // A code above 255 carries a flag in its high byte: 269 is 256 + 13 and is sent as 0D 01,
    // while 13 is sent as 0D 00. Code 28 sends bank 5 as 25h. Code 58 splits 1190 into 9 * 128 +
    // 38, sent as 09 26.
    const Case cases[] = {
        {13, 0, 0, "F0 42 30 5D 0D 00 00 00 F7"},
        {269, 0, 63, "F0 42 30 5D 0D 01 3F 00 F7"},
        {14, 0, 0, "F0 42 30 5D 0E 00 F7"},
        {16, 3, 100, "F0 42 30 5D 10 00 F7"},  // the current bank and slot are not sent
        {25, 3, 100, "F0 42 30 5D 19 00 F7"},
        {28, 5, 127, "F0 42 30 5D 1C 25 7F 00 F7"},
        {29, 2, 0, "F0 42 30 5D 1D 22 00 00 F7"},
        {58, 0, 1190, "F0 42 30 5D 3A 00 09 26 00 F7"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildRequest(H0, c.code, c.a, c.b), Bytes::fromHex(c.hex)) << c.code;

    // The hex text stays empty because the loop below tests only that no message is built.
    const Case refused[] = {{12, 0, 0, ""}, {269, 0, 64, ""}, {28, 16, 0, ""}, {28, 0, 128, ""},
                            {29, -1, 0, ""}, {58, 0, LastUserGE + 1, ""}, {58, 128, 0, ""}};
    for (const Case& c : refused) EXPECT_TRUE(BuildRequest(H0, c.code, c.a, c.b).empty()) << c.code;
}

TEST(Requests, ModeChangeModeRequestAndInquiry) {
    EXPECT_EQ(BuildModeChange(H0, ModeGlobal), Bytes::fromHex("F0 42 30 5D 4E 07 F7"));
    EXPECT_EQ(BuildModeChange(H0, ModeCombi), Bytes::fromHex("F0 42 30 5D 4E 00 F7"));
    EXPECT_TRUE(BuildModeChange(H0, 5).empty());
    EXPECT_TRUE(BuildModeChange(H0, 200).empty());
    EXPECT_EQ(BuildModeRequest(H0), Bytes::fromHex("F0 42 30 5D 12 F7"));
    // This is the universal identity request, with 7Fh addressing all devices, so it takes no
    // header.
    EXPECT_EQ(BuildDeviceInquiry(), Bytes::fromHex("F0 7E 7F 06 01 F7"));
}

TEST(StatusText, FirstFifteenBytesInHexWithoutLeadingZeros) {
    EXPECT_EQ(SysexHexText(Bytes()), "");
    EXPECT_EQ(SysexHexText(Bytes{0x00}), "0");
    EXPECT_EQ(SysexHexText(Bytes{0x0A, 0xF0}), "A,F0");
    const Bytes dump = BuildProgramDump(H0, Record(PcmProgramSize));
    const std::string text = SysexHexText(dump);
    EXPECT_EQ(std::count(text.begin(), text.end(), ','), 14);
    // rfind with position 0 matches at the start of the text only.
    EXPECT_EQ(text.rfind("F0,42,30,5D,40,0,", 0), 0u);
}

TEST(CleanSysex, RecognisesWhatMayBeSent) {
    EXPECT_TRUE(IsCleanSysex(Bytes::fromHex("F0 42 30 5D 12 F7")));
    // The inquiry begins F0 7E, so the check must not insist on the header used elsewhere.
    EXPECT_TRUE(IsCleanSysex(BuildDeviceInquiry()));
    EXPECT_FALSE(IsCleanSysex(Bytes()));
    EXPECT_FALSE(IsCleanSysex(Bytes::fromHex("F0 42 30 5D 12")));        // no end
    EXPECT_FALSE(IsCleanSysex(Bytes::fromHex("42 30 5D 12 F7")));        // no start
    // Between F0 and F7 a byte must stay below 80h, since MIDI reads a set top bit as a status
    // byte.
    EXPECT_FALSE(IsCleanSysex(Bytes::fromHex("F0 42 30 5D 41 80 F7")));  // a data byte of 80h
}

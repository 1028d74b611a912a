/*
 * Sends single parameter changes to a loaded program and checks the packed bytes, the state kept
 * beside them and the lines the views log. Pages 2 to 14 address oscillator 1, and pages 15 to 27
 * the same blocks of oscillator 2, 13 pages on. Where another module does the encoding, as for
 * effects, KARMA and MOSS, the expected result comes from calling that module on a copy. Refused
 * changes must return false and leave record and log as they were. The last two tests sweep pages
 * and parameters to show that a change stays inside its own bits or block.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/value_names.h"
#include "effects/effect_block.h"
#include "karma/karma_setters.h"
#include "midi/sysex_messages.h"
#include "moss/moss_block.h"
#include "program/program_effects.h"
#include "program/program_layout.h"
#include "program_fixture.h"

namespace velmoray::testing {
namespace {

// Starts each test with a PCM program loaded, since a change needs a block to write into, and with
// an empty log.
class UpdateTest : public ProgramTest {
protected:
    void SetUp() override {
        pcm = PatternProgram(PcmProgramSize);
        ASSERT_TRUE(Unpack(pcm));
        views.log.clear();
    }
    // Sets packed byte `pos` of the current program (through the block that holds it).
    void Poke(std::size_t pos, int value) {
        // The byte goes in by packing and unpacking the whole program, so the state kept beside
        // the blocks follows it. The log is cleared afterwards, so lines still to be checked must
        // be checked before a Poke.
        Bytes p = Pack();
        p.set(pos, value);
        ASSERT_TRUE(Unpack(p));
        views.log.clear();
    }
    Bytes pcm;
};

// One change, byte for byte in the packed program: the field takes the value
// as its code says, masked to its bits; every other bit stays.
TEST_F(UpdateTest, SingleChangesWriteTheirFieldOnly) {
    struct Case {
        const char* what;
        int page, par, high, low;
        // Counted from 1 over the whole packed program. A field of oscillator 2 lies 154 bytes
        // after its twin: 503 and 657 for the high multisample.
        std::size_t pos;
        int before, after;
        int before2 = -1, after2 = -1;  // the next byte, for two-byte fields
    };
    // First row: 3 x 128 + 8 = 392 = 0x0188. The low six bits of 0xFF become 1 and bits 6 and 7
    // stay, giving 0xC1; the next byte is 0x88 = 136. Tune -1200 arrives as 118 x 128 + 80 =
    // 15184, less 16384, and is stored in 16 bits as 0xFB50.
    const Case cases[] = {
        {"OSC 2 high multisample 392", 15, 1, 3, 8, 657, 0xFF, 0xC1, 0x00, 136},
        {"multisample 16383", 2, 1, 127, 127, 503, 0x80, 0xBF, 0x00, 0xFF},
        {"tune -1", 5, 2, 127, 127, 537, 0x00, 0xFF, 0x00, 0xFF},
        {"tune 1200", 5, 2, 9, 48, 537, 0xFF, 0x04, 0xFF, 0xB0},
        {"tune -1200", 18, 2, 118, 80, 691, 0x00, 0xFB, 0x00, 0x50},
        {"pitch EG time-mod sign -1", 1, 12, 127, 127, 502, 0x00, 0x03},
        {"pitch EG time-mod sign +1", 1, 12, 0, 1, 502, 0xFF, 0xFD},
        {"filter EG level sign +1", 9, 24, 0, 1, 608, 0xFF, 0xF7},
        {"output pan 64, byte 1 kept", 14, 0, 0, 64, 652, 0xFF, 64, -1, -1},
        {"switch 1 assign 5 keeps bits 6, 7", 0, 12, 0, 5, 483, 0xC0, 0xC5},
        {"legato written with 127", 0, 3, 0, 127, 477, 0x00, 0x08},
        {"oscillator mode written with 127", 0, 1, 0, 127, 477, 0xF0, 0xF3},
        {"bus select written with 127", 0, 7, 0, 127, 478, 0x80, 0xFF},
        {"knob 1 assign 127 keeps bit 7", 0, 18, 0, 127, 485, 0x80, 0xFF},
        {"real-time controls B", 0, 25, 0, 1, 485, 0x05, 0x85, 0x85, 0x05},
        {"real-time controls C", 0, 25, 0, 2, 485, 0x85, 0x05, 0x05, 0x85},
        {"real-time controls low bit", 0, 22, 0, 1, 485, 0x05, 0x85, 0x05, 0x05},
        {"LFO waveform 127 keeps bits 5, 6", 3, 0, 0, 127, 515, 0x60, 0x7F},
        {"LFO key sync written with 127", 17, 1, 0, 127, 679, 0x00, 0x80},
        {"LFO times 15 keeps bits 4..7", 16, 12, 0, 15, 674, 0xF0, 0xFF},
        {"portamento fingered written with 3", 5, 12, 0, 3, 547, 0x00, 0x02},
        {"amp level S with high half", 11, 0, 1, 0, 619, 0x00, 0x80},
        {"amp KT key S", 13, 0, 1, 5, 647, 0x00, 133},
        {"filter KT key U ignores the high half", 10, 0, 1, 5, 615, 0xFF, 5},
        {"amp EG attack-time sign -1", 25, 14, 127, 127, 783 + 14, 0x00, 0x03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Poke(c.pos, c.before);
        // 0 is a valid starting byte, so -1 marks a row without a second byte. Both bytes must be
        // set before the snapshot below, which makes each row independent of what earlier rows
        // left in the program.
        if (c.before2 >= 0) Poke(c.pos + 1, c.before2);
        const Bytes before = Pack();
        ASSERT_TRUE(Apply(c.page, c.par, c.high, c.low));
        Bytes expected = before;
        expected.set(c.pos, c.after);
        if (c.after2 >= 0) expected.set(c.pos + 1, c.after2);
        EXPECT_EQ(Pack(), expected);
    }
}

TEST_F(UpdateTest, DetailPanelShowsValueAndText) {
    struct Case {
        int page, par, high, low;
        const char* line;
    };
    // The rows lie on pages of oscillator 1, the one shown in a fresh state. Value and text are
    // checked apart, as they can differ: 127, 126 is 16382 - 16384 = -2, shown as the octave 32'.
    const Case cases[] = {
        {5, 2, 127, 127, "UpdateCon 5 2 -1 '-1'"},
        {5, 2, 9, 48, "UpdateCon 5 2 1200 ' 1200'"},
        {5, 0, 127, 126, "UpdateCon 5 0 -2 '32''"},
        {3, 12, 0, 15, "UpdateCon 3 12 15 ' 16'"},  // TIMES shown one up
        {14, 0, 0, 64, "UpdateCon 14 0 64 'CNT'"},
        {12, 14, 127, 127, "UpdateCon 12 14 -1 ''"},
        {10, 0, 0, 60, "UpdateCon 10 0 60 'C4'"},
        {2, 10, 0, 97, "UpdateCon 2 10 97 'KeyOff'"},
    };
    for (const Case& c : cases) {
        views.log.clear();
        ASSERT_TRUE(Apply(c.page, c.par, c.high, c.low));
        EXPECT_TRUE(views.has(c.line)) << c.line << " got " << (views.log.empty() ? "" : views.log[0]);
    }
    views.log.clear();
    // The expected name is read from LFOWaveNames(), so this checks which entry is picked and not
    // how it is spelled.
    ASSERT_TRUE(Apply(3, 0, 0, 3));
    EXPECT_TRUE(views.has("UpdateCon 3 0 3 '" + LFOWaveNames()[3] + "'"));
    // Sign and LED values are kept for the panel's toggles.
    EXPECT_EQ(prg.SwitchState[12][14], -1);
    // Bank and multisample rows go to the overview panel only.
    views.log.clear();
    ASSERT_TRUE(Apply(15, 1, 3, 8));
    ASSERT_TRUE(Apply(2, 5, 0, 1));
    EXPECT_EQ(views.count("UpdateCon"), 0);
    // Voice lines name the oscillator first and the layer second, while OscSampleBank and
    // OscSampleNo are indexed by layer first.
    EXPECT_TRUE(views.has("Voice 1 0 " + std::to_string(prg.OscSampleBank[0][1]) + " 392"));
    EXPECT_TRUE(views.has("Voice 0 1 1 " + std::to_string(prg.OscSampleNo[1][0])));
}

TEST_F(UpdateTest, DetailPanelToldOnlyForTheOscillatorShownOverviewForBoth) {
    prg.CurOsc = 0;
    // Page 24 is page 11 of oscillator 2, 11 + 13. With oscillator 1 on show only the overview may
    // hear of it.
    ASSERT_TRUE(Apply(24, 0, 0, 90));  // OSC 2 amp level
    EXPECT_EQ(views.count("UpdateCon"), 0);
    EXPECT_TRUE(views.has("Volume 1 90"));
    ASSERT_TRUE(Apply(11, 0, 0, 80));  // OSC 1 amp level
    EXPECT_TRUE(views.has("UpdateCon 11 0 80 ' 80'"));
    EXPECT_TRUE(views.has("Volume 0 80"));

    views.log.clear();
    prg.CurOsc = 1;
    // 15 is the oscillator 2 twin of page 2, so page 4 maps to 15 + 4 - 2 = 17.
    ASSERT_TRUE(Apply(15 + 4 - 2, 0, 0, 1));  // OSC 2 LFO 2 waveform
    ASSERT_TRUE(Apply(4, 0, 0, 1));           // OSC 1 LFO 2 waveform
    EXPECT_EQ(views.count("UpdateCon"), 1);
    // The total of one does not tell which page was reported; this line shows it was 17 and not 4.
    EXPECT_EQ(views.count("UpdateCon 17 0"), 1);
}

TEST_F(UpdateTest, WindowsAndDrawingState) {
    // The closing flag of a log line depends on this. While it is raised, the lines for parameter
    // 10 and the pitch EG level end in 1, but those for parameters 11 and 14 end in 0 even so.
    app.IsUpdating = true;
    ASSERT_TRUE(Apply(0, 1, 0, 2));
    EXPECT_EQ(prg.OscMode, 2);
    EXPECT_TRUE(views.has("OscMode 2"));
    EXPECT_TRUE(views.has("SwitchMode"));
    ASSERT_TRUE(Apply(0, 11, 0, 0));
    EXPECT_TRUE(views.has("Common 11 0 'NORM' 0"));
    ASSERT_TRUE(Apply(0, 10, 0, 4));
    EXPECT_TRUE(views.has("Common 10 4 'E' 1"));
    ASSERT_TRUE(Apply(0, 14, 0, 1));
    EXPECT_TRUE(views.has("Common 14 1 '' 0"));
    EXPECT_EQ(prg.SwitchState[0][14], 1);

    // 127 x 128 + 78 = 16334, less 16384, is -50. The drawing state keeps the level less 99, hence
    // -149 below.
    ASSERT_TRUE(Apply(1, 2, 127, 78));  // attack level -50
    EXPECT_TRUE(views.has("PitchEG 2 -50 '-50' 1"));
    EXPECT_EQ(prg.PitchEGPoints[2], -149);
    // Times are kept as they are, without the shift of 99 that the levels get. Page 22 is 9 + 13,
    // so the first index is 1.
    ASSERT_TRUE(Apply(22, 3, 0, 40));  // OSC 2 filter EG decay time
    EXPECT_EQ(prg.FilterEGPoints[1][3], 40);
    ASSERT_TRUE(Apply(12, 0, 0, 99));  // OSC 1 amp EG start level 99
    EXPECT_EQ(prg.AmpEGPoints[0][0], 0);
    ASSERT_TRUE(Apply(5, 0, 0, 1));
    EXPECT_EQ(prg.AuditionOctave, 1);
    ASSERT_TRUE(Apply(18, 0, 127, 127));  // OSC 2 octave leaves the audition octave
    EXPECT_EQ(prg.AuditionOctave, 1);

    app.IsUpdating = false;  // a change the user made: sliders stay where the user put them
    ASSERT_TRUE(Apply(27, 0, 0, 0));
    EXPECT_TRUE(views.has("Pan 1 0"));
    EXPECT_TRUE(views.has("OutputMix 3 1 0 'RND' 0"));
    ASSERT_TRUE(Apply(15, 9, 0, 100));
    EXPECT_TRUE(views.has("OscLevel 1 1 100"));
}

// The parameter numbers used here run in groups of five, one number for each insert slot: the
// remainder by 5 is the slot index and the quotient picks the item. So 19 = 3 x 5 + 4 is the bus
// of index 4, and 33 = 6 x 5 + 3 the chain flag of index 3.
TEST_F(UpdateTest, InsertEffectCommon) {
    // Parameter 7: on/off of slot 3 (index 2).
    Poke(65 + 17, 0x00);  // slot 3's flags
    ASSERT_TRUE(Apply(30, 7, 0, 1));
    EXPECT_TRUE(prg.PrgRec.FX[2].bit(18, 6));
    EXPECT_TRUE(prg.PrgFXOn[2]);
    EXPECT_TRUE(views.has("FXOn 2 1"));

    // Types 0..4: bytes 1..20 become the type's default block, 21..24 stay.
    for (int s = 0; s < 5; ++s) {
        // Each slot gets another type (10, 17, 24, 31, 38), so a default block that landed in the
        // wrong slot would show.
        const int type = 10 + s * 7;
        // This has to be a copy, because Apply overwrites the block; after can be a reference, as
        // it is taken once the change is done.
        const Bytes before = prg.PrgRec.FX[static_cast<std::size_t>(s)];
        ASSERT_TRUE(Apply(30, s, 0, type));
        const Bytes& after = prg.PrgRec.FX[static_cast<std::size_t>(s)];
        EXPECT_EQ(after.mid(1, 20), MFXDefaultBlock(type)) << s;
        EXPECT_EQ(after.mid(21, 4), before.mid(21, 4)) << s;
        EXPECT_TRUE(views.has("ShowMFX " + std::to_string(s) + " " + std::to_string(type)));
    }
    // Pan, bus, sends, chain.
    ASSERT_TRUE(Apply(30, 11, 0, 64));
    EXPECT_EQ(prg.PrgRec.FX[1].at(21), 64);
    ASSERT_TRUE(Apply(30, 19, 0, 5));
    EXPECT_EQ(prg.PrgRec.FX[4].at(22), 5);
    ASSERT_TRUE(Apply(30, 20, 0, 100));
    EXPECT_EQ(prg.PrgRec.FX[0].at(23), 100);
    EXPECT_TRUE(views.has("FXSend 0 0 100 0"));
    ASSERT_TRUE(Apply(30, 29, 0, 90));
    EXPECT_EQ(prg.PrgRec.FX[4].at(24), 90);
    const int flags = prg.PrgRec.FX[3].at(18);
    ASSERT_TRUE(Apply(30, 33, 0, 127));
    // Byte 18 also holds the on/off flag in bit 6, so 127 may set bit 7 and nothing else.
    EXPECT_EQ(prg.PrgRec.FX[3].at(18), flags | 0x80);
    EXPECT_TRUE(prg.FXChainOn[3]);

    // Nothing else: parameter 35 and up, a type past the catalogue.
    const Bytes packed = Pack();
    views.log.clear();
    EXPECT_FALSE(Apply(30, 35, 0, 1));
    EXPECT_FALSE(Apply(30, 200, 0, 1));
    // The parameter is a good one and the value is refused, so the type must be checked before the
    // old block is replaced.
    EXPECT_FALSE(Apply(30, 2, 0, 103));
    EXPECT_EQ(Pack(), packed);
    EXPECT_TRUE(views.log.empty());
}

TEST_F(UpdateTest, MasterEffectCommon) {
    ASSERT_TRUE(Apply(36, 0, 0, 5));
    // A master slot has no pan, bus or send bytes behind its default block, so the whole block is
    // compared here, not just bytes 1 to 20.
    EXPECT_EQ(prg.PrgRec.FX[5], MFXDefaultBlock(5));  // nothing of the old parameters kept
    ASSERT_TRUE(Apply(78, 1, 0, 7));                  // the MOSS program's page
    EXPECT_EQ(prg.PrgRec.FX[6], MFXDefaultBlock(7));
    ASSERT_TRUE(Apply(36, 3, 0, 0));
    EXPECT_FALSE(prg.PrgRec.FX[6].bit(18, 6));
    EXPECT_FALSE(prg.PrgFXOn[6]);

    // 179 is byte 3 of MFXCommon, which starts at 177, after the two 20-byte master slots at 137
    // and 157.
    Poke(179, 0xF0);
    ASSERT_TRUE(Apply(36, 6, 0, 1));
    ASSERT_TRUE(Apply(36, 7, 0, 1));
    ASSERT_TRUE(Apply(36, 8, 0, 2));
    // Parameter 8 owns bits 0 and 1, where 2 sets bit 1. Parameters 6 and 7 add bits 2 and 3, so
    // the low half becomes 0x0E and the high half keeps 0xF0.
    EXPECT_EQ(prg.PrgRec.MFXCommon.at(3), 0xFE);
    EXPECT_TRUE(views.has("Slot 5 7 1 'MFX 2 -> MFX 1' 0"));
    EXPECT_TRUE(views.has("Slot 6 8 2 'R ONLY' 0"));
    ASSERT_TRUE(Apply(36, 8, 0, 127));  // chain output masked to its two bits
    EXPECT_EQ(prg.PrgRec.MFXCommon.at(3), 0xFF);
    ASSERT_TRUE(Apply(36, 4, 0, 77));
    ASSERT_TRUE(Apply(36, 9, 0, 66));
    EXPECT_EQ(prg.PrgRec.MFXCommon.at(1), 77);
    EXPECT_EQ(prg.PrgRec.MFXCommon.at(4), 66);
    EXPECT_FALSE(Apply(36, 10, 0, 1));
}

TEST_F(UpdateTest, EffectParametersGoToTheSlotsEncoder) {
    ASSERT_TRUE(Apply(30, 3, 0, 10));  // insert slot 4 gets a type with rows
    Bytes expected = prg.PrgRec.FX[3];
    // The direct call must report Written, or the comparison after Apply would prove nothing. Page
    // 34 belongs to slot index 3, as the insert pages start at 31.
    ASSERT_EQ(UpdateMFXParam(expected, 3, 0, 0, 1), MFXWrite::Written);
    ASSERT_TRUE(Apply(34, 0, 0, 1));
    EXPECT_EQ(prg.PrgRec.FX[3], expected);
    EXPECT_TRUE(views.has("MFXRow 3 0"));

    ASSERT_TRUE(Apply(36, 1, 0, 10));
    expected = prg.PrgRec.FX[6];
    ASSERT_EQ(UpdateMFXParam(expected, 6, 0, 0, 1), MFXWrite::Written);
    // Page 38 addresses the second master effect, FX[6]; its twin for FX[5] is page 37.
    ASSERT_TRUE(Apply(38, 0, 0, 1));
    EXPECT_EQ(prg.PrgRec.FX[6], expected);

    ASSERT_TRUE(Apply(30, 0, 0, 0));  // no effect: no rows
    EXPECT_FALSE(Apply(31, 0, 0, 1));
}

TEST_F(UpdateTest, MasterEQ) {
    app.IsUpdating = true;
    ASSERT_TRUE(Apply(PrgEQPage, 0, 127, 126));  // -2
    // The sign is kept in one byte, -2 as 256 - 2 = 254. The steps are half a decibel, hence the
    // text -1.0 dB.
    EXPECT_EQ(prg.PrgRec.EQ.at(1), 254);
    EXPECT_TRUE(views.has("EQ 0 -2 '-1.0 dB ' 1"));
    // 1 x 128 + 67 = 195, more than one 7-bit half can carry. Parameter p is stored in byte p + 1.
    ASSERT_TRUE(Apply(PrgEQPage, 5, 1, 67));  // 195
    EXPECT_EQ(prg.PrgRec.EQ.at(6), 195);
    EXPECT_TRUE(views.has("EQ 5 195 '20000 Hz ' 1"));
    ASSERT_TRUE(Apply(PrgEQPage, 9, 0, 16));
    EXPECT_EQ(prg.PrgRec.EQ.at(10), 16);
    // Parameter 9 is stored but sends no line to the window; its text in the table below is empty
    // too.
    EXPECT_EQ(views.count("EQ 9"), 0);
    EXPECT_FALSE(Apply(PrgEQPage, 10, 0, 1));

    struct Text {
        int par, high, low;
        const char* text;
    };
    // For parameter 6 the texts fit (n + 5) / 10 with no trailing ".0": 0 gives 0.5, 5 gives 1, 6
    // gives 1.1 and 95 gives 10.
    const Text texts[] = {
        {0, 0, 0, "0.0 dB "},    {1, 127, 125, "-1.5 dB "}, {2, 0, 36, "18.0 dB "}, {0, 127, 127, "-0.5 dB "},
        {3, 0, 0, "20 Hz "},     {3, 0, 49, "1000 Hz "},    {4, 0, 97, "10000 Hz "},
        {6, 0, 0, "0.5"},        {6, 0, 5, "1"},            {6, 0, 6, "1.1"},         {6, 0, 95, "10"},
        {9, 0, 1, ""},
    };
    for (const Text& t : texts) EXPECT_EQ(MasterEQText(t.par, t.high, t.low), t.text) << t.par << " " << t.low;
}

TEST_F(UpdateTest, KarmaPagesReachTheirSetters) {
    struct Case {
        int page, par, high, low;
    };
    const Case cases[] = {
        {28, 1, 0, 1}, {28, 40, 0, 3}, {28, 100, 0, 2}, {75, 2, 0, 1}, {29, 5, 0, 3}, {76, 6, 0, 1},
    };
    for (const Case& c : cases) {
        // The setter is run on copies first, and Apply must then give the same answer and the same
        // record. A refusal counts as well, as long as both refuse.
        ProgramRecord expected = prg.PrgRec;
        KarmaState k2 = karma;
        // The copied state holds the same view pointer as karma; without it the trial call reports
        // to no view.
        k2.Views = nullptr;
        // The setter takes a list of module blocks and a program has one. The span points into
        // expected, so what the setter writes ends up there.
        std::span<Bytes> module(&expected.KarmaModule, 1);
        const bool taken =
            ApplyPrgKarmaPar(k2, KarmaBlocksRef{expected.KarmaSwitch, expected.KarmaCommon, module}, c.page, c.par,
                             c.high, c.low);
        EXPECT_EQ(Apply(c.page, c.par, c.high, c.low), taken) << c.page << "/" << c.par;
        EXPECT_EQ(prg.PrgRec, expected) << c.page << "/" << c.par;
    }
    // The GE number: block, PrgModuleGE and the overview's module label.
    app.WorkingSet.GENames[300] = "Three Hundred";
    ASSERT_TRUE(Apply(29, 0, 2, 44));
    // 2 x 128 + 44 = 300, stored high byte first from byte 1.
    EXPECT_EQ(prg.PrgRec.KarmaModule.be16(1), 300u);
    EXPECT_EQ(karma.PrgModuleGE, 300);
    EXPECT_TRUE(views.has("ModuleGE 300 'Three Hundred'"));
}

TEST_F(UpdateTest, MossPagesReachTheMossEditor) {
    ASSERT_TRUE(Unpack(PatternProgram(MossProgramSize, 3)));
    for (int page : {40, 41, 55, 62, 74}) {
        for (int par : {0, 1, 3}) {
            // Taken anew for each change, because the changes add up in moss and the copy must
            // start from the same block. The panel is cut off so that the trial stays silent.
            MossState copy = moss;
            copy.Panel = nullptr;
            const MossChange r = UpdateMossPar(copy, page, par, 0, 1);
            // A clamped value is still written, so Apply has to report it as taken.
            const bool taken = r == MossChange::Stored || r == MossChange::Clamped;
            EXPECT_EQ(Apply(page, par, 0, 1), taken) << page << "/" << par;
            EXPECT_EQ(moss.CurMossBlock, copy.CurMossBlock) << page << "/" << par;
        }
    }
    // Guards the loop against passing with every change refused: at least one must have altered
    // the MOSS block, which starts at 477.
    EXPECT_NE(Pack().from(477), PatternProgram(MossProgramSize, 3).from(477));
}

TEST_F(UpdateTest, BadInputChangesNothing) {
    const Bytes packed = Pack();
    struct Case {
        int page, par, high, low;
    };
    // The rows cover pages that do not exist, numbers that a page leaves free or does not reach, a
    // negative parameter, and value halves outside 0 to 127.
    const Case cases[] = {
        {79, 0, 0, 1},   {100, 0, 0, 1}, {127, 5, 0, 1}, {-1, 0, 0, 1}, {1000, 0, 0, 1},
        {0, 0, 0, 1},    {0, 23, 0, 1},  {0, 24, 0, 1},  {0, 26, 0, 1}, {1, 18, 0, 1},
        {2, 14, 0, 1},   {5, 23, 0, 1},  {12, 25, 0, 1}, {14, 5, 0, 1}, {27, 5, 0, 1},
        {9, 26, 0, 1},   {2, -1, 0, 1},  {2, 4, 128, 1}, {2, 4, 0, 128}, {2, 4, -1, 0},
        {39, 11, 0, 1},  {36, 12, 0, 1}, {28, 200, 0, 1},
    };
    for (const Case& c : cases) EXPECT_FALSE(Apply(c.page, c.par, c.high, c.low)) << c.page << "/" << c.par;
    // One check after the whole loop is enough, since any stored byte or logged line would still
    // be there.
    EXPECT_EQ(Pack(), packed);
    EXPECT_TRUE(views.log.empty());

    // Bodies: wrong length, a byte of 80h or more.
    EXPECT_FALSE(UpdateProgram(ctx(), Bytes{3, 0, 2, 0, 4, 0}));
    // Six and eight bytes are both refused for their length. The next two bodies have seven and
    // fail on a byte with bit 7 set, the last one and then the third.
    EXPECT_FALSE(UpdateProgram(ctx(), Bytes{3, 0, 2, 0, 4, 0, 1, 0}));
    EXPECT_FALSE(UpdateProgram(ctx(), Bytes{3, 0, 2, 0, 4, 0, 0x80}));
    EXPECT_FALSE(UpdateProgram(ctx(), Bytes{3, 0, 0x82, 0, 4, 0, 1}));
    EXPECT_EQ(Pack(), packed);
}

TEST_F(UpdateTest, BodyFromTheMessageBuilder) {
    // The -1 has to survive the trip through two 7-bit halves, 127 and 127, and come out as FFh
    // FFh in the tune field.
    const Bytes message = BuildParChange(app.SysExHeader(), ModeProgramEdit, 5, 2, -1);
    ASSERT_TRUE(UpdateProgram(ctx(), ParChangeBody(message)));
    EXPECT_EQ(Pack().mid(537, 2), (Bytes{0xFF, 0xFF}));
    // A parameter number of 128 or more travels in two address bytes.
    const Bytes rtp = BuildParChange(app.SysExHeader(), ModeProgramEdit, 28, 130, 1);
    ProgramRecord expected = prg.PrgRec;
    KarmaState k2 = karma;
    std::span<Bytes> module(&expected.KarmaModule, 1);
    const bool taken =
        ApplyPrgKarmaPar(k2, KarmaBlocksRef{expected.KarmaSwitch, expected.KarmaCommon, module}, 28, 130, 0, 1);
    // 130 is sent as 1 x 128 + 2. If only the low part were read, the change would reach parameter
    // 2 and the records would differ.
    EXPECT_EQ(UpdateProgram(ctx(), ParChangeBody(rtp)), taken);
    EXPECT_EQ(prg.PrgRec, expected);
}

// Whatever value arrives, a PCM applier changes only the bits of its field
// and the program keeps its length.
TEST_F(UpdateTest, NoApplierChangesABitOutsideItsField) {
    // This also drops the program that SetUp loaded, so each change below must follow an Unpack.
    prg = ProgramState{};  // no views: only the record counts here
    const int values[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 64}, {0, 127}, {1, 0}, {3, 8},
                             {64, 0}, {64, 127}, {127, 0}, {127, 127}, {9, 48}, {118, 80}};
    // Zeros show bits wrongly set and FFh bits wrongly cleared; -1 picks the pattern, where
    // misplaced bytes show.
    for (int fill : {0x00, 0xFF, -1}) {
        Bytes start = fill < 0 ? PatternProgram(PcmProgramSize, 77) : Bytes(PcmProgramSize, static_cast<std::uint8_t>(fill));
        for (int page = 0; page <= 27; ++page) {
            // Position of the first byte of the page's block. Page 17 gives (17 - 2) % 13 = 2, the
            // third block, taken from the base of oscillator 2 as 17 is at least 15.
            const std::size_t base = page == 0    ? PrgCommonPos
                                     : page == 1  ? PrgPitchEGPos
                                                  : PrgOscBase[page >= 15 ? 1 : 0] +
                                                       OscBlockPlaces[static_cast<std::size_t>((page - 2) % 13)].offset;
            for (const PrgField& f : PrgPageFields(page)) {
                if (f.param == PrgNoParam) continue;
                Bytes allowed(PcmProgramSize);  // mask of the bits the field may change
                // Bytes of a span count from 1 within the block, hence the - 1; byte 0 marks a
                // span that is not in use.
                for (const PrgFieldBits& span : PrgFieldSpan(f))
                    if (span.byte) allowed.set(base + span.byte - 1, span.mask);
                for (const auto& v : values) {
                    // Loading the start again for each value keeps one change from hiding or
                    // adding to another.
                    ASSERT_TRUE(Unpack(start));
                    ASSERT_TRUE(Apply(page, f.param, v[0], v[1]));
                    const Bytes after = Pack();
                    ASSERT_EQ(after.size(), PcmProgramSize);
                    // The XOR leaves the changed bits and ~allowed drops the permitted ones. With
                    // mask 0x3F, 0xFF turned into 0xC1 differs by 0x3E, which leaves 0. The & 0xFF
                    // cuts off the high bits that ~ sets in an int.
                    for (std::size_t p = 1; p <= PcmProgramSize; ++p)
                        ASSERT_EQ((after.at(p) ^ start.at(p)) & ~allowed.at(p) & 0xFF, 0)
                            << "page " << page << " parameter " << int(f.param) << " value " << v[0] << "," << v[1]
                            << " byte " << p;
                }
            }
        }
    }
}

// The same for the effect, EQ, KARMA and MOSS pages: every page and
// parameter number, a change touches only the block its page addresses.
TEST_F(UpdateTest, OtherPagesStayInsideTheirBlocks) {
    prg = ProgramState{};
    struct Range {
        int firstPage, lastPage;
        std::size_t from, to;  // packed bytes the page may change
    };
    // Both ends are inclusive. Pages 31 to 35, 37 and 38 may touch only the first 16 bytes of a
    // slot, as byte 17 holds its type and byte 18 its flags, which belong to the common pages.
    std::vector<Range> ranges = {
        {28, 29, 193, 476}, {30, 30, 17, 136},  {36, 36, 137, 180}, {39, 39, 181, 190},
        {40, 74, 477, 876}, {75, 76, 193, 476}, {77, 77, 17, 136},  {78, 78, 137, 180},
        {37, 37, 137, 152}, {38, 38, 157, 172},  // a master effect's parameter bytes 1..16
    };
    for (int s = 0; s < 5; ++s) {  // an insert effect's parameter bytes 1..16
        const std::size_t at = PrgIFXPos[static_cast<std::size_t>(s)];
        ranges.push_back({31 + s, 31 + s, at, at + 15});
    }
    const int values[][2] = {{0, 0}, {0, 1}, {0, 127}, {1, 67}, {127, 127}};
    for (const Bytes& start : {PatternProgram(PcmProgramSize, 4), PatternProgram(MossProgramSize, 4)}) {
        for (const Range& r : ranges) {
            for (int page = r.firstPage; page <= r.lastPage; ++page) {
                // Takes every number up to 40 and then each seventh up to 166, so that numbers of
                // 128 and more are met without the cost of trying them all.
                for (int par = 0; par < 170; par += (par < 40 ? 1 : 7)) {
                    for (const auto& v : values) {
                        ASSERT_TRUE(Unpack(start));
                        // The result is left unread on purpose: many of these numbers are refused,
                        // and a refused change must keep the outside bytes just as an accepted one
                        // must.
                        Apply(page, par, v[0], v[1]);
                        const Bytes after = Pack();
                        ASSERT_EQ(after.size(), start.size());
                        for (std::size_t p = 1; p <= start.size(); ++p)
                            if (p < r.from || p > r.to) {
                                ASSERT_EQ(after.at(p), start.at(p)) << "page " << page << " parameter " << par << " byte " << p;
                            }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace velmoray::testing

#include <gtest/gtest.h>

#include "core/records.h"
#include "program/program_record.h"
#include "program_fixture.h"

namespace velmoray::testing {
namespace {

using PackTest = ProgramTest;

TEST_F(PackTest, PcmProgramComesBackByteForByte) {
    const Bytes pcm = PatternProgram(PcmProgramSize);
    ASSERT_TRUE(Unpack(pcm));
    EXPECT_EQ(prg.Held, HeldProgram::Pcm);
    EXPECT_EQ(Pack(), pcm);

    // The initial program too, and every block has the length of its place.
    ASSERT_TRUE(Unpack(InitialPcmPrg()));
    EXPECT_EQ(Pack(), InitialPcmPrg());
    for (int o = 0; o < 2; ++o)
        for (int b = 0; b < OscBlockCount; ++b)
            EXPECT_EQ(OscBlockOf(prg.PrgRec, static_cast<OscBlock>(b), o).size(),
                      OscBlockPlaces[static_cast<std::size_t>(b)].length);
}

TEST_F(PackTest, MossProgramComesBackWithItsMossBlock) {
    const Bytes mossPrg = PatternProgram(MossProgramSize, 5);
    ASSERT_TRUE(Unpack(mossPrg));
    EXPECT_EQ(prg.Held, HeldProgram::Moss);
    EXPECT_EQ(moss.CurMossBlock, mossPrg.mid(477, 400));
    EXPECT_EQ(Pack(), mossPrg);
}

TEST_F(PackTest, EmptyMossBlockBecomesTheInitialOneAndStays) {
    const Bytes mossPrg = PatternProgram(MossProgramSize, 5);
    ASSERT_TRUE(Unpack(mossPrg));
    moss.CurMossBlock.clear();
    const Bytes packed = Pack();
    ASSERT_EQ(packed.size(), MossProgramSize);
    EXPECT_EQ(packed.mid(1, 476), mossPrg.mid(1, 476));
    EXPECT_EQ(packed.from(477), InitialMossBlock());
    EXPECT_EQ(moss.CurMossBlock, InitialMossBlock());
}

// The record's length decides its kind; nothing of the previous program of the
// other kind stays behind, whatever the bank flag says.
TEST_F(PackTest, NoStaleFieldsAcrossProgramKinds) {
    ASSERT_TRUE(Unpack(PatternProgram(PcmProgramSize)));
    const Bytes mossPrg = PatternProgram(MossProgramSize, 99);
    ASSERT_TRUE(Unpack(mossPrg));
    EXPECT_TRUE(prg.PrgRec.Common.empty());
    EXPECT_TRUE(prg.PrgRec.Osc[1].empty());
    EXPECT_TRUE(prg.PrgRec.EndRes.empty());
    app.IsMossProgram = false;  // a PCM bank selected: the record still packs as what it holds
    EXPECT_EQ(Pack(), mossPrg);
    // A PCM page now has no block to write into.
    EXPECT_FALSE(Apply(2, 4, 0, 100));

    const Bytes pcm = PatternProgram(PcmProgramSize, 3);
    app.IsMossProgram = true;
    ASSERT_TRUE(Unpack(pcm));
    EXPECT_TRUE(moss.CurMossBlock.empty());
    EXPECT_EQ(Pack(), pcm);
    // MOSS pages find no block either.
    EXPECT_FALSE(Apply(41, 0, 0, 3));
    EXPECT_EQ(Pack(), pcm);
}

TEST_F(PackTest, WrongLengthIsRefusedAndNeverFilledPacksEmpty) {
    EXPECT_EQ(Pack(), Bytes{});  // nothing unpacked yet
    app.IsMossProgram = true;
    EXPECT_EQ(Pack(), Bytes{});
    EXPECT_TRUE(moss.CurMossBlock.empty());

    const Bytes pcm = PatternProgram(PcmProgramSize);
    ASSERT_TRUE(Unpack(pcm));
    views.log.clear();
    for (std::size_t size : {std::size_t{0}, std::size_t{811}, std::size_t{813}, std::size_t{875}, std::size_t{1024}}) {
        EXPECT_FALSE(Unpack(PatternProgram(size, 1))) << size;
    }
    EXPECT_EQ(Pack(), pcm);
    EXPECT_TRUE(views.log.empty());
}

TEST_F(PackTest, UnpackRaisesIsUpdatingAndGivesItBack) {
    struct Probe : ProgramOverviewListener {
        AppState* app = nullptr;
        bool sawLowered = false;
        void BlockStored(ProgramBlock, int) override { sawLowered |= !app->IsUpdating; }
    } probe;
    probe.app = &app;
    prg.Overview = &probe;
    ASSERT_TRUE(Unpack(PatternProgram(PcmProgramSize)));
    EXPECT_FALSE(probe.sawLowered);
    EXPECT_FALSE(app.IsUpdating);
}

// What the setters keep beside the blocks and show on the overview panel.
TEST_F(PackTest, UnpackKeepsDisplayState) {
    Bytes pcm = InitialPcmPrg();
    pcm.set(477, 0x41);              // common byte 1: mode 1 (double), hold...
    pcm.set(479, 0xF7);              // category 7 in the low 4 bits
    pcm.set(503, 0xC1);              // OSC 1 high multisample 256: flags in bits 6..7 are no part of it
    pcm.set(504, 0x00);
    pcm.set(505, 6);                 // bank: expansion board column
    pcm.set(535, 254);               // OSC 1 octave -2
    pcm.set(689, 1);                 // OSC 2 octave 1
    pcm.set(373, 0x01);              // module GE 261
    pcm.set(374, 0x05);
    pcm.set(489, 156);               // pitch EG start level -100 + 256
    pcm.set(629 + 154, 99);          // OSC 2 amp EG start level 99
    pcm.set(806, 200);               // OSC 2 pan byte with bit 7 set
    pcm.set(65 + 16, 0x80 + 12);     // insert slot 3 (at 65): type byte 12 with bit 7
    pcm.set(65 + 17, 0x40);          // its flags: effect on
    app.WorkingSet.GENames[261] = "GE 261 name";
    ASSERT_TRUE(Unpack(pcm));

    EXPECT_EQ(prg.OscMode, 1);
    EXPECT_EQ(prg.AuditionOctave, -2);
    EXPECT_EQ(prg.OscSampleNo[0][0], 256);
    EXPECT_EQ(prg.OscSampleBank[0][0], 6);
    EXPECT_EQ(karma.PrgModuleGE, 261);
    EXPECT_EQ(prg.PitchEGPoints[0], -100 - 99);
    EXPECT_EQ(prg.AmpEGPoints[1][0], 0);
    EXPECT_TRUE(prg.PrgFXOn[2]);
    for (const char* line : {"OscMode 1", "Category 7", "Voice 0 0 6 256", "ModuleGE 261 'GE 261 name'",
                             "Pan 1 72", "FXType 2 12", "FXOn 2 1", "ShowMFX 2 12", "RefreshProgEdit", "SwitchMode"})
        EXPECT_TRUE(views.has(line)) << line;
}

TEST_F(PackTest, MossUnpackShowsOscillatorTypesAndModelPageInProgramEdit) {
    Bytes mossPrg = PatternProgram(MossProgramSize, 0);
    mossPrg.set(477 + 145, 2);  // MOSS oscillator 1 type
    mossPrg.set(477 + 197, 4);  // MOSS oscillator 2 type
    app.CurrentMode = ModeProgram;
    ASSERT_TRUE(Unpack(mossPrg));
    EXPECT_EQ(views.count("MossOscType 0"), 1);
    EXPECT_EQ(views.count("MossOscType 1"), 1);
    EXPECT_EQ(views.count("MossPage"), 0);
    EXPECT_EQ(views.count("RefreshProgEdit"), 0);

    app.CurrentMode = ModeProgramEdit;
    moss.MossPageOsc = 1;
    ASSERT_TRUE(Unpack(mossPrg));
    EXPECT_TRUE(views.has("MossPage 104"));
    EXPECT_EQ(moss.MossPageShown, 104);
}

// Only the low 4 bits of byte 479 are the category, for either kind.
TEST_F(PackTest, CategoryWritesItsFourBitsOnly) {
    EXPECT_EQ(CurrentPrgCategory(ctx()), -1);
    EXPECT_FALSE(SetCurrentPrgCategory(ctx(), 3));
    for (std::size_t size : {PcmProgramSize, MossProgramSize}) {
        Bytes program = PatternProgram(size);
        program.set(479, 0xA5);
        ASSERT_TRUE(Unpack(program));
        EXPECT_EQ(CurrentPrgCategory(ctx()), 5);
        EXPECT_TRUE(SetCurrentPrgCategory(ctx(), 12));
        EXPECT_TRUE(views.has("Category 12"));
        EXPECT_FALSE(SetCurrentPrgCategory(ctx(), 16));
        EXPECT_FALSE(SetCurrentPrgCategory(ctx(), -1));
        program.set(479, 0xAC);
        EXPECT_EQ(Pack(), program) << size;
    }
}

TEST(PrgBlockTest, BlocksByStartPosition) {
    ProgramRecord rec;
    EXPECT_TRUE(SetPrgBlock(rec, 477, Bytes{1, 2}));
    EXPECT_EQ(rec.Common, (Bytes{1, 2}));
    EXPECT_TRUE(SetPrgBlock(rec, 525, Bytes{3}));  // OSC 1 LFO 2
    EXPECT_EQ(rec.LFO[2], Bytes{3});
    EXPECT_TRUE(SetPrgBlock(rec, 736, Bytes{4}));  // OSC 2 filter B
    EXPECT_EQ(rec.FilterAB[3], Bytes{4});
    EXPECT_EQ(GetPrgBlock(rec, 736), Bytes{4});
    EXPECT_TRUE(SetPrgBlock(rec, 805, Bytes{5, 6, 7}));  // OSC 2 output, any length
    EXPECT_EQ(rec.Output[1], (Bytes{5, 6, 7}));

    const ProgramRecord before = rec;
    for (std::size_t start : {1u, 17u, 181u, 193u, 476u, 478u, 504u, 811u, 812u, 0u}) {
        EXPECT_EQ(GetPrgBlock(rec, start), Bytes{}) << start;
        EXPECT_FALSE(SetPrgBlock(rec, start, Bytes{9})) << start;
    }
    EXPECT_EQ(rec, before);
}

TEST(PrgBlockTest, MirrorSpreadsCopiedBlockOverTheClipboard) {
    struct Case {
        std::size_t start;
        std::vector<std::size_t> filled;
    };
    const Case cases[] = {
        {525, {515, 525, 669, 679}},  // an LFO: both LFOs of both oscillators
        {721, {567, 582, 721, 736}},  // a filter A or B: both filters of both oscillators
        {773, {619, 773}},            // OSC 2 amp: the same block of OSC 1
        {503, {503, 657}},
        {477, {477}},                 // the common block stays alone
        {489, {489}},
    };
    for (const Case& c : cases) {
        PrgBlockClipboard clip;
        clip[c.start] = Bytes{7, 7};
        MirrorPrgBlock(clip, c.start);
        std::vector<std::size_t> got;
        for (const auto& [start, block] : clip)
            if (block == (Bytes{7, 7})) got.push_back(start);
        EXPECT_EQ(got, c.filled) << c.start;
    }
}

}  // namespace
}  // namespace velmoray::testing

/*
 * Checks the texts shown for one program record and the list of combinations that play a program.
 * The property tests write single bytes into a record, put it in a slot of the fixture's bank set
 * and compare the labels ProgramProperty derives, with multisample, category and drum kit names
 * coming from the fixture's sources. The search test fills combinations with (program, bank) pairs
 * and compares the rows CombisUsingProgram returns.
 */
#include "bankmanager/program_properties.h"

#include <gtest/gtest.h>

#include "core/model.h"
#include "core/value_names.h"

using namespace velmoray;

namespace {

struct PropertyFixture {
    BankSet set;
    SampleNames names;
    std::array<std::string, 16> categories;
    ProgramPropertySources sources;

    PropertyFixture() {
        BuildFXNames();
        BuildSampleNames(names, "/nonexistent-velmoray-folder");
        BuildEXBSampleNames(names);
        for (int c = 0; c < 16; ++c) categories[static_cast<std::size_t>(c)] = "Cat " + std::to_string(c);
        // sources keeps addresses of this object's own members, so a copied fixture would go on
        // reading the names of the first one.
        sources.Multisamples = &names.MultisampleNames;
        sources.PrgCategoryNames = &categories;
        sources.DrumKitName = [](int kit) { return "kit " + std::to_string(kit); };
        set.AllDataFile = "/home/me/all.kar";
    }

    // A program of `mode` (byte 477) named "Prop Test".
    static Bytes Program(int mode, std::size_t size = PcmProgramSize) {
        Bytes p(size);
        p.put(1, Bytes::fromText("Prop Test       "));
        p.set(477, mode);
        return p;
    }
    std::optional<ProgramPropertyTexts> Show(const Bytes& program, int type = 0) {
        set.PrgData[2][7] = program;
        return ProgramProperty(set, 2, 7, type, sources);
    }
};

// A combination whose timbres play the given (program, bank) pairs.
Bytes Combi(const std::string& name, const std::vector<std::pair<int, int>>& timbres) {
    Bytes c(CombiSize);
    c.put(1, Bytes::fromText(name));
    // Timbres lie 28 bytes apart: the third has its program at 801 + 56 = 857 and its bank at 858.
    for (std::size_t t = 0; t < 8; ++t) {
        // Unused timbres play GM program 128.
        c.set(801 + 28 * t, t < timbres.size() ? timbres[t].first : 127);
        // Bank 6 keeps unused timbres out of the searches; as zeros they would read as program 0
        // of bank 0 and be listed for A000.
        c.set(802 + 28 * t, t < timbres.size() ? timbres[t].second : 6);
    }
    return c;
}

}  // namespace

TEST(ProgramProperty, MultisamplesAreNamedUpToTheColumnsLastNumber) {
    PropertyFixture f;
    Bytes p = PropertyFixture::Program(1);
    p.set(503, 0xC1);  // flags in bits 6..7 are not part of the number
    // The low six bits of 0xC1 are 1, so the number is 1 * 256 + 5 = 261.
    p.set(504, 0x05);
    p.set(505, 0);
    p.set(507, 0x02);
    // 2 * 256 + 16 = 528 lies past the named numbers, so the label is expected to end at the bare
    // number.
    p.set(508, 0x10);
    p.set(509, 0);
    p.set(657, 0x00);
    p.set(658, 3);
    p.set(659, 9);  // the Piano board
    p.set(661, 0x00);
    p.set(662, 4);
    p.set(663, 9);
    const auto t = f.Show(p);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->VoiceH[0], " ROM:" + f.names.MultisampleNames.name(261, 0));
    EXPECT_EQ(f.names.MultisampleNames.name(261, 0).substr(0, 4), "261 ");
    EXPECT_EQ(t->VoiceL[0], " ROM:528");
    EXPECT_EQ(t->VoiceH[1], " EXB:003 A.Piano-BD mf R");
    EXPECT_EQ(t->VoiceL[1], " EXB:4");
    EXPECT_EQ(t->ModeText, "DOUBLE");
    EXPECT_EQ(t->OscVisible[0], true);
    EXPECT_EQ(t->OscVisible[1], true);
    EXPECT_EQ(t->DrumNameVisible, false);
    EXPECT_FALSE(t->DrumName);
    EXPECT_EQ(t->Caption, "Prop Test          /home/me/all.kar");
    EXPECT_TRUE(t->CombiPanelVisible);
    EXPECT_EQ(t->Bank, 2);
    EXPECT_EQ(t->Slot, 7);

    Bytes single = p;
    single.set(477, 0x04);  // mode 0 in the low bits
    EXPECT_EQ(f.Show(single)->OscVisible[1], false);
}

TEST(ProgramProperty, DrumModeNamesTheKitAndMossLeavesTheLabels) {
    PropertyFixture f;
    Bytes drums = PropertyFixture::Program(2);
    // The byte that is the low part of a multisample number in mode 1 is the kit number in drum
    // mode.
    drums.set(504, 12);
    const auto d = f.Show(drums);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->DrumName, "kit 12");
    EXPECT_EQ(d->DrumNameVisible, true);
    EXPECT_EQ(d->OscVisible[0], false);
    EXPECT_EQ(d->VoiceH[0], "");
    EXPECT_EQ(d->VoiceL[1], "");
    EXPECT_EQ(d->ModeText, "DRUM");

    const auto m = f.Show(PropertyFixture::Program(3, MossProgramSize));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->ModeText, "");
    EXPECT_FALSE(m->DrumNameVisible);
    EXPECT_FALSE(m->OscVisible[0]);
    // No value, where drum mode gave an empty text: a caller can tell a label to leave alone from
    // one to clear.
    EXPECT_FALSE(m->VoiceH[0]);
    EXPECT_FALSE(m->VoiceL[1]);
    EXPECT_FALSE(m->DrumName);
}

TEST(ProgramProperty, EffectsCategoryAndTheCurrentProgram) {
    PropertyFixture f;
    Bytes p = PropertyFixture::Program(0);
    // 0x25 is 2 * 16 + 5; the upper part is dropped and category 5 remains.
    p.set(479, 0x25);
    p.set(17 + 16, 1);
    p.set(17 + 17, 0x40);
    p.set(157 + 16, 128 + 2);  // the type is taken mod 128
    p.set(157 + 17, 0xBF);     // every flag but "on"
    const auto t = f.Show(p);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Category, "Cat 5");
    EXPECT_EQ(t->FXType[0], MFXTypeNames()[1]);
    EXPECT_TRUE(t->FXOn[0]);
    EXPECT_EQ(t->FXType[6], MFXTypeNames()[2]);
    EXPECT_FALSE(t->FXOn[6]);
    EXPECT_EQ(t->FXType[1], MFXTypeNames()[0]);

    // Type 1 takes the Bank Manager's own category name while its grid shows.
    f.sources.BankManagerCategoryCell = [](int row) { return std::optional<std::string>("Row " + std::to_string(row)); };
    // The grid row asked for is the category plus one: 5 + 1 = 6.
    EXPECT_EQ(f.Show(p, 1)->Category, "Row 6");
    EXPECT_EQ(f.Show(p, 0)->Category, "Cat 5");
    f.sources.BankManagerCategoryCell = [](int) { return std::optional<std::string>(); };
    EXPECT_EQ(f.Show(p, 1)->Category, "Cat 5");

    f.set.CurProgram = p;
    // Bank -1 selects CurProgram instead of a slot of the set, and the combination panel is then
    // hidden.
    const auto cur = ProgramProperty(f.set, -1, 0, 0, f.sources);
    ASSERT_TRUE(cur);
    EXPECT_FALSE(cur->CombiPanelVisible);
    EXPECT_EQ(cur->Bank, -1);
}

TEST(ProgramProperty, ARecordShorterThanItsCategoryShowsNothing) {
    PropertyFixture f;
    EXPECT_FALSE(f.Show(Bytes(478)));
    // 479 bytes just reach the category, which is enough, though the voice bytes from 503 on lie
    // past the end.
    EXPECT_TRUE(f.Show(Bytes(479)));
    EXPECT_FALSE(f.Show(Bytes{}));
    EXPECT_FALSE(ProgramProperty(f.set, 9, 0, 0, f.sources)) << "a bank the set does not have";
    EXPECT_FALSE(ProgramProperty(f.set, 0, 128, 0, f.sources));
}

TEST(CombisUsingProgram, ListsEachCombinationWithTheTimbresOnTheProgram) {
    BankSet set;
    set.CmbData[0][5] = Combi("Two Timbres     ", {{5, 0}, {9, 0}, {5, 0}});
    set.CmbData[2][17] = Combi("Other Bank      ", {{5, 1}, {5, 0}});
    set.CmbData[1][0] = Combi("F000 Only       ", {{0, 5}});
    set.CmbData[3][3] = Bytes(788);             // too short: skipped
    set.CmbData[3][4] = Bytes(800, 0);          // no timbres: nothing matches program A000
    const CombisUsingProgramList a005 = CombisUsingProgram(set, 0, 5);
    EXPECT_EQ(a005.Rows, (std::vector<std::string>{"A005 Two Timbres      Chn . 1 . 3", "C017 Other Bank       Chn . 2"}));
    // Counts combinations, not timbres: three timbres match, in two combinations.
    EXPECT_EQ(a005.Count, 2);

    // Bank 5, program 0 mirrors the first search, so mixing up the two numbers would list the
    // wrong rows.
    const CombisUsingProgramList f000 = CombisUsingProgram(set, 5, 0);
    EXPECT_EQ(f000.Rows, (std::vector<std::string>{"B000 F000 Only        Chn . 1"}));
    const CombisUsingProgramList a000 = CombisUsingProgram(set, 0, 0);
    EXPECT_EQ(a000.Count, 0) << "the zero bytes of a record without timbres are no timbres";
}

// The gene rule, the block mixers, the breeding order and the copy runs, with
// scripted or seeded random numbers.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "genetics/gene_mix.h"
#include "genetics/genetics_state.h"
#include "karma/karma_state.h"
#include "moss/moss_state.h"
#include "program/program_layout.h"
#include "program/program_pack.h"
#include "program/program_state.h"

namespace velmoray {
namespace {

// Returns the given numbers in turn (then `rest`) and counts the draws.
class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values = {}, double rest = 0.0)
        : values_(std::move(values)), rest_(rest) {}
    double Next() override {
        const double r = draws < values_.size() ? values_[draws] : rest_;
        ++draws;
        return r;
    }
    std::size_t draws = 0;

private:
    std::vector<double> values_;
    double rest_;
};

// Picks Daddy at one draw only (Mommy at all others).
class DaddyAtDraw : public RandomSource {
public:
    explicit DaddyAtDraw(std::size_t at) : at_(at) {}
    double Next() override { return draws++ == at_ ? 0.9 : 0.1; }
    std::size_t draws = 0;

private:
    std::size_t at_;
};

GeneExcludes AllExcluded() {
    GeneExcludes e;
    e.fill(true);
    return e;
}
GeneExcludes OnlyBox(int box) {
    GeneExcludes e = AllExcluded();
    e[static_cast<std::size_t>(box)] = false;
    return e;
}

Bytes Pcm(std::uint8_t fill) { return Bytes(PcmProgramSize, fill); }

TEST(MixGeneTest, ModesAndTheClampToTheMinimum) {
    struct Case {
        const char* what;
        int mom, dad, min, max, mode, kid;
        double r;
        int expected;
    };
    const Case cases[] = {
        {"Morph kid 0 is Mommy", 10, 0, 0, 99, GeneMorph, 0, 0.0, 10},
        {"Morph kid 1 rounds down", 10, 0, 0, 99, GeneMorph, 1, 0.0, 9},
        {"Morph kid 127 is Daddy", 10, 0, 0, 99, GeneMorph, 127, 0.0, 0},
        {"Morph -10 to 10 kid 64", -10, 10, -99, 99, GeneMorph, 64, 0.0, 0},
        {"Morph -10 to 10 kid 127", -10, 10, -99, 99, GeneMorph, 127, 0.0, 10},
        {"Mix below a half: Mommy", 3, 7, 0, 99, GeneMix, 5, 0.25, 3},
        {"Mix a half rounds to even: Mommy", 3, 7, 0, 99, GeneMix, 5, 0.5, 3},
        {"Mix above a half: Daddy", 3, 7, 0, 99, GeneMix, 5, 0.5000001, 7},
        {"Mutate takes a parent like Mix", 3, 7, 0, 99, GeneMutate, 5, 0.75, 7},
        {"Random 0 gives the minimum", 3, 7, -1, 1, GeneRandom, 5, 0.0, -1},
        {"Random a half", 3, 7, -1, 1, GeneRandom, 5, 0.5, 0},
        {"Random just below 1 gives the maximum", 3, 7, -1, 1, GeneRandom, 5, std::nextafter(1.0, 0.0), 1},
        {"picked value above the range: the minimum", 3, 120, 5, 99, GeneMix, 0, 0.9, 5},
        {"picked value below the range: the minimum", -120, 7, -99, 99, GeneMix, 0, 0.1, -99},
    };
    for (const Case& c : cases) {
        ScriptedRandom r({c.r});
        EXPECT_EQ(MixGene(c.mom, c.dad, c.min, c.max, c.mode, c.kid, r), c.expected) << c.what;
        EXPECT_EQ(r.draws, c.mode == GeneMorph ? 0u : 1u) << c.what;
    }
}

TEST(MixBlockTest, FieldKindsReadAndWriteAsTheInstrumentPacksThem) {
    // Pitch byte 1: the octave, signed -2..1; a parent's FFh is -1, kept as FFh.
    {
        Bytes mom(24, 0), dad(24, 0);
        dad.set(1, 0xFF);
        Bytes kid = mom;
        ScriptedRandom r({0.9}, 0.1);
        MixBlock(GeneMixer::MixOscPitch, kid, mom, dad, GeneMix, 0, 0, r);
        EXPECT_EQ(kid.at(1), 0xFF);
    }
    // Random over a signed 2-bit field (-1..1) writes 3, 0 and 1 (pitch EG byte 13 bits 0..1).
    for (auto [r0, written] : {std::pair{0.0, 3}, std::pair{0.5, 0}, std::pair{0.9, 1}}) {
        Bytes mom(14, 0), dad(14, 0), kid(14, 0);
        std::vector<double> script(12, 0.5);  // bytes 1..12 first
        script.push_back(r0);
        ScriptedRandom rr(script, 0.5);
        MixBlock(GeneMixer::MixPitchEG, kid, mom, dad, GeneRandom, 0, 0, rr);
        EXPECT_EQ(kid.at(13) & 3, written) << "r " << r0;
    }
    // A field's value 2 in a signed 2-bit field is outside -1..1: picked, it becomes -1 (3).
    {
        Bytes mom(14, 0), dad(14, 0), kid(14, 0);
        mom.set(13, 0x02);
        ScriptedRandom r({}, 0.1);
        MixBlock(GeneMixer::MixPitchEG, kid, mom, dad, GeneMix, 0, 0, r);
        EXPECT_EQ(kid.at(13), 0x03);
    }
}

TEST(MixBlockTest, CommonBlockNeverMakesADrumProgram) {
    Bytes drum(12, 0);
    drum.set(1, 0xFF);  // oscillator mode bit 1 set: drums
    for (int mode = 0; mode < 4; ++mode)
        for (double r : {0.1, 0.9}) {
            Bytes kid = drum;
            ScriptedRandom rr({}, r);
            MixBlock(GeneMixer::MixCommon, kid, drum, drum, mode, 64, 0, rr);
            EXPECT_EQ(kid.at(1) & 0x02, 0) << "mode " << mode << " r " << r;
            EXPECT_EQ(kid.at(3), 0) << "the category byte is kept as the kid holds it";
        }
}

TEST(MixBlockTest, MultisampleNumbersBanksAndTheMainSet) {
    struct Case {
        const char* what;
        int ram;
        int high, low;  // Mommy's high multisample: bits 0..5 of byte 1, byte 2
        int expectHigh, expectLow, expectBank;
    };
    const Case cases[] = {
        {"ROM: 500 is above 424 and becomes 0", 0, 1, 244, 0, 0, 0},
        {"RAM: 261 is written back as high 1, low 5", 1, 1, 5, 1, 5, 1},
        {"ROM: 424 is the highest", 0, 1, 168, 1, 168, 0},
    };
    for (const Case& c : cases) {
        Bytes mom(12, 0), dad(12, 0);
        mom.set(1, 0xC0 | c.high);  // start offset and reverse set
        mom.set(2, c.low);
        mom.set(3, 7);  // a foreign bank byte
        Bytes kid = mom;
        ScriptedRandom r({}, 0.1);  // Mommy everywhere
        MixBlock(GeneMixer::MixOscSamples, kid, mom, dad, GeneMix, 0, c.ram, r);
        EXPECT_EQ(kid.at(1), 0xC0 | c.expectHigh) << c.what;
        EXPECT_EQ(kid.at(2), c.expectLow) << c.what;
        EXPECT_EQ(kid.at(3), c.expectBank) << c.what;
        EXPECT_EQ(kid.at(7), c.expectBank) << c.what;
        EXPECT_EQ(r.draws, 6u) << c.what;
    }

    // Main set then samples of oscillator 1: bytes 4 and 8..10 from the main set
    // (Daddy), bytes 1..3 and 5..7 from the samples (Mommy), 11..12 kept.
    Bytes mommy = Pcm(0), daddy = Pcm(0);
    mommy.put(503, Bytes{0x41, 0x02, 0x07, 0x10, 0x80, 0x05, 0x07, 0x11, 0x12, 0x13, 0x14, 0x15});
    daddy.put(503, Bytes{0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x21, 0x22, 0x23, 0x24, 0x25});
    GeneExcludes e = AllExcluded();
    e[2] = e[29] = false;
    // Main set: 4 draws (Daddy), then the samples: 6 draws (Mommy).
    ScriptedRandom r({0.9, 0.9, 0.9, 0.9}, 0.1);
    const Bytes kid = BreedKids(GeneMix, mommy, daddy, e, 1, r).front();
    EXPECT_EQ(kid.mid(503, 12), (Bytes{0x41, 0x02, 0x01, 0x20, 0x80, 0x05, 0x01, 0x21, 0x22, 0x23, 0x14, 0x15}));
}

TEST(MixNameTest, CharactersOutsideTheRangeBecomeBlanks) {
    const Bytes mom = Bytes::fromText("Grand\x01Piano   \x80X");
    const Bytes dad = Bytes::fromText("Dad             ");
    ScriptedRandom r({}, 0.1);
    EXPECT_EQ(MixName(mom, dad, GeneMix, 3, r).text(), "Grand Piano    X");
    ScriptedRandom all({}, std::nextafter(1.0, 0.0));
    EXPECT_EQ(MixName(mom, dad, GeneRandom, 3, all).text(), std::string(16, '\x7F'));
}

TEST(BreedKidsTest, EveryGroupExcludedGivesCopiesOfMommyWithoutADraw) {
    Bytes mommy = Pcm(0x33), daddy = Pcm(0x44);
    ScriptedRandom r;
    int progress = -1, calls = 0;
    const auto kids = BreedKids(GeneRandom, mommy, daddy, AllExcluded(), 0, r, [&](int k) {
        EXPECT_EQ(k, progress + 1);
        progress = k;
        ++calls;
    });
    ASSERT_EQ(kids.size(), 128u);
    for (const Bytes& kid : kids) EXPECT_EQ(kid, mommy);
    EXPECT_EQ(r.draws, 0u);
    EXPECT_EQ(calls, 128);
}

// Mommy all 0 (name "A"s), Daddy all 1: the bytes that change when only draw
// `at` of kid 0 takes Daddy (against the kid that takes Mommy at every draw)
// show which field that draw belongs to.
std::set<std::size_t> ChangedByDraw(std::size_t at, const GeneExcludes& excluded = {}) {
    Bytes mommy = Pcm(0), daddy = Pcm(1);
    mommy.put(1, Bytes(16, 'A'));
    DaddyAtDraw r(at), never(std::numeric_limits<std::size_t>::max());
    const Bytes kid = BreedKids(GeneMix, mommy, daddy, excluded, 0, r).front();
    const Bytes allMommy = BreedKids(GeneMix, mommy, daddy, excluded, 0, never).front();
    std::set<std::size_t> changed;
    for (std::size_t i = 1; i <= kid.size(); ++i)
        if (kid.at(i) != allMommy.at(i)) changed.insert(i);
    return changed;
}

TEST(BreedKidsTest, DrawsFollowTheGroupAndFieldOrder) {
    using S = std::set<std::size_t>;
    struct Case {
        std::size_t draw;
        S changed;
    };
    const Case cases[] = {
        {0, S{1}},          // name, first character
        {15, S{16}},        // name, last character
        {16, S{477}},       // common byte 1 bit 0
        {22, S{478}},       // common byte 2 (after six fields of byte 1)
        {54, S{502}},       // pitch EG byte 14, bits 0..1
        {58, S{506}},       // oscillator 1 main set byte 4
        {62, S{515}},       // oscillator 1 LFO 1 byte 1 bits 0..4
        {88, S{535}},       // oscillator 1 pitch byte 1 (octave)
        {89, S{}},          // pitch byte 2: drawn and dropped
        {91, S{}},          // pitch byte 4: drawn and dropped
        {92, S{539}},       // pitch byte 5
        {112, S{559}},      // oscillator 1 filter
        {197, S{597}},      // oscillator 1 filter EG after its output
        {223, S{751}},      // then oscillator 2 filter EG
        {249, S{660}},      // then oscillator 2 main set byte 4
        {390, S{503, 504}}, // oscillator 1 samples: the high multisample number (257) after bits 7 and 6
        {393, S{507, 508}}, // the low multisample number
        {396, S{657, 658}}, // oscillator 2 samples
        {400, S{}},         // kid 1 begins: nothing of kid 0
    };
    for (const Case& c : cases) EXPECT_EQ(ChangedByDraw(c.draw), c.changed) << "draw " << c.draw;

    // Pitch bytes 2..4 draw as fields even though they are kept.
    ScriptedRandom pitch;
    BreedKids(GeneMix, Pcm(0), Pcm(1), OnlyBox(5), 0, pitch);
    EXPECT_EQ(pitch.draws, 128u * 24u);

    // A kid of Mix takes 400 draws; Morph none at all.
    ScriptedRandom mix, morph;
    BreedKids(GeneMix, Pcm(0), Pcm(1), {}, 0, mix);
    BreedKids(GeneMorph, Pcm(0), Pcm(1), {}, 0, morph);
    EXPECT_EQ(mix.draws, 128u * 400u);
    EXPECT_EQ(morph.draws, 0u);
}

// The bred rows read back from a kid: every bred field within its range, and
// every multisample bank the "RAM Samples" choice.
void ExpectFieldsInRange(const Bytes& kid, std::size_t first, GeneMixer mixer, int ram, const std::string& what) {
    const GeneBlock& block = GeneBlockOf(mixer);
    if (block.Page == GeneNamePage) return;
    for (const PrgField& f : PrgPageFields(block.Page)) {
        const bool samples = f.gene == PrgGene::Sample || f.gene == PrgGene::RamBank;
        if (f.gene == PrgGene::NotBred || f.gene == PrgGene::Dropped || samples != block.Samples) continue;
        const int b = kid.at(first + f.byte - 1);
        const std::string where = what + " " + block.Name + " byte " + std::to_string(f.byte);
        if (f.gene == PrgGene::RamBank) {
            EXPECT_EQ(b, ram) << where;
        } else if (f.code == PrgCode::W) {
            EXPECT_LE((b & 0x3F) * 256 + kid.at(first + f.byte), MultisampleCount[ram]) << where;
        } else if (f.code == PrgCode::G) {
            EXPECT_NE((b >> f.geneLo) & 3, 2) << where;
        } else {
            const int bits = (b >> f.geneLo) & ((1 << (f.geneHi - f.geneLo + 1)) - 1);
            const int v = f.geneMinimum < 0 && bits > 127 ? bits - 256 : bits;
            EXPECT_TRUE(v >= f.geneMinimum && v <= f.geneMaximum) << where;
            // ... and within what the editor can show for the field.
            EXPECT_TRUE(v >= f.minimum && v <= f.maximum) << where << " value " << v;
        }
    }
}

TEST(BreedKidsTest, KidsOfRandomParentsStayLegalAndRoundTripThroughTheProgramRecord) {
    std::mt19937 gen(44);
    std::uniform_int_distribution<int> byte(0, 255);
    AppState app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    const ProgramContext context{app, prg, karma, moss};
    // Bits of no field that a mixer writes, as (position in oscillator 1 or the
    // common block, mask): oscillator mode bit 1, common byte 2 bits 1..7,
    // switch bits 4..5, LFO bits 5..6, pitch byte 13 bits 2..7, filter EG byte
    // 12 and amp EG byte 17 bits 6..7.
    const std::pair<std::size_t, int> cleared[] = {{477, 0x02}, {478, 0xFE}, {483, 0x30}, {484, 0x30}};
    const std::pair<std::size_t, int> clearedOsc[] = {{515, 0x60}, {525, 0x60}, {547, 0xFC}, {608, 0xC0}, {645, 0xC0}};

    for (int round = 0; round < 24; ++round) {
        Bytes mommy(PcmProgramSize), daddy(PcmProgramSize);
        for (std::size_t i = 1; i <= PcmProgramSize; ++i) {
            mommy.set(i, byte(gen));
            daddy.set(i, byte(gen));
        }
        GeneExcludes e;
        for (bool& x : e) x = byte(gen) < 96;
        const int mode = round % 4;
        const int ram = (round / 4) % 2;
        SeededRandom random(static_cast<std::uint64_t>(round));
        const auto kids = BreedKids(mode, mommy, daddy, e, ram, random);
        const std::string what = "round " + std::to_string(round);

        // Which bytes the included groups may write.
        std::vector<bool> writable(PcmProgramSize + 1, false);
        for (const GeneGroup& g : GeneGroups())
            if (!e[static_cast<std::size_t>(g.Box)])
                for (std::size_t i = 0; i < GeneBlockOf(g.Mixer).Length; ++i) writable[g.First + i] = true;
        // Bytes no mixer writes: common 3; per oscillator main 11..12, pitch 2..4
        // and 18, amp EG 18, output 1 and the pan; main 1..3 and 5..7 unless the
        // samples are mixed.
        std::vector<std::size_t> kept = {479};
        for (int osc = 0; osc < 2; ++osc) {
            const std::size_t o = 154u * static_cast<std::size_t>(osc);
            for (std::size_t p : {513u, 514u, 536u, 537u, 538u, 552u, 646u, 651u, 652u}) kept.push_back(p + o);
            if (e[osc == 0 ? 29u : 30u])
                for (std::size_t p : {503u, 504u, 505u, 507u, 508u, 509u}) kept.push_back(p + o);
        }

        for (int k = 0; k < 128; ++k) {
            const Bytes& kid = kids[static_cast<std::size_t>(k)];
            ASSERT_EQ(kid.size(), mommy.size()) << what;
            for (std::size_t i = 17; i <= 476; ++i) ASSERT_EQ(kid.at(i), mommy.at(i)) << what << " byte " << i;
            for (std::size_t i : {811u, 812u}) ASSERT_EQ(kid.at(i), mommy.at(i)) << what;
            for (std::size_t i = 1; i <= PcmProgramSize; ++i) {
                if (!writable[i]) {
                    ASSERT_EQ(kid.at(i), mommy.at(i)) << what << " byte " << i;
                }
            }
            for (std::size_t i : kept) ASSERT_EQ(kid.at(i), mommy.at(i)) << what << " kept byte " << i;
            for (const GeneGroup& g : GeneGroups()) {
                if (e[static_cast<std::size_t>(g.Box)]) continue;
                ExpectFieldsInRange(kid, g.First, g.Mixer, ram, what);
            }
            if (!e[0]) {
                for (auto [pos, mask] : cleared) EXPECT_EQ(kid.at(pos) & mask, 0) << what << " byte " << pos;
            }
            for (int osc = 0; osc < 2; ++osc)
                for (auto [pos, mask] : clearedOsc) {
                    const std::size_t p = pos + 154u * static_cast<std::size_t>(osc);
                    const bool mixed = [&] {
                        for (const GeneGroup& g : GeneGroups())
                            if (!e[static_cast<std::size_t>(g.Box)] && g.First <= p &&
                                p < g.First + GeneBlockOf(g.Mixer).Length)
                                return true;
                        return false;
                    }();
                    if (mixed) {
                        EXPECT_EQ(kid.at(p) & mask, 0) << what << " byte " << p;
                    }
                }
            if (k % 37 == 0) {
                ASSERT_TRUE(UnpackProgram(context, kid)) << what;
                EXPECT_EQ(GetProgramData(context), kid) << what << " kid " << k;
            }
        }
    }
}

TEST(BreedKidsTest, TwoFreshStatesGivenTheSameCommandsBreedTheSameKids) {
    Bytes mommy = InitialPcmPrg(), daddy = InitialPcmPrg();
    for (std::size_t i = 477; i <= 810; ++i) daddy.set(i, (i * 7) & 0x3F);
    std::vector<Bytes> bank(128, InitialPcmPrg());
    for (std::size_t s = 0; s < bank.size(); ++s) bank[s].set(20, static_cast<int>(s));
    auto run = [&] {
        GeneticsState g;
        g.Breed(GeneMix, mommy, daddy, {});
        g.Copy(GeneCopyRun::MFXWiz, bank, -1);
        const auto first = g.KidsList;
        g.Breed(GeneRandom, mommy, daddy, {});
        return std::pair{first, g.KidsList};
    };
    const auto a = run(), b = run();
    EXPECT_EQ(a, b);
    EXPECT_NE(a.first, a.second) << "the generator goes on; it is not seeded again";
}

TEST(GeneCopyTest, CopyRunsTakeSlotsOfMommysBank) {
    std::vector<Bytes> bank(128);
    for (std::size_t s = 0; s < 128; ++s) {
        bank[s] = Pcm(static_cast<std::uint8_t>(s));
    }
    bank[10].clear();
    bank[20] = Bytes(MossProgramSize, 0xEE);
    const Bytes kid = InitialPcmPrg();

    struct Case {
        const char* what;
        GeneCopyRun run;
        int selected;
        double r;
        int effects, karma;  // expected bytes 17..180 and 193..476 of kid 0 (-1: unchanged)
    };
    const Case cases[] = {
        {"MFX Wiz just below 1 takes slot 126", GeneCopyRun::MFXWiz, -1, std::nextafter(1.0, 0.0), 126, -1},
        {"MFX Wiz 0 takes slot 0", GeneCopyRun::MFXWiz, -1, 0.0, 0, -1},
        {"MFX Wiz from an empty slot leaves the kid", GeneCopyRun::MFXWiz, -1, 10.5 / 127, -1, -1},
        {"a MOSS program gives its effect part", GeneCopyRun::MFXWiz, -1, 20.5 / 127, 0xEE, -1},
        {"Apply GE copies the selected slot's KARMA part", GeneCopyRun::ApplyGE, 7, 0.99, -1, 7},
        {"Randomly apply GE", GeneCopyRun::RandomGE, -1, 5.5 / 127, -1, 5},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> kids = {kid, Bytes(), Pcm(3)};
        ScriptedRandom r({c.r}, 0.0);
        std::vector<int> changed;
        RunGeneCopy(c.run, kids, bank, c.selected, r, [&](int k) { changed.push_back(k); });
        Bytes expected = kid;
        if (c.effects >= 0) expected.put(17, Bytes(164, static_cast<std::uint8_t>(c.effects)));
        if (c.karma >= 0) expected.put(193, Bytes(284, static_cast<std::uint8_t>(c.karma)));
        EXPECT_EQ(kids[0], expected) << c.what;
        EXPECT_TRUE(kids[1].empty()) << c.what;
        EXPECT_EQ(r.draws, 2u) << c.what << ": the kid that is no program draws nothing";
        EXPECT_EQ(kids[0].at(181), kid.at(181)) << c.what << ": the master EQ stays";
        EXPECT_EQ(kids[0].at(192), kid.at(192)) << c.what;
    }

    // Apply GE without a selected Mommy row: nothing changes, nothing is drawn.
    std::vector<Bytes> kids(128, kid);
    ScriptedRandom r;
    RunGeneCopy(GeneCopyRun::ApplyGE, kids, bank, -1, r);
    EXPECT_EQ(kids, std::vector<Bytes>(128, kid));
    EXPECT_EQ(r.draws, 0u);
}

TEST(GeneticsStateTest, RenameRowsAndSave) {
    GeneticsState g;
    g.KidsList.assign(128, InitialPcmPrg());
    g.KidsList[3] = Bytes(MossProgramSize, 'M');
    g.RenameKids("abc");
    EXPECT_EQ(g.KidsList[0].text(1, 16), "abc          000");
    EXPECT_EQ(g.KidsList[5].text(1, 16), "abc          005");
    EXPECT_EQ(g.KidsList[127].text(1, 16), "abc          127");
    EXPECT_EQ(g.KidsList[3].text(1, 16), std::string(16, 'M')) << "a MOSS kid is not renamed";
    EXPECT_EQ(g.KidsList[0].size(), PcmProgramSize);
    g.RenameKids("abcdefghijklmnopqrst");
    EXPECT_EQ(g.KidsList[9].text(1, 16), "abcdefghijklm009");

    EXPECT_EQ(ParentRow(0, 0, g.KidsList[9]), "A000 abcdefghijklm009");
    EXPECT_EQ(ParentRow(5, 127, Bytes()), "F127 ");
    EXPECT_EQ(TopRow(1, g.KidsList[9]), "001  abcdefghijklm009");
    EXPECT_EQ(AutoWriteCaption(1, 5), "Auto write to Bn: B Pr: 005");

    EXPECT_FALSE(g.Keep(Bytes(MossProgramSize, 0)));
    EXPECT_FALSE(g.Keep(Bytes()));
    std::vector<std::pair<std::filesystem::path, Bytes>> written;
    auto recorder = [&](const std::filesystem::path& p, const Bytes& b) {
        written.emplace_back(p, b);
        return WriteResult{true, ""};
    };
    ASSERT_TRUE(g.SaveTopOffspring("/x/none.klp", recorder).ok);
    EXPECT_EQ(written.back().second.size(), 0u) << "no kept kid: a file of 0 bytes";
    ASSERT_TRUE(g.Keep(g.KidsList[0]));
    ASSERT_TRUE(g.Keep(g.KidsList[1]));
    ASSERT_TRUE(g.SaveTopOffspring("/x/two.klp", recorder).ok);
    EXPECT_EQ(written.back().second, g.KidsList[0] + g.KidsList[1]);

    // A failed write keeps the old file and says so.
    const auto dir = std::filesystem::temp_directory_path() / ("velmoray_genetics_save_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto path = dir / "top.klp";
    ASSERT_TRUE(g.SaveTopOffspring(path).ok);
    EXPECT_EQ(std::filesystem::file_size(path), 2 * PcmProgramSize);
    const WriteResult failed =
        g.SaveTopOffspring(path, [](const std::filesystem::path&, const Bytes&) { return WriteResult{false, "disk full"}; });
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, "disk full");
    EXPECT_EQ(std::filesystem::file_size(path), 2 * PcmProgramSize);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmoray

// Every row of the program's field table, walked through the applier, a pack
// and an unpack, the catalogue's range and a bred kid: the one table has to
// hold for every reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "genetics/gene_mix.h"
#include "karma/karma_state.h"
#include "moss/moss_state.h"
#include "program/prg_par_table.h"
#include "program/program_layout.h"
#include "program/program_pack.h"
#include "program/program_record.h"
#include "program/program_state.h"
#include "program/program_update.h"

namespace velmoray {
namespace {

class ConstantRandom : public RandomSource {
public:
    explicit ConstantRandom(double r) : r_(r) {}
    double Next() override { return r_; }

private:
    double r_;
};

std::size_t BlockStart(int page) {
    if (page == PrgCommonPage) return PrgCommonPos;
    if (page == PrgPitchEGPage) return PrgPitchEGPos;
    return PrgOscBase[PrgPageOsc(page)] + OscBlockPlaces[static_cast<std::size_t>(PrgPageBlock(page))].offset;
}

std::size_t BlockLength(int page) {
    if (page == PrgCommonPage) return PrgCommonSize;
    if (page == PrgPitchEGPage) return PrgPitchEGSize;
    return OscBlockPlaces[static_cast<std::size_t>(PrgPageBlock(page))].length;
}

std::string Where(int page, const PrgField& f) {
    return "page " + std::to_string(page) + " parameter " + std::to_string(f.param) + " byte " +
           std::to_string(f.byte);
}

// The program editor on a fresh state.
struct Editor {
    AppState app;
    ProgramState prg;
    KarmaState karma;
    MossState moss;
    ProgramContext context{app, prg, karma, moss};
};

// The field's value as the genetic mixing reads it: bits geneHi..geneLo (a
// 2-bit sign, a signed byte where the range goes below 0, a multisample
// number with the next byte).
int GeneValue(const Bytes& program, std::size_t at, const PrgField& f) {
    const int bits = static_cast<int>(program.bits(at, f.geneHi, f.geneLo));
    if (f.code == PrgCode::W) return bits * 256 + program.at(at + 1);
    if (f.code == PrgCode::G) return bits == 3 ? -1 : bits;
    if (f.code == PrgCode::S && f.geneMinimum < 0 && bits > 127) return bits - 256;
    return bits;
}
void PutGeneValue(Bytes& program, std::size_t at, const PrgField& f, int v) {
    if (f.code == PrgCode::W) {
        program.setBits(at, f.geneHi, f.geneLo, static_cast<unsigned>(v / 256));
        program.set(at + 1, v % 256);
        return;
    }
    const unsigned mask = (1u << (f.geneHi - f.geneLo + 1)) - 1u;
    program.setBits(at, f.geneHi, f.geneLo, static_cast<unsigned>(v) & mask);
}

// The box of the breeding group that breeds `f` on `page`.
int BoxOf(int page, const PrgField& f) {
    const bool samples = f.gene == PrgGene::Sample || f.gene == PrgGene::RamBank;
    for (const GeneGroup& g : GeneGroups()) {
        const GeneBlock& b = GeneBlockOf(g.Mixer);
        if (g.First == BlockStart(page) && b.Samples == samples && b.Page != GeneNamePage) return g.Box;
    }
    return -1;
}

// Whether another row that the same mixer breeds writes a byte of `f`.
bool ByteBredByOthers(int page, const PrgField& f) {
    for (const PrgField& other : PrgPageFields(page)) {
        if (&other == &f || other.gene == PrgGene::NotBred || other.gene == PrgGene::Dropped) continue;
        for (const PrgFieldBits& mine : PrgFieldSpan(f))
            for (const PrgFieldBits& theirs : PrgFieldSpan(other))
                if (mine.byte && mine.byte == theirs.byte) return true;
    }
    return false;
}

TEST(ProgramFieldTable, EveryRowHoldsItsRangeThroughTheApplierPackUnpackAndBreeding) {
    BuildPrgParTable();
    const Bytes initial = InitialPcmPrg();
    Editor e, back;  // each unpack replaces the whole program
    int oscillatorParameters = 0;
    for (int page = PrgCommonPage; page <= PrgLastPcmPage; ++page) {
        const std::size_t start = BlockStart(page);
        for (const PrgField& f : PrgPageFields(page)) {
            if (page >= PrgFirstOscPage && f.param != PrgNoParam) ++oscillatorParameters;
            const std::string where = Where(page, f);
            const std::size_t at = start + f.byte - 1;

            if (f.param != PrgNoParam) {
                // The catalogue offers the field's own range.
                if (page >= PrgFirstOscPage) {
                    const PrgParDef& d = PrgParTable()[static_cast<std::size_t>(PrgParIndex(f.param, page))];
                    EXPECT_EQ(d.minimum, f.minimum) << where;
                    EXPECT_EQ(d.maximum, f.maximum) << where;
                }
                // Both ends of the range go in through the applier and come back
                // from a packed and unpacked program as they were sent.
                for (int v : {int{f.minimum}, int{f.maximum}}) {
                    ASSERT_TRUE(UnpackProgram(e.context, initial));
                    const int sent = v < 0 ? v + 16384 : v;
                    ASSERT_TRUE(UpdateProgram(e.context, page, f.param, sent / 128, sent % 128)) << where;
                    const Bytes packed = GetProgramData(e.context);
                    ASSERT_TRUE(UnpackProgram(back.context, packed)) << where;
                    EXPECT_EQ(GetProgramData(back.context), packed) << where;
                    EXPECT_EQ(ReadPrgField(packed.mid(start, BlockLength(page)), f), v) << where << " value " << v;
                }
            }

            // A kid of Mix takes Mommy's or Daddy's value of the field, whichever
            // the draw picks; a dropped or unbred field stays Mommy's.
            const int box = BoxOf(page, f);
            ASSERT_GE(box, 0) << where;
            GeneExcludes only;
            only.fill(true);
            only[static_cast<std::size_t>(box)] = false;
            const bool samples = f.gene == PrgGene::Sample || f.gene == PrgGene::RamBank;
            for (int ram : samples ? std::vector<int>{0, 1} : std::vector<int>{0}) {
                const int ceiling = f.code == PrgCode::W ? MultisampleCount[ram] : f.geneMaximum;
                Bytes mommy = initial, daddy = initial;
                if (f.gene == PrgGene::Mix || f.gene == PrgGene::Sample) {
                    PutGeneValue(mommy, at, f, f.code == PrgCode::W ? 0 : f.geneMinimum);
                    PutGeneValue(daddy, at, f, ceiling);
                } else {
                    for (const PrgFieldBits& span : PrgFieldSpan(f))
                        if (span.byte) daddy.set(start + span.byte - 1, mommy.at(start + span.byte - 1) ^ span.mask);
                }
                for (double r : {0.1, 0.9}) {
                    ConstantRandom random(r);
                    const Bytes kid = BreedKids(GeneMix, mommy, daddy, only, ram, random).front();
                    const std::string what = where + " ram " + std::to_string(ram) + " r " + std::to_string(r);
                    switch (f.gene) {
                        case PrgGene::Mix:
                        case PrgGene::Sample:
                            EXPECT_EQ(GeneValue(kid, at, f), GeneValue(r > 0.5 ? daddy : mommy, at, f)) << what;
                            break;
                        case PrgGene::RamBank: EXPECT_EQ(kid.at(at), ram) << what; break;
                        case PrgGene::Dropped:
                        case PrgGene::NotBred:
                            if (ByteBredByOthers(page, f)) break;
                            for (const PrgFieldBits& span : PrgFieldSpan(f)) {
                                if (span.byte) {
                                    EXPECT_EQ(kid.at(start + span.byte - 1), mommy.at(start + span.byte - 1)) << what;
                                }
                            }
                            break;
                    }
                }
            }
        }
    }
    // Every catalogue row is a field of both oscillators, and every oscillator field is in the catalogue.
    EXPECT_EQ(oscillatorParameters, 2 * PrgParCount);
}

}  // namespace
}  // namespace velmoray

/*
 * Breeds new program strings from two parents, one parameter at a time. BreedKids starts each kid
 * as a copy of Mommy and walks the Groups table; a group names a block and its position, MixAt
 * goes through the block's field rows, and MixGene works out one value from the two parents'
 * values. RunGeneCopy is a separate step that overwrites a whole effect or KARMA part of finished
 * kids with that of a bank program. The random source is shared by all of this, so the order of
 * groups, rows and draws decides what a given random sequence produces.
 */
#include "genetics/gene_mix.h"

#include <cmath>

#include "core/model.h"
#include "core/par_pages.h"
#include "program/program_layout.h"
#include "program/program_record.h"

namespace velmoray {

// Morph makes no draw and moves from mom at kid 0 to dad at kid 127: mom 10, dad 100, kid 64 gives
// 10 + floor(45.35) = 55. With dad below mom the floor rounds towards dad, so mom 10, dad 0, kid 1
// gives 9. The other modes make one draw each.
int MixGene(int mom, int dad, int min, int max, int mode, int kid, RandomSource& random) {
    int value = 0;
    switch (mode) {
        case GeneMorph:
            value = mom + static_cast<int>(std::floor((dad - mom) * (kid / 127.0)));
            break;
        case GeneRandom:
            value = static_cast<int>(std::floor((max - min + 1) * random.Next() + min));
            break;
        default:  // Mix and Mutate
            value = random.Next() > 0.5 ? dad : mom;
            break;
    }
    // An out-of-range value becomes the minimum, not the nearest limit: 120 in a range of 0..99
    // gives 0. This also catches a parent whose stored value was already outside the range.
    if (value > max || value < min) value = min;
    return value;
}

namespace {

constexpr std::size_t OscPos(int osc, OscBlock block) {
    return PrgOscBase[osc] + OscBlockPlaces[static_cast<std::size_t>(block)].offset;
}
// The page is derived from the block's place in OscBlock, so that enum and the oscillator pages
// must stay in the same order.
constexpr GeneBlock OscMixer(const char* name, OscBlock block, bool samples = false) {
    return {name, OscBlockPlaces[static_cast<std::size_t>(block)].length, PrgFirstOscPage + static_cast<int>(block),
            samples};
}

// GeneBlockOf indexes this table with the numeric value of GeneMixer, so the rows must follow that
// enum. The LFO and filter A/B mixers have one row each, which serves both LFOs and both filters.
constexpr GeneBlock Blocks[] = {
    {"MixName", PrgNameSize, GeneNamePage, false},
    {"MixCommon", PrgCommonSize, PrgCommonPage, false},
    {"MixPitchEG", PrgPitchEGSize, PrgPitchEGPage, false},
    OscMixer("MixOscMain", OscBlock::Osc),
    OscMixer("MixOscLFO", OscBlock::LFO1),
    OscMixer("MixOscPitch", OscBlock::Pitch),
    OscMixer("MixOscFilter", OscBlock::Filter),
    OscMixer("MixOscFilterAB", OscBlock::FilterA),
    OscMixer("MixOscFilterEG", OscBlock::FilterEG),
    OscMixer("MixOscFilterKT", OscBlock::FilterKT),
    OscMixer("MixOscAmp", OscBlock::Amp),
    OscMixer("MixOscAmpEG", OscBlock::AmpEG),
    OscMixer("MixOscAmpKT", OscBlock::AmpKT),
    OscMixer("MixOscOutput", OscBlock::Output),
    OscMixer("MixOscSamples", OscBlock::Osc, true),
};

using M = GeneMixer;
using O = OscBlock;
// Each row holds the exclude box, the 1-based start in the program and the mixer. Rows run in
// table order, not box order, so moving one changes which draws it gets. Boxes 29 and 30 cover the
// same bytes as 2 and 14, but Breeds gives them other fields.
constexpr GeneGroup Groups[GeneGroupCount] = {
    {26, 1, M::MixName},
    {0, PrgCommonPos, M::MixCommon},
    {1, PrgPitchEGPos, M::MixPitchEG},
    {2, OscPos(0, O::Osc), M::MixOscMain},
    {3, OscPos(0, O::LFO1), M::MixOscLFO},
    {4, OscPos(0, O::LFO2), M::MixOscLFO},
    {5, OscPos(0, O::Pitch), M::MixOscPitch},
    {6, OscPos(0, O::Filter), M::MixOscFilter},
    {7, OscPos(0, O::FilterA), M::MixOscFilterAB},
    {8, OscPos(0, O::FilterB), M::MixOscFilterAB},
    {9, OscPos(0, O::FilterKT), M::MixOscFilterKT},
    {10, OscPos(0, O::Amp), M::MixOscAmp},
    {11, OscPos(0, O::AmpEG), M::MixOscAmpEG},
    {12, OscPos(0, O::AmpKT), M::MixOscAmpKT},
    {13, OscPos(0, O::Output), M::MixOscOutput},
    {27, OscPos(0, O::FilterEG), M::MixOscFilterEG},
    {28, OscPos(1, O::FilterEG), M::MixOscFilterEG},
    {14, OscPos(1, O::Osc), M::MixOscMain},
    {15, OscPos(1, O::LFO1), M::MixOscLFO},
    {16, OscPos(1, O::LFO2), M::MixOscLFO},
    {17, OscPos(1, O::Pitch), M::MixOscPitch},
    {18, OscPos(1, O::Filter), M::MixOscFilter},
    {19, OscPos(1, O::FilterA), M::MixOscFilterAB},
    {20, OscPos(1, O::FilterB), M::MixOscFilterAB},
    {21, OscPos(1, O::FilterKT), M::MixOscFilterKT},
    {22, OscPos(1, O::Amp), M::MixOscAmp},
    {23, OscPos(1, O::AmpEG), M::MixOscAmpEG},
    {24, OscPos(1, O::AmpKT), M::MixOscAmpKT},
    {25, OscPos(1, O::Output), M::MixOscOutput},
    {29, OscPos(0, O::Osc), M::MixOscSamples},
    {30, OscPos(1, O::Osc), M::MixOscSamples},
};

// How a bred row is read and written.
enum class Kind {
    Bits,     // unsigned bits geneLo..geneHi
    Signed,   // the whole byte, above 127 read as value - 256
    Signed2,  // a 2-bit sign: 3 is -1 (2 reads as 2, outside -1..1)
    Sample,   // multisample number: bits geneLo..geneHi of the byte high, the
              // next byte low; 0..MultisampleCount(RamSamples)
    Bank,     // the byte is written as RamSamples (no draw)
    Dropped,  // one draw as for a field 0..99 per byte; the result is dropped
};

// The gene is tested before the code, so a dropped or bank field is treated as such whatever its
// code says.
Kind KindOf(const PrgField& f) {
    if (f.gene == PrgGene::Dropped) return Kind::Dropped;
    if (f.gene == PrgGene::RamBank) return Kind::Bank;
    if (f.code == PrgCode::W) return Kind::Sample;
    if (f.code == PrgCode::G) return Kind::Signed2;
    // A signed byte whose range holds no negative value is read unsigned.
    if (f.code == PrgCode::S && f.geneMinimum < 0) return Kind::Signed;
    return Kind::Bits;
}

// Splits the fields of an oscillator block between two mixers: the sample number and its bank go
// to the one with Samples set, the rest to the other. NotBred fields go to neither.
bool Breeds(const GeneBlock& block, const PrgField& f) {
    switch (f.gene) {
        case PrgGene::Mix:
        case PrgGene::Dropped: return !block.Samples;
        case PrgGene::Sample:
        case PrgGene::RamBank: return block.Samples;
        case PrgGene::NotBred: break;
    }
    return false;
}

// The name's characters: each byte 32..127.
constexpr PrgField NameCharacter(int byte) {
    return PrgField{PrgNoParam, static_cast<std::uint8_t>(byte), 7, 0, PrgCode::U, PrgText::None, 32, 127,
                    PrgGene::Mix, 7, 0, 32, 127};
}
constexpr std::array<PrgField, PrgNameSize> NameFields = [] {
    std::array<PrgField, PrgNameSize> fields{};
    // Field bytes count from 1, so the first character is byte 1.
    for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = NameCharacter(static_cast<int>(i + 1));
    return fields;
}();

std::span<const PrgField> RowsOf(const GeneBlock& block) {
    return block.Page == GeneNamePage ? std::span<const PrgField>(NameFields) : PrgPageFields(block.Page);
}

// Two's complement: 127 stays 127, 128 becomes -128 and 255 becomes -1.
int SignedByte(int b) { return b > 127 ? b - 256 : b; }

// The generic mixer: the block begins at `first` in all three strings.
void MixAt(const GeneBlock& block, Bytes& kid, const Bytes& mom, const Bytes& dad, std::size_t first, int mode,
           int k, int ramSamples, RandomSource& random) {
    // Room for the longest block. The arrays are indexed by the 1-based byte number, so entry 0 is
    // unused and the last one takes the low byte of a sample number. A longer block needs a larger
    // value here.
    constexpr std::size_t MaxLength = 24;
    // Values are gathered here from zero and copied to the kid at the end. Fields sharing a byte
    // are ORed together, and bits of a written byte that no bred field covers come out as 0.
    std::array<std::uint8_t, MaxLength + 2> out{};
    std::array<bool, MaxLength + 2> written{};
    const std::size_t base = first - 1;
    for (const PrgField& f : RowsOf(block)) {
        if (!Breeds(block, f)) continue;
        const std::size_t pos = base + f.byte;
        const int m = mom.at(pos), d = dad.at(pos);
        // As many one bits as the field is wide: geneLo 4 and geneHi 6 give 3 bits, so the mask is
        // 7.
        const int mask = (1 << (f.geneHi - f.geneLo + 1)) - 1;
        switch (KindOf(f)) {
            case Kind::Bits: {
                const int v = MixGene((m >> f.geneLo) & mask, (d >> f.geneLo) & mask, f.geneMinimum, f.geneMaximum,
                                      mode, k, random);
                out[f.byte] |= static_cast<std::uint8_t>((v & mask) << f.geneLo);
                written[f.byte] = true;
                break;
            }
            case Kind::Signed:
                // The 0xFF mask stores a negative result as its byte, -3 as 253. The field owns
                // the whole byte, so it is assigned rather than ORed.
                out[f.byte] = static_cast<std::uint8_t>(
                    MixGene(SignedByte(m), SignedByte(d), f.geneMinimum, f.geneMaximum, mode, k, random) & 0xFF);
                written[f.byte] = true;
                break;
            case Kind::Signed2: {
                auto read = [&](int b) {
                    const int v = (b >> f.geneLo) & 3;
                    return v == 3 ? -1 : v;
                };
                const int v = MixGene(read(m), read(d), f.geneMinimum, f.geneMaximum, mode, k, random);
                // The mask turns -1 back into the bit pair 3, the reverse of read.
                out[f.byte] |= static_cast<std::uint8_t>((v & 3) << f.geneLo);
                written[f.byte] = true;
                break;
            }
            case Kind::Sample: {
                // The limit depends on the kid's sample bank, the same ramSamples that Kind::Bank
                // writes, so number and bank fit together.
                const int ceiling = MultisampleCount[ramSamples ? 1 : 0];
                // High bits 1 and low byte 44 make 300; writing splits it again into 300 >> 8 = 1
                // and 300 & 255 = 44.
                const int mn = ((m >> f.geneLo) & mask) * 256 + mom.at(pos + 1);
                const int dn = ((d >> f.geneLo) & mask) * 256 + dad.at(pos + 1);
                const int v = MixGene(mn, dn, 0, ceiling, mode, k, random);
                out[f.byte] |= static_cast<std::uint8_t>(((v >> 8) & mask) << f.geneLo);
                out[f.byte + 1] = static_cast<std::uint8_t>(v & 0xFF);
                written[f.byte] = written[f.byte + 1] = true;
                break;
            }
            case Kind::Bank:
                out[f.byte] = static_cast<std::uint8_t>(ramSamples ? 1 : 0);
                written[f.byte] = true;
                break;
            case Kind::Dropped:
                // The result is unused, but outside Morph each call takes a draw; leaving it out
                // would shift the random numbers of the fields that follow.
                for (const PrgFieldBits& span : PrgFieldSpan(f))
                    if (span.byte) MixGene(mom.at(base + span.byte), dad.at(base + span.byte), 0, 99, mode, k, random);
                break;
        }
    }
    // Bytes no field wrote keep what the kid already had, which in BreedKids is Mommy's value or
    // that of an earlier group.
    for (std::size_t i = 1; i <= block.Length; ++i)
        if (written[i]) kid.set(base + i, out[i]);
}

}  // namespace

const GeneBlock& GeneBlockOf(GeneMixer mixer) { return Blocks[static_cast<int>(mixer)]; }

void MixBlock(GeneMixer mixer, Bytes& kid, const Bytes& mom, const Bytes& dad, int mode, int k, int ramSamples,
              RandomSource& random) {
    MixAt(GeneBlockOf(mixer), kid, mom, dad, 1, mode, k, ramSamples, random);
}

// The name stands alone here, so it is mixed at position 1. Name rows are plain bit fields, which
// is why 0 can be passed for ramSamples. A parent character below 32 that gets picked becomes a
// space, the minimum.
Bytes MixName(const Bytes& momName, const Bytes& dadName, int mode, int k, RandomSource& random) {
    Bytes kid(16, ' ');
    MixBlock(GeneMixer::MixName, kid, momName, dadName, mode, k, 0, random);
    return kid;
}

std::span<const GeneGroup> GeneGroups() { return Groups; }

std::vector<Bytes> BreedKids(int mode, const Bytes& mommy, const Bytes& daddy, const GeneExcludes& excluded,
                             int ramSamples, RandomSource& random, const std::function<void(int)>& progress) {
    std::vector<Bytes> kids;
    kids.reserve(KidCount);
    for (int k = 0; k < KidCount; ++k) {
        // Starting from Mommy means an excluded group leaves her values in the kid. An excluded
        // group also takes no draws, so the groups after it get different random numbers.
        Bytes kid = mommy;
        for (const GeneGroup& g : Groups)
            if (!excluded[static_cast<std::size_t>(g.Box)])
                MixAt(GeneBlockOf(g.Mixer), kid, mommy, daddy, g.First, mode, k, ramSamples, random);
        kids.push_back(std::move(kid));
        if (progress) progress(k);
    }
    return kids;
}

// Changes the kids in place. ApplyGE copies from the selected slot for every kid it handles, while
// the other runs pick a slot for each by chance.
void RunGeneCopy(GeneCopyRun run, std::vector<Bytes>& kids, const std::vector<Bytes>& mommyBank, int selected,
                 RandomSource& random, const std::function<void(int)>& progress) {
    if (run == GeneCopyRun::ApplyGE && (selected < 0 || selected >= SlotsPerBank)) return;
    const bool effects = run == GeneCopyRun::MFXWiz;
    // The effect part 17..180, or the KARMA part 193..476; a MOSS program of
    // Mommy's bank holds both at the same places.
    const std::size_t first = effects ? FXPartStart : PrgKarmaSwitchPos;
    // The KARMA part ends right before the common block: 477 - 193 = 284 bytes.
    const std::size_t length = effects ? FXPartLength : PrgCommonPos - PrgKarmaSwitchPos;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Bytes& kid = kids[i];
        if (kid.size() != PcmProgramSize) continue;
        // Drawn for ApplyGE too, though its slot is fixed, so the random source advances alike in
        // each run. In the other runs a draw of 0.5 picks slot 63.
        const double r = random.Next();
        const std::size_t slot =
            run == GeneCopyRun::ApplyGE ? static_cast<std::size_t>(selected) : static_cast<std::size_t>(std::floor(127 * r));
        if (slot >= mommyBank.size()) continue;
        const Bytes& source = mommyBank[slot];
        // A slot holding neither program size is passed over; that kid stays unchanged and no
        // progress is reported for it.
        if (source.size() != PcmProgramSize && source.size() != MossProgramSize) continue;
        kid.put(first, source.mid(first, length));
        if (progress) progress(static_cast<int>(i));
    }
}

}  // namespace velmoray

#pragma once
// Gene mixing of program blocks: the rule that turns Mommy's and Daddy's value
// of one parameter into a kid's value (MixGene), one generic mixer over a field
// table per block of the packed program, the breeding run over the 31 groups
// (BreedKids) and the copy runs that hand the kids effects or KARMA settings
// from Mommy's bank.
//
// Only the PCM part is mixed (name, common block, pitch EG and the two
// oscillators); bytes 17..476 (effects, EQ, KARMA) and 811..812 always stay
// Mommy's, or come from Mommy's bank through the copy runs.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <span>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

// Where every random number of a breeding or copy run comes from: uniform in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double Next() = 0;
};

// The run's generator: the same fixed start at every start of the program and
// never seeded again, so the same commands on the same parents give the same
// kids in every run (and with every standard library: the 64-bit Mersenne
// Twister's output is fixed, and its top 53 bits make the number).
class SeededRandom : public RandomSource {
public:
    static constexpr std::uint64_t StartSeed = 0x4B41524D41ull;  // "KARMA"
    explicit SeededRandom(std::uint64_t seed = StartSeed) : gen_(seed) {}
    double Next() override { return static_cast<double>(gen_() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 gen_;
};

// The modes of the window's buttons.
enum GeneMode { GeneMix = 0, GeneMorph = 1, GeneMutate = 2, GeneRandom = 3 };
inline constexpr int KidCount = 128;
inline constexpr int GeneGroupCount = 31;  // the "Exclude Parameters" boxes EXCL(0..30)

// The kid's value of one parameter, always within min..max.
//  Mix, Mutate: Daddy's value when the drawn r rounds to 1 (r > 0.5; 0.5 rounds
//    to even, so Mommy), else Mommy's.
//  Morph: mom + floor((dad - mom) * (k / 127)); draws nothing.
//  Random: floor((max - min + 1) * r + min).
// A result outside min..max becomes min (not the nearer bound).
int MixGene(int mom, int dad, int min, int max, int mode, int kid, RandomSource& random);

// The mixers. Each breeds the rows of one page of the program's field table
// (MixName the 16 characters of the name, each 32..127), in the table's
// order, as the rows' gene columns say; a byte that carries a bred field
// (other than a dropped one) is built from its bred fields alone (bits of no
// bred field are cleared), every other byte is kept as the kid holds it.
// MixOscMain and MixOscSamples share the oscillator page: the samples mixer
// breeds the multisample choice, the main mixer the rest.
enum class GeneMixer : std::uint8_t {
    MixName, MixCommon, MixPitchEG, MixOscMain, MixOscLFO, MixOscPitch, MixOscFilter, MixOscFilterAB,
    MixOscFilterEG, MixOscFilterKT, MixOscAmp, MixOscAmpEG, MixOscAmpKT, MixOscOutput, MixOscSamples,
};

inline constexpr int GeneNamePage = -1;  // the page of MixName: none

struct GeneBlock {
    const char* Name;  // "MixCommon"
    std::size_t Length;
    int Page;       // the program page whose rows it breeds (the oscillator 1 page)
    bool Samples;   // the multisample choice of the oscillator page
};
const GeneBlock& GeneBlockOf(GeneMixer mixer);

// Mixes one block: reads each field of Mommy's and Daddy's block, draws through
// MixGene and writes the kid's bytes into `kid` (which holds the kid's present
// bytes of that block; kept bytes stay). Blocks shorter than the table are read
// as 0 past their end and written as far as they reach.
void MixBlock(GeneMixer mixer, Bytes& kid, const Bytes& mom, const Bytes& dad, int mode, int k, int ramSamples,
              RandomSource& random);

// The 16-character name of a kid: each character mixed in 32..127.
Bytes MixName(const Bytes& momName, const Bytes& dadName, int mode, int k, RandomSource& random);

// One row of the breeding order: the "Exclude Parameters" box, the bytes of the
// program and the mixer.
struct GeneGroup {
    int Box;  // EXCL(Box)
    std::size_t First;
    GeneMixer Mixer;
};
std::span<const GeneGroup> GeneGroups();  // the 31 groups in breeding order

// Which groups are left out: excluded[b] for box EXCL(b).
using GeneExcludes = std::array<bool, GeneGroupCount>;

// The 128 kids: each a copy of Mommy with every group whose box is clear mixed
// over it, in the order of GeneGroups. `progress` (may be unset) gets each
// kid's number as it is stored.
std::vector<Bytes> BreedKids(int mode, const Bytes& mommy, const Bytes& daddy, const GeneExcludes& excluded,
                             int ramSamples, RandomSource& random, const std::function<void(int)>& progress = {});

// The copy runs, numbered as the window's commands.
enum class GeneCopyRun { MFXWiz = 4, ApplyGE = 5, RandomGE = 6 };
// Changes the kids in place from Mommy's bank (slots 0..127): the effect part
// (17..180) or the KARMA part (193..476). Kids not exactly 812 bytes long are
// skipped (no draw); a chosen slot that is empty (or holds no program) leaves
// the kid as it is. ApplyGE needs `selected` (the slot picked in Mommy's list,
// 0..127; -1 none: nothing changes, nothing is drawn). `progress` gets the
// number of each kid changed.
void RunGeneCopy(GeneCopyRun run, std::vector<Bytes>& kids, const std::vector<Bytes>& mommyBank, int selected,
                 RandomSource& random, const std::function<void(int)>& progress = {});

}  // namespace velmoray

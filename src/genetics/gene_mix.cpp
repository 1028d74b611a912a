#include "genetics/gene_mix.h"

#include <cmath>

#include "core/model.h"

namespace velmoray {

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
    if (value > max || value < min) value = min;
    return value;
}

namespace {

using K = GeneKind;

constexpr GeneField U(int byte, int min, int max) {
    return {static_cast<std::uint8_t>(byte), K::Bits, 0, 7, static_cast<std::int16_t>(min),
            static_cast<std::int16_t>(max)};
}
constexpr GeneField Bit(int byte, int lo, int hi, int min, int max) {
    return {static_cast<std::uint8_t>(byte), K::Bits, static_cast<std::uint8_t>(lo), static_cast<std::uint8_t>(hi),
            static_cast<std::int16_t>(min), static_cast<std::int16_t>(max)};
}
constexpr GeneField S(int byte, int min = -99, int max = 99) {
    return {static_cast<std::uint8_t>(byte), K::Signed, 0, 7, static_cast<std::int16_t>(min),
            static_cast<std::int16_t>(max)};
}
constexpr GeneField S2(int byte, int lo) {
    return {static_cast<std::uint8_t>(byte), K::Signed2, static_cast<std::uint8_t>(lo),
            static_cast<std::uint8_t>(lo + 1), -1, 1};
}
constexpr GeneField Sample(int byte) { return {static_cast<std::uint8_t>(byte), K::Sample, 0, 5, 0, 0}; }
constexpr GeneField BankByte(int byte) { return {static_cast<std::uint8_t>(byte), K::Bank, 0, 7, 0, 0}; }
constexpr GeneField Dropped(int byte) { return {static_cast<std::uint8_t>(byte), K::Dropped, 0, 7, 0, 99}; }

constexpr GeneField NameFields[] = {
    U(1, 32, 127),  U(2, 32, 127),  U(3, 32, 127),  U(4, 32, 127),  U(5, 32, 127),  U(6, 32, 127),
    U(7, 32, 127),  U(8, 32, 127),  U(9, 32, 127),  U(10, 32, 127), U(11, 32, 127), U(12, 32, 127),
    U(13, 32, 127), U(14, 32, 127), U(15, 32, 127), U(16, 32, 127),
};

// Byte 1 bit 1 (the high bit of the oscillator mode) is no field: a kid is
// always a single or double oscillator program, never a drum program. Byte 3
// (the category) is kept.
constexpr GeneField CommonFields[] = {
    Bit(1, 0, 0, 0, 1), Bit(1, 2, 2, 0, 1), Bit(1, 3, 3, 0, 1), Bit(1, 4, 5, 0, 2), Bit(1, 6, 6, 0, 1),
    Bit(1, 7, 7, 0, 1), Bit(2, 0, 3, 0, 1), U(4, 0, 26),        U(5, 0, 11),        U(6, 0, 7),
    Bit(7, 0, 3, 0, 12), Bit(7, 6, 6, 0, 1), Bit(7, 7, 7, 0, 1), Bit(8, 0, 3, 0, 12), Bit(8, 6, 6, 0, 1),
    Bit(8, 7, 7, 0, 1), Bit(9, 0, 6, 0, 124), Bit(9, 7, 7, 0, 1), Bit(10, 0, 6, 0, 124), Bit(10, 7, 7, 0, 1),
    U(11, 0, 124),      U(12, 0, 124),
};

constexpr GeneField PitchEGFields[] = {
    S(1),  U(2, 0, 99), S(3),  U(4, 0, 99),  U(5, 0, 99), S(6),     U(7, 0, 42), S(8),     U(9, 0, 42),
    S(10), U(11, 0, 42), S(12), S2(13, 0), S2(13, 2),   S2(13, 4), S2(13, 6),  S2(14, 0), S2(14, 2),
    S2(14, 4), S2(14, 6),
};

constexpr GeneField FilterEGFields[] = {
    S(1),      U(2, 0, 99), S(3),      U(4, 0, 99), S(5),      U(6, 0, 99), S(7),      U(8, 0, 99),
    S(9),      S2(10, 0),   S2(10, 2), S2(10, 4),   S2(10, 6), S2(11, 0),   S2(11, 2), S2(11, 4),
    S2(11, 6), S2(12, 0),   S2(12, 2), S2(12, 4),   U(13, 0, 42), S(14),    U(15, 0, 42), S(16),
    U(17, 0, 42), S(18),
};

// Byte 18 is kept.
constexpr GeneField AmpEGFields[] = {
    U(1, 0, 99),  U(2, 0, 99), U(3, 0, 99),  U(4, 0, 99), U(5, 0, 99),  U(6, 0, 99), U(7, 0, 99),
    U(8, 0, 99),  U(9, 0, 42), S(10),        U(11, 0, 42), S(12),       U(13, 0, 42), S(14),
    S2(15, 0),    S2(15, 2),   S2(15, 4),    S2(15, 6),   S2(16, 0),    S2(16, 2),   S2(16, 4),
    S2(16, 6),    S2(17, 0),   S2(17, 2),    S2(17, 4),
};

// Bytes 1..3, 5..7 (the multisamples) and 11..12 (velocity zone) are kept.
constexpr GeneField OscMainFields[] = {U(4, 0, 127), U(8, 0, 127), U(9, 0, 97), U(10, 0, 127)};

// The multisample choice: writes bytes 1..3 and 5..7 only, so that a main set
// mixed before keeps its bytes 4 and 8..12.
constexpr GeneField OscSamplesFields[] = {
    Bit(1, 7, 7, 0, 1), Bit(1, 6, 6, 0, 1), Sample(1), BankByte(3),
    Bit(5, 7, 7, 0, 1), Bit(5, 6, 6, 0, 1), Sample(5), BankByte(7),
};

constexpr GeneField OscLFOFields[] = {
    Bit(1, 0, 4, 0, 20), Bit(1, 7, 7, 0, 1), U(2, 0, 99), S(3),        U(4, 0, 99), U(5, 0, 99),
    Bit(6, 0, 3, 0, 15), Bit(6, 4, 6, 0, 7), Bit(6, 7, 7, 0, 1), U(7, 0, 42), S(8), U(9, 0, 42), S(10),
};

// Bytes 2..4 (transpose and tune) are kept but still take their draws; byte 18 is kept.
constexpr GeneField OscPitchFields[] = {
    S(1, -2, 1),        Dropped(2),         Dropped(3),     Dropped(4),       U(5, 0, 42),  S(6, -115, 115),
    S(7, -10, 20),      S(8, -115, 115),    U(9, 0, 42),    S(10, -115, 115), S(11, -115, 115),
    S(12, -115, 115),   Bit(13, 0, 0, 0, 1), Bit(13, 1, 1, 0, 1), U(14, 0, 127), S(15, -60, 12),
    S(16, -60, 12),     S(17, -12, 12),     S(19, -115, 115), S(20, -115, 115), U(21, 0, 42),
    S(22, -115, 115),   U(23, 0, 42),       S(24, -115, 115),
};

constexpr GeneField OscFilterFields[] = {U(1, 0, 1),  U(2, 0, 99), U(3, 0, 99), U(4, 0, 42),
                                         S(5),        U(6, 0, 42), U(7, 0, 42), U(8, 0, 42)};

constexpr GeneField OscFilterABFields[] = {
    U(1, 0, 99), S(2),  U(3, 0, 42), S(4),  U(5, 0, 42), S(6),  S(7),  S(8),
    S(9),        S(10), S(11),       S(12), S(13),       S(14), S(15),
};

// The filter and amp keyboard tracks share one table.
constexpr GeneField OscKTFields[] = {U(1, 0, 127), S(2), U(3, 0, 127), S(4)};

constexpr GeneField OscAmpFields[] = {U(1, 0, 127), S(2), U(3, 0, 42), S(4), S(5),
                                      S(6),         U(7, 0, 42), S(8), U(9, 0, 42), S(10)};

// Bytes 1 (pan) and 6 are kept.
constexpr GeneField OscOutputFields[] = {U(2, 0, 42), S(3), U(4, 0, 127), U(5, 0, 127)};

constexpr GeneBlock Blocks[] = {
    {"MixName", 16, NameFields},
    {"MixCommon", 12, CommonFields},
    {"MixPitchEG", 14, PitchEGFields},
    {"MixOscMain", 12, OscMainFields},
    {"MixOscLFO", 10, OscLFOFields},
    {"MixOscPitch", 24, OscPitchFields},
    {"MixOscFilter", 8, OscFilterFields},
    {"MixOscFilterAB", 15, OscFilterABFields},
    {"MixOscFilterEG", 18, FilterEGFields},
    {"MixOscFilterKT", 4, OscKTFields},
    {"MixOscAmp", 10, OscAmpFields},
    {"MixOscAmpEG", 18, AmpEGFields},
    {"MixOscAmpKT", 4, OscKTFields},
    {"MixOscOutput", 6, OscOutputFields},
    {"MixOscSamples", 12, OscSamplesFields},
};

using M = GeneMixer;
constexpr GeneGroup Groups[GeneGroupCount] = {
    {26, 1, M::MixName},          {0, 477, M::MixCommon},       {1, 489, M::MixPitchEG},
    {2, 503, M::MixOscMain},      {3, 515, M::MixOscLFO},       {4, 525, M::MixOscLFO},
    {5, 535, M::MixOscPitch},     {6, 559, M::MixOscFilter},    {7, 567, M::MixOscFilterAB},
    {8, 582, M::MixOscFilterAB},  {9, 615, M::MixOscFilterKT},  {10, 619, M::MixOscAmp},
    {11, 629, M::MixOscAmpEG},    {12, 647, M::MixOscAmpKT},    {13, 651, M::MixOscOutput},
    {27, 597, M::MixOscFilterEG}, {28, 751, M::MixOscFilterEG}, {14, 657, M::MixOscMain},
    {15, 669, M::MixOscLFO},      {16, 679, M::MixOscLFO},      {17, 689, M::MixOscPitch},
    {18, 713, M::MixOscFilter},   {19, 721, M::MixOscFilterAB}, {20, 736, M::MixOscFilterAB},
    {21, 769, M::MixOscFilterKT}, {22, 773, M::MixOscAmp},      {23, 783, M::MixOscAmpEG},
    {24, 801, M::MixOscAmpKT},    {25, 805, M::MixOscOutput},   {29, 503, M::MixOscSamples},
    {30, 657, M::MixOscSamples},
};

int SignedByte(int b) { return b > 127 ? b - 256 : b; }

// The generic mixer: the block begins at `first` in all three strings.
void MixAt(const GeneBlock& block, Bytes& kid, const Bytes& mom, const Bytes& dad, std::size_t first, int mode,
           int k, int ramSamples, RandomSource& random) {
    constexpr std::size_t MaxLength = 24;
    std::array<std::uint8_t, MaxLength + 2> out{};
    std::array<bool, MaxLength + 2> written{};
    const std::size_t base = first - 1;
    for (const GeneField& f : block.Fields) {
        const std::size_t pos = base + f.byte;
        const int m = mom.at(pos), d = dad.at(pos);
        switch (f.kind) {
            case K::Bits: {
                const int mask = (1 << (f.hi - f.lo + 1)) - 1;
                const int v = MixGene((m >> f.lo) & mask, (d >> f.lo) & mask, f.min, f.max, mode, k, random);
                out[f.byte] |= static_cast<std::uint8_t>((v & mask) << f.lo);
                written[f.byte] = true;
                break;
            }
            case K::Signed:
                out[f.byte] = static_cast<std::uint8_t>(
                    MixGene(SignedByte(m), SignedByte(d), f.min, f.max, mode, k, random) & 0xFF);
                written[f.byte] = true;
                break;
            case K::Signed2: {
                auto read = [&](int b) {
                    const int v = (b >> f.lo) & 3;
                    return v == 3 ? -1 : v;
                };
                const int v = MixGene(read(m), read(d), f.min, f.max, mode, k, random);
                out[f.byte] |= static_cast<std::uint8_t>((v & 3) << f.lo);
                written[f.byte] = true;
                break;
            }
            case K::Sample: {
                const int ceiling = MultisampleCount[ramSamples ? 1 : 0];
                const int mn = (m & 0x3F) * 256 + mom.at(pos + 1);
                const int dn = (d & 0x3F) * 256 + dad.at(pos + 1);
                const int v = MixGene(mn, dn, 0, ceiling, mode, k, random);
                out[f.byte] |= static_cast<std::uint8_t>((v >> 8) & 0x3F);
                out[f.byte + 1] = static_cast<std::uint8_t>(v & 0xFF);
                written[f.byte] = written[f.byte + 1] = true;
                break;
            }
            case K::Bank:
                out[f.byte] = static_cast<std::uint8_t>(ramSamples ? 1 : 0);
                written[f.byte] = true;
                break;
            case K::Dropped:
                MixGene(m, d, f.min, f.max, mode, k, random);
                break;
        }
    }
    for (std::size_t i = 1; i <= block.Length; ++i)
        if (written[i]) kid.set(base + i, out[i]);
}

}  // namespace

const GeneBlock& GeneBlockOf(GeneMixer mixer) { return Blocks[static_cast<int>(mixer)]; }

void MixBlock(GeneMixer mixer, Bytes& kid, const Bytes& mom, const Bytes& dad, int mode, int k, int ramSamples,
              RandomSource& random) {
    MixAt(GeneBlockOf(mixer), kid, mom, dad, 1, mode, k, ramSamples, random);
}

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
        Bytes kid = mommy;
        for (const GeneGroup& g : Groups)
            if (!excluded[static_cast<std::size_t>(g.Box)])
                MixAt(GeneBlockOf(g.Mixer), kid, mommy, daddy, g.First, mode, k, ramSamples, random);
        kids.push_back(std::move(kid));
        if (progress) progress(k);
    }
    return kids;
}

void RunGeneCopy(GeneCopyRun run, std::vector<Bytes>& kids, const std::vector<Bytes>& mommyBank, int selected,
                 RandomSource& random, const std::function<void(int)>& progress) {
    if (run == GeneCopyRun::ApplyGE && (selected < 0 || selected >= SlotsPerBank)) return;
    const bool effects = run == GeneCopyRun::MFXWiz;
    // The effect part 17..180, or the KARMA part 193..476; a MOSS program of
    // Mommy's bank holds both at the same places.
    const std::size_t first = effects ? FXPartStart : 193;
    const std::size_t length = effects ? FXPartLength : 284;
    for (std::size_t i = 0; i < kids.size(); ++i) {
        Bytes& kid = kids[i];
        if (kid.size() != PcmProgramSize) continue;
        const double r = random.Next();
        const std::size_t slot =
            run == GeneCopyRun::ApplyGE ? static_cast<std::size_t>(selected) : static_cast<std::size_t>(std::floor(127 * r));
        if (slot >= mommyBank.size()) continue;
        const Bytes& source = mommyBank[slot];
        if (source.size() != PcmProgramSize && source.size() != MossProgramSize) continue;
        kid.put(first, source.mid(first, length));
        if (progress) progress(static_cast<int>(i));
    }
}

}  // namespace velmoray

// The initial records: the bytes every record kind starts from where it has to be
// made from nothing (an empty slot, a missing store file, an "Initialize" command).
// Runs of zero bytes are left to the zero fill of each record.

#include <cstdint>
#include <initializer_list>

#include "core/app_state.h"
#include "core/records.h"

namespace velmoray {
namespace {

struct Block {
    std::size_t pos;
    std::initializer_list<std::uint8_t> bytes;
};

Bytes Build(std::size_t size, std::string_view name, std::initializer_list<Block> blocks) {
    Bytes rec(size, 0);
    rec.put(1, Bytes::fromText(name));
    for (const Block& b : blocks) rec.put(b.pos, Bytes(std::vector<std::uint8_t>(b.bytes)));
    return rec;
}

Bytes PaddedName(std::string_view name) {
    Bytes b(CategoryNameLength, ' ');
    b.put(1, Bytes::fromText(name));
    return b;
}

}  // namespace

Bytes InitialIFX() {
    // St. Graphic 7EQ (type 8), effect on (flags 64), pan 64, bus 0, sends 127.
    return Bytes{0, 100, 14, 8, 8, 8, 8, 8, 16, 100, 0, 40, 0, 0, 10, 0, 8, 64, 0, 0, 64, 0, 127, 127};
}

Bytes InitialPcmPrg() {
    Bytes rec = Build(PcmProgramSize, "KARMA PROGRAM   ", {
    // master effect 1
    {137, {20, 6, 115, 110, 61, 38, 0, 4, 18, 81, 57, 74, 36, 200, 120, 4, 16, 64, 0, 15}},
    // master effect 2
    {157, {23, 26, 60, 20, 0, 0, 54, 0, 0, 8, 19, 25, 0, 0, 0, 0, 53, 64, 0, 0}},
    // MFXCommonBlock
    {177, {0, 0, 0, 127}},
    // MasterEQBlock
    {181, {0, 0, 1, 24, 0, 0, 0, 0, 0, 0, 0, 0}},
    // common
    {477, {0, 0, 0, 0, 0, 0, 3, 7, 144, 2, 3, 4}},
    // pitch EG
    {489, {0, 20, 0, 20, 20, 0, 38, 0, 15, 0, 14, 0, 0, 0}},
    // oscillator 1 OSC
    {503, {0, 0, 0, 127, 0, 0, 0, 127, 0, 1, 2, 127}},
    // oscillator 1 LFO 1
    {515, {130, 31, 0, 0, 9, 0, 5, 36, 14, 254}},
    // oscillator 1 LFO 2
    {525, {130, 65, 0, 0, 8, 0, 14, 6, 19, 20}},
    // oscillator 1 pitch
    {535, {0, 0, 0, 0, 27, 115, 10, 0, 15, 0, 0, 0, 0, 22, 2, 254, 0, 0, 10, 0, 17, 0, 17, 0}},
    // oscillator 1 filter
    {559, {0, 99, 0, 20, 45, 20, 17, 17}},
    // oscillator 1 filter A
    {567, {0, 34, 27, 0, 18, 250, 32, 59, 0, 0, 0, 0, 208, 0, 0}},
    // oscillator 1 filter B
    {582, {0, 0, 18, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // oscillator 1 filter EG
    {597, {99, 73, 95, 98, 47, 99, 18, 88, 53, 212, 5, 16, 6, 49, 15, 234, 15, 5}},
    // oscillator 1 filter key track
    {615, {59, 48, 77, 157}},
    // oscillator 1 amp
    {619, {127, 57, 0, 0, 0, 0, 20, 0, 39, 70}},
    // oscillator 1 amp EG
    {629, {98, 83, 99, 64, 49, 96, 0, 41, 8, 199, 15, 239, 15, 17, 124, 29, 16, 0}},
    // oscillator 1 amp key track
    {647, {48, 8, 70, 4}},
    // oscillator 1 output
    {651, {0, 64, 14, 0, 127, 127}},
    // oscillator 2 OSC
    {657, {0, 0, 0, 127, 0, 0, 0, 127, 0, 1, 1, 127}},
    // oscillator 2 LFO 1
    {669, {0, 70, 0, 0, 0, 0, 14, 0, 19, 0}},
    // oscillator 2 LFO 2
    {679, {0, 70, 0, 0, 0, 0, 14, 0, 19, 0}},
    // oscillator 2 pitch
    {689, {0, 0, 0, 0, 17, 0, 10, 0, 15, 0, 0, 0, 0, 22, 2, 254, 0, 0, 0, 0, 17, 0, 17, 0}},
    // oscillator 2 filter
    {713, {0, 99, 0, 15, 0, 24, 17, 17}},
    // oscillator 2 filter A
    {721, {99, 0, 18, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // oscillator 2 filter B
    {736, {0, 0, 18, 0, 17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    // oscillator 2 filter EG
    {751, {0, 0, 99, 20, 99, 20, 99, 20, 0, 0, 0, 0, 6, 0, 15, 0, 15, 0}},
    // oscillator 2 filter key track
    {769, {48, 0, 72, 0}},
    // oscillator 2 amp
    {773, {127, 0, 17, 0, 0, 0, 20, 0, 20, 0}},
    // oscillator 2 amp EG
    {783, {0, 0, 99, 20, 99, 20, 99, 20, 10, 0, 15, 0, 15, 0, 0, 0, 0, 0}},
    // oscillator 2 amp key track
    {801, {48, 0, 72, 0}},
    // oscillator 2 output
    {805, {0, 64, 14, 0, 127, 127}},
    });
    for (std::size_t pos : PrgIFXPos) rec.put(pos, InitialIFX());
    return rec;
}

Bytes InitialPrg(int curPrgBank) {
    return curPrgBank == MossBankIndex ? InitialMossPrg() : InitialPcmPrg();
}

Bytes InitialPrg(const AppState& state) { return InitialPrg(state.CurPrgBank); }

Bytes InitialMossPrg() { return Build(MossProgramSize, "INITIAL MOSS PRG", {}); }

Bytes InitialMossBlock() {
    Bytes block(MossBlockSize, 0);
    block.set(1, 3);  // the MOSS mark once the block stands at program byte 477
    block.set(15, 4);
    block.set(302, 15);
    block.set(364, 99);
    return block;
}

Bytes InitialCmb() {
    return Build(CombiSize, "KARMA COMBI INIT", {
    // insert slot 1
    {17, {10, 0, 0, 0, 0, 0, 12, 178, 156, 200, 0, 50, 0, 174, 74, 128, 0, 208, 0, 0, 64, 0, 0, 0}},
    // insert slot 2
    {41, {22, 21, 4, 50, 101, 180, 101, 50, 49, 50, 140, 138, 237, 60, 0, 156, 0, 80, 0, 0, 64, 0, 0, 0}},
    // insert slot 3
    {65, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 80, 0, 0, 64, 0, 0, 0}},
    // insert slot 4
    {89, {10, 0, 0, 0, 0, 0, 12, 178, 156, 200, 0, 50, 0, 182, 75, 0, 0, 208, 0, 0, 64, 0, 0, 0}},
    // insert slot 5
    {113, {38, 20, 3, 18, 0, 242, 65, 67, 4, 8, 36, 113, 4, 24, 100, 0, 0, 80, 0, 0, 64, 0, 0, 0}},
    // master effect 1
    {137, {34, 0, 115, 100, 58, 0, 0, 50, 0, 0, 0, 0, 34, 200, 120, 4, 0, 80, 0, 0}},
    // master effect 2
    {157, {25, 28, 62, 51, 0, 0, 32, 0, 253, 20, 15, 241, 0, 0, 0, 0, 0, 80, 0, 0}},
    // MFXCommonBlock
    {177, {0, 0, 0, 127}},
    // MasterEQBlock
    {181, {0, 0, 0, 24, 50, 98, 0, 0, 0, 16, 0, 31}},
    // KarmaSwitchBlock
    {193, {120, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           0, 0, 0, 0, 0, 0, 0}},
    // KarmaCommonBlock
    {231, {0, 0, 0, 64, 127, 0, 0, 0, 0, 64, 127, 0, 0, 0, 0, 64, 127, 0, 0, 0, 0, 64, 127, 0, 0, 0, 0,
           255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0,
           255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 60, 72, 67, 64, 36, 48, 255, 255, 52, 71,
           62, 64, 68, 40, 255, 255, 72, 69, 64, 60, 45, 255, 255, 255, 71, 67, 65, 62, 43, 255, 255, 255,
           75, 75, 75, 83, 0, 0}},
    // KARMA module A
    {373, {0, 0, 16, 1, 0, 127, 0, 0, 176, 127, 0, 0, 0, 0, 0, 50, 0, 0, 0, 13, 160, 0, 192, 0, 0, 0, 255,
           0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255, 0, 0, 3, 255, 0, 0, 0, 255, 0, 0, 0,
           255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255, 0, 0,
           0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 255, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0, 0}},
    // KARMA module B
    {477, {0, 0, 16, 2, 0, 127, 0, 32, 176, 127, 0, 0, 0, 0, 0, 50, 67, 51, 51, 47, 160, 85, 213, 0, 0, 0,
           255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255, 0, 0, 3, 255, 0, 0, 0, 255, 0, 0,
           0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255, 0,
           0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 73, 41, 72, 76, 7, 127, 255, 0, 128, 0, 0, 0, 0, 0}},
    // KARMA module C
    {581, {0, 0, 16, 3, 12, 127, 0, 24, 176, 127, 0, 0, 0, 0, 0, 50, 0, 0, 0, 43, 160, 170, 234, 0, 0, 0,
           255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255, 0, 0, 3, 255, 0, 0, 0, 255, 0, 0,
           0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255, 0,
           0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 7, 86, 255, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0, 0}},
    // KARMA module D
    {685, {0, 0, 16, 4, 244, 127, 0, 24, 176, 127, 0, 0, 0, 0, 0, 48, 0, 0, 0, 15, 160, 255, 255, 0, 0, 0,
           255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255, 0, 0, 3, 255, 0, 0, 0, 255, 0, 0,
           0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 0, 0, 255, 0,
           0, 0, 255, 0, 0, 0, 255, 0, 0, 1, 255, 0, 255, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0, 0}},
    // CmbCommonBlock and the 2 zero bytes
    {789, {0, 0, 0, 0, 1, 1, 129, 2, 3, 10, 0, 0}},
    // timbre 1
    {801, {0, 0, 16, 0, 0, 100, 231, 0, 0, 0, 0, 64, 0, 0, 70, 136, 0, 127, 128, 0, 255, 127, 0, 0, 127, 1,
           0, 0}},
    // timbre 2
    {829, {0, 0, 0, 0, 0, 100, 231, 0, 0, 0, 0, 64, 0, 0, 70, 136, 1, 127, 128, 0, 255, 127, 0, 0, 127, 1,
           0, 0}},
    // timbre 3
    {857, {0, 0, 1, 0, 0, 100, 231, 0, 0, 0, 0, 64, 0, 0, 70, 136, 1, 127, 128, 0, 255, 127, 0, 0, 127, 1,
           0, 0}},
    // timbre 4
    {885, {0, 0, 2, 0, 0, 100, 231, 0, 0, 0, 0, 64, 0, 0, 70, 136, 1, 127, 128, 0, 255, 127, 0, 0, 127, 1,
           0, 0}},
    // timbre 5
    {913, {0, 0, 3, 0, 0, 100, 231, 0, 0, 0, 0, 64, 0, 0, 70, 136, 1, 127, 128, 0, 255, 127, 0, 0, 127, 1,
           0, 0}},
    // timbre 6
    {941, {0, 0, 4, 0, 0, 100, 231, 0, 0, 0, 0, 64, 0, 0, 70, 136, 1, 127, 128, 0, 255, 127, 0, 0, 127, 1,
           0, 0}},
    // timbre 7
    {969, {0, 0, 6, 0, 0, 100, 231, 0, 0, 0, 0, 64, 0, 0, 70, 136, 1, 127, 128, 8, 255, 127, 0, 0, 127, 1,
           0, 0}},
    // timbre 8
    {997, {0, 0, 7, 0, 0, 100, 231, 0, 0, 0, 0, 64, 0, 0, 70, 136, 1, 127, 128, 0, 255, 127, 0, 0, 127, 1,
           0, 0}},
    });
}

Bytes InitialGlobal() {
    static constexpr const char* prgCategories[16] = {
        "Keyboard", "Organ", "Bell/Mallet", "Strings", "Vocal/Airy", "Brass", "Woodwind/Reed",
        "Guitar/Plucked", "Bass", "SlowSynth", "FastSynth", "LeadSynth", "MotionSynth", "SE",
        "Hit/Arpg", "Drums"};
    static constexpr const char* cmbCategories[16] = {
        "Keyboard", "Organ", "Bell/Mallet/Perc", "Strings", "BrassReed", "Orchestral", "World",
        "Guitar/Plucked", "Pads", "Motion Synth", "Synth", "LeadSplits", "BassSplits", "Complex & SE",
        "User", "Ds/Hits"};
    // Tune 0, transpose 0, velocity curve 4 and after-touch curve 3 (kept 0-based),
    // Program and Combi Auto Karma on, polarities "+", "preMIDI", both assigns 0.
    Bytes g = Build(GlobalSize, "", {
        {1, {0, 0, 3, 2, 24, 0, 0, 0}},
        {841, {127, 0, 0, 0, 12, 127, 127, 0, 0, 12}},
    });
    for (int c = 0; c < 16; ++c) {
        g.put(GlobalPrgCategoryNamesPos + CategoryNameLength * c, PaddedName(prgCategories[c]));
        g.put(GlobalCmbCategoryNamesPos + CategoryNameLength * c, PaddedName(cmbCategories[c]));
    }
    return g;
}

Bytes InitialDrumKit() { return Bytes(DrumKitSize, 0); }

Bytes InitialUserGE() { return Build(GEDefSize, "User GE   ---------- ----------", {}); }

}  // namespace velmoray

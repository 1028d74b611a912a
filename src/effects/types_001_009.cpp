// Effect types 1 to 9: amp simulation, dynamics, equalisers and wah.
#include "effects/catalogue.h"

namespace velmoray {
namespace {
using namespace mfxrows;

// 1 "St. Amp Simulation"
const MFXParamDef kRows1[] = {
    {0, "AMP Simulator", b(1), 0, 2, 0, "AMPSYM"},
    {1, "WL", b(2), 0, 100, 0, "D~W"},
    {2, "WS", b(3), 0, 31, 0, ""},
    {3, "WA", b(4), -100, 100, 256, ""},
};

// 2 "Stereo Compressor"
const MFXParamDef kRows2[] = {
    {0, "Envelope Select", b(1), 0, 1, 0, "LMIXR"},
    {1, "Sensitivity", b(2), 1, 100, 0, "N"},
    {2, "Attack", b(3), 1, 100, 0, "N"},
    {3, "EQ Trim", b(4), 0, 100, 0, "N"},
    {4, "Pre L EQ Gain", b(5), -30, 30, 256, "1/2dB"},
    {5, "Pre H EQ Gain", b(6), -30, 30, 256, "1/2dB"},
    {6, "Output Level", b(7), 0, 100, 0, "N"},
    {7, "Output Level:Src", b(8), 0, 31, 0, "TEMPO"},
    {8, "Output Level:Amt", b(9), -100, 100, 256, "N"},
    {9, "WL", b(10), 0, 100, 0, "D~W"},
    {10, "WS", b(11), 0, 31, 0, ""},
    {11, "WA", b(12), -100, 100, 256, ""},
};

// 3 "Stereo Limiter "
const MFXParamDef kRows3[] = {
    {0, "Envelope Select", b(1, 1, 0), 0, 3, 0, "LMIXR"},
    {1, "Ratio", b(2), 0, 131, 0, "RATIO"},
    {2, "Threshold", b(3), -40, 0, 256, "dB"},
    {3, "Attack", b(4), 1, 100, 0, "N"},
    {4, "Release", b(5), 1, 100, 0, "N"},
    {5, "Gain Adjust", b(6), -39, 24, 256, "GAINADJ"},
    {6, "Gain Adjust:Src", b(7), 0, 31, 0, "TEMPO"},
    {7, "Gain Adjust:Amt", b(8), -63, 63, 256, "N"},
    {8, "Side PEQ Insert", b(1, 2), 0, 1, 0, "OFFON"},
    {9, "Trigger Moniter", b(1, 3), 0, 1, 0, "OFFON"},
    {10, "Side PEQ Cutoff", b(9), 1, 200, 0, "SidePEQCut"},
    {11, "Q", b(10), 0, 95, 0, "QQQQQ"},
    {12, "Gain", b(11), -36, 36, 256, "1/2dB"},
    {13, "WL", b(12), 0, 100, 0, "D~W"},
    {14, "WS", b(13), 0, 31, 0, ""},
    {15, "WA", b(14), -100, 100, 256, ""},
};

// 4 "Multiband Limiter"
const MFXParamDef kRows4[] = {
    {0, "Ratio", b(1), 0, 131, 0, "RATIO"},
    {1, "Threshold", b(2), -40, 0, 256, "dB"},
    {2, "Attack", b(3), 1, 100, 0, "N"},
    {3, "Release", b(4), 1, 100, 0, "N"},
    {4, "Low Offset", b(6), -40, 0, 256, "dB"},
    {5, "Mid Offset", b(7), -40, 0, 256, "dB"},
    {6, "High Offset", b(8), -40, 0, 256, "dB"},
    {7, "Gain Adjust", b(5), -16, 24, 256, "GAINADJ"},
    {8, "Gain Adjust:Src", b(12), 0, 31, 0, "TEMPO"},
    {9, "Gain Adjust:Amt", b(13), -63, 63, 256, "N"},
    {10, "WL", b(9), 0, 100, 0, "D~W"},
    {11, "WS", b(11), 0, 31, 0, ""},
    {12, "WA", b(10), -100, 100, 256, ""},
};

// 5 "Stereo Gate"
const MFXParamDef kRows5[] = {
    {0, "Envelope Select", b(1), 0, 3, 0, "DMODLR"},
    {1, "Envelope Select:Src", b(2), 0, 4, 0, "TEMPO"},
    {2, "Polarity", b(3), 0, 1, 0, "POLAR"},
    {3, "Threshold", b(4), 0, 100, 0, "N"},
    {4, "Attack", b(5), 1, 100, 0, "N"},
    {5, "Release", b(6), 1, 100, 0, "N"},
    {6, "Delay Time", b(7), 0, 100, 0, "mS"},
    {7, "WL", b(8), 0, 100, 0, "D~W"},
    {8, "WS", b(9), 0, 31, 0, ""},
    {9, "WA", b(10), -100, 100, 256, ""},
};

// 6 "OD/Hi.Gain Wah"
const MFXParamDef kRows6[] = {
    {0, "WAH", b(12, 0), 0, 1, 0, "OFFON"},
    {1, "Wah Source", b(12, 5, 1), 0, 31, 0, "TEMPO"},
    {2, "Wah Switch", b(4, 0), 0, 1, 0, "TogglMom"},
    {3, "Wah Sweep Range", b(11, 7, 3), -10, 10, 32, "N"},
    {4, "Wah Sweep Src", b(11, 2, 0) + b(12, 7, 6), 0, 31, 0, "TEMPO"},
    {5, "Drive Mode", b(13, 0), 0, 1, 0, "OVERHIGAIN"},
    {6, "Drive", b(14), 1, 100, 0, "N"},
    {7, "Pre Low Cut", b(4, 4, 1), 0, 10, 0, "N"},
    {8, "Output Level", b(3, 5, 0) + b(4, 7), 0, 50, 0, "N"},
    {9, "Output Level:Src", b(10, 4, 0), 0, 31, 0, "TEMPO"},
    {10, "Output Level:Amt", b(15), -50, 50, 256, "N"},
    {11, "Low Cutoff", b(2, 3, 0) + b(3, 7, 6), 0, 49, 0, "KHZ20_1"},
    {12, "Low Cutoff:Gain", b(1, 1, 0) + b(2, 7, 4), -18, 18, 64, "dB"},
    {13, "Mid 1 Cutoff", b(1, 7, 2), 1, 63, 0, "KHZ300_10"},
    {14, "Mid 1 :Q", b(8, 5, 0), 0, 60, 0, "QQQQQ"},
    {15, "Mid 1 Gain", b(7, 3, 0) + b(8, 7, 6), -18, 18, 64, "dB"},
    {16, "Mid 2 Cutoff", b(6, 1, 0) + b(7, 7, 4), 0, 55, 0, "KHZ500_20"},
    {17, "Mid 2 :Q", b(6, 7, 2), 0, 60, 0, "QQQQQ"},
    {18, "Mid2 Gain", b(9, 2, 0) + b(10, 7, 5), -18, 18, 64, "dB"},
    {19, "Direct Mix", b(13, 6, 1), 0, 50, 0, "N"},
    {20, "Speaker Simulation", b(5, 0), 0, 1, 0, "OFFON"},
    {21, "WL", b(5, 7, 1), 0, 100, 0, "D~W"},
    {22, "WS", b(9, 7, 3), 0, 31, 0, ""},
    {23, "WA", b(16), -100, 100, 256, ""},
};

// 7 "St. Parametric 4EQ "
const MFXParamDef kRows7[] = {
    {0, "Trim", b(4, 6, 0), 0, 100, 0, "N"},
    {1, "Band 1 Type", b(10, 0), 0, 1, 0, "PSL"},
    {2, "Band 4 Type", b(11, 0), 0, 1, 0, "PSH"},
    {3, "Band 2 Dynamic Gain Src", b(3, 3, 0) + b(4, 7), 0, 31, 0, "TEMPO"},
    {4, "Band 2 Dynamic Gain:Amt", b(2, 1, 0) + b(3, 7, 4), -18, 18, 64, "dB"},
    {5, "Band 1 Cutoff", b(8, 5, 0), 0, 49, 0, "KHZ20_1"},
    {6, "Band 1 Q", b(1, 0) + b(2, 7, 2), 0, 95, 0, "QQQQQ"},
    {7, "Band 1 Gain", b(1, 7, 1), -36, 36, 128, "1/2dB"},
    {8, "Band 2 Cutoff", b(9), 0, 199, 0, "KZH50_10"},
    {9, "Band 2 Q", b(7, 4, 0) + b(8, 7, 6), 0, 95, 0, "QQQQQ"},
    {10, "Band 2 Gain", b(6, 3, 0) + b(7, 7, 5), -18, 18, 128, "dB"},
    {11, "Band 3 Cutoff", b(5, 2, 0) + b(6, 7, 4), 0, 97, 0, "KHZ30010"},
    {12, "Band 3 Q", b(10, 7, 1), 0, 95, 0, "QQQQQ"},
    {13, "Band 3 Gain", b(11, 7, 1), -36, 36, 128, "1/2dB"},
    {14, "Band 4 Cutoff", b(12), 0, 195, 0, "KHZ50020"},
    {15, "Band 4 Q", b(13), 0, 95, 0, "QQQQQ"},
    {16, "Band 4 Gain", b(14), -36, 36, 256, "1/2dB"},
    {17, "WL", b(15), 0, 100, 0, "D~W"},
    {18, "WS", b(5, 7, 3), 0, 31, 0, ""},
    {19, "WA", b(16), -100, 100, 256, ""},
};

// 8 "St. Graphic 7EQ"
const MFXParamDef kRows8[] = {
    {0, "Type", b(1), 0, 11, 0, "WIDEHIGH"},
    {1, "Trim", b(2), 0, 100, 0, "N"},
    {2, "Band 1", b(3), -36, 36, 256, "1/2dB"},
    {3, "Band 2", b(4), -36, 36, 256, "1/2dB"},
    {4, "Band 3", b(5), -36, 36, 256, "1/2dB"},
    {5, "Band 4", b(6), -36, 36, 256, "1/2dB"},
    {6, "Band 5", b(7), -36, 36, 256, "1/2dB"},
    {7, "Band 6", b(8), -36, 36, 256, "1/2dB"},
    {8, "Band 7", b(9), -36, 36, 256, "1/2dB"},
    {9, "WL", b(10), 0, 100, 0, "D~W"},
    {10, "WS", b(11), 0, 31, 0, ""},
    {11, "WA", b(12), -100, 100, 256, ""},
};

// 9 "St. Wah/Auto Wah" (index 14 is a gap)
const MFXParamDef kRows9[] = {
    {0, "Frequency Bottom", b(2, 6, 0), 0, 100, 0, "N"},
    {1, "Frequency Top", b(1, 5, 0) + b(2, 7), 0, 100, 0, "N"},
    {2, "Sweep Mode", b(1, 7, 6), 0, 2, 0, "AutoLFO"},
    {3, "Sweep Mode:Src", b(4, 4, 0), 0, 31, 0, "TEMPO"},
    {4, "Response", b(5), 0, 100, 0, "N"},
    {5, "Envelope Sens", b(14, 7, 1), 0, 100, 0, "N"},
    {6, "Envelope Shape", b(6), -100, 100, 256, "N"},
    {7, "LFO Frequency", b(7), 1, 230, 0, "Hz_0220"},
    {8, "LFO Frequency:Src", b(3, 1, 0) + b(4, 7, 5), 0, 31, 0, "TEMPO"},
    {9, "LFO Frequency:Amt", b(8), -115, 115, 256, "AMT_20_20Hz"},
    {10, "BPM/MIDISync", b(14, 0), 0, 1, 0, "OFFON"},
    {11, "BPM", b(15), 39, 240, 0, "MIDI_240"},
    {12, "Base Note", b(16, 2, 0), 0, 7, 0, "SyncBaseNote"},
    {13, "Times", b(16, 6, 3), 0, 15, 0, "+1"},
    {15, "Resonance", b(9), 0, 100, 0, "N"},
    {16, "Low Pass Filter", b(3, 2), 0, 1, 0, "OFFON"},
    {17, "WL", b(10), 0, 100, 0, "D~W"},
    {18, "WS", b(3, 7, 3), 0, 31, 0, ""},
    {19, "WA", b(11), -100, 100, 256, ""},
};

}  // namespace

// The type number stands in both the constant's name and its first initialiser, here and in the
// definitions below, so the two have to change together. Each row of this type owns a whole byte,
// numbered one above its index. AMP Simulator runs 0..2 because AMPSYM has three names; a fourth
// name would need a larger maximum as well.
const EffectTypeDef kEffectType1{1, kRows1};
// Rows again sit in the byte one above their index. The sixth number of a row is 0 when its range
// starts at zero or above; for a signed row it is the count of values its field can hold, 256 for
// these whole bytes. In a change message, -30 for an EQ gain arrives as a high part above 0 and a
// low part of 98.
const EffectTypeDef kEffectType2{2, kRows2};
// Byte 1 is shared by three rows: index 0 in bits 1 to 0, index 8 in bit 2 and index 9 in bit 3. A
// byte of 14 thus reads as R Only with both switches on, and writing one of the rows must keep the
// bits of the others. As indexes 8 and 9 take no byte of their own, index 10 sits in byte 9 and
// the rest follow on from there.
const EffectTypeDef kEffectType3{3, kRows3};
// Byte positions do not follow the indexes here: index 7 is in byte 5, indexes 4 to 6 are in bytes
// 6 to 8, and WA comes before WS. The table is the only source for them. Ratio reaches 131, so its
// change value takes the wide form, 1 x 128 + 3, while a Threshold of -40 arrives as high 1 and
// low 88.
const EffectTypeDef kEffectType4{4, kRows4};
// Envelope Select:Src borrows the 32-name TEMPO list but stops at 4, so it offers only the entries
// from Off to Gate2+Dmpr. The limit lies in the row's range, not in its field, which is a whole
// byte and could hold more.
const EffectTypeDef kEffectType5{5, kRows5};
// Twenty-four rows share 16 bytes, so many fields are narrower than a byte and some continue in
// the next one. Wah Sweep Src takes three bits of byte 11 and two of byte 12, five in all for
// 0..31. The sixth number of the signed rows follows the width: 32 for the five-bit Wah Sweep
// Range, 64 for the six-bit gains. A field that changes width needs a new number there too.
const EffectTypeDef kEffectType6{6, kRows6};
// The rows use up every bit of bytes 1 to 16, so a new or wider row would have to take space from
// another. The band gains differ in form: bands 1 to 3 have seven bits and 128, band 4 a whole
// byte and 256, and band 2 runs only -18..18.
const EffectTypeDef kEffectType7{7, kRows7};
// One byte per row, one above the index. The Type slider gets a tick for each of its twelve names,
// because a span of 11 is below the limit in MFXTickCount, while the band sliders with a span of
// 72 get 13.
const EffectTypeDef kEffectType8{8, kRows8};
// The rows leave bit 7 of byte 16 free, and the sync flag lives there. The listed indexes 2, 10
// and 11 are the rows whose fields appear in the pairs after them: Sweep Mode with 2 (LFO),
// BPM/MIDISync with 1 (on) and BPM with 39, the lowest value of its row. Each field is written out
// a second time here, so moving one of these rows to other bits means changing both places.
const EffectTypeDef kEffectType9{9, kRows9,
    TempoSyncFlag{b(16, 7), {2, 10, 11}, {{b(1, 7, 6), 2}, {b(14, 0), 1}, {b(15), 39}}}};

}  // namespace velmoray

// Effect types 80 to 89:
// overdrive, wah, decimator, amp, chorus and phaser pairs, reverb with gate.
// One table per type, row by row as the instrument lays out the 16 parameter
// bytes (notation and fields: see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

namespace {

using namespace mfxrows;

// 80 "OD/HG - Cho/Flng"
const MFXParamDef kRows80[] = {
    {0,  "DriveMode",            b(4, 0),                     0,   1,   0, "OVERHIGAIN"},
    {1,  "Drive",                b(4, 7, 1),                  0, 100,   0, "N"},
    {2,  "OD:OutputLevel",       b(3, 5, 0),                  0,  50,   0, "N"},
    {3,  "LowCutoff",            b(2, 3, 0) + b(3, 7, 6),     0,  49,   0, "KHZ20_1"},
    {4,  "LowCutoff:Gain",       b(1, 1, 0) + b(2, 7, 4),   -18,  18,  64, "dB"},
    {5,  "Mid 1 Cutoff",         b(1, 7, 2),                  1,  63,   0, "KHZ3001000"},
    {6,  "Mid 1 :Q",             b(10, 3, 0),                 0,  15,   0, "dec0510"},
    {7,  "Mid 1 :Gain",          b(9, 1, 0) + b(10, 7, 4),  -18,  18,  64, "dB"},
    {8,  "Mid 2 Cutoff",         b(9, 7, 2),                  1,  63,   0, "KHZ500_20"},
    {9,  "Mid 2 :Q",             b(14, 3, 0),                 0,  15,   0, "dec0510"},
    {10, "Mid 2 :Gain",          b(8, 5, 0),                -18,  18,  64, "dB"},
    {11, "Delay Time",           b(7, 4, 0) + b(8, 7, 6),     0, 115,   0, "msec0050"},
    {12, "LFO Waveform",         b(11, 0),                    0,   1,   0, "ZodSin"},
    {13, "LFO Frequency",        b(15),                       1, 230,   0, "Hz_0220"},
    {14, "Depth",                b(12, 5, 0),                 0,  50,   0, "*2"},
    {15, "Feedback",             b(6, 3, 0) + b(7, 7, 5),   -50,  50, 128, "*2"},
    {16, "Cho/FlngWet/Dry",      b(5, 2, 0) + b(6, 7, 4),   -50,  50, 128, "WtoW"},
    {17, "OutputMode",           b(12, 6),                    0,   1,   0, "NormalWI"},
    {18, "Routing",              b(12, 7),                    0,   1,   0, "ODFLNGOD"},
    {19, "WL",                   b(11, 7, 1),                 0, 100,   0, "D~W"},
    {20, "WS",                   b(5, 7, 3),                  0,  31,   0, ""},
    {21, "WA",                   b(16),                    -100, 100, 256, ""},
    {22, "OD: Output Level:Src", b(13, 0) + b(14, 7, 4),      0,  31,   0, "TEMPO"},
    {23, "OD: Output Level:Amt", b(13, 7, 1),               -50,  50, 128, "N"},
};

// 81 "OD/HG - Phaser"
const MFXParamDef kRows81[] = {
    {0,  "DriveM ode",           b(4, 0),                     0,   1,   0, "OVERHIGAIN"},
    {1,  "Drive",                b(4, 7, 1),                  0, 100,   0, "N"},
    {2,  "OD: Output Level",     b(3, 5, 0),                  0,  50,   0, "N"},
    {3,  "Low Cutoff",           b(2, 3, 0) + b(3, 7, 6),     0,  49,   0, "KHZ20_1"},
    {4,  "Low Cutoff :Gain",     b(1, 1, 0) + b(2, 7, 4),   -18,  18,  64, "dB"},
    {5,  "Mid 1 Cutoff",         b(1, 7, 2),                  1,  63,   0, "KHZ3001000"},
    {6,  "Mid 1 :Q",             b(10, 3, 0),                 0,  15,   0, "dec0510"},
    {7,  "Mid 1 :Gain",          b(9, 1, 0) + b(10, 7, 4),  -18,  18,  64, "dB"},
    {8,  "Mid 2 Cutoff",         b(9, 7, 2),                  1,  55,   0, "KHZ500_20"},
    {9,  "Mid 2 :Q",             b(14, 3, 0),                 0,  15,   0, "dec0510"},
    {10, "Mid 2 :Gain",          b(8, 5, 0),                -18,  18,  64, "dB"},
    {11, "LFO Waveform",         b(11, 0),                    0,   1,   0, "ZodSin"},
    {12, "LFO Frequency",        b(15),                       1, 230,   0, "Hz_0220"},
    {13, "Manual",               b(7, 4, 0) + b(8, 7, 6),     0, 100,   0, "N"},
    {14, "Depth",                b(12, 5, 0),                 0,  50,   0, "*2"},
    {15, "Resonance",            b(6, 3, 0) + b(7, 7, 5),   -50,  50, 128, "*2"},
    {16, "Phaser Wet/Dry",       b(5, 2, 0) + b(6, 7, 4),   -50,  50, 128, "WtoW"},
    {17, "Output Mode",          b(12, 6),                    0,   1,   0, "NormalWI"},
    {18, "Routing",              b(12, 7),                    0,   1,   0, "ODPHSOD"},
    {19, "WL",                   b(11, 7, 1),                 0, 100,   0, "D~W"},
    {20, "WS",                   b(5, 7, 3),                  0,  31,   0, ""},
    {21, "WA",                   b(16),                    -100, 100, 256, ""},
    {22, "OD: Output Level:Src", b(13, 0) + b(14, 7, 4),      0,  31,   0, "TEMPO"},
    {23, "OD: Output Level:Amt", b(13, 7, 1),               -50,  50, 128, "N"},
};

// 82 "OD/HG - Mt. Delay"
const MFXParamDef kRows82[] = {
    {0,  "Drive Mode",           b(4, 0),                      0,   1,   0, "OVERHIGAIN"},
    {1,  "Drive",                b(4, 7, 1),                   0, 100,   0, "N"},
    {2,  "OD: Output Level",     b(3, 5, 0),                   0,  50,   0, "N"},
    {3,  "Low Cutoff",           b(2, 3, 0) + b(3, 7, 6),      0,  49,   0, "KHZ20_1"},
    {4,  "Low Cutoff :Gain",     b(1, 1, 0) + b(2, 7, 4),    -18,  18,  64, "dB"},
    {5,  "Mid 1 Cutoff",         b(1, 7, 2),                   1,  63,   0, "KHZ3001000"},
    {6,  "Mid 1 :Q",             b(10, 3, 0),                  0,  15,   0, "dec0510"},
    {7,  "Mid 1 :Gain",          b(9, 1, 0) + b(10, 7, 4),   -18,  18,  64, "dB"},
    {8,  "Mid 2 Cutoff",         b(9, 7, 2),                   1,  55,   0, "KHZ500_20"},
    {9,  "Mid 2 :Q",             b(16, 3, 0),                  0,  15,   0, "dec0510"},
    {10, "Mid 2 :Gain",          b(8, 5, 0),                 -18,  18,  64, "dB"},
    {11, "Tap 1 Delay Time",     b(7, 4, 0) + b(8, 7, 6),      0, 123,   0, "msec0680"},
    {12, "Tap 2 Delay Time",     b(6, 3, 0) + b(7, 7, 5),      0, 123,   0, "msec0680"},
    {13, "Tap 1 Level",          b(5, 0) + b(6, 7, 4),         0,  25,   0, "*4"},
    {14, "Feedback(Tap2,0)",     b(5, 7, 1),                 -50,  50, 128, "*2"},
    {15, "High Damp",            b(15, 1, 0) + b(16, 7, 4),    0,  50,   0, "*2"},
    {16, "Mt.Delay Wet/Dry",     b(12, 5, 0),                  0,  50,   0, "DryWet32"},
    {17, "WL",                   b(14, 0) + b(15, 7, 2),       0, 100,   0, "D~W"},
    {18, "WS",                   b(11, 2, 0) + b(12, 7, 6),    0,  31,   0, ""},
    {19, "WA",                   b(13, 0) + b(14, 7, 1),    -100, 100, 256, ""},
    {20, "OD: Output Level:Src", b(11, 7, 3),                  0,  31,   0, "TEMPO"},
    {21, "OD:OutputLevel:Amt",   b(13, 7, 1),                -50,  50, 128, "N"},
};

// 83 "Wah - Amp Sim"
const MFXParamDef kRows83[] = {
    {0,  "Frequency Bottom", b(4, 6, 0),                 0, 100,   0, "N"},
    {1,  "FrequencyTop",     b(3, 5, 0) + b(4, 7),       0, 100,   0, "N"},
    {2,  "Sweep Mode",       b(13, 1, 0),                0,   2,   0, "AutoLFO"},
    {3,  "SweepMode:Src",    b(2, 2, 0) + b(3, 7, 6),    0,  31,   0, "TEMPO"},
    {4,  "LFO Frequency",    b(1, 2, 0) + b(2, 7, 3),    1, 230,   0, "Hz_0220"},
    {5,  "Resonance",        b(14, 6, 0),                0, 100,   0, "N"},
    {6,  "Low Pass Filter",  b(14, 7),                   0,   1,   0, "OFFON"},
    {7,  "Amplifier Type",   b(13, 3, 2),                0,   2,   0, "AMPSYM"},
    {8,  "Routing",          b(15, 0),                   0,   1,   0, "WAHAMPWAH"},
    {9,  "WL",               b(15, 7, 1),                0, 100,   0, "D~W"},
    {10, "WS",               b(1, 7, 3),                 0,  31,   0, ""},
    {11, "WA",               b(16),                   -100, 100, 256, ""},
};

// 84 "Decimator - Amp"
const MFXParamDef kRows84[] = {
    {0, "Pre LPF",            b(6, 0),                    0,   1,   0, "OFFON"},
    {1, "Sampling Freq",      b(5, 1, 0) + b(6, 7, 1),   10, 480,   0, "KHZ1_48", true},
    {2, "High Damp",          b(4, 6, 0),                 0, 100,   0, " %"},
    {3, "Resolution",         b(3, 4, 0) + b(4, 7),       4,  24,   0, "N"},
    {4, "DECI: Output Level", b(2, 3, 0) + b(3, 7, 5),    0, 100,   0, "N"},
    {5, "Amplifier Type",     b(5, 3, 2),                 0,   2,   0, "AMPSYM"},
    {6, "Routing",            b(5, 4),                    0,   1,   0, "DECIAMP"},
    {7, "WL",                 b(1, 2, 0) + b(2, 7, 4),    0, 100,   0, "D~W"},
    {8, "WS",                 b(1, 7, 3),                 0,  31,   0, ""},
    {9, "WA",                 b(16),                   -100, 100, 256, ""},
};

// 85 "Decimator - Comp"
const MFXParamDef kRows85[] = {
    {0,  "PreLPF",            b(7, 0),                    0,   1,   0, "OFFON"},
    {1,  "Sampling Freq",     b(5, 0) + b(6),            10, 480,   0, "KHZ1_48", true},
    {2,  "High Damp",         b(4, 6, 0),                 0, 100,   0, " %"},
    {3,  "Resolution",        b(3, 4, 0) + b(4, 7),       4,  24,   0, "N"},
    {4,  "DECI: OutputLevel", b(2, 3, 0) + b(3, 7, 5),    0, 100,   0, "N"},
    {5,  "Sensitivity",       b(1, 2, 0) + b(2, 7, 4),    1, 100,   0, "N"},
    {6,  "Attack",            b(5, 7, 1),                 1, 100,   0, "N"},
    {7,  "CMP: Output Level", b(7, 7, 1),                 0, 100,   0, "N"},
    {8,  "Routing",           b(8, 0),                    0,   1,   0, "DECICMP"},
    {9,  "WL",                b(8, 7, 1),                 0, 100,   0, "D~W"},
    {10, "WS",                b(1, 7, 3),                 0,  31,   0, ""},
    {11, "WA",                b(16),                   -100, 100, 256, ""},
};

// 86 "Amp Sim - Tremolo"
const MFXParamDef kRows86[] = {
    {0, "Amplifier Type", b(4, 1, 0),                 0,   2,   0, "AMPSYM"},
    {1, "LFO Waveform",   b(4, 4, 2),                 0,   4,   0, "TrianDn"},
    {2, "LFO Shape",      b(15),                   -100, 100, 256, "N"},
    {3, "LFO Frequency",  b(1),                       1, 230,   0, "Hz_0220"},
    {4, "Depth",          b(3, 3, 0) + b(4, 7, 5),    0, 100,   0, "N"},
    {5, "WL",             b(2, 2, 0) + b(3, 7, 4),    0, 100,   0, "D~W"},
    {6, "WS",             b(2, 7, 3),                 0,  31,   0, ""},
    {7, "WA",             b(16),                   -100, 100, 256, ""},
};

// 87 "Cho/Flng - Mt.Dly"
const MFXParamDef kRows87[] = {
    {0,  "Delay Time",        b(11, 6, 0),                0, 115,   0, "msec0050"},
    {1,  "LFO Waveform",      b(11, 7),                   0,   1,   0, "ZodSin"},
    {2,  "LFO Frequency",     b(12),                      1, 230,   0, "Hz_0220"},
    {3,  "Depth",             b(4, 5, 0),                 0,  50,   0, "*2"},
    {4,  "Feedback",          b(3, 4, 0) + b(4, 7, 6),  -50,  50, 128, "*2"},
    {5,  "Cho/FlngWet/Dry",   b(2, 3, 0) + b(3, 7, 5),  -50,  50, 128, "WtoW"},
    {6,  "Tap 1 Time",        b(13),                      0, 138,   0, "msec__680"},
    {7,  "Tap 2 Time",        b(14),                      0, 138,   0, "msec__680"},
    {8,  "Tap 1 Level",       b(1, 2, 0) + b(2, 7, 4),    0, 100,   0, "N"},
    {9,  "Feedback (Tap2,0)", b(15),                   -100, 100, 256, "N"},
    {10, "High Damp",         b(9, 6, 0),                 0, 100,   0, " %"},
    {11, "Mt.Delay Wet/Dry",  b(10, 6, 0),                0, 100,   0, "DRYWET"},
    {12, "WL",                b(8, 6, 0),                 0, 100,   0, "D~W"},
    {13, "WS",                b(1, 7, 3),                 0,  31,   0, ""},
    {14, "WA",                b(16),                   -100, 100, 256, ""},
    {15, "EQ Trim",           b(5),                       0, 100,   0, "N"},
    {16, "Pre L EQ Gain",     b(6),                     -15,  15, 256, "dB"},
    {17, "Pre H EQ Gain",     b(7),                     -15,  15, 256, "dB"},
};

// 88 "Phaser - Cho/Flng"
const MFXParamDef kRows88[] = {
    {0,  "Phaser:  LFO Waveform",  b(13, 0),                   0,   1,   0, "ZodSin"},
    {1,  "Flanger: LFO Frequency", b(14),                      1, 230,   0, "Hz_0220"},
    {2,  "Manual",                 b(4, 6, 0),                 0, 100,   0, "N"},
    {3,  "Phaser:Depth",           b(3, 4, 0) + b(4, 7),       0,  50,   0, "*2"},
    {4,  "Resonance",              b(2, 3, 0) + b(3, 7, 5),  -50,  50, 128, "*2"},
    {5,  "PhaserWet/Dry",          b(1, 2, 0) + b(2, 7, 4),  -50,  50, 128, "WtoW"},
    {6,  "Delay Time",             b(8, 6, 0),                 0, 115,   0, "msec0050"},
    {7,  "Flanger: LFO Waveform",  b(12, 0),                   0,   1,   0, "ZodSin"},
    {8,  "Phaser: LFO Frequency",  b(15),                      1, 230,   0, "Hz_0220"},
    {9,  "Flng:Depth",             b(7, 4, 0) + b(8, 7),       0,  50,   0, "*2"},
    {10, "Feedback",               b(6, 3, 0) + b(7, 7, 5),  -50,  50, 128, "*2"},
    {11, "Cho/FlngWet/Dry",        b(5, 2, 0) + b(6, 7, 4),  -50,  50, 128, "WtoW"},
    {12, "Output Mode",            b(11, 0),                   0,   1,   0, "NormalWI"},
    {13, "WL",                     b(13, 7, 1),                0, 100,   0, "D~W"},
    {14, "WS",                     b(5, 7, 3),                 0,  31,   0, ""},
    {15, "WA",                     b(16),                   -100, 100, 256, ""},
    {16, "EQ Trim",                b(12, 7, 1),                0, 100,   0, "N"},
    {17, "Pre L EQ Gain",          b(1, 7, 3),               -15,  15,  32, "dB"},
    {18, "Pre H EQ Gain",          b(11, 5, 1),              -15,  15,  32, "dB"},
};

// 89 "Reverb - Gate"
const MFXParamDef kRows89[] = {
    {0,  "ReverbT ime",         b(4, 6, 0),                   1, 100,   0, "sec010"},
    {1,  "High Damp",           b(3, 5, 0) + b(4, 7),         0, 100,   0, " %"},
    {2,  "Pre Delay",           b(15),                        0, 200,   0, "mS"},
    {3,  "Reverb Balance",      b(2, 4, 0) + b(3, 7, 6),      0, 100,   0, "DRYWET"},
    {4,  "Envelope Select",     b(2, 5),                      0,   1,   0, "DmodInput"},
    {5,  "Envelope Select:Src", b(1, 2, 0) + b(2, 7, 6),      0,   4,   0, "OffGate2"},
    {6,  "Input Reverb Mix",    b(12, 6, 0),                  0, 100,   0, "DRYWET"},
    {7,  "Polarity",            b(8, 0),                      0,   1,   0, "POLAR"},
    {8,  "Threshold",           b(8, 7, 1),                   0, 100,   0, "N"},
    {9,  "Attack",              b(7, 6, 0),                   1, 100,   0, "N"},
    {10, "Release",             b(6, 5, 0) + b(7, 7),         1, 100,   0, "N"},
    {11, "WL",                  b(11, 5, 0) + b(12, 7),       0, 100,   0, "D~W"},
    {12, "WS",                  b(5, 2, 0) + b(6, 7, 6),      0,  31,   0, ""},
    {13, "WA",                  b(16),                     -100, 100, 256, ""},
    {14, "EQ Trim",             b(10, 4, 0) + b(11, 7, 6),    0, 100,   0, "N"},
    {15, "Pre L EQ Gain",       b(5, 7, 3),                 -15,  15,  32, "dB"},
    {16, "Pre H EQ Gain",       b(1, 7, 3),                 -15,  15,  32, "dB"},
};

}  // namespace

// The 24 rows of this table claim all 128 bits of the 16 bytes, each bit once, so no field can be
// widened or moved without taking bits from another. A field may straddle two bytes: Low Cutoff
// joins four bits of byte 2 to two bits of byte 3, six in all, enough for 0 to 49. In rows with a
// negative minimum the sixth value is 2 to the field's width, as two's complement needs: Mid 1
// Gain has six bits and 64, so -18 is held as 46.
const EffectTypeDef kEffectType80{80, kRows80};
// Type 81 uses the same bit layout as type 80, yet the parameter numbers do not all match. The
// seven bits from bytes 7 and 8 are Delay Time, parameter 11, in type 80 but Manual, parameter 13,
// here, and the LFO waveform and frequency move up to 11 and 12. Code that carries a value from
// one type to the other therefore has to go through each table's own rows, not reuse the number.
const EffectTypeDef kEffectType81{81, kRows81};
// These 22 rows also fill all 16 bytes without overlap, but from parameter 9 on the layout departs
// from types 80 and 81. Mid 2 Q sits in the low half of byte 16, not byte 14, and WA is therefore
// split, one bit in byte 13 and seven in byte 14, while the other nine types here give it the
// whole of byte 16. Code that reads WA straight from byte 16 would pick up Mid 2 Q and part of
// High Damp for this type.
const EffectTypeDef kEffectType82{82, kRows82};
// Twelve rows leave bytes 5 to 12 and the top four bits of byte 13 unclaimed, so a non-zero value
// there belongs to no parameter in this table. Field width does not enforce the range: Sweep Mode
// and Amplifier Type have two bits each but run from 0 to 2, so a stored 3 fits the bits and still
// lies outside the limits. LFO Frequency needs eight bits for 1 to 230 and gets them as three from
// byte 1 and five from byte 2.
const EffectTypeDef kEffectType83{83, kRows83};
// Sampling Freq runs to 480, too much for one byte, so it takes nine bits: two from byte 5 and
// seven from byte 6, which can hold up to 511. Its row also ends in an extra true, which among
// these ten tables only this row and its counterpart in type 85 carry; the other rows omit it and
// get the member's default. Keep that value when editing or copying the row. Bytes 7 to 15 and the
// top three bits of byte 5 are unclaimed.
const EffectTypeDef kEffectType84{84, kRows84};
// Although several parameters are shared with type 84, their places differ, so the two tables
// cannot stand in for each other. Sampling Freq still has nine bits, but as one from byte 5 plus
// the whole of byte 6, and Pre LPF moves from byte 6 to byte 7 to make room. Attack then takes the
// other seven bits of byte 5. Bytes 1 to 8 and byte 16 are full; bytes 9 to 15 are unclaimed.
const EffectTypeDef kEffectType85{85, kRows85};
// This is the shortest of the tables, with eight rows using only bytes 1 to 4, 15 and 16. Byte 4
// alone serves three parameters: Amplifier Type in bits 1 to 0, LFO Waveform in bits 4 to 2 and
// part of Depth in bits 7 to 5, so writing one must preserve the rest. LFO Shape has a full byte
// and 256 in the sixth value, so -100 corresponds to a stored 156.
const EffectTypeDef kEffectType86{86, kRows86};
// The rows follow parameter numbers, not byte order: EQ Trim and the two EQ gains come last but
// occupy bytes 5, 6 and 7. Each gain has a whole byte here and so 256 in its row, making -15 a
// stored 241, whereas types 88 and 89 pack the same range into five bits with 32. Copying a gain
// row between these types means changing both the bits and that number. Only the top bits of bytes
// 8, 9 and 10 are unclaimed.
const EffectTypeDef kEffectType87{87, kRows87};
// Both EQ gains are five-bit fields with 32 in the sixth value, so -15 is held as 17 and 15 as
// itself. Pre H shares byte 11 with Output Mode in bit 0, leaving bits 7 and 6 unclaimed along
// with bytes 9 and 10. The Wet/Dry rows are signed, from -50 to 50 in seven bits, unlike the
// Mt.Delay Wet/Dry of type 87, which starts at 0.
const EffectTypeDef kEffectType88{88, kRows88};
// Several ranges here start at 1, not 0: Reverb Time, Attack and Release, so a zeroed parameter
// block is out of range for them. Envelope Select:Src has five bits, split between bytes 1 and 2,
// but stops at 4, so most values that fit the field lie beyond its limit. Bytes 9, 13 and 14 and
// the top three bits of byte 10 are unclaimed. As with the other types, the row table is local to
// this source file and is reached through this object.
const EffectTypeDef kEffectType89{89, kRows89};

}  // namespace velmoray

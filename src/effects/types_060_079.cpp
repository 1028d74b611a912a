// Effect types 60 to 79:
// two-stage effects led by an equaliser, compressor, limiter, exciter or overdrive.
// One table per type, row by row as the instrument lays out the 16 parameter
// bytes (notation and fields: see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

namespace {

using namespace mfxrows;

// 60 "P4EQ  - Cho/Flng"
const MFXParamDef kRows60[] = {
    {0,  "Trim",           b(12, 6, 0),                  0, 100,   0, "N"},
    {1,  "Band 1Cutoff",   b(2, 5, 0),                   0,  49,   0, "KHZ20_1"},
    {2,  "Band 1:Q",       b(1, 1, 0) + b(2, 7, 6),      0,  15,   0, "dec0510"},
    {3,  "Band 1:Gain",    b(1, 7, 2),                 -18,  18,  64, "dB"},
    {4,  "Band 2Cutoff",   b(4, 5, 0),                   0,  59,   0, "kHz50500"},
    {5,  "Band 2:Q",       b(3, 1, 0) + b(4, 7, 6),      0,  15,   0, "dec0510"},
    {6,  "Band 2:Gain",    b(3, 7, 2),                 -18,  18,  64, "dB"},
    {7,  "Band 3Cutoff",   b(6, 5, 0),                   1,  63,   0, "KHZ300_10"},
    {8,  "Band 3:Q",       b(5, 1, 0) + b(6, 7, 6),      0,  15,   0, "dec0510"},
    {9,  "Band 3:Gain",    b(5, 7, 2),                 -18,  18,  64, "dB"},
    {10, "Band 4Cutoff",   b(8, 5, 0),                   0,  55,   0, "KHZ500_20"},
    {11, "Band 4:Q",       b(7, 1, 0) + b(8, 7, 6),      0,  15,   0, "dec0510"},
    {12, "Band 4:Gain",    b(7, 7, 2),                 -18,  18,  64, "dB"},
    {13, "Delay Time",     b(11, 5, 0) + b(12, 7),       0, 115,   0, "msec0050"},
    {14, "LFO Waveform",   b(13, 0),                     0,   1,   0, "StZodSin"},
    {15, "LFO Frequency",  b(15),                        1, 230,   0, "Hz_0220"},
    {16, "Depth",          b(10, 3, 0) + b(11, 7, 6),    0,  50,   0, "*2"},
    {17, "Feedback",       b(9, 2, 0) + b(10, 7, 4),   -50,  50, 128, "*2"},
    {18, "Cho/FlgWet/Dry", b(13, 7, 1),                -50,  50, 128, "WtoW"},
    {19, "Output Mode",    b(14, 0),                     0,   1,   0, "NormalWI"},
    {20, "WL",             b(14, 7, 1),                  0, 100,   0, "D~W"},
    {21, "WS",             b(9, 7, 3),                   0,  31,   0, ""},
    {22, "WA",             b(16),                     -100, 100, 256, ""},
};

// 61 "P4EQ - Phaser"
const MFXParamDef kRows61[] = {
    {0,  "Trim",           b(12, 6, 0),                  0, 100,   0, "N"},
    {1,  "Band 1 Cutoff",  b(2, 5, 0),                   0,  49,   0, "KHZ20_1"},
    {2,  "Band 1 :Q",      b(1, 1, 0) + b(2, 7, 6),      0,  15,   0, "dec0510"},
    {3,  "Band 1:Gain",    b(1, 7, 2),                 -18,  18,  64, "dB"},
    {4,  "Band 2 Cutoff",  b(4, 5, 0),                   0,  59,   0, "kHz50500"},
    {5,  "Band 2 :Q",      b(3, 1, 0) + b(4, 7, 6),      0,  15,   0, "dec0510"},
    {6,  "Band 2 :Gain",   b(3, 7, 2),                 -18,  18,  64, "dB"},
    {7,  "Band 3 Cutoff",  b(6, 5, 0),                   1,  63,   0, "KHZ300_10"},
    {8,  "Band 3:Q",       b(5, 1, 0) + b(6, 7, 6),      0,  15,   0, "dec0510"},
    {9,  "Band 3 :Gain",   b(5, 7, 2),                 -18,  18,  64, "dB"},
    {10, "Band 4 Cutoff",  b(8, 5, 0),                   0,  55,   0, "KHZ500_20"},
    {11, "Band 4 :Q",      b(7, 1, 0) + b(8, 7, 6),      0,  15,   0, "dec0510"},
    {12, "Band 4 :Gain",   b(7, 7, 2),                 -18,  18,  64, "dB"},
    {13, "LFO Waveform",   b(13, 0),                     0,   1,   0, "ZodSin"},
    {14, "LFO Frequency",  b(15),                        1, 240,   0, "Hz_0220"},
    {15, "Manual",         b(11, 5, 0) + b(12, 7),       0, 100,   0, "N"},
    {16, "Depth",          b(10, 3, 0) + b(11, 7, 6),    0,  50,   0, "*2"},
    {17, "Resonance",      b(9, 2, 0) + b(10, 7, 4),   -50,  50, 128, "*2"},
    {18, "Phaser Wet/Dry", b(13, 7, 1),                -50,  50, 128, "WtoW"},
    {19, "Output Mode",    b(14, 0),                     0,   1,   0, "NormalWI"},
    {20, "WL",             b(14, 7, 1),                  0, 100,   0, "D~W"},
    {21, "WS",             b(9, 7, 3),                   0,  31,   0, ""},
    {22, "WA",             b(16),                     -100, 100, 256, ""},
};

// 62 "P4EQ - Mt. Delay"
const MFXParamDef kRows62[] = {
    {0,  "Trim",             b(12, 5, 0),                  0,  50,   0, "N"},
    {1,  "Band 1 Cutoff",    b(2, 5, 0),                   0,  49,   0, "KHZ20_1"},
    {2,  "Band 1 :Q",        b(1, 1, 0) + b(2, 7, 6),      0,  15,   0, "dec0510"},
    {3,  "Band 1 :Gain",     b(1, 7, 2),                 -18,  18,  64, "dB"},
    {4,  "Band 2 Cutoff",    b(4, 5, 0),                   0,  59,   0, "kHz50500"},
    {5,  "Band 2 :Q",        b(3, 1, 0) + b(4, 7, 6),      0,  15,   0, "dec0510"},
    {6,  "Band 2 :Gain",     b(3, 7, 2),                 -18,  18,  64, "dB"},
    {7,  "Band 3 Cutoff",    b(6, 5, 0),                   1,  63,   0, "KHZ300_10"},
    {8,  "Band 3 :Q",        b(5, 1, 0) + b(6, 7, 6),      0,  15,   0, "dec0510"},
    {9,  "Band 3 :Gain",     b(5, 7, 2),                 -18,  18,  64, "dB"},
    {10, "Band 4 Cutoff",    b(8, 5, 0),                   0,  55,   0, "KHZ500_20"},
    {11, "Band 4 :Q",        b(7, 1, 0) + b(8, 7, 6),      0,  15,   0, "dec0510"},
    {12, "Band 4 :Gain",     b(7, 7, 2),                 -18,  18,  64, "dB"},
    {13, "Tap 1 Delay Time", b(11, 4, 0) + b(12, 7, 6),    0, 123,   0, "msec0680"},
    {14, "Tap 2 Delay Time", b(10, 3, 0) + b(11, 7, 5),    0, 123,   0, "msec0680"},
    {15, "Tap 1 Level",      b(9, 0) + b(10, 7, 4),        0,  25,   0, "*4"},
    {16, "Feedback",         b(9, 7, 1),                 -50,  50, 128, "*2"},
    {17, "High Damp",        b(16, 5, 0),                  0,  50,   0, " %"},
    {18, "Mt.Delay Wet/Dry", b(15, 3, 0) + b(16, 7, 6),    0,  50,   0, "DryWet32"},
    {19, "WL",               b(14, 2, 0) + b(15, 7, 4),    0, 100,   0, "D~W"},
    {20, "WS",               b(14, 7, 3),                  0,  31,   0, ""},
    {21, "WA",               b(13),                     -100, 100, 256, ""},
};

// 63 "Comp - Wah"
const MFXParamDef kRows63[] = {
    {0,  "Sensitivity",       b(4, 6, 0),                 1, 100,   0, "N"},
    {1,  "Attack",            b(3, 5, 0) + b(4, 7),       1, 100,   0, "N"},
    {2,  "CMP: Output Level", b(6, 6, 0),                 0, 100,   0, "N"},
    {3,  "Frequency Bottom",  b(5, 5, 0) + b(6, 7),       0, 100,   0, "N"},
    {4,  "Frequency Top",     b(15, 6, 0),                0, 100,   0, "N"},
    {5,  "Sweep Mode",        b(5, 7, 6),                 0,   2,   0, "AutoLFO"},
    {6,  "Sweep Mode:Src",    b(2, 2, 0) + b(3, 7, 6),    0,  31,   0, "TEMPO"},
    {7,  "LFO Frequency",     b(1, 2, 0) + b(2, 7, 3),    1, 230,   0, "Hz_0220"},
    {8,  "Resonance",         b(13, 6, 0),                0, 100,   0, "N"},
    {9,  "Low Pass Filter",   b(15, 7),                   0,   1,   0, "OFFON"},
    {10, "Routing",           b(14, 0),                   0,   1,   0, "CMPWAH"},
    {11, "WL",                b(14, 7, 1),                0, 100,   0, "D~W"},
    {12, "WS",                b(1, 7, 3),                 0,  31,   0, ""},
    {13, "WA",                b(16),                   -100, 100, 256, ""},
    {14, "EQTrim",            b(9),                       0, 100,   0, "N"},
    {15, "Pre L EQ Gain",     b(10),                    -15,  15, 256, "dB"},
    {16, "Pre H EQ Gain",     b(11),                    -15,  15, 256, "dB"},
};

// 64 "Comp - Amp Sim"
const MFXParamDef kRows64[] = {
    {0,  "Sensitivity",       b(4, 6, 0),              1, 100,   0, "N"},
    {1,  "Attack",            b(3, 5, 0) + b(4, 7),    1, 100,   0, "N"},
    {2,  "CMP: Output Level", b(2, 6, 0),              0, 100,   0, "N"},
    {3,  "Amplifier Type",    b(3, 7, 6),              0,   2,   0, "AMPSYM"},
    {4,  "Routing",           b(2, 7),                 0,   1,   0, "CMPAMP"},
    {5,  "WL",                b(8, 6, 0),              0, 100,   0, "D~W"},
    {6,  "WS",                b(7, 3, 0) + b(8, 7),    0,  31,   0, ""},
    {7,  "WA",                b(1),                 -100, 100, 256, ""},
    {8,  "EQ Trim",           b(9),                    0, 100,   0, "N"},
    {9,  "Pre L EQ Gain",     b(10),                 -15,  15, 256, "dB"},
    {10, "Pre H EQ Gain",     b(11),                 -15,  15, 256, "dB"},
};

// 65 "Comp - OD/HiGain"
const MFXParamDef kRows65[] = {
    {0,  "Sensitivity",          b(12, 6, 0),                 1, 100,   0, "N"},
    {1,  "Attack",               b(14, 6, 0),                 1, 100,   0, "N"},
    {2,  "CMP: Output Level",    b(15, 6, 0),                 0,  50,   0, "N"},
    {3,  "Drive Mode",           b(14, 7),                    0,   1,   0, "OVERHIGAIN"},
    {4,  "Drive",                b(4, 6, 0),                  0, 100,   0, "N"},
    {5,  "OD: Output Level",     b(3, 4, 0) + b(4, 7),        0,  50,   0, "N"},
    {6,  "Low Cutoff",           b(2, 2, 0) + b(3, 7, 5),     0,  49,   0, "KHZ20_1"},
    {7,  "Low Cutoff :Gain",     b(1, 0) + b(2, 7, 3),      -18,  18,  64, "dB"},
    {8,  "Mid 1 Cutoff",         b(6, 5, 0),                  1,  63,   0, "KHZ3001000"},
    {9,  "Mid 1 :Q",             b(5, 1, 0) + b(6, 7, 6),     0,  15,   0, "dec0510"},
    {10, "Mid 1 :Gain",          b(5, 7, 2),                -18,  18,  64, "dB"},
    {11, "Mid 2 Cutoff",         b(8, 5, 0),                  0,  55,   0, "KHZ500_20"},
    {12, "Mid 2 :Q",             b(7, 1, 0) + b(8, 7, 6),     0,  15,   0, "dec0510"},
    {13, "Mid 2 :Gain",          b(7, 7, 2),                -18,  18,  64, "dB"},
    {14, "Routing",              b(15, 7),                    0,   1,   0, "CMPOD"},
    {15, "WL",                   b(1, 7, 1),                  0, 100,   0, "D~W"},
    {16, "WS",                   b(13, 4, 0),                 0,  31,   0, ""},
    {17, "WA",                   b(16),                    -100, 100, 256, ""},
    {18, "OD: Output Level:Src", b(10, 4, 0),                 0,  31,   0, "TEMPO"},
    {19, "OD: Output Level:Amt", b(9, 3, 0) + b(10, 7, 5),  -50,  50, 128, "N"},
};

// 66 "Comp - Param4EQ"
const MFXParamDef kRows66[] = {
    {0,  "Sensitivity",       b(12, 6, 0),                1, 100,   0, "N"},
    {1,  "Attack",            b(14, 6, 0),                1, 100,   0, "N"},
    {2,  "CMP: Output Level", b(15, 6, 0),                0, 100,   0, "N"},
    {3,  "Trim",              b(13, 6, 0),                0, 100,   0, "N"},
    {4,  "Band 1 Cutoff",     b(2, 5, 0),                 0,  49,   0, "KHZ20_1"},
    {5,  "Band 1 :Q",         b(1, 1, 0) + b(2, 7, 6),    0,  15,   0, "dec0510"},
    {6,  "Band 1 :Gain",      b(1, 7, 2),               -18,  18,  64, "dB"},
    {7,  "Band 2 Cutoff",     b(4, 5, 0),                 0,  59,   0, "kHz50500"},
    {8,  "Band 2:Q",          b(3, 1, 0) + b(4, 7, 6),    0,  15,   0, "dec0510"},
    {9,  "Band 2 :Gain",      b(3, 7, 2),               -18,  18,  64, "dB"},
    {10, "Band 3 Cutoff",     b(6, 5, 0),                 1,  63,   0, "KHZ3001000"},
    {11, "Band 3 :Q",         b(5, 1, 0) + b(6, 7, 6),    0,  15,   0, "dec0510"},
    {12, "Band 3 :Gain",      b(5, 7, 2),               -18,  18,  64, "dB"},
    {13, "Band 4 Cutoff",     b(8, 5, 0),                 0,  55,   0, "KHZ500_20"},
    {14, "Band 4 :Q",         b(7, 1, 0) + b(8, 7, 6),    0,  15,   0, "dec0510"},
    {15, "Band 4 :Gain",      b(7, 7, 2),               -18,  18,  64, "dB"},
    {16, "Routing",           b(15, 7),                   0,   1,   0, "CMPPEQ"},
    {17, "WL",                b(11),                      0, 100,   0, "D~W"},
    {18, "WS",                b(10, 4, 0),                0,  31,   0, ""},
    {19, "WA",                b(16),                   -100, 100, 256, ""},
};

// 67 "Comp - Cho/Flng"
const MFXParamDef kRows67[] = {
    {0,  "Sensitivity",       b(4, 6, 0),                 1, 100,   0, "N"},
    {1,  "Attack",            b(3, 5, 0) + b(4, 7),       1, 100,   0, "N"},
    {2,  "CMP: Output Level", b(2, 4, 0) + b(3, 7, 6),    0, 100,   0, "N"},
    {3,  "Delay Time",        b(5, 6, 0),                 0, 115,   0, "msec0050"},
    {4,  "LFO Waveform",      b(5, 7),                    0,   1,   0, "ZodSin"},
    {5,  "LFO Frequency",     b(15),                      1, 230,   0, "Hz_0220"},
    {6,  "Depth",             b(1, 2, 0) + b(2, 7, 5),    0,  50,   0, "*2"},
    {7,  "Feedback",          b(6, 6, 0),               -50,  50, 128, "*2"},
    {8,  "Cho/FlgWet/Dry",    b(7, 6, 0),               -50,  50, 128, "WtoW"},
    {9,  "Output Mode",       b(6, 7),                    0,   1,   0, "NormalWI"},
    {10, "Routing",           b(7, 7),                    0,   1,   0, "CMPF_C"},
    {11, "WL",                b(8, 6, 0),                 0, 100,   0, "D~W"},
    {12, "WS",                b(1, 7, 3),                 0,  31,   0, ""},
    {13, "WA",                b(16),                   -100, 100, 256, ""},
    {14, "Trim",              b(9, 6, 0),                 0, 100,   0, "N"},
    {15, "Pre L EQ Gain",     b(10),                    -15,  15, 256, "dB"},
    {16, "Pre H EQ Gain",     b(11),                    -15,  15, 256, "dB"},
};

// 68 "Comp - Phaser"
const MFXParamDef kRows68[] = {
    {0,  "Sensitivity",       b(4, 6, 0),                 1, 100,   0, "N"},
    {1,  "Attack",            b(3, 5, 0) + b(4, 7),       1, 100,   0, "N"},
    {2,  "CMP: Output Level", b(2, 4, 0) + b(3, 7, 6),    0, 100,   0, "N"},
    {3,  "LFO Waveform",      b(5, 7),                    0,   1,   0, "ZodSin"},
    {4,  "LFO Frequency",     b(15),                      1, 230,   0, "Hz_0220"},
    {5,  "Manual",            b(5, 6, 0),                 0, 100,   0, "N"},
    {6,  "Depth",             b(1, 2, 0) + b(2, 7, 5),    0,  50,   0, "*2"},
    {7,  "Resonance",         b(6, 6, 0),               -50,  50, 128, "N"},
    {8,  "Cho/FlgWet/Dry",    b(7, 6, 0),               -50,  50, 128, "WtoW"},
    {9,  "OutputMode",        b(6, 7),                    0,   1,   0, "NormalWI"},
    {10, "Routing",           b(7, 7),                    0,   1,   0, "CMPPHS"},
    {11, "WL",                b(8, 6, 0),                 0, 100,   0, "D~W"},
    {12, "WS",                b(1, 7, 3),                 0,  31,   0, ""},
    {13, "WA",                b(16),                   -100, 100, 256, ""},
    {14, "Trim",              b(9, 6, 0),                 0, 100,   0, "N"},
    {15, "Pre L EQ Gain",     b(10),                    -15,  15, 256, "dB"},
    {16, "Pre H EQ Gain",     b(11),                    -15,  15, 256, "dB"},
};

// 69 "Comp - Mt.Delay"
const MFXParamDef kRows69[] = {
    {0,  "Sensitivity",      b(4, 6, 0),                 1, 100,   0, "N"},
    {1,  "Attack",           b(3, 5, 0) + b(4, 7),       1, 100,   0, "N"},
    {2,  "CMP:OutputLevel",  b(2, 4, 0) + b(3, 7, 6),    0, 100,   0, "N"},
    {3,  "Tap 1 Time",       b(13),                      0, 138,   0, "msec__680"},
    {4,  "Tap 2 Time",       b(14),                      0, 138,   0, "msec__680"},
    {5,  "Tap 1 Level",      b(5, 6, 0),                 0, 100,   0, "N"},
    {6,  "Feedback(Tap2,0)", b(15),                   -100, 100, 256, "N"},
    {7,  "High Damp",        b(6, 6, 0),                 0, 100,   0, " %"},
    {8,  "Mt.Delay Wet/Dry", b(7, 6, 0),                 0, 100,   0, "DRYWET"},
    {9,  "Routing",          b(2, 5),                    0,   1,   0, "CMPDLY"},
    {10, "WL",               b(8, 6, 0),                 0, 100,   0, "D~W"},
    {11, "WS",               b(1, 2, 0) + b(2, 7, 6),    0,  31,   0, ""},
    {12, "WA",               b(16),                   -100, 100, 256, ""},
    {13, "EQTrim",           b(9, 6, 0),                 0, 100,   0, "N"},
    {14, "Pre L EQ Gain",    b(10),                    -15,  15, 256, "dB"},
    {15, "Pre H EQ Gain",    b(11),                    -15,  15, 256, "dB"},
};

// 70 "Limiter - P4EQ"
const MFXParamDef kRows70[] = {
    {0,  "Ratio",         b(14),                        0, 131,   0, "RATIO"},
    {1,  "Threshold",     b(16, 6, 0),                -40,   0, 128, "dB"},
    {2,  "Attack",        b(11, 4, 0) + b(12, 7, 6),    1, 100,   0, "N"},
    {3,  "Release",       b(10, 3, 0) + b(11, 7, 5),    1, 100,   0, "N"},
    {4,  "Gain Adjust",   b(12, 5, 0),                -32,  31,  64, "GAINADJa"},
    {5,  "EQ Trim",       b(9, 2, 0) + b(10, 7, 4),     0, 100,   0, "N"},
    {6,  "Band 1 Cutoff", b(2, 5, 0),                   0,  49,   0, "KHZ20_1"},
    {7,  "Band 1 :Q",     b(1, 1, 0) + b(2, 7, 6),      0,  15,   0, "dec0510"},
    {8,  "Band 1 :Gain",  b(1, 7, 2),                 -18,  18,  64, "dB"},
    {9,  "Band 2 Cutoff", b(4, 5, 0),                   0,  59,   0, "kHz50500"},
    {10, "Band 2 :Q",     b(3, 1, 0) + b(4, 7, 6),      0,  15,   0, "dec0510"},
    {11, "Band 2 :Gain",  b(3, 7, 2),                 -18,  18,  64, "dB"},
    {12, "Band 3 Cutoff", b(6, 5, 0),                   1,  63,   0, "KHZ3001000"},
    {13, "Band 3 :Q",     b(5, 1, 0) + b(6, 7, 6),      0,  15,   0, "dec0510"},
    {14, "Band 3 :Gain",  b(5, 7, 2),                 -18,  18,  64, "dB"},
    {15, "Band 4 Cutoff", b(8, 5, 0),                   0,  55,   0, "KHZ500_20"},
    {16, "Band 4 :Q",     b(7, 1, 0) + b(8, 7, 6),      0,  15,   0, "dec0510"},
    {17, "Band 4 :Gain",  b(7, 7, 2),                 -18,  18,  64, "dB"},
    {18, "Routing",       b(13, 0),                     0,   1,   0, "LMTLMT"},
    {19, "WL",            b(13, 7, 1),                  0, 100,   0, "D~W"},
    {20, "WS",            b(9, 7, 3),                   0,  31,   0, ""},
    {21, "WA",            b(15),                     -100, 100, 256, ""},
};

// 71 "Limiter - Cho/Flng"
const MFXParamDef kRows71[] = {
    {0,  "Ratio",          b(14),                      0, 131,   0, "RATIO"},
    {1,  "Threshold",      b(4, 6, 0),               -40,   0, 128, "dB"},
    {2,  "Attack",         b(3, 5, 0) + b(4, 7),       1, 100,   0, "N"},
    {3,  "Release",        b(2, 4, 0) + b(3, 7, 6),    1, 100,   0, "N"},
    {4,  "GainA djust",    b(1, 2, 0) + b(2, 7, 5),  -32,  31,  64, "GAINADJa"},
    {5,  "Delay Time",     b(5, 6, 0),                 0, 115,   0, "msec0050"},
    {6,  "LFO Waveform",   b(5, 7),                    0,   1,   0, "ZodSin"},
    {7,  "LFO Frequency",  b(15),                      1, 230,   0, "Hz_0220"},
    {8,  "Depth",          b(13, 5, 0),                0,  50,   0, "N"},
    {9,  "Feedback",       b(6, 6, 0),               -50,  50, 128, "*2"},
    {10, "Cho/FlgWet/Dry", b(7, 6, 0),               -50,  50, 128, "WtoW"},
    {11, "Output Mode",    b(6, 7),                    0,   1,   0, "NormalWI"},
    {12, "Routing",        b(7, 7),                    0,   1,   0, "LMTFLNG"},
    {13, "WL",             b(8, 6, 0),                 0, 100,   0, "D~W"},
    {14, "WS",             b(1, 7, 3),                 0,  31,   0, ""},
    {15, "WA",             b(16),                   -100, 100, 256, ""},
    {16, "EQ Trim",        b(10),                      0, 100,   0, "N"},
    {17, "Pre L EQ Gain",  b(11),                    -15,  15, 256, "dB"},
    {18, "Pre H EQ Gain",  b(12),                    -15,  15, 256, "dB"},
};

// 72 "Limiter - Phaser"
const MFXParamDef kRows72[] = {
    {0,  "Ratio",         b(14),                      0, 131,   0, "RATIO"},
    {1,  "Threshold",     b(4, 6, 0),               -40,   0, 128, "dB"},
    {2,  "Attack",        b(3, 5, 0) + b(4, 7),       1, 100,   0, "N"},
    {3,  "Release",       b(2, 4, 0) + b(3, 7, 6),    1, 100,   0, "N"},
    {4,  "GainAdjust",    b(1, 2, 0) + b(2, 7, 5),  -32,  31,  64, "GAINADJa"},
    {5,  "LFO Waveform",  b(5, 7),                    0,   1,   0, "ZodSin"},
    {6,  "LFO Frequency", b(15),                      1, 230,   0, "Hz_0220"},
    {7,  "Manual",        b(5, 6, 0),                 0, 100,   0, "N"},
    {8,  "Depth",         b(13, 5, 0),                0,  50,   0, "*2"},
    {9,  "Resonance",     b(6, 6, 0),               -50,  50, 128, "*2"},
    {10, "PhaserWet/Dry", b(7, 6, 0),               -50,  50, 128, "WtoW"},
    {11, "Output Mode",   b(6, 7),                    0,   1,   0, "NormalWI"},
    {12, "Routing",       b(7, 7),                    0,   1,   0, "LMTPHSLMT"},
    {13, "WL",            b(8, 6, 0),                 0, 100,   0, "D~W"},
    {14, "WS",            b(1, 7, 3),                 0,  31,   0, ""},
    {15, "WA",            b(16),                   -100, 100, 256, ""},
};

// 73 "Limiter - Mt. Delay"
const MFXParamDef kRows73[] = {
    {0,  "Ratio",            b(12),                      0, 131,   0, "RATIO"},
    {1,  "Threshold",        b(4, 6, 0),               -40,   0, 128, "dB"},
    {2,  "Attack",           b(3, 5, 0) + b(4, 7),       1, 100,   0, "N"},
    {3,  "Release",          b(2, 4, 0) + b(3, 7, 6),    1, 100,   0, "N"},
    {4,  "Gain Adjust",      b(1, 2, 0) + b(2, 7, 5),  -32,  31,  64, "GAINADJa"},
    {5,  "Tap 1 Time",       b(13),                      0, 138,   0, "msec__680"},
    {6,  "Tap 2 Time",       b(14),                      0, 138,   0, "msec__680"},
    {7,  "Tap 1 Level",      b(8, 6, 0),                 0, 100,   0, "N"},
    {8,  "Feedback(Tap2,0)", b(15),                   -100, 100, 256, "N"},
    {9,  "High Damp",        b(9, 6, 0),                 0, 100,   0, " %"},
    {10, "Mt.Delay Wet/Dry", b(10, 6, 0),                0, 100,   0, "DRYWET"},
    {11, "Routing",          b(11, 7),                   0,   1,   0, "LMTDLYLMT"},
    {12, "WL",               b(11, 6, 0),                0, 100,   0, "D~W"},
    {13, "WS",               b(1, 7, 3),                 0,  31,   0, ""},
    {14, "WA",               b(16),                   -100, 100, 256, ""},
};

// 74 "Exciter - Comp"
const MFXParamDef kRows74[] = {
    {0,  "Exciter Blend",  b(1),        -100, 100, 256, "N"},
    {1,  "Emphatic Point", b(2),           0,  70,   0, "N"},
    {2,  "Sensitivity",    b(3),           1, 100,   0, "N"},
    {3,  "Attack",         b(4),           1, 100,   0, "N"},
    {4,  "Output Level",   b(5),           0, 100,   0, "N"},
    {5,  "Routing",        b(15, 0),       0,   1,   0, "XCTCMP"},
    {6,  "WL",             b(15, 7, 1),    0, 100,   0, "D~W"},
    {7,  "WS",             b(14, 4, 0),    0,  31,   0, ""},
    {8,  "WA",             b(16),       -100, 100, 256, ""},
    {9,  "EQ Trim",        b(9),           0, 100,   0, "N"},
    {10, "Pre L EQ Gain",  b(10),        -15,  15, 256, "dB"},
    {11, "Pre H EQ Gain",  b(11),        -15,  15, 256, "dB"},
};

// 75 "Exciter - Limiter"
const MFXParamDef kRows75[] = {
    {0,  "Exciter Blend",  b(5),                    -100, 100, 256, "N"},
    {1,  "Emphatic Point", b(6),                       0,  70,   0, "N"},
    {2,  "Ratio",          b(7),                       0, 131,   0, "RATIO"},
    {3,  "Threshold",      b(4, 6, 0),               -40,   0, 128, "dB"},
    {4,  "Attack",         b(3, 5, 0) + b(4, 7),       1, 100,   0, "N"},
    {5,  "Release",        b(2, 4, 0) + b(3, 7, 6),    1, 100,   0, "N"},
    {6,  "GainAdjust",     b(1, 2, 0) + b(2, 7, 5),  -32,  31,  64, "GAINADJa"},
    {7,  "Routing",        b(9, 0),                    0,   1,   0, "XCTLMT"},
    {8,  "WL",             b(9, 7, 1),                 0, 100,   0, "D~W"},
    {9,  "WS",             b(1, 7, 3),                 0,  31,   0, ""},
    {10, "WA",             b(8),                    -100, 100, 256, ""},
    {11, "EQ Trim",        b(12),                      0, 100,   0, "N"},
    {12, "Pre L EQ Gain",  b(10),                    -15,  15, 256, "dB"},
    {13, "Pre H EQ Gain",  b(11),                    -15,  15, 256, "dB"},
};

// 76 "Exciter - Cho/Flng"
const MFXParamDef kRows76[] = {
    {0,  "Exciter Blend",   b(5),                    -100, 100, 256, "N"},
    {1,  "Emphatic Point",  b(6),                       0,  70,   0, "N"},
    {2,  "Delay Time",      b(4, 6, 0),                 0, 115,   0, "msec0050"},
    {3,  "LFO Waveform",    b(7, 0),                    0,   1,   0, "ZodSin"},
    {4,  "LFO Frequency",   b(8),                       1, 230,   0, "Hz_0220"},
    {5,  "Depth",           b(3, 4, 0) + b(4, 7),       0,  50,   0, "*2"},
    {6,  "Feedback",        b(2, 3, 0) + b(3, 7, 5),  -50,  50, 128, "*2"},
    {7,  "Cho/FlngWet/Dry", b(1, 2, 0) + b(2, 7, 4),  -50,  50, 128, "WtoW"},
    {8,  "Output Mode",     b(10, 0),                   0,   1,   0, "NormalWI"},
    {9,  "WL",              b(7, 7, 1),                 0, 100,   0, "D~W"},
    {10, "WS",              b(1, 7, 3),                 0,  31,   0, ""},
    {11, "WA",              b(9),                    -100, 100, 256, ""},
    {12, "EQ Trim",         b(10, 7, 1),                0, 100,   0, "N"},
    {13, "Pre L EQ Gain",   b(11),                    -15,  15, 256, "dB"},
    {14, "Pre H EQ Gain",   b(12),                    -15,  15, 256, "dB"},
};

// 77 "Exciter - Phaser"
const MFXParamDef kRows77[] = {
    {0,  "Exciter Blend",  b(5),                    -100, 100, 256, "N"},
    {1,  "Emphatic Point", b(6),                       0,  70,   0, "N"},
    {2,  "LFO Waveform",   b(7, 0),                    0,   1,   0, "ZodSin"},
    {3,  "LFO Frequency",  b(8),                       1, 230,   0, "Hz_0220"},
    {4,  "Manual",         b(4, 6, 0),                 0, 100,   0, "N"},
    {5,  "Depth",          b(3, 4, 0) + b(4, 7),       0,  50,   0, "*2"},
    {6,  "Resonance",      b(2, 3, 0) + b(3, 7, 5),  -50,  50, 128, "*2"},
    {7,  "Phaser Wet/Dry", b(1, 2, 0) + b(2, 7, 4),  -50,  50, 128, "WtoW"},
    {8,  "Output Mode",    b(10, 0),                   0,   1,   0, "NormalWI"},
    {9,  "WL",             b(7, 7, 1),                 0, 100,   0, "D~W"},
    {10, "WS",             b(1, 7, 3),                 0,  31,   0, ""},
    {11, "WA",             b(9),                    -100, 100, 256, ""},
    {12, "EQ Trim",        b(10, 7, 1),                0, 100,   0, "N"},
    {13, "Pre L EQ Gain",  b(11),                    -15,  15, 256, "dB"},
    {14, "Pre H EQ Gain",  b(12),                    -15,  15, 256, "dB"},
};

// 78 "Exciter - Mt.Delay"
const MFXParamDef kRows78[] = {
    {0,  "Exciter Blend",    b(11),                   -100, 100, 256, "N"},
    {1,  "Emphatic Point",   b(12),                      0,  70,   0, "N"},
    {2,  "Tap 1 Time",       b(13),                      0, 138,   0, "msec__680"},
    {3,  "Tap 2 Time",       b(14),                      0, 138,   0, "msec__680"},
    {4,  "Tap 1 Level",      b(1, 6, 0),                 0, 100,   0, "N"},
    {5,  "Feedback(Tap2,0)", b(15),                   -100, 100, 256, "N"},
    {6,  "High Damp",        b(2, 6, 0),                 0, 100,   0, " %"},
    {7,  "Mt.Delay Wet/Dry", b(3, 6, 0),                 0, 100,   0, "DRYWET"},
    {8,  "WL",               b(4, 6, 0),                 0, 100,   0, "D~W"},
    {9,  "WS",               b(6, 4, 0),                 0,  31,   0, ""},
    {10, "WA",               b(16),                   -100, 100, 256, ""},
    {11, "EQTrim",           b(7),                       0, 100,   0, "N"},
    {12, "Pre L EQ Gain",    b(5, 1, 0) + b(6, 7, 5),  -15,  15,  32, "dB"},
    {13, "Pre H EQ Gain",    b(5, 6, 2),               -15,  15,  32, "dB"},
};

// 79 "OD/HG - Amp Sim "
const MFXParamDef kRows79[] = {
    {0,  "Drive Mode",           b(14, 0),                   0,   1,   0, "OVERHIGAIN"},
    {1,  "Drive",                b(4, 6, 0),                 0, 100,   0, "N"},
    {2,  "OD: Output Level",     b(3, 4, 0) + b(4, 7),       0,  50,   0, "N"},
    {3,  "Low Cutoff",           b(2, 2, 0) + b(3, 7, 5),    0,  49,   0, "KHZ20_1"},
    {4,  "Low Cutoff:Gain",      b(1, 0) + b(2, 7, 3),     -18,  18,  64, "dB"},
    {5,  "Mid 1 Cutoff",         b(6, 5, 0),                 1,  63,   0, "KHZ3001000"},
    {6,  "Mid 1 : Q",            b(5, 1, 0) + b(6, 7, 6),    0,  15,   0, "dec0510"},
    {7,  "Mid 1 : Gain",         b(5, 7, 2),               -18,  18,  64, "dB"},
    {8,  "Mid 2 Cutoff",         b(8, 5, 0),                 1,  55,   0, "KHZ500_20"},
    {9,  "Mid 2 : Q",            b(7, 1, 0) + b(8, 7, 6),    0,  15,   0, "dec0510"},
    {10, "Mid 2 : Gain",         b(7, 7, 2),               -18,  18,  64, "dB"},
    {11, "Amplifier Type",       b(15, 7, 6),                0,   2,   0, "AMPSYM"},
    {12, "Routing",              b(15, 5),                   0,   1,   0, "ODAMP"},
    {13, "WL",                   b(1, 7, 1),                 0, 100,   0, "D~W"},
    {14, "WS",                   b(15, 4, 0),                0,  31,   0, ""},
    {15, "WA",                   b(16),                   -100, 100, 256, ""},
    {16, "OD: Output Level:Src", b(13, 4, 0),                0,  31,   0, "TEMPO"},
    {17, "OD: Output Level:Amt", b(14, 7, 1),              -50,  50, 128, "N"},
};

}  // namespace

// The number and the table are written separately, and every table in this file has the same row
// type, so pairing 60 with another type's rows would still compile. Keep the number, the table
// suffix and the object name in step. The rows of type 60 claim all 128 bits of the 16 parameter
// bytes, each bit once, so widening one field means taking bits from another. Bytes 9 to 12 show
// how tightly they chain: Feedback ends in byte 10, Depth starts there and ends in byte 11, and
// Delay Time starts there and ends in byte 12.
const EffectTypeDef kEffectType60{60, kRows60};
// Type 61 uses the same bit layout as type 60, with Manual in the seven bits that hold Delay Time
// there (byte 11 bits 5 to 0 and byte 12 bit 7). The row order does not follow: Manual is row 15,
// while Delay Time is row 13 of type 60. LFO Waveform and LFO Frequency therefore move up by one
// row each, so a row index taken from one type cannot be reused for the other, even where the bits
// agree.
const EffectTypeDef kEffectType61{61, kRows61};
// Type 62 also fills all 128 bits, but only the four bands in bytes 1 to 8 sit where types 60 and
// 61 have them. Two tap times of seven bits each have to fit, and Trim is held in six bits with a
// range of 0 to 50, since 0 to 100 would need seven. WA is in byte 13 here instead of byte 16, and
// WL is split over bytes 14 and 15, so these fields have to be located through the rows and not by
// a fixed position.
const EffectTypeDef kEffectType62{62, kRows62};
// In type 63 the LFO Frequency range of 1 to 230 needs eight bits, which come as three from byte 1
// and five from byte 2. The low three bits of byte 2 then begin Sweep Mode:Src, which ends in the
// top two bits of byte 3. Sweep Mode has two bits but a maximum of 2, so the fourth code, 3, lies
// outside its range: a field's width alone does not tell which values are valid.
const EffectTypeDef kEffectType63{63, kRows63};
// Type 64 puts WA in byte 1, whereas types 63 and 65 to 69 have it in byte 16. WS is five bits
// made of four from byte 7 and one from the top of byte 8, whose other seven bits are WL, so
// writing either one must preserve its neighbour. No row claims bytes 5, 6 or 12 to 16.
const EffectTypeDef kEffectType64{64, kRows64};
// Type 65 carries signed values across byte borders. Low Cutoff :Gain joins one bit of byte 1 to
// five bits of byte 2, six in all, and OD: Output Level:Amt joins four bits of byte 9 to three of
// byte 10, seven in all. The sixth value of each signed row is two to the power of that joined
// width, here 64 and 128. It must change with the width if bits are added or removed; rows that
// cannot go negative have 0 there.
const EffectTypeDef kEffectType65{65, kRows65};
// Type 66 keeps the four bands in bytes 1 to 8, the same bits as types 60, 61, 62 and 70, but
// their rows start at index 4 because the compressor rows and Trim come first. Band 3 Cutoff
// starts at 1 while the other three cutoffs start at 0, so code that resets fields must use each
// row's minimum and not assume zero. WL has all of byte 11, although its range of 0 to 100 would
// fit in seven bits.
const EffectTypeDef kEffectType66{66, kRows66};
// Type 67 packs its first four bytes as a chain: WS, Depth, CMP: Output Level, Attack and
// Sensitivity follow one another with no bit left between them. Output Level, for example, takes
// the low five bits of byte 2 and the top two of byte 3, which gives the seven bits needed for 0
// to 100. Bytes 5, 6 and 7 each pair a one-bit switch in bit 7 with a seven-bit value below it, so
// a write to the value must leave the switch as it was.
const EffectTypeDef kEffectType67{67, kRows67};
// Type 68 has the bit layout of type 67, with Manual in byte 5 bits 6 to 0 where type 67 has Delay
// Time. Rows 3 to 5 are ordered differently: waveform, frequency and Manual here, against delay,
// waveform and frequency there. Rows 0 to 2 and 6 to 16 point at the same bits in both types, so a
// move of one of those fields in one table should be checked against the other.
const EffectTypeDef kEffectType68{68, kRows68};
// Type 69 divides byte 2 among three rows: the end of WS in bits 7 and 6, Routing in bit 5, and
// the start of CMP:OutputLevel in bits 4 to 0. The tap times run to 138, which is more than the
// 127 that seven bits can hold, so each has a whole byte. Feedback(Tap2,0) needs one as well: -100
// to 100 is 201 values, and the sixth value is 256 to match eight bits.
const EffectTypeDef kEffectType69{69, kRows69};
// Type 70 has to fit a limiter beside the four bands, so EQ Trim, Release and Attack run on from
// one another across bytes 9 to 12 with seven bits each. Gain Adjust takes the remaining six bits
// of byte 12, and its range of -32 to 31 uses all 64 codes, so no raw value there is out of range.
// Threshold also has a signed row although its maximum is 0: its seven bits go with a sixth value
// of 128, so -40 corresponds to 128 - 40 = 88.
const EffectTypeDef kEffectType70{70, kRows70};
// Type 71 splits the limiter settings over bytes 1 to 4: Gain Adjust (spelled "GainA djust" in its
// row) has three bits in byte 1 and three in byte 2, Release five and two, Attack six and one, and
// Threshold the last seven. Types 72, 73 and 75 use the same bits for these four. The EQ rows come
// last in the table but sit in bytes 10 to 12, one byte later than in types 67 to 69, so table
// order says nothing about byte order.
const EffectTypeDef kEffectType71{71, kRows71};
// Type 72 matches type 71 bit for bit in bytes 1 to 8 and 13 to 16, with Manual in the seven bits
// of byte 5 that are Delay Time there. Its table stops at WA in row 15 and has no EQ rows, so the
// last rows of a table cannot be taken to be the EQ gains. Depth lies alone in byte 13, bits 5 to
// 0, far from the other modulation fields in bytes 5 to 7.
const EffectTypeDef kEffectType72{72, kRows72};
// Type 73 has Ratio in byte 12, while types 70, 71 and 72 have it in byte 14, because Tap 2 Time
// takes byte 14 here. Ratio still needs a full byte, as its maximum of 131 does not fit in seven
// bits. Byte 11 combines Routing in bit 7 with WL in bits 6 to 0, the reverse of type 70, where WL
// is in the upper seven bits of byte 13 and the switch is in bit 0.
const EffectTypeDef kEffectType73{73, kRows73};
// Type 74 is the one table in this file where no field is split across two bytes. Most parameters
// have a byte of their own even when they need fewer bits: Emphatic Point ends at 70, which would
// fit in seven. Such a byte can hold raw values above the row's maximum, so the range in the row
// is the limit that counts. Only byte 15 is shared, by WL in bits 7 to 1 and Routing in bit 0.
const EffectTypeDef kEffectType74{74, kRows74};
// Type 75 places the limiter block in bytes 1 to 4 and the exciter in bytes 5 and 6, although the
// exciter rows come first in the table. WA is in byte 8, and no row claims bytes 13 to 16. EQ Trim
// is listed before the two gains but is stored after them, in byte 12 against bytes 10 and 11, so
// the three cannot be read as consecutive bytes in row order.
const EffectTypeDef kEffectType75{75, kRows75};
// Type 76 has no Routing row, unlike types 63 to 75, so code that looks for one must cope with its
// absence. Bytes 1 to 4 are filled without a gap by WS, the wet/dry balance, Feedback, Depth and
// Delay Time. Both signed fields there cross a byte border: the balance has three bits in byte 1
// and four in byte 2, and Feedback four in byte 2 and three in byte 3, each seven bits with a
// sixth value of 128.
const EffectTypeDef kEffectType76{76, kRows76};
// Type 77 shares the bits of type 76 throughout, with Manual in byte 4 bits 6 to 0 in place of
// Delay Time. As with types 67 and 68, the exchange also reorders rows: 2 to 4 are waveform,
// frequency and Manual here, and delay, waveform and frequency there. From row 5 onwards both
// tables agree on index and bits. Byte 10 holds Output Mode in bit 0 below EQ Trim, so the two
// must be written together or masked.
const EffectTypeDef kEffectType77{77, kRows77};
// Type 78 is the exception for the EQ gains. In the other types with Pre L and Pre H EQ Gain rows,
// each gain has a whole byte and a sixth value of 256; here each has five bits and 32. The range
// -15 to 15 is 31 values, so it just fits, and -15 corresponds to 32 - 15 = 17. Pre L takes two
// bits of byte 5 and three of byte 6, while Pre H lies entirely in byte 5, bits 6 to 2.
const EffectTypeDef kEffectType78{78, kRows78};
// Type 79 reuses the drive layout of type 65 in bytes 1 to 8, including WL in byte 1, but places
// the rest differently: Drive Mode is bit 0 of byte 14 here and bit 7 there. Byte 15 is full, with
// Amplifier Type in bits 7 and 6, Routing in bit 5 and WS in bits 4 to 0. Amplifier Type stops at
// 2, so the raw code 3 is out of range, as it is in type 64.
const EffectTypeDef kEffectType79{79, kRows79};

}  // namespace velmoray

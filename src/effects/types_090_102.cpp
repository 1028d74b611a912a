// Effect types 90 to 102:
// piano body, multiband limiter, vocoder, multitap, long and hold delays.
// One table per type, row by row as the instrument lays out the 16 parameter
// bytes (notation and fields: see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

namespace {

using namespace mfxrows;

// 90 "Piano Body/Damper"
const MFXParamDef kRows90[] = {
    {0, "Sound Body Depth", b(1),    0, 100,   0, "N"},
    {1, "Damper Depth",     b(2),    0, 100,   0, "N"},
    {2, "Damper Depth:Src", b(3),    0,  31,   0, "TEMPO"},
    {3, "Tone",             b(4),    1, 100,   0, "N"},
    {4, "Mid Shape",        b(5),    0,  32,   0, "N"},
    {5, "WL",               b(6),    0, 100,   0, "D~W"},
    {6, "WS",               b(7),    0,  31,   0, ""},
    {7, "WA",               b(8), -100, 100, 256, ""},
    {8, "Tune",             b(9),   -5,   5, 256, "TIMES10"},
};

// 91 "St. Mltband Limiter"
const MFXParamDef kRows91[] = {
    {0,  "Ratio",           b(1),     0, 131,   0, "RATIO"},
    {1,  "Threshold",       b(2),   -40,   0, 256, "dB"},
    {2,  "Attack",          b(3),     1, 100,   0, "N"},
    {3,  "Release",         b(4),     1, 100,   0, "N"},
    {4,  "Low Offset",      b(6),   -40,   0, 256, "dB"},
    {5,  "Mid Offset",      b(7),   -40,   0, 256, "dB"},
    {6,  "Hig hOffset",     b(8),   -40,   0, 256, "dB"},
    {7,  "GainAdjust",      b(5),   -39,  24, 256, "GAINADJ"},
    {8,  "Gain Adjust:Src", b(12),    0,  31,   0, "TEMPO"},
    {9,  "Gain Adjust:Amt", b(13),  -63,  63, 256, "N"},
    {10, "WL",              b(9),     0, 100,   0, "D~W"},
    {11, "WS",              b(11),    0,  31,   0, ""},
    {12, "WA",              b(10), -100, 100, 256, ""},
};

// 92 "OD/HyperGain Wah"
const MFXParamDef kRows92[] = {
    {0,  "Wah",                b(12, 0),                     0,   1,   0, "OFFON"},
    {1,  "Wah :Src",           b(12, 5, 1),                  0,  31,   0, "TEMPO"},
    {2,  "Wah.Sw",             b(4, 0),                      0,   1,   0, "OFFON"},
    {3,  "Wah Sweep Range",    b(11, 7, 3),                -10,  10,  32, "N"},
    {4,  "Wah Sweep Src",      b(11, 2, 0) + b(12, 7, 6),    0,  31,   0, "TEMPO"},
    {5,  "Drive Mode",         b(13, 0),                     0,   1,   0, "OverdriveHy"},
    {6,  "Drive",              b(14),                        1, 100,   0, "N"},
    {7,  "Pre Low Cut",        b(4, 4, 1),                   0,  10,   0, "N"},
    {8,  "Output Level",       b(3, 5, 0) + b(4, 7),         0,  50,   0, "N"},
    {9,  "Output Level:Src",   b(10, 4, 0),                  0,  31,   0, "TEMPO"},
    {10, "Output Level:Amt",   b(15),                      -50,  50, 256, "N"},
    {11, "Low Cutoff",         b(2, 3, 0) + b(3, 7, 6),      0,  49,   0, "KHZ20_1"},
    {12, "Low Cutoff :Gain",   b(1, 1, 0) + b(2, 7, 4),    -18,  18,  64, "dB"},
    {13, "Mid 1 Cutoff",       b(1, 7, 2),                   1,  63,   0, "KHZ3001000"},
    {14, "Mid 1 :Q",           b(8, 5, 0),                   0,  60,   0, "QQQQQ"},
    {15, "Mid 1 :Gain",        b(7, 3, 0) + b(8, 7, 6),    -18,  18,  64, "dB"},
    {16, "Mid2Cutoff",         b(6, 1, 0) + b(7, 7, 4),      0,  55,   0, "KHZ500_20"},
    {17, "Mid 2 :Q",           b(6, 7, 2),                   0,  60,   0, "QQQQQ"},
    {18, "Mid 2 :Gain",        b(9, 2, 0) + b(10, 7, 5),   -18,  18,  64, "dB"},
    {19, "Direct Mix",         b(13, 6, 1),                  0,  50,   0, "N"},
    {20, "Speaker Simulation", b(5, 0),                      0,   1,   0, "OFFON"},
    {21, "WL",                 b(5, 7, 1),                   0, 100,   0, "D~W"},
    {22, "WS",                 b(9, 7, 3),                   0,  31,   0, ""},
    {23, "WA",                 b(16),                     -100, 100, 256, ""},
};

// 93 "Vocoder"
const MFXParamDef kRows93[] = {
    {0,  "L (Carrier,0) Trim",   b(4, 6, 0),                 0, 100,   0, "N"},
    {1,  "R (Modulator,0) Trim", b(3, 5, 0) + b(4, 7),       0, 100,   0, "N"},
    {2,  "Formant Shift",        b(11, 2, 0),               -2,   2,   8, "N"},
    {3,  "Response",             b(2, 4, 0) + b(3, 7, 6),    0, 100,   0, "N"},
    {4,  "Noise Level",          b(8, 6, 0),                 0, 100,   0, "N"},
    {5,  "Noise Level:Src",      b(1, 1, 0) + b(2, 7, 5),    0,  31,   0, "TEMPO"},
    {6,  "Noise Level:Amt",      b(14),                   -100, 100, 256, "N"},
    {7,  "Low Gain",             b(1, 7, 2),               -12,  12,  64, "dB"},
    {8,  "High Gain",            b(7, 4, 0) + b(8, 7),     -12,  12,  64, "dB"},
    {9,  "Modulator High Mix",   b(6, 3, 0) + b(7, 7, 5),    0, 100,   0, "N"},
    {10, "Vocoder/Carrier",      b(5, 2, 0) + b(6, 7, 4),    0, 100,   0, "CARVOC"},
    {11, "Vocoder/Carrier :Src", b(5, 7, 3),                 0,  31,   0, "TEMPO"},
    {12, "Vocoder/Carrier :Amt", b(15),                   -100, 100, 256, "N"},
    {13, "WL",                   b(13, 6, 0),                0, 100,   0, "D~W"},
    {14, "WS",                   b(12, 4, 0),                0,  31,   0, ""},
    {15, "WA",                   b(16),                   -100, 100, 256, ""},
};

// 94 "Multitap Cho/Delay"
const MFXParamDef kRows94[] = {
    {0,  "LFO Frequency",      b(4, 5, 0),                   1,  63,   0, "HZ0213"},
    {1,  "WL",                 b(5, 2, 0) + b(6, 7, 4),      0, 100,   0, "D~W"},
    {2,  "WS",                 b(5, 7, 3),                   0,  31,   0, ""},
    {3,  "WA",                 b(3),                      -100, 100, 256, ""},
    {4,  "Tap 6 (300,0)",      b(16, 6, 0),                  0, 127,   0, "0570_mS"},
    {5,  "Tap 1 (000,0)",      b(15, 5, 0) + b(16, 7),       0, 127,   0, "0570_mS"},
    {6,  "Tap 3 (060,0)",      b(14, 4, 0) + b(15, 7, 6),    0, 127,   0, "0570_mS"},
    {7,  "Tap 5 (120,0)",      b(13, 3, 0) + b(14, 7, 5),    0, 127,   0, "0570_mS"},
    {8,  "Tap 2 (180,0)",      b(12, 6, 0),                  0, 127,   0, "0570_mS"},
    {9,  "Tap 4(240,0)",       b(11, 5, 0) + b(12, 7),       0, 127,   0, "0570_mS"},
    {10, "Tap 6 :Depth",       b(10, 2, 0) + b(11, 7, 6),    0,  30,   0, "N"},
    {11, "Tap 1 :Depth",       b(10, 7, 3),                  0,  30,   0, "N"},
    {12, "Tap 3 :Depth",       b(8, 4, 0),                   0,  30,   0, "N"},
    {13, "Tap 5 :Depth",       b(7, 1, 0) + b(8, 7, 5),      0,  30,   0, "N"},
    {14, "Tap 2 :Depth",       b(7, 6, 2),                   0,  30,   0, "N"},
    {15, "Tap 4 :Depth",       b(6, 3, 0) + b(7, 7),         0,  30,   0, "N"},
    {16, "Tap 6 :Status",      b(13, 5, 4),                  0,   3,   0, "AlwaysOnOff"},
    {17, "Tap 1 :Status",      b(13, 7, 6),                  0,   3,   0, "AlwaysOnOff"},
    {18, "Tap 3 :Status",      b(9, 1, 0),                   0,   3,   0, "AlwaysOnOff"},
    {19, "Tap 5 :Status",      b(9, 3, 2),                   0,   3,   0, "AlwaysOnOff"},
    {20, "Tap 2 :Status",      b(9, 5, 4),                   0,   3,   0, "AlwaysOnOff"},
    {21, "Tap 4 :Status",      b(9, 7, 6),                   0,   3,   0, "AlwaysOnOff"},
    {22, "Tap 1 Feedback",     b(1),                      -100, 100, 256, "N"},
    {23, "Tap 1 Feedback:Amt", b(2),                      -100, 100, 256, "N"},
};

// 95 "St. Pitch Shifter"
const MFXParamDef kRows95[] = {
    {0,  "Input Level :Src",      b(1),           0,  31,   0, "TEMPO"},
    {1,  "Input Level Dmod",      b(2),        -100, 100, 256, "N"},
    {2,  "Mode",                  b(16, 6, 5),    0,   2,   0, "Slow_Fast"},
    {3,  "L/R Pitch",             b(16, 7),       0,   1,   0, "NUD"},
    {4,  "Pitch Shift [1/2tone]", b(3),         -24,  24, 256, "N"},
    {5,  "Pitch Shift :Src",      b(4),           0,  31,   0, "TEMPO"},
    {6,  "Pitch Shift :Amt",      b(5),         -24,  24, 256, "N"},
    {7,  "Fine",                  b(6),        -100, 100, 256, " %"},
    {8,  "Fine :Amt",             b(7),        -100, 100, 256, " %"},
    {9,  "L ch Delay",            b(8),           0, 190,   0, "1000_mS"},
    {10, "R ch Delay",            b(9),           0, 190,   0, "1000_mS"},
    {11, "Feedback Position",     b(11, 0),       0,   1,   0, "PrePost"},
    {12, "Feedback",              b(10),       -100, 100, 256, "N"},
    {13, "High Damp",             b(11, 7, 1),    0, 100,   0, " %"},
    {14, "Spread",                b(12),       -100, 100, 256, "N"},
    {15, "WL",                    b(13),          0, 100,   0, "D~W"},
    {16, "WS",                    b(14),          0,  31,   0, ""},
    {17, "WA",                    b(15),       -100, 100, 256, ""},
};

// 96 "Rotary Speaker OD"
const MFXParamDef kRows96[] = {
    {0,  "Overdrive",          b(13, 7),                     0,   1,   0, "OFFON"},
    {1,  "Overdrive :Src",     b(12, 4, 0),                  0,  31,   0, "TEMPO"},
    {2,  "Overdrive :Sw",      b(4, 7),                      0,   1,   0, "TogglMom"},
    {3,  "Overdrive Gain",     b(2, 6, 0),                   0, 100,   0, "N"},
    {4,  "Overdrive Level",    b(1, 5, 0) + b(2, 7),         0, 100,   0, "N"},
    {5,  "Overdrive Tone",     b(11, 7, 4),                  0,  15,   0, "N"},
    {6,  "Speaker Simulator",  b(3, 0),                      0,   1,   0, "OFFON"},
    {7,  "Mode Switch",        b(3, 1),                      0,   1,   0, "RotStop"},
    {8,  "Mode Switch:Src",    b(14, 4, 0),                  0,  31,   0, "TEMPO"},
    {9,  "Mode Switch:Sw",     b(6, 7),                      0,   1,   0, "TogglMom"},
    {10, "Speed Switch",       b(3, 2),                      0,   1,   0, "SlowFast"},
    {11, "Speed Switch :Src",  b(13, 1, 0) + b(14, 7, 5),    0,  31,   0, "TEMPO"},
    {12, "Speed Switch:Sw",    b(8, 7),                      0,   1,   0, "TogglMom"},
    {13, "Manual Speed Cntl",  b(3, 7, 3),                   0,  31,   0, "TEMPO"},
    {14, "Rotor Acceleration", b(4, 6, 0),                   0, 100,   0, "N"},
    {15, "Rotor Ratio",        b(5),                        49, 200,   0, "Stop200"},
    {16, "Horn Acceleration",  b(6, 6, 0),                   0, 100,   0, "N"},
    {17, "Horn Ratio",         b(7),                        49, 200,   0, "Stop200"},
    {18, "Horn/Rotor Balance", b(8, 6, 0),                   0, 100,   0, "N"},
    {19, "Mic Distance",       b(9),                         0, 100,   0, "N"},
    {20, "Mic Spread",         b(10),                        0, 100,   0, "N"},
    {21, "WL",                 b(11, 3, 0) + b(12, 7, 5),    0, 100,   0, "D~W"},
    {22, "WS",                 b(13, 6, 2),                  0,  31,   0, ""},
    {23, "WA",                 b(16),                     -100, 100, 256, ""},
};

// 97 "Early Reflections"
const MFXParamDef kRows97[] = {
    {0, "Type",          b(1),    0,   3,   0, "SharpRev"},
    {1, "ER Time",       b(2),   10, 170,   0, "N"},
    {2, "Pre Delay",     b(3),    0, 200,   0, "mS"},
    {3, "EQ Trim",       b(4),    0, 100,   0, "N"},
    {4, "Pre L EQ Gain", b(5),  -30,  30, 256, "1/2dB"},
    {5, "Pre H EQ Gain", b(6),  -30,  30, 256, "1/2dB"},
    {6, "WL",            b(7),    0, 100,   0, "D~W"},
    {7, "WS",            b(8),    0,  31,   0, ""},
    {8, "WA",            b(9), -100, 100, 256, ""},
};

// 98 "L/C/R Long Delay"
const MFXParamDef kRows98[] = {
    {0,  "L Delay Time",         b(3, 3, 0) + b(4),            0, 2730,   0, "mS", true},
    {1,  "L Delay Level",        b(8, 5, 0),                   0,   50,   0, "N"},
    {2,  "C Delay Time",         b(2) + b(3, 7, 4),            0, 2730,   0, "mS", true},
    {3,  "C Delay Level",        b(7, 3, 0) + b(8, 7, 6),      0,   50,   0, "N"},
    {4,  "R Delay Time",         b(6) + b(7, 7, 4),            0, 2730,   0, "mS", true},
    {5,  "R Delay Level",        b(12, 5, 0),                  0,   50,   0, "N"},
    {6,  "Feedback (C Delay,0)", b(1),                      -100,  100, 256, "N"},
    {7,  "Feedback :Src",        b(11, 2, 0) + b(12, 7, 6),    0,   31,   0, "TEMPO"},
    {8,  "Feedback :Amt",        b(5),                      -100,  100, 256, "N"},
    {9,  "High Damp",            b(10, 1, 0) + b(11, 7, 3),    0,  100,   0, " %"},
    {10, "Low Damp",             b(16, 6, 0),                  0,  100,   0, " %"},
    {11, "Input Level:Src",      b(15, 3, 0) + b(16, 7),       0,   31,   0, "TEMPO"},
    {12, "Input Level Dmod",     b(9),                      -100,  100, 256, "N"},
    {13, "Spread",               b(10, 7, 2),                  0,   50,   0, "N"},
    {14, "WL",                   b(14, 2, 0) + b(15, 7, 4),    0,  100,   0, "D~W"},
    {15, "WS",                   b(14, 7, 3),                  0,   31,   0, ""},
    {16, "WA",                   b(13),                     -100,  100, 256, ""},
};

// 99 "St/Cross Long Dly"
const MFXParamDef kRows99[] = {
    {0,  "L Delay Time",     b(15, 5, 0) + b(16),                  0, 3520,   0, "mS", true},
    {1,  "R Delay Time",     b(13, 3, 0) + b(14) + b(15, 7, 6),    0, 3520,   0, "mS", true},
    {2,  "WL",               b(12, 6, 0),                          0,  100,   0, "D~W"},
    {3,  "WS",               b(9, 1, 0) + b(10, 7, 5),             0,   31,   0, ""},
    {4,  "WA",               b(5),                              -100,  100, 256, ""},
    {5,  "L Feedback",       b(1),                              -100,  100, 256, "N"},
    {6,  "R Feedback",       b(2),                              -100,  100, 256, "N"},
    {7,  "Feedback :Src",    b(9, 6, 2),                           0,   31,   0, "TEMPO"},
    {8,  "L Feedback:Amt",   b(3),                              -100,  100, 256, "N"},
    {9,  "R Feedback:Amt",   b(4),                              -100,  100, 256, "N"},
    {10, "High Damp",        b(10, 4, 0) + b(11, 7, 6),            0,  100,   0, " %"},
    {11, "Low Damp",         b(8, 6, 0),                           0,  100,   0, " %"},
    {12, "Input Level Src",  b(7, 3, 0) + b(8, 7),                 0,   31,   0, "TEMPO"},
    {13, "Input Level Dmod", b(6),                              -100,  100, 256, "N"},
    {14, "Spread",           b(11, 5, 0) + b(12, 7),             -50,   50, 128, "N"},
    {15, "Stereo/Cross",     b(9, 7),                              0,    1,   0, "StereoCr"},
};

// 100 "LCR BPM Long Dly"
const MFXParamDef kRows100[] = {
    {0,  "BPM",                  b(6),                        39, 240,   0, "MIDI_240"},
    {2,  "L Delay Base Note",    b(4, 2, 0),                   0,   7,   0, "SyncBaseNote"},
    {3,  "L Delay Base Note: X", b(7, 7, 4),                   0,  15,   0, "+1"},
    {4,  "L Delay Level",        b(8, 5, 0),                   0,  50,   0, "N"},
    {5,  "C Delay Base Note",    b(4, 5, 3),                   0,   7,   0, "SyncBaseNote"},
    {6,  "C Delay Base Note: X", b(3, 4, 1),                   0,  15,   0, "+1"},
    {7,  "C Delay Level",        b(7, 3, 0) + b(8, 7, 6),      0,  50,   0, "N"},
    {8,  "R Delay Base Note",    b(3, 0) + b(4, 7, 6),         0,   7,   0, "SyncBaseNote"},
    {9,  "R Delay Base Note: X", b(2, 0) + b(3, 7, 5),         0,  15,   0, "+1"},
    {10, "R Delay Level",        b(12, 5, 0),                  0,  50,   0, "N"},
    {11, "TimeOver?>",           b(2, 1),                      0,   1,   0, "TO"},
    {12, "Feedback (C Delay,0)", b(1),                      -100, 100, 256, "N"},
    {13, "Feedback :Src",        b(11, 2, 0) + b(12, 7, 6),    0,  31,   0, "TEMPO"},
    {14, "Feedback :Amt",        b(5),                      -100, 100, 256, "N"},
    {15, "High Damp",            b(10, 1, 0) + b(11, 7, 3),    0, 100,   0, " %"},
    {16, "Low Damp",             b(16, 6, 0),                  0, 100,   0, " %"},
    {17, "Input Level Src",      b(15, 3, 0) + b(16, 7),       0,  31,   0, "TEMPO"},
    {18, "Input Level Dmod",     b(9),                      -100, 100, 256, "N"},
    {19, "Spread",               b(10, 7, 2),                  0,  50,   0, "N"},
    {20, "WL",                   b(14, 2, 0) + b(15, 7, 4),    0, 100,   0, "D~W"},
    {21, "WS",                   b(14, 7, 3),                  0,  31,   0, ""},
    {22, "WA",                   b(13),                     -100, 100, 256, ""},
};

// 101 "St. BPM Long Delay"
const MFXParamDef kRows101[] = {
    {0,  "BPM",                  b(5),                        39, 240,   0, "MIDI_240"},
    {2,  "L Delay Base Note",    b(6, 2, 0),                   0,   7,   0, "SyncBaseNote"},
    {3,  "L Delay Base Note: X", b(6, 6, 3),                   0,  15,   0, "+1"},
    {4,  "L Delay :Adjust",      b(11) + b(12, 7),          -250, 250, 512, "PerCent05", true},
    {5,  "TimeOver? L>",         b(6, 7),                      0,   1,   0, "TO"},
    {6,  "R Delay Base Note",    b(7, 2, 0),                   0,   7,   0, "SyncBaseNote"},
    {7,  "R Delay Base Note: X", b(7, 6, 3),                   0,  15,   0, "+1"},
    {8,  "R Delay :Adjust",      b(13) + b(14, 7),          -250, 250, 512, "PerCent05", true},
    {9,  "TimeOver? R>",         b(7, 7),                      0,   1,   0, "TO"},
    {10, "WL",                   b(10, 6, 0),                  0, 100,   0, "D~W"},
    {11, "WS",                   b(15, 6, 2),                  0,  31,   0, ""},
    {12, "WA",                   b(9),                      -100, 100, 256, ""},
    {13, "L Feedback",           b(1),                      -100, 100, 256, "N"},
    {14, "R Feedback",           b(2),                      -100, 100, 256, "N"},
    {15, "Feedback :Src",        b(16, 4, 0),                  0,  31,   0, "TEMPO"},
    {16, "L Feedback :Amt",      b(3),                      -100, 100, 256, "N"},
    {17, "R Feedback :Amt",      b(4),                      -100, 100, 256, "N"},
    {18, "High Damp",            b(12, 6, 0),                  0, 100,   0, " %"},
    {19, "Low Damp",             b(14, 6, 0),                  0, 100,   0, " %"},
    {20, "Input Level Src",      b(15, 1, 0) + b(16, 7, 5),    0,  31,   0, "TEMPO"},
    {21, "Input Level Dmod",     b(8),                      -100, 100, 256, "N"},
};

// 102 "Hold Delay"
const MFXParamDef kRows102[] = {
    {0,  "RECControlSrc",    b(1),                  0,   31,   0, "TEMPO"},
    {1,  "ManualRECControl", b(9, 4),               0,    1,   0, "RECOffRECOn"},
    {2,  "RSTControlSrc",    b(2),                  0,   31,   0, "TEMPO"},
    {3,  "ManualRSTControl", b(9, 5),               0,    1,   0, "OffRESET"},
    {4,  "Pan",              b(3),               -100,  100, 256, "PANH"},
    {5,  "Pan:Src",          b(4),                  0,   31,   0, "TEMPO"},
    {6,  "Pan:Amt",          b(5),               -100,  100, 256, "N"},
    {7,  "WL",               b(6),                  0,  100,   0, "D~W"},
    {8,  "WS",               b(7),                  0,   31,   0, ""},
    {9,  "WA",               b(8),               -100,  100, 256, ""},
    {10, "LoopTime",         b(9, 3, 0) + b(10),    0, 2700,   0, "Auto2700ms", true},
};

}  // namespace

// Type 90 has the simplest layout: its nine rows take one whole byte each, bytes 1 to 9 in row
// order, and bytes 10 to 16 belong to no row. In every table above, the sixth column is 0 for a
// row that cannot go negative and two to the power of the field's width for one that can. Here
// that is 256, so a Tune of -5 is held as 251 and a WA of -100 as 156. The tables are local to
// this file, so other files reach the rows through these definitions.
const EffectTypeDef kEffectType90{90, kRows90};
// Type 91 also uses whole bytes, but row order is not byte order, so a byte must never be worked
// out from the row number. Rows 4 to 6 sit in bytes 6 to 8 while GainAdjust, row 7, sits in byte
// 5, its Src and Amt are in bytes 12 and 13, and WA (byte 10) lies before WS (byte 11). GainAdjust
// has an uneven range: -39 is held as 217, and 24 as plain 24.
const EffectTypeDef kEffectType91{91, kRows91};
// Type 92 packs 24 rows into the 16 bytes, so many fields run across two bytes with the high bits
// written first. Low Cutoff :Gain has two bits at the bottom of byte 1 and four at the top of byte
// 2: -18 becomes 64 - 18 = 46, binary 10 1110, which puts 2 in byte 1 and 14 in byte 2. Wah Sweep
// Range is only five bits wide and wraps at 32, so -10 is held as 22. Bits 5 and 6 of byte 4 and
// bit 7 of byte 13 belong to no row.
const EffectTypeDef kEffectType92{92, kRows92};
// Type 93 mixes three widths of signed field, and each needs its own wrap value. Formant Shift has
// three bits and wraps at 8, so -2 is held as 6; the two gains have six bits and wrap at 64; the
// Amt rows and WA fill a byte and wrap at 256. High Gain keeps its lowest bit in bit 7 of byte 8,
// above Noise Level: -11 becomes 53, split into 26 in byte 7 and 1 in byte 8. Bytes 9 and 10
// belong to no row.
const EffectTypeDef kEffectType93{93, kRows93};
// Type 94 lists its taps in the order 6, 1, 3, 5, 2, 4, in all three groups of times, depths and
// states, so the row number does not give the tap number. Byte 7 serves three taps at once: bit 7
// is the lowest bit of Tap 4's depth, bits 6 to 2 are Tap 2's depth, and bits 1 and 0 are the top
// of Tap 5's. Changing one of them has to leave the other bits alone. The times fill their seven
// bits, 0 to 127, but a depth ends at 30 although five bits could hold 31.
const EffectTypeDef kEffectType94{94, kRows94};
// Type 95 uses whole bytes except for bytes 11 and 16. Byte 11 holds Feedback Position in bit 0
// and High Damp in the seven bits above it, so a High Damp of 100 with the position at 1 makes 100
// * 2 + 1 = 201. Mode has two bits but ends at 2, so the bit pattern 3 is out of range. The two
// delays run to 190 in one byte and are unsigned: 190 must not be taken for a negative number,
// which is why their wrap value is 0.
const EffectTypeDef kEffectType95{95, kRows95};
// Type 96 often puts a switch in bit 7 above a value of seven bits: bytes 4, 6 and 8 hold the
// three Sw rows over Rotor Acceleration, Horn Acceleration and Horn/Rotor Balance. A Horn
// Acceleration of 100 with Mode Switch:Sw at 1 therefore makes byte 6 equal to 228. Byte 3 carries
// three switches in bits 0 to 2 and Manual Speed Cntl above them. Both ratios start at 49, not 0,
// so a zeroed block is out of range for them.
const EffectTypeDef kEffectType96{96, kRows96};
// Type 97 is laid out like type 90, with one whole byte for each row, bytes 1 to 9 in row order.
// Pre Delay reaches 200 and is unsigned, while the EQ gains wrap at 256, so the same byte value
// can mean different things: 200 is a valid Pre Delay, but 226 in an EQ gain byte is -30. By their
// unit the gains count half decibels, which makes -30 a cut of 15 dB. ER Time starts at 10.
const EffectTypeDef kEffectType97{97, kRows97};
// Type 98 needs twelve bits for each delay time, and the L and C times share byte 3. L has its top
// four bits in the lower half of that byte and the rest in byte 4; C has its top eight bits in
// byte 2 and its last four in the upper half of byte 3. The longest time, 2730, is hexadecimal
// AAA, so L puts 10 in byte 3 and 170 in byte 4. In all the tables, the rows with a trailing true
// are exactly those whose field is wider than eight bits.
const EffectTypeDef kEffectType98{98, kRows98};
// Type 99 has delay times of fourteen bits, and the two channels are cut differently. For 3520, L
// puts 13 in the low six bits of byte 15 and 192 in byte 16. R spreads over three bytes: 3 in the
// low half of byte 13, 112 in byte 14 and 0 in the top two bits of byte 15, since 3520 is (3 * 256
// + 112) * 4. Spread is signed here, unlike in type 98, and wraps at 128 because it has seven
// bits: -50 is held as 78.
const EffectTypeDef kEffectType99{99, kRows99};
// Type 100 keeps the layout of type 98 for the levels, feedback, damping, input, Spread, WL, WS
// and WA; only the bits that hold delay times there carry the BPM, base notes, multipliers and
// TimeOver here. A change to a shared field in one table probably concerns the other too. Row
// number 1 is not used: the second entry is number 2, so a row's number and its place in the array
// differ from there on.
const EffectTypeDef kEffectType100{100, kRows100};
// Type 101 gives bytes 6 and 7 the same build for L and R: base note in bits 0 to 2, multiplier in
// bits 3 to 6, TimeOver in bit 7. Each Adjust has nine bits and wraps at 512, with its lowest bit
// placed in bit 7 of the next byte, above High Damp or Low Damp. An L Adjust of -249 is held as
// 263, which is 131 in byte 11 and 1 in that bit. Row number 1 is skipped here as well.
const EffectTypeDef kEffectType101{101, kRows101};
// Type 102 shares byte 9 between three rows: the top four bits of LoopTime in bits 0 to 3,
// ManualRECControl in bit 4 and ManualRSTControl in bit 5. A LoopTime of 2700 splits into 10 and
// 140, because 10 * 256 + 140 = 2700; with both manual controls at 1, byte 9 becomes 32 + 16 + 10
// = 58. Writing a new loop time must therefore keep bits 4 and 5, or it would also switch the
// recording and reset controls.
const EffectTypeDef kEffectType102{102, kRows102};

}  // namespace velmoray

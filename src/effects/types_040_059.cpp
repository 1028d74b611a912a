// Effect types 40 to 59:
// rotary speaker, early reflections, delays, reverbs and four-band equalisers.
// One table per type, row by row as the instrument lays out the 16 parameter
// bytes (notation and fields: see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

namespace {

using namespace mfxrows;

// 40 "Rotary Speaker"
const MFXParamDef kRows40[] = {
    {0,  "Mode Switch",        b(1, 0),    0,   1,   0, "RotStop"},
    {1,  "Mode Switch:Src",    b(11),      0,  31,   0, "TEMPO"},
    {2,  "Mode Switch:Sw",     b(1, 2),    0,   1,   0, "TogglMom"},
    {3,  "Speed Switch",       b(1, 1),    0,   1,   0, "SlowFast"},
    {4,  "Speed Switch:Src",   b(12),      0,  31,   0, "TEMPO"},
    {5,  "Speed Switch:Sw",    b(1, 3),    0,   1,   0, "TogglMom"},
    {6,  "Manual Speed Cntl",  b(10),      0,  31,   0, "TEMPO"},
    {7,  "Rotor Acceleration", b(2),       0, 100,   0, "N"},
    {8,  "Rotor Ratio",        b(3),      49, 200,   0, "Stop200"},
    {9,  "Hor Acceleration",   b(4),       0, 100,   0, "N"},
    {10, "Horn Ratio",         b(5),      49, 200,   0, "Stop200"},
    {11, "Horn/Rotor Balance", b(6),       0, 100,   0, "HRBAL"},
    {12, "Mic Distance",       b(7),       0, 100,   0, "N"},
    {13, "Mic Spread",         b(8),       0, 100,   0, "N"},
    {14, "WL",                 b(9),       0, 100,   0, "D~W"},
    {15, "WS",                 b(13),      0,  31,   0, ""},
    {16, "WA",                 b(14),   -100, 100, 256, ""},
};

// 41 "Early Reflections"
const MFXParamDef kRows41[] = {
    {0, "Type",          b(1),    0,   3,   0, "SharpRev"},
    {1, "ER Time",       b(2),   10, 170,   0, "1000_mS"},
    {2, "Pre Delay",     b(3),    0, 200,   0, "mS"},
    {3, "EQ Trim",       b(4),    0, 100,   0, "N"},
    {4, "Pre L EQ Gain", b(5),  -30,  30, 256, "1/2dB"},
    {5, "Pre H EQ Gain", b(6),  -30,  30, 256, "1/2dB"},
    {6, "WL",            b(7),    0, 100,   0, "D~W"},
    {7, "WS",            b(8),    0,  31,   0, ""},
    {8, "WA",            b(9), -100, 100, 256, ""},
};

// 42 "Auto Reverse"
const MFXParamDef kRows42[] = {
    {0, "Rec Mode",        b(2, 0),       0,   1,   0, "SingleMul"},
    {1, "Envelope Select", b(3, 0),       0,   1,   0, "DmodInput"},
    {2, "Envelope :Src",   b(2, 5, 1),    0,  31,   0, "TEMPO"},
    {3, "Threshold",       b(3, 7, 1),    0, 100,   0, "N"},
    {4, "Direct Mix",      b(2, 7, 6),    0,   2,   0, "AlwaysFade"},
    {5, "WL",              b(4, 6, 0),    0, 100,   0, "D~W"},
    {6, "WS",              b(5, 4, 0),    0,  31,   0, ""},
    {7, "WA",              b(1),       -100, 100, 256, ""},
    {8, "Reverse Time",    b(6),         20, 222,   0, "1000_mS"},
    {9, "Response",        b(7),          0, 100,   0, "N"},
};

// 43 "L/C/R Delay"
const MFXParamDef kRows43[] = {
    {0,  "L Delay Time",        b(3, 3, 0) + b(4),            0, 1360,   0, "mS", true},
    {1,  "L Delay Level",       b(8, 5, 0),                   0,   50,   0, "N"},
    {2,  "C Delay Time",        b(2) + b(3, 7, 4),            0, 1360,   0, "mS", true},
    {3,  "C Delay Level",       b(7, 3, 0) + b(8, 7, 6),      0,   50,   0, "N"},
    {4,  "R Delay Time",        b(6) + b(7, 7, 4),            0, 1360,   0, "mS", true},
    {5,  "R Delay Level",       b(12, 5, 0),                  0,   50,   0, "N"},
    {6,  "Feedback (CDelay,0)", b(1),                      -100,  100, 256, "N"},
    {7,  "Feedback :Src",       b(11, 2, 0) + b(12, 7, 6),    0,   31,   0, "TEMPO"},
    {8,  "Feedback:Amt",        b(5),                      -100,  100, 256, "N"},
    {9,  "High Damp",           b(10, 1, 0) + b(11, 7, 3),    0,  100,   0, " %"},
    {10, "Low Damp",            b(16, 6, 0),                  0,  100,   0, " %"},
    {11, "Input Level:Src",     b(15, 3, 0) + b(16, 7),       0,   31,   0, "TEMPO"},
    {12, "Input Level Dmod",    b(9),                      -100,  100, 256, " %"},
    {13, "Spread",              b(10, 7, 2),                  0,   50,   0, "N"},
    {14, "WL",                  b(14, 2, 0) + b(15, 7, 4),    0,  100,   0, "D~W"},
    {15, "WS",                  b(14, 7, 3),                  0,   31,   0, ""},
    {16, "WA",                  b(13),                     -100,  100, 256, ""},
};

// 44 "Stereo/Cross Delay"
const MFXParamDef kRows44[] = {
    {0,  "L Delay Time",     b(15, 5, 0) + b(16),                  0, 6800,   0, "msec680", true},
    {1,  "R Delay Time",     b(13, 3, 0) + b(14) + b(15, 7, 6),    0, 6800,   0, "msec680", true},
    {2,  "WL",               b(12, 6, 0),                          0,  100,   0, "D~W"},
    {3,  "WS",               b(9, 1, 0) + b(10, 7, 5),             0,   31,   0, ""},
    {4,  "WA",               b(5),                              -100,  100, 256, ""},
    {5,  "L Feedback",       b(1),                              -100,  100, 256, "N"},
    {6,  "R Feedback",       b(2),                              -100,  100, 256, "N"},
    {7,  "Feedback:Src",     b(9, 6, 2),                           0,   31,   0, "TEMPO"},
    {8,  "L Feedback:Amt",   b(3),                              -100,  100, 256, "N"},
    {9,  "R Feedback:Amt",   b(4),                              -100,  100, 256, "N"},
    {10, "High Damp",        b(10, 4, 0) + b(11, 7, 6),            0,  100,   0, " %"},
    {11, "Low Damp",         b(8, 6, 0),                           0,  100,   0, " %"},
    {12, "Input Level Src",  b(7, 3, 0) + b(8, 7),                 0,   31,   0, "TEMPO"},
    {13, "Input Level Dmod", b(6),                              -100,  100, 256, " %"},
    {14, "Spread",           b(11, 5, 0) + b(12, 7),             -50,   50, 128, "N"},
    {15, "Stereo/Cross",     b(9, 7),                              0,    1,   0, "StereoCr"},
};

// 45 "St. Multitap Delay"
const MFXParamDef kRows45[] = {
    {0,  "Tap 1 Time",       b(11, 4, 0) + b(12),          0, 6800,   0, "msec680", true},
    {1,  "Tap 2 Time",       b(15, 4, 0) + b(16),          0, 6800,   0, "msec680", true},
    {2,  "WL",               b(10, 3, 0) + b(11, 7, 5),    0,  100,   0, "D~W"},
    {3,  "WS",               b(8, 4, 0),                   0,   31,   0, ""},
    {4,  "WA",               b(5),                      -100,  100, 256, ""},
    {5,  "Feedback(Tap2,0)", b(1),                      -100,  100, 256, "N"},
    {6,  "Feedback:Src",     b(9, 7, 3),                   0,   31,   0, "TEMPO"},
    {7,  "Feedback :Amt",    b(2),                      -100,  100, 256, "N"},
    {8,  "High Damp",        b(14, 3, 0) + b(15, 7, 5),    0,  100,   0, " %"},
    {9,  "Low Damp",         b(13, 2, 0) + b(14, 7, 4),    0,  100,   0, " %"},
    {10, "Input Level:Src",  b(7, 1, 0) + b(8, 7, 5),      0,   31,   0, "TEMPO"},
    {11, "Input Level Dmod", b(6),                      -100,  100, 256, " %"},
    {12, "Spread",           b(3),                      -100,  100, 256, "N"},
    {13, "Spread :Src",      b(13, 7, 3),                  0,   31,   0, "TEMPO"},
    {14, "Spread :Amt",      b(4),                      -100,  100, 256, "N"},
    {15, "Mode",             b(7, 3, 2),                   0,    3,   0, "NCP"},
    {16, "Tap 1 Level",      b(9, 2, 0) + b(10, 7, 4),     0,  100,   0, "N"},
};

// 46 "St. Modulation Delay"
const MFXParamDef kRows46[] = {
    {0,  "Modulation Mode",      b(12, 7),                             0,    1,   0, "LFODmod"},
    {1,  "D-Mod Modulation:Src", b(10, 6, 2),                          0,   31,   0, "TEMPO"},
    {2,  "Response",             b(12, 6, 0),                          0,   30,   0, "N"},
    {3,  "LFO Waveform",         b(8, 7),                              0,    1,   0, "ZodSin"},
    {4,  "LFO Shape",            b(5),                              -100,  100, 256, "N"},
    {5,  "LFO Frequency",        b(6),                                 1,  230,   0, "Hz_0220"},
    {6,  "LFO Sync",             b(10, 7),                             0,    1,   0, "OFFON"},
    {7,  "LFO Sync:Src",         b(10, 1, 0) + b(11, 7, 5),            0,   31,   0, "TEMPO"},
    {8,  "L LFO Phase",          b(8, 5, 0),                         -18,   18,  64, "LFOPhase"},
    {9,  "R LFO Phase",          b(13, 7, 2),                        -18,   18,  64, "LFOPhase"},
    {10, "L Depth",              b(3),                                 0,  200,   0, "N"},
    {11, "R Depth",              b(4),                                 0,  200,   0, "N"},
    {12, "L Delay Time",         b(15, 4, 0) + b(16),                  0, 5000,   0, "500msec", true},
    {13, "R Delay Time",         b(13, 1, 0) + b(14) + b(15, 7, 5),    0, 5000,   0, "500msec", true},
    {14, "L Feedback",           b(1),                              -100,  100, 256, "N"},
    {15, "R Feedback",           b(2),                              -100,  100, 256, "N"},
    {16, "WL",                   b(9),                              -100,  100, 256, "-Wet~Wet"},
    {17, "WS",                   b(11, 4, 0),                          0,   31,   0, ""},
    {18, "WA",                   b(7),                              -100,  100, 256, ""},
    {19, "D-Mod Modulation",     b(8, 6),                              0,    1,   0, "LRLR"},
};

// 47 "St. Dynamic Delay"
const MFXParamDef kRows47[] = {
    {0,  "Control Target", b(11),            0,    2,   0, "NoneFB"},
    {1,  "Polarity",       b(12, 0),         0,    1,   0, "POLAR"},
    {2,  "Threshold",      b(1),             0,  100,   0, "N"},
    {3,  "Attack",         b(2),             0,  100,   0, "N"},
    {4,  "Release",        b(3),             0,  100,   0, "N"},
    {5,  "L Delay Time",   b(13) + b(14),    0, 6800,   0, "msec680", true},
    {6,  "R Delay Time",   b(15) + b(16),    0, 6800,   0, "msec680", true},
    {7,  "WL",             b(8),             0,  100,   0, "N"},
    {8,  "WS",             b(9),             0,   31,   0, ""},
    {10, "Feedback",       b(4),          -100,  100, 256, "N"},
    {11, "High Damp",      b(5),             0,  100,   0, " %"},
    {12, "Low Damp",       b(6),             0,  100,   0, " %"},
    {13, "Spread",         b(7),          -100,  100, 256, "N"},
    {14, "Offset",         b(12, 7, 1),      0,  100,   0, "N"},
    {18, "WA",             b(10),         -100,  100, 256, ""},
};

// 48 "St. Auto Panning Dly"
const MFXParamDef kRows48[] = {
    {0,  "L Delay Time",      b(3, 4, 0) + b(4),                 0, 6800,   0, "msec680", true},
    {1,  "R Delay Time",      b(1, 1, 0) + b(2) + b(3, 7, 5),    0, 6800,   0, "msec680", true},
    {2,  "L Feedback",        b(7),                           -100,  100, 256, "N"},
    {3,  "R Feedback",        b(8),                           -100,  100, 256, "N"},
    {4,  "High Damp",         b(9),                              0,  100,   0, " %"},
    {5,  "Low Damp",          b(10),                             0,  100,   0, " %"},
    {6,  "LFO Waveform",      b(6, 0),                           0,    1,   0, "ZodSin"},
    {7,  "LFO Shape",         b(11),                          -100,  100, 256, "N"},
    {8,  "LFO Phase",         b(1, 7, 2),                      -18,   18,  64, "LFOPhase"},
    {9,  "Panning Frequency", b(12),                             1,  230,   0, "Hz_0220"},
    {10, "Panning Depth",     b(14),                             0,  100,   0, "N"},
    {11, "Panning Depth:Src", b(6, 5, 1),                        0,   31,   0, "TEMPO"},
    {12, "Panning Depth:Amt", b(13),                          -100,  100, 256, "N"},
    {13, "WL",                b(15),                             0,  100,   0, "D~W"},
    {14, "WS",                b(5, 2, 0) + b(6, 7, 6),           0,   31,   0, ""},
    {15, "WA",                b(16),                          -100,  100, 256, ""},
};

// The three BPM delays keep a flag bit that is 1 exactly when "BPM" holds 39;
// only a change of "BPM" (row 0) writes it.
// 49 "L/C/R BPM Delay"
const MFXParamDef kRows49[] = {
    {0,  "BPM",                  b(6),                        39, 240,   0, "MIDI_240"},
    {2,  "L DelayBaseNote",      b(4, 2, 0),                   0,   7,   0, "SyncBaseNote"},
    {3,  "L Delay Base Note: X", b(7, 7, 4),                   0,  15,   0, "+1"},
    {4,  "L Delay Level",        b(8, 5, 0),                   0,  50,   0, "N"},
    {5,  "C DelayBaseNote",      b(4, 5, 3),                   0,   7,   0, "SyncBaseNote"},
    {6,  "C DelayBaseNote: X",   b(3, 4, 1),                   0,  15,   0, "+1"},
    {7,  "C Delay Level",        b(7, 3, 0) + b(8, 7, 6),      0,  50,   0, "N"},
    {8,  "R DelayBaseNote",      b(3, 0) + b(4, 7, 6),         0,   7,   0, "SyncBaseNote"},
    {9,  "R DelayBaseNote: X",   b(2, 0) + b(3, 7, 5),         0,  15,   0, "+1"},
    {10, "R Delay Level",        b(12, 5, 0),                  0,  50,   0, "N"},
    {11, "TimeOver?>",           b(2, 1),                      0,   1,   0, "TO"},
    {12, "Feedback(CDelay,0)",   b(1),                      -100, 100, 256, "N"},
    {13, "Feedback :Src",        b(11, 2, 0) + b(12, 7, 6),    0,  31,   0, "TEMPO"},
    {14, "Feedback:Amt",         b(5),                      -100, 100, 256, "N"},
    {15, "High Damp",            b(10, 1, 0) + b(11, 7, 3),    0, 100,   0, " %"},
    {16, "Low Damp",             b(16, 6, 0),                  0, 100,   0, " %"},
    {17, "Input Level Src",      b(15, 3, 0) + b(16, 7),       0,  31,   0, "TEMPO"},
    {18, "Input Level Dmod",     b(9),                      -100, 100, 256, " %"},
    {19, "Spread",               b(10, 7, 2),                  0,  50,   0, "N"},
    {20, "WL",                   b(14, 2, 0) + b(15, 7, 4),    0, 100,   0, "D~W"},
    {21, "WS",                   b(14, 7, 3),                  0,  31,   0, ""},
    {22, "WA",                   b(13),                     -100, 100, 256, ""},
};

// 50 "St. BPM Delay"
const MFXParamDef kRows50[] = {
    {0,  "BPM",                  b(5),                        39, 240,   0, "MIDI_240"},
    {2,  "L Delay Base Note",    b(6, 2, 0),                   0,   7,   0, "SyncBaseNote"},
    {3,  "L Delay Base Note: X", b(6, 6, 3),                   0,  15,   0, "+1"},
    {4,  "L Delay:Adjust",       b(11) + b(12, 7),          -250, 250, 512, "PerCent05", true},
    {5,  "TimeOver?L>",          b(6, 7),                      0,   1,   0, "TO"},
    {6,  "R Delay Base Note",    b(7, 2, 0),                   0,   7,   0, "SyncBaseNote"},
    {7,  "R Delay Base Note: X", b(7, 6, 3),                   0,  15,   0, "+1"},
    {8,  "R Delay:Adjust",       b(13) + b(14, 7),          -250, 250, 512, "PerCent05", true},
    {9,  "TimeOver?R>",          b(7, 7),                      0,   1,   0, "TO"},
    {10, "WL",                   b(10, 6, 0),                  0, 100,   0, "D~W"},
    {11, "WS",                   b(15, 6, 2),                  0,  31,   0, ""},
    {12, "WA",                   b(9),                      -100, 100, 256, ""},
    {13, "L Feedback",           b(1),                      -100, 100, 256, "N"},
    {14, "R Feedback",           b(2),                      -100, 100, 256, "N"},
    {15, "Feedback :Src",        b(16, 4, 0),                  0,  31,   0, "TEMPO"},
    {16, "L Feedback:Amt",       b(3),                      -100, 100, 256, "N"},
    {17, "R Feedback:Amt",       b(4),                      -100, 100, 256, "N"},
    {18, "High Damp",            b(12, 6, 0),                  0, 100,   0, " %"},
    {19, "Low Damp",             b(14, 6, 0),                  0, 100,   0, " %"},
    {20, "Input LevelSrc",       b(15, 1, 0) + b(16, 7, 5),    0,  31,   0, "TEMPO"},
    {21, "Input Level Dmod",     b(8),                      -100, 100, 256, " %"},
};

// 51 "Sequence Delay"
const MFXParamDef kRows51[] = {
    {0,  "BPM",              b(1),                        43, 240,   0, "MIDI_240"},
    {2,  "Rhythm Pattern",   b(2),                         0,  20,   0, "RHMP"},
    {3,  "Feedback",         b(3),                      -100, 100, 256, "N"},
    {4,  "Feedback :Src",    b(16, 4, 0),                  0,  31,   0, "TEMPO"},
    {5,  "Feedback :Amt",    b(4),                      -100, 100, 256, "N"},
    {6,  "High Damp",        b(7, 7, 1),                   0, 100,   0, " %"},
    {7,  "Low Damp",         b(8, 7, 1),                   0, 100,   0, " %"},
    {8,  "Input LevelSrc",   b(15, 1, 0) + b(16, 7, 5),    0,  31,   0, "TEMPO"},
    {9,  "Input Level Dmod", b(5),                      -100, 100, 256, "N"},
    {10, "WL",               b(14, 6, 0),                  0, 100,   0, "D~W"},
    {11, "WS",               b(15, 6, 2),                  0,  31,   0, ""},
    {12, "WA",               b(6),                      -100, 100, 256, ""},
    {13, "Tap 1 Pan",        b(12, 6, 0),                  0, 100,   0, "PANH"},
    {14, "Tap 2 Pan",        b(11, 5, 0) + b(12, 7),       0, 100,   0, "PANH"},
    {15, "Tap 3 Pan",        b(10, 4, 0) + b(11, 7, 6),    0, 100,   0, "PANH"},
    {16, "Tap 4 Pan",        b(9, 3, 0) + b(10, 7, 5),     0, 100,   0, "PANH"},
};

// The four hall and plate reverbs share one table (bytes 5, 6 and 13..16 are
// carried unchanged), and so do the two rooms (bytes 13..16 carried).
// 52 "Reverb Hall" / 53 "Reverb SmoothHall" / 54 "Reverb Wet Plate" / 55 "Reverb Dry Plate "
const MFXParamDef kHallPlateRows[] = {
    {0, "Reverb Time",    b(1),     1, 100,   0, "sec010"},
    {1, "High Damp",      b(2),     0, 100,   0, " %"},
    {2, "Pre Delay",      b(3),     0, 200,   0, "mS"},
    {3, "Pre Delay Thru", b(4),     0, 100,   0, " %"},
    {4, "EQ Trim",        b(7),     0, 100,   0, "N"},
    {5, "Pre L EQ Gain",  b(8),   -15,  15, 256, "dB"},
    {6, "Pre H EQ Gain",  b(9),   -15,  15, 256, "dB"},
    {7, "WL",             b(10),    0, 100,   0, "D~W"},
    {8, "WS",             b(11),    0,  31,   0, ""},
    {9, "WA",             b(12), -100, 100, 256, ""},
};

// 56 "Reverb Room" / 57 "Reverb BrightRoom "
const MFXParamDef kRoomRows[] = {
    {0,  "Reverb Time",    b(1),     1,  30,   0, "sec010"},
    {1,  "High Damp",      b(2),     0, 100,   0, " %"},
    {2,  "Pre Delay",      b(3),     0, 200,   0, "mS"},
    {3,  "Pre Delay Thru", b(4),     0, 100,   0, " %"},
    {4,  "ER Level",       b(5),     0, 100,   0, "N"},
    {5,  "Reverb Level",   b(6),     0, 100,   0, "N"},
    {6,  "EQ Trim",        b(7),     0, 100,   0, "N"},
    {7,  "Pre L EQ Gain",  b(8),   -15,  15, 256, "dB"},
    {8,  "Pre H EQ Gain",  b(9),   -15,  15, 256, "dB"},
    {9,  "WL",             b(10),    0, 100,   0, "D~W"},
    {10, "WS",             b(11),    0,  31,   0, ""},
    {11, "WA",             b(12), -100, 100, 256, ""},
};

// 58 "P4EQ - Exciter"
const MFXParamDef kRows58[] = {
    {0,  "Trim",           b(11),                      0, 100,   0, "N"},
    {1,  "Band 1 Cutoff",  b(2, 5, 0),                 0,  49,   0, "KHZ20_1"},
    {2,  "Band 1 :Q",      b(1, 1, 0) + b(2, 7, 6),    0,  15,   0, "dec0510"},
    {3,  "Band 1 :Gain",   b(1, 7, 2),               -18,  18,  64, "dB"},
    {4,  "Band 2 Cutoff",  b(4, 5, 0),                 0,  59,   0, "kHz50500"},
    {5,  "Band 2 :Q",      b(3, 1, 0) + b(4, 7, 6),    0,  15,   0, "dec0510"},
    {6,  "Band 2 :Gain",   b(3, 7, 2),               -18,  18,  64, "dB"},
    {7,  "Band 3 Cutoff",  b(6, 5, 0),                 1,  63,   0, "KHZ3001000"},
    {8,  "Band 3 :Q",      b(5, 1, 0) + b(6, 7, 6),    0,  15,   0, "dec0510"},
    {9,  "Band 3 :Gain",   b(5, 7, 2),               -18,  18,  64, "dB"},
    {10, "Band 4 Cutoff",  b(8, 5, 0),                 0,  55,   0, "KHZ500_20"},
    {11, "Band 4 :Q",      b(7, 1, 0) + b(8, 7, 6),    0,  15,   0, "dec0510"},
    {12, "Band 4 :Gain",   b(7, 7, 2),               -18,  18,  64, "dB"},
    {13, "Exciter Blend",  b(15),                   -100, 100, 256, "N"},
    {14, "Emphatic Point", b(12),                      0,  70,   0, "N"},
    {15, "WL",             b(14),                      0, 100,   0, "D~W"},
    {16, "WS",             b(13),                      0,  31,   0, ""},
    {17, "WA",             b(16),                   -100, 100, 256, ""},
};

// "Frequency Bottom" and "Frequency Top" offer 0..77 but sit in six-bit fields
// (0..63): a larger value is clamped to 63 by the writer and never reaches bits
// 7..6 of bytes 10 and 12 ("Sweep Mode:Src" and "Sweep Mode").
// 59 "P4EQ - Wah"
const MFXParamDef kRows59[] = {
    {0,  "Trim",             b(11),                       0, 100,   0, "N"},
    {1,  "Band 1 Cutoff",    b(2, 5, 0),                  0,  49,   0, "KHZ20_1"},
    {2,  "Band 1 :Q",        b(1, 1, 0) + b(2, 7, 6),     0,  15,   0, "dec0510"},
    {3,  "Band 1 :Gain",     b(1, 7, 2),                -18,  18,  64, "dB"},
    {4,  "Band 2 Cutoff",    b(4, 5, 0),                  0,  59,   0, "kHz50500"},
    {5,  "Band 2 :Q",        b(3, 1, 0) + b(4, 7, 6),     0,  15,   0, "dec0510"},
    {6,  "Band 2 :Gain",     b(3, 7, 2),                -18,  18,  64, "dB"},
    {7,  "Band 3 Cutoff",    b(6, 5, 0),                  1,  63,   0, "KHZ3001000"},
    {8,  "Band 3 :Q",        b(5, 1, 0) + b(6, 7, 6),     0,  15,   0, "dec0510"},
    {9,  "Band 3 :Gain",     b(5, 7, 2),                -18,  18,  64, "dB"},
    {10, "Band 4 Cutoff",    b(8, 5, 0),                  0,  55,   0, "KHZ500_20"},
    {11, "Band 4 :Q",        b(7, 1, 0) + b(8, 7, 6),     0,  15,   0, "dec0510"},
    {12, "Band 4 :Gain",     b(7, 7, 2),                -18,  18,  64, "dB"},
    {13, "Frequency Bottom", b(10, 5, 0),                 0,  77,   0, "N"},
    {14, "Frequency Top",    b(12, 5, 0),                 0,  77,   0, "N"},
    {15, "Sweep Mode",       b(12, 7, 6),                 0,   2,   0, "AutoLFO"},
    {16, "Sweep Mode:Src",   b(9, 2, 0) + b(10, 7, 6),    0,  31,   0, "TEMPO"},
    {17, "LFO Frequency",    b(13),                       1, 230,   0, "Hz_0220"},
    {18, "Resonance",        b(15, 6, 0),                 0, 100,   0, "N"},
    {19, "LPF",              b(15, 7),                    0,   1,   0, "OFFON"},
    {20, "Routing",          b(14, 0),                    0,   1,   0, "PEQWAH"},
    {21, "WL",               b(14, 7, 1),                 0, 100,   0, "D~W"},
    {22, "WS",               b(9, 7, 3),                  0,  31,   0, ""},
    {23, "WA",               b(16),                    -100, 100, 256, ""},
};

}  // namespace

// Byte 1 packs four one-bit rows out of row order: rows 0 and 3 are bits 0 and 1, rows 2 and 5 are
// bits 2 and 3. With both "Sw" rows at 1 and the other two at 0 the byte is 4 + 8 = 12. The two
// ratio rows start at 49, so bytes 3 and 5 filled with zero would be out of range. There is no
// "BPM" row, so no flag is passed.
const EffectTypeDef kEffectType40{40, kRows40};
// Row n is the whole of byte n + 1, up to byte 9. The two EQ gains run -30..30 in half decibels,
// while the reverbs further down use -15..15 in decibels, so the same gain has twice the number
// here: 10 dB is 20 in this type and 10 in type 52. Such values can't be copied between the types
// without conversion. -30 is stored as 226.
const EffectTypeDef kEffectType41{41, kRows41};
// The envelope, threshold, response, "Direct Mix" and wet rows use the same bits as in type 31,
// though under other row numbers. Byte 2 holds three fields: "Rec Mode" 1, source 3 and "Direct
// Mix" 2 make 1 + 6 + 128 = 135. "Reverse Time" and "Response" come last by number but lie in
// bytes 6 and 7, before unused space, so row order says nothing about byte order.
const EffectTypeDef kEffectType42{42, kRows42};
// The rows use all 128 bits, which leaves no room for a further field. Each of the three delay
// times has 12 bits, enough for 4095, while the table stops at 1360. Byte 3 is shared by the left
// time (3..0) and the centre time (7..4), and byte 7 by the right time (7..4) and "C Delay Level"
// (3..0). Changing one tap has to keep the neighbour's bits.
const EffectTypeDef kEffectType43{43, kRows43};
// Both delay times have 14 bits: the left one takes six bits of byte 15 and byte 16, the right one
// four bits of byte 13, byte 14 and the top two bits of byte 15. Byte 9 carries three rows,
// "Stereo/Cross" in bit 7, "Feedback:Src" in 6..2 and part of "WS" in 1..0; the first at 1 with
// source 3 gives 128 + 12 = 140 before the "WS" bits. "Spread" has seven bits and the modulus 128,
// so -50 is stored as 78.
const EffectTypeDef kEffectType44{44, kRows44};
// The tap times cover 0..6800 like the delays of type 44 but in 13 bits instead of 14, so the
// split can't be carried over from there. "Mode" fills bits 3..2 of byte 7 with 0..3, which makes
// each pattern of that field a valid choice. "Tap 1 Level" starts in bits 2..0 of byte 9, below
// "Feedback:Src", and ends in the upper half of byte 10, above part of "WL". The upper four bits
// of byte 7 have no row.
const EffectTypeDef kEffectType45{45, kRows45};
// All 128 bits are in use. The two LFO phases have the same range and six bits each but different
// positions: -18 is stored as 64 - 18 = 46, which is 46 in the low bits of byte 8 for the left and
// 46 * 4 = 184 in byte 13 for the right. The two lowest bits of byte 13 belong to "R Delay Time".
// "LFO Sync" is a plain one-bit row here; there is no "BPM" row, hence no tempo flag.
const EffectTypeDef kEffectType46{46, kRows46};
// Row numbers jump from 8 to 10 and from 14 to 18, so "WA" is row 18 at index 14 and a lookup by
// position would fail. The delay times take two whole bytes each; 16 bits could hold 65535, so the
// limit of 6800 rests on the table alone. Byte 12 is the one shared byte: "Polarity" 1 with
// "Offset" 50 is 50 * 2 + 1 = 101.
const EffectTypeDef kEffectType47{47, kRows47};
// The delay times lie in the same bits as those of type 28, but run to 6800 instead of 5000; 13
// bits hold up to 8191 and suffice for both. "LFO Phase" sits in bits 7..2 of byte 1, above two
// bits of the right delay time. Byte 6 is shared by "LFO Waveform", "Panning Depth:Src" and two of
// the five "WS" bits, the other three being in byte 5. The panning LFO has no tempo rows, so there
// is no flag.
const EffectTypeDef kEffectType48{48, kRows48};
// This type has no sync switch, so the flag has a single condition and a single watched row. It
// sits in bit 2 of byte 2, above "TimeOver?>" (bit 1) and one bit of "R DelayBaseNote: X" (bit 0):
// BPM 39 adds 4 to the byte, BPM 120 clears that bit and keeps the lower two. Levels, feedback,
// damping and wet rows use the same bits as in type 43; the bits of its three delay times hold
// "BPM" and the base notes here.
const EffectTypeDef kEffectType49{49, kRows49, TempoSyncFlag{b(2, 2), {0}, {{b(6), 39}}}};
// Bit 7 of byte 16, the place of the flag in most LFO types, belongs to "Input LevelSrc" here, so
// the flag is bit 7 of byte 10, above "WL". With "WL" at 100, BPM 39 makes that byte 228 and BPM
// 120 makes it 100. The two "Adjust" rows have nine bits and the modulus 512, so -250 is stored as
// 262; their ninth bit lies above "High Damp" in byte 12 and "Low Damp" in byte 14.
const EffectTypeDef kEffectType50{50, kRows50, TempoSyncFlag{b(10, 7), {0}, {{b(5), 39}}}};
// The flag has bit 0 of byte 7, the one bit "High Damp" (7..1) leaves there. Damping 50
// contributes 100 to the byte, and writing it must keep bit 0. The four tap pans form one run of 4
// * 7 = 28 bits from byte 9, bit 3, to the end of byte 12, in the order tap 4 to tap 1. Three of
// them cross a byte border, so changing one pan can touch a byte of the next.
const EffectTypeDef kEffectType51{51, kRows51, TempoSyncFlag{b(7, 0), {0}, {{b(1), 39}}}};
// kHallPlateRows is passed to four definitions, so a change of a range or a field reaches types 52
// to 55 at once; a row meant for one of them alone needs a table of its own. "Reverb Time" starts
// at 1, which puts a zero byte 1 out of range. The gains have the modulus 256: -15 is stored as
// 241.
const EffectTypeDef kEffectType52{52, kHallPlateRows};
// Just the type number sets this definition apart from type 52. The same 16 bytes decode to the
// same row values under both, so the bytes alone can't tell which reverb is meant, and the type
// number has to be kept with them.
const EffectTypeDef kEffectType53{53, kHallPlateRows};
// Row numbers of this table and of kRoomRows agree for rows 0 to 3 only. After that the rooms have
// two more rows, so "WL" is row 7 here and row 9 there, though both are byte 10. Code that carries
// a setting from a plate to a room has to match by name or byte, not by number.
const EffectTypeDef kEffectType54{54, kHallPlateRows};
// Bytes 5 and 6 have no row in this table but are "ER Level" and "Reverb Level" in the two rooms.
// Whatever value they carry here has no row to show it, yet it would be read as those levels if
// the same bytes were given type number 56 or 57.
const EffectTypeDef kEffectType55{55, kHallPlateRows};
// The parameters that the rooms share with the halls and plates keep their bytes, but not always
// their range: "Reverb Time" stops at 30 instead of 100. A value of 50 in byte 1 is valid for type
// 52 and out of range here, so bytes taken over from there need a new range check.
const EffectTypeDef kEffectType56{56, kRoomRows};
// Like type 56, this one reads its bytes through kRoomRows, so an edit to that table changes both
// rooms together. The 12 rows are numbered 0 to 11 without a hole and fill bytes 1 to 12 in order,
// one whole byte each, so none of them can disturb a neighbour.
const EffectTypeDef kEffectType57{57, kRoomRows};
// Each band takes two bytes, 1 and 2 for the first up to 7 and 8 for the fourth: six bits of gain,
// four of Q split two and two, and six of cutoff. Band 1 with gain -18, Q 10 and cutoff 49 stores
// the gain as 64 - 18 = 46, so byte 1 is 46 * 4 + 2 = 186 and byte 2 is 2 * 64 + 49 = 177. "Band 3
// Cutoff" starts at 1, unlike the other three. Bytes 9 and 10 have no row.
const EffectTypeDef kEffectType58{58, kRows58};
// Rows 0 to 12, the trim and the four bands, are the same as in type 58, but in a separate array,
// so a change to the bands has to be made in both. From row 13 on the bytes mean other things:
// byte 15 with "LPF" on and "Resonance" 50 is 128 + 50 = 178, which type 58 would read as an
// "Exciter Blend" of -78. The rows fill all 128 bits, while type 58 has bytes to spare.
const EffectTypeDef kEffectType59{59, kRows59};

}  // namespace velmoray

// Effect types 20 to 39:
// flangers, phasers, vibrato, tremolos, auto pan, ring modulator and pitch shifters.
// One table per type, row by row as the instrument lays out the 16 parameter
// bytes (notation and fields: see catalogue.h).
#include "effects/catalogue.h"

namespace velmoray {

namespace {

using namespace mfxrows;

// Types with a tempo-synchronised LFO keep a flag bit beside their rows: 1 when
// the sync switch is on and "BPM" holds 39 (shown as "MIDI"); only the encoder
// writes it, after a change of the switch or "BPM" row.
// 20 "Stereo Flanger"
const MFXParamDef kRows20[] = {
    {0,  "Delay Time",        b(1),           0, 140,   0, "MS050"},
    {1,  "LFO Waveform",      b(13, 0),       0,   1,   0, "ZodSin"},
    {2,  "LFO Shape",         b(2),        -100, 100, 256, "N"},
    {3,  "LFO Phase",         b(13, 6, 1),  -18,  18,  64, "LFOPhase"},
    {4,  "LFO Frequency",     b(3),           1, 230,   0, "Hz_0220"},
    {5,  "LFO Frequency:Src", b(4),           0,  31,   0, "TEMPO"},
    {6,  "LFO Frequency:Amt", b(5),        -115, 115, 256, "AMT_20_20Hz"},
    {7,  "BPM/MIDISync",      b(14),          0,   1,   0, "OFFON"},
    {8,  "BPM",               b(15),         39, 240,   0, "MIDI_240"},
    {9,  "Base Note",         b(16, 2, 0),    0,   7,   0, "SyncBaseNote"},
    {10, "Base Note: X",      b(16, 6, 3),    0,  15,   0, "+1"},
    {12, "Depth",             b(6),           0, 100,   0, "N"},
    {13, "Feedback",          b(7),        -100, 100, 256, "N"},
    {14, "High Damp",         b(8),           0, 100,   0, " %"},
    {15, "WL",                b(10),       -100, 100, 256, "-Wet~Wet"},
    {16, "WS",                b(11),          0,  31,   0, ""},
    {17, "WA",                b(12),       -100, 100, 256, ""},
};

// Row number 11 is missing between "Base Note: X" (10) and "Depth" (12) in kRows20. This entry
// holds just that number and a text, no byte or bit, so it claims no space among the parameter
// bytes. From "Depth" on, a row's number is one more than its array index: "WA" is row 17 at index
// 16.
const GapRowKey kGaps20[] = {{11, "RES4"}};

// 21 "St. Random Flanger"
const MFXParamDef kRows21[] = {
    {0,  "Delay Time",        b(1),           0, 140,   0, "MS050"},
    {1,  "LFO Waveform",      b(12, 0),       0,   1,   0, "StZodRan"},
    {2,  "LFO Phase",         b(12, 6, 1),  -18,  18,  64, "LFOPhase"},
    {3,  "LFO Frequency",     b(2),           1, 230,   0, "Hz_0220"},
    {4,  "LFO Frequency:Src", b(13, 4, 0),    0,  31,   0, "TEMPO"},
    {5,  "LFO Frequency:Amt", b(3),        -115, 115, 256, "AMT_20_20Hz"},
    {6,  "LFO Step Freq",     b(4),           1, 200,   0, "HZ0550"},
    {7,  "LFO Step Freq:Amt", b(5),        -100, 100, 256, "AMT_50_50Hz"},
    {8,  "BPM/MIDISync",      b(13, 5),       0,   1,   0, "OFFON"},
    {9,  "BPM",               b(14),         39, 240,   0, "MIDI_240"},
    {10, "Base Note",         b(15, 2, 0),    0,   7,   0, "SyncBaseNote"},
    {11, "Base Note: X",      b(16, 3, 0),    0,  15,   0, "+1"},
    {12, "Step Base Note",    b(16, 7, 4),    0,   9,   0, "StepBaseNote"},
    {13, "Step Base Note: X", b(15, 7, 3),    0,  31,   0, "+1"},
    {15, "Depth",             b(6),           0, 100,   0, "N"},
    {16, "Feedback",          b(7),        -100, 100, 256, "N"},
    {17, "High Damp",         b(8),           0, 100,   0, " %"},
    {18, "WL",                b(9),        -100, 100, 256, "-Wet~Wet"},
    {19, "WS",                b(10),          0,  31,   0, ""},
    {20, "WA",                b(11),       -100, 100, 256, ""},
};

// kRows21 goes from "Step Base Note: X" (13) straight to "Depth" (15). A number listed as a gap
// has no entry in the row table, so a real row 14 would have to replace this entry rather than
// stand beside it.
const GapRowKey kGaps21[] = {{14, "RES4"}};

// 22 "St. Env. Flanger"
const MFXParamDef kRows22[] = {
    {0,  "L Delay Bottom", b(1),     0, 140,   0, "MS050"},
    {1,  "L Delay Top",    b(2),     0, 140,   0, "MS050"},
    {2,  "R Delay Bottom", b(3),     0, 140,   0, "MS050"},
    {3,  "R Delay Top",    b(4),     0, 140,   0, "MS050"},
    {4,  "Sweep Mode",     b(5),     0,   1,   0, "EGDmod"},
    {5,  "Sweep Mode:Src", b(6),     0,  31,   0, "TEMPO"},
    {6,  "EG Attack",      b(7),     1, 100,   0, "N"},
    {7,  "EG Delay",       b(8),     1, 100,   0, "N"},
    {8,  "Feedback",       b(9),  -100, 100, 256, "N"},
    {9,  "High Damp",      b(10),    0, 100,   0, " %"},
    {10, "WL",             b(11), -100, 100, 256, "-Wet~Wet"},
    {11, "WS",             b(12),    0,  31,   0, ""},
    {12, "WA",             b(13), -100, 100, 256, ""},
};

// 23 "Stereo Phaser"
const MFXParamDef kRows23[] = {
    {0,  "LFO Waveform",      b(13, 0),       0,   1,   0, "ZodSin"},
    {1,  "LFO Shape",         b(1),        -100, 100, 256, "N"},
    {2,  "LFO Phase",         b(13, 6, 1),  -18,  18,  64, "LFOPhase"},
    {3,  "LFO Frequency",     b(2),           1, 240,   0, "Hz_0220"},
    {4,  "LFO Frequency:Src", b(3),           0,  31,   0, "TEMPO"},
    {5,  "LFO Frequency:Amt", b(4),        -115, 115, 256, "AMT_20_20Hz"},
    {6,  "BPM/MIDESync",      b(14, 0),       0,   1,   0, "OFFON"},
    {7,  "BPM",               b(15),         39, 240,   0, "MIDI_240"},
    {8,  "Base Note",         b(16, 2, 0),    0,   7,   0, "SyncBaseNote"},
    {9,  "Base Note: X",      b(16, 6, 3),    0,  15,   0, "+1"},
    {11, "Manual",            b(5),           0, 100,   0, "N"},
    {12, "Depth",             b(6),           0, 100,   0, "N"},
    {13, "Depth:Src",         b(7),           0,  31,   0, "TEMPO"},
    {14, "Depth:Amt",         b(8),        -100, 100, 256, "N"},
    {15, "Resonance",         b(9),        -100, 100, 256, "N"},
    {16, "High Damp",         b(14, 7, 1),    0, 100,   0, " %"},
    {17, "WL",                b(10),       -100, 100, 256, "-Wet~Wet"},
    {18, "WS",                b(11),          0,  31,   0, ""},
    {19, "WA",                b(12),       -100, 100, 256, ""},
};

// The gap lies after the tempo rows 6 to 9 and before "Manual" (11). The two rows watched by this
// type's flag, 6 and 7, come before it, so their numbers still equal their array indexes; from
// "Manual" on they differ by one.
const GapRowKey kGaps23[] = {{10, "RES4"}};

// 24 "St. Random Phaser"
const MFXParamDef kRows24[] = {
    {0,  "LFO Waveform",      b(12, 1, 0),    0,   2,   0, "StepZod_Ran"},
    {1,  "LFO Phase",         b(12, 7, 2),  -18,  18,  64, "LFOPhase"},
    {2,  "LFO Frequency",     b(2),           1, 240,   0, "Hz_0220"},
    {3,  "LFO Frequency:Src", b(13, 4, 0),    0,  31,   0, "TEMPO"},
    {4,  "LFO Frequency:Amt", b(3),        -115, 115, 256, "AMT_20_20Hz"},
    {5,  "LFO Step Freq",     b(4),           1, 200,   0, "HZ0550"},
    {6,  "LFO StepFreq:Amt",  b(5),        -100, 100, 256, "AMT_50_50Hz"},
    {7,  "BPM/MIDISync",      b(13, 5),       0,   1,   0, "OFFON"},
    {8,  "BPM",               b(14),         39, 240,   0, "MIDI_240"},
    {9,  "Base Note",         b(15, 2, 0),    0,   7,   0, "SyncBaseNote"},
    {10, "Base Note: X",      b(16, 3, 0),    0,  15,   0, "+1"},
    {11, "Step Base Note",    b(16, 7, 4),    0,   9,   0, "StepBaseNote"},
    {12, "Step Base Note: X", b(15, 7, 3),    0,  31,   0, "+1"},
    {14, "Manual",            b(1),           0, 100,   0, "N"},
    {15, "Depth",             b(6),           0, 100,   0, "N"},
    {16, "Resonance",         b(7),        -100, 100, 256, "N"},
    {17, "High Damp",         b(8),           0, 100,   0, " %"},
    {18, "WL",                b(9),           0, 100,   0, "D~W"},
    {19, "WS",                b(10),          0,  31,   0, ""},
    {20, "WA",                b(11),       -100, 100, 256, ""},
};

// Row 13 separates the tempo rows (7 to 12) from "Manual" (14). It is one lower than the gap of
// type 21, because that table starts with a "Delay Time" row and this one starts with the
// waveform. Gap lists therefore can't be swapped between types, even where the tempo rows look
// alike.
const GapRowKey kGaps24[] = {{13, "RES4"}};

// 25 "St. Env Phaser"
const MFXParamDef kRows25[] = {
    {0,  "L Manu Bottom",  b(1),     0, 100,   0, "N"},
    {1,  "L Manu Top",     b(2),     0, 100,   0, "N"},
    {2,  "R Manu Bottom",  b(3),     0, 100,   0, "N"},
    {3,  "R Manu Top",     b(4),     0, 100,   0, "N"},
    {4,  "Sweep Mode",     b(5),     0,   1,   0, "EGDmod"},
    {5,  "Sweep Mode:Src", b(6),     0,  31,   0, "TEMPO"},
    {6,  "EG Attack",      b(7),     1, 100,   0, "N"},
    {7,  "EG Delay",       b(8),     1, 100,   0, "N"},
    {8,  "Resonance",      b(9),  -100, 100, 256, "N"},
    {9,  "High Damp",      b(10),    0, 100,   0, " %"},
    {10, "WL",             b(11), -100, 100, 256, "-Wet~Wet"},
    {11, "WS",             b(12),    0,  31,   0, ""},
    {12, "WA",             b(13), -100, 100, 256, ""},
};

// 26 "St.Biphase Mod."
const MFXParamDef kRows26[] = {
    {0,  "LFO 1 Waveform",      b(4, 7),                      0,   1,   0, "ZodSin"},
    {1,  "LFO 2 Waveform",      b(5, 7),                      0,   1,   0, "ZodSin"},
    {2,  "LFO Phase Sw",        b(7, 7),                      0,   1,   0, "DEG180"},
    {3,  "LFO 1 Frequency",     b(1),                         1, 250,   0, "Hz_0220"},
    {4,  "LFO 1 Frequency:Src", b(15, 6, 2),                  0,  31,   0, "TEMPO"},
    {5,  "LFO 1 Frequency:Amt", b(9),                      -125, 125, 256, "AMT_30_30Hz"},
    {6,  "LFO 2 Frequency",     b(2),                         1, 250,   0, "Hz_0220"},
    {7,  "LFO 2 Frequency:Amt", b(10),                     -125, 125, 256, "AMT_30_30Hz"},
    {8,  "Depth 1",             b(4, 6, 0),                   0, 100,   0, "N"},
    {9,  "Depth 1:Src",         b(15, 1, 0) + b(16, 7, 5),    0,  31,   0, "TEMPO"},
    {10, "Depth 1:Amt",         b(11),                     -100, 100, 256, "N"},
    {11, "Depth 2",             b(5, 6, 0),                   0, 100,   0, "N"},
    {12, "Depth 2:Amt",         b(12),                     -100, 100, 256, "N"},
    {13, "L Pre Delay",         b(3),                         0, 140,   0, "MS050"},
    {14, "R Pre Delay",         b(14),                        0, 140,   0, "MS050"},
    {15, "Feedback",            b(6),                      -100, 100, 256, "N"},
    {16, "High Damp",           b(7, 6, 0),                   0, 100,   0, " %"},
    {17, "WL",                  b(8),                      -100, 100, 256, "-Wet~Wet"},
    {18, "WS",                  b(16, 4, 0),                  0,  31,   0, ""},
    {19, "WA",                  b(13),                     -100, 100, 256, ""},
};

// 27 "Stereo Vibrato"
const MFXParamDef kRows27[] = {
    {0,  "LFO Waveform",      b(2, 0),                    0,   1,   0, "ZodSin"},
    {1,  "LFO Shape",         b(3),                    -100, 100, 256, "N"},
    {2,  "LFOF requency Mod", b(13, 0),                   0,   1,   0, "DmodAUTO"},
    {3,  "LFO Frequency",     b(4),                       1, 240,   0, "Hz_0220"},
    {4,  "LFO Freqency:Src",  b(2, 5, 1),                 0,  31,   0, "TEMPO"},
    {5,  "LFO Frequency:Amt", b(5),                    -115, 115, 256, "AMT_20_20Hz"},
    {6,  "BPM/MIDISync",      b(14, 0),                   0,   1,   0, "OFFON"},
    {7,  "BPM",               b(15),                     39, 240,   0, "MIDI_240"},
    {8,  "Base Note",         b(16, 2, 0),                0,   7,   0, "SyncBaseNote"},
    {9,  "Base Note: X",      b(16, 6, 3),                0,  15,   0, "+1"},
    {11, "Depth",             b(13, 7, 1),                0, 100,   0, "N"},
    {12, "Depth:Src",         b(1, 2, 0) + b(2, 7, 6),    0,  31,   0, "TEMPO"},
    {13, "Depth :Amt",        b(6),                    -100, 100, 256, "N"},
    {14, "WL",                b(12),                      0, 100,   0, "D~W"},
    {15, "WS",                b(1, 7, 3),                 0,  31,   0, ""},
    {16, "WA",                b(7),                    -100, 100, 256, ""},
    {17, "AUTOFADE Src",      b(11, 4, 0),                0,  31,   0, "TEMPO"},
    {18, "Fade-In Rate",      b(14, 7, 1),                1, 100,   0, "N"},
    {19, "Fade-In Delay",     b(8),                       0, 200,   0, "MS2000"},
};

// 28 "St. Auto Fade Mod."
const MFXParamDef kRows28[] = {
    {0,  "LFO Waveform",      b(6, 0),                           0,    1,   0, "ZodSin"},
    {1,  "LFO Shape",         b(11),                          -100,  100, 256, "N"},
    {2,  "LFO Phase",         b(6, 4, 1),                       -4,    4,  16, "LFOPh4"},
    {3,  "LFO Frequency Mod", b(6, 5),                           0,    1,   0, "DmodAUTO"},
    {4,  "LFO Frequency",     b(8),                              1,  230,   0, "Hz_0220"},
    {5,  "LFO Frequency:Src", b(5, 2, 0) + b(6, 7, 6),           0,   31,   0, "TEMPO"},
    {6,  "LFO Frequency:Amt", b(9),                           -115,  115, 256, "AMT_20_20Hz"},
    {7,  "L Delay Time",      b(3, 4, 0) + b(4),                 0, 5000,   0, "500msec", true},
    {8,  "R Delay Time",      b(1, 1, 0) + b(2) + b(3, 7, 5),    0, 5000,   0, "500msec", true},
    {9,  "Depth",             b(10),                             0,  200,   0, "N"},
    {10, "Feedback",          b(12),                          -100,  100, 256, "N"},
    {11, "High Damp",         b(7, 6, 0),                        0,  100,   0, " %"},
    {12, "Wet/Dry Mod",       b(7, 7),                           0,    1,   0, "DmodAUTO"},
    {13, "WL",                b(14),                          -100,  100, 256, "-Wet~Wet"},
    {14, "WS",                b(5, 7, 3),                        0,   31,   0, ""},
    {15, "WA",                b(15),                          -100,  100, 256, ""},
    {16, "AUTOFADE Src",      b(1, 6, 2),                        0,   31,   0, "TEMPO"},
    {17, "Fade-In Rate",      b(13, 6, 0),                       1,  100,   0, "N"},
    {18, "Fade-In Delay ",    b(16),                             0,  200,   0, "MS2000"},
};

// 29 "2Voice Resonator"
const MFXParamDef kRows29[] = {
    {0,  "Control Mode",       b(13, 5, 4),                  0,   2,   0, "ManDmod"},
    {1,  "LFO/D-mod Invert",   b(2, 7),                      0,   1,   0, "OFFON"},
    {2,  "D-mod :Src",         b(9, 1, 0) + b(10, 7, 5),     0,  31,   0, "TEMPO"},
    {3,  "Trim",               b(2, 6, 0),                   0, 100,   0, "N"},
    {4,  "LFO Frequency",      b(5),                         1, 230,   0, "Hz_0220"},
    {5,  "Mod. Depth",         b(7),                      -100, 100, 256, "N"},
    {6,  "Voice 1:Pitch",      b(16, 6, 0),                  0, 107,   0, "VPKEY"},
    {7,  "Voice 2:Pitch",      b(15, 5, 0) + b(16, 7),       0, 107,   0, "VPKEY"},
    {8,  "Voice 1 :Resonance", b(3),                      -100, 100, 256, "N"},
    {9,  "Voice2 :Resonance",  b(4),                      -100, 100, 256, "N"},
    {10, "Voice 1:High Damp",  b(14, 4, 0) + b(15, 7, 6),    0, 100,   0, " %"},
    {11, "Voice 2 :High Damp", b(13, 3, 0) + b(14, 7, 5),    0, 100,   0, " %"},
    {12, "Voice 1 :Level",     b(12, 6, 0),                  0, 100,   0, "N"},
    {13, "Voice 2 :Level",     b(11, 5, 0) + b(12, 7),       0, 100,   0, "N"},
    {14, "Voice 1 :Pan",       b(8, 3, 0),                  -6,   6,  16, "PAN6"},
    {15, "Voice 2 :Pan",       b(8, 7, 4),                  -6,   6,  16, "PAN6"},
    {16, "WL",                 b(10, 4, 0) + b(11, 7, 6),    0, 100,   0, "D~W"},
    {17, "WS",                 b(9, 6, 2),                   0,  31,   0, ""},
    {18, "WA",                 b(6),                      -100, 100, 256, ""},
    {19, "Voice 1 :Fine",      b(1, 3, 0),                  -5,   5,  16, "TIMES10"},
    {20, "Voice 2 :Fine",      b(1, 7, 4),                  -5,   5,  16, "TIMES10"},
};

// 30 "Doppler"
const MFXParamDef kRows30[] = {
    {0,  "LFO Mode",          b(5, 0),                    0,   1,   0, "LoopShot"},
    {1,  "LFO Mode:Src",      b(4, 4, 0),                 0,  31,   0, "TEMPO"},
    {2,  "LFO Frequency",     b(6),                       1, 240,   0, "Hz_0220"},
    {3,  "LFO Frequency:Src", b(3, 1, 0) + b(4, 7, 5),    0,  31,   0, "TEMPO"},
    {4,  "LFO Frequency:Amt", b(7),                    -115, 115, 256, "AMT_20_20Hz"},
    {5,  "BPM/MIDISync",      b(14, 0),                   0,   1,   0, "OFFON"},
    {6,  "BPM",               b(15),                     39, 240,   0, "MIDI_240"},
    {7,  "Base Note",         b(16, 2, 0),                0,   7,   0, "SyncBaseNote"},
    {8,  "Base Note: X",      b(16, 6, 3),                0,  15,   0, "+1"},
    {10, "Pitch Depth",       b(2, 0) + b(3, 7, 2),       0, 100,   0, "N"},
    {11, "Pitch Depth:Src",   b(2, 5, 1),                 0,  31,   0, "TEMPO"},
    {12, "Pitch Depth:Amt",   b(8),                    -100, 100, 256, "N"},
    {13, "Pan Depth",         b(9),                    -100, 100, 256, "N"},
    {14, "Pan Depth:Src",     b(1, 2, 0) + b(2, 7, 6),    0,  31,   0, "TEMPO"},
    {15, "Pan Depth:Amt",     b(10),                   -100, 100, 256, "N"},
    {16, "WL",                b(5, 7, 1),                 0, 100,   0, "D~W"},
    {17, "WS",                b(1, 7, 3),                 0,  31,   0, ""},
    {18, "WA",                b(11),                   -100, 100, 256, ""},
    {19, "LFO Sync",          b(14, 1),                   0,   1,   0, "OFFON"},
};

// kRows30 has the numbers 0 to 8 and 10 to 19. With row 9 listed here, the 19 rows and the gap
// cover 0 to 19 without a hole or a duplicate. "LFO Sync" is row 19 but sits at index 18.
const GapRowKey kGaps30[] = {{9, "RES4"}};

// 31 "Scratch"
const MFXParamDef kRows31[] = {
    {0, "Scratch Source",      b(6, 5, 1),    0,  31,   0, "TEMPO"},
    {1, "Scratch Response",    b(8),          0, 100,   0, "N"},
    {2, "Envelope Select",     b(3, 0),       0,   1,   0, "DmodInput"},
    {3, "Envelope Select:Src", b(2, 5, 1),    0,  31,   0, "TEMPO"},
    {4, "Threshold",           b(3, 7, 1),    0, 100,   0, "N"},
    {5, "Response",            b(7),          0, 100,   0, "N"},
    {6, "Direct Mix",          b(2, 7, 6),    0,   2,   0, "AlwaysFade"},
    {7, "WL",                  b(4, 6, 0),    0, 100,   0, "D~W"},
    {8, "WS",                  b(5, 4, 0),    0,  31,   0, ""},
    {9, "WA",                  b(1),       -100, 100, 256, ""},
};

// 32 "Stereo Tremolo"
const MFXParamDef kRows32[] = {
    {0,  "LFO Waveform",      b(10, 2, 0),    0,   4,   0, "TrianDn"},
    {1,  "LFO Shape",         b(1),        -100, 100, 256, "N"},
    {2,  "LFO Phase",         b(13, 6, 1),  -18,  18,  64, "LFOPhase"},
    {3,  "LFO Frequency",     b(2),           1, 230,   0, "Hz_0220"},
    {4,  "LFO Frequency:Src", b(10, 7, 3),    0,  31,   0, "TEMPO"},
    {5,  "LFO Frequency:Amt", b(3),        -115, 115, 256, "AMT_20_20Hz"},
    {6,  "BPM/MIDISync",      b(14, 0),       0,   1,   0, "OFFON"},
    {7,  "BPM",               b(15),         39, 240,   0, "MIDI_240"},
    {8,  "Base Note",         b(16, 2, 0),    0,   7,   0, "SyncBaseNote"},
    {9,  "Base Note: X",      b(16, 6, 3),    0,  15,   0, "+1"},
    {11, "Depth",             b(4),           0, 100,   0, "N"},
    {12, "Depth :Src",        b(5),           0,  31,   0, "TEMPO"},
    {13, "Depth :Amt",        b(6),        -100, 100, 256, "N"},
    {14, "WL",                b(7),           0, 100,   0, "D~W"},
    {15, "WS",                b(8),           0,  31,   0, ""},
    {16, "WA",                b(9),        -100, 100, 256, ""},
};

// Row 10 is the missing number between "Base Note: X" (9) and "Depth" (11). The 16 entries of
// kRows32 plus this one account for the numbers 0 to 16 once each.
const GapRowKey kGaps32[] = {{10, "RES4"}};

// 33 "St. Env. Tremolo"
const MFXParamDef kRows33[] = {
    {0,  "Envelope Sens",   b(1),     0, 100,   0, "N"},
    {1,  "Envelope Shape",  b(2),  -100, 100, 256, "N"},
    {2,  "LFO Waveform",    b(3),     0,   2,   0, "TrianDn"},
    {3,  "LFO Shape",       b(4),  -100, 100, 256, "N"},
    {4,  "LFO Phase",       b(5),   -18,  18, 256, "LFOPhase"},
    {5,  "LFO Frequency",   b(6),     1, 230,   0, "Hz_0220"},
    {6,  "Envelope Amount", b(7),  -115, 115, 256, "AMT_20_20Hz"},
    {7,  "Depth",           b(8),     0, 100,   0, "N"},
    {8,  "Envelope Amount", b(9),  -100, 100, 256, "N"},
    {9,  "WL",              b(10),    0, 100,   0, "D~W"},
    {10, "WS",              b(11),    0,  31,   0, ""},
    {11, "WA",              b(12), -100, 100, 256, ""},
};

// 34 "Stereo Auto Pan"
const MFXParamDef kRows34[] = {
    {0,  "LFO Waveform",      b(10, 0),       0,   1,   0, "TrianDn"},
    {1,  "LFO Shape",         b(1),        -100, 100, 256, "N"},
    {2,  "LFO Phase",         b(13, 6, 1),  -18,  18,  64, "LFOPhase"},
    {3,  "LFO Frequency",     b(2),           1, 230,   0, "Hz_0220"},
    {4,  "LFO Frequency:Src", b(10, 7, 3),    0,  31,   0, "TEMPO"},
    {5,  "LFO Frequency:Amt", b(3),        -115, 115, 256, "AMT_20_20Hz"},
    {6,  "BPM/MIDISync",      b(14, 0),       0,   1,   0, "OFFON"},
    {7,  "BPM",               b(15),         39, 240,   0, "MIDI_240"},
    {8,  "Base Note",         b(16, 2, 0),    0,   7,   0, "SyncBaseNote"},
    {9,  "Base Note: X",      b(16, 6, 3),    0,  15,   0, "+1"},
    {11, "Depth",             b(4),           0, 100,   0, "N"},
    {12, "Depth :Src",        b(5),           0,  31,   0, "TEMPO"},
    {13, "Depth :Amt",        b(6),        -100, 100, 256, "N"},
    {14, "WL",                b(7),           0, 100,   0, "D~W"},
    {15, "WS",                b(8),           0,  31,   0, ""},
    {16, "WA",                b(9),        -100, 100, 256, ""},
};

// 35 "St. Phaser + Trml"
const MFXParamDef kRows35[] = {
    {0,  "Type",              b(1, 2, 0),                   0,   5,   0, "PTPT"},
    {1,  "LFO Phase",         b(2, 2, 0),                  -2,   2,   8, "LFOPh2"},
    {2,  "LFO Frequency",     b(3),                         1, 230,   0, "Hz_0220"},
    {3,  "LFO Frequency:Src", b(1, 7, 3),                   0,  31,   0, "TEMPO"},
    {4,  "LFO Frequency:Amt", b(4),                      -115, 115, 256, "AMT_20_20Hz"},
    {5,  "BPM/MIDISync",      b(14, 0),                     0,   1,   0, "OFFON"},
    {6,  "BPM",               b(15),                       39, 240,   0, "MIDI_240"},
    {7,  "BaseNote",          b(16, 2, 0),                  0,   7,   0, "SyncBaseNote"},
    {8,  "BaseNote: X",       b(16, 6, 3),                  0,  15,   0, "+1"},
    {10, "Phaser Manual",     b(14, 7, 1),                  0, 100,   0, "N"},
    {11, "Phaser Depth",      b(8, 5, 0),                   0,  50,   0, "*2"},
    {12, "Phaser Depth:Src",  b(2, 7, 3),                   0,  31,   0, "TEMPO"},
    {13, "Phaser Depth:Amt",  b(7, 4, 0) + b(8, 7, 6),    -50,  50, 128, "*2"},
    {14, "Resonance",         b(6, 3, 0) + b(7, 7, 5),    -50,  50, 128, "*2"},
    {15, "Phaser Wet/Dry",    b(5, 2, 0) + b(6, 7, 4),    -50,  50, 128, "WtoW"},
    {16, "Tremolo Shape",     b(12, 6, 0),                -50,  50, 128, "N"},
    {17, "Tremolo Depth",     b(11, 4, 0) + b(12, 7),       0,  50,   0, "N"},
    {18, "Tremolo Depth:Src", b(5, 7, 3),                   0,  31,   0, "TEMPO"},
    {19, "Tremolo Depth:Amt", b(10, 3, 0) + b(11, 7, 5),  -50,  50, 128, "*2"},
    {20, "WL",                b(9, 2, 0) + b(10, 7, 4),     0, 100,   0, "D~W"},
    {21, "WS",                b(9, 7, 3),                   0,  31,   0, ""},
    {22, "WA",                b(13),                     -100, 100, 256, ""},
};

// Row 9 is missing between "BaseNote: X" (8) and "Phaser Manual" (10). The gap needs no bits,
// which matters here: the rows and the flag of type 35 already fill all 16 bytes, so a real row 9
// would find no room unless another field shrank.
const GapRowKey kGaps35[] = {{9, "RES4"}};

// 36 "St. Ring Modulator"
const MFXParamDef kRows36[] = {
    {0,  "Pre LPF",             b(7, 6, 0),                 0, 100,   0, "N"},
    {1,  "OSC Mode",            b(7, 7),                    0,   1,   0, "FNote"},
    {2,  "Fixed Frequency",     b(8),                       0, 228,   0, "KHZ012"},
    {3,  "Fixed Frequency:Src", b(4, 4, 0),                 0,  31,   0, "TEMPO"},
    {4,  "Fixed Frequency:Amt", b(3, 4, 0) + b(4, 7, 5), -114, 114, 256, "AMT_12_12Hz"},
    {5,  "Note Offset",         b(2, 3, 0) + b(3, 7, 5),  -48,  48, 128, "N"},
    {7,  "Note Fine",           b(9),                    -100, 100, 256, "N"},
    {8,  "LFO Frequency",       b(10),                      1, 230,   0, "Hz_0220"},
    {9,  "LFO Frequency:Src",   b(6, 4, 0),                 0,  31,   0, "TEMPO"},
    {10, "LFO Frequency:Amt",   b(11),                   -115, 115, 256, "AMT_20_20Hz"},
    {11, "BPM/MIDISync",        b(14, 0),                   0,   1,   0, "OFFON"},
    {12, "BPM",                 b(15),                     39, 240,   0, "MIDI_240"},
    {13, "Base Note",           b(16, 2, 0),                0,   7,   0, "SyncBaseNote"},
    {14, "Base Note: X",        b(16, 6, 3),                0,  15,   0, "+1"},
    {16, "LFO Depth",           b(14, 7, 1),                0, 100,   0, "N"},
    {17, "LFO Depth:Src",       b(5, 1, 0) + b(6, 7, 5),    0,  31,   0, "TEMPO"},
    {18, "LFO Depth:Amt",       b(12),                   -100, 100, 256, "N"},
    {19, "WL",                  b(1, 7, 1),                 0, 100,   0, "D~W"},
    {20, "WS",                  b(5, 6, 2),                 0,  31,   0, ""},
    {21, "WA",                  b(13),                   -100, 100, 256, ""},
};

// Two numbers are missing: 6 between "Note Offset" (5) and "Note Fine" (7), and 15 between "Base
// Note: X" (14) and "LFO Depth" (16). Number and array index thus differ by one for rows 7 to 14
// and by two from row 16 on: "WA" is row 21 at index 19. The first gap comes before the tempo
// rows, so it also shifts the rows the flag watches.
const GapRowKey kGaps36[] = {{6, "RES4"}, {15, "RES4"}};

// 37 "Detune"
const MFXParamDef kRows37[] = {
    {0,  "Pitch Shift",      b(1),  -100, 100, 256, " %"},
    {1,  "Pitch Shift:Src",  b(2),     0,  31,   0, "TEMPO"},
    {2,  "Pitch Shift:Amt",  b(3),  -100, 100, 256, "N"},
    {3,  "Delay Time",       b(4),     0, 190,   0, "1000_mS"},
    {4,  "Feedback",         b(5),  -100, 100, 256, "N"},
    {5,  "High Damp",        b(6),     0, 100,   0, " %"},
    {6,  "Input Level:Src",  b(7),     0,  31,   0, "TEMPO"},
    {7,  "Input Level Dmod", b(8),  -100, 100, 256, " %"},
    {8,  "WL",               b(9),     0, 100,   0, "D~W"},
    {9,  "WS",               b(10),    0,  31,   0, ""},
    {10, "WA",               b(11), -100, 100, 256, ""},
};

// 38 "Pitch Shifter"
const MFXParamDef kRows38[] = {
    {0,  "Mode",                 b(1),     0,   2,   0, "Slow_Fast"},
    {1,  "Pitch Shift[1/2tone]", b(2),   -24,  24, 256, "N"},
    {2,  "Pitch Shift:Src",      b(3),     0,  31,   0, "TEMPO"},
    {3,  "Pitch Shift:Amt",      b(4),   -24,  24, 256, "N"},
    {4,  "Fine",                 b(5),  -100, 100, 256, " c"},
    {5,  "Fine :Amt",            b(6),  -100, 100, 256, " %"},
    {6,  "Delay Time",           b(7),     0, 190,   0, "1000_mS"},
    {7,  "Feedback Position",    b(8),     0,   1,   0, "PrePost"},
    {8,  "Feedback",             b(9),  -100, 100, 256, "N"},
    {9,  "High Damp",            b(10),    0, 100,   0, " %"},
    {10, "Input Level:Src",      b(11),    0,  31,   0, "TEMPO"},
    {11, "Input Level Dmod",     b(12), -100, 100, 256, "N"},
    {12, "WL",                   b(13),    0, 100,   0, "D~W"},
    {13, "WS",                   b(14),    0,  31,   0, ""},
    {14, "WA",                   b(15), -100, 100, 256, ""},
};

// 39 "Pitch Shift Mod."
const MFXParamDef kRows39[] = {
    {0,  "Pitch Shift",       b(1),        -100, 100, 256, " c"},
    {1,  "LFO Waveform",      b(2),           0,   1,   0, "TrianSq"},
    {2,  "LFO Frequency",     b(3),           1, 230,   0, "Hz_0220"},
    {3,  "LFO Frequency:Src", b(4),           0,  31,   0, "TEMPO"},
    {4,  "LFO Frequency:Amt", b(5),        -115, 115, 256, "AMT_20_20Hz"},
    {5,  "BPM/MIDESync",      b(14, 0),       0,   1,   0, "OFFON"},
    {6,  "BPM",               b(15),         39, 240,   0, "MIDI_240"},
    {7,  "Base Note",         b(16, 2, 0),    0,   7,   0, "SyncBaseNote"},
    {8,  "Base Note: X",      b(16, 6, 3),    0,  15,   0, "+1"},
    {10, "Depth",             b(6),           0, 100,   0, "N"},
    {11, "Depth :Src",        b(7),           0,  31,   0, "TEMPO"},
    {12, "Depth :Amt",        b(8),        -100, 100, 256, "N"},
    {13, "Pan",               b(9),           0, 100,   0, "PANH"},
    {14, "WL",                b(10),          0, 100,   0, "D~W"},
    {15, "WS",                b(11),          0,  31,   0, ""},
    {16, "WA",                b(12),       -100, 100, 256, ""},
};

// Row 9 is missing between "Base Note: X" (8) and "Depth" (10). It stands four numbers after the
// sync switch (5), as do the gaps of types 20, 23, 30, 32 and 35; the switch, "BPM" and the two
// base note rows take the numbers before it.
const GapRowKey kGaps39[] = {{9, "RES4"}};

}  // namespace

// The flag sits in bit 7 of byte 16, the one bit that "Base Note" (2..0) and "Base Note: X" (6..3)
// leave free. {7, 8} are the rows whose change makes the encoder work it out again, and the last
// list holds the values that must all match. Switch on with BPM 39 gives 1; switch on with 120, or
// switch off with 39, gives 0. Row 7 covers the whole of byte 14 while the test reads bit 0, which
// comes to the same for its range 0..1.
const EffectTypeDef kEffectType20{
    20,
    kRows20,
    TempoSyncFlag{b(16, 7), {7, 8}, {{b(14, 0), 1}, {b(15), 39}}},
    kGaps20};
// Byte 16 is full in this type: "Base Note: X" takes bits 3..0 and "Step Base Note" bits 7..4. The
// flag is therefore in byte 13, bit 6, above the switch (bit 5) and "LFO Frequency:Src" (4..0).
// With source 3, switch on and BPM 39, byte 13 is 3 + 32 + 64 = 99; with BPM 120 the flag drops
// and the byte is 35. The step base note rows 12 and 13 don't affect the flag, so they aren't
// watched.
const EffectTypeDef kEffectType21{
    21,
    kRows21,
    TempoSyncFlag{b(13, 6), {8, 9}, {{b(13, 5), 1}, {b(14), 39}}},
    kGaps21};
// This type has no "BPM" row and its numbers 0 to 12 are unbroken, so it passes neither a flag nor
// a gap list. Row n fills the whole of byte n + 1, so writing one row can't disturb another; bytes
// 14 to 16 have no row. A const object at namespace scope is local to its file unless an extern
// declaration comes first, so a new type defined here needs such a declaration in an included
// header.
const EffectTypeDef kEffectType22{22, kRows22};
// The switch shares byte 14 with "High Damp" (bits 7..1), so the condition has to name bit 0
// alone. With damping 50 and the switch on the byte is 50 * 2 + 1 = 101, and a test of the whole
// byte against 1 would fail. In byte 16, base note 3 with "Base Note: X" at 2 and the flag set
// gives 3 + 16 + 128 = 147.
const EffectTypeDef kEffectType23{
    23,
    kRows23,
    TempoSyncFlag{b(16, 7), {6, 7}, {{b(14, 0), 1}, {b(15), 39}}},
    kGaps23};
// Flag and condition bits are those of type 21, again because the two step base note fields leave
// byte 16 full. The watched rows are one lower, 7 and 8, since this table has no "Delay Time" row
// in front. Copying {8, 9} from type 21 would watch "BPM" and "Base Note" and miss a change of the
// switch.
const EffectTypeDef kEffectType24{
    24,
    kRows24,
    TempoSyncFlag{b(13, 6), {7, 8}, {{b(13, 5), 1}, {b(14), 39}}},
    kGaps24};
// The layout follows type 22: row n is byte n + 1, and rows 4 to 7 and 9 to 12 have the same
// names, ranges and bytes. The first four rows differ, with 0..100 instead of 0..140, and row 8 is
// "Resonance" instead of "Feedback". The two tables are separate arrays, so an edit to one doesn't
// reach the other.
const EffectTypeDef kEffectType25{25, kRows25};
// Bytes 4, 5 and 7 each carry a one-bit row in bit 7 above a 0..100 value in bits 6..0: "LFO 1
// Waveform" at 1 with "Depth 1" at 100 makes byte 4 equal 128 + 100 = 228. "Depth 1:Src" crosses a
// byte border, with two bits in byte 15 and three in byte 16, whose other five bits belong to
// "WS". A write has to merge such bits into the byte, not replace it. There is no "BPM" row, hence
// no flag.
const EffectTypeDef kEffectType26{26, kRows26};
// Byte 14 holds the switch in bit 0 and "Fade-In Rate" in bits 7..1: rate 25 with the switch on is
// 51. The flag test looks at bit 0, so changing the rate can't alter its result, and row 18
// needn't be watched. Number and index part after row 9, as "Depth" is row 11 at index 10.
const EffectTypeDef kEffectType27{
    27,
    kRows27,
    TempoSyncFlag{b(16, 7), {6, 7}, {{b(14, 0), 1}, {b(15), 39}}}};
// The delay times reach 5000 and need more than a byte. Both have 13 bits, enough for 8191, so the
// upper limit has to come from the table and not from the field width. The left one uses five bits
// of byte 3 and all of byte 4, the right one two bits of byte 1, all of byte 2 and the other three
// bits of byte 3; a change of one must keep the other's share of byte 3. "LFO Phase" has four bits
// and so the modulus 16: -4 is stored as 12.
const EffectTypeDef kEffectType28{28, kRows28};
// Byte 8 holds both pans, voice 1 in bits 3..0 and voice 2 in bits 7..4. Four bits give the
// modulus 16, so -6 is stored as 10, and voice 1 at -6 with voice 2 at 6 makes 6 * 16 + 10 = 106.
// Several seven-bit values run across a byte border, such as "Voice 2:Pitch" with six bits in byte
// 15 and one in bit 7 of byte 16, above "Voice 1:Pitch". Changing one voice therefore touches a
// byte that the other one uses too.
const EffectTypeDef kEffectType29{29, kRows29};
// "LFO Sync" (row 19) lies in bit 1 of byte 14, right beside the tempo switch in bit 0, but has no
// part in the flag. With both on and BPM 39 the low bits of byte 14 make 3, the test finds 1 in
// bit 0 and the flag is 1. With just "LFO Sync" on they make 2 and the flag is 0.
const EffectTypeDef kEffectType30{
    30,
    kRows30,
    TempoSyncFlag{b(16, 7), {5, 6}, {{b(14, 0), 1}, {b(15), 39}}},
    kGaps30};
// Rows and bytes run in different orders here: the last row, "WA", is byte 1, while the first,
// "Scratch Source", is bits 5..1 of byte 6, where source 3 is stored as 6. "Direct Mix" has three
// choices in a two-bit field, so the bit pattern for 3 is outside its range. Bytes 9 to 16 have no
// row. Without a "BPM" row there is no flag to keep.
const EffectTypeDef kEffectType31{31, kRows31};
// A change of "Base Note" or "Base Note: X" doesn't recompute the flag, as just rows 6 and 7 are
// watched, yet both lie in byte 16 below it. Their writes must leave bit 7 as it is. Byte 10 is
// shared as well: waveform 0..4 needs bits 2..0 and the source has bits 7..3, so waveform 4 with
// source 3 gives 24 + 4 = 28.
const EffectTypeDef kEffectType32{
    32,
    kRows32,
    TempoSyncFlag{b(16, 7), {6, 7}, {{b(14, 0), 1}, {b(15), 39}}},
    kGaps32};
// Two rows bear the name "Envelope Amount": row 6 in byte 7 with -115..115 and row 8 in byte 9
// with -100..100. A lookup has to go by row number, as the name is ambiguous. "LFO Phase" has a
// whole byte here, so its modulus is 256 and not the 64 of type 32: -18 is stored as 238 instead
// of 46.
const EffectTypeDef kEffectType33{33, kRows33};
// kRows34 matches kRows32 except for the waveform, which has one bit (0..1) instead of three
// (0..4) and leaves bits 2..1 of byte 10 without a row. Flag bit, watched rows and conditions are
// the same as for type 32. As 39 is the lowest value of "BPM", the flag can be set just at the
// bottom end of that row's range.
const EffectTypeDef kEffectType34{
    34,
    kRows34,
    TempoSyncFlag{b(16, 7), {6, 7}, {{b(14, 0), 1}, {b(15), 39}}}};
// The 22 rows and the flag together use all 128 bits of the parameter block, so no field can be
// widened or added unless another gives up bits. Several signed values of -50..50 have seven bits
// split over two bytes and the modulus 128: "Phaser Depth:Amt" at -50 is 78, with five of its bits
// in byte 7 and two in byte 8. The flag takes bit 7 of byte 16, the last bit left.
const EffectTypeDef kEffectType35{
    35,
    kRows35,
    TempoSyncFlag{b(16, 7), {5, 6}, {{b(14, 0), 1}, {b(15), 39}}},
    kGaps35};
// {11, 12} are row numbers, not array positions. Because row 6 is a gap, "BPM/MIDISync" (11) is at
// index 10 and "BPM" (12) at index 11; taken as indexes, the pair would mean "BPM" and "Base Note"
// and miss the switch. "LFO Depth" fills bits 7..1 of byte 14 above the switch: depth 100 with the
// switch on is 201, and the test still reads just bit 0.
const EffectTypeDef kEffectType36{
    36,
    kRows36,
    TempoSyncFlag{b(16, 7), {11, 12}, {{b(14, 0), 1}, {b(15), 39}}},
    kGaps36};
// Row n is the whole of byte n + 1, so the 11 rows fill bytes 1 to 11 and no byte is shared. The
// signed rows have the modulus 256: -100 is stored as 156. "Delay Time" runs to 190 and fits in
// one byte, so it lacks the last "true" that marks the delay times of type 28, whose range
// doesn't.
const EffectTypeDef kEffectType37{37, kRows37};
// Fifteen rows fill bytes 1 to 15 in row order, so byte 16 is the one place left for a further
// row. "Pitch Shift[1/2tone]" and its amount span just -24..24 but still take whole bytes, so
// their modulus is 256 and -24 is stored as 232. The finer -100..100 part is a row of its own,
// "Fine", in byte 5.
const EffectTypeDef kEffectType38{38, kRows38};
// The watched rows are 5 and 6, both before the gap at 9. With base note 7 and "Base Note: X" at
// 15 the lower seven bits of byte 16 are full, 127; turning the switch on while BPM is 39 adds the
// flag and makes 255, and turning it off brings back 127. Byte 14 has no row besides the switch,
// and byte 13 has none at all.
const EffectTypeDef kEffectType39{
    39,
    kRows39,
    TempoSyncFlag{b(16, 7), {5, 6}, {{b(14, 0), 1}, {b(15), 39}}},
    kGaps39};

}  // namespace velmoray

// Effect types 10 to 19: filters, exciter, sub oscillator, talking modulator,
// decimator, analog record, choruses and ensemble.
#include "effects/catalogue.h"

namespace velmoray {
namespace {
using namespace mfxrows;

// 10 "St. Random Filter" (index 13 is a gap)
const MFXParamDef kRows10[] = {
    {0, "LFO Waveform", b(10, 0), 0, 1, 0, "StepZod_Ran"},
    {1, "LFO Phase", b(12, 5, 0), -18, 18, 64, "LFOPhase"},
    {2, "LFO Frequency", b(2), 1, 230, 0, "Hz_0220"},
    {3, "LFO Frequency:Src", b(13, 4, 0), 0, 31, 0, "TEMPO"},
    {4, "LFO Frequency:Amt", b(3), -115, 115, 256, "AMT_20_20Hz"},
    {5, "LFO StepFreq", b(4), 1, 200, 0, "HZ0550"},
    {6, "LFO StepFreq:Amt", b(5), -100, 100, 256, "AMT_50_50Hz"},
    {7, "BPM/MIDISync", b(13, 5), 0, 1, 0, "OFFON"},
    {8, "BPM", b(14), 39, 240, 0, "MIDI_240"},
    {9, "Base Note", b(15, 2, 0), 0, 7, 0, "SyncBaseNote"},
    {10, "Base Note: X", b(16, 3, 0), 0, 15, 0, "+1"},
    {11, "Step Base Note", b(16, 7, 4), 0, 9, 0, "StepBaseNote"},
    {12, "Step Base Note: X", b(15, 7, 3), 0, 31, 0, "+1"},
    {14, "Manual", b(1), 0, 100, 0, "N"},
    {15, "Depth", b(10, 7, 1), 0, 100, 0, "N"},
    {16, "Depth:Src", b(11, 2, 0) + b(12, 7, 6), 0, 31, 0, "TEMPO"},
    {17, "Depth :Amt", b(6), -100, 100, 256, "N"},
    {18, "Resonance", b(7), 0, 100, 0, "N"},
    {19, "WL", b(8), -100, 100, 256, "-Wet~Wet"},
    {20, "WS", b(11, 7, 3), 0, 31, 0, ""},
    {21, "WA", b(9), -100, 100, 256, ""},
};

// 11 "St. Exciter/Enhncr"
const MFXParamDef kRows11[] = {
    {0, "Exciter Blend", b(1), -100, 100, 256, "N"},
    {1, "Exciter Blend:Src", b(12, 4, 0), 0, 31, 0, "TEMPO"},
    {2, "Exciter Blend:Amt", b(2), -100, 100, 256, "N"},
    {3, "Emphatic Point", b(3), 0, 70, 0, "N"},
    {4, "Emphatic Point:Src", b(11, 1, 0) + b(12, 7, 5), 0, 31, 0, "TEMPO"},
    {5, "Emphatic Point:Amt", b(4), -70, 70, 256, "N"},
    {6, "Enhancer Delay L", b(5), 0, 140, 0, "MS050"},
    {7, "Enhancer Delay R", b(6), 0, 140, 0, "MS050"},
    {8, "Enhancer Depth", b(10, 0) + b(11, 7, 2), 0, 100, 0, "N"},
    {9, "Enhancer Depth:Src", b(16, 4, 0), 0, 31, 0, "TEMPO"},
    {10, "Enhancer Depth:Amt", b(7), -100, 100, 256, "N"},
    {11, "EQ Trim", b(9, 6, 0), 0, 100, 0, "N"},
    {12, "Pre L EQ Gain", b(15, 3, 0) + b(16, 7, 5), -30, 30, 128, "1/2dB"},
    {13, "Pre H EQ Gain", b(14, 2, 0) + b(15, 7, 4), -30, 30, 128, "1/2dB"},
    {14, "WL", b(13, 1, 0) + b(14, 7, 3), 0, 100, 0, "D~W"},
    {15, "WS", b(13, 6, 2), 0, 31, 0, ""},
    {16, "WA", b(8), -100, 100, 256, ""},
};

// 12 "St. Sub Oscillator" (index 2 is a gap)
const MFXParamDef kRows12[] = {
    {0, "OSC Mode", b(1), 0, 1, 0, "NOTEFIX"},
    {1, "Note Interval", b(2), -48, 0, 256, "N"},
    {3, "Note Fine", b(4), -100, 100, 256, "N"},
    {4, "Fixed Frequency", b(5), 20, 160, 0, "HZ1080"},
    {5, "Fixed Frequency:Src", b(6), 0, 31, 0, "TEMPO"},
    {6, "Fixed Frequency:Amt", b(7), -80, 80, 256, "HZ8080"},
    {7, "Envelope Pre LPF", b(8), 1, 100, 0, "N"},
    {8, "Envelope Sens", b(9), 0, 100, 0, "N"},
    {9, "Envelope Shape", b(10), -100, 100, 256, "N"},
    {10, "WL", b(11), 0, 100, 0, "D~W"},
    {11, "WS", b(12), 0, 31, 0, ""},
    {12, "WA", b(13), -100, 100, 256, ""},
};

// 13 "Talking Modulator" (index 10 is a gap)
const MFXParamDef kRows13[] = {
    {0, "Sweep Mode", b(1, 0), 0, 1, 0, "Dmod_LFO"},
    {1, "Manual Voice Control", b(1, 7, 1), 0, 100, 0, "Bottom_Top"},
    {2, "Manual Voice Control:Src", b(2, 4, 0), 0, 31, 0, "TEMPO"},
    {3, "LFO Frequency", b(4), 1, 230, 0, "Hz_0220"},
    {4, "LFO Frequency:Src", b(5), 0, 31, 0, "TEMPO"},
    {5, "LFO Frequency:Amt", b(6), -115, 115, 256, "AMT_20_20Hz"},
    {6, "BPM/MIDISync", b(14, 0), 0, 1, 0, "OFFON"},
    {7, "BPM", b(15), 39, 240, 0, "MIDI_240"},
    {8, "Base Note", b(16, 2, 0), 0, 7, 0, "SyncBaseNote"},
    {9, "Base Note: X", b(16, 6, 3), 0, 15, 0, "+1"},
    {11, "Voice Top", b(2, 7, 5), 0, 4, 0, "AtoO"},
    {12, "Voice Center", b(3, 2, 0), 0, 4, 0, "AtoO"},
    {13, "Voice Bottom", b(3, 5, 3), 0, 4, 0, "AtoO"},
    {14, "Formant Shift", b(7), -100, 100, 256, "N"},
    {15, "Resonance", b(8), 0, 100, 0, "N"},
    {16, "WL", b(14, 7, 1), 0, 100, 0, "D~W"},
    {17, "WS", b(9), 0, 31, 0, ""},
    {18, "WA", b(10), -100, 100, 256, ""},
};
// Index 10 has no entry in kRows13, so MFXRowRefresh finds no row and asks for a gap key instead.
// With this key the change still goes to the row of index 10, taking the low part alone as its
// value and ignoring the high part. Without it the result would stay at Target::None.
const GapRowKey kGaps13[] = {{10, "RES5"}};

// 14 "Stereo Decimator"
const MFXParamDef kRows14[] = {
    {0, "Pre LPF", b(5, 0), 0, 1, 0, "OFFON"},
    {1, "Sampling Freq", b(11, 0) + b(12), 10, 480, 0, "KHZ1_48", true},
    {2, "Sampling Freq:Src", b(2, 4, 0), 0, 31, 0, "TEMPO"},
    {3, "Sampling Freq:Amt", b(13, 0) + b(14), -240, 240, 512, "KHZ_4848", true},
    {4, "High Damp", b(5, 7, 1), 0, 100, 0, " %"},
    {5, "Resolution", b(1, 2, 0) + b(2, 7, 5), 4, 24, 0, "N"},
    {6, "Output Level", b(6), 0, 100, 0, "N"},
    {7, "Output Level:Src", b(1, 7, 3), 0, 31, 0, "TEMPO"},
    {8, "Output Level:Amt", b(7), -100, 100, 256, "N"},
    {9, "WL", b(11, 7, 1), 0, 100, 0, "D~W"},
    {10, "WS", b(4, 4, 0), 0, 31, 0, ""},
    {11, "WA", b(8), -100, 100, 256, ""},
    {12, "LFO Frequency", b(9), 1, 230, 0, "Hz_0220"},
    {13, "LFO Frequency:Src", b(3, 1, 0) + b(4, 7, 5), 0, 31, 0, "TEMPO"},
    {14, "LFO Frequency:Amt", b(10), -115, 115, 256, "AMT_20_20Hz"},
    {15, "Depth", b(13, 7, 1), 0, 100, 0, "N"},
    {16, "Depth :Src", b(3, 6, 2), 0, 31, 0, "TEMPO"},
    {17, "Depth:Amt", b(16), -100, 100, 256, "N"},
};

// 15 "St. Analog Record"
const MFXParamDef kRows15[] = {
    {0, "Speed", b(2, 1, 0), 0, 2, 0, "SPRPM"},
    {1, "Flutter", b(1, 0) + b(2, 7, 2), 0, 100, 0, "N"},
    {2, "Noise Density", b(1, 7, 1), 0, 100, 0, "N"},
    {3, "Noise Tone", b(5, 6, 0), 0, 100, 0, "N"},
    {4, "Noise Level", b(6, 6, 0), 0, 100, 0, "N"},
    {5, "Noise Level:Src", b(4, 4, 0), 0, 31, 0, "TEMPO"},
    {6, "Noise Level:Amt", b(14), -100, 100, 256, "N"},
    {7, "Click Level", b(7, 6, 0), 0, 100, 0, "N"},
    {8, "Click Level:Src", b(3, 1, 0) + b(4, 7, 5), 0, 31, 0, "TEMPO"},
    {9, "Click Level:Amt", b(15), -100, 100, 256, "N"},
    {10, "EQ Trim", b(8, 6, 0), 0, 100, 0, "N"},
    {11, "Pre EQ Cutoff", b(9, 6, 0), 0, 97, 0, "KHZ30010"},
    {12, "Pre EQ Cutoff:Q", b(10, 6, 0), 0, 95, 0, "QQQQQ"},
    {13, "Pre EQ Cutoff:Gain", b(11, 6, 0), -36, 36, 128, "1/2dB"},
    {14, "WL", b(12, 6, 0), 0, 100, 0, "D~W"},
    {15, "WS", b(3, 6, 2), 0, 31, 0, ""},
    {16, "WA", b(16), -100, 100, 256, ""},
};

// 16 "St. Chorus" (index 9 is a gap)
const MFXParamDef kRows16[] = {
    {0, "LFO Waveform", b(13, 0), 0, 1, 0, "ZodSin"},
    {1, "LFO Phase", b(13, 6, 1), -18, 18, 64, "LFOPhase"},
    {2, "LFO Frequency", b(1), 1, 230, 0, "Hz_0220"},
    {3, "LFO Frequency:Src", b(12, 4, 0), 0, 31, 0, "TEMPO"},
    {4, "LFO Frequency:Amt", b(2), -115, 115, 256, "AMT_20_20Hz"},
    {5, "BPM/MIDISync", b(14, 0), 0, 1, 0, "OFFON"},
    {6, "BPM", b(15), 39, 240, 0, "MIDI_240"},
    {7, "Base Note", b(16, 2, 0), 0, 7, 0, "SyncBaseNote"},
    {8, "Base Note: X", b(16, 6, 3), 0, 15, 0, "+1"},
    {10, "L Pre Delay", b(3), 0, 140, 0, "MS050"},
    {11, "R Pre Delay", b(4), 0, 140, 0, "MS050"},
    {12, "Depth", b(5), 0, 100, 0, "N"},
    {13, "Depth :Src", b(11, 1, 0) + b(12, 7, 5), 0, 31, 0, "TEMPO"},
    {14, "Depth :Amt", b(6), -100, 100, 256, "N"},
    {15, "EQ Trim", b(14, 7, 1), 0, 100, 0, "N"},
    {16, "Pre L EQ Gain", b(11, 7, 2), -30, 30, 64, "1/2dB"},
    {17, "Pre H EQ Gain", b(7), -30, 30, 256, "1/2dB"},
    {18, "WL", b(8), -100, 100, 256, "-Wet~Wet"},
    {19, "WS", b(9), 0, 31, 0, ""},
    {20, "WA", b(10), -100, 100, 256, ""},
};
// Fills the hole between indexes 8 and 10 of kRows16. The row lookup comes first in MFXRowRefresh,
// so a real row added at index 9 would take over and this entry would no longer be reached.
const GapRowKey kGaps16[] = {{9, "RES4"}};

// 17 "St. Harmonic Chorus" (index 9 is a gap)
const MFXParamDef kRows17[] = {
    {0, "LFO Waveform", b(4, 0), 0, 1, 0, "ZodSin"},
    {1, "LFO Phase", b(4, 5, 1), -9, 9, 32, "LFOP"},
    {2, "LFO Frequency", b(9), 1, 230, 0, "Hz_0220"},
    {3, "LFO Frequency:Src", b(3, 2, 0) + b(4, 7, 6), 0, 25, 0, "TEMPO"},
    {4, "LFO Frequency:Amt", b(10), -115, 115, 256, "AMT_20_20Hz"},
    {5, "BPM/MIDISync", b(14, 0), 0, 1, 0, "OFFON"},
    {6, "BPM", b(15), 39, 240, 0, "MIDI_240"},
    {7, "Base Note", b(16, 2, 0), 0, 7, 0, "SyncBaseNote"},
    {8, "Base Note: X", b(16, 6, 3), 0, 15, 0, "+1"},
    {10, "Pre Delay", b(11), 0, 140, 0, "MS050"},
    {11, "Depth", b(2, 1, 0) + b(3, 7, 3), 0, 100, 0, "N"},
    {12, "Depth:Src", b(8, 4, 0), 0, 31, 0, "TEMPO"},
    {13, "Depth :Amt", b(12), -100, 100, 256, "N"},
    {14, "High/Low Split Point", b(1, 0) + b(2, 7, 2), 1, 100, 0, "N"},
    {15, "Feedback", b(13), -100, 100, 256, "N"},
    {16, "High Damp", b(1, 7, 1), 0, 100, 0, " %"},
    {17, "Low Level", b(7, 3, 0) + b(8, 7, 5), 0, 100, 0, "N"},
    {18, "High Level", b(6, 2, 0) + b(7, 7, 4), 0, 100, 0, "N"},
    {19, "WL", b(14, 7, 1), 0, 100, 0, "D~W"},
    {20, "WS", b(6, 7, 3), 0, 31, 0, ""},
    {21, "WA", b(5), -100, 100, 256, ""},
};
// Equal to kGaps16 in content, but gaps belong to one type's numbering: index 9 is an ordinary row
// in effect type 18. If the rows of one type are renumbered, only its own list should follow.
const GapRowKey kGaps17[] = {{9, "RES4"}};

// 18 "Multitap Cho/Dly"
const MFXParamDef kRows18[] = {
    {0, "LFO Frequency", b(13, 2, 0) + b(14, 7, 5), 1, 63, 0, "HZ0213"},
    {1, "Tap 1(000, 0)", b(15, 5, 0) + b(16, 7), 0, 127, 0, "0570_mS"},
    {2, "Tap 1 Depth", b(11, 1, 0) + b(12, 7, 5), 0, 30, 0, "N"},
    {3, "Tap 1 Level", b(9, 7, 3), 0, 30, 0, "N"},
    {4, "Tap 1 Pan", b(4, 7, 4), -6, 6, 16, "PAN6"},
    {5, "Tap 2(180, 0)", b(9, 2, 0) + b(10, 7, 4), 0, 127, 0, "0570_mS"},
    {6, "Tap 2 Depth", b(10, 3, 0) + b(11, 7), 0, 30, 0, "N"},
    {7, "Tap 2 Level", b(7, 1, 0) + b(8, 7, 5), 0, 30, 0, "N"},
    {8, "Tap 2 Pan", b(5, 7, 4), -6, 6, 16, "PAN6"},
    {9, "Tap 3(090, 0)", b(14, 4, 0) + b(15, 7, 6), 0, 127, 0, "0570_mS"},
    {10, "Tap 3 Depth", b(11, 6, 2), 0, 30, 0, "N"},
    {11, "Tap 3 Level", b(8, 4, 0), 0, 30, 0, "N"},
    {12, "Tap 3 Pan", b(5, 3, 0), -6, 6, 16, "PAN6"},
    {13, "Tap 4(270, 0)", b(16, 6, 0), 0, 127, 0, "0570_mS"},
    {14, "Tap 4Depth", b(12, 4, 0), 0, 30, 0, "N"},
    {15, "Tap 4 Level", b(13, 7, 3), 0, 30, 0, "N"},
    {16, "Tap 4 Pan", b(4, 3, 0), -6, 6, 16, "PAN6"},
    {17, "Tap 1 Feedback", b(1), -100, 100, 256, "N"},
    {18, "Tap 1 Feedback:Amt", b(2), -100, 100, 256, "N"},
    {19, "WL", b(6, 5, 0) + b(7, 7), 0, 100, 0, "D~W"},
    {20, "WS", b(7, 6, 2), 0, 31, 0, ""},
    {21, "WA", b(3), -100, 100, 256, ""},
};

// 19 "Ensemble"
const MFXParamDef kRows19[] = {
    {0, "Speed", b(1), 1, 100, 0, "N"},
    {1, "Speed :Src", b(2), 0, 31, 0, "TEMPO"},
    {2, "Speed :Amt", b(3), -100, 100, 256, "N"},
    {3, "Depth", b(4), 1, 63, 0, "N"},
    {4, "Depth :Src", b(5), 0, 31, 0, "TEMPO"},
    {5, "Depth :Amt", b(6), -100, 100, 256, "N"},
    {6, "Shimmer", b(7), 0, 100, 0, "N"},
    {7, "WL", b(8), 0, 100, 0, "D~W"},
    {8, "WS", b(9), 0, 31, 0, ""},
    {9, "WA", b(10), -100, 100, 256, ""},
};

}  // namespace

// The sync flag sits in bit 6 of byte 13 because byte 16 is full here: Base Note: X has its lower
// half and Step Base Note its upper half. The pairs repeat the fields of rows 7 and 8, the sync
// switch with 1 and BPM with 39. Index 13 has no row and no gap list is given, so a change of it
// shows nothing.
const EffectTypeDef kEffectType10{10, kRows10,
    TempoSyncFlag{b(13, 6), {7, 8}, {{b(13, 5), 1}, {b(14), 39}}}};
// Several fields run over a byte border. Enhancer Depth has one bit in byte 10 and six in byte 11,
// seven in all, enough for 0..100. The two EQ gains are also split into seven bits, which is why
// they carry 128 where the whole-byte signed rows carry 256.
const EffectTypeDef kEffectType11{11, kRows11};
// Each row sits in the byte one above its index, and byte 3, the place of the absent index 2, is
// used by no row. The rows after the gap keep their numbers, so closing it would shift every later
// index. Fixed Frequency goes up to 160, which a change message carries as 1 x 128 + 32.
const EffectTypeDef kEffectType12{12, kRows12};
// Three rows take part in the sync flag, since the sweep can also be driven by a source: Sweep
// Mode is paired with 1, which reads LFO in the Dmod_LFO list, next to the sync switch and BPM. In
// effect type 9 the LFO is value 2 of another list, so the pairs cannot be copied from one type to
// the other. kGaps13 comes last and gives index 10 its text.
const EffectTypeDef kEffectType13{13, kRows13,
    TempoSyncFlag{b(16, 7), {0, 6, 7}, {{b(1, 0), 1}, {b(14, 0), 1}, {b(15), 39}}}, kGaps13};
// Sampling Freq and its Amt need nine bits, as 480 and the span -240..240 do not fit in a byte;
// these are also the two rows with a closing true. Their ninth bit is bit 0 of bytes 11 and 13,
// whose other seven bits hold WL and Depth, so writing either side must keep the other. In change
// messages 480 is 3 x 128 + 96, and -240 arrives as high 126 and low 16: 16144 less 16384.
const EffectTypeDef kEffectType14{14, kRows14};
// Bytes 5 to 12 each hold one seven-bit row in bits 6 to 0, with bit 7 used by no row. Pre EQ
// Cutoff:Gain is the signed one among them and so carries 128, not 256. Speed has two bits for the
// three names of SPRPM, which leaves the stored value 3 outside both its range and the list.
const EffectTypeDef kEffectType15{15, kRows15};
// With no sweep mode to choose, the sync flag needs only two pairs, the switch in bit 0 of byte 14
// and BPM in byte 15. The two EQ gains share the range -30..30 but not the storage: the low one is
// squeezed into six bits, which just hold -32..31, and carries 64, while the high one has a whole
// byte and 256.
const EffectTypeDef kEffectType16{16, kRows16,
    TempoSyncFlag{b(16, 7), {5, 6}, {{b(14, 0), 1}, {b(15), 39}}}, kGaps16};
// The sync fields and the flag lie where effect type 16 has them, but most other rows do not, so
// the two layouts must not be mixed. Rows and flag together fill all 16 bytes, with no bit to
// spare. LFO Phase is narrower than in type 16, -9..9 in five bits with 32 against -18..18 in six
// bits with 64.
const EffectTypeDef kEffectType17{17, kRows17,
    TempoSyncFlag{b(16, 7), {5, 6}, {{b(14, 0), 1}, {b(15), 39}}}, kGaps17};
const EffectTypeDef kEffectType18{18, kRows18};
// The plain case: ten rows in bytes 1 to 10, each one above its index, with no shared bytes, gaps
// or sync flag. Speed and Depth start at 1, so a zeroed block would lie outside their ranges.
const EffectTypeDef kEffectType19{19, kRows19};

}  // namespace velmoray

// Rows 0..186 of the MOSS parameter table: pages 0..3.
// Columns of each line, in MossParDef order: caption; min, max; group, number;
// byte offset, bit position, bit count (0 = whole byte); kind; label left, top,
// width; value left, top, width; value colour or slider left; slider top, length.
// "Category" (row 5) is the program's category byte, whose high bits are not the
// category's: the row is its low 4 bits, so that nothing written through the
// table ever changes the rest of that byte.

#include "moss/moss_rows.h"

namespace velmoray::moss_rows {

// Constant data that ties each editable program parameter to its byte or bit field, its value
// range and its place on screen. Position is the row number, so inserting or dropping a line
// shifts all later rows; a shortfall still compiles, leaving zeroed rows at the end. Title and
// Group rows hold zeros for offset and bit count, which would read as all of byte 0, so kind must
// be checked before bytes are touched. Neighbours share bytes: in byte 102, Times 5, Base note 3
// and Sync. Switch 1 pack as 5 + 3*16 + 128 = 181. Signed ranges here always take whole bytes.
const std::array<MossParDef, 187> CommonRows{{
    {"Common Parameters", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 175, 0, 0, 0, 0, 0, 0},  // 0
    {"Voice Assign", 0, 2, 40, 3, 0, 2, 2, MossKind::Menu, 6, 21, 91, 111, 21, 100, MossValueColor, 0, 0},  // 1
    {"Key Priority", 0, 2, 40, 2, 0, 4, 2, MossKind::Menu, 279, 21, 58, 338, 21, 100, MossValueColor, 0, 0},  // 2
    {"Hold", 0, 1, 40, 1, 0, 7, 1, MossKind::Switch, 217, 21, 28, 246, 23, 23, 0, 0, 0},  // 3
    {"Bus Select", 0, 12, 40, 9, 1, 0, 0, MossKind::HSlider, 6, 40, 71, 111, 40, 36, 148, 40, 119},  // 4
    {"Category", 0, 15, 40, 0, 2, 0, 4, MossKind::Menu, 225, -30, 56, 275, -30, 120, MossValueColor, 0, 0},  // 5
    {"Scale Type", 0, 26, 40, 10, 3, 0, 0, MossKind::Menu, 6, 59, 100, 111, 59, 100, MossValueColor, 0, 0},  // 6
    {"Scale Key", 0, 11, 40, 11, 4, 0, 0, MossKind::HSlider, 221, 59, 50, 275, 59, 28, 304, 59, 108},  // 7
    {"Random Intensity", 0, 99, 40, 12, 5, 0, 0, MossKind::HSlider, 6, 78, 100, 111, 78, 28, 140, 78, 127},  // 8
    {"Sw 1 Assign", 0, 12, 40, 13, 6, 0, 6, MossKind::Menu, 464, 21, 71, 535, 21, 100, MossValueColor, 0, 0},  // 9
    {"Sw 1 Mode", 0, 1, 40, 17, 6, 6, 1, MossKind::HSlider, 464, 40, 71, 535, 40, 100, 637, 40, 60},  // 10
    {"Sw 1 Off/On", 0, 1, 40, 15, 6, 7, 1, MossKind::Switch, 641, 21, 69, 710, 23, 23, 0, 0, 0},  // 11
    {"Sw 2 Assign", 0, 12, 40, 14, 7, 0, 6, MossKind::Menu, 464, 59, 71, 535, 59, 100, MossValueColor, 0, 0},  // 12
    {"Sw 2 Mode", 0, 1, 40, 18, 7, 6, 1, MossKind::HSlider, 464, 78, 71, 535, 78, 100, 637, 78, 60},  // 13
    {"Sw 2 Off/On", 0, 1, 40, 16, 7, 7, 1, MossKind::Switch, 641, 59, 69, 710, 61, 23, 0, 0, 0},  // 14
    {"Knob 1 Assign Type", 0, 124, 40, 19, 8, 0, 7, MossKind::HSlider, 435, 97, 100, 535, 97, 100, 637, 97, 127},  // 15
    {"Realtime Controls", 0, 1, 40, 23, 8, 7, 1, MossKind::Switch, 636, 116, 89, 725, 118, 23, 0, 0, 0},  // 16
    {"Knob 2 Assign Type", 0, 124, 40, 20, 9, 0, 7, MossKind::HSlider, 435, 135, 100, 535, 135, 100, 637, 135, 127},  // 17
    {"Realtime Controls", 0, 1, 40, 24, 9, 7, 1, MossKind::Switch, 636, 154, 89, 725, 156, 23, 0, 0, 0},  // 18
    {"Knob 3 Assign Type", 0, 124, 40, 21, 10, 0, 0, MossKind::HSlider, 435, 173, 100, 535, 173, 100, 637, 173, 127},  // 19
    {"Knob 4 Assign Type", 0, 124, 40, 22, 11, 0, 0, MossKind::HSlider, 435, 192, 100, 535, 192, 100, 637, 192, 127},  // 20
    {"Retrigger Control", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 96, 224, 0, 0, 0, 0, 0, 0},  // 21
    {"Retrigger Cntr", 0, 41, 40, 4, 12, 0, 0, MossKind::Menu, 6, 116, 100, 111, 116, 100, MossValueColor, 0, 0},  // 22
    {"Threshold Vel", 1, 127, 40, 5, 13, 0, 0, MossKind::HSlider, 6, 135, 100, 111, 135, 28, 140, 135, 127},  // 23
    {"Unison", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 154, 224, 0, 0, 0, 0, 0, 0},  // 24
    {"Unison Type", 0, 3, 40, 6, 14, 0, 2, MossKind::HSlider, 6, 173, 100, 111, 173, 28, 140, 173, 127},  // 25
    {"Unison Mode", 0, 1, 40, 7, 14, 3, 1, MossKind::Menu, 6, 193, 100, 111, 193, 100, MossValueColor, 0, 0},  // 26
    {"Unison Detune", 0, 99, 40, 8, 15, 0, 0, MossKind::HSlider, 6, 213, 100, 111, 213, 28, 140, 213, 127},  // 27
    {"EG 1", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 8, 0, 60, 0, 0, 0, 0, 0, 0},  // 28
    {"ST", -99, 99, 54, 0, 16, 0, 0, MossKind::VSlider, 12, 84, 18, 7, 227, 24, 10, 100, 127},  // 29
    {"Attack", 0, 99, 54, 1, 17, 0, 0, MossKind::HSlider, 7, 247, 41, 48, 247, 22, 71, 246, 127},  // 30
    {"AL", -99, 99, 54, 2, 18, 0, 0, MossKind::VSlider, 53, 84, 18, 48, 227, 24, 51, 100, 127},  // 31
    {"Decay", 0, 99, 54, 3, 19, 0, 0, MossKind::HSlider, 7, 267, 41, 48, 267, 22, 71, 266, 127},  // 32
    {"BL", -99, 99, 54, 4, 20, 0, 0, MossKind::VSlider, 95, 84, 18, 90, 227, 24, 93, 100, 127},  // 33
    {"Slope", 0, 99, 54, 5, 21, 0, 0, MossKind::HSlider, 7, 287, 41, 48, 287, 22, 71, 286, 127},  // 34
    {"SU", -99, 99, 54, 6, 22, 0, 0, MossKind::VSlider, 136, 84, 18, 131, 227, 24, 134, 100, 127},  // 35
    {"Release", 0, 99, 54, 7, 23, 0, 0, MossKind::HSlider, 7, 307, 41, 48, 307, 22, 71, 306, 127},  // 36
    {"RL", -99, 99, 54, 8, 24, 0, 0, MossKind::VSlider, 178, 84, 18, 173, 227, 24, 176, 100, 127},  // 37
    {"Level AMS", 0, 41, 54, 9, 25, 0, 0, MossKind::Menu, 7, 327, 64, 71, 327, 100, MossValueColor, 0, 0},  // 38
    {"Intensity", -99, 99, 54, 10, 26, 0, 0, MossKind::HSlider, 7, 347, 41, 48, 347, 22, 71, 346, 127},  // 39
    {"Vel Cnt", -99, 99, 54, 11, 27, 0, 0, MossKind::HSlider, 7, 367, 41, 48, 367, 22, 71, 366, 127},  // 40
    {"Time AMS 1", 0, 41, 54, 12, 28, 0, 0, MossKind::Menu, 7, 387, 64, 71, 387, 100, MossValueColor, 0, 0},  // 41
    {"Intensity", -99, 99, 54, 13, 29, 0, 0, MossKind::HSlider, 7, 407, 41, 48, 407, 22, 71, 406, 127},  // 42
    {"Time AMS 2", 0, 41, 54, 14, 30, 0, 0, MossKind::Menu, 7, 427, 64, 71, 427, 100, MossValueColor, 0, 0},  // 43
    {"Att Int", -99, 99, 54, 15, 31, 0, 0, MossKind::HSlider, 7, 447, 41, 48, 447, 22, 71, 446, 127},  // 44
    {"Dec Int", -99, 99, 54, 16, 32, 0, 0, MossKind::HSlider, 7, 467, 41, 48, 467, 22, 71, 466, 127},  // 45
    {"Slp Int", -99, 99, 54, 17, 33, 0, 0, MossKind::HSlider, 7, 487, 41, 48, 487, 22, 71, 486, 127},  // 46
    {"Rel Int", -99, 99, 54, 18, 34, 0, 0, MossKind::HSlider, 7, 507, 41, 48, 507, 22, 71, 506, 127},  // 47
    {"EG 2", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 214, 0, 60, 0, 0, 0, 0, 0, 0},  // 48
    {"ST", -99, 99, 55, 0, 35, 0, 0, MossKind::VSlider, 214, 84, 18, 209, 227, 24, 212, 100, 127},  // 49
    {"Attack", 0, 99, 55, 1, 36, 0, 0, MossKind::HSlider, 210, 247, 41, 251, 247, 22, 274, 246, 127},  // 50
    {"AL", -99, 99, 55, 2, 37, 0, 0, MossKind::VSlider, 256, 84, 18, 251, 227, 24, 254, 100, 127},  // 51
    {"Decay", 0, 99, 55, 3, 38, 0, 0, MossKind::HSlider, 210, 267, 41, 251, 267, 22, 274, 266, 127},  // 52
    {"BL", -99, 99, 55, 4, 39, 0, 0, MossKind::VSlider, 296, 84, 18, 291, 227, 24, 294, 100, 127},  // 53
    {"Slope", 0, 99, 55, 5, 40, 0, 0, MossKind::HSlider, 210, 287, 41, 251, 287, 22, 274, 286, 127},  // 54
    {"SU", -99, 99, 55, 6, 41, 0, 0, MossKind::VSlider, 337, 84, 18, 332, 227, 24, 335, 100, 127},  // 55
    {"Release", 0, 99, 55, 7, 42, 0, 0, MossKind::HSlider, 210, 306, 41, 251, 306, 22, 274, 305, 127},  // 56
    {"RL", -99, 99, 55, 8, 43, 0, 0, MossKind::VSlider, 378, 84, 18, 373, 227, 24, 376, 100, 127},  // 57
    {"Level AMS", 0, 41, 55, 9, 44, 0, 0, MossKind::Menu, 210, 327, 64, 274, 327, 100, MossValueColor, 0, 0},  // 58
    {"Intensity", -99, 99, 55, 10, 45, 0, 0, MossKind::HSlider, 210, 347, 41, 251, 347, 22, 274, 346, 127},  // 59
    {"Vel Cnt", -99, 99, 55, 11, 46, 0, 0, MossKind::HSlider, 210, 367, 41, 251, 367, 22, 274, 366, 127},  // 60
    {"Time AMS 1", 0, 41, 55, 12, 47, 0, 0, MossKind::Menu, 210, 387, 64, 274, 387, 100, MossValueColor, 0, 0},  // 61
    {"Intensity", -99, 99, 55, 13, 48, 0, 0, MossKind::HSlider, 210, 407, 41, 251, 407, 22, 274, 406, 127},  // 62
    {"Time AMS 2", 0, 41, 55, 14, 49, 0, 0, MossKind::Menu, 210, 427, 64, 274, 427, 100, MossValueColor, 0, 0},  // 63
    {"Att Int", -99, 99, 55, 15, 50, 0, 0, MossKind::HSlider, 210, 447, 41, 251, 447, 22, 274, 446, 127},  // 64
    {"Dec Int", -99, 99, 55, 16, 51, 0, 0, MossKind::HSlider, 210, 467, 41, 251, 467, 22, 274, 466, 127},  // 65
    {"Slp Int", -99, 99, 55, 17, 52, 0, 0, MossKind::HSlider, 210, 487, 41, 251, 487, 22, 274, 486, 127},  // 66
    {"Rel Int", -99, 99, 55, 18, 53, 0, 0, MossKind::HSlider, 210, 507, 41, 251, 507, 22, 274, 506, 127},  // 67
    {"EG 3", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 415, 0, 60, 0, 0, 0, 0, 0, 0},  // 68
    {"ST", -99, 99, 56, 0, 54, 0, 0, MossKind::VSlider, 415, 84, 18, 410, 227, 24, 413, 100, 127},  // 69
    {"Attack", 0, 99, 56, 1, 55, 0, 0, MossKind::HSlider, 412, 247, 41, 453, 247, 22, 476, 246, 127},  // 70
    {"AL", -99, 99, 56, 2, 56, 0, 0, MossKind::VSlider, 456, 84, 18, 451, 227, 24, 454, 100, 127},  // 71
    {"Decay", 0, 99, 56, 3, 57, 0, 0, MossKind::HSlider, 412, 267, 41, 453, 267, 22, 476, 266, 127},  // 72
    {"BL", -99, 99, 56, 4, 58, 0, 0, MossKind::VSlider, 497, 84, 18, 492, 227, 24, 495, 100, 127},  // 73
    {"Slope", 0, 99, 56, 5, 59, 0, 0, MossKind::HSlider, 412, 287, 41, 453, 287, 22, 476, 286, 127},  // 74
    {"SU", -99, 99, 56, 6, 60, 0, 0, MossKind::VSlider, 538, 84, 18, 533, 227, 24, 536, 100, 127},  // 75
    {"Release", 0, 99, 56, 7, 61, 0, 0, MossKind::HSlider, 412, 307, 41, 453, 307, 22, 476, 306, 127},  // 76
    {"RL", -99, 99, 56, 8, 62, 0, 0, MossKind::VSlider, 579, 84, 18, 574, 227, 24, 577, 100, 127},  // 77
    {"Level AMS", 0, 41, 56, 9, 63, 0, 0, MossKind::Menu, 412, 327, 64, 476, 327, 100, MossValueColor, 0, 0},  // 78
    {"Intensity", -99, 99, 56, 10, 64, 0, 0, MossKind::HSlider, 412, 347, 41, 453, 347, 22, 476, 346, 127},  // 79
    {"Vel Cnt", -99, 99, 56, 11, 65, 0, 0, MossKind::HSlider, 412, 367, 41, 453, 367, 22, 476, 366, 127},  // 80
    {"Time AMS 1", 0, 41, 56, 12, 66, 0, 0, MossKind::Menu, 412, 387, 64, 476, 387, 100, MossValueColor, 0, 0},  // 81
    {"Intensity", -99, 99, 56, 13, 67, 0, 0, MossKind::HSlider, 412, 407, 41, 453, 407, 22, 476, 406, 127},  // 82
    {"Time AMS 2", 0, 41, 56, 14, 68, 0, 0, MossKind::Menu, 412, 427, 64, 476, 427, 100, MossValueColor, 0, 0},  // 83
    {"Att Int", -99, 99, 56, 15, 69, 0, 0, MossKind::HSlider, 412, 447, 41, 453, 447, 22, 476, 446, 127},  // 84
    {"Dec Int", -99, 99, 56, 16, 70, 0, 0, MossKind::HSlider, 412, 467, 41, 453, 467, 22, 476, 466, 127},  // 85
    {"Slp Int", -99, 99, 56, 17, 71, 0, 0, MossKind::HSlider, 412, 487, 41, 453, 487, 22, 476, 486, 127},  // 86
    {"Rel Int", -99, 99, 56, 18, 72, 0, 0, MossKind::HSlider, 412, 507, 41, 453, 507, 22, 476, 506, 127},  // 87
    {"EG 4", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 616, 0, 60, 0, 0, 0, 0, 0, 0},  // 88
    {"ST", -99, 99, 57, 0, 73, 0, 0, MossKind::VSlider, 616, 84, 18, 611, 227, 24, 614, 100, 127},  // 89
    {"Attack", 0, 99, 57, 1, 74, 0, 0, MossKind::HSlider, 612, 247, 41, 653, 247, 22, 676, 246, 127},  // 90
    {"AL", -99, 99, 57, 2, 75, 0, 0, MossKind::VSlider, 657, 84, 18, 652, 227, 24, 655, 100, 127},  // 91
    {"Decay", 0, 99, 57, 3, 76, 0, 0, MossKind::HSlider, 612, 267, 41, 653, 267, 22, 676, 266, 127},  // 92
    {"BL", -99, 99, 57, 4, 77, 0, 0, MossKind::VSlider, 698, 84, 18, 693, 227, 24, 696, 100, 127},  // 93
    {"Slope", 0, 99, 57, 5, 78, 0, 0, MossKind::HSlider, 612, 287, 41, 653, 287, 22, 676, 286, 127},  // 94
    {"SU", -99, 99, 57, 6, 79, 0, 0, MossKind::VSlider, 739, 84, 18, 734, 227, 24, 737, 100, 127},  // 95
    {"Release", 0, 99, 57, 7, 80, 0, 0, MossKind::HSlider, 612, 307, 41, 653, 307, 22, 676, 306, 127},  // 96
    {"RL", -99, 99, 57, 8, 81, 0, 0, MossKind::VSlider, 780, 84, 18, 775, 227, 24, 778, 100, 127},  // 97
    {"Level AMS", 0, 41, 57, 9, 82, 0, 0, MossKind::Menu, 612, 327, 64, 676, 327, 100, MossValueColor, 0, 0},  // 98
    {"Intensity", -99, 99, 57, 10, 83, 0, 0, MossKind::HSlider, 612, 347, 41, 653, 347, 22, 676, 346, 127},  // 99
    {"Vel Cnt", -99, 99, 57, 11, 84, 0, 0, MossKind::HSlider, 612, 367, 41, 653, 367, 22, 676, 366, 127},  // 100
    {"Time AMS 1", 0, 41, 57, 12, 85, 0, 0, MossKind::Menu, 612, 387, 64, 676, 387, 100, MossValueColor, 0, 0},  // 101
    {"Intensity", -99, 99, 57, 13, 86, 0, 0, MossKind::HSlider, 612, 407, 41, 653, 407, 22, 676, 406, 127},  // 102
    {"Time AMS 2", 0, 41, 57, 14, 87, 0, 0, MossKind::Menu, 612, 427, 64, 676, 427, 100, MossValueColor, 0, 0},  // 103
    {"Att Int", -99, 99, 57, 15, 88, 0, 0, MossKind::HSlider, 612, 447, 41, 653, 447, 22, 676, 446, 127},  // 104
    {"Dec Int", -99, 99, 57, 16, 89, 0, 0, MossKind::HSlider, 612, 467, 41, 653, 467, 22, 676, 466, 127},  // 105
    {"Slp Int", -99, 99, 57, 17, 90, 0, 0, MossKind::HSlider, 612, 487, 41, 653, 487, 22, 676, 486, 127},  // 106
    {"Rel Int", -99, 99, 57, 18, 91, 0, 0, MossKind::HSlider, 612, 507, 41, 653, 507, 22, 676, 506, 127},  // 107
    {"LFO 1", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 60, 0, 0, 0, 0, 0, 0},  // 108
    {"Waveform", 0, 17, 58, 0, 92, 0, 6, MossKind::Menu, 6, 19, 71, 85, 19, 111, MossValueColor, 0, 0},  // 109
    {"Key Sync.", 0, 2, 58, 1, 92, 6, 2, MossKind::HSlider, 6, 39, 71, 78, 39, 67, 147, 39, 50},  // 110
    {"Frequency", 0, 199, 58, 2, 93, 0, 0, MossKind::HSlider, 6, 59, 71, 78, 59, 22, 101, 59, 96},  // 111
    {"Frequen AMS 1", 0, 41, 58, 3, 94, 0, 0, MossKind::Menu, 6, 79, 71, 85, 79, 111, MossValueColor, 0, 0},  // 112
    {"Intensity", -99, 99, 58, 4, 95, 0, 0, MossKind::HSlider, 6, 99, 71, 78, 99, 22, 101, 99, 96},  // 113
    {"Frequen AMS 2", 0, 41, 58, 5, 96, 0, 0, MossKind::Menu, 6, 119, 71, 85, 119, 111, MossValueColor, 0, 0},  // 114
    {"Intensity", -99, 99, 58, 6, 97, 0, 0, MossKind::HSlider, 6, 139, 71, 78, 139, 22, 101, 139, 96},  // 115
    {"Fade In", 0, 99, 58, 7, 98, 0, 0, MossKind::HSlider, 6, 159, 71, 78, 159, 22, 101, 159, 96},  // 116
    {"Amplitude AMS", 0, 41, 58, 8, 99, 0, 0, MossKind::Menu, 6, 179, 71, 85, 179, 111, MossValueColor, 0, 0},  // 117
    {"Intensity", -99, 99, 58, 9, 100, 0, 0, MossKind::HSlider, 6, 199, 71, 78, 199, 22, 101, 199, 96},  // 118
    {"Offset", -50, 50, 58, 10, 101, 0, 0, MossKind::HSlider, 6, 219, 71, 78, 219, 22, 101, 219, 96},  // 119
    {"Midi/Tempo Sync.", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 36, 236, 140, 0, 0, 0, 0, 0, 0},  // 120
    {"Times", 0, 15, 58, 13, 102, 0, 4, MossKind::HSlider, 6, 253, 71, 78, 253, 22, 101, 253, 96},  // 121
    {"Base note", 0, 7, 58, 12, 102, 4, 3, MossKind::HSlider, 6, 273, 71, 78, 273, 22, 101, 273, 96},  // 122
    {"Sync. Switch", 0, 1, 58, 11, 102, 7, 1, MossKind::Switch, 6, 293, 71, 82, 295, 23, 0, 0, 0},  // 123
    {"LFO 2", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 208, 0, 60, 0, 0, 0, 0, 0, 0},  // 124
    {"Waveform", 0, 17, 59, 0, 103, 0, 6, MossKind::Menu, 208, 19, 71, 287, 19, 111, MossValueColor, 0, 0},  // 125
    {"Key Sync.", 0, 2, 59, 1, 103, 6, 2, MossKind::HSlider, 208, 39, 71, 280, 39, 67, 349, 39, 50},  // 126
    {"Frequency", 0, 199, 59, 2, 104, 0, 0, MossKind::HSlider, 208, 59, 71, 280, 59, 22, 303, 59, 96},  // 127
    {"Frequen AMS 1", 0, 41, 59, 3, 105, 0, 0, MossKind::Menu, 208, 79, 71, 287, 79, 111, MossValueColor, 0, 0},  // 128
    {"Intensity", -99, 99, 59, 4, 106, 0, 0, MossKind::HSlider, 208, 99, 71, 280, 99, 22, 303, 99, 96},  // 129
    {"Frequen AMS 2", 0, 41, 59, 5, 107, 0, 0, MossKind::Menu, 208, 119, 71, 287, 119, 111, MossValueColor, 0, 0},  // 130
    {"Intensity", -99, 99, 59, 6, 108, 0, 0, MossKind::HSlider, 208, 139, 71, 280, 139, 22, 303, 139, 96},  // 131
    {"Fade In", 0, 99, 59, 7, 109, 0, 0, MossKind::HSlider, 208, 159, 71, 280, 159, 22, 303, 159, 96},  // 132
    {"Amplitude AMS", 0, 41, 59, 8, 110, 0, 0, MossKind::Menu, 208, 179, 71, 287, 179, 111, MossValueColor, 0, 0},  // 133
    {"Intensity", -99, 99, 59, 9, 111, 0, 0, MossKind::HSlider, 208, 199, 71, 280, 199, 22, 303, 199, 96},  // 134
    {"Offset", -50, 50, 59, 10, 112, 0, 0, MossKind::HSlider, 208, 219, 71, 280, 219, 22, 303, 219, 96},  // 135
    {"Midi/Tempo Sync.", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 237, 236, 140, 0, 0, 0, 0, 0, 0},  // 136
    {"Times", 0, 15, 59, 13, 113, 0, 4, MossKind::HSlider, 208, 253, 71, 280, 253, 22, 303, 253, 96},  // 137
    {"Base note", 0, 7, 59, 12, 113, 4, 3, MossKind::HSlider, 208, 273, 71, 280, 273, 22, 303, 273, 96},  // 138
    {"Sync. Switch", 0, 1, 59, 11, 113, 7, 1, MossKind::Switch, 208, 293, 71, 284, 295, 23, 0, 0, 0},  // 139
    {"LFO 3", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 411, 0, 60, 0, 0, 0, 0, 0, 0},  // 140
    {"Waveform", 0, 17, 60, 0, 114, 0, 6, MossKind::Menu, 411, 19, 71, 490, 19, 111, MossValueColor, 0, 0},  // 141
    {"Key Sync.", 0, 2, 60, 1, 114, 6, 2, MossKind::HSlider, 411, 39, 71, 483, 39, 67, 552, 39, 50},  // 142
    {"Frequency", 0, 199, 60, 2, 115, 0, 0, MossKind::HSlider, 411, 59, 71, 483, 59, 22, 506, 59, 96},  // 143
    {"Frequen AMS 1", 0, 41, 60, 3, 116, 0, 0, MossKind::Menu, 411, 79, 71, 490, 79, 111, MossValueColor, 0, 0},  // 144
    {"Intensity", -99, 99, 60, 4, 117, 0, 0, MossKind::HSlider, 411, 99, 71, 483, 99, 22, 506, 99, 96},  // 145
    {"Frequen AMS 2", 0, 41, 60, 5, 118, 0, 0, MossKind::Menu, 411, 119, 71, 490, 119, 111, MossValueColor, 0, 0},  // 146
    {"Intensity", -99, 99, 60, 6, 119, 0, 0, MossKind::HSlider, 412, 139, 71, 484, 139, 22, 507, 139, 96},  // 147
    {"Fade In", 0, 99, 60, 7, 120, 0, 0, MossKind::HSlider, 411, 159, 71, 483, 159, 22, 506, 159, 96},  // 148
    {"Amplitude AMS", 0, 41, 60, 8, 121, 0, 0, MossKind::Menu, 411, 179, 71, 490, 179, 111, MossValueColor, 0, 0},  // 149
    {"Intensity", -99, 99, 60, 9, 122, 0, 0, MossKind::HSlider, 411, 199, 71, 483, 199, 22, 506, 199, 96},  // 150
    {"Offset", -50, 50, 60, 10, 123, 0, 0, MossKind::HSlider, 411, 219, 71, 483, 219, 22, 506, 219, 96},  // 151
    {"Midi/Tempo Sync.", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 439, 236, 140, 0, 0, 0, 0, 0, 0},  // 152
    {"Times", 0, 15, 60, 13, 124, 0, 4, MossKind::HSlider, 411, 253, 71, 483, 253, 22, 506, 253, 96},  // 153
    {"Base Note", 0, 7, 60, 12, 124, 4, 3, MossKind::HSlider, 411, 273, 71, 483, 273, 22, 506, 273, 96},  // 154
    {"Sync. Switch", 0, 1, 60, 11, 124, 7, 1, MossKind::Switch, 411, 293, 71, 487, 295, 23, 0, 0, 0},  // 155
    {"LFO 4", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 615, 0, 60, 0, 0, 0, 0, 0, 0},  // 156
    {"Waveform", 0, 17, 61, 0, 125, 0, 6, MossKind::Menu, 615, 19, 71, 694, 19, 111, MossValueColor, 0, 0},  // 157
    {"Key Sync.", 0, 2, 61, 1, 125, 6, 2, MossKind::HSlider, 615, 39, 71, 687, 39, 67, 756, 39, 50},  // 158
    {"Frequency", 0, 199, 61, 2, 126, 0, 0, MossKind::HSlider, 615, 59, 71, 687, 59, 22, 710, 59, 96},  // 159
    {"Frequen AMS 1", 0, 41, 61, 3, 127, 0, 0, MossKind::Menu, 615, 79, 71, 694, 79, 111, MossValueColor, 0, 0},  // 160
    {"Intensity", -99, 99, 61, 4, 128, 0, 0, MossKind::HSlider, 615, 99, 71, 687, 99, 22, 710, 99, 96},  // 161
    {"Frequen AMS 2", 0, 41, 61, 5, 129, 0, 0, MossKind::Menu, 615, 119, 71, 694, 119, 111, MossValueColor, 0, 0},  // 162
    {"Intensity", -99, 99, 61, 6, 130, 0, 0, MossKind::HSlider, 615, 139, 71, 687, 139, 22, 710, 139, 96},  // 163
    {"Fade In", 0, 99, 61, 7, 131, 0, 0, MossKind::HSlider, 615, 159, 71, 687, 159, 22, 710, 159, 96},  // 164
    {"Amplitude AMS", 0, 41, 61, 8, 132, 0, 0, MossKind::Menu, 615, 179, 71, 694, 179, 111, MossValueColor, 0, 0},  // 165
    {"Intensity", -99, 99, 61, 9, 133, 0, 0, MossKind::HSlider, 615, 199, 71, 687, 199, 22, 710, 199, 96},  // 166
    {"Offset", -50, 50, 61, 10, 134, 0, 0, MossKind::HSlider, 615, 219, 71, 687, 219, 22, 710, 219, 96},  // 167
    {"Midi/Tempo Sync.", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 642, 236, 140, 0, 0, 0, 0, 0, 0},  // 168
    {"Times", 0, 15, 61, 13, 135, 0, 4, MossKind::HSlider, 615, 253, 71, 687, 253, 22, 710, 253, 96},  // 169
    {"Base note", 0, 7, 61, 12, 135, 4, 3, MossKind::HSlider, 615, 273, 71, 687, 273, 22, 710, 273, 96},  // 170
    {"Sync. Switch", 0, 1, 61, 11, 135, 7, 1, MossKind::Switch, 615, 293, 71, 691, 295, 23, 0, 0, 0},  // 171
    {"Pitch", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 60, 0, 0, 0, 0, 0, 0},  // 172
    {"OSC Common Pitch Modulation", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 173
    {"Js(+X) Intensity", -60, 24, 41, 4, 136, 0, 0, MossKind::HSlider, 6, 36, 100, 111, 36, 28, 140, 36, 127},  // 174
    {"Js(-X) Intensity", -60, 24, 41, 5, 137, 0, 0, MossKind::HSlider, 6, 56, 100, 111, 56, 28, 140, 56, 127},  // 175
    {"Pitch Bend Step", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 176
    {"Js(+X)", 0, 15, 41, 6, 138, 0, 4, MossKind::HSlider, 278, 36, 100, 383, 36, 28, 412, 36, 127},  // 177
    {"Js(-X)", 0, 15, 41, 7, 138, 4, 4, MossKind::HSlider, 278, 56, 100, 383, 56, 28, 412, 56, 127},  // 178
    {"Common pitch AMS", 0, 41, 41, 2, 139, 0, 0, MossKind::Menu, 278, 76, 115, 383, 76, 100, MossValueColor, 0, 0},  // 179
    {"Intensity", -99, 99, 41, 3, 140, 0, 0, MossKind::HSlider, 278, 96, 100, 383, 96, 28, 412, 96, 127},  // 180
    {"Portamento", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 549, 19, 200, 0, 0, 0, 0, 0, 0},  // 181
    {"Enable Sw", 0, 1, 41, 8, 141, 0, 1, MossKind::Switch, 549, 36, 70, 625, 38, 23, 0, 0, 0},  // 182
    {"Fingered Mode Sw", 0, 1, 41, 9, 141, 1, 1, MossKind::Switch, 651, 36, 70, 727, 38, 23, 0, 0, 0},  // 183
    {"Port. Time", 0, 99, 41, 10, 142, 0, 0, MossKind::HSlider, 550, 56, 100, 649, 56, 28, 678, 56, 127},  // 184
    {"Time AMS", 0, 41, 41, 11, 143, 0, 0, MossKind::Menu, 550, 76, 100, 649, 76, 100, MossValueColor, 0, 0},  // 185
    {"Intensity", -99, 99, 41, 12, 144, 0, 0, MossKind::HSlider, 550, 96, 100, 649, 96, 28, 678, 96, 127},  // 186
}};

}  // namespace velmoray::moss_rows

// The thirteen oscillator model pages (rows 400.. of the MOSS parameter table).
// Columns of each line, in MossParDef order: caption; min, max; group, number;
// byte offset from the model base, bit position, bit count (0 = whole byte);
// kind; label left, top, width; value left, top, width; value colour or slider
// left; slider top, length. The trailing comment is the row the line fills.

#include "moss/moss_table.h"

namespace velmoray {

namespace {

// Group 62 holds 22 parameters per oscillator, numbers 0 to 21, and each byte offset equals its
// number. OSC 2 continues the numbering at 22: number 25 becomes 25 - 22 = 3, finds Triangle Level
// at index 5, so row 405, and lands 3 bytes past the OSC 2 base. The index counts the title and
// group headings, so inserting or removing a heading shifts the row numbers of what follows it.
// The page table's 25 further rows are these 22 parameters plus three headings, and its height of
// 270 is the lowest row's top, 239, plus 31.
const MossParDef ModelType0[] = {
    {"0: Standard", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Wave", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Wave", 0, 1, 62, 0, 0, 0, 0, MossKind::Menu, 6, 39, 100, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Wave Edge", 0, 99, 62, 1, 1, 0, 0, MossKind::HSlider, 6, 59, 100, 111, 59, 28, 140, 59, 127},  // 403
    {"Level", 0, 99, 62, 2, 2, 0, 0, MossKind::HSlider, 6, 79, 100, 111, 79, 28, 140, 79, 127},  // 404
    {"Triangle Level", 0, 99, 62, 3, 3, 0, 0, MossKind::HSlider, 6, 99, 100, 111, 99, 28, 140, 99, 127},  // 405
    {"Sine Level", 0, 99, 62, 4, 4, 0, 0, MossKind::HSlider, 6, 119, 100, 111, 119, 28, 140, 119, 127},  // 406
    {"Phase Shift", -99, 99, 62, 5, 5, 0, 0, MossKind::HSlider, 6, 139, 100, 111, 139, 28, 140, 139, 127},  // 407
    {"Waveform", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 279, 19, 200, 0, 0, 0, 0, 0, 0},  // 408
    {"Waveform", -99, 99, 62, 6, 6, 0, 0, MossKind::HSlider, 278, 39, 100, 383, 39, 28, 412, 39, 127},  // 409
    {"Mod. LFO", 0, 3, 62, 7, 7, 0, 0, MossKind::Menu, 278, 59, 100, 383, 59, 100, MossValueColor, 0, 0},  // 410
    {"Intensity", -99, 99, 62, 8, 8, 0, 0, MossKind::HSlider, 278, 79, 100, 383, 79, 28, 412, 79, 127},  // 411
    {"AMS", 0, 41, 62, 9, 9, 0, 0, MossKind::Menu, 278, 99, 100, 383, 99, 100, MossValueColor, 0, 0},  // 412
    {"Intensity", -99, 99, 62, 10, 10, 0, 0, MossKind::HSlider, 278, 119, 100, 383, 119, 28, 412, 119, 127},  // 413
    {"Wave Shape", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 414
    {"Input Level", 0, 99, 62, 11, 11, 0, 0, MossKind::HSlider, 550, 39, 100, 649, 39, 28, 678, 39, 127},  // 415
    {"Input Level AMS", 0, 41, 62, 12, 12, 0, 0, MossKind::Menu, 550, 59, 100, 649, 59, 100, MossValueColor, 0, 0},  // 416
    {"Intensity", -99, 99, 62, 13, 13, 0, 0, MossKind::HSlider, 550, 79, 100, 649, 79, 28, 678, 79, 127},  // 417
    {"Offset", -99, 99, 62, 14, 14, 0, 0, MossKind::HSlider, 550, 99, 100, 649, 99, 28, 678, 99, 127},  // 418
    {"Type", 0, 1, 62, 15, 15, 0, 0, MossKind::Menu, 550, 119, 100, 649, 119, 100, MossValueColor, 0, 0},  // 419
    {"Shape", 0, 99, 62, 16, 16, 0, 0, MossKind::HSlider, 550, 139, 100, 649, 139, 28, 678, 139, 127},  // 420
    {"Shape AMS", 0, 41, 62, 17, 17, 0, 0, MossKind::Menu, 550, 159, 100, 649, 159, 100, MossValueColor, 0, 0},  // 421
    {"Intensity", -99, 99, 62, 18, 18, 0, 0, MossKind::HSlider, 550, 179, 100, 649, 179, 28, 678, 179, 127},  // 422
    {"Balance", 0, 99, 62, 19, 19, 0, 0, MossKind::HSlider, 550, 199, 100, 649, 199, 28, 678, 199, 127},  // 423
    {"Balance AMS", 0, 41, 62, 20, 20, 0, 0, MossKind::Menu, 550, 219, 100, 649, 219, 100, MossValueColor, 0, 0},  // 424
    {"Intensity", -99, 99, 62, 21, 21, 0, 0, MossKind::HSlider, 550, 239, 100, 649, 239, 28, 678, 239, 127},  // 425
};

// Group 63 has 14 parameters per oscillator, so OSC 2 uses numbers 14 to 27; number 20 becomes 6,
// the Feedback slider in row 409. The rows named Intensity run from -99 to 99 in a whole byte: -99
// is stored as 157 and, being above the maximum of 99, is read back as 157 - 256 = -99. That works
// because the negatives take 157 to 255 and do not meet 0 to 99. The maximum is therefore part of
// the encoding, not just a slider limit, and changing it changes how stored bytes are read.
const MossParDef ModelType1[] = {
    {"1: Comb Filter", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Input", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Input Wave", 0, 5, 63, 0, 0, 0, 0, MossKind::Menu, 6, 39, 100, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Input Wave Level", 0, 99, 63, 1, 1, 0, 0, MossKind::HSlider, 6, 59, 100, 111, 59, 28, 140, 59, 127},  // 403
    {"Noise Level", 0, 99, 63, 2, 2, 0, 0, MossKind::HSlider, 6, 79, 100, 111, 79, 28, 140, 79, 127},  // 404
    {"Pulse Width", 0, 99, 63, 3, 3, 0, 0, MossKind::HSlider, 6, 99, 100, 111, 99, 28, 140, 99, 127},  // 405
    {"Input Level AMS", 0, 41, 63, 4, 4, 0, 0, MossKind::Menu, 6, 119, 100, 111, 119, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 63, 5, 5, 0, 0, MossKind::HSlider, 6, 139, 100, 111, 139, 28, 140, 139, 127},  // 407
    {"Feedback", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 408
    {"Feedback", 0, 99, 63, 6, 6, 0, 0, MossKind::HSlider, 278, 39, 100, 383, 39, 28, 412, 39, 127},  // 409
    {"AMS 1", 0, 41, 63, 7, 7, 0, 0, MossKind::Menu, 278, 59, 100, 383, 59, 100, MossValueColor, 0, 0},  // 410
    {"Intensity", -99, 99, 63, 8, 8, 0, 0, MossKind::HSlider, 278, 79, 100, 383, 79, 28, 412, 79, 127},  // 411
    {"AMS 2", 0, 41, 63, 9, 9, 0, 0, MossKind::Menu, 278, 99, 100, 383, 99, 100, MossValueColor, 0, 0},  // 412
    {"Intensity", -99, 99, 63, 10, 10, 0, 0, MossKind::HSlider, 278, 119, 100, 383, 119, 28, 412, 119, 127},  // 413
    {"High Damp", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 414
    {"High Damp", 0, 99, 63, 11, 11, 0, 0, MossKind::HSlider, 550, 39, 100, 649, 39, 28, 678, 39, 127},  // 415
    {"AMS", 0, 41, 63, 12, 12, 0, 0, MossKind::Menu, 550, 59, 100, 649, 59, 100, MossValueColor, 0, 0},  // 416
    {"Intensity", -99, 99, 63, 13, 13, 0, 0, MossKind::HSlider, 550, 79, 100, 649, 79, 28, 678, 79, 127},  // 417
};

// Carrier and modulator split group 64 into numbers 0 to 12 and 13 to 24, which gives 25 per
// oscillator and puts OSC 2 at 25 to 49. Several captions occur twice, such as Wave and Wave
// Level, so a parameter is found by its number: 0 is the carrier's Wave with four choices, 19 the
// modulator's with eight. Frequency Fine keeps -50 to 50, so -50 is stored as 206. Wave Shape Type
// has just two values and gets a slider length of 71 instead of 127. The left column reaches top
// 279, which sets the page height of 310.
const MossParDef ModelType2[] = {
    {"2: VPM", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Carrier", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Wave", 0, 3, 64, 0, 0, 0, 0, MossKind::Menu, 6, 39, 100, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Wave Level", 0, 99, 64, 1, 1, 0, 0, MossKind::HSlider, 6, 59, 100, 111, 59, 28, 140, 59, 127},  // 403
    {"Level AMS 1", 0, 41, 64, 2, 2, 0, 0, MossKind::Menu, 6, 79, 100, 111, 79, 100, MossValueColor, 0, 0},  // 404
    {"Intensity", -99, 99, 64, 3, 3, 0, 0, MossKind::HSlider, 6, 99, 100, 111, 99, 28, 140, 99, 127},  // 405
    {"Level AMS 2", 0, 41, 64, 4, 4, 0, 0, MossKind::Menu, 6, 119, 100, 111, 119, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 64, 5, 5, 0, 0, MossKind::HSlider, 6, 139, 100, 111, 139, 28, 140, 139, 127},  // 407
    {"Wave Shape", 0, 99, 64, 6, 6, 0, 0, MossKind::HSlider, 6, 159, 100, 111, 159, 28, 140, 159, 127},  // 408
    {"Shape AMS 1", 0, 41, 64, 7, 7, 0, 0, MossKind::Menu, 6, 179, 100, 111, 179, 100, MossValueColor, 0, 0},  // 409
    {"Intensity", -99, 99, 64, 8, 8, 0, 0, MossKind::HSlider, 6, 199, 100, 111, 199, 28, 140, 199, 127},  // 410
    {"Shape AMS 2", 0, 41, 64, 9, 9, 0, 0, MossKind::Menu, 6, 219, 100, 111, 219, 100, MossValueColor, 0, 0},  // 411
    {"Intensity", -99, 99, 64, 10, 10, 0, 0, MossKind::HSlider, 6, 239, 100, 111, 239, 28, 140, 239, 127},  // 412
    {"Wave Shape Type", 0, 1, 64, 11, 11, 0, 0, MossKind::HSlider, 6, 259, 100, 111, 259, 28, 140, 259, 71},  // 413
    {"Feedback", 0, 99, 64, 12, 12, 0, 0, MossKind::HSlider, 6, 279, 100, 111, 279, 28, 140, 279, 127},  // 414
    {"Modulator", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 415
    {"Frequency Coarse", 0, 16, 64, 13, 13, 0, 0, MossKind::HSlider, 278, 39, 100, 383, 39, 28, 412, 39, 127},  // 416
    {"Frequency Fine", -50, 50, 64, 14, 14, 0, 0, MossKind::HSlider, 278, 59, 100, 383, 59, 28, 412, 59, 127},  // 417
    {"Frequency AMS 1", 0, 41, 64, 15, 15, 0, 0, MossKind::Menu, 278, 79, 100, 383, 79, 100, MossValueColor, 0, 0},  // 418
    {"Intensity", -99, 99, 64, 16, 16, 0, 0, MossKind::HSlider, 278, 99, 100, 383, 99, 28, 412, 99, 127},  // 419
    {"Frequency AMS 2", 0, 41, 64, 17, 17, 0, 0, MossKind::Menu, 278, 119, 100, 383, 119, 100, MossValueColor, 0, 0},  // 420
    {"Intensity", -99, 99, 64, 18, 18, 0, 0, MossKind::HSlider, 278, 139, 100, 383, 139, 28, 412, 139, 127},  // 421
    {"Wave", 0, 7, 64, 19, 19, 0, 0, MossKind::Menu, 278, 159, 100, 383, 159, 100, MossValueColor, 0, 0},  // 422
    {"Wave Level", 0, 99, 64, 20, 20, 0, 0, MossKind::HSlider, 278, 179, 100, 383, 179, 28, 412, 179, 127},  // 423
    {"Level AMS 1", 0, 41, 64, 21, 21, 0, 0, MossKind::Menu, 278, 199, 100, 383, 199, 100, MossValueColor, 0, 0},  // 424
    {"Intensity", -99, 99, 64, 22, 22, 0, 0, MossKind::HSlider, 278, 219, 100, 383, 219, 28, 412, 219, 127},  // 425
    {"Level AMS 2", 0, 41, 64, 23, 23, 0, 0, MossKind::Menu, 278, 239, 100, 383, 239, 100, MossValueColor, 0, 0},  // 426
    {"Intensity", -99, 99, 64, 24, 24, 0, 0, MossKind::HSlider, 278, 259, 100, 383, 259, 28, 412, 259, 127},  // 427
};

// Row order and number order differ here, which is why ModelIndex searches for the number instead
// of using it as an index. Numbers 30 and 31 fill rows 409 and 410, ahead of number 6 in row 412.
// The four filters take six numbers each, filter n starting at 6 * n: the Level of BPF 3 is 6 * 3
// + 5 = 23, row 431. With 32 parameters per oscillator, OSC 2 uses 32 to 63, and number 62 becomes
// 30, row 409. This is the longest page, and its last row, 438, is the highest that
// MossModelRecord can return.
const MossParDef ModelType3[] = {
    {"3: Resonance", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Input", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Input Wave", 0, 4, 65, 0, 0, 0, 0, MossKind::Menu, 6, 39, 100, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Input Wave Level", 0, 99, 65, 1, 1, 0, 0, MossKind::HSlider, 6, 59, 100, 111, 59, 28, 140, 59, 127},  // 403
    {"Level AMS 1", 0, 41, 65, 2, 2, 0, 0, MossKind::Menu, 6, 79, 100, 111, 79, 100, MossValueColor, 0, 0},  // 404
    {"Intensity", -99, 99, 65, 3, 3, 0, 0, MossKind::HSlider, 6, 99, 100, 111, 99, 28, 140, 99, 127},  // 405
    {"Level AMS 2", 0, 41, 65, 4, 4, 0, 0, MossKind::Menu, 6, 119, 100, 111, 119, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 65, 5, 5, 0, 0, MossKind::HSlider, 6, 139, 100, 111, 139, 28, 140, 139, 127},  // 407
    {"Resonance modulation", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 159, 200, 0, 0, 0, 0, 0, 0},  // 408
    {"AMS", 0, 41, 65, 30, 30, 0, 0, MossKind::Menu, 6, 179, 100, 111, 179, 100, MossValueColor, 0, 0},  // 409
    {"Intensity", -99, 99, 65, 31, 31, 0, 0, MossKind::HSlider, 6, 199, 100, 111, 199, 28, 140, 199, 127},  // 410
    {"BPF 1", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 411
    {"Resonance", 0, 99, 65, 6, 6, 0, 0, MossKind::HSlider, 278, 39, 100, 383, 39, 28, 412, 39, 127},  // 412
    {"Frequency Coarse", 0, 15, 65, 7, 7, 0, 0, MossKind::HSlider, 278, 59, 100, 383, 59, 28, 412, 59, 127},  // 413
    {"Frequency AMS", 0, 41, 65, 8, 8, 0, 0, MossKind::Menu, 278, 79, 100, 383, 79, 100, MossValueColor, 0, 0},  // 414
    {"Intensity", -15, 15, 65, 9, 9, 0, 0, MossKind::HSlider, 278, 99, 100, 383, 99, 28, 412, 99, 127},  // 415
    {"Frequency Fine", -99, 99, 65, 10, 10, 0, 0, MossKind::HSlider, 278, 119, 100, 383, 119, 28, 412, 119, 127},  // 416
    {"Level", 0, 99, 65, 11, 11, 0, 0, MossKind::HSlider, 278, 139, 100, 383, 139, 28, 412, 139, 127},  // 417
    {"BPF 2", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 159, 200, 0, 0, 0, 0, 0, 0},  // 418
    {"Resonance", 0, 99, 65, 12, 12, 0, 0, MossKind::HSlider, 278, 179, 100, 383, 179, 28, 412, 179, 127},  // 419
    {"Frequency Coarse", 0, 15, 65, 13, 13, 0, 0, MossKind::HSlider, 278, 199, 100, 383, 199, 28, 412, 199, 127},  // 420
    {"Frequency AMS", 0, 41, 65, 14, 14, 0, 0, MossKind::Menu, 278, 219, 100, 383, 219, 100, MossValueColor, 0, 0},  // 421
    {"Intensity", -15, 15, 65, 15, 15, 0, 0, MossKind::HSlider, 278, 239, 100, 383, 239, 28, 412, 239, 127},  // 422
    {"Frequency Fine", -99, 99, 65, 16, 16, 0, 0, MossKind::HSlider, 278, 259, 100, 383, 259, 28, 412, 259, 127},  // 423
    {"Level", 0, 99, 65, 17, 17, 0, 0, MossKind::HSlider, 278, 279, 100, 383, 279, 28, 412, 279, 127},  // 424
    {"BPF 3", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 425
    {"Resonance", 0, 99, 65, 18, 18, 0, 0, MossKind::HSlider, 550, 39, 100, 649, 39, 28, 678, 39, 127},  // 426
    {"Frequency Coarse", 0, 15, 65, 19, 19, 0, 0, MossKind::HSlider, 550, 59, 100, 649, 59, 28, 678, 59, 127},  // 427
    {"Frequency AMS", 0, 41, 65, 20, 20, 0, 0, MossKind::Menu, 550, 79, 100, 649, 79, 100, MossValueColor, 0, 0},  // 428
    {"Intensity", -15, 15, 65, 21, 21, 0, 0, MossKind::HSlider, 550, 99, 100, 649, 99, 28, 678, 99, 127},  // 429
    {"Frequency Fine", -99, 99, 65, 22, 22, 0, 0, MossKind::HSlider, 550, 119, 100, 649, 119, 28, 678, 119, 127},  // 430
    {"Level", 0, 99, 65, 23, 23, 0, 0, MossKind::HSlider, 550, 139, 100, 649, 139, 28, 678, 139, 127},  // 431
    {"BPF 4", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 159, 200, 0, 0, 0, 0, 0, 0},  // 432
    {"Resonance", 0, 99, 65, 24, 24, 0, 0, MossKind::HSlider, 550, 179, 100, 649, 179, 28, 678, 179, 127},  // 433
    {"Frequency Coarse", 0, 15, 65, 25, 25, 0, 0, MossKind::HSlider, 550, 199, 100, 649, 199, 28, 678, 199, 127},  // 434
    {"Frequency AMS", 0, 41, 65, 26, 26, 0, 0, MossKind::Menu, 550, 219, 100, 649, 219, 100, MossValueColor, 0, 0},  // 435
    {"Intensity", -15, 15, 65, 27, 27, 0, 0, MossKind::HSlider, 550, 239, 100, 649, 239, 28, 678, 239, 127},  // 436
    {"Frequency Fine", -99, 99, 65, 28, 28, 0, 0, MossKind::HSlider, 550, 259, 100, 649, 259, 28, 678, 259, 127},  // 437
    {"Level", 0, 99, 65, 29, 29, 0, 0, MossKind::HSlider, 550, 279, 100, 649, 279, 28, 678, 279, 127},  // 438
};

// Group 66 has nine parameters per oscillator, numbers 0 to 8 for OSC 1 and 9 to 17 for OSC 2.
// Number 16 becomes 7, the two-valued Type in row 410, and is written 7 bytes past the OSC 2 base.
// Each AMS menu is followed by its own Intensity: numbers 3 and 4, then 5 and 6. The count of 9 in
// the page table has to agree with the rows here; were it 8, number 8 would be taken as number 0
// of OSC 2, and a Wave Edge change for OSC 1 would overwrite the other oscillator's input wave.
const MossParDef ModelType4[] = {
    {"4: Ring Modulation", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Wave", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Input wave", 0, 4, 66, 0, 0, 0, 0, MossKind::Menu, 6, 39, 100, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Carrier wave", 0, 3, 66, 1, 1, 0, 0, MossKind::Menu, 6, 59, 100, 111, 59, 100, MossValueColor, 0, 0},  // 403
    {"Modulation Depth", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 404
    {"Depth", 0, 99, 66, 2, 2, 0, 0, MossKind::HSlider, 278, 39, 100, 383, 39, 28, 412, 39, 127},  // 405
    {"Depth AMS 1", 0, 41, 66, 3, 3, 0, 0, MossKind::Menu, 278, 59, 100, 383, 59, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 66, 4, 4, 0, 0, MossKind::HSlider, 278, 79, 100, 383, 79, 28, 412, 79, 127},  // 407
    {"Depth AMS 2", 0, 41, 66, 5, 5, 0, 0, MossKind::Menu, 278, 99, 100, 383, 99, 100, MossValueColor, 0, 0},  // 408
    {"Intensity", -99, 99, 66, 6, 6, 0, 0, MossKind::HSlider, 278, 119, 100, 383, 119, 28, 412, 119, 127},  // 409
    {"Type", 0, 1, 66, 7, 7, 0, 0, MossKind::HSlider, 278, 139, 100, 383, 139, 28, 412, 139, 71},  // 410
    {"Wave Edge", 0, 99, 66, 8, 8, 0, 0, MossKind::HSlider, 278, 159, 100, 383, 159, 28, 412, 159, 127},  // 411
};

// Rows 400 to 409 are laid out as on the ring modulation page, but there is no Type, so Wave Edge
// moves up to number 7, offset 7 and row 410. Row 410 thus means Type under group 66 and Wave Edge
// under group 67: a row number names a field only together with the model type. That is why
// UpdateMossPar compares the page's type before it tells the panel. Eight parameters per
// oscillator put OSC 2 at numbers 8 to 15, and 15 becomes 7, Wave Edge. Number 16 becomes 8, which
// no row has, so nothing is stored.
const MossParDef ModelType5[] = {
    {"5: Cross Modulation", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Wave", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Input Wave", 0, 4, 67, 0, 0, 0, 0, MossKind::Menu, 6, 39, 100, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Carrier Wave", 0, 3, 67, 1, 1, 0, 0, MossKind::Menu, 6, 59, 100, 111, 59, 100, MossValueColor, 0, 0},  // 403
    {"Modulation Depth", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 404
    {"Depth", 0, 99, 67, 2, 2, 0, 0, MossKind::HSlider, 278, 39, 100, 383, 39, 28, 412, 39, 127},  // 405
    {"Depth AMS 1", 0, 41, 67, 3, 3, 0, 0, MossKind::Menu, 278, 59, 100, 383, 59, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 67, 4, 4, 0, 0, MossKind::HSlider, 278, 79, 100, 383, 79, 28, 412, 79, 127},  // 407
    {"Depth AMS 2", 0, 41, 67, 5, 5, 0, 0, MossKind::Menu, 278, 99, 100, 383, 99, 100, MossValueColor, 0, 0},  // 408
    {"Intensity", -99, 99, 67, 6, 6, 0, 0, MossKind::HSlider, 278, 119, 100, 383, 119, 28, 412, 119, 127},  // 409
    {"Wave Edge", 0, 99, 67, 7, 7, 0, 0, MossKind::HSlider, 278, 139, 100, 383, 139, 28, 412, 139, 127},  // 410
};

// The shortest page, with three parameters: group 68 numbers 0 to 2 for OSC 1 and 3 to 5 for OSC
// 2, so 5 becomes 2, Wave Edge in row 404. The upper end is not tested as such: number 6 counts as
// OSC 2 and becomes 3, the search finds no row for it, and UpdateMossPar answers NoParameter
// before touching the block. A parameter added here needs the count in the page table raised with
// it. With a new number 3 and the count left at 3, a change to number 3 would still go to OSC 2's
// input wave.
const MossParDef ModelType6[] = {
    {"6: Sync Modulation", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Wave", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Input Wave", 0, 4, 68, 0, 0, 0, 0, MossKind::Menu, 6, 39, 100, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Slave Wave", 0, 3, 68, 1, 1, 0, 0, MossKind::Menu, 6, 59, 100, 111, 59, 100, MossValueColor, 0, 0},  // 403
    {"Wave Edge", 0, 99, 68, 2, 2, 0, 0, MossKind::HSlider, 6, 79, 100, 111, 79, 28, 140, 79, 127},  // 404
};

// The three drawbars take seven numbers each, drawbar n starting at 7 * (n - 1): the Level of
// drawbar 3 is 14 + 3 = 17, row 421. The percussion generator follows with 21 to 24, making 25 per
// oscillator in group 69. Its rows come after drawbar 3 although it is drawn in the left column
// under drawbar 1, from top 179 down, so row order is not drawing order; the coordinates in each
// line decide the place. That left column ends at top 259 and sets the height of 290. For OSC 2,
// number 46 becomes 21, Trigger Mode in row 426.
const MossParDef ModelType7[] = {
    {"7: Organ Model", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Drawbar 1", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Wave", 0, 3, 69, 0, 0, 0, 0, MossKind::Menu, 6, 39, 100, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Harmonics Coarse", 0, 15, 69, 1, 1, 0, 0, MossKind::HSlider, 6, 59, 100, 111, 59, 28, 140, 59, 127},  // 403
    {"Harmonics Fine", -99, 99, 69, 2, 2, 0, 0, MossKind::HSlider, 6, 79, 100, 111, 79, 28, 140, 79, 127},  // 404
    {"Level", 0, 99, 69, 3, 3, 0, 0, MossKind::HSlider, 6, 99, 100, 111, 99, 28, 140, 99, 127},  // 405
    {"Level AMS", 0, 41, 69, 4, 4, 0, 0, MossKind::Menu, 6, 119, 100, 111, 119, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 69, 5, 5, 0, 0, MossKind::HSlider, 6, 139, 100, 111, 139, 28, 140, 139, 127},  // 407
    {"Percussion Level", 0, 99, 69, 6, 6, 0, 0, MossKind::HSlider, 6, 159, 100, 111, 159, 28, 140, 159, 127},  // 408
    {"Drawbar 2", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 409
    {"Wave", 0, 3, 69, 7, 7, 0, 0, MossKind::Menu, 278, 39, 100, 383, 39, 100, MossValueColor, 0, 0},  // 410
    {"Harmonics Coarse", 0, 15, 69, 8, 8, 0, 0, MossKind::HSlider, 278, 59, 100, 383, 59, 28, 412, 59, 127},  // 411
    {"Harmonics Fine", -99, 99, 69, 9, 9, 0, 0, MossKind::HSlider, 278, 79, 100, 383, 79, 28, 412, 79, 127},  // 412
    {"Level", 0, 99, 69, 10, 10, 0, 0, MossKind::HSlider, 278, 99, 100, 383, 99, 28, 412, 99, 127},  // 413
    {"Level AMS", 0, 41, 69, 11, 11, 0, 0, MossKind::Menu, 278, 119, 100, 383, 119, 100, MossValueColor, 0, 0},  // 414
    {"Intensity", -99, 99, 69, 12, 12, 0, 0, MossKind::HSlider, 278, 139, 100, 383, 139, 28, 412, 139, 127},  // 415
    {"Percussion Level", 0, 99, 69, 13, 13, 0, 0, MossKind::HSlider, 278, 159, 100, 383, 159, 28, 412, 159, 127},  // 416
    {"Drawbar 3", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 417
    {"Wave", 0, 3, 69, 14, 14, 0, 0, MossKind::Menu, 550, 39, 100, 649, 39, 100, MossValueColor, 0, 0},  // 418
    {"Harmonics Coarse", 0, 15, 69, 15, 15, 0, 0, MossKind::HSlider, 550, 59, 100, 649, 59, 28, 678, 59, 127},  // 419
    {"Harmonics Fine", -99, 99, 69, 16, 16, 0, 0, MossKind::HSlider, 550, 79, 100, 649, 79, 28, 678, 79, 127},  // 420
    {"Level", 0, 99, 69, 17, 17, 0, 0, MossKind::HSlider, 550, 99, 100, 649, 99, 28, 678, 99, 127},  // 421
    {"Level AMS", 0, 41, 69, 18, 18, 0, 0, MossKind::Menu, 550, 119, 100, 649, 119, 100, MossValueColor, 0, 0},  // 422
    {"Intensity", -99, 99, 69, 19, 19, 0, 0, MossKind::HSlider, 550, 139, 100, 649, 139, 28, 678, 139, 127},  // 423
    {"Percussion Level", 0, 99, 69, 20, 20, 0, 0, MossKind::HSlider, 550, 159, 100, 649, 159, 28, 678, 159, 127},  // 424
    {"Percussion Generator", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 179, 200, 0, 0, 0, 0, 0, 0},  // 425
    {"Trigger Mode", 0, 1, 69, 21, 21, 0, 0, MossKind::Menu, 6, 199, 100, 111, 199, 100, MossValueColor, 0, 0},  // 426
    {"Decay", 0, 99, 69, 22, 22, 0, 0, MossKind::HSlider, 6, 219, 100, 111, 219, 28, 140, 219, 127},  // 427
    {"Level AMS", 0, 41, 69, 23, 23, 0, 0, MossKind::Menu, 6, 239, 100, 111, 239, 100, MossValueColor, 0, 0},  // 428
    {"Intensity", -99, 99, 69, 24, 24, 0, 0, MossKind::HSlider, 6, 259, 100, 111, 259, 28, 140, 259, 127},  // 429
};

// The Pickup rows 407 to 409 carry numbers 9 to 11, ahead of 4 to 8 in rows 411 to 416, so here
// too the number decides and not the position. Velocity Curve starts at -1, stored as 255 and read
// back as -1 because 255 is above its maximum of 99. Gain stores -18 as 238. Its value box starts
// at 639 and is 38 wide, against 649 and 28 for Frequency above it, so both end at 677, and its
// label is cut to 80 to make room. Group 70 has 14 parameters per oscillator: number 23 becomes 9,
// Location, row 407.
const MossParDef ModelType8[] = {
    {"8: E.Piano Model", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Hammer", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Force", 0, 99, 70, 0, 0, 0, 0, MossKind::HSlider, 6, 39, 106, 111, 39, 28, 140, 39, 127},  // 402
    {"Velocity Curve", -1, 99, 70, 1, 1, 0, 0, MossKind::HSlider, 6, 59, 106, 111, 59, 28, 140, 59, 127},  // 403
    {"Width", 0, 99, 70, 2, 2, 0, 0, MossKind::HSlider, 6, 79, 106, 111, 79, 28, 140, 79, 127},  // 404
    {"Click Noise Level", 0, 99, 70, 3, 3, 0, 0, MossKind::HSlider, 6, 99, 106, 111, 99, 28, 140, 99, 127},  // 405
    {"Pickup", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 119, 200, 0, 0, 0, 0, 0, 0},  // 406
    {"Location", 0, 99, 70, 9, 9, 0, 0, MossKind::HSlider, 6, 139, 106, 111, 139, 28, 140, 139, 127},  // 407
    {"Location AMS", 0, 41, 70, 10, 10, 0, 0, MossKind::Menu, 6, 159, 106, 111, 159, 100, MossValueColor, 0, 0},  // 408
    {"Intensity", -99, 99, 70, 11, 11, 0, 0, MossKind::HSlider, 6, 179, 106, 111, 179, 28, 140, 179, 127},  // 409
    {"Tone Generator", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 410
    {"Decay", 0, 99, 70, 4, 4, 0, 0, MossKind::HSlider, 278, 39, 106, 383, 39, 28, 412, 39, 127},  // 411
    {"Release", 0, 99, 70, 5, 5, 0, 0, MossKind::HSlider, 278, 59, 106, 383, 59, 28, 412, 59, 127},  // 412
    {"Overtone", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 79, 200, 0, 0, 0, 0, 0, 0},  // 413
    {"Level", 0, 99, 70, 6, 6, 0, 0, MossKind::HSlider, 278, 99, 106, 383, 99, 28, 412, 99, 127},  // 414
    {"Frequency", 0, 99, 70, 7, 7, 0, 0, MossKind::HSlider, 278, 119, 106, 383, 119, 28, 412, 119, 127},  // 415
    {"Decay", 0, 99, 70, 8, 8, 0, 0, MossKind::HSlider, 278, 139, 106, 383, 139, 28, 412, 139, 127},  // 416
    {"Low EQ", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 417
    {"Frequency", 0, 49, 70, 12, 12, 0, 0, MossKind::HSlider, 550, 39, 106, 649, 39, 28, 678, 39, 127},  // 418
    {"Gain", -18, 18, 70, 13, 13, 0, 0, MossKind::HSlider, 550, 59, 80, 639, 59, 38, 678, 59, 127},  // 419
};

// Offsets stop following the numbers in group 71. Numbers 1 and 2 are bits 0 and 1 of byte 1, so
// numbers 3 to 8 sit one lower, at offsets 2 to 7; 9 to 11 match again, 12 to 14 lie at 15 to 17
// and 15 to 18 at 28 to 31. Writing Joystick(-X) as 0 when byte 1 holds 3 leaves 1, since only
// that bit is set. The page's count of 0 means the number is used as it stands and the OSC 1 base
// applies. Offsets without a row, such as 8 and 18 to 27, are left alone by this group's changes.
const MossParDef ModelType9[] = {
    {"9: Brass Model", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Instrument Type", 0, 5, 71, 0, 0, 0, 0, MossKind::Menu, 6, 19, 106, 111, 19, 100, MossValueColor, 0, 0},  // 401
    {"Jump Bend Switch", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 39, 200, 0, 0, 0, 0, 0, 0},  // 402
    {"Joystick(+X)", 0, 1, 71, 1, 1, 0, 1, MossKind::Switch, 6, 59, 106, 86, 61, 23, 0, 0, 0},  // 403
    {"Joystick(-X)", 0, 1, 71, 2, 1, 1, 1, MossKind::Switch, 6, 79, 106, 86, 81, 23, 0, 0, 0},  // 404
    {"Breath Pressure", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 99, 200, 0, 0, 0, 0, 0, 0},  // 405
    {"Mod. EG", 0, 4, 71, 3, 2, 0, 0, MossKind::Menu, 6, 119, 106, 111, 119, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 71, 4, 3, 0, 0, MossKind::HSlider, 6, 139, 106, 111, 139, 28, 140, 139, 127},  // 407
    {"AMS 1", 0, 41, 71, 5, 4, 0, 0, MossKind::Menu, 6, 159, 106, 111, 159, 100, MossValueColor, 0, 0},  // 408
    {"Intensity", -99, 99, 71, 6, 5, 0, 0, MossKind::HSlider, 6, 179, 106, 111, 179, 28, 140, 179, 127},  // 409
    {"AMS 2", 0, 41, 71, 7, 6, 0, 0, MossKind::Menu, 6, 199, 106, 111, 199, 100, MossValueColor, 0, 0},  // 410
    {"Intensity", -99, 99, 71, 8, 7, 0, 0, MossKind::HSlider, 6, 219, 106, 111, 219, 28, 140, 219, 127},  // 411
    {"Lip Character", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 412
    {"Lip", 0, 99, 71, 9, 9, 0, 0, MossKind::HSlider, 278, 39, 106, 383, 39, 28, 412, 39, 127},  // 413
    {"AMS", 0, 41, 71, 10, 10, 0, 0, MossKind::Menu, 278, 59, 106, 383, 59, 100, MossValueColor, 0, 0},  // 414
    {"Intensity", -99, 99, 71, 11, 11, 0, 0, MossKind::HSlider, 278, 79, 106, 383, 79, 28, 412, 79, 127},  // 415
    {"Bell Character", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 99, 200, 0, 0, 0, 0, 0, 0},  // 416
    {"Tone", 0, 99, 71, 12, 15, 0, 0, MossKind::HSlider, 278, 119, 106, 383, 119, 28, 412, 119, 127},  // 417
    {"Resonance", 0, 99, 71, 13, 16, 0, 0, MossKind::HSlider, 278, 139, 106, 383, 139, 28, 412, 139, 127},  // 418
    {"Breath Noise", 0, 99, 71, 14, 17, 0, 0, MossKind::HSlider, 278, 159, 106, 383, 159, 28, 412, 159, 127},  // 419
    {"Peaking EQ", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 420
    {"Frequency", 0, 49, 71, 15, 28, 0, 0, MossKind::HSlider, 550, 39, 100, 649, 39, 28, 678, 39, 127},  // 421
    {"Q", 0, 29, 71, 16, 29, 0, 0, MossKind::HSlider, 550, 59, 100, 649, 59, 28, 678, 59, 127},  // 422
    {"Gain", -18, 18, 71, 17, 30, 0, 0, MossKind::HSlider, 550, 79, 80, 639, 79, 38, 678, 79, 127},  // 423
    {"Strength", 0, 99, 71, 18, 31, 0, 0, MossKind::HSlider, 550, 99, 106, 649, 99, 28, 678, 99, 127},  // 424
};

// Type and Shape share byte 35: Type is bit 7 and Shape the seven bits below, so Type 1 with Shape
// 99 is stored as 128 + 99 = 227. The bit counts matter for reading as well: taken as a whole byte
// with maximum 99, 227 would come out as -29. Type comes before Shape in the rows but is drawn
// below it, at top 199 against 179. Numbers 17 to 21 fill rows 420 to 424, ahead of 14 to 16 in
// rows 426 to 428. In group 72, number 9 lies at offset 13, and numbers from 10 on start at offset
// 26.
const MossParDef ModelType10[] = {
    {"10: Reed Model", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Instrument Type", 0, 16, 72, 0, 0, 0, 0, MossKind::Menu, 6, 19, 106, 111, 19, 100, MossValueColor, 0, 0},  // 401
    {"Jump Bend Switch", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 39, 200, 0, 0, 0, 0, 0, 0},  // 402
    {"Joystick(+X)", 0, 1, 72, 1, 1, 0, 1, MossKind::Switch, 6, 59, 106, 86, 61, 23, 0, 0, 0},  // 403
    {"Joystick(-X)", 0, 1, 72, 2, 1, 1, 1, MossKind::Switch, 6, 79, 106, 86, 81, 23, 0, 0, 0},  // 404
    {"Breath Pressure", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 99, 200, 0, 0, 0, 0, 0, 0},  // 405
    {"Mod. EG", 0, 4, 72, 3, 2, 0, 0, MossKind::Menu, 6, 119, 106, 111, 119, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 72, 4, 3, 0, 0, MossKind::HSlider, 6, 139, 106, 111, 139, 28, 140, 139, 127},  // 407
    {"AMS 1", 0, 41, 72, 5, 4, 0, 0, MossKind::Menu, 6, 159, 106, 111, 159, 100, MossValueColor, 0, 0},  // 408
    {"Intensity", -99, 99, 72, 6, 5, 0, 0, MossKind::HSlider, 6, 179, 106, 111, 179, 28, 140, 179, 127},  // 409
    {"AMS 2", 0, 41, 72, 7, 6, 0, 0, MossKind::Menu, 6, 199, 106, 111, 199, 100, MossValueColor, 0, 0},  // 410
    {"Intensity", -99, 99, 72, 8, 7, 0, 0, MossKind::HSlider, 6, 219, 106, 111, 219, 28, 140, 219, 127},  // 411
    {"Breath Noise", 0, 99, 72, 9, 13, 0, 0, MossKind::HSlider, 6, 239, 106, 111, 239, 28, 140, 239, 127},  // 412
    {"Reed Character", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 413
    {"AMS", 0, 41, 72, 10, 26, 0, 0, MossKind::Menu, 278, 39, 106, 383, 39, 100, MossValueColor, 0, 0},  // 414
    {"Intensity", -99, 99, 72, 11, 27, 0, 0, MossKind::HSlider, 278, 59, 106, 383, 59, 28, 412, 59, 127},  // 415
    {"Bell Character", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 79, 200, 0, 0, 0, 0, 0, 0},  // 416
    {"Tone", 0, 99, 72, 12, 28, 0, 0, MossKind::HSlider, 278, 99, 106, 383, 99, 28, 412, 99, 127},  // 417
    {"Resonance", 0, 99, 72, 13, 29, 0, 0, MossKind::HSlider, 278, 119, 106, 383, 119, 28, 412, 119, 127},  // 418
    {"Wave shape", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 139, 200, 0, 0, 0, 0, 0, 0},  // 419
    {"Offset", -99, 99, 72, 17, 34, 0, 0, MossKind::HSlider, 278, 159, 106, 383, 159, 28, 412, 159, 127},  // 420
    {"Type", 0, 1, 72, 18, 35, 7, 1, MossKind::Menu, 278, 199, 106, 383, 199, 100, MossValueColor, 0, 0},  // 421
    {"Shape", 0, 99, 72, 19, 35, 0, 7, MossKind::HSlider, 278, 179, 106, 383, 179, 28, 412, 179, 127},  // 422
    {"Shape AMS", 0, 41, 72, 20, 36, 0, 0, MossKind::Menu, 278, 219, 106, 383, 219, 100, MossValueColor, 0, 0},  // 423
    {"Intensity", -99, 99, 72, 21, 37, 0, 0, MossKind::HSlider, 278, 239, 106, 383, 239, 28, 412, 239, 127},  // 424
    {"Peaking EQ", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 425
    {"Frequency", 0, 49, 72, 14, 30, 0, 0, MossKind::HSlider, 550, 39, 100, 649, 39, 28, 678, 39, 127},  // 426
    {"Q", 0, 29, 72, 15, 31, 0, 0, MossKind::HSlider, 550, 59, 100, 649, 59, 28, 678, 59, 127},  // 427
    {"Gain", -18, 18, 72, 16, 32, 0, 0, MossKind::HSlider, 550, 79, 80, 639, 79, 38, 678, 79, 127},  // 428
};

// Numbers 0 to 30 of group 73 equal their offsets, and each parameter fills a whole byte, even the
// two-valued Switch in row 429, unlike the joystick switches of the brass and reed pages, which
// are single bits. Four rows share the caption Velocity Ctrl; numbers 1, 3, 5 and 7 tell them
// apart. The page serves OSC 1 only, so number 31 is not moved over to OSC 2: it finds no row and
// nothing is stored. MossModelOsc tests for a count above 0 for this reason, as otherwise each
// number from 0 up would pass as OSC 2's.
const MossParDef ModelType11[] = {
    {"11: Plucked String Model", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Attack", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Level", 0, 99, 73, 0, 0, 0, 0, MossKind::HSlider, 6, 39, 106, 111, 39, 28, 140, 39, 127},  // 402
    {"Velocity Ctrl", -99, 99, 73, 1, 1, 0, 0, MossKind::HSlider, 6, 59, 106, 111, 59, 28, 140, 59, 127},  // 403
    {"Curve Up", 0, 99, 73, 2, 2, 0, 0, MossKind::HSlider, 6, 79, 106, 111, 79, 28, 140, 79, 127},  // 404
    {"Velocity Ctrl", -99, 99, 73, 3, 3, 0, 0, MossKind::HSlider, 6, 99, 106, 111, 99, 28, 140, 99, 127},  // 405
    {"Curve Down", 0, 99, 73, 4, 4, 0, 0, MossKind::HSlider, 6, 119, 106, 111, 119, 28, 140, 119, 127},  // 406
    {"Velocity Ctrl", -99, 99, 73, 5, 5, 0, 0, MossKind::HSlider, 6, 139, 106, 111, 139, 28, 140, 139, 127},  // 407
    {"Noise Level", 0, 99, 73, 6, 6, 0, 0, MossKind::HSlider, 6, 159, 106, 111, 159, 28, 140, 159, 127},  // 408
    {"Velocity Ctrl", -99, 99, 73, 7, 7, 0, 0, MossKind::HSlider, 6, 179, 106, 111, 179, 28, 140, 179, 127},  // 409
    {"String", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 410
    {"Picking Point", 0, 99, 73, 8, 8, 0, 0, MossKind::HSlider, 278, 39, 106, 383, 39, 28, 412, 39, 127},  // 411
    {"Point AMS", 0, 41, 73, 9, 9, 0, 0, MossKind::Menu, 278, 59, 106, 383, 59, 100, MossValueColor, 0, 0},  // 412
    {"Intensity", -99, 99, 73, 10, 10, 0, 0, MossKind::HSlider, 278, 79, 106, 383, 79, 28, 412, 79, 127},  // 413
    {"Dispersion", 0, 99, 73, 11, 11, 0, 0, MossKind::HSlider, 278, 99, 106, 383, 99, 28, 412, 99, 127},  // 414
    {"Dispersion AMS", 0, 41, 73, 12, 12, 0, 0, MossKind::Menu, 278, 119, 106, 383, 119, 100, MossValueColor, 0, 0},  // 415
    {"Intensity", -99, 99, 73, 13, 13, 0, 0, MossKind::HSlider, 278, 139, 106, 383, 139, 28, 412, 139, 127},  // 416
    {"Damp", 0, 99, 73, 14, 14, 0, 0, MossKind::HSlider, 278, 159, 106, 383, 159, 28, 412, 159, 127},  // 417
    {"Damp Kbd Track", -99, 99, 73, 15, 15, 0, 0, MossKind::HSlider, 278, 179, 106, 383, 179, 28, 412, 179, 127},  // 418
    {"Damp AMS", 0, 41, 73, 16, 16, 0, 0, MossKind::Menu, 278, 199, 106, 383, 199, 100, MossValueColor, 0, 0},  // 419
    {"Intensity", -99, 99, 73, 17, 17, 0, 0, MossKind::HSlider, 278, 219, 106, 383, 219, 28, 412, 219, 127},  // 420
    {"Decay", 0, 99, 73, 18, 18, 0, 0, MossKind::HSlider, 278, 239, 106, 383, 239, 28, 412, 239, 127},  // 421
    {"Decay Kbd Track", -99, 99, 73, 19, 19, 0, 0, MossKind::HSlider, 278, 259, 106, 383, 259, 28, 412, 259, 127},  // 422
    {"Release", 0, 99, 73, 20, 20, 0, 0, MossKind::HSlider, 278, 279, 106, 383, 279, 28, 412, 279, 127},  // 423
    {"Harmonics", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 424
    {"Harmonics Point", 0, 99, 73, 21, 21, 0, 0, MossKind::HSlider, 550, 39, 106, 649, 39, 28, 678, 39, 127},  // 425
    {"Harmonics Ctrl", 0, 41, 73, 22, 22, 0, 0, MossKind::Menu, 550, 59, 106, 649, 59, 100, MossValueColor, 0, 0},  // 426
    {"Intensity", -99, 99, 73, 23, 23, 0, 0, MossKind::HSlider, 550, 79, 106, 649, 79, 28, 678, 79, 127},  // 427
    {"Pickup", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 99, 200, 0, 0, 0, 0, 0, 0},  // 428
    {"Switch", 0, 1, 73, 24, 24, 0, 0, MossKind::Switch, 550, 119, 60, 610, 121, 23, 0, 0, 0},  // 429
    {"Location", 0, 99, 73, 25, 25, 0, 0, MossKind::HSlider, 550, 139, 106, 649, 139, 28, 678, 139, 127},  // 430
    {"Location AMS", 0, 41, 73, 26, 26, 0, 0, MossKind::Menu, 550, 159, 106, 649, 159, 100, MossValueColor, 0, 0},  // 431
    {"Intensity", -99, 99, 73, 27, 27, 0, 0, MossKind::HSlider, 550, 179, 106, 649, 179, 28, 678, 179, 127},  // 432
    {"Low EQ", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 199, 200, 0, 0, 0, 0, 0, 0},  // 433
    {"Frequency", 0, 49, 73, 28, 28, 0, 0, MossKind::HSlider, 550, 219, 106, 649, 219, 28, 678, 219, 127},  // 434
    {"Gain", -18, 18, 73, 29, 29, 0, 0, MossKind::HSlider, 550, 239, 80, 639, 239, 38, 678, 239, 127},  // 435
    {"Low Boost", 0, 99, 73, 30, 30, 0, 0, MossKind::HSlider, 550, 259, 106, 649, 259, 28, 678, 259, 127},  // 436
};

// Key runs from 0 to 127, so its maximum still arrives with msb 0 and lsb 127. Ramp Low and Ramp
// High are signed: msb 127 with lsb 29 gives -99, stored as 157. The two Mod. EG menus, numbers 0
// and 7, are stored as given, because UpdateMossPar does not ask for the one-up form in model
// fields. Damp Kbd Track is a heading here and has no address, while the plucked string page has a
// parameter with that caption. This is the tallest page: the middle column reaches top 339, hence
// the height of 370. Group 74 numbers equal their offsets.
const MossParDef ModelType12[] = {
    {"12: Bowed String Model", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 250, 0, 0, 0, 0, 0, 0},  // 400
    {"Bow speed", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 200, 0, 0, 0, 0, 0, 0},  // 401
    {"Mod. EG", 0, 4, 74, 0, 0, 0, 0, MossKind::Menu, 6, 39, 106, 111, 39, 100, MossValueColor, 0, 0},  // 402
    {"Intensity", -99, 99, 74, 1, 1, 0, 0, MossKind::HSlider, 6, 59, 106, 111, 59, 28, 140, 59, 127},  // 403
    {"AMS 1", 0, 41, 74, 2, 2, 0, 0, MossKind::Menu, 6, 79, 106, 111, 79, 100, MossValueColor, 0, 0},  // 404
    {"Intensity", -99, 99, 74, 3, 3, 0, 0, MossKind::HSlider, 6, 99, 106, 111, 99, 28, 140, 99, 127},  // 405
    {"AMS 2", 0, 41, 74, 4, 4, 0, 0, MossKind::Menu, 6, 119, 106, 111, 119, 100, MossValueColor, 0, 0},  // 406
    {"Intensity", -99, 99, 74, 5, 5, 0, 0, MossKind::HSlider, 6, 139, 106, 111, 139, 28, 140, 139, 127},  // 407
    {"Differential", 0, 1, 74, 6, 6, 0, 0, MossKind::Switch, 6, 159, 106, 111, 161, 23, 0, 0, 0},  // 408
    {"Bow Pressure", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 179, 200, 0, 0, 0, 0, 0, 0},  // 409
    {"Mod. EG", 0, 4, 74, 7, 7, 0, 0, MossKind::Menu, 6, 199, 106, 111, 199, 100, MossValueColor, 0, 0},  // 410
    {"Intensity", -99, 99, 74, 8, 8, 0, 0, MossKind::HSlider, 6, 219, 106, 111, 219, 28, 140, 219, 127},  // 411
    {"AMS", 0, 41, 74, 9, 9, 0, 0, MossKind::Menu, 6, 239, 106, 111, 239, 100, MossValueColor, 0, 0},  // 412
    {"Intensity", -99, 99, 74, 10, 10, 0, 0, MossKind::HSlider, 6, 259, 106, 111, 259, 28, 140, 259, 127},  // 413
    {"Rosin", 0, 99, 74, 11, 11, 0, 0, MossKind::HSlider, 6, 279, 106, 111, 279, 28, 140, 279, 127},  // 414
    {"String", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 200, 0, 0, 0, 0, 0, 0},  // 415
    {"Bowing Point", 0, 99, 74, 12, 12, 0, 0, MossKind::HSlider, 278, 39, 106, 383, 39, 28, 412, 39, 127},  // 416
    {"Point AMS", 0, 41, 74, 13, 13, 0, 0, MossKind::Menu, 278, 59, 106, 383, 59, 100, MossValueColor, 0, 0},  // 417
    {"Intensity", -99, 99, 74, 14, 14, 0, 0, MossKind::HSlider, 278, 79, 106, 383, 79, 28, 412, 79, 127},  // 418
    {"Damp", 0, 99, 74, 15, 15, 0, 0, MossKind::HSlider, 278, 99, 106, 383, 99, 28, 412, 99, 127},  // 419
    {"Damp Kbd Track", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 119, 200, 0, 0, 0, 0, 0, 0},  // 420
    {"Key", 0, 127, 74, 16, 16, 0, 0, MossKind::HSlider, 278, 139, 106, 383, 139, 28, 412, 139, 127},  // 421
    {"Ramp Low", -99, 99, 74, 17, 17, 0, 0, MossKind::HSlider, 278, 159, 106, 383, 159, 28, 412, 159, 127},  // 422
    {"Ramp High", -99, 99, 74, 18, 18, 0, 0, MossKind::HSlider, 278, 179, 106, 383, 179, 28, 412, 179, 127},  // 423
    {"Damp AMS", 0, 41, 74, 19, 19, 0, 0, MossKind::Menu, 278, 199, 106, 383, 199, 100, MossValueColor, 0, 0},  // 424
    {"Intensity", -99, 99, 74, 20, 20, 0, 0, MossKind::HSlider, 278, 219, 106, 383, 219, 28, 412, 219, 127},  // 425
    {"Dispersion", 0, 99, 74, 21, 21, 0, 0, MossKind::HSlider, 278, 239, 106, 383, 239, 28, 412, 239, 127},  // 426
    {"Dispersion AMS", 0, 41, 74, 22, 22, 0, 0, MossKind::Menu, 278, 259, 106, 383, 259, 100, MossValueColor, 0, 0},  // 427
    {"Intensity", -99, 99, 74, 23, 23, 0, 0, MossKind::HSlider, 278, 279, 106, 383, 279, 28, 412, 279, 127},  // 428
    {"Reflection", 0, 99, 74, 24, 24, 0, 0, MossKind::HSlider, 278, 299, 106, 383, 299, 28, 412, 299, 127},  // 429
    {"Reflection AMS", 0, 41, 74, 25, 25, 0, 0, MossKind::Menu, 278, 319, 106, 383, 319, 100, MossValueColor, 0, 0},  // 430
    {"Intensity", -99, 99, 74, 26, 26, 0, 0, MossKind::HSlider, 278, 339, 106, 383, 339, 28, 412, 339, 127},  // 431
    {"Peaking EQ", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 19, 200, 0, 0, 0, 0, 0, 0},  // 432
    {"Frequency", 0, 49, 74, 27, 27, 0, 0, MossKind::HSlider, 550, 39, 100, 649, 39, 28, 678, 39, 127},  // 433
    {"Q", 0, 29, 74, 28, 28, 0, 0, MossKind::HSlider, 550, 59, 100, 649, 59, 28, 678, 59, 127},  // 434
    {"Gain", -18, 18, 74, 29, 29, 0, 0, MossKind::HSlider, 550, 79, 80, 639, 79, 38, 678, 79, 127},  // 435
};

}  // namespace

namespace {

// type, group, parameters per oscillator (0: OSC 1 only), further rows, height.
const std::array<MossModelPage, MossOscTypeCount> ModelPages{{
    {0, 62, 22, 25, 270, ModelType0},
    {1, 63, 14, 17, 170, ModelType1},
    {2, 64, 25, 27, 310, ModelType2},
    {3, 65, 32, 38, 310, ModelType3},
    {4, 66, 9, 11, 190, ModelType4},
    {5, 67, 8, 10, 170, ModelType5},
    {6, 68, 3, 4, 110, ModelType6},
    {7, 69, 25, 29, 290, ModelType7},
    {8, 70, 14, 19, 210, ModelType8},
    {9, 71, 0, 24, 250, ModelType9},
    {10, 72, 0, 28, 270, ModelType10},
    {11, 73, 0, 36, 310, ModelType11},
    {12, 74, 0, 35, 370, ModelType12},
}};

}  // namespace

// Gives the layout that the model lookups share: MossModelOsc takes the count per oscillator from
// it, FindModelParameter the rows, and UpdateMossPar the field as well as the type it compares
// with the page on show. The type is the group less 62, so group 69 asks for type 7, the organ
// page. The group written in each entry has to agree with that, since the lookup does not compare
// it. The result points into the constant table above, which lives as long as the program, so
// callers may keep the pointer but must neither free nor change what it points to.
const MossModelPage* MossModelPageOf(int type) {
    // Both ends are tested because the type is a signed int: a negative one converted to
    // std::size_t would become a huge index. With thirteen pages, types 0 to 12 pass, while -1 and
    // 13 give null. The callers in moss_block.cpp dereference the result without a test of their
    // own, which holds because they first turn away groups outside the model range: group 62 gives
    // type 0 and group 74 type 12. A caller that gets its type in some other way has to be ready
    // for null, and widening the group range there without adding pages here would break this
    // agreement.
    if (type < 0 || type >= MossOscTypeCount) return nullptr;
    // The type serves as the position, so entry n must describe type n. The first value of each
    // entry repeats that position, and UpdateMossPar adds it to MossModelPageBase to find out
    // whether the page is on show. If the entries for types 4 and 5 were swapped, changes of group
    // 66 would follow the cross modulation layout, whose count is 8, and number 8 would land in
    // OSC 2 as number 0. A further model needs its entry at the end, a higher MossOscTypeCount and
    // a group range in moss_block.cpp that reaches it.
    return &ModelPages[static_cast<std::size_t>(type)];
}

}  // namespace velmoray

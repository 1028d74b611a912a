// Rows 187..392 of the MOSS parameter table: pages 4..8.
// Columns of each line, in MossParDef order: caption; min, max; group, number;
// byte offset, bit position, bit count (0 = whole byte); kind; label left, top,
// width; value left, top, width; value colour or slider left; slider top, length.

#include "moss/moss_rows.h"

namespace velmoray::moss_rows {

// Supplies the constant descriptors that tie each caption on these pages to a value's range, its
// place in the data and its screen layout. Title and Group rows only draw headings: their range,
// group, number and offset are all zero, so that zero offset is not a byte to read or write. The
// other rows name a stored value by group and number as well as by byte offset. Position in the
// array matters, because entry i is table row 187 + i: "OSC Type" of OSC 2 is row 204, entry 17.
// Nothing in a row names its page, so inserting or moving one shifts every later row.
const std::array<MossParDef, 206> VoiceRows{{
    {"OSC 1", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 61, 0, 0, 0, 0, 0, 0},  // 187
    {"OSC Type", 0, 12, 41, 0, 145, 0, 0, MossKind::Menu, 6, 19, 68, 75, 19, 100, MossValueColor, 0, 0},  // 188
    {"Octave", 0, 3, 42, 0, 146, 0, 0, MossKind::HSlider, 6, 39, 100, 111, 39, 28, 140, 39, 127},  // 189
    {"Transpose", -12, 12, 42, 1, 147, 0, 0, MossKind::HSlider, 6, 59, 100, 111, 59, 28, 140, 59, 127},  // 190
    {"Tune", -50, 50, 42, 2, 148, 0, 0, MossKind::HSlider, 6, 79, 100, 111, 79, 28, 140, 79, 127},  // 191
    {"Frequency Offset", -100, 100, 42, 3, 149, 0, 0, MossKind::HSlider, 6, 99, 100, 101, 99, 38, 140, 99, 127},  // 192
    {"Pitch Slope", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 118, 148, 0, 0, 0, 0, 0, 0},  // 193
    {"Center Key", 0, 127, 42, 4, 150, 0, 0, MossKind::HSlider, 6, 139, 100, 111, 139, 28, 140, 139, 127},  // 194
    {"Ramp Low", -50, 100, 42, 5, 151, 0, 0, MossKind::HSlider, 6, 159, 100, 101, 159, 38, 140, 159, 127},  // 195
    {"Ramp High", -50, 100, 42, 6, 152, 0, 0, MossKind::HSlider, 6, 179, 100, 101, 179, 38, 140, 179, 127},  // 196
    {"Pitch AMS 1", 0, 41, 42, 7, 153, 0, 0, MossKind::Menu, 6, 199, 100, 111, 199, 100, MossValueColor, 0, 0},  // 197
    {"Intensity", -99, 99, 42, 8, 154, 0, 0, MossKind::HSlider, 6, 219, 100, 111, 219, 28, 140, 219, 127},  // 198
    {"AMS 1 Int AMS", 0, 41, 42, 9, 155, 0, 0, MossKind::Menu, 6, 239, 100, 111, 239, 100, MossValueColor, 0, 0},  // 199
    {"Intensity", -99, 99, 42, 10, 156, 0, 0, MossKind::HSlider, 6, 259, 100, 111, 259, 28, 140, 259, 127},  // 200
    {"Pitch AMS 2", 0, 41, 42, 11, 157, 0, 0, MossKind::Menu, 6, 279, 100, 111, 279, 100, MossValueColor, 0, 0},  // 201
    {"Intensity", -99, 99, 42, 12, 158, 0, 0, MossKind::HSlider, 6, 299, 100, 111, 299, 28, 140, 299, 127},  // 202
    {"OSC 2", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 278, 0, 61, 0, 0, 0, 0, 0, 0},  // 203
    {"OSC Type", 0, 8, 41, 1, 197, 0, 0, MossKind::Menu, 278, 19, 68, 347, 19, 100, MossValueColor, 0, 0},  // 204
    {"Octave", 0, 3, 43, 0, 198, 0, 0, MossKind::HSlider, 278, 39, 100, 383, 39, 28, 412, 39, 127},  // 205
    {"Transpose", -12, 12, 43, 1, 199, 0, 0, MossKind::HSlider, 278, 59, 100, 383, 59, 28, 412, 59, 127},  // 206
    {"Tune", -50, 50, 43, 2, 200, 0, 0, MossKind::HSlider, 278, 79, 100, 383, 79, 28, 412, 79, 127},  // 207
    {"Frequency Offset", -100, 100, 43, 3, 201, 0, 0, MossKind::HSlider, 278, 99, 100, 373, 99, 38, 412, 99, 127},  // 208
    {"Pitch Slope", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 118, 126, 0, 0, 0, 0, 0, 0},  // 209
    {"Center key", 0, 127, 43, 4, 202, 0, 0, MossKind::HSlider, 278, 139, 100, 383, 139, 28, 412, 139, 127},  // 210
    {"Ramp Low", -50, 100, 43, 5, 203, 0, 0, MossKind::HSlider, 278, 159, 100, 373, 159, 38, 412, 159, 127},  // 211
    {"Ramp High", -50, 100, 43, 6, 204, 0, 0, MossKind::HSlider, 278, 179, 100, 373, 179, 38, 412, 179, 127},  // 212
    {"Pitch AMS 1", 0, 41, 43, 7, 205, 0, 0, MossKind::Menu, 278, 199, 100, 383, 199, 100, MossValueColor, 0, 0},  // 213
    {"Intensity", -99, 99, 43, 8, 206, 0, 0, MossKind::HSlider, 278, 219, 100, 383, 219, 28, 412, 219, 127},  // 214
    {"AMS 1 Int AMS", 0, 41, 43, 9, 207, 0, 0, MossKind::Menu, 278, 239, 100, 383, 239, 100, MossValueColor, 0, 0},  // 215
    {"Intensity", -99, 99, 43, 10, 208, 0, 0, MossKind::HSlider, 278, 259, 100, 383, 259, 28, 412, 259, 127},  // 216
    {"Pitch AMS 2", 0, 41, 43, 11, 209, 0, 0, MossKind::Menu, 278, 279, 100, 383, 279, 100, MossValueColor, 0, 0},  // 217
    {"Intensity", -99, 99, 43, 12, 210, 0, 0, MossKind::HSlider, 278, 299, 100, 383, 299, 28, 412, 299, 127},  // 218
    {"Sub OSC", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 549, 0, 81, 0, 0, 0, 0, 0, 0},  // 219
    {"Waveform", 0, 3, 45, 0, 262, 0, 0, MossKind::Menu, 550, 19, 68, 612, 19, 100, MossValueColor, 0, 0},  // 220
    {"Octave", 0, 3, 44, 0, 249, 0, 0, MossKind::HSlider, 550, 39, 100, 644, 39, 28, 673, 39, 127},  // 221
    {"Transpose", -12, 12, 44, 1, 250, 0, 0, MossKind::HSlider, 550, 59, 100, 644, 59, 28, 673, 59, 127},  // 222
    {"Tune", -50, 50, 44, 2, 251, 0, 0, MossKind::HSlider, 550, 79, 100, 644, 79, 28, 673, 79, 127},  // 223
    {"Frequency Offset", -100, 100, 44, 3, 252, 0, 0, MossKind::HSlider, 550, 99, 100, 634, 99, 38, 673, 99, 127},  // 224
    {"Pitch Slope", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 550, 118, 119, 0, 0, 0, 0, 0, 0},  // 225
    {"Center key", 0, 127, 44, 4, 253, 0, 0, MossKind::HSlider, 550, 139, 100, 644, 139, 28, 673, 139, 127},  // 226
    {"Ramp Low", -50, 100, 44, 5, 254, 0, 0, MossKind::HSlider, 550, 159, 100, 634, 159, 38, 673, 159, 127},  // 227
    {"Ramp High", -50, 100, 44, 6, 255, 0, 0, MossKind::HSlider, 550, 179, 100, 634, 179, 38, 673, 179, 127},  // 228
    {"Pitch AMS 1", 0, 41, 44, 7, 256, 0, 0, MossKind::Menu, 550, 199, 100, 644, 199, 100, MossValueColor, 0, 0},  // 229
    {"Intensity", -99, 99, 44, 8, 257, 0, 0, MossKind::HSlider, 550, 219, 100, 644, 219, 28, 673, 219, 127},  // 230
    {"AMS 1 Int AMS", 0, 41, 44, 9, 258, 0, 0, MossKind::Menu, 550, 239, 100, 644, 239, 100, MossValueColor, 0, 0},  // 231
    {"Intensity", -99, 99, 44, 10, 259, 0, 0, MossKind::HSlider, 550, 259, 100, 644, 259, 28, 673, 259, 127},  // 232
    {"Pitch AMS 2", 0, 41, 44, 11, 260, 0, 0, MossKind::Menu, 550, 279, 100, 644, 279, 100, MossValueColor, 0, 0},  // 233
    {"Intensity", -99, 99, 44, 12, 261, 0, 0, MossKind::HSlider, 550, 299, 100, 644, 299, 28, 673, 299, 127},  // 234
    {"Noise Generator", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 120, 0, 0, 0, 0, 0, 0},  // 235
    {"Filter Type", 0, 3, 45, 1, 263, 0, 0, MossKind::Menu, 6, 19, 68, 75, 19, 100, MossValueColor, 0, 0},  // 236
    {"Filter Input Trim", 0, 99, 45, 2, 264, 0, 0, MossKind::HSlider, 6, 39, 100, 111, 39, 28, 140, 39, 127},  // 237
    {"Filter Frequency", 0, 99, 45, 3, 265, 0, 0, MossKind::HSlider, 6, 59, 100, 111, 59, 28, 140, 59, 127},  // 238
    {"Frequency Ams 1", 0, 41, 45, 4, 266, 0, 0, MossKind::Menu, 6, 79, 100, 111, 79, 100, MossValueColor, 0, 0},  // 239
    {"Intensity", -99, 99, 45, 5, 267, 0, 0, MossKind::HSlider, 6, 99, 100, 111, 99, 28, 140, 99, 127},  // 240
    {"Frequency Ams 2", 0, 41, 45, 6, 268, 0, 0, MossKind::Menu, 6, 119, 100, 111, 119, 100, MossValueColor, 0, 0},  // 241
    {"Intensity", -99, 99, 45, 7, 269, 0, 0, MossKind::HSlider, 6, 139, 100, 111, 139, 28, 140, 139, 127},  // 242
    {"Filter Resonance", -50, 99, 45, 8, 270, 0, 0, MossKind::HSlider, 6, 159, 100, 111, 159, 28, 140, 159, 127},  // 243
    {"OSC Mixer", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 133, 0, 0, 0, 0, 0, 0},  // 244
    {"OSC 1 -> Mixer1", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 19, 135, 0, 0, 0, 0, 0, 0},  // 245
    {"Level", 0, 99, 46, 0, 271, 0, 0, MossKind::HSlider, 6, 39, 100, 111, 39, 28, 140, 39, 127},  // 246
    {"Level AMS", 0, 41, 46, 1, 272, 0, 0, MossKind::Menu, 6, 59, 100, 111, 59, 100, MossValueColor, 0, 0},  // 247
    {"Intensity", -99, 99, 46, 2, 273, 0, 0, MossKind::HSlider, 6, 79, 100, 111, 79, 28, 140, 79, 127},  // 248
    {"OSC 1 -> Mixer2", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 99, 135, 0, 0, 0, 0, 0, 0},  // 249
    {"Level", 0, 99, 46, 3, 274, 0, 0, MossKind::HSlider, 6, 119, 100, 111, 119, 28, 140, 119, 127},  // 250
    {"Level AMS", 0, 41, 46, 4, 275, 0, 0, MossKind::Menu, 6, 139, 100, 111, 139, 100, MossValueColor, 0, 0},  // 251
    {"Intensity", -99, 99, 46, 5, 276, 0, 0, MossKind::HSlider, 6, 159, 100, 111, 159, 28, 140, 159, 127},  // 252
    {"OSC 2 -> Mixer1", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 179, 135, 0, 0, 0, 0, 0, 0},  // 253
    {"Level", 0, 99, 46, 6, 277, 0, 0, MossKind::HSlider, 6, 199, 100, 111, 199, 28, 140, 199, 127},  // 254
    {"Level AMS", 0, 41, 46, 7, 278, 0, 0, MossKind::Menu, 6, 219, 100, 111, 219, 100, MossValueColor, 0, 0},  // 255
    {"Intensity", -99, 99, 46, 8, 279, 0, 0, MossKind::HSlider, 6, 239, 100, 111, 239, 28, 140, 239, 127},  // 256
    {"OSC 2 -> Mixer2", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 259, 135, 0, 0, 0, 0, 0, 0},  // 257
    {"Level", 0, 99, 46, 9, 280, 0, 0, MossKind::HSlider, 6, 279, 100, 111, 279, 28, 140, 279, 127},  // 258
    {"Level AMS", 0, 41, 46, 10, 281, 0, 0, MossKind::Menu, 6, 299, 100, 111, 299, 100, MossValueColor, 0, 0},  // 259
    {"Intensity", -99, 99, 46, 11, 282, 0, 0, MossKind::HSlider, 6, 319, 100, 111, 319, 28, 140, 319, 127},  // 260
    {"Sub OSC -> Mixer1", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 339, 135, 0, 0, 0, 0, 0, 0},  // 261
    {"Level", 0, 99, 46, 12, 283, 0, 0, MossKind::HSlider, 6, 359, 100, 111, 359, 28, 140, 359, 127},  // 262
    {"Level AMS", 0, 41, 46, 13, 284, 0, 0, MossKind::Menu, 6, 379, 100, 111, 379, 100, MossValueColor, 0, 0},  // 263
    {"Intensity", -99, 99, 46, 14, 285, 0, 0, MossKind::HSlider, 6, 399, 100, 111, 399, 28, 140, 399, 127},  // 264
    {"Sub OSC -> Mixer2", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 19, 135, 0, 0, 0, 0, 0, 0},  // 265
    {"Level", 0, 99, 46, 15, 286, 0, 0, MossKind::HSlider, 278, 39, 100, 383, 39, 28, 412, 39, 127},  // 266
    {"Level AMS", 0, 41, 46, 16, 287, 0, 0, MossKind::Menu, 278, 59, 100, 383, 59, 100, MossValueColor, 0, 0},  // 267
    {"Intensity", -99, 99, 46, 17, 288, 0, 0, MossKind::HSlider, 278, 79, 100, 383, 79, 28, 412, 79, 127},  // 268
    {"Noise -> Mixer1", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 99, 135, 0, 0, 0, 0, 0, 0},  // 269
    {"Level", 0, 99, 46, 18, 289, 0, 0, MossKind::HSlider, 278, 119, 100, 383, 119, 28, 412, 119, 127},  // 270
    {"Level AMS", 0, 41, 46, 19, 290, 0, 0, MossKind::Menu, 278, 139, 100, 383, 139, 100, MossValueColor, 0, 0},  // 271
    {"Intensity", -99, 99, 46, 20, 291, 0, 0, MossKind::HSlider, 278, 159, 100, 383, 159, 28, 412, 159, 127},  // 272
    {"Noise -> Mixer2", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 179, 135, 0, 0, 0, 0, 0, 0},  // 273
    {"Level", 0, 99, 46, 21, 292, 0, 0, MossKind::HSlider, 278, 199, 100, 383, 199, 28, 412, 199, 127},  // 274
    {"Level AMS", 0, 41, 46, 22, 293, 0, 0, MossKind::Menu, 278, 219, 100, 383, 219, 100, MossValueColor, 0, 0},  // 275
    {"Intensity", -99, 99, 46, 23, 294, 0, 0, MossKind::HSlider, 278, 239, 100, 383, 239, 28, 412, 239, 127},  // 276
    {"Feedback -> Mixer1", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 259, 135, 0, 0, 0, 0, 0, 0},  // 277
    {"Level", 0, 99, 46, 24, 295, 0, 0, MossKind::HSlider, 278, 279, 100, 383, 279, 28, 412, 279, 127},  // 278
    {"Level AMS", 0, 41, 46, 25, 296, 0, 0, MossKind::Menu, 278, 299, 100, 383, 299, 100, MossValueColor, 0, 0},  // 279
    {"Intensity", -99, 99, 46, 26, 297, 0, 0, MossKind::HSlider, 278, 319, 100, 383, 319, 28, 412, 319, 127},  // 280
    {"Feedback -> Mixer2", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 339, 135, 0, 0, 0, 0, 0, 0},  // 281
    {"Level", 0, 99, 46, 27, 298, 0, 0, MossKind::HSlider, 278, 359, 100, 383, 359, 28, 412, 359, 127},  // 282
    {"Level AMS", 0, 41, 46, 28, 299, 0, 0, MossKind::Menu, 278, 379, 100, 383, 379, 100, MossValueColor, 0, 0},  // 283
    {"Intensity", -99, 99, 46, 29, 300, 0, 0, MossKind::HSlider, 278, 399, 100, 383, 399, 28, 412, 399, 127},  // 284
    {"Output Level/Pan", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 550, 0, 232, 0, 0, 0, 0, 0, 0},  // 285
    {"Pan", 0, 127, 52, 16, 394, 0, 0, MossKind::HSlider, 550, 39, 100, 644, 39, 28, 674, 39, 127},  // 286
    {"Pan AMS", 0, 41, 52, 17, 395, 0, 0, MossKind::Menu, 550, 59, 100, 644, 59, 100, MossValueColor, 0, 0},  // 287
    {"Intensity", -99, 99, 52, 18, 396, 0, 0, MossKind::HSlider, 550, 79, 100, 644, 79, 28, 674, 79, 127},  // 288
    {"Output Level", 0, 127, 52, 19, 397, 0, 0, MossKind::HSlider, 550, 99, 100, 644, 99, 28, 674, 99, 127},  // 289
    {"Send 1", 0, 127, 52, 20, 398, 0, 0, MossKind::HSlider, 550, 119, 100, 644, 119, 28, 674, 119, 127},  // 290
    {"Send 2", 0, 127, 52, 21, 399, 0, 0, MossKind::HSlider, 550, 139, 100, 644, 139, 28, 674, 139, 127},  // 291
    {"Filter Routing", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 552, 0, 169, 0, 0, 0, 0, 0, 0},  // 292
    {"Routing", 0, 2, 47, 0, 302, 0, 2, MossKind::HSlider, 552, 39, 71, 620, 39, 100, 720, 39, 60},  // 293
    {"Link Switch", 0, 1, 47, 1, 302, 2, 1, MossKind::Switch, 552, 59, 71, 625, 62, 23, 0, 0, 0},  // 294
    {"Filter 1", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 91, 0, 0, 0, 0, 0, 0},  // 295
    {"Filter Type", 0, 4, 48, 0, 303, 0, 0, MossKind::Menu, 6, 19, 106, 111, 19, 100, MossValueColor, 0, 0},  // 296
    {"Input trim", 0, 99, 48, 1, 304, 0, 0, MossKind::HSlider, 6, 39, 106, 111, 39, 28, 140, 39, 127},  // 297
    {"Filter Frequency", 0, 99, 48, 2, 305, 0, 0, MossKind::HSlider, 6, 59, 106, 111, 59, 28, 140, 59, 127},  // 298
    {"Frequency Kbd Track", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 78, 133, 0, 0, 0, 0, 0, 0},  // 299
    {"Key Low", 0, 127, 48, 3, 306, 0, 0, MossKind::HSlider, 6, 99, 106, 111, 99, 28, 140, 99, 127},  // 300
    {"Key High", 0, 127, 48, 4, 307, 0, 0, MossKind::HSlider, 6, 119, 106, 111, 119, 28, 140, 119, 127},  // 301
    {"Ramp Low", -99, 99, 48, 5, 308, 0, 0, MossKind::HSlider, 6, 139, 106, 111, 139, 28, 140, 139, 127},  // 302
    {"Ramp High", -99, 99, 48, 6, 309, 0, 0, MossKind::HSlider, 6, 159, 106, 111, 159, 28, 140, 159, 127},  // 303
    {"Frequency Mod.EG", 0, 4, 48, 7, 310, 0, 0, MossKind::Menu, 6, 179, 106, 111, 179, 100, MossValueColor, 0, 0},  // 304
    {"Intensity", -99, 99, 48, 8, 311, 0, 0, MossKind::HSlider, 6, 199, 106, 111, 199, 28, 140, 199, 127},  // 305
    {"Filter AMS 1", 0, 41, 48, 9, 312, 0, 0, MossKind::Menu, 6, 219, 106, 111, 219, 100, MossValueColor, 0, 0},  // 306
    {"Intensity", -99, 99, 48, 10, 313, 0, 0, MossKind::HSlider, 6, 239, 106, 111, 239, 28, 140, 239, 127},  // 307
    {"Filter AMS 2", 0, 41, 48, 11, 314, 0, 0, MossKind::Menu, 6, 259, 106, 111, 259, 100, MossValueColor, 0, 0},  // 308
    {"Intensity", -99, 99, 48, 12, 315, 0, 0, MossKind::HSlider, 6, 279, 106, 111, 279, 28, 140, 279, 127},  // 309
    {"Filter Resonance", 0, 99, 48, 13, 316, 0, 0, MossKind::HSlider, 6, 299, 106, 111, 299, 28, 140, 299, 127},  // 310
    {"Resonance AMS", 0, 41, 48, 14, 317, 0, 0, MossKind::Menu, 6, 319, 106, 111, 319, 100, MossValueColor, 0, 0},  // 311
    {"Intensity", -99, 99, 48, 15, 318, 0, 0, MossKind::HSlider, 6, 339, 106, 111, 339, 28, 140, 339, 127},  // 312
    {"B:Input Trim", 0, 99, 50, 0, 319, 0, 0, MossKind::HSlider, 6, 359, 106, 111, 359, 28, 140, 359, 127},  // 313
    {"B:Filter Frequency", 0, 99, 50, 1, 320, 0, 0, MossKind::HSlider, 6, 379, 106, 111, 379, 28, 140, 379, 127},  // 314
    {"Freq. Kbd Track", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 398, 133, 0, 0, 0, 0, 0, 0},  // 315
    {"Key Low", 0, 127, 50, 2, 321, 0, 0, MossKind::HSlider, 6, 419, 106, 111, 419, 28, 140, 419, 127},  // 316
    {"Key High", 0, 127, 50, 3, 322, 0, 0, MossKind::HSlider, 6, 439, 106, 111, 439, 28, 140, 439, 127},  // 317
    {"Ramp Low", -99, 99, 50, 4, 323, 0, 0, MossKind::HSlider, 6, 459, 106, 111, 459, 28, 140, 459, 127},  // 318
    {"Ramp High", -99, 99, 50, 5, 324, 0, 0, MossKind::HSlider, 6, 479, 106, 111, 479, 28, 140, 479, 127},  // 319
    {"B:Freq. eg Intensity", -99, 99, 50, 6, 325, 0, 0, MossKind::HSlider, 6, 499, 106, 111, 499, 28, 140, 499, 127},  // 320
    {"B:Freq. AMS 1 Int.", -99, 99, 50, 7, 326, 0, 0, MossKind::HSlider, 6, 519, 106, 111, 519, 28, 140, 519, 127},  // 321
    {"B:Freq. AMS 2 Int.", -99, 99, 50, 8, 327, 0, 0, MossKind::HSlider, 6, 539, 106, 111, 539, 28, 140, 539, 127},  // 322
    {"B:Filter Resonance", 0, 99, 50, 9, 328, 0, 0, MossKind::HSlider, 6, 559, 106, 111, 559, 28, 140, 559, 127},  // 323
    {"B:Resonance Int.", -99, 99, 50, 10, 329, 0, 0, MossKind::HSlider, 6, 579, 106, 111, 579, 28, 140, 579, 127},  // 324
    {"Filter 2", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 278, 0, 105, 0, 0, 0, 0, 0, 0},  // 325
    {"Filter Type", 0, 4, 49, 0, 330, 0, 0, MossKind::Menu, 278, 19, 106, 383, 19, 100, MossValueColor, 0, 0},  // 326
    {"Input Trim", 0, 99, 49, 1, 331, 0, 0, MossKind::HSlider, 278, 39, 106, 383, 39, 28, 412, 39, 127},  // 327
    {"Filter Frequency", 0, 99, 49, 2, 332, 0, 0, MossKind::HSlider, 278, 59, 106, 383, 59, 28, 412, 59, 127},  // 328
    {"Frequency Kbd Track", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 78, 135, 0, 0, 0, 0, 0, 0},  // 329
    {"Key Low", 0, 127, 49, 3, 333, 0, 0, MossKind::HSlider, 278, 99, 106, 383, 99, 28, 412, 99, 127},  // 330
    {"Key High", 0, 127, 49, 4, 334, 0, 0, MossKind::HSlider, 278, 119, 106, 383, 119, 28, 412, 119, 127},  // 331
    {"Ramp Low", -99, 99, 49, 5, 335, 0, 0, MossKind::HSlider, 278, 139, 106, 383, 139, 28, 412, 139, 127},  // 332
    {"Ramp High", -99, 99, 49, 6, 336, 0, 0, MossKind::HSlider, 278, 159, 106, 383, 159, 28, 412, 159, 127},  // 333
    {"Frequency Mod.EG", 0, 4, 49, 7, 337, 0, 0, MossKind::Menu, 278, 179, 106, 383, 179, 100, MossValueColor, 0, 0},  // 334
    {"Intensity", -99, 99, 49, 8, 338, 0, 0, MossKind::HSlider, 278, 199, 106, 383, 199, 28, 412, 199, 127},  // 335
    {"Filter AMS 1", 0, 41, 49, 9, 339, 0, 0, MossKind::Menu, 278, 219, 106, 383, 219, 100, MossValueColor, 0, 0},  // 336
    {"Intensity", -99, 99, 49, 10, 340, 0, 0, MossKind::HSlider, 278, 239, 106, 383, 239, 28, 412, 239, 127},  // 337
    {"Filter AMS 2", 0, 41, 49, 11, 341, 0, 0, MossKind::Menu, 278, 259, 106, 383, 259, 100, MossValueColor, 0, 0},  // 338
    {"Intensity", -99, 99, 49, 12, 342, 0, 0, MossKind::HSlider, 278, 279, 106, 383, 279, 28, 412, 279, 127},  // 339
    {"Filter Resonance", 0, 99, 49, 13, 343, 0, 0, MossKind::HSlider, 278, 299, 106, 383, 299, 28, 412, 299, 127},  // 340
    {"Resonance AMS", 0, 41, 49, 14, 344, 0, 0, MossKind::Menu, 278, 319, 106, 383, 319, 100, MossValueColor, 0, 0},  // 341
    {"Intensity", -99, 99, 49, 15, 345, 0, 0, MossKind::HSlider, 278, 339, 106, 383, 339, 28, 412, 339, 127},  // 342
    {"B:input trim", 0, 99, 51, 0, 346, 0, 0, MossKind::HSlider, 278, 359, 106, 383, 359, 28, 412, 359, 127},  // 343
    {"B:Filter Frequency", 0, 99, 51, 1, 347, 0, 0, MossKind::HSlider, 278, 379, 106, 383, 379, 28, 412, 379, 127},  // 344
    {"Freq. Kbd Track", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 278, 399, 135, 0, 0, 0, 0, 0, 0},  // 345
    {"Key Low", 0, 127, 51, 2, 348, 0, 0, MossKind::HSlider, 278, 419, 106, 383, 419, 28, 412, 419, 127},  // 346
    {"Key High", 0, 127, 51, 3, 349, 0, 0, MossKind::HSlider, 278, 439, 106, 383, 439, 28, 412, 439, 127},  // 347
    {"Ramp Low", -99, 99, 51, 4, 350, 0, 0, MossKind::HSlider, 278, 459, 106, 383, 459, 28, 412, 459, 127},  // 348
    {"Ramp High", -99, 99, 51, 5, 351, 0, 0, MossKind::HSlider, 278, 479, 106, 383, 479, 28, 412, 479, 127},  // 349
    {"B:Freq. EG Intensity", -99, 99, 51, 6, 352, 0, 0, MossKind::HSlider, 278, 499, 106, 383, 499, 28, 412, 499, 127},  // 350
    {"B:Freq. AMS 1 Int.", -99, 99, 51, 7, 353, 0, 0, MossKind::HSlider, 278, 519, 106, 383, 519, 28, 412, 519, 127},  // 351
    {"B:Freq. AMS 2 Int.", -99, 99, 51, 8, 354, 0, 0, MossKind::HSlider, 278, 539, 106, 383, 539, 28, 412, 539, 127},  // 352
    {"B:Filter Resonance", 0, 99, 51, 9, 355, 0, 0, MossKind::HSlider, 278, 559, 106, 383, 559, 28, 412, 559, 127},  // 353
    {"B:Resonance Int.", -99, 99, 51, 10, 356, 0, 0, MossKind::HSlider, 278, 579, 106, 383, 579, 28, 412, 579, 127},  // 354
    {"Amplifier 1", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 0, 148, 0, 0, 0, 0, 0, 0},  // 355
    {"Amp Level", 0, 99, 52, 0, 357, 0, 0, MossKind::HSlider, 6, 19, 71, 76, 19, 28, 106, 19, 127},  // 356
    {"Keyboard Track", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 7, 38, 141, 0, 0, 0, 0, 0, 0},  // 357
    {"Key Low", 0, 127, 52, 1, 358, 0, 0, MossKind::HSlider, 6, 59, 71, 76, 59, 28, 106, 59, 127},  // 358
    {"Key High", 0, 127, 52, 2, 359, 0, 0, MossKind::HSlider, 6, 79, 71, 76, 79, 28, 106, 79, 127},  // 359
    {"Ramp Low", -99, 99, 52, 3, 360, 0, 0, MossKind::HSlider, 6, 99, 71, 76, 99, 28, 106, 99, 127},  // 360
    {"Ramp High", -99, 99, 52, 4, 361, 0, 0, MossKind::HSlider, 6, 119, 71, 76, 119, 28, 106, 119, 127},  // 361
    {"Mod.EG", 0, 4, 52, 5, 362, 0, 0, MossKind::HSlider, 6, 139, 71, 76, 139, 60, 136, 139, 97},  // 362
    {"AMS", 0, 41, 52, 6, 364, 0, 0, MossKind::Menu, 6, 159, 71, 76, 159, 100, MossValueColor, 0, 0},  // 363
    {"Intensity", -99, 99, 52, 7, 365, 0, 0, MossKind::HSlider, 6, 179, 71, 76, 179, 28, 106, 179, 127},  // 364
    {"Amplifier 2", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 6, 197, 146, 0, 0, 0, 0, 0, 0},  // 365
    {"Amp Level", 0, 99, 52, 8, 366, 0, 0, MossKind::HSlider, 6, 220, 71, 76, 220, 28, 106, 220, 127},  // 366
    {"Keyboard Track", 0, 0, 0, 0, 0, 0, 0, MossKind::Group, 6, 239, 136, 0, 0, 0, 0, 0, 0},  // 367
    {"Key Low", 0, 127, 52, 9, 367, 0, 0, MossKind::HSlider, 6, 259, 71, 76, 259, 28, 106, 259, 127},  // 368
    {"Key High", 0, 127, 52, 10, 368, 0, 0, MossKind::HSlider, 6, 279, 71, 76, 279, 28, 106, 279, 127},  // 369
    {"Ramp Low", -99, 99, 52, 11, 369, 0, 0, MossKind::HSlider, 6, 299, 71, 76, 299, 28, 106, 299, 127},  // 370
    {"Ramp High", -99, 99, 52, 12, 370, 0, 0, MossKind::HSlider, 6, 319, 71, 76, 319, 28, 106, 319, 127},  // 371
    {"Mod.EG", 0, 4, 52, 13, 371, 0, 0, MossKind::HSlider, 6, 339, 71, 76, 339, 60, 136, 339, 97},  // 372
    {"AMS", 0, 41, 52, 14, 373, 0, 0, MossKind::Menu, 6, 359, 71, 76, 359, 100, MossValueColor, 0, 0},  // 373
    {"Intensity", -99, 99, 52, 15, 374, 0, 0, MossKind::HSlider, 6, 379, 71, 76, 379, 28, 106, 379, 127},  // 374
    {"Amp EG", 0, 0, 0, 0, 0, 0, 0, MossKind::Title, 250, 0, 98, 0, 0, 0, 0, 0, 0},  // 375
    {"Attack Tm", 0, 99, 53, 0, 376, 0, 0, MossKind::HSlider, 351, 139, 71, 408, 139, 21, 430, 139, 127},  // 376
    {"At", 0, 99, 53, 1, 377, 0, 0, MossKind::VSlider, 253, 119, 20, 251, 264, 21, 251, 136, 127},  // 377
    {"Decay Tm", 0, 99, 53, 2, 378, 0, 0, MossKind::HSlider, 351, 159, 66, 408, 159, 21, 430, 159, 127},  // 378
    {"BL", 0, 99, 53, 3, 379, 0, 0, MossKind::VSlider, 289, 119, 19, 287, 264, 21, 288, 136, 127},  // 379
    {"Slope Tm", 0, 99, 53, 4, 380, 0, 0, MossKind::HSlider, 351, 179, 56, 409, 179, 21, 430, 179, 127},  // 380
    {"SU", 0, 99, 53, 5, 381, 0, 0, MossKind::VSlider, 325, 119, 22, 323, 264, 21, 324, 136, 127},  // 381
    {"Release Tm", 0, 99, 53, 6, 382, 0, 0, MossKind::HSlider, 351, 199, 66, 409, 199, 21, 430, 199, 127},  // 382
    {"Level AMS", 0, 41, 53, 7, 384, 0, 0, MossKind::Menu, 565, 19, 71, 638, 19, 100, MossValueColor, 0, 0},  // 383
    {"Intensity", -99, 99, 53, 8, 385, 0, 0, MossKind::HSlider, 565, 39, 71, 638, 39, 28, 668, 39, 127},  // 384
    {"Velocity Cnt", -99, 99, 53, 9, 386, 0, 0, MossKind::HSlider, 565, 59, 71, 641, 59, 28, 668, 59, 127},  // 385
    {"Time AMS 1", 0, 41, 53, 10, 387, 0, 0, MossKind::Menu, 565, 79, 71, 638, 79, 100, MossValueColor, 0, 0},  // 386
    {"Intensity", -99, 99, 53, 11, 388, 0, 0, MossKind::HSlider, 565, 99, 71, 638, 99, 28, 668, 99, 127},  // 387
    {"Time AMS 2", 0, 41, 53, 12, 389, 0, 0, MossKind::Menu, 565, 119, 71, 638, 119, 100, MossValueColor, 0, 0},  // 388
    {"Attack Int", -99, 99, 53, 13, 390, 0, 0, MossKind::HSlider, 565, 139, 71, 638, 139, 28, 668, 139, 127},  // 389
    {"Decay Int", -99, 99, 53, 14, 391, 0, 0, MossKind::HSlider, 565, 159, 73, 638, 159, 28, 668, 159, 127},  // 390
    {"Slope Int", -99, 99, 53, 15, 392, 0, 0, MossKind::HSlider, 565, 179, 71, 638, 179, 28, 668, 179, 127},  // 391
    {"Release Int", -99, 99, 53, 16, 393, 0, 0, MossKind::HSlider, 565, 199, 71, 638, 199, 28, 668, 199, 127},  // 392
}};

}  // namespace velmoray::moss_rows

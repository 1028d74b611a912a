#pragma once
// The 850-byte global block: where each global setting, the user scales and the
// category names sit, and how they are read and written. The Global Settings
// window and the user scale editor show and edit the working block through
// these; nothing here sends.
//
//   byte 1        master tune, cents (signed)         byte 5 bit 0  foot-switch polarity
//   byte 2        transpose, semitones (signed)       byte 5 bit 1  damper polarity
//   byte 3        velocity curve 0..7 (shown 1..8)    byte 5 bit 2  convert position
//   byte 4        after-touch curve 0..7              byte 5 bit 3  program auto KARMA
//   byte 6        foot-switch assignment 0..10        byte 5 bit 4  combination auto KARMA
//   byte 7        pedal assignment 0..11              byte 5 bits 5..7, byte 8: kept
//   bytes 9..200  user octave scales 0..15, 12 notes each (signed detunes)
//   bytes 201..328 user all-notes scale, notes 0..127 (signed detunes)
//   bytes 329..584 program category names 0..15, 16 characters each
//   bytes 585..840 combination category names 0..15
//   bytes 841..850 kept
//
// A signed byte holds a negative value plus 256; a byte of 100 or more reads as
// the byte minus 256.

#include <cstddef>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

namespace GlobalByte {
inline constexpr std::size_t MasterTune = 1;
inline constexpr std::size_t Transpose = 2;
inline constexpr std::size_t VelocityCurve = 3;
inline constexpr std::size_t AfterTouchCurve = 4;
inline constexpr std::size_t Switches = 5;
inline constexpr std::size_t FootSwitchAssign = 6;
inline constexpr std::size_t PedalAssign = 7;
inline constexpr std::size_t OctaveScales = 9;
inline constexpr std::size_t AllNotesScale = 201;
}  // namespace GlobalByte

// Bits of byte 5.
namespace GlobalBit {
inline constexpr int FootSwitchPolarity = 0;
inline constexpr int DamperPolarity = 1;
inline constexpr int ConvertPosition = 2;
inline constexpr int ProgramAutoKarma = 3;
inline constexpr int CombiAutoKarma = 4;
}  // namespace GlobalBit

inline constexpr int MasterTuneLimit = 50;   // cents either way
inline constexpr int TransposeLimit = 12;
inline constexpr int LastCurve = 7;          // curves 0..7, shown 1..8
inline constexpr int ScaleDetuneLimit = 99;  // user scale detunes -99..+99
inline constexpr int UserOctaveScaleCount = 16;
inline constexpr int AllNotesScaleNotes = 128;

// A byte read as signed (100 or more: minus 256) and a signed value as a byte.
int SignedGlobalByte(int byte);
int GlobalByteOf(int value);

// Master tune in cents, limited to -50..+50 for display.
int MasterTuneCents(const Bytes& global);
int GlobalSigned(const Bytes& global, std::size_t pos);
void SetGlobalSigned(Bytes& global, std::size_t pos, int value);

// The captions of the foot-switch (11) and pedal (12) assignment menus, item
// number = stored value.
const std::vector<std::string>& FootSwitchAssignNames();
const std::vector<std::string>& PedalAssignNames();
// The item a stored assignment shows: values past the last item show the last.
int AssignItemShown(int stored, const std::vector<std::string>& names);

// User scales. Octave scale s (0..15), note i (0..11): byte 9 + 12 s + i. The
// all-notes scale, note n (0..127): byte 201 + n. Any other scale, note or
// page position gives 0 (no byte).
std::size_t OctaveScaleByte(int scale, int note);
std::size_t AllNotesScaleByte(int note);
// Slider i (0..11) of all-notes page p (0..10) is note 12 p + i; the last
// page's sliders 8..11 have no note (0).
std::size_t AllNotesPageByte(int page, int slider);
inline constexpr int AllNotesPageCount = 11;

// Category names: kind 0 program, 1 combination; category 0..15. The name is cut
// or padded with blanks to 16 bytes and stored as given (Latin-1 bytes). Returns
// the 16-byte name stored, or "" when kind or category is outside its range.
std::size_t CategoryNameByte(int kind, int category);
std::string FitCategoryName(const std::string& name);
std::string SetCategoryName(Bytes& global, int kind, int category, const std::string& name);

}  // namespace velmoray

#pragma once
// Every system-exclusive message the editor sends, built byte for byte. These are
// pure functions: header and arguments in, the finished message out. A builder
// given an argument the instrument cannot take (a value or number outside its
// range, a record of the wrong length, a bank the message cannot address)
// returns an empty string, so that nothing is sent rather than a wrong message.
// No message ever carries a data byte of 80h or more between F0 and F7.

#include <cstdint>
#include <optional>
#include <string>

#include "core/bytes.h"

namespace velmoray {

// Function bytes (message byte 5).
namespace Fn {
inline constexpr std::uint8_t DrumKitRequest = 0x0D;
inline constexpr std::uint8_t GlobalRequest = 0x0E;
inline constexpr std::uint8_t ProgramRequest = 0x10;
inline constexpr std::uint8_t ModeRequest = 0x12;
inline constexpr std::uint8_t CombiRequest = 0x19;
inline constexpr std::uint8_t ProgramSlotRequest = 0x1C;
inline constexpr std::uint8_t CombiSlotRequest = 0x1D;
inline constexpr std::uint8_t GERequest = 0x3A;
inline constexpr std::uint8_t ProgramDump = 0x40;
inline constexpr std::uint8_t ParChange = 0x41;
inline constexpr std::uint8_t CombiDump = 0x49;
inline constexpr std::uint8_t ModeChange = 0x4E;
inline constexpr std::uint8_t GlobalDump = 0x51;
inline constexpr std::uint8_t DrumKitDump = 0x52;
inline constexpr std::uint8_t DrumParChange = 0x53;
inline constexpr std::uint8_t GEDump = 0x71;
inline constexpr std::uint8_t ProgramToSlot = 0x72;
inline constexpr std::uint8_t CombiToSlot = 0x73;
}  // namespace Fn

// Codes of `RequestDump`.
namespace Request {
inline constexpr int AllDrumKits = 13;
inline constexpr int GlobalData = 14;
inline constexpr int CurrentProgram = 16;
inline constexpr int CurrentCombi = 25;
inline constexpr int ProgramSlot = 28;
inline constexpr int CombiSlot = 29;
inline constexpr int GE = 58;
inline constexpr int DrumKit = 269;
}  // namespace Request

// A parameter value as two 7-bit bytes: MSB = (v div 128) mod 128, LSB = v mod 128,
// floor division. -8192..-1 give the 14-bit two's complement (-1 is 7F 7F), 0..16383
// the plain 14-bit number. Values outside -8192..16383 have no two-byte form.
struct ValueSplit {
    std::uint8_t msb = 0;
    std::uint8_t lsb = 0;
};
std::optional<ValueSplit> SplitValue(int value);

// Largest parameter number an address can carry (two 7-bit bytes).
inline constexpr int MaxParameterNumber = 16383;

// Parameter change, 13 bytes: H 41 mode 00 page (par div 128) (par mod 128) MSB LSB F7.
// Parameters 0..127 give 00 before the parameter byte.
Bytes BuildParChange(const Bytes& header, int mode, int page, int parameter, int value);
Bytes BuildParChangeSplit(const Bytes& header, int mode, int page, int parameter, int msb, int lsb);
// Drum-kit parameter change, 12 bytes: H 53 kit key (par div 128) (par mod 128) MSB LSB F7.
Bytes BuildDrumParChange(const Bytes& header, int kit, int key, int parameter, int value);
// Message bytes 6..12 of a parameter change, 6..11 of a drum-kit parameter change.
Bytes ParChangeBody(const Bytes& message);
Bytes DrumParChangeBody(const Bytes& message);

// Dump requests by the codes above; for the current program and combination the
// bank and slot are not part of the message. Unknown codes give nothing.
Bytes BuildRequest(const Bytes& header, int code, int a, int b);
Bytes BuildModeRequest(const Bytes& header);    // H 12 F7
Bytes BuildModeChange(const Bytes& header, int mode);  // H 4E mode F7
Bytes BuildDeviceInquiry();                      // F0 7E 7F 06 01 F7, no header

// Dumps into the edit buffer and the global data. A program is 812 bytes, or 876
// for a MOSS program (flag byte 01).
Bytes BuildProgramDump(const Bytes& header, const Bytes& program);
Bytes BuildCombiDump(const Bytes& header, const Bytes& combi);
Bytes BuildGlobalDump(const Bytes& header, const Bytes& global);
// One user drum kit 0..63: H 52 01 kit 00 d F7.
Bytes BuildDrumKitDump(const Bytes& header, const Bytes& kitRecord, int kit);
// One user GE: H 71 00 (GE div 128) (GE mod 128) 00 d F7, the layout the
// instrument answers a GE request with and the receiver reads.
Bytes BuildGEDump(const Bytes& header, const Bytes& geRecord, int ge);
// Writes into a bank slot: bank 0..5 (A..F), slot 0..127. Bank F takes MOSS
// programs only, banks A..E PCM programs only.
Bytes BuildProgramToSlot(const Bytes& header, const Bytes& program, int bank, int slot);
Bytes BuildCombiToSlot(const Bytes& header, const Bytes& combi, int bank, int slot);

// The status-line text of a message: its first 15 bytes in upper-case hexadecimal
// without leading zeros, joined by "," ("F0,42,30,5D,41,3,0,2,0,7,7F,7F,F7").
std::string SysexHexText(const Bytes& message);
// The status-line text of a message's size (" SYSEX SIZE: 935").
std::string SysexSizeText(std::size_t size);

// True for F0 .. F7 with every byte between them below 80h.
bool IsCleanSysex(const Bytes& message);

}  // namespace velmoray

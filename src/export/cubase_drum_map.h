#pragma once
// The Cubase drum map (".drm") of a drum kit: one 24-byte note record per note,
// in one of three note layouts, with a display order. The map is built from the
// sound names of the kit's keys, read back into its parts, edited one record at
// a time and joined into the file again.
//
// File (offsets from 0, N records of 24 bytes, 64 or 128):
//   0 "D101" (64 notes) / "D102" (128), 4: 0, 5: N as 32-bit little-endian, 9: 24,
//   10: the N records, 10 + 24N: "D200" 00 01 00 00 00 N and N display-order bytes,
//   20 + 25N: "S000" and six zero bytes; 30 + 25N bytes in all.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "global/drum_links.h"

namespace velmoray {

enum class DrumMapLayout { GM64 = 0, GM88 = 1, Expanded = 2 };

inline constexpr std::size_t DrumMapRecordSize = 24;
inline constexpr std::size_t DrumMapNameSize = 11;

// Offsets within a note record.
namespace DrumRec {
inline constexpr std::size_t Port = 0;      // output port 0..11
inline constexpr std::size_t Channel = 1;   // MIDI channel - 1
inline constexpr std::size_t ONote = 2;     // output note
inline constexpr std::size_t Length = 3;    // length index
inline constexpr std::size_t Quantize = 4;  // quantize index
inline constexpr std::size_t Level4 = 5;
inline constexpr std::size_t Level1 = 6;
inline constexpr std::size_t Level2 = 7;
inline constexpr std::size_t Level3 = 8;
inline constexpr std::size_t INote = 9;     // input note
inline constexpr std::size_t Instrument = 10;
inline constexpr std::size_t Name = 12;     // 11 characters
}  // namespace DrumRec

// Length and quantize texts: 0 "Off", 3 "128T" .. 26 "1."; 1, 2 and above 26 "".
std::string NoteLengthText(int index);

using DrumMapNames = std::array<std::string, 128>;

// "Sound : 005": the name a key has before a kit is read, 11 characters.
std::string DefaultDrumSoundName(int key);

// The sound name of each key from its high-sample text (" ROM:000 BD-Dry 1"):
// from its tenth character on, cut or blank-padded to 11; a text of 10
// characters or fewer gives the key's default name.
DrumMapNames DrumMapSoundNames(const std::vector<DrumKeyTexts>& keys);

// A new map of the layout, every record at its defaults.
Bytes BuildDrumMap(DrumMapLayout layout, const DrumMapNames& names);

// A map read into its parts.
struct CubaseDrumMap {
    Bytes Header;                  // the first 10 bytes
    std::vector<Bytes> Records;    // N records of 24 bytes
    Bytes OrderBlock;              // "D200" .. and the N order bytes
    std::vector<int> Order;        // the N order bytes

    int Count() const { return static_cast<int>(Records.size()); }
    // The records shown, one per grid row: for GM 88 the order entries 0..42 and
    // then records 64..108 (notes 21..108 rising); otherwise every order entry.
    std::vector<int> DisplayRows(DrumMapLayout layout) const;
    // Header, records, order block, "S000" and six zero bytes.
    Bytes Join() const;

    // Edits of one record (an index outside the map changes nothing).
    void SetName(int record, const std::string& latin1);  // cut or blank-padded to 11
    void SetChannel(int record, int channel);             // 0..15
    void SetPort(int record, int port);                   // 0..11
    void SetLevel(int record, int level, int value);      // level 1..4, value 0..127
    int Value(int record, std::size_t offset) const;
    std::string Name(int record) const;
};

// Reads a map: N from the header (offset 5), the "D200" block right after the N
// records. False (and `map` emptied) for a text that is not a whole map.
bool ParseDrumMap(const Bytes& text, CubaseDrumMap& map);

}  // namespace velmoray

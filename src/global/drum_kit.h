#pragma once
// A drum kit record: a 16-byte name and 128 sound blocks of 32 bytes, one per key.
// The 32 drum parameters of a key, the way a drum-kit parameter change writes
// them, the kit's display name and the sample text of a sound.

#include <array>
#include <cstddef>
#include <string>

#include "core/app_state.h"
#include "core/bytes.h"
#include "global/drum_links.h"

namespace velmoray {

inline constexpr int DrumKeyCount = 128;
inline constexpr int DrumParCount = 32;
inline constexpr std::size_t DrumSoundBlockSize = 32;
inline constexpr std::size_t DrumKitNameLength = 16;

// Position of byte 1 of key `key`'s sound block in a kit record.
constexpr std::size_t DrumSoundPos(int key) { return DrumKitNameLength + 1 + DrumSoundBlockSize * key; }

// How one drum parameter sits in its sound block.
enum class DrumField {
    Plain,         // the whole byte, 0..127
    Flag,          // one bit of the byte, 0 or 1
    SampleNumber,  // two bytes big-endian; the message carries 128 x msb + lsb
    Signed,        // one byte, negative values plus 256 (-1 arrives as 7F 7F)
};

struct DrumParDef {
    std::size_t byte;  // position in the block, 1..32
    DrumField field;
    int bit;           // for Flag
};

// Parameters 0..31 of a drum-kit parameter change. Bytes 12, 24 and 32, and the
// bits of bytes 2, 14 and 30 that no parameter names, are never written.
const std::array<DrumParDef, DrumParCount>& DrumParTable();

// True when a kit record holds data (exactly 4,112 bytes).
inline bool HasDrumKitData(const Bytes& kit) { return kit.size() == DrumKitSize; }

// The sound block of one key (32 bytes), or empty when the kit holds no data.
Bytes DrumSoundBlockOf(const Bytes& kit, int key);

// Writes one parameter, as a drum-kit parameter change carries it (msb and lsb
// 0..127), into the block that starts after `offset` bytes of `record`.
// Returns false and changes nothing for a parameter outside 0..31.
bool PutDrumSoundPar(Bytes& record, std::size_t offset, int parameter, int msb, int lsb);

// The working-set form: writes into kit `kit`, key `key` of the set. Nothing
// changes for a kit without data, a key outside 0..127 or a parameter outside
// 0..31; the result says whether the kit was written. Nothing is sent or shown.
bool PutDrumPar(BankSet& set, int kit, int key, int parameter, int msb, int lsb);

// The value of a parameter as the key editor shows it (a signed byte above 99
// reads as negative; a flag 0 or 1; a sample number 0..65535). 0 for an unknown parameter.
int DrumParValue(const Bytes& block, int parameter);

// "005 " followed by the kit's 16 name bytes as stored; for the GM kits 64..72
// "64 (GM) STANDARD" .. "72 (GM) SFX".
std::string DrumKitName(const BankSet& set, int kit);

// The bank prefix and the sample's name, or the prefix and the number when the
// bank's column does not name it (" ROM:000 BD-Dry 1", " RAM:1234").
std::string DrumSampleText(int bank, int number, const DrumSampleNaming& names);

// "<high sample text> | <low sample text>" of a 32-byte sound block.
std::string DrumSoundText(const Bytes& block, const DrumSampleNaming& names);

// The high and low sample texts of one key of a kit.
DrumKeyTexts DrumKeyText(const Bytes& kit, int key, const DrumSampleNaming& names);

}  // namespace velmoray

#pragma once
// Reading an effect slot: the parameters of its block through the catalogue,
// the flags of byte 18, the default block of each type and a change of type.
//
// A slot string is the 20-byte block (master slots 5, 6) or the block plus
// pan, bus, send 1 and send 2 (insert slots 0..4, 24 bytes). Bytes 1..16 hold
// the parameters, byte 17 the type (read mod 128), byte 18 the flags.

#include <array>

#include "core/bytes.h"
#include "effects/catalogue.h"

namespace velmoray {

// The raw number a field holds, pieces composed high first (0..2^width - 1).
unsigned ReadMFXField(const Bytes& block, const MFXField& field);

// The value of one row: the field's number, less the sign modulus on a signed
// row when it lies above the row's maximum.
int DecodeMFXParam(const Bytes& block, const MFXParamDef& row);

struct DecodedMFXParam {
    const MFXParamDef* row = nullptr;
    int value = 0;
};

// Every row of the block's type, in table order. A block of type 0 or of a
// type byte 103..127 (mod 128) decodes to no rows.
struct DecodedMFXBlock {
    int type = 0;
    int count = 0;
    std::array<DecodedMFXParam, MFXMaxRows> params{};

    const DecodedMFXParam* find(int index) const {
        for (int i = 0; i < count; ++i)
            if (params[i].row->index == index) return &params[i];
        return nullptr;
    }
};
DecodedMFXBlock DecodeMFXBlock(const Bytes& block);

// Byte 18: bit 7 insert chain, bit 6 effect on, bits 4..0 control channel
// (0..15 channels 1..16, 16 the global channel, 17 "All Routed").
struct MFXSlotFlags {
    bool chain = false;
    bool on = false;
    int channel = 0;
};
inline constexpr int MFXChannelCount = 18;  // 0..17
MFXSlotFlags ReadMFXFlags(const Bytes& slot);
// Replaces bits 4..0 and keeps bits 7..5; a channel outside 0..17, or a slot
// string without byte 18, changes nothing and gives false.
bool SetMFXControlChannel(Bytes& slot, int channel);
void SetMFXOn(Bytes& slot, bool on);
void SetMFXChain(Bytes& slot, bool chain);

// The 20-byte block a slot receives when its type changes: the type's default
// parameter bytes, the type, 50h (effect on, chain off, global channel), 00 00.
// Empty for a number outside 0..102.
Bytes MFXDefaultBlock(int type);

// A type change of a slot: bytes 1..20 become the new type's default block,
// bytes 21..24 of an insert slot stay. A number outside 0..102 changes nothing
// and gives false. A slot string shorter than 20 bytes is first lengthened.
bool ApplyMFXType(Bytes& slot, int type);

}  // namespace velmoray

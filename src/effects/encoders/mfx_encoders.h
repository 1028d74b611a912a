#pragma once
// Applying one effect parameter change to a slot's block: the value of the
// change message is written into exactly the bits of the row's field, and a
// type's tempo-sync flag follows its trigger rows.
//
// A parameter change carries its value as a 14-bit two's-complement number in
// two 7-bit bytes, high part first: value = high * 128 + low, less 16384 when
// high is 64 or more (-1 is 7F 7F, 480 is 03 60). Writers store a negative value
// in two's complement of the field's width (-18 in a 6-bit field is 46).
//
// Every writer here changes only the bits of its field and only bytes 1..16,
// whatever value arrives: a value the field cannot hold is limited to the
// nearest one it can (see ClampMFXValue), never spilled into a neighbour.

#include "core/bytes.h"
#include "effects/catalogue.h"

namespace velmoray {

// The value of a change message (each byte taken as 7 bits).
int MFXMessageValue(int high, int low);

// The value closest to `value` that the row's field can hold and give back
// unchanged: 0..2^width-1 on an unsigned row, max+1-modulus..max on a signed one.
int ClampMFXValue(const MFXParamDef& row, int value);

// Bit writers. `pos` is a byte 1..16; any other position writes nothing.
// The whole byte pos.
void PutMFXByte(Bytes& block, int pos, int high, int low);
// The field of byte pos whose width is log2(modulus) and whose lowest bit is
// log2(multiplier) (modulus and multiplier powers of two, the field inside the byte).
void PutMFXBits(Bytes& block, int modulus, int multiplier, int pos, int high, int low);
// Bits h..0 of byte pos (high piece) and bits 7..r of byte pos + 1 (low piece).
void PutMFXBits2(Bytes& block, int pos, int h, int r, int high, int low);
// Bits h..0 of byte pos, the whole byte pos + 1, bits 7..r of byte pos + 2.
void PutMFXBits3(Bytes& block, int pos, int h, int r, int high, int low);

// Writes a stored number (0..2^width-1, higher bits dropped) into any field.
void WriteMFXField(Bytes& block, const MFXField& field, unsigned stored);

enum class MFXWrite {
    Written,    // the row's field (and the tempo-sync flag, if triggered) written
    NoRow,      // type 0, an index gap or an index past the last row: nothing written
    BadType,    // byte 17 mod 128 names no type (103..127): nothing written
};

// The encoder of a type: writes the row `index` of `type` and, after a trigger
// row, the type's tempo-sync flag.
MFXWrite EncodeMFXParam(Bytes& block, int type, int index, int high, int low);

// Told what UpdateMFXParam did, so that the effect window can follow.
class MFXChangeListener {
public:
    virtual ~MFXChangeListener() = default;
    // The block's type byte names no type: the system's warning sound.
    virtual void Beep() = 0;
    // The change has been applied (types 0..102; also when nothing was written,
    // e.g. at an index gap): refresh the one row that shows it.
    virtual void ShowMFXParam(const Bytes& block, int slot, int index, int high, int low) = 0;
};

// One effect parameter change of slot 0..6, as the program and combination
// change handlers receive it. `block` is the slot's string, changed in place.
MFXWrite UpdateMFXParam(Bytes& block, int slot, int index, int high, int low,
                        MFXChangeListener* listener = nullptr);

}  // namespace velmoray

/*
 * Applies a parameter change to an effect block and reports it to a listener. UpdateMFXParam takes
 * the type from the block, and EncodeMFXParam finds the row, limits the value and hands it to
 * WriteRow, which picks a bit writer by the shape of the field. The tempo-sync flag is worked out
 * last, from the block as just written. Values travel as high and low message bytes up to the
 * writers, which turn them into stored numbers.
 */
#include "effects/encoders/mfx_encoders.h"

#include <algorithm>

#include "effects/effect_block.h"

namespace velmoray {

namespace {

bool ParamByte(int pos) { return pos >= 1 && pos <= MFXParamBytes; }

// The stored number for a value in a field of `width` bits: negative values in
// two's complement of the width, anything the field cannot hold limited to it.
unsigned StoredNumber(int value, int width) {
    // A 6-bit field has a span of 64: 70 is limited to 63, while -100 becomes -36 and then 0.
    const long long span = 1LL << width;
    long long v = value;
    if (v < 0) v += span;
    return static_cast<unsigned>(std::clamp<long long>(v, 0, span - 1));
}

int Log2(int powerOfTwo) {
    int k = 0;
    while (powerOfTwo > 1) { powerOfTwo >>= 1; ++k; }
    return k;
}

}  // namespace

int MFXMessageValue(int high, int low) {
    const int h = high & 0x7F, l = low & 0x7F;
    const int v = h * 128 + l;
    return h >= 64 ? v - 16384 : v;
}

int ClampMFXValue(const MFXParamDef& row, int value) {
    const int width = row.field.width();
    // The limits cover exactly one modulus of values, so each stored number has one meaning. With
    // max 36 and modulus 256 the lowest value is -219, stored as 37, the first number above max.
    // The row's min plays no part.
    if (row.isSigned()) return std::clamp(value, row.max + 1 - row.modulus, row.max);
    return std::clamp(value, 0, (1 << width) - 1);
}

void WriteMFXField(Bytes& block, const MFXField& field, unsigned stored) {
    // All pieces are checked before the first write, so a bad piece leaves the block untouched
    // instead of half written.
    for (const FieldPiece& p : field.list())
        if (!ParamByte(p.byte) || p.hi > 7 || p.lo > p.hi) return;
    // Lowest piece first: each takes its width of bits off the bottom.
    for (int i = field.count - 1; i >= 0; --i) {
        // With bits 1..0 of byte 1 above bits 7..4 of byte 2, the number 46 puts 14 into byte 2
        // and the remaining 2 into byte 1.
        const FieldPiece& p = field.pieces[i];
        block.setBits(p.byte, p.hi, p.lo, stored & ((1u << p.width()) - 1));
        stored >>= p.width();
    }
}

void PutMFXByte(Bytes& block, int pos, int high, int low) {
    if (!ParamByte(pos)) return;
    block.set(pos, static_cast<int>(StoredNumber(MFXMessageValue(high, low), 8)));
}

void PutMFXBits(Bytes& block, int modulus, int multiplier, int pos, int high, int low) {
    if (!ParamByte(pos) || modulus < 2 || multiplier < 1) return;
    // Modulus 64 and multiplier 2 give width 6 from bit 1, so bits 6..1 are written.
    const int width = Log2(modulus), lo = Log2(multiplier);
    if (lo + width > 8) return;
    block.setBits(pos, lo + width - 1, lo, StoredNumber(MFXMessageValue(high, low), width));
}

void PutMFXBits2(Bytes& block, int pos, int h, int r, int high, int low) {
    h = std::min(h, 7);
    // Checking the last byte as well keeps a field that starts at byte 16 from running into the
    // type in byte 17.
    if (!ParamByte(pos) || !ParamByte(pos + 1) || h < 0 || r < 0 || r > 7) return;
    const MFXField field = mfxrows::b(pos, h, 0) + mfxrows::b(pos + 1, 7, r);
    WriteMFXField(block, field, StoredNumber(MFXMessageValue(high, low), field.width()));
}

void PutMFXBits3(Bytes& block, int pos, int h, int r, int high, int low) {
    h = std::min(h, 7);
    if (!ParamByte(pos) || !ParamByte(pos + 2) || h < 0 || r < 0 || r > 7) return;
    const MFXField field =
        mfxrows::b(pos, h, 0) + mfxrows::b(pos + 1) + mfxrows::b(pos + 2, 7, r);
    WriteMFXField(block, field, StoredNumber(MFXMessageValue(high, low), field.width()));
}

namespace {

// The message bytes of a value (-8192..8191).
void MessageBytes(int value, int& high, int& low) {
    // Keeping 14 bits turns -18 into 16366, sent as 127 and 110, which MFXMessageValue reads back
    // as -18.
    const int v = value & 0x3FFF;
    high = v >> 7;
    low = v & 0x7F;
}

// The writer that the field's shape selects.
void WriteRow(Bytes& block, const MFXParamDef& row, int value) {
    int high = 0, low = 0;
    MessageBytes(value, high, low);
    const MFXField& f = row.field;
    const FieldPiece* p = f.pieces.data();
    // True when the pieces form one unbroken run of bits across neighbouring bytes, the only
    // layout PutMFXBits2 and PutMFXBits3 can express.
    const bool consecutive =
        (f.count < 2 || (p[0].lo == 0 && p[1].byte == p[0].byte + 1 && p[f.count - 1].hi == 7)) &&
        (f.count < 3 || (p[1].hi == 7 && p[1].lo == 0 && p[2].byte == p[1].byte + 1));
    if (f.count == 1 && p[0].hi == 7 && p[0].lo == 0) {
        PutMFXByte(block, p[0].byte, high, low);
    } else if (f.count == 1) {
        PutMFXBits(block, 1 << p[0].width(), 1 << p[0].lo, p[0].byte, high, low);
    } else if (f.count == 2 && consecutive) {
        PutMFXBits2(block, p[0].byte, p[0].hi, p[1].lo, high, low);
    } else if (f.count == 3 && consecutive) {
        PutMFXBits3(block, p[0].byte, p[0].hi, p[2].lo, high, low);
    } else {
        // Scattered pieces are written one by one from the field itself; a field without pieces
        // also lands here and writes nothing.
        WriteMFXField(block, f, StoredNumber(value, f.width()));
    }
}

void WriteTempoSyncFlag(Bytes& block, const TempoSyncFlag& sync) {
    bool on = true;
    for (int i = 0; i < sync.conditionCount; ++i) {
        const SyncCondition& c = sync.conditions[i];
        // Compares the raw stored number with no sign applied, so a condition on a signed row must
        // name the stored form.
        if (static_cast<int>(ReadMFXField(block, c.field)) != c.value) on = false;
    }
    const FieldPiece& bit = sync.flag.pieces[0];
    PutMFXBits(block, 2, 1 << bit.lo, bit.byte, 0, on ? 1 : 0);
}

}  // namespace

MFXWrite EncodeMFXParam(Bytes& block, int type, int index, int high, int low) {
    const EffectTypeDef* def = MFXType(type);
    if (!def) return MFXWrite::BadType;
    const MFXParamDef* row = FindMFXParam(type, index);
    if (!row) return MFXWrite::NoRow;
    // Limiting must come before writing: on a signed row with max 18 and modulus 64, an unlimited
    // 30 would fit the six bits but decode as -34.
    WriteRow(block, *row, ClampMFXValue(*row, MFXMessageValue(high, low)));
    // Runs after WriteRow because the conditions may read the field that was just changed.
    if (def->sync && def->sync->triggeredBy(index)) WriteTempoSyncFlag(block, *def->sync);
    return MFXWrite::Written;
}

MFXWrite UpdateMFXParam(Bytes& block, int slot, int index, int high, int low,
                        MFXChangeListener* listener) {
    const int type = MFXBlockType(block);
    if (!MFXType(type)) {
        if (listener) listener->Beep();
        return MFXWrite::BadType;
    }
    const MFXWrite result = type == 0 ? MFXWrite::NoRow : EncodeMFXParam(block, type, index, high, low);
    // The listener gets the message bytes as received, not the limited value; what was stored has
    // to be read from the block.
    if (listener) listener->ShowMFXParam(block, slot, index, high, low);
    return result;
}

}  // namespace velmoray

// Any effect slot string (a loaded or received record may hold any bytes there)
// decodes, shows its value texts and takes any parameter change without harm: a
// change writes only bytes 1..16, reads back as the value the field can hold, and
// a refused change or type leaves the slot as it was.
//
// Input: the slot string (a length byte, then either its bytes or a type whose
// default block is taken, followed by edits), then changes of four bytes each:
// what (slot and kind), index or type, high, low.
#include <cstdint>

#include "effects/effect_block.h"
#include "effects/encoders/mfx_encoders.h"
#include "effects/value_text.h"
#include "fuzz_input.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

Bytes MakeSlot(Input& in) {
    const std::uint8_t head = in.byte();
    if ((head & 0x80) == 0) return in.take(head % 32);  // any bytes, any length up to 31
    Bytes slot = MFXDefaultBlock(in.byte() % 103);
    if (head & 0x40) slot += Bytes{0x40, 0x00, 0x7F, 0x10};  // pan, bus, sends of an insert slot
    for (int edits = head & 0x0F; edits > 0; --edits) slot.set(1 + in.byte() % slot.size(), in.byte());
    return slot;
}

// Every row decodes and has a value text, whatever the bytes hold.
void ShowAll(const Bytes& slot) {
    const DecodedMFXBlock decoded = DecodeMFXBlock(slot);
    if (decoded.count < 0 || decoded.count > MFXMaxRows) Fail("row count");
    for (int i = 0; i < decoded.count; ++i) {
        const DecodedMFXParam& p = decoded.params[i];
        if (p.row == nullptr) Fail("decoded row without its definition");
        (void)MFXValueText(p.row->key, p.value);
        (void)MFXValueText(p.row->key, p.value, ',');
    }
    (void)ReadMFXFlags(slot);
}

void Change(Bytes& slot, int slotNumber, int index, int high, int low) {
    const Bytes before = slot;
    const int type = MFXBlockType(before);
    const MFXWrite r = UpdateMFXParam(slot, slotNumber, index, high, low);
    if (slot.size() != before.size()) Fail("a change resized the slot");
    if (r != MFXWrite::Written) {
        if (slot != before) Fail("a refused change wrote into the slot");
        return;
    }
    for (std::size_t p = 17; p <= slot.size(); ++p)
        if (slot.at(p) != before.at(p)) Fail("a change wrote past byte 16");
    const MFXParamDef* row = FindMFXParam(type, index);
    if (row == nullptr) Fail("a change was written without a row");
    // The tempo-sync flag may sit in a byte of the row; the row's own value reads back.
    if (DecodeMFXParam(slot, *row) != ClampMFXValue(*row, MFXMessageValue(high, low)))
        Fail("a written value does not read back as the value its field can hold");
}

void ChangeType(Bytes& slot, int type) {
    const Bytes before = slot;
    if (!ApplyMFXType(slot, type)) {
        if (slot != before) Fail("a refused type changed the slot");
        return;
    }
    if (slot.mid(1, MFXBlockSize) != MFXDefaultBlock(type)) Fail("a new type without its default block");
    if (before.size() > MFXBlockSize && slot.from(MFXBlockSize + 1) != before.from(MFXBlockSize + 1))
        Fail("a new type changed pan, bus or sends");
}

void ChangeChannel(Bytes& slot, int channel) {
    const Bytes before = slot;
    const bool ok = SetMFXControlChannel(slot, channel);
    if (!ok) {
        if (slot != before) Fail("a refused channel changed the slot");
        return;
    }
    if (slot.bits(18, 7, 5) != before.bits(18, 7, 5)) Fail("the channel changed bits 7..5 of byte 18");
    if (ReadMFXFlags(slot).channel != channel) Fail("the channel does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    Bytes slot = MakeSlot(in);
    ShowAll(slot);
    while (in.left() >= 4) {
        const std::uint8_t what = in.byte();
        const int index = in.byte(), high = in.byte(), low = in.byte();
        switch (what % 4) {
        case 0:
        case 1: Change(slot, (what >> 2) % 8, index % 32, high, low); break;
        case 2: ChangeType(slot, static_cast<std::int8_t>(index)); break;
        default: ChangeChannel(slot, static_cast<std::int8_t>(index) % 24); break;
        }
        ShowAll(slot);
    }
    return 0;
}

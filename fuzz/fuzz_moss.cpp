// Any MOSS block (a loaded or received MOSS program may hold any bytes there) and
// any parameter change of groups 40..74: the block keeps its 400 bytes, a change
// touches one byte at most and reads back inside the row's range, a refused change
// touches nothing, and every row of every page reads and shows a text.
//
// Input: the block (a form byte: 400 bytes from a few repeated bytes, or the bytes
// as given at any length), the page shown, then changes of four bytes each:
// group, number, msb, lsb.
#include <algorithm>
#include <cstdint>

#include "fuzz_input.h"
#include "moss/moss_block.h"
#include "moss/moss_state.h"
#include "moss/moss_text.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

struct Panel : MossPanelListener {
    const MossState* state = nullptr;
    void ChangeMossPar(int row, int value) override {
        if (value != GetMossPar(*state, row)) Fail("the panel was told another value than the block holds");
        (void)MossParText(*state, row, value);
    }
    void ChangeMossMltPar(int row, int, int value) override { (void)MossParText(*state, row, value); }
};

const MossState& Pristine() {
    static const MossState state;
    return state;
}

int Differences(const Bytes& a, const Bytes& b) {
    int n = 0;
    for (std::size_t p = 1; p <= a.size(); ++p) n += a.at(p) != b.at(p);
    return n;
}

void Change(MossState& state, int group, int number, int msb, int lsb) {
    const Bytes before = state.CurMossBlock;
    const MossChange r = UpdateMossPar(state, group, number, msb, lsb);
    if (state.CurMossBlock.size() != before.size()) Fail("a change resized the block");
    if (r != MossChange::Stored && r != MossChange::Clamped) {
        if (state.CurMossBlock != before) Fail("a refused change wrote into the block");
        return;
    }
    if (before.size() != MossBlockSize) Fail("a change was stored without a block");
    if (Differences(before, state.CurMossBlock) > 1) Fail("a change wrote more than one byte");
    const MossRecord rec = FindMossRecord(group, number);
    if (rec.Row == 0) return;  // a model parameter: its row depends on the page shown
    const MossParDef& def = MossRow(state, rec.Row);
    const int value = GetMossPar(state, rec.Row);
    const int wanted = *MossChangeValue(msb, lsb);
    if (value < def.MinValue || value > def.MaxValue) Fail("a written value reads back outside its range");
    if (r == MossChange::Stored && value != wanted) Fail("a stored value does not read back");
    if (r == MossChange::Clamped && value != std::clamp(wanted, def.MinValue, def.MaxValue))
        Fail("a clamped value is not the nearest end of the range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    MossState state = Pristine();
    Panel panel;
    panel.state = &state;
    state.Panel = &panel;

    const std::uint8_t form = in.byte();
    state.CurMossBlock = (form & 1) ? in.take(form >> 1) : Tile(in.take(form >> 1), MossBlockSize);
    const std::uint8_t page = in.byte();
    state.MossPageOsc = page & 1;
    SelectMossPage(state, (page & 0x80) ? 100 + (page >> 1) % 16 : (page >> 1) % 12);

    for (int row = 0; row <= 450; ++row) (void)MossParText(state, row, GetMossPar(state, row));
    while (in.left() >= 4) {
        const int group = 36 + in.byte() % 42;  // 36..77: the MOSS groups and a few beside them
        const int number = in.byte(), msb = in.byte(), lsb = in.byte();
        Change(state, group, number, msb, lsb);
    }
    return 0;
}

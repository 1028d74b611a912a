// Any packed combination (a file, a bank slot or a dump may hold any bytes)
// unpacks without harm: a 1024-byte record packs back to its bytes (bytes 799..800,
// always zero, written as zero), any other length leaves the current combination
// as it was; then any block store, common parameter and category write keeps the
// packed combination at 1024 bytes.
//
// Input: form (the combination as given at any length, 1024 bytes from a few
// repeated bytes, or the initial combination with byte edits), then operations of
// six bytes: what, block or page, index or parameter, high, low, a length.
#include <cstdint>

#include "combination/combi_common.h"
#include "combination/combi_record.h"
#include "core/app_state.h"
#include "core/records.h"
#include "fuzz_input.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

struct CommonWindow : CombiCommonView {
    void ShowCommonText(int, const std::string&) override {}
    void SetCommonSlider(int, int) override {}
    void ShowCommonSwitch(int, int) override {}
};

struct Panel : CombiEditorListener {
    const CombiState* state = nullptr;
    void CombiBlockStored(CombiBlock, int) override { (void)CombiName(state->CmbRec); }
    void UpdateCMBFlow() override {}
};

const Bytes& Initial() {
    static const Bytes combi = InitialCmb();
    return combi;
}

Bytes MakeCombi(Input& in) {
    const std::uint8_t form = in.byte();
    switch (form % 3) {
    case 0: return in.take(in.u16() % 1100);
    case 1: return Tile(in.take(form >> 2), CombiSize);
    default: {
        Bytes combi = Initial();
        for (int edits = (form >> 2) % 16; edits > 0; --edits) combi.set(1 + in.u16() % combi.size(), in.byte());
        return combi;
    }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    AppState app;
    app.IsUpdating = in.flag();
    CombiState state;
    CommonWindow window;
    Panel panel;
    panel.state = &state;
    state.Panel = &panel;
    state.CommonWindow = &window;
    state.CmbWinOpen.fill(1);

    if (!UnpackCombi(state, Initial())) Fail("the initial combination is refused");
    const Bytes record = MakeCombi(in);
    const bool fits = record.size() == CombiSize;
    if (UnpackCombi(state, record) != fits) Fail("a combination was taken or refused by the wrong length");
    // Bytes 799..800 are always 0 in a combination the editor packs.
    Bytes expected = fits ? record : Initial();
    expected.set(799, 0);
    expected.set(800, 0);
    if (GetCombiData(state.CmbRec) != expected) Fail("the packed combination differs from what was unpacked");

    while (in.left() >= 6) {
        const int what = in.byte(), a = in.byte(), b = in.byte(), high = in.byte(), low = in.byte();
        const int length = in.byte();
        switch (what % 3) {
        case 0: {
            const auto block = static_cast<CombiBlock>(a % 11);
            const CombiRecord before = state.CmbRec;
            const std::size_t n = (length & 0x80) ? CombiBlockSize(block) : static_cast<std::size_t>(length);
            const bool stored = StoreCombiBlock(state, block, static_cast<std::int8_t>(b) % 10, Tile(Bytes{std::uint8_t(high), std::uint8_t(low)}, n));
            if (!stored && !(state.CmbRec == before)) Fail("a refused block changed the combination");
            break;
        }
        case 1: SetCmbCommonPar(app, state, static_cast<std::int8_t>(a), b, high, low); break;
        default:
            (void)SetCombiCategory(state.CmbRec, static_cast<std::int8_t>(a));
            if (CombiCategory(state.CmbRec) < 0 || CombiCategory(state.CmbRec) > 15) Fail("category outside 0..15");
            break;
        }
        if (GetCombiData(state.CmbRec).size() != CombiSize) Fail("the combination changed its size");
    }
    return 0;
}

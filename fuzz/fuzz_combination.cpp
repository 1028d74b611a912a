// Any packed combination (a file, a bank slot or a dump may hold any bytes)
// unpacks without harm: a 1024-byte record packs back to its bytes (bytes 799..800,
// always zero, written as zero), any other length leaves the current combination
// as it was; then any block store, any parameter change of any page and any
// category write keeps the packed combination at 1024 bytes, and a change never
// writes outside the block its page addresses.
//
// Input: form (the combination as given at any length, 1024 bytes from a few
// repeated bytes, or the initial combination with byte edits), which windows are
// open, then operations of seven bytes: what, block or page, index or parameter
// (two bytes for a change), high, low, a length.
#include <cstdint>
#include <utility>

#include "combination/combi_common.h"
#include "combination/combi_load.h"
#include "combination/combi_record.h"
#include "combination/combi_update.h"
#include "core/app_state.h"
#include "core/records.h"
#include "effects/effect_views.h"
#include "effects/encoders/mfx_encoders.h"
#include "fuzz_input.h"
#include "karma/karma_state.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

// Every view reads what it is handed and the record, as a window would.
struct Views : CombiEditorListener, CombiCommonView, CombiFlowView, EffectSlotListener, MFXChangeListener,
               MasterEQListener, CombiKarmaWindows {
    const CombiState* state = nullptr;
    unsigned open = 0;
    std::size_t seen = 0;
    void look(const std::string& text) { seen += text.size(); }
    void CombiBlockStored(CombiBlock, int) override { look(CombiName(state->CmbRec)); }
    void ShowGridCell(int, int, const std::string& t) override { look(t); }
    void ShowPartLab(int, const std::string& t) override { look(t); }
    void ShowParV(int, const std::string& t) override { look(t); }
    void ShowParMV(int, const std::string& t) override { look(t); }
    void ShowCategory(int, const std::string& t) override { look(t); }
    void ShowCommonText(int, const std::string& t) override { look(t); }
    void SetCommonSlider(int, int) override {}
    void ShowCommonSwitch(int, int) override {}
    void ShowInst(int, const TimbreProgramText& p) override { look(p.Bank + p.Number + p.Name + p.Category); }
    void ShowItem(RoutingItem, int, int, const std::string& t, bool) override { look(t); }
    bool FXWinOpen(int slot) const override { return (open >> slot) & 1u; }
    void ShowMFX(const Bytes& block, int, int) override { seen += block.size(); }
    void SlotPar(int, SlotItem, int, const std::string& t, bool) override { look(t); }
    void Beep() override {}
    void ShowMFXParam(const Bytes& block, int, int, int, int) override { seen += block.size(); }
    bool EQWinVisible() const override { return (open >> 7) & 1u; }
    void EQPar(int, int, const std::string& t, bool) override { look(t); }
    bool EditWinOpen(KarmaWindow w) const override { return (open >> (8 + static_cast<int>(w))) & 1u; }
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

// The packed bytes a change of `page` may write (nothing for other pages).
std::pair<std::size_t, std::size_t> PageBlock(int page) {
    if (page == 0) return {CmbCommonPos, CmbCommonPos + CmbCommonSize - 1};
    if (page >= 1 && page <= 8) return {TimbrePos + TimbreSize * (page - 1), TimbrePos + TimbreSize * page - 1};
    if (page == 9) return {CmbKarmaSwitchPos, CmbKarmaCommonPos + CmbKarmaCommonSize - 1};
    if (page >= 10 && page <= 13) {
        const std::size_t start = CmbKarmaModulePos + CmbKarmaModuleSize * (page - 10);
        return {start, start + CmbKarmaModuleSize - 1};
    }
    if (page == 14) return {17, 136};
    if (page >= 15 && page <= 19) return {17 + 24 * (page - 15), 17 + 24 * (page - 15) + 15};
    if (page == 20) return {137, 192};
    if (page == 21 || page == 22) return {137 + 20 * (page - 21), 137 + 20 * (page - 21) + 15};
    if (page == 23) return {CmbMasterEQPos, CmbMasterEQPos + CmbMasterEQSize - 1};
    return {1, 0};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    AppState app;
    app.IsUpdating = in.flag();
    CombiState state;
    KarmaState karma;
    karma.CurCmbModule = in.pick(4);
    state.CurTimbre = in.pick(8);
    Views views;
    views.state = &state;
    views.open = in.u16();
    state.Panel = &views;
    state.CommonWindow = &views;
    state.Flow = &views;
    state.Effects = &views;
    state.EffectRows = &views;
    state.EQWindow = &views;
    state.KarmaWindows = &views;
    for (std::size_t w = 0; w < state.CmbWinOpen.size(); ++w) state.CmbWinOpen[w] = (views.open >> (12 + w % 4)) & 1;
    const CombiContext c{app, state, karma};

    if (!UnpackCombi(c, Initial())) Fail("the initial combination is refused");
    const Bytes record = MakeCombi(in);
    const bool fits = record.size() == CombiSize;
    if (UnpackCombi(c, record) != fits) Fail("a combination was taken or refused by the wrong length");
    // Bytes 799..800 are always 0 in a combination the editor packs.
    Bytes expected = fits ? record : Initial();
    expected.set(799, 0);
    expected.set(800, 0);
    if (GetCombiData(state.CmbRec) != expected) Fail("the packed combination differs from what was unpacked");

    while (in.left() >= 7) {
        const int what = in.byte(), a = in.byte(), b = in.byte(), b2 = in.byte(), high = in.byte(), low = in.byte();
        const int length = in.byte();
        switch (what % 4) {
        case 0: {
            const auto block = static_cast<CombiBlock>(a % 11);
            const CombiRecord before = state.CmbRec;
            const std::size_t n = (length & 0x80) ? CombiBlockSize(block) : static_cast<std::size_t>(length);
            const bool stored = StoreCombiBlock(c, block, static_cast<std::int8_t>(b) % 10, Tile(Bytes{std::uint8_t(high), std::uint8_t(low)}, n));
            if (!stored && !(state.CmbRec == before)) Fail("a refused block changed the combination");
            break;
        }
        case 1:
        case 2: {
            // A change of any page: mostly the pages that exist and their
            // parameter range, sometimes any body at all.
            const int page = what % 4 == 1 ? a % 24 : a;
            const int parameter = (length & 1) ? (b * 128 + b2) % 16384 : b % 170;
            const Bytes before = GetCombiData(state.CmbRec);
            const Bytes body{1, 0, static_cast<std::uint8_t>(page), static_cast<std::uint8_t>(parameter / 128),
                             static_cast<std::uint8_t>(parameter % 128), static_cast<std::uint8_t>(high),
                             static_cast<std::uint8_t>(low)};
            const bool taken = UpdateCombi(c, body);
            const Bytes after = GetCombiData(state.CmbRec);
            if (after.size() != before.size()) Fail("a change altered the combination's size");
            const auto [first, last] = PageBlock(page);
            for (std::size_t p = 1; p <= after.size(); ++p)
                if ((p < first || p > last) && after.at(p) != before.at(p)) Fail("a change wrote outside its page's block");
            if (!taken && after != before) Fail("a refused change wrote the combination");
            break;
        }
        default:
            (void)SetCombiCategory(state.CmbRec, static_cast<std::int8_t>(a));
            if (CombiCategory(state.CmbRec) < 0 || CombiCategory(state.CmbRec) > 15) Fail("category outside 0..15");
            break;
        }
        if (GetCombiData(state.CmbRec).size() != CombiSize) Fail("the combination changed its size");
    }
    return 0;
}

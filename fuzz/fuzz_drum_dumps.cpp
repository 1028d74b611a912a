// Any one-kit dump, all-kits dump and drum parameter change reaches the drum kit
// model without harm: only user kits 0..63 are ever written, each one stays a
// whole 4,112-byte record, a refused dump changes no kit, and the working file
// is written for user kits only and whole.
//
// Input: the global channel and window flags, then operations. Each is a kind
// byte (taken modulo 16) and its bytes:
//   0..3    one kit: the kit asked for, then a message (see Message)
//   4       all user kits: a message
//   5..8    a parameter change body of six bytes
//   9..11   the kit and key shown, then the Drum Kits window fills
//   12..15  a pasted sound of 32 bytes from a few repeated bytes
// A message is a form byte and either the bytes as given (length, bytes) or our
// header, the dump's address bytes and a few bytes repeated to a kit, or to all
// user kits, packed.
#include <cstdint>

#include "core/app_state.h"
#include "core/korg7bit.h"
#include "fuzz_input.h"
#include "global/drum_kit_model.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

struct Links : DrumKitStore, DrumSampleNaming, DrumReceiveWindow, DrumKitView, DrumSender {
    bool bulk = false, all = false;
    bool SaveDrumKitStore(int kit) override {
        if (kit < 0 || kit > LastUserKit) Fail("a kit outside the user kits was saved");
        return (kit & 1) == 0;  // every other save fails, as a full disk would
    }
    bool WriteDrumKitFile(const Bytes& kits) override {
        if (kits.size() != DrumKitBankSize) Fail("the drum kit file was written at the wrong size");
        return true;
    }
    std::string SampleBankText(int) const override { return " ROM:"; }
    std::string DrumSampleName(int, int number) const override {
        return number % 7 == 0 ? std::string() : std::to_string(number) + " Kick";
    }
    bool BulkReceiveOn() const override { return bulk; }
    bool ReceiveAllOn() const override { return all; }
    void SetStatus(const std::string&) override {}
    void SetProgress(int) override {}
    void Start_Receive(int) override {}
    void UnloadReceiveWindow() override { bulk = false; }
    void UnloadRequestWindow() override {}
    void Update_Drm(int, int key, int parameter, int, int) override {
        if (key < 0 || key >= DrumKeyCount || parameter < 0 || parameter >= DrumParCount) Fail("key editor row");
    }
    void ShowKeyTexts(const std::vector<DrumKeyTexts>& rows) override {
        if (rows.size() != DrumKeyCount) Fail("key grid rows");
    }
    void ShowKitName(const std::string&) override {}
    void Show_Drum(const Bytes& block) override {
        if (block.size() != DrumSoundBlockSize) Fail("a drum sound block of the wrong size");
    }
    void Up_KeyP(int) override {}
    void RequestDump(int, int, int b) override {
        if (b < 0 || b > LastUserKit) Fail("a request for a kit that is no user kit");
    }
    void SendShortMsg(int, int, int) override {}
    void SendDrumParChange(int, int, int, int) override {}
};

const AppState& Pristine() {
    static const AppState app = [] {
        AppState a;
        for (int k = 0; k < KitSlotCount; ++k)
            if (k <= LastUserKit + GMKitCount) a.WorkingSet.DrumKits[k] = Bytes(DrumKitSize, static_cast<std::uint8_t>(k));
        return a;
    }();
    return app;
}

Bytes Message(const AppState& app, Input& in, int layout) {
    const std::uint8_t form = in.byte();
    if ((form & 1) == 0) return in.take(in.u16());
    Bytes m = app.SysExHeader() + Bytes{DrumKitDumpFunction, static_cast<std::uint8_t>((form & 2) ? layout ^ 1 : layout),
                                        static_cast<std::uint8_t>(in.byte() & 0x7F), 0x00};
    const std::size_t size = layout == 1 ? DrumKitSize : DrumKitBankSize;
    // Bit 2: a few bytes short or long of the whole data.
    const std::size_t n = (form & 4) ? size + (form >> 3) % 16 - 8 : size;
    m += PackedTile(in.take(in.byte() % 16), n);
    m.append(0xF7);
    return m;
}

std::vector<Bytes> UserKits(const BankSet& set) {
    return {set.DrumKits.begin(), set.DrumKits.begin() + LastUserKit + 1};
}

// A parameter change is stored in the kit it names, a GM kit too: the drum key
// editor is disabled for GM kits and the receive dispatcher takes changes of user
// kits only. So beside the user kits only the kits in `changed` may differ from
// the start.
void CheckKits(const BankSet& set, const std::vector<bool>& changed) {
    const BankSet& start = Pristine().WorkingSet;
    for (int k = 0; k <= LastUserKit; ++k)
        if (set.DrumKits[k].size() != DrumKitSize) Fail("a user kit lost its size");
    for (std::size_t k = LastUserKit + 1; k < set.DrumKits.size(); ++k) {
        if (set.DrumKits[k] == start.DrumKits[k]) continue;
        if (changed[k] && set.DrumKits[k].size() == DrumKitSize) continue;
        // Showing a kit without data makes it the empty kit; nothing else may change these.
        if (k <= LastUserKit + GMKitCount || set.DrumKits[k] != Bytes(DrumKitSize, 0))
            Fail("a GM kit or a kit past them changed");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    AppState app = Pristine();
    app.GlobalChannel = in.byte() & 0x0F;
    Links links;
    const std::uint8_t flags = in.byte();
    links.bulk = (flags & 1) != 0;
    links.all = (flags & 2) != 0;
    DrumState drums;
    DrumKitModel model(app, drums, DrumLinks{&links, &links, &links, &links, &links, nullptr});

    std::vector<bool> changed(app.WorkingSet.DrumKits.size());
    // A few operations reach every path; more would only slow the runs down.
    for (int op = 0; op < 24 && in.left() > 0; ++op) {
        const std::uint8_t kind = in.byte() % 16;
        if (kind < 4) {  // one kit
            const std::vector<Bytes> before = UserKits(app.WorkingSet);
            const int kit = static_cast<std::int8_t>(in.byte());
            const Bytes m = Message(app, in, 1);
            if (model.ReceiveDrumKitStep(kit, m) == DrumDumpResult::Refused) {
                if (UserKits(app.WorkingSet) != before) Fail("a refused kit dump changed a kit");
            } else if (app.WorkingSet.DrumKits[kit] != DeCodeKorgData(m.mid(9, m.size() - 9))) {
                Fail("a taken kit is not the dump's data");
            }
        } else if (kind == 4) {  // all user kits: long to decode, so a rarer choice
            const std::vector<Bytes> before = UserKits(app.WorkingSet);
            const Bytes m = Message(app, in, 0);
            if (model.ReceiveAllDrumKits(m) == DrumDumpResult::Refused && UserKits(app.WorkingSet) != before)
                Fail("a refused all-kits dump changed a kit");
        } else if (kind < 9) {
            const Bytes body = in.take(6);
            if (body.at(1) < changed.size()) changed[body.at(1)] = true;
            model.OnDrumParChange(body);
        } else if (kind < 12) {
            app.CurDrumKit = in.byte() % 80 - 3;
            drums.CurDrumKey = static_cast<std::int8_t>(in.byte());
            model.ShowDrumKit();
        } else {
            model.PasteDrumSound(Tile(in.take(in.byte() % 8), DrumSoundBlockSize));
        }
        CheckKits(app.WorkingSet, changed);
    }
    return 0;
}

// Any bytes from the instrument's input, in every mode and with OFF-LINE Editing
// on or off, go through the MIDI road the shell drives (input events, receive
// dispatcher, the timers' ticks) without harm: every record of the working set
// keeps its size, and off-line nothing is sent and the input changes nothing.
// Messages handed to ReceiveSysex directly (the local echo of what was sent) are
// dispatched off-line too.
//
// Input: mode, flags, global channel, then messages. Each message is a form byte
// (bit 7: straight to ReceiveSysex rather than through the input) and its bytes:
//   form 0  length (2 bytes) and the bytes as they arrive
//   form 1  length (2 bytes) and the bytes between our header and F7
//   form 2  the shape of one of our functions: a kind, its address bytes and a
//           few bytes repeated to the data it carries, packed, then F7
#include <cstdint>
#include <vector>

#include "combination/combi_record.h"
#include "core/korg7bit.h"
#include "core/records.h"
#include "core/working_store.h"
#include "fuzz_input.h"
#include "global/drum_kit_model.h"
#include "karma/karma_state.h"
#include "midi/loopback_midi.h"
#include "midi/midi_input.h"
#include "moss/moss_state.h"
#include "transfer/combi_editor_link.h"
#include "transfer/midi_road.h"
#include "transfer/program_editor_link.h"

using namespace velmoray;
using namespace velmoray::fuzz;

namespace {

struct Shape {
    std::uint8_t function;
    int addressBytes;
    std::size_t dataSize;
};

// Every system-exclusive message the instrument sends us, by the bytes after the
// header: function, address bytes, then the packed data.
constexpr Shape kShapes[] = {
    {0x40, 1, PcmProgramSize},  {0x40, 1, MossProgramSize}, {0x49, 1, CombiSize},
    {0x51, 1, GlobalSize},      {0x52, 3, DrumKitSize},     {0x52, 3, DrumKitBankSize},
    {0x71, 4, GEDefSize},       {0x72, 3, PcmProgramSize},  {0x72, 3, MossProgramSize},
    {0x73, 3, CombiSize},       {0x41, 7, 0},               {0x53, 6, 0},
    {0x4E, 1, 0},               {0x23, 0, 0},               {0x42, 1, 0},
    {0x6D, 0, 0},
};

constexpr int kModes[] = {ModeCombi, ModeCombiEdit, ModeProgram, ModeProgramEdit, ModeSequencer, ModeGlobal, 5, 6};

struct Window : BulkReceiveWindow, UserGEReceiveWindow {
    bool bulk = false, all = false, allBanks = false;
    bool BulkReceiveOn() const override { return bulk; }
    bool ReceiveAllOn() const override { return all; }
    bool AllBanksOn() const override { return allBanks; }
    void ClearReceiveAll() override { all = false; }
    void SetRecBank(int) override {}
    void SetStatus(const std::string&) override {}
    void SetProgress(int) override {}
    void Start_Receive(int) override {}
    void UnloadReceiveWindow() override { bulk = all = allBanks = false; }
    bool receiving() const override { return bulk; }
    void showStatus(const std::string&) override {}
    void setProgress(int) override {}
    void close() override { bulk = false; }
};

struct KitStore : DrumKitStore {
    bool SaveDrumKitStore(int kit) override {
        if (kit < 0 || kit > LastUserKit) Fail("a kit outside the user kits was saved");
        return true;
    }
    bool WriteDrumKitFile(const Bytes& kits) override {
        if (kits.size() != DrumKitBankSize) Fail("the drum kit file was written at the wrong size");
        return true;
    }
};

struct Naming : DrumSampleNaming {
    std::string SampleBankText(int) const override { return " ROM:"; }
    std::string DrumSampleName(int, int number) const override { return std::to_string(number) + " Sample"; }
};

struct Status : StatusSink {
    void SetStatA(const std::string&) override {}
    void SetStatB(const std::string&) override {}
};

// The working set as the editor has it after starting without files, built once.
const AppState& Pristine() {
    static const AppState app = [] {
        AppState a;
        a.DataDir = "/nonexistent-velmoray-store";
        LoadWorkingStore(a);
        MarkWorkingSetPresent(a.WorkingSet);
        return a;
    }();
    return app;
}

const MossState& PristineMoss() {
    static const MossState moss;
    return moss;
}

const ScratchDir& Dir() {
    static const ScratchDir dir;
    return dir;
}

Bytes MakeMessage(const AppState& app, std::uint8_t form, Input& in) {
    form = (form & 0x7F) % 3;
    if (form == 0) return in.take(in.u16());
    if (form == 1) return app.SysExHeader() + in.take(in.u16()) + Bytes{0xF7};
    const Shape& shape = kShapes[in.pick(std::size(kShapes))];
    Bytes message = app.SysExHeader();
    message.append(shape.function);
    for (int i = 0; i < shape.addressBytes; ++i) message.append(in.byte() & 0x7F);
    if (shape.dataSize > 0) message += PackedTile(in.take(in.byte()), shape.dataSize);
    message.append(0xF7);
    return message;
}

void CheckComplete(const BankSet& set) {
    if (set.GlobalData.size() != GlobalSize) Fail("global block size");
    for (int b = 0; b <= GMBankIndex; ++b)
        for (int s = 0; s < SlotsPerBank; ++s)
            if (set.PrgData[b][s].size() != ProgramSizeForBank(b)) Fail("program record size");
    for (int b = 0; b < CmbBankCount; ++b)
        for (int s = 0; s < SlotsPerBank; ++s)
            if (set.CmbData[b][s].size() != CombiSize) Fail("combination record size");
    for (int k = 0; k <= LastUserKit; ++k)
        if (set.DrumKits[k].size() != DrumKitSize) Fail("user kit size");
    for (const Bytes& ge : set.GEData)
        if (!ge.empty() && ge.size() != GEDefSize) Fail("GE record size");
    const std::size_t program = set.CurProgram.size();
    if (program != 0 && program != PcmProgramSize && program != MossProgramSize) Fail("current program size");
    if (!set.CurCombi.empty() && set.CurCombi.size() != CombiSize) Fail("current combination size");
}

bool SameData(const BankSet& a, const BankSet& b) {
    return a.PrgData == b.PrgData && a.CmbData == b.CmbData && a.DrumKits == b.DrumKits &&
           a.GlobalData == b.GlobalData && a.GEData == b.GEData && a.CurProgram == b.CurProgram &&
           a.CurCombi == b.CurCombi;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    AppState app = Pristine();
    app.DataDir = Dir().path();
    app.CurrentMode = kModes[in.pick(std::size(kModes))];
    const std::uint8_t flags = in.byte();
    app.GlobalChannel = in.byte() & 0x0F;

    ProgramState program;
    KarmaState karma;
    MossState moss = PristineMoss();
    CombiState combi;
    ProgramStateEditor programEditor({app, program, karma, moss});
    CombiStateEditor combiEditor({app, combi, karma});
    Window window;
    window.bulk = (flags & 2) != 0;
    window.all = (flags & 4) != 0;
    window.allBanks = (flags & 8) != 0;
    karma.Receive = &window;

    KitStore kitStore;
    Naming naming;
    DrumState drumState;
    DrumKitModel drums(app, drumState, DrumLinks{nullptr, &kitStore, &naming, nullptr, nullptr, nullptr});

    Status status;
    auto cable = std::make_unique<LoopbackMidiIn>(InstrumentInTag);
    auto out = std::make_unique<LoopbackMidi>();
    LoopbackMidiIn& input = *cable;
    LoopbackMidi& port = *out;
    MidiRoad road(app, status, std::move(cable), std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(out));
    PortChoice choice{0, 1, 0, false, {}, {}, {}};
    if (!road.Open(choice, {}).In) Fail("the loopback input does not open");
    app.OffLineEditing = (flags & 1) != 0;
    road.Input.Options.LocalThru = (flags >> 7) & 1;
    road.Rx.MossBoard = (flags & 16) != 0;
    road.Rx.PendingAction = (flags >> 5) & 3;
    ReceiveLinks& links = road.Receive.Links;
    links.Program = &programEditor;
    links.Combi = &combiEditor;
    links.Drums = &drums;
    links.Karma = &karma;
    links.Receive = &window;
    road.Receive.WriteFile = [](const std::filesystem::path&, const Bytes& bytes) {
        if (bytes.size() != GlobalSize) Fail("the global file was written at the wrong size");
        return WriteResult{true, {}};
    };

    Dir().clear();
    bool direct = false;
    while (in.left() > 0) {
        const std::uint8_t form = in.byte();
        const Bytes message = MakeMessage(app, form, in);
        if (form & 0x80) {
            direct = true;
            road.Receive.ReceiveSysex(message);
        } else {
            input.Inject(message);
            road.OnInstrumentInput();
        }
        if (app.IsUpdating) Fail("the applying-data flag stayed raised");
        road.ParTmrTick();
        road.DmParTmrTick();
        if (app.IsUpdating) Fail("the applying-data flag stayed raised after the changes");
    }
    CheckComplete(app.WorkingSet);
    if (app.OffLineEditing) {
        // Channel messages echoed back to the instrument (LOCAL ON-OFF) go out off-line too.
        if (!port.SysexSent().empty()) Fail("a system-exclusive message was sent while off-line");
        if (!direct && !SameData(app.WorkingSet, Pristine().WorkingSet)) Fail("input off-line changed the data");
    }
    return 0;
}

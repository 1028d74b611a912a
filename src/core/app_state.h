#pragma once
// The editor's shared state: the working bank set, the model's header and the
// flags every subsystem reads. One instance per run (tests make their own).

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/clipboards.h"
#include "core/edit_buffer.h"
#include "core/model.h"
#include "core/question_ledger.h"

namespace velmoray {

// One complete set of instrument data.
struct BankSet {
    std::vector<Bytes> GEData = std::vector<Bytes>(GESlotCount);
    std::vector<std::string> GENames = std::vector<std::string>(GESlotCount);
    bool UserGEPresent = false;

    // PrgData[bank][slot]; banks 0..5 = A..F, 6 = GM.
    std::vector<std::vector<Bytes>> PrgData =
        std::vector<std::vector<Bytes>>(BankIndexCount, std::vector<Bytes>(PrgSlotCount));
    std::array<bool, BankIndexCount> PrgBankPresent{};
    Bytes CurProgram;

    std::vector<std::vector<Bytes>> CmbData =
        std::vector<std::vector<Bytes>>(BankIndexCount, std::vector<Bytes>(CmbSlotCount));
    std::array<bool, BankIndexCount> CmbBankPresent{};
    Bytes CurCombi;

    std::vector<Bytes> DrumKits = std::vector<Bytes>(KitSlotCount);
    int LastKit = LastUserKit;
    bool KitsPresent = false;
    std::size_t KitDataSize = 0;

    Bytes GlobalData;
    bool GlobalPresent = false;
    std::size_t GlobalSize = velmoray::GlobalSize;

    int PrgBankShown = 0;
    int CmbBankShown = 0;
    std::string AllDataFile, PrgBankFile, CmbBankFile, DrumKitFile, UserGEFile, GlobalFile;

    friend bool operator==(const BankSet&, const BankSet&) = default;
};

struct AppState {
    // The folder beside the program that holds the working store and settings.
    std::filesystem::path DataDir;

    BankSet WorkingSet;
    std::array<std::string, 16> PrgCategoryNames{};
    std::array<std::string, 16> CmbCategoryNames{};
    // Set by the Global Settings window while it is loaded: shows a global block
    // there. ApplyGlobalData calls it after taking the category names.
    std::function<void(const Bytes&)> DisplayGlobals;
    // Set by the editor while it keeps its working store: called by whatever
    // changes the working set's banks, kits, user GEs or global block (a load, a
    // receive, a drop, a send from the Bank Manager or the PCG Manager, a
    // library's Auto write), so the change is written a moment later whether or
    // not the user's input follows.
    std::function<void()> KeptChanged;

    int GlobalChannel = 0;  // 0..15, the g of the header F0 42 3g 5D
    Bytes SysExHeader() const {
        return Bytes{0xF0, 0x42, static_cast<std::uint8_t>(0x30 + (GlobalChannel & 0x0F)), 0x5D};
    }

    // Raised while received or loaded data is written into the editors; control
    // events then send nothing.
    bool IsUpdating = false;
    // "OFF-LINE Editing": nothing built is sent and received system-exclusive
    // messages are not dispatched.
    bool OffLineEditing = false;
    int CurrentMode = ModeCombi;

    int CurPrgBank = 0;
    int CurPrgNo = 0;
    int CurCmbBank = 0;
    int CurCmbNo = 0;
    bool IsMossProgram = false;
    int CurDrumKit = 0;
    // The program and the combination being edited: the slot each came from
    // and whether it holds changes not written there (see edit_buffer.h).
    EditBuffers Edit;
    // What the editor asked the instrument and is still waiting for (see
    // question_ledger.h): every answer the instrument sends is offered here first.
    QuestionLedger Questions;

    int PlayChannel = 0;     // 0..15
    int PlayVelocity = 100;  // 0..127

    // The editor's own clipboards (programs, MOSS programs, combinations, drum
    // kits, one effect, one drum sound), alive for the run.
    Clipboards Clips;
    // The programs put up for a drag (a kid of the Genetics window); the program
    // library and the program phantom bank take them when dropped on.
    std::vector<Bytes> PrgDragBuffer;
};

// Calls the state's KeptChanged when the scope ends, on whichever path it ends:
// for a routine that may change what the editor keeps. A call that changed
// nothing only has the editor look again. The editor also looks after every
// input and every call queued to its window thread, so a routine without a
// scope is saved all the same; a scope covers a change that neither follows.
class KeptChangeScope {
public:
    explicit KeptChangeScope(const AppState& app) : app_(app) {}
    ~KeptChangeScope() {
        if (app_.KeptChanged) app_.KeptChanged();
    }
    KeptChangeScope(const KeptChangeScope&) = delete;
    KeptChangeScope& operator=(const KeptChangeScope&) = delete;

private:
    const AppState& app_;
};

// Sets IsUpdating for a scope and gives back the value it found.
class UpdatingScope {
public:
    explicit UpdatingScope(AppState& app, bool raised = true) : app_(app), was_(app.IsUpdating) {
        app_.IsUpdating = raised;
    }
    ~UpdatingScope() { app_.IsUpdating = was_; }
    UpdatingScope(const UpdatingScope&) = delete;
    UpdatingScope& operator=(const UpdatingScope&) = delete;

private:
    AppState& app_;
    bool was_;
};

}  // namespace velmoray

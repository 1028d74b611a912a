#pragma once
// Who the receive dispatcher hands its work to. Each owner is a small interface
// (or a function) so that the dispatcher runs, and is tested, without windows;
// the application binds them to the real editors and windows. Anything left
// unset is skipped, as a window that is not loaded is not refreshed.

#include <functional>
#include <string>

#include "core/bytes.h"

namespace velmoray {

class DrumKitModel;
class MIDI_Transmit;
struct KarmaState;

// The program editor: the record of the program being edited.
class ProgramEditor {
public:
    virtual ~ProgramEditor() = default;
    // Fills the program record from a packed program of 812 or 876 bytes and
    // shows it; called with the applying-data flag raised.
    virtual void UnpackProgram(const Bytes& program) = 0;
    // One change of the current program: the 7-byte parameter-change body
    // (mode, 00, page, parameter div 128, parameter mod 128, MSB, LSB).
    virtual void UpdateProgram(const Bytes& body) = 0;
    // The program being edited, packed (812 bytes, 876 for a MOSS program).
    virtual Bytes GetProgramData() = 0;
};

// The combination editor: the record of the combination being edited.
class CombiEditor {
public:
    virtual ~CombiEditor() = default;
    // Makes a packed 1024-byte combination the current one and shows it.
    virtual void UnpackCombi(const Bytes& combination) = 0;
    // One change of the current combination (body as for UpdateProgram).
    virtual void UpdateCombi(const Bytes& body) = 0;
    // The combination being edited, packed (1024 bytes).
    virtual Bytes GetCombiData() = 0;
};

// The Receive window while it runs a bulk receive, as the slot handlers use it.
class BulkReceiveWindow {
public:
    virtual ~BulkReceiveWindow() = default;
    virtual bool BulkReceiveOn() const = 0;   // the window runs a job
    virtual bool ReceiveAllOn() const = 0;    // a "receive all data" run
    virtual bool AllBanksOn() const = 0;      // all banks of one kind in turn
    virtual void ClearReceiveAll() = 0;       // the run ends with the kind it is receiving
    virtual void SetRecBank(int bank) = 0;    // the bank being received
    virtual void SetStatus(const std::string& text) = 0;
    virtual void SetProgress(int value) = 0;
    virtual void Start_Receive(int job) = 0;  // 28 program bank, 29 combination bank, 269 user kits
    virtual void UnloadReceiveWindow() = 0;   // closes it and clears the bulk-receive flags
};

// The bank windows' name lists and current-sound panels.
class BankListView {
public:
    virtual ~BankListView() = default;
    // Column 1 of row `slot` of the list of `bank`.
    virtual void ShowProgramSlotName(int bank, int slot, const std::string& name) = 0;
    virtual void ShowCombiSlotName(int bank, int slot, const std::string& name) = 0;
    // The current-sound panels of the Program and Combination bank windows.
    virtual void ShowCurrentProgramName(const std::string& name) = 0;
    virtual void ShowCurrentCombiName(const std::string& name) = 0;
};

// Switches the main window's 1 ms timers on; the window's timer then calls
// DrainParChangeQueue or DrainDrumParChangeQueue.
class ParTimerSwitch {
public:
    virtual ~ParTimerSwitch() = default;
    virtual void EnableParTmr() = 0;
    virtual void EnableDmParTmr() = 0;
};

// The Transmit window as the status line sees it (the instrument's replies
// to its records are the ledger's: AppState::Questions).
class TransmitPacing {
public:
    virtual ~TransmitPacing() = default;
    virtual bool SyncToInstrument() const = 0;  // "Sync to Karma" is on
};

struct ReceiveLinks {
    ProgramEditor* Program = nullptr;
    CombiEditor* Combi = nullptr;
    DrumKitModel* Drums = nullptr;
    KarmaState* Karma = nullptr;
    MIDI_Transmit* Transmit = nullptr;  // requests of the next slot, exchange writes
    BulkReceiveWindow* Receive = nullptr;
    BankListView* Banks = nullptr;
    ParTimerSwitch* Timers = nullptr;
    TransmitPacing* Pacing = nullptr;

    // The instrument's identity reply (F0 7E .. 06 02 ..): the Setup window's handler.
    std::function<void(const Bytes& message)> OnDeviceIdentity;
    // Mode data (42h), the answer to the communication test.
    std::function<void()> ModeDataArrived;
    // A mode change reported by the instrument (0, 1, 2, 3, 4 or 7).
    std::function<void(int mode)> ChangeMode;
    // The properties windows: refill for the current program / combination when open.
    std::function<void()> RefreshProgramProperties;
    std::function<void()> RefreshCombiProperties;
    // The program of the slot a waiting Write started from arrived: it is
    // written to (bank, slot), where the Write dialog chose.
    std::function<void(int bank, int slot)> WriteToLocation;
    // What a current program that arrives after a request is for (PendingAction):
    // 2 add it to the MOSS program library, 3 make it the only item of the MOSS
    // program clipboard.
    std::function<void(const Bytes& program)> MossLibraryPasteAdd;
    std::function<void(const Bytes& program)> SetMossClipboard;
    // The modal message box.
    std::function<void(const std::string& text)> ShowMessage;
};

}  // namespace velmoray

#pragma once
// How any window starts a bulk transfer or the single drum-kit popup without
// knowing the windows that run them. The composition root hands a BulkJobs to
// the windows that need one (bank windows, drum-kit windows, Bank Manager, PCG
// Manager, the main window's "&Receive All Data" / "&Transmit All Data").
//
//   jobs->Receive(28, 2);           // "&Receive Bank" > C: the Receive window, program bank C
//   jobs->Receive(28, 0, true);     // "All Program Banks": A, B, ... in turn (AllBanksOn)
//   jobs->Transmit(114, 2);         // "&Transmit Bank" > C (the Transmit window's Tag = "2")
//   jobs->Transmit(35);             // all data
//   jobs->SendDatas("RDRM");        // ask the instrument for CurDrumKit ("SDRM" sends it)
//
// Receive and Transmit show their window modally and return at once; the user
// presses "Start" there. The window closes itself when the job is done.

#include <string>

namespace velmoray {

class BulkJobs {
public:
    virtual ~BulkJobs() = default;
    // The Receive window (M_REC) ready for `job`: 28 program bank `bank` (0..5 =
    // A..F), 29 combination bank `bank`, 35 all data, 58 user GEs, 269 user drum
    // kits. `allBanks` (AllBanksOn): the banks after `bank` follow in turn (bank F
    // of the programs only with the MOSS board, and not in an all-banks run).
    virtual void Receive(int job, int bank = 0, bool allBanks = false) = 0;
    // The Transmit window (M_TRN) ready for `job`: 28 all program banks (F only
    // with the MOSS board), 29 all combination banks, 35 all data, 82 user drum
    // kits, 113 user GEs, 114 program bank `bank`, 115 combination bank `bank`.
    virtual void Transmit(int job, int bank = 0) = 0;
    // The single drum-kit popup (RPQ): "RDRM" requests the current drum kit
    // (CurDrumKit) from the instrument, "SDRM" sends it; the popup closes when
    // the kit has been taken in.
    virtual void SendDatas(const std::string& mode) = 0;
};

}  // namespace velmoray

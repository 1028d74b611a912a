#pragma once
// The working set the bank-set readers convert against: a PCM program in bank A,
// a MOSS program in bank F and a combination in bank F.

#include "core/app_state.h"
#include "core/records.h"

namespace velmoray::fuzz {

inline const BankSet& WorkingSet() {
    static const BankSet set = [] {
        BankSet s;
        s.PrgData[0][0] = InitialPcmPrg();
        s.PrgData[5][0] = InitialMossPrg();
        s.CmbData[5][0] = InitialCmb();
        return s;
    }();
    return set;
}

}  // namespace velmoray::fuzz

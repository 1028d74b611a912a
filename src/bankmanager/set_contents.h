#pragma once
// What the Bank Manager's contents window (ZOD_Prop, "Karma Bank Manager
// Contents") lists for a bank set: the parts it holds, one line each.
//
//   Programs  "Program Bank INT-A" ... for each present program bank, then
//             "Program Bank EXP-A" ... for each present expansion bank, an
//             empty line, then "   Drum Kit Bank" and "   Global Data" when
//             those parts are present
//   Combis    "Combi Bank INT-A" ... and "Combi Bank EXP-A" ... likewise
//   File      the set's all-data file
// Every listed line ends with a line break. The user GEs are not listed.

#include <string>

#include "core/app_state.h"

namespace velmoray {

struct BankSetContents {
    std::string Programs;  // Label1
    std::string Combis;    // Label2
    std::string File;      // Label3
};

BankSetContents ListBankSetContents(const BankSet& set);

}  // namespace velmoray

#pragma once
// The parts of a bank set (program banks, combination banks, the user drum kits,
// the 320 user GEs and the global block) as the savers and senders use them:
// whether a part is there, with the message that says when it is not, and the
// bytes of a part joined into one string for a bank file or a transfer.
//
// These work on any BankSet: the editor's WorkingSet and the Bank Manager's sets.
// A part counts as present while its flag in the set is raised.

#include <functional>
#include <string>

#include "core/app_state.h"
#include "core/bytes.h"
#include "core/file_kinds.h"

namespace velmoray {

// ---- Checking that a part is there --------------------------------------------------
// Kinds are file kinds (core/file_kinds.h); `index` is the bank index for 6 and 8.
//
//   kind                       present when               message when absent
//   6  program bank `index`    PrgBankPresent[index]      "There is no Program Bank A Loaded!" (A..F);
//                                                         6: "Cannot send to GM Bank";
//                                                         7 and up: "There is no Program Bank EXP-A Loaded!"
//   8  combination bank        CmbBankPresent[index]      "There is no Combination Bank C  Loaded!" (two blanks);
//                                                         6 and up: "There is no Combination Bank EXP-A  Loaded!"
//   18 global block            GlobalPresent              "There is no -Globals- Data in current ZOZ!"
//   28 drum kits               KitsPresent                "There is no Drumkit Data in current ZOZ!"
//   100 sysex drum/GE bank     never                      "SYX format is not supported right now in VOV Iraruda!"
//   30 and every other kind    always
//
// Callers that save or send check kind 30 first (which always passes) and then
// the part's own kind.

// Whether the part is there (no message).
bool SetPartPresent(const BankSet& set, int kind, int index);
// The message for an absent part of this kind and index.
std::string SetPartMessage(int kind, int index);
// 0 when the part is there; otherwise shows the part's message through
// `showMessage` (when given) and returns -1.
int CheckSetPart(const BankSet& set, int kind, int index,
                 const std::function<void(const std::string&)>& showMessage);

// ---- Joining a part into bytes --------------------------------------------------------

// The records of slots 0..127 of a program bank (0..5 A..F, 6 GM) joined in slot
// order, each as held (an empty slot adds nothing). Another bank gives nothing.
Bytes JoinProgramBank(const BankSet& set, int bank);
// The same for a combination bank (0..5).
Bytes JoinCombiBank(const BankSet& set, int bank);
// User kits 0..LastKit joined in order, each as a whole 4112-byte record (a kit
// without data joins as the initial kit), so the file always reads back kit by kit.
Bytes JoinDrumKits(const BankSet& set);
// The records of GE numbers 1190..1509 joined in order.
Bytes JoinUserGEs(const BankSet& set);
// The global block as held.
Bytes GetSetGlobal(const BankSet& set);

// ---- Bank files of a part ----------------------------------------------------------------

// The bytes of a part by its save kind: 6 and 41 JoinProgramBank(index), 8
// JoinCombiBank(index), 18 GetSetGlobal, 22 JoinUserGEs, 28 JoinDrumKits; any
// other kind nothing.
Bytes JoinSetPart(const BankSet& set, int kind, int index);
// The file last loaded into that part, which a save dialog proposes: PrgBankFile
// for 6 and 41, CmbBankFile 8, GlobalFile 18, UserGEFile 22, DrumKitFile 28,
// AllDataFile 30; empty for another kind.
std::string SetPartLastFile(const BankSet& set, int kind);
// The content of the bank file: the joined part, or with `sysexForm` (a name
// ending in ".syx") a program bank (6, 41) or combination bank (8) as one
// system-exclusive bank dump behind `header`. Other kinds ignore `sysexForm`;
// callers refuse it for 22 and 28 first (the part check's kind 100).
Bytes SetPartFileBytes(const BankSet& set, int kind, int index, bool sysexForm, const Bytes& header);

}  // namespace velmoray

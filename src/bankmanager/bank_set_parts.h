#pragma once
// The parts of a bank set (program banks, combination banks, the user drum kits,
// the 320 user GEs and the global block) as the savers and senders use them:
// whether a part is there, with the message that says when it is not, and the
// bytes of a part joined into one string for a bank file or a transfer.
//
// These work on any BankSet: the editor's WorkingSet and the Bank Manager's sets.
// A part counts as present while its flag in the set is raised; the stores and
// copies raise it, nothing here lowers it (a set is emptied by copying the empty
// template over it, bank_mgr_sets.h).
//
// Loading bank and global files into a part is in bank_files.h.

#include <functional>
#include <string>

#include "core/app_state.h"
#include "core/bank_store.h"
#include "core/bytes.h"
#include "core/file_kinds.h"

namespace velmoray {

// Where the model's messages go: the modal message box in the editor.
using MessageSink = std::function<void(const std::string&)>;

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

// ---- Storing whole parts --------------------------------------------------------------
// Each cuts a part's data into its records and raises the part's flag.

// A program bank: 128 records of the length the bank holds (876 bytes for bank F,
// 812 for A..E and GM). Data of another length is refused with the reason and the
// bank is left as it was: a record is never cut the wrong way. Empty data stores
// nothing and says nothing.
[[nodiscard]] BankStoreResult StoreSetProgramBank(BankSet& set, int bank, const Bytes& data);
// A combination bank (0..5): 128 records of 1024 bytes; refused as above.
[[nodiscard]] BankStoreResult StoreSetCombiBank(BankSet& set, int bank, const Bytes& data);
// Kits 0..last (at most 512) from 4112-byte pieces of `data`; LastKit := last.
// A piece beyond the end of the data is short or empty.
void StoreSetDrumKits(BankSet& set, const Bytes& data, int last);
// The 320 user GEs (GE numbers 1190..1509) from 2809-byte pieces, each named by
// its first 32 characters.
void StoreSetUserGEs(BankSet& set, const Bytes& data);
// GlobalData := FitGlobalData(data) and the global block present.
void PutSetGlobal(BankSet& set, const Bytes& data);

// ---- Single records -------------------------------------------------------------------
// The takes and puts below raise no flag.

// The record when its length is the one the bank holds (876 for bank F, 812 for the
// others); else empty.
Bytes GetSetProgram(const BankSet& set, int bank, int slot);
// Stores a record of the length the bank holds; any other length (an 812-byte
// record into bank F, an 876-byte one into A..E) is ignored. True when stored.
bool PutSetProgram(BankSet& set, int bank, int slot, const Bytes& data);
// The combination fitted to 1024 bytes (FitCombiData); an empty slot gives empty.
Bytes GetSetCombi(const BankSet& set, int bank, int slot);
// Stores `data` fitted to 1024 bytes; empty data is ignored. True when stored.
bool PutSetCombi(BankSet& set, int bank, int slot, const Bytes& data);
// Kit 0..512 while the set holds drum kits, else empty.
Bytes GetSetDrumKit(const BankSet& set, int kit);
// Stores a 4112-byte kit while the set holds drum kits. True when stored.
bool PutSetDrumKit(BankSet& set, int kit, const Bytes& data);
// User GE n (0..319, GE number 1190 + n) while the set holds user GEs, else empty.
Bytes GetSetUserGE(const BankSet& set, int n);
// Stores a 2809-byte record as user GE n, named by its first 32 characters,
// while the set holds user GEs. True when stored.
bool PutSetUserGE(BankSet& set, int n, const Bytes& data);

// ---- Copying parts between sets ---------------------------------------------------------

// The 128 records of program bank `from` of `source` into bank `to` of `target`.
void CopySetProgramBank(const BankSet& source, BankSet& target, int from, int to);
void CopySetCombiBank(const BankSet& source, BankSet& target, int from, int to);
// Kits 0..last (at most 512); LastKit := last.
void CopySetDrumKits(const BankSet& source, BankSet& target, int last);
// Records and names of GE numbers 1190..1509.
void CopySetUserGEs(const BankSet& source, BankSet& target);
void CopySetGlobal(const BankSet& source, BankSet& target);
// The Bank Manager's "Load &All User Banks Data": `set` becomes a copy of the
// working set with program banks A..F, combination banks A..F, the user GEs, the
// drum kits and the global block present (the GM bank is not).
void TakeAllFromEditor(BankSet& set, const BankSet& working);

// ---- Fitting and checking data ------------------------------------------------------------

// An 850-byte global block: 850 bytes as they are; a longer block cut to 850; a
// shorter one followed by 7F 7F 00 00 0C four times and cut to 850 (an 830-byte
// block becomes exactly 850). A block shorter than 830 bytes is completed with
// the initial global block's bytes up to 830 before those 20 bytes.
Bytes FitGlobalData(const Bytes& data);
// A combination of another length as 1024 bytes: a shorter one gets four initial
// insert effects after byte 40 (928 bytes: insert effects 2..5 initial), a longer
// one loses bytes 41..136 (1120 bytes: the four extra insert effects). What still
// differs from 1024 bytes is cut, or completed from the initial combination.
// Empty stays empty.
Bytes FitCombiData(const Bytes& data);
// Bank data from an all-data, fixed-image or PCG file, checked by its length:
// 103936 or 112128 bytes of programs, 131072 of combinations, are returned as
// they are. Any other length, other instruments' layouts (56832 and 69120 bytes
// of programs, 45056 and 57344 of combinations) included, shows "Invalid Program
// bank data!" or "Invalid Combi bank data!" and gives nothing.
Bytes ConvertProgramBankData(const Bytes& data, const MessageSink& showMessage);
Bytes ConvertCombiBankData(const Bytes& data, const MessageSink& showMessage);

}  // namespace velmoray

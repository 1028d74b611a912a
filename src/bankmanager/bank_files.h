#pragma once
// Bank files and global files loaded into one part of a bank set (the editor's
// WorkingSet or a Bank Manager set). Every reader decides by the file's length
// alone and reads no more of the file than the part takes:
//
//   kind  file                 reader                 lengths taken
//   5     program bank .kpb    ReadProgramBankFile    103936; 118793 (the editor's own .syx bank dump)
//   40    MOSS bank .kmb       ReadMossBankFile       112128; 128156 (the editor's own .syx bank dump)
//   7     combination bank     ReadCombiBankFile      131072; 149806 (the editor's own .syx bank dump)
//   17    global settings      ReadGlobalFile         850, 870 (the first 850 bytes are kept)
//   21    user GE bank .geb    ReadUserGEBankFile     n x 2809, n >= 1: fewer than 320 GEs are
//                                                     followed by initial user GEs, more are cut to 320
//   27    drum kit bank .dkb   ReadDrumKitBankFile    n x 4112, n >= 1: fewer than 64 kits are
//                                                     followed by initial kits, more are cut to 64
//
// An empty file, a file of any other length, a path that is no regular file and
// a file that cannot be read are refused: the reader gives nothing and the set is
// left exactly as it was. Other instruments' bank layouts (64960-byte program
// bank dumps, 45056- and 57344-byte combination banks, their 51502-byte dumps)
// are refused like any other length.
//
// Programs go into a bank only at the length the bank holds: a program bank into
// A..E or GM, a MOSS bank into F; the other way round is refused with the reason.
//
// The bank windows' "Load Program Bank To" and "Load Combination Bank To", the
// main toolbar's "Open", the drum sample picker's "&Load Drum Kit Bank" and the
// Bank Manager load through AskLoadSetPart; kind 29 (all-data and PCG files)
// loads through the all-data reader, not here.

#include <filesystem>
#include <functional>
#include <string>

#include "bankmanager/bank_set_parts.h"
#include "core/app_state.h"
#include "core/bytes.h"

namespace velmoray {

// The open dialog of a kind with a proposed name: true when a file was chosen,
// `name` then holding its path; on Cancel false and `name` unchanged.
using OpenDialogFn = std::function<bool(int kind, std::string& name)>;

struct BankFileLinks {
    MessageSink ShowMessage;          // the modal message box
    OpenDialogFn OpenDialog;          // for AskLoadSetPart
    int WorkingLastKit = LastUserKit; // LastKit of the working set: a drum kit bank fills kits 0..this
};

// The readers: the part's data and `ok` true, or nothing and `ok` false.
Bytes ReadProgramBankFile(const std::filesystem::path& path, bool& ok);
// A 64960-byte file (another instrument's program bank dump) is answered with
// "This is not a MOSS bank File." CR LF "It is a regular Program bank file and it
// cannot be loaded here." before it is refused.
Bytes ReadMossBankFile(const std::filesystem::path& path, bool& ok, const MessageSink& showMessage);
Bytes ReadCombiBankFile(const std::filesystem::path& path, bool& ok);
Bytes ReadGlobalFile(const std::filesystem::path& path, bool& ok);
Bytes ReadUserGEBankFile(const std::filesystem::path& path, bool& ok);
// `kitCount` kits: the working set's LastKit + 1 (64).
Bytes ReadDrumKitBankFile(const std::filesystem::path& path, bool& ok, int kitCount);

// Reads `path` as a file of `kind` into a part of `set` (`bank` is the target for
// kinds 5, 40 and 7): stores it, raises the part's flag and makes `path` the part's
// last file. Returns true when the part was loaded. A refused file changes nothing
// in the set; a store's refusal (a bank of the wrong record length) is told through
// ShowMessage. Any other kind (29 included) loads nothing.
bool LoadSetPart(BankSet& set, int bank, int kind, const std::string& path, const BankFileLinks& links);

// Shows the open dialog of `kind` proposing `name` (callers pass the part's last
// file); `name` receives the chosen path. Cancel returns false and shows nothing;
// otherwise LoadSetPart, and "Error: Nothing Loaded!" when it loaded nothing.
bool AskLoadSetPart(BankSet& set, int bank, int kind, std::string& name, const BankFileLinks& links);

inline constexpr const char* NothingLoadedMessage = "Error: Nothing Loaded!";

}  // namespace velmoray

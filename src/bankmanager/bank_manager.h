#pragma once
// What the Bank Manager window (Zod_Load) does to its set and to the working set,
// without the window: the texts of its five lists, the recent-file captions,
// loading a file of any kind into the set (kind 29 included), file drops,
// renaming an entry in place, and moving one part of the set into the working
// set before it goes to the instrument.
//
// The lists, numbered as the window numbers them:
//   0 programs of the shown program bank      1 combinations of the shown bank
//   2 drum kits 0..LastKit                   3 the 320 user GEs
//   4 the category names of the set's global block (35 rows)

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bankmanager/bank_files.h"
#include "bankmanager/bank_set_parts.h"
#include "core/app_state.h"
#include "core/bytes.h"
#include "core/working_store.h"

namespace velmoray {

namespace BankMgrList {
inline constexpr int Programs = 0;
inline constexpr int Combis = 1;
inline constexpr int DrumKits = 2;
inline constexpr int UserGEs = 3;
inline constexpr int Categories = 4;
}  // namespace BankMgrList

inline constexpr int BankMgrCategoryRows = 35;
inline constexpr std::size_t RecentCaptionLimit = 50;

// ---- List texts -----------------------------------------------------------------------

// The first `length` characters of a record (fewer when it is shorter; empty slot: "").
std::string RecordName(const Bytes& record, std::size_t length = 16);
// The category name of a program of the set: 16 characters of the set's global
// block from byte 329 + 16 x (byte 479 mod 16). Empty when the record or the
// global block is too short to hold it (an empty slot, a set without a block).
std::string SetProgramCategoryName(const BankSet& set, const Bytes& program);
// The same for a combination: byte 789, names from byte 585.
std::string SetCombiCategoryName(const BankSet& set, const Bytes& combination);
// Row 0..34 of the category list: "  Program Category", the 16 program category
// names, an empty row, "  Combi Category", the 16 combination category names.
std::string SetCategoryRow(const BankSet& set, int row);
// Whether a row of the category list is a name that can be renamed.
bool IsCategoryNameRow(int row);

// A recent-file item: the path whole when shorter than 50 characters, else
// "..." and its last 50 characters.
std::string RecentFileCaption(const std::string& path);
// Removes the first entry equal to `path`; the others keep their order.
bool RemoveRecentFile(std::vector<std::string>& list, const std::string& path);

// ---- Loading into the set ------------------------------------------------------------------

struct BankMgrLoadLinks {
    BankFileLinks Files;                              // messages, the open dialog, the working LastKit
    const BankSet* Working = nullptr;                 // the templates of a PCG import
    std::function<void(const std::string&)> AddRecentFile;
};

// LoadSetPart, and for kind 29 the all-data / PCG reader (LoadAllDataFile).
bool LoadBankMgrPart(BankSet& set, int bank, int kind, const std::string& path, const BankMgrLoadLinks& links);
// AskLoadSetPart with kind 29 too: the dialog proposing `name`; Cancel changes
// nothing and says nothing; a chosen file that does not load shows "Error:
// Nothing Loaded!".
bool AskLoadBankMgrPart(BankSet& set, int bank, int kind, std::string& name, const BankMgrLoadLinks& links);

enum class DropLoad { Nothing, WholeSet, Part };
// A file dropped on list `list`: first tried as an all-data or PCG file (then the
// whole set is shown again from pair A), else loaded into the list's part: the
// shown program bank (a MOSS bank for F), the shown combination bank, the drum
// kits, the user GEs; on the category list the global-file dialog opens proposing
// the dropped path.
DropLoad LoadFileIntoShownPart(BankSet& set, int list, const std::string& path, const BankMgrLoadLinks& links);

// ---- Renaming ------------------------------------------------------------------------------

// `text` cut to `width` characters and filled with blanks up to it.
std::string FitEntryName(const std::string& text, std::size_t width);
// Writes the renamed entry of `row` in list `list` into the set: 16 characters of
// the program (shown program bank), combination (shown combination bank) or kit,
// 32 characters of user GE 1190 + row and its name entry, or a category name
// (rows 1..16 programs, 19..34 combinations). An empty or too short record stays as
// it is. True when something was written.
bool RenameSetEntry(BankSet& set, int list, int row, const std::string& text);

// ---- Moving a part into the working set --------------------------------------------------

struct MovePartLinks {
    MessageSink ShowMessage;
    FileWriter Write = WriteWholeFile;        // the working drum kit file
    std::function<void()> ShowDrumKit;        // the Drum Kits window shows its kit again
};

// The set's kits joined and made into the working set's 64 user kits: kits past
// the set's last are initial kits, kits past 64 are left out. Always 263,168 bytes.
Bytes WorkingKitsFromSet(const BankSet& set);

// Moves a part of `set` into the working set of `app` (kinds 6 program bank `bank`
// into bank `target`, 8 combination bank likewise, 18 the global block with its
// category names, 22 the user GEs, 28 the drum kits with the working kit file
// rewritten whole). An absent part is told with its message; a bank the working
// set cannot take is refused with the store's reason. True when moved.
bool MoveSetPartToWorking(AppState& app, const BankSet& set, int kind, int bank, int target,
                          const MovePartLinks& links);
// The question asked after the move: "Send Global to Karma?" for 18, else
// "Send bank to Karma?".
std::string SendPartQuestion(int kind);
// The question after "Transfer All to Editor".
std::string DumpAllQuestion();

}  // namespace velmoray

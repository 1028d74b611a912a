#pragma once
// The PCG Manager's commands on the open PCG file (a PcgImage, pcg_image.h):
// copying its items into the editor's clipboards and pasting clipboard items into
// its banks; saving a bank, the drum kits or the global block as a bank file;
// sending them into the working bank set and on to the instrument; and writing the
// working global block or a bank file into the image's bytes.
//
// Bytes of a part as saved and sent:
//   6  program bank of a slot      the slot's 128 items joined (812 or 876 bytes each)
//   8  combination bank of a slot  the slot's 128 items joined (1024 bytes each)
//   18 global block                850 bytes of the file from the global chunk, fitted
//   28 drum kits                   every kit of the image (pasted ones too), fitted to 64 kits
// An item the file does not hold (a file cut short, an item of an unknown length)
// is saved and sent as the initial record of the bank's length, so that every
// record stays in its slot; the user is told how many. A bank without any record
// is refused.
//
// A ".syx" name saves a program or combination bank as one system-exclusive bank
// dump (F0 42 3g 5D, 72h/73h, 00 01 00, the packed bank, F7); the MOSS bank and the
// drum kits have no such form.
//
// Inserts change only the image in memory and never lengthen its bytes: the file
// on disk is never rewritten.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bankmanager/bank_files.h"
#include "bankmanager/pcg_image.h"
#include "core/app_state.h"
#include "core/bytes.h"
#include "core/working_store.h"

namespace velmoray {

inline constexpr const char* PcgMossSyxMessage = "Moss in SYX format is not supported right now in PCG Manager!";
inline constexpr const char* PcgEmptyBankMessage = "This bank of the PCG file holds no data: nothing was taken.";

// What the commands need from the editor; a link left unset is skipped.
struct PcgCommandLinks {
    MessageSink ShowMessage;
    // The shared dialog of a kind: the save dialog for saving, the open dialog
    // for "Load from File". True when a file was chosen (its path in `name`).
    OpenDialogFn SaveDialog;
    OpenDialogFn OpenDialog;
    FileWriter Write = WriteWholeFile;         // the files the user chose
    FileWriter WriteWorking = WriteWholeFile;  // the working drum kit file
    // The OK/Cancel question; true on OK.
    std::function<bool(const std::string&)> AskConfirm;
    // The Transmit window for a job (114 program bank, 115 combination bank, 82
    // user drum kits) with the bank as its Tag, shown modally.
    std::function<void(int job, int bank)> Transmit;
    // The global dump to the instrument (its echo applies it as a received one).
    std::function<bool(const Bytes&)> SendGlobalDump;
    // Shows the current working kit again (called with IsUpdating raised).
    std::function<void()> ShowDrumKit;
    // A working bank was replaced (kind: FileKind::SaveProgramBank or
    // SaveCombiBank): its list shows the new names, before any question.
    std::function<void(int kind, int bank)> BankStored;
};

// ---- Bytes of the parts ------------------------------------------------------------

struct PcgBankData {
    Bytes data;          // 128 records, or empty when the bank holds none
    int recordSize = 0;  // 812, 876 or 1024; 0 when the bank holds no record
    int filled = 0;      // empty items taken as initial records
};
// The program bank of `slot` (empty items: InitialPcmPrg / InitialMossPrg by the
// length of the bank's records).
PcgBankData PcgProgramBankData(const PcgImage& image, int slot);
// The combination bank of `slot` (empty items: InitialCmb).
PcgBankData PcgCombiBankData(const PcgImage& image, int slot);
// "n of the 128 programs of this bank are empty in the PCG file: each was taken as
// the initial program." (combinations with `combis`).
std::string PcgFilledMessage(int filled, bool combis);

// Every kit of the image joined: kits 0 .. KitCount - 1 and any kit pasted beyond
// them (a gap as the initial kit).
Bytes PcgAllKitData(const PcgImage& image);
// To 263168 bytes (64 kits): shorter data gets initial kits appended, longer is cut.
Bytes FitPcgKitData(const Bytes& data);
// To 850 bytes, as FitGlobalData.
Bytes FitPcgGlobal(const Bytes& data);
// The 850 bytes of FileData from the global chunk, fitted.
Bytes PcgGlobalBlock(const PcgImage& image);

// ---- The contents window ------------------------------------------------------------

// The lines of the "PCG Contents" window, each ended by CR LF (empty: the label
// keeps "-"): program banks ("Program Bank A (128)", the MOSS bank "Program MOSS
// Bank  (128)"), combination banks, drum kit banks, pattern banks and "Global Data".
struct PcgContents {
    std::string Programs, Combis, Kits, Others;
};
PcgContents PcgContentsText(const PcgImage& image);

// ---- Copy and paste ----------------------------------------------------------------
// Lists: 0 programs of the current slot, 1 its combinations, 2 the kits, 3 patterns.

// Copies the items of `rows` (in row order) into clipboard items 0, 1, ...;
// items without data are skipped. Returns how many were copied.
int PcgCopyRows(AppState& app, const PcgImage& image, int list, const std::vector<int>& rows);
// Pastes the list's clipboard from row `row` on, as far as the bank reaches.
// Programs: the MOSS clipboard on slot 5, else the program clipboard; its item 0's
// length picks the items pasted (812 the program clipboard, 876 the MOSS one); a
// record length other than that of the slot's items is refused with a message.
// True when something was pasted.
bool PcgPasteRows(AppState& app, PcgImage& image, int list, int row, const MessageSink& showMessage);
// The clipboard that serves a list on the current slot (null for patterns).
const Clipboard* PcgListClipboard(const AppState& app, const PcgImage& image, int list);
// The text after "&Paste" for a list.
std::string PcgPasteText(const AppState& app, const PcgImage& image, int list);

// ---- Saving and sending ------------------------------------------------------------

// "Save As Bank" / "Save" of kind 6, 8, 18, 22 or 28 from the current slot. True
// when a file was written.
bool SavePcgPart(AppState& app, const PcgImage& image, int kind, const PcgCommandLinks& links);
// Copies a part into the working bank set, then asks and sends it: 6 program bank
// of slot `fromSlot` into bank `toBank` (a MOSS bank always into F), 8 a
// combination bank, 18 the global block, 28 the drum kits (also written to
// tkbdrk.dat in the data folder). The working set changes before the question.
// True when the part was copied into the working set.
bool SEND_Component(AppState& app, const PcgImage& image, int fileType, int fromSlot, int toBank,
                    const PcgCommandLinks& links);

// ---- Inserting -----------------------------------------------------------------------

// Writes `block` (at least 850 bytes) over the file's global block, only while
// slot 0 is selected and the file holds one. True when written.
bool InsertPcgGlobal(PcgImage& image, const Bytes& block);
// A program (combination) bank written over the selected slot's chunk from item
// `first`, only when the chunk's items have the data's record length, and only
// as far as the items the chunk really holds (its count, bounded by its own data
// and by 128): a short chunk takes the data's first records and the message
// says how many were written and how many left out. No byte outside the chunk's
// items changes. The slot's items are cut again. True when written.
bool InsertPcgProgramBank(PcgImage& image, const Bytes& data, int first, const BankSet& working,
                          const MessageSink& showMessage);
bool InsertPcgCombiBank(PcgImage& image, const Bytes& data, int first, const BankSet& working,
                        const MessageSink& showMessage);
// Kits of `data` written over the kits the present drum chunks really hold, in
// turn (kits left over are told); all kits cut again. True when written.
bool InsertPcgKitBank(PcgImage& image, const Bytes& data, int first, const MessageSink& showMessage);

enum class PcgInserted { Nothing, Global, Programs, Combis, Kits };
// "Load from File": the open dialog until a file of a length taken (850 global,
// 103936 program bank, 131072 combination bank, 263168 drum kits) or Cancel;
// an empty or unreadable file ends it. Says what changed.
PcgInserted LoadFileIntoPcg(AppState& app, PcgImage& image, const PcgCommandLinks& links);

}  // namespace velmoray

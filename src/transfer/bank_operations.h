#pragma once
// What the two bank windows do to single slots, to the current sound and to
// whole banks of the working set: the slot popup's rules and items, the Edit
// menu's paste and initialise, the rename of the current sound, the exchange of
// two slots by drag and drop and the bank files dropped from the desktop.
//
// Every slot write goes out through SendProgramToSlot / SendCombiToSlot with the
// echo on: the receive side stores the record in the working set and rewrites the
// list row, also off-line (then nothing leaves the editor).
//
// An on-line exchange writes the first slot at once and parks the second in the
// receive state; each write is a question the instrument answers with its
// data-load reply. The first one's answer (23h) writes the second; its refusal
// (24h), no answer within the reply wait, or a write the output did not send
// (no instrument connected) ends the exchange there, told with both slots
// named; the exchange is done once the second write's own answer (23h) came,
// and one whose second write was refused or not confirmed says that the
// instrument holds one sound in both. The window may give it up
// (DropParkedExchange). The editor's banks keep the exchange.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/app_state.h"
#include "core/bytes.h"
#include "transfer/receive_dispatcher.h"

namespace velmoray {

class MIDI_Transmit;

enum class BankKind { Program, Combi };

// The record length a slot of `bank` holds: 876 in program bank F, 812 in the
// other program banks (GM included), 1024 in a combination bank.
std::size_t SlotRecordSize(BankKind kind, int bank);
bool FitsBank(BankKind kind, int bank, const Bytes& record);
// The bank's count of lists: A..F and GM for programs, A..F for combinations.
int BankListCount(BankKind kind);
// "A003", "F127"; GM program slots "g001".."g128".
std::string SlotLabel(BankKind kind, int bank, int slot);
// The slot's record in the working set; null outside the lists.
Bytes* SlotRecord(AppState& app, BankKind kind, int bank, int slot);
// The initial record of the bank's kind: the initial MOSS program for bank F, the
// initial PCM program for the other program banks, the initial combination.
Bytes InitialRecord(BankKind kind, int bank);

// ---- The slot popup ----------------------------------------------------------------

struct SlotPopupState {
    bool Copy = false, Paste = false, Save = false, Load = false, Insert = false, Property = true;
    // Empty: the caption stays as it was.
    std::string CopyCaption, SaveCaption;
    std::string PasteCaption;  // "&Paste:" and the clipboard's one-item text
};
SlotPopupState SlotPopupFor(const AppState& app, BankKind kind, int bank, int slot);

// "&Copy": the slot's record becomes item 0 of the clipboard of its kind.
bool CopySlot(AppState& app, BankKind kind, int bank, int slot);
// "&Paste": item 0 of the bank's clipboard into the slot, written to the
// instrument. Nothing with an empty clipboard, on the GM bank or for a record
// that does not fit the bank.
bool PasteSlot(AppState& app, MIDI_Transmit& tx, BankKind kind, int bank, int slot);
// "&Insert Initial": the initial record of the bank's kind into the slot; programs
// are written to the slot, a combination goes to the edit buffer only.
bool InsertInitial(AppState& app, MIDI_Transmit& tx, BankKind kind, int bank, int slot);
// After "&Load Single Program" / "&Load" sent a file's record to the edit buffer:
// a record that fits the popup's bank is also written into the slot (not on GM).
bool WriteLoadedRecord(AppState& app, MIDI_Transmit& tx, BankKind kind, int bank, int slot, const Bytes& record);

// ---- The Edit menu on the current sound -------------------------------------------

// The clipboard the current bank pastes from holds data (the MOSS clipboard while
// program bank F is current).
bool CurrentClipHasData(const AppState& app, BankKind kind);
// "&Paste" and the one-item text of that clipboard.
std::string EditPasteCaption(const AppState& app, BankKind kind);
// The working slot the sound being edited came from (AppState::Edit), where
// it may be stored; none before a sound of a slot came.
std::optional<SlotRef> EditedSlot(const AppState& app, BankKind kind);
// `record`, now the sound being edited, replaces that slot in the working set
// where it fits (never in the GM bank); false when nothing was stored.
bool StoreEdited(AppState& app, BankKind kind, const Bytes& record);
// "&Paste Program": item 0 goes to the edit buffer (no slot write) and replaces
// the slot the sound being edited came from in the working set. False when
// nothing was pasted.
bool PasteCurrent(AppState& app, BankKind kind);
// "Initialize Program": the initial record of that slot's kind goes to the edit
// buffer and replaces the slot.
bool InitializeCurrent(AppState& app, MIDI_Transmit& tx, BankKind kind);
// "&Initialize" > bank: every slot of the bank becomes the initial record of its
// kind; nothing is sent.
void InitializeBank(AppState& app, BankKind kind, int bank);

// ---- Rename -----------------------------------------------------------------------

// Cut or padded with blanks to exactly 16 characters.
std::string FitName16(const std::string& text);
// The rename box's text into characters 1..16 of the current program
// (combination); returns the 16 characters. No slot changes, nothing is sent.
std::string RenameCurrent(AppState& app, BankKind kind, const std::string& text);

// ---- Exchange by drag and drop ----------------------------------------------------

// Only a record that fits its bank can be dragged.
bool CanDrag(const AppState& app, BankKind kind, int bank, int slot);
// The main window's second status label while a drag from (dragBank, dragSlot)
// is over list `target` at `targetSlot`: " Exchange: A003 <-> B003". Empty over
// the GM bank, and over bank F for a drag from another program bank.
std::string ExchangeText(BankKind kind, int dragBank, int dragSlot, int target, int targetSlot);
// The drop rule: two different slots, a drag of this window, the option checked
// (always on for combinations) and no GM bank on either side.
bool DropExchanges(BankKind kind, bool dragOn, bool optionChecked, int dragBank, int dragSlot, int dropBank,
                   int dropSlot);

enum class ExchangeOutcome {
    Nothing,  // the records differ in length (a MOSS and a PCM program): no change
    Done,     // off-line: both slots written at once
    Waiting,  // on-line: the first slot went out, the second is parked
    Stopped,  // on-line: the first write did not go out (told through the hooks)
};
// What an on-line exchange tells when it ends.
struct ExchangeHooks {
    std::function<void()> Finished;                      // ended, done or not: its progress window closes
    std::function<void(const std::string& text)> Tell;  // why it was not done (the modal message box)
};
ExchangeOutcome ExchangeSlots(AppState& app, ReceiveState& rx, MIDI_Transmit& tx, BankKind kind, int dragBank,
                              int dragSlot, int dropBank, int dropSlot, ExchangeHooks hooks = {});
// The user gave the exchange up (its progress window closed): its write out
// is given up and the parked write dropped. Returns what the user is told
// (ExchangeStoppedMessage), or "" when the exchange had ended already.
std::string DropParkedExchange(AppState& app, ReceiveState& rx, BankKind kind);
// Why an on-line exchange ended without both slots written on the instrument.
enum class ExchangeStop {
    NotSent,      // the output did not send the write (`reason`: the port's words)
    Refused,      // the instrument refused the write (24h)
    Unconfirmed,  // no answer within the wait
    GivenUp,      // the user gave the exchange up
};
// The message that says which slots the instrument holds: after the first
// write (`second` false) neither slot is known written, after the second the
// first is and the second is not (the instrument holds one sound in both).
std::string ExchangeStoppedMessage(BankKind kind, const ParkedSlot& park, bool second, ExchangeStop why,
                                   const std::string& reason = {});

// ---- Files dropped on a bank list -------------------------------------------------

enum class FileDropOutcome {
    Ignored,   // bank F of the programs, a bank file on GM, a bank file that was refused
    Loaded,    // a bank file, now in the bank
    DataFile,  // anything else: for the Bank Manager (all-data or PCG file, kind 29)
};
// A raw or system-exclusive bank file of the kind's size goes into the bank;
// `message` receives why a bank file was refused.
FileDropOutcome DropFileOnBank(BankSet& set, BankKind kind, int bank, const std::filesystem::path& path,
                               std::string& message);

}  // namespace velmoray

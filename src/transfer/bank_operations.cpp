/*
 * Copies, pastes, initializes, renames and exchanges programs and combinations in the working
 * banks, and sends the result to the instrument's slot or edit buffer where the operation calls
 * for it. Slots are reached through SlotRecord, which gives null outside the banks, and a record's
 * size alone decides whether it fits a bank. The on-line exchange runs on after its call: both
 * slots are swapped in the working bank at once, the drag slot is written, and only its
 * confirmation starts the write of the drop slot. The park in ReceiveState, one for programs and
 * one for combinations, carries it between the answers.
 */
#include "transfer/bank_operations.h"

#include <cstdio>

#include "core/clipboards.h"
#include "core/model.h"
#include "core/records.h"
#include "core/single_files.h"
#include "core/working_store.h"
#include "midi/midi_transmit.h"

namespace velmoray {

namespace {

// Checks against the banks a list shows, the GM bank included; operations that change a slot
// refuse the GM bank themselves.
bool InList(BankKind kind, int bank, int slot) {
    return bank >= 0 && bank < BankListCount(kind) && slot >= 0 && slot < SlotsPerBank;
}

// The clipboard a paste into `bank` reads.
const Clipboard& BankClipboard(const AppState& app, BankKind kind, int bank) {
    if (kind == BankKind::Combi) return app.Clips.CmbClipboard;
    return bank == MossBankIndex ? app.Clips.MossClipboard : app.Clips.PrgClipboard;
}

// Without `ended` nobody here hears how the write ended; the on-line exchange passes one with both
// of its writes.
bool WriteSlot(MIDI_Transmit& tx, BankKind kind, const Bytes& record, int bank, int slot,
               MIDI_Transmit::Ended ended = {}) {
    return kind == BankKind::Program ? tx.SendProgramToSlot(record, bank, slot, true, std::move(ended))
                                     : tx.SendCombiToSlot(record, bank, slot, true, std::move(ended));
}

std::string RecordName(BankKind kind, const Bytes& record) {
    return kind == BankKind::Program ? ProgramName(record) : CombiName(record);
}

}  // namespace

std::size_t SlotRecordSize(BankKind kind, int bank) {
    if (kind == BankKind::Combi) return CombiSize;
    return ProgramSizeForBank(bank);
}

// Only the size is compared, not the content. The empty test comes first so that a slot without a
// record never counts as fitting.
bool FitsBank(BankKind kind, int bank, const Bytes& record) {
    return !record.empty() && record.size() == SlotRecordSize(kind, bank);
}

// The GM bank is the last program bank, so its index plus one is the count.
int BankListCount(BankKind kind) { return kind == BankKind::Program ? GMBankIndex + 1 : CmbBankCount; }

// GM slots are numbered from 1 and the others from 0: slot 0 of the GM bank gives "g001", slot 5
// of bank 1 gives "B005". The remainders keep a slot at three digits and the bank to a small
// range, so that the text fits its 8 bytes.
std::string SlotLabel(BankKind kind, int bank, int slot) {
    char text[8];
    if (kind == BankKind::Program && bank == GMBankIndex)
        std::snprintf(text, sizeof text, "g%03d", (slot + 1) % 1000);
    else
        std::snprintf(text, sizeof text, "%c%03d", 'A' + (bank & 31), slot % 1000);
    return text;
}

// The pointer leads into the working bank itself, so writing through it changes the bank. The
// sizes are checked after InList because the banks held may be fewer or shorter than the list
// allows; callers must test for null.
Bytes* SlotRecord(AppState& app, BankKind kind, int bank, int slot) {
    if (!InList(kind, bank, slot)) return nullptr;
    auto& banks = kind == BankKind::Program ? app.WorkingSet.PrgData : app.WorkingSet.CmbData;
    if (bank >= static_cast<int>(banks.size()) || slot >= static_cast<int>(banks[bank].size())) return nullptr;
    return &banks[bank][slot];
}

// The bank matters for programs only: the MOSS bank needs a record of another size than the PCM
// banks, and the wrong one would fail FitsBank.
Bytes InitialRecord(BankKind kind, int bank) {
    if (kind == BankKind::Combi) return InitialCmb();
    return bank == MossBankIndex ? InitialMossPrg() : InitialPcmPrg();
}

// ---- The slot popup ----------------------------------------------------------------

SlotPopupState SlotPopupFor(const AppState& app, BankKind kind, int bank, int slot) {
    SlotPopupState s;
    // The cast only lets the shared lookup be used; nothing is written through the pointer here.
    Bytes* record = SlotRecord(const_cast<AppState&>(app), kind, bank, slot);
    const bool fits = record && FitsBank(kind, bank, *record);
    if (fits) {
        const std::string name = RecordName(kind, *record);
        s.Copy = true;
        s.CopyCaption = "&Copy: " + name;
        s.SaveCaption = "&Save: " + name;
    }
    const Clipboard& clip = BankClipboard(app, kind, bank);
    // Paste is offered as soon as the clipboard holds data; whether the record fits is decided by
    // PasteSlot.
    s.Paste = clip.HoldsData;
    s.PasteCaption = "&Paste:" + ClipText(clip, false);
    // Save, Load and Insert follow Copy, so all four are off when the slot holds no fitting
    // record.
    s.Save = s.Load = s.Insert = s.Copy;
    // Comes after the two assignments above, which would otherwise offer a change of the GM bank.
    if (kind == BankKind::Program && bank == GMBankIndex) s.Paste = s.Insert = false;
    s.Property = true;
    return s;
}

bool CopySlot(AppState& app, BankKind kind, int bank, int slot) {
    Bytes* record = SlotRecord(app, kind, bank, slot);
    if (!record || !FitsBank(kind, bank, *record)) return false;
    return kind == BankKind::Program ? CopyProgram(app, *record, 0) : CopyCombi(app, *record, 0);
}

// Only the first record of the clipboard is pasted. True means that the working bank took it: the
// result of the send is not passed on, so a paste also counts when the instrument did not get it.
bool PasteSlot(AppState& app, MIDI_Transmit& tx, BankKind kind, int bank, int slot) {
    Bytes* target = SlotRecord(app, kind, bank, slot);
    if (!target || (kind == BankKind::Program && bank == GMBankIndex)) return false;
    const Clipboard& clip = BankClipboard(app, kind, bank);
    if (!clip.HoldsData || clip.Count < 1) return false;
    const Bytes item = clip.Items[0];
    if (!FitsBank(kind, bank, item)) return false;
    *target = item;
    WriteSlot(tx, kind, item, bank, slot);
    return true;
}

// The working slot is changed before anything is sent, so false can mean either that nothing
// happened or that only the send failed.
bool InsertInitial(AppState& app, MIDI_Transmit& tx, BankKind kind, int bank, int slot) {
    Bytes* target = SlotRecord(app, kind, bank, slot);
    if (!target || (kind == BankKind::Program && bank == GMBankIndex)) return false;
    const Bytes initial = InitialRecord(kind, bank);
    *target = initial;
    if (kind == BankKind::Program) return tx.SendProgramToSlot(initial, bank, slot, true);
    // A combination goes to the edit buffer; the slot on the instrument keeps its own.
    return tx.SendCombiDump(initial);
}

bool WriteLoadedRecord(AppState& app, MIDI_Transmit& tx, BankKind kind, int bank, int slot, const Bytes& record) {
    Bytes* target = SlotRecord(app, kind, bank, slot);
    if (!target || !FitsBank(kind, bank, record)) return false;
    if (kind == BankKind::Program && bank == GMBankIndex) return false;  // the GM bank is not written
    return WriteSlot(tx, kind, record, bank, slot);
}

// ---- The Edit menu ------------------------------------------------------------------

bool CurrentClipHasData(const AppState& app, BankKind kind) {
    return kind == BankKind::Program ? PrgClipHasData(app) : app.Clips.CmbClipboard.HoldsData;
}

std::string EditPasteCaption(const AppState& app, BankKind kind) {
    const Clipboard& clip = kind == BankKind::Program ? CurrentProgramClipboard(app) : app.Clips.CmbClipboard;
    return "&Paste" + ClipText(clip, false);
}

// Empty when the edit state names no slot to store in; callers must then leave the banks alone.
std::optional<SlotRef> EditedSlot(const AppState& app, BankKind kind) {
    return app.Edit.StoreSlot(kind == BankKind::Program ? EditKind::Program : EditKind::Combi);
}

bool StoreEdited(AppState& app, BankKind kind, const Bytes& record) {
    const std::optional<SlotRef> slot = EditedSlot(app, kind);
    if (!slot || (kind == BankKind::Program && slot->Bank == GMBankIndex)) return false;
    Bytes* target = SlotRecord(app, kind, slot->Bank, slot->Slot);
    if (!target || !FitsBank(kind, slot->Bank, record)) return false;
    // Only the working bank takes it: on the instrument the slot keeps its
    // sound, so the edit stays unwritten there until a Write or a Transmit.
    *target = record;
    return true;
}

bool PasteCurrent(AppState& app, BankKind kind) {
    if (!CurrentClipHasData(app, kind)) return false;
    const Clipboard& clip = kind == BankKind::Program ? CurrentProgramClipboard(app) : app.Clips.CmbClipboard;
    const Bytes pasted = kind == BankKind::Program ? PasteProgram(app, clip.Items[0]) : PasteCombi(app, clip.Items[0]);
    if (pasted.empty()) return false;
    // The result is dropped on purpose of the answer: true says that the paste gave a record, even
    // if no bank slot could take it, as with a program of the GM bank.
    StoreEdited(app, kind, pasted);
    return true;
}

bool InitializeCurrent(AppState& app, MIDI_Transmit& tx, BankKind kind) {
    const std::optional<SlotRef> slot = EditedSlot(app, kind);
    // With no slot to store in, the bank shown still decides between a MOSS and a PCM initial
    // program.
    const int bank = slot ? slot->Bank : kind == BankKind::Program ? app.CurPrgBank : app.CurCmbBank;
    const Bytes initial = InitialRecord(kind, bank);
    const bool sent = kind == BankKind::Program ? tx.SendProgramDump(initial) : tx.SendCombiDump(initial);
    // Stored whether or not the dump was sent; the returned value speaks of the send alone.
    StoreEdited(app, kind, initial);
    return sent;
}

void InitializeBank(AppState& app, BankKind kind, int bank) {
    // Slot 0 stands in for the whole bank, as only the bank number needs checking. Nothing is sent
    // to the instrument from here.
    if (!InList(kind, bank, 0)) return;
    const Bytes initial = InitialRecord(kind, bank);
    for (int slot = 0; slot < SlotsPerBank; ++slot)
        if (Bytes* target = SlotRecord(app, kind, bank, slot)) *target = initial;
}

// ---- Rename -------------------------------------------------------------------------

std::string FitName16(const std::string& text) {
    // Cut first, then filled with blanks: "Piano" becomes its 5 letters and 11 blanks, and a text
    // of 20 characters loses its last 4.
    std::string name = text.substr(0, 16);
    name.resize(16, ' ');
    return name;
}

// Changes only the current record, not its bank slot, and sends nothing. The name is returned as
// it was stored, cut or filled, so that the caller can show the same text.
std::string RenameCurrent(AppState& app, BankKind kind, const std::string& text) {
    const std::string name = FitName16(text);
    Bytes& current = kind == BankKind::Program ? app.WorkingSet.CurProgram : app.WorkingSet.CurCombi;
    // A record that is still empty or too short is lengthened first, so that there is room for the
    // 16 characters.
    if (current.size() < 16) current.resize(16, ' ');
    current.put(1, Bytes::fromText(name));
    return name;
}

// ---- Exchange -----------------------------------------------------------------------

bool CanDrag(const AppState& app, BankKind kind, int bank, int slot) {
    Bytes* record = SlotRecord(const_cast<AppState&>(app), kind, bank, slot);
    return record && FitsBank(kind, bank, *record);
}

// An empty text means that there is no exchange to announce. Slot 0 of bank 0 dragged over slot 5
// of bank 1 gives " Exchange: A000 <-> B005".
std::string ExchangeText(BankKind kind, int dragBank, int dragSlot, int target, int targetSlot) {
    if (!InList(kind, dragBank, dragSlot) || !InList(kind, target, targetSlot)) return {};
    if (kind == BankKind::Program) {
        if (target == GMBankIndex) return {};
        if (target == MossBankIndex && dragBank != MossBankIndex) return {};
    }
    return " Exchange: " + SlotLabel(kind, dragBank, dragSlot) + " <-> " + SlotLabel(kind, target, targetSlot);
}

bool DropExchanges(BankKind kind, bool dragOn, bool optionChecked, int dragBank, int dragSlot, int dropBank,
                   int dropSlot) {
    if (!dragOn || !InList(kind, dragBank, dragSlot) || !InList(kind, dropBank, dropSlot)) return false;
    if (dragBank == dropBank && dragSlot == dropSlot) return false;
    // Combinations need no option and have no GM bank; programs need the option checked and both
    // ends outside the GM bank. Sizes are not compared here: ExchangeSlots does that.
    if (kind == BankKind::Combi) return true;
    return optionChecked && dragBank != GMBankIndex && dropBank != GMBankIndex;
}

namespace {

ParkedSlot& ParkOf(ReceiveState& rx, BankKind kind) {
    return kind == BankKind::Program ? rx.ExchangeProgramPark : rx.ExchangeCombiPark;
}

// How one write of an exchange ended: each is a question of the ledger, and
// the exchange hears its own writes' answers only.
struct ExchangeWrite {
    // References, so the three objects must outlive the questions whose callbacks hold a copy of
    // this struct.
    AppState& app;
    ReceiveState& rx;
    MIDI_Transmit& tx;
    BankKind kind;
    ExchangeHooks hooks;
    // The number this exchange got in the park; an answer with another number belongs to an
    // exchange that has since been replaced and is ignored.
    std::uint64_t exchange;

    // An empty text means success: nothing is told, but Finished is called either way.
    void end(const std::string& told) const {
        if (!told.empty() && hooks.Tell) hooks.Tell(told);
        if (hooks.Finished) hooks.Finished();
    }
    // Whether the write's question ended with the instrument taking it.
    static bool Taken(QuestionLedger::Ending why, const QuestionLedger::Answer& answer) {
        return why == QuestionLedger::Ending::Answered && !answer.Refused;
    }
    // Meant for writes that were not taken, which is why Answered can only mean a refusal here.
    static ExchangeStop StopFor(QuestionLedger::Ending why) {
        switch (why) {
            case QuestionLedger::Ending::Answered: return ExchangeStop::Refused;
            case QuestionLedger::Ending::NotSent: return ExchangeStop::NotSent;
            case QuestionLedger::Ending::GivenUp:
            case QuestionLedger::Ending::Replaced: return ExchangeStop::GivenUp;
            default: return ExchangeStop::Unconfirmed;
        }
    }
    // The first write: taken, the parked slot is written (a question too);
    // otherwise neither slot is known written on the instrument.
    void first(QuestionLedger::Ending why, const QuestionLedger::Answer& answer) const {
        ParkedSlot& park = ParkOf(rx, kind);
        if (!park.Pending || park.Exchange != exchange) return;
        if (Taken(why, answer)) {
            // Read from the working bank now rather than kept since the drop, so a change made to
            // the slot in the meantime is what gets sent.
            const Bytes* record = SlotRecord(app, kind, park.Bank, park.Slot);
            // The second callback needs its own copy, since this object lives in the first write's
            // callback and may be gone when the second reply comes.
            const ExchangeWrite self = *this;
            // Set before the send, because the write may end inside the call. Question 0 means
            // that the id is not known yet.
            park.SecondOut = true;
            park.Question = 0;
            if (record && WriteSlot(tx, kind, *record, park.Bank, park.Slot,
                                    [self](QuestionLedger::Id, QuestionLedger::Ending w,
                                           const QuestionLedger::Answer& a) { self.second(w, a); })) {
                // The id is taken only if this exchange is still running and has none; a write
                // that ended inside the call must not leave its id behind.
                if (park.Pending && park.Exchange == exchange && park.Question == 0) park.Question = tx.LastAsked();
                return;
            }
            park.Pending = false;
            end(ExchangeStoppedMessage(kind, park, true, ExchangeStop::NotSent));
            return;
        }
        // Cleared before the hooks run, so that a hook that starts another exchange does not find
        // this one pending.
        park.Pending = false;
        end(ExchangeStoppedMessage(kind, park, park.SecondOut, StopFor(why), answer.Why));
    }
    // The second write: the exchange is done once its own reply came.
    void second(QuestionLedger::Ending why, const QuestionLedger::Answer& answer) const {
        ParkedSlot& park = ParkOf(rx, kind);
        if (!park.Pending || park.Exchange != exchange) return;
        park.Pending = false;
        end(Taken(why, answer) ? std::string() : ExchangeStoppedMessage(kind, park, true, StopFor(why), answer.Why));
    }
};

}  // namespace

ExchangeOutcome ExchangeSlots(AppState& app, ReceiveState& rx, MIDI_Transmit& tx, BankKind kind, int dragBank,
                              int dragSlot, int dropBank, int dropSlot, ExchangeHooks hooks) {
    Bytes* drag = SlotRecord(app, kind, dragBank, dragSlot);
    Bytes* drop = SlotRecord(app, kind, dropBank, dropSlot);
    if (!drag || !drop || drag == drop) return ExchangeOutcome::Nothing;
    // A MOSS and a PCM program never change places (neither bank would hold the other's).
    if (kind == BankKind::Program && drag->size() != drop->size()) return ExchangeOutcome::Nothing;
    // The working bank changes before anything is sent and is not swapped back if a write fails.
    // With A000 dragged to B005, A000 now holds the sound of B005 and is written first; until the
    // second write the instrument has that sound in both slots.
    std::swap(*drag, *drop);
    if (app.OffLineEditing) {
        // Off-line there is no reply to wait for, so both writes go out without a park.
        WriteSlot(tx, kind, *drag, dragBank, dragSlot);
        WriteSlot(tx, kind, *drop, dropBank, dropSlot);
        return ExchangeOutcome::Done;
    }
    ParkedSlot& park = ParkOf(rx, kind);
    if (park.Pending) app.Questions.Close(park.Question);  // an exchange still running is given up
    // Counted up from the park's last number, so late answers to an earlier exchange do not match.
    const std::uint64_t exchange = park.Exchange + 1;
    // Must be complete before the write below, whose callback may run at once and looks for its
    // exchange here. The drop slot is parked as the one still to write, the drag slot is kept for
    // the messages.
    park = ParkedSlot{true, dropBank, dropSlot, dragBank, dragSlot, 0, exchange};
    const ExchangeWrite write{app, rx, tx, kind, std::move(hooks), exchange};
    WriteSlot(tx, kind, *drag, dragBank, dragSlot,
              [write](QuestionLedger::Id, QuestionLedger::Ending why, const QuestionLedger::Answer& answer) {
                  write.first(why, answer);
              });
    if (park.Pending && park.Exchange == exchange && park.Question == 0) park.Question = tx.LastAsked();
    // The write may have ended already (an output that refused it at once).
    return park.Pending ? ExchangeOutcome::Waiting : ExchangeOutcome::Stopped;
}

std::string DropParkedExchange(AppState& app, ReceiveState& rx, BankKind kind) {
    ParkedSlot& park = ParkOf(rx, kind);
    if (!park.Pending) return {};
    // Cleared before the question is closed, so that an ending reported by the close finds nothing
    // pending and stays silent; the text goes to the caller instead.
    park.Pending = false;
    app.Questions.Close(park.Question);
    return ExchangeStoppedMessage(kind, park, park.SecondOut, ExchangeStop::GivenUp);
}

// `second` tells whether the first slot was already confirmed, which decides what can be said of
// the instrument's slots. `reason` appears only where a write was not sent.
std::string ExchangeStoppedMessage(BankKind kind, const ParkedSlot& park, bool second, ExchangeStop why,
                                   const std::string& reason) {
    const std::string first = SlotLabel(kind, park.FirstBank, park.FirstSlot);
    const std::string other = SlotLabel(kind, park.Bank, park.Slot);
    const std::string because = reason.empty() ? std::string() : " (" + reason + ")";
    std::string text;
    if (!second) {
        switch (why) {
            case ExchangeStop::NotSent:
                text = "The exchange was not sent" + because + ": neither " + first + " nor " + other +
                       " was written to the instrument.";
                break;
            case ExchangeStop::Refused:
                text = "The instrument refused the exchange: neither " + first + " nor " + other +
                       " was written to the instrument.";
                break;
            case ExchangeStop::Unconfirmed:
                text = "The instrument did not confirm the exchange: neither " + first + " nor " + other +
                       " is known to be written to the instrument.";
                break;
            case ExchangeStop::GivenUp:
                text = "The exchange was given up: neither " + first + " nor " + other +
                       " is known to be written to the instrument.";
                break;
        }
    } else {
        // Shared start of the second-write texts: with A000 and B005 a refusal reads "The
        // instrument refused B005: A000 was written to the instrument, B005 was not", followed by
        // the note on both slots.
        const std::string holds = first + " was written to the instrument, " + other;
        switch (why) {
            case ExchangeStop::NotSent:
                text = other + " was not sent" + because + ": " + holds +
                       " was not (the instrument holds one sound in both).";
                break;
            case ExchangeStop::Refused:
                text = "The instrument refused " + other + ": " + holds +
                       " was not (the instrument holds one sound in both).";
                break;
            case ExchangeStop::Unconfirmed:
                text = "The instrument did not confirm " + other + ": " + holds + " may not be.";
                break;
            case ExchangeStop::GivenUp:
                text = "The exchange was given up: " + holds + " is not known to be.";
                break;
        }
    }
    return text + "\r\nThe editor's bank keeps the exchange.";
}

// ---- File drops -----------------------------------------------------------------------

FileDropOutcome DropFileOnBank(BankSet& set, BankKind kind, int bank, const std::filesystem::path& path,
                               std::string& message) {
    // Emptied first, so that a text afterwards can only come from a load that failed, which is
    // also reported as Ignored.
    message.clear();
    if (kind == BankKind::Program && bank == MossBankIndex) return FileDropOutcome::Ignored;
    if (!InList(kind, bank, 0)) return FileDropOutcome::Ignored;
    const std::optional<std::uintmax_t> length = FileLength(path);
    if (!length) return FileDropOutcome::Ignored;
    // A bank file is known by its exact length alone, in either of two sizes for each kind; a file
    // of another length is left to the caller as DataFile.
    const bool bankFile = kind == BankKind::Program ? (*length == PrgBankSize || *length == PrgBankDumpSize)
                                                    : (*length == CmbBankSize || *length == CmbBankDumpSize);
    if (!bankFile) return FileDropOutcome::DataFile;
    // Tested after the length, so the GM bank turns away whole bank files but still reports other
    // files as DataFile.
    if (kind == BankKind::Program && bank == GMBankIndex) return FileDropOutcome::Ignored;
    const LoadResult r = kind == BankKind::Program ? LoadProgramBankFile(set, path, bank)
                                                   : LoadCombiBankFile(set, path, bank);
    if (!r) {
        message = r.message;
        return FileDropOutcome::Ignored;
    }
    return FileDropOutcome::Loaded;
}

}  // namespace velmoray

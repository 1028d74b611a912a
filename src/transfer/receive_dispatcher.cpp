#include "transfer/receive_dispatcher.h"

#include "core/korg7bit.h"
#include "core/records.h"
#include "global/drum_kit_model.h"
#include "karma/ge_defs.h"
#include "midi/midi_transmit.h"
#include "midi/sysex_messages.h"
#include "transfer/bank_operations.h"

namespace velmoray {

namespace {

// Lowers the applying-data flag when the dispatch ends, also when it ends early.
class LowerUpdatingAtEnd {
public:
    explicit LowerUpdatingAtEnd(AppState& app) : app_(app) {}
    ~LowerUpdatingAtEnd() { app_.IsUpdating = false; }
    LowerUpdatingAtEnd(const LowerUpdatingAtEnd&) = delete;
    LowerUpdatingAtEnd& operator=(const LowerUpdatingAtEnd&) = delete;

private:
    AppState& app_;
};

// The packed data of a message: from byte `first` up to the byte before the F7.
Bytes unpack(const Bytes& message, std::size_t first) {
    return DeCodeKorgData(message.mid(first, message.size() - first));
}

bool isMode(int mode) {
    return mode == ModeCombi || mode == ModeCombiEdit || mode == ModeProgram || mode == ModeProgramEdit ||
           mode == ModeSequencer || mode == ModeGlobal;
}

char bankLetterChar(int bank) { return static_cast<char>('A' + bank); }

}  // namespace

bool IsOwnSysex(const AppState& app, const Bytes& message) {
    if (message.size() < 6 || message.mid(1, 4) != app.SysExHeader()) return false;
    return IsCleanSysex(message);
}

bool IsIdentityReply(const Bytes& message) {
    if (message.size() < 6 || message.at(1) != 0xF0 || message.at(2) != 0x7E) return false;
    if (message.at(4) != 0x06 || message.at(5) != RxFn::IdentityReply) return false;
    return IsCleanSysex(message);
}

MIDI_Receive::MIDI_Receive(AppState& app, ReceiveState& state, StatusSink& status)
    : app_(app), st_(state), status_(status) {}

void MIDI_Receive::ReceiveSysex(const Bytes& message) { Receive(message); }

void MIDI_Receive::ReceiveUnsent(const Bytes& message) {
    const bool was = unsent_;
    unsent_ = true;
    Receive(message);
    unsent_ = was;
}

Dispatch MIDI_Receive::Receive(const Bytes& message) {
    // The size and the bytes are echoes: a text that stays (a stop note, a
    // message not sent, a wait) keeps its place. They go first, so that what
    // the message brings about (a write done, a sound not taken) is read after them.
    if (!unsent_) status_.EchoStatB(SysexSizeText(message.size()));
    showHex(message);
    const KeptChangeScope kept(app_);
    Dispatch verdict = Dispatch::Refused;
    {
        app_.IsUpdating = true;
        LowerUpdatingAtEnd lower(app_);
        verdict = dispatch(message);
    }
    return verdict;
}

void MIDI_Receive::showHex(const Bytes& message) {
    if (!unsent_) status_.EchoStatA(SysexHexText(message));
}

void MIDI_Receive::tell(const std::string& text) {
    if (Links.ShowMessage) Links.ShowMessage(text);
}

Dispatch MIDI_Receive::dispatch(const Bytes& message) {
    if (IsIdentityReply(message)) return onIdentity(message);
    if (!IsOwnSysex(app_, message)) return Dispatch::Refused;
    const std::size_t n = message.size();

    switch (message.at(5)) {
        case RxFn::DataLoadCompleted:
            if (n != RxLength::DataLoadCompleted) return Dispatch::Refused;
            return onDataLoadReply(false);

        case RxFn::DataLoadError:
            if (n != RxLength::DataLoadError) return Dispatch::Refused;
            return onDataLoadReply(true);

        case Fn::ProgramDump:
            return onProgramDump(message);

        case Fn::ParChange:
            if (n != RxLength::ParChange) return Dispatch::Refused;
            showHex(message);
            st_.ParChangeQueue.push_back(message);
            if (Links.Timers) Links.Timers->EnableParTmr();
            return Dispatch::Taken;

        case RxFn::ModeData:
            if (n != RxLength::ModeData) return Dispatch::Refused;
            if (Links.ModeDataArrived) Links.ModeDataArrived();
            return Dispatch::Taken;

        case Fn::CombiDump:
            return onCombiDump(message);

        case Fn::ModeChange:
            if (n != RxLength::ModeChange || !isMode(message.at(6))) return Dispatch::Refused;
            if (Links.ChangeMode) Links.ChangeMode(message.at(6));
            return Dispatch::Taken;

        case Fn::GlobalDump:
            return onGlobalDump(message);

        case Fn::DrumKitDump:
            return onDrumKitDump(message);

        case Fn::DrumParChange:
            // A user kit (the GM kits are not edited on the instrument) and one of the
            // 32 drum parameters, which never need the parameter's high byte.
            if (n != RxLength::DrumParChange || message.at(6) > LastUserKit || message.at(8) != 0)
                return Dispatch::Refused;
            showHex(message);
            st_.DrumParChangeQueue.push_back(message);
            if (Links.Timers) Links.Timers->EnableDmParTmr();
            return Dispatch::Taken;

        case Fn::GEDump:
            return onGEDump(message);

        case Fn::ProgramToSlot:
            return onProgramSlot(message);

        case Fn::CombiToSlot:
            return onCombiSlot(message);

        case RxFn::Shown:
        default:
            return Dispatch::Shown;
    }
}

Dispatch MIDI_Receive::onIdentity(const Bytes& message) {
    // The function byte makes it the identity reply. A KARMA's holds its channel,
    // system number and OS version in its first 15 bytes (more may follow, and
    // are passed over); one cut shorter is refused. Another maker's is only named
    // unknown.
    const bool korgKarma = message.at(6) == 0x42 && message.at(7) == 0x5D;
    if (korgKarma && message.size() < RxLength::KorgIdentityReply) return Dispatch::Refused;
    if (Links.OnDeviceIdentity) Links.OnDeviceIdentity(message);
    return Dispatch::Taken;
}

Dispatch MIDI_Receive::onDataLoadReply(bool refused) {
    // The open question it answers (a dump or a write the editor sent) takes
    // it and tells its asker; one no question takes is the instrument's own
    // and counts for nothing.
    if (Links.Transmit)
        app_.Questions.Take(AnswerKind::LoadReply,
                            app_.Edit.TakenAt().value_or(Links.Transmit->Port().Outgoing().Now()), refused);
    return Dispatch::Taken;
}

Dispatch MIDI_Receive::onProgramDump(const Bytes& message) {
    const std::size_t n = message.size();
    if (n != RxLength::PcmProgramDump && n != RxLength::MossProgramDump) return Dispatch::Refused;
    Bytes program = unpack(message, 7);
    if (program.size() != PcmProgramSize && program.size() != MossProgramSize) return Dispatch::Refused;
    // Offered first: a question it ends may load the working bank's record
    // of the chosen slot before this is loaded.
    const Offered offered = offer(AnswerKind::ProgramDump, n);
    if (stray(EditKind::Program, offered, n)) return Dispatch::Taken;
    app_.WorkingSet.CurProgram = std::move(program);
    offered_ = offered;
    LoadCurrentProgram(app_.WorkingSet.CurProgram);
    offered_ = {};
    return Dispatch::Taken;
}

Dispatch MIDI_Receive::onCombiDump(const Bytes& message) {
    if (message.size() != RxLength::CombiDump) return Dispatch::Refused;
    Bytes combi = unpack(message, 7);
    if (combi.size() != CombiSize) return Dispatch::Refused;
    const Offered offered = offer(AnswerKind::CombiDump, message.size());
    if (stray(EditKind::Combi, offered, message.size())) return Dispatch::Taken;
    offered_ = offered;
    LoadCurrentCombi(combi);
    offered_ = {};
    return Dispatch::Taken;
}

MIDI_Receive::Offered MIDI_Receive::offer(AnswerKind kind, std::size_t bytes) {
    // Only what the instrument sent answers a question; read on the output's
    // clock, which times the questions. It answers a request only when it
    // could have left the instrument after the request was read.
    if (app_.Edit.Answering() != SoundSource::Instrument || !Links.Transmit) return {};
    const OutQueue& out = Links.Transmit->Port().Outgoing();
    const EditTime at = app_.Edit.TakenAt().value_or(out.Now());
    return {app_.Questions.Take(kind, at, false, out.CableTime(bytes)), at};
}

bool MIDI_Receive::stray(EditKind kind, const Offered& offered, std::size_t bytes) {
    if (app_.Edit.Answering() != SoundSource::Instrument || !Links.Transmit) return false;
    // Soon after a request of its kind went unanswered, the first sound read
    // may be that request's late answer, also when a question takes it.
    const bool mayBeLate = app_.Edit.AfterUnanswered(kind, offered.At);
    if (offered.Question) {
        if (!mayBeLate) return false;
        app_.Edit.Unasked(kind, *offered.Question);
    } else if (app_.Edit.OwnEdit(kind, offered.At, Links.Transmit->Port().Outgoing().CableTime(bytes))) {
        return false;
    }
    if (mayBeLate) app_.Edit.LateAnswerDropped(kind, offered.At);
    // A late answer, or a sound that may have left before the instrument read
    // the last selection: no slot's sound for certain. The chosen slot is
    // asked once more, in its own modes, unless a request for it is on its way.
    const int mode = app_.CurrentMode;
    const bool inModes = kind == EditKind::Program ? mode == ModeProgram || mode == ModeProgramEdit
                                                   : mode == ModeCombi || mode == ModeCombiEdit;
    if (inModes && app_.Edit.AskAgain(kind)) Links.Transmit->RequestSelectedSound(kind);
    return true;
}

Dispatch MIDI_Receive::onGlobalDump(const Bytes& message) {
    if (message.size() != RxLength::GlobalDump) return Dispatch::Refused;
    Bytes global = unpack(message, 7);
    if (global.size() != GlobalSize) return Dispatch::Refused;
    offer(AnswerKind::OtherDump, message.size());
    // A receive-all run goes no further than the kind it is receiving.
    if (Links.Receive) Links.Receive->ClearReceiveAll();
    BankSet& set = app_.WorkingSet;
    set.GlobalData = std::move(global);
    set.GlobalPresent = true;
    ApplyGlobalDump(set.GlobalData);
    // While the editor keeps its store, its keeper writes tkbglb.dat a moment
    // later on its own thread; without one it is written now.
    if (app_.KeptChanged) return Dispatch::Taken;
    const WriteResult saved = SaveGlobalStore(app_, WriteFile);
    if (!saved) tell(saved.message);
    return Dispatch::Taken;
}

Dispatch MIDI_Receive::onDrumKitDump(const Bytes& message) {
    const int layout = message.at(6);
    if (layout == 0) {
        if (message.size() != RxLength::AllDrumKitsDump) return Dispatch::Refused;
        offer(AnswerKind::OtherDump, message.size());
        if (!Links.Drums) return Dispatch::Shown;
        return Links.Drums->ReceiveAllDrumKits(message) == DrumDumpResult::Refused ? Dispatch::Refused
                                                                                    : Dispatch::Taken;
    }
    if (layout == 1) {
        const int kit = message.at(7);
        if (message.size() != RxLength::DrumKitDump || kit > LastUserKit) return Dispatch::Refused;
        offer(AnswerKind::OtherDump, message.size());
        if (!Links.Drums) return Dispatch::Shown;
        return Links.Drums->ReceiveDrumKitStep(kit, message) == DrumDumpResult::Refused ? Dispatch::Refused
                                                                                         : Dispatch::Taken;
    }
    return Dispatch::Refused;
}

Dispatch MIDI_Receive::onGEDump(const Bytes& message) {
    const int ge = message.at(7) * 128 + message.at(8);
    if (message.size() != RxLength::GEDump || !IsGENumber(ge)) return Dispatch::Refused;
    offer(AnswerKind::OtherDump, message.size());
    BankSet& set = app_.WorkingSet;
    if (!StoreGEDef(set, ge, unpack(message, 10))) return Dispatch::Refused;
    if (Links.Karma) ShowGEDef(app_, *Links.Karma, message.at(6), ge, set);
    return Dispatch::Taken;
}

// Byte 7 of a slot dump is 20h + bank, byte 8 the slot.
Dispatch MIDI_Receive::onProgramSlot(const Bytes& message) {
    const std::size_t n = message.size();
    if (n != RxLength::PcmSlotDump && n != RxLength::MossSlotDump) return Dispatch::Refused;
    if (message.at(7) / 16 != 2) return Dispatch::Refused;
    const int bank = message.at(7) % 16, slot = message.at(8);
    if (bank >= PrgBankCount || slot >= SlotsPerBank) return Dispatch::Refused;
    // Bank F holds MOSS programs, A..E PCM ones: a program that does not fit is never stored.
    const bool moss = n == RxLength::MossSlotDump;
    if (moss != (bank == MossBankIndex)) {
        tell(moss ? std::string("A MOSS program cannot be stored in bank ") + bankLetterChar(bank) + "."
                  : std::string("Bank F holds MOSS programs only: the program was not stored."));
        return Dispatch::Refused;
    }
    offer(AnswerKind::OtherDump, message.size());
    ReceiveProgramStep(bank, slot, message);
    return Dispatch::Taken;
}

Dispatch MIDI_Receive::onCombiSlot(const Bytes& message) {
    if (message.size() != RxLength::CombiSlotDump || message.at(7) / 16 != 2) return Dispatch::Refused;
    const int bank = message.at(7) % 16, slot = message.at(8);
    if (bank >= CmbBankCount || slot >= SlotsPerBank) return Dispatch::Refused;
    offer(AnswerKind::OtherDump, message.size());
    ReceiveCombiStep(bank, slot, message);
    return Dispatch::Taken;
}

// ---- change routing ----------------------------------------------------------------

void MIDI_Receive::RouteParChange(const Bytes& body) {
    switch (body.at(1)) {
        case ModeCombiEdit:
            if (Links.Combi) Links.Combi->UpdateCombi(body);
            break;
        case ModeProgramEdit:
            if (Links.Program) Links.Program->UpdateProgram(body);
            break;
        default:
            break;  // Combination, Program and every other mode change no record
    }
}

void MIDI_Receive::ApplyParChange(const Bytes& body) {
    app_.IsUpdating = true;
    LowerUpdatingAtEnd lower(app_);
    RouteParChange(body);
}

void MIDI_Receive::ApplyDrumParChange(const Bytes& body) {
    app_.IsUpdating = true;
    LowerUpdatingAtEnd lower(app_);
    if (Links.Drums) Links.Drums->OnDrumParChange(body);
}

void MIDI_Receive::ApplyGlobalDump(const Bytes& global) {
    app_.IsUpdating = true;
    LowerUpdatingAtEnd lower(app_);
    ApplyGlobalData(app_, global);
}

// Each queued message is taken off before it is applied: a change that arrives
// while one is applied waits behind it. The queue is emptied completely.
int MIDI_Receive::drain(std::deque<Bytes>& queue, Bytes (*body)(const Bytes&), void (MIDI_Receive::*apply)(const Bytes&)) {
    int applied = 0;
    while (!queue.empty()) {
        const Bytes message = std::move(queue.front());
        queue.pop_front();
        showHex(message);
        (this->*apply)(body(message));
        ++applied;
    }
    return applied;
}

int MIDI_Receive::DrainParChangeQueue() {
    return drain(st_.ParChangeQueue, &ParChangeBody, &MIDI_Receive::ApplyParChange);
}

int MIDI_Receive::DrainDrumParChangeQueue() {
    return drain(st_.DrumParChangeQueue, &DrumParChangeBody, &MIDI_Receive::ApplyDrumParChange);
}

// ---- dump reception ------------------------------------------------------------------

// The working bank's record of a slot, to tell the answer to a selection from
// a dump the instrument sent by itself as the request reached it.
EditBuffers::BankRecord MIDI_Receive::bankRecord(EditKind kind) const {
    return [this, kind](SlotRef slot) -> const Bytes* {
        const auto& banks = kind == EditKind::Program ? app_.WorkingSet.PrgData : app_.WorkingSet.CmbData;
        if (slot.Bank < 0 || slot.Bank >= static_cast<int>(banks.size()) || slot.Slot < 0) return nullptr;
        const auto& bank = banks[static_cast<std::size_t>(slot.Bank)];
        return slot.Slot < static_cast<int>(bank.size()) ? &bank[static_cast<std::size_t>(slot.Slot)] : nullptr;
    };
}

void MIDI_Receive::LoadCurrentProgram(const Bytes& program) {
    if (program.size() != PcmProgramSize && program.size() != MossProgramSize) return;
    const Bytes record = program;  // the caller may hand in the working set's own copy
    BankSet& set = app_.WorkingSet;
    set.CurProgram = record;
    if (Links.Banks) Links.Banks->ShowCurrentProgramName(ProgramName(record));
    app_.IsUpdating = true;
    if (Links.Program) Links.Program->UnpackProgram(record);
    app_.IsUpdating = false;
    if (Links.RefreshProgramProperties) Links.RefreshProgramProperties();
    // Told first where the sound came from, the header names it or says the
    // sound of the slot chosen has not come yet.
    const std::optional<SlotRef> writeTo =
        app_.Edit.Arrived(EditKind::Program, Links.Program ? Links.Program->GetProgramData() : record,
                          offered_.Question, offered_.At, bankRecord(EditKind::Program));
    if (Links.Banks) Links.Banks->ShowCurrentProgramName(ProgramName(record));
    if (writeTo && Links.WriteToLocation) Links.WriteToLocation(writeTo->Bank, writeTo->Slot);
    if (Links.Transmit) Links.Transmit->HeldSoundCame(EditKind::Program);

    const int action = st_.PendingAction;
    st_.PendingAction = PendingNothing;
    switch (action) {
        case PendingMossLibrary:
            if (Links.MossLibraryPasteAdd && Links.Program) Links.MossLibraryPasteAdd(Links.Program->GetProgramData());
            break;
        case PendingMossClipboard:
            if (Links.SetMossClipboard && Links.Program) Links.SetMossClipboard(Links.Program->GetProgramData());
            break;
        default:
            break;
    }
}

void MIDI_Receive::LoadCurrentCombi(const Bytes& combination) {
    if (combination.size() != CombiSize) return;
    BankSet& set = app_.WorkingSet;
    set.CurCombi = combination;
    app_.IsUpdating = true;
    if (Links.Combi) Links.Combi->UnpackCombi(set.CurCombi);
    app_.IsUpdating = false;
    if (Links.RefreshCombiProperties) Links.RefreshCombiProperties();
    app_.Edit.Arrived(EditKind::Combi, Links.Combi ? Links.Combi->GetCombiData() : set.CurCombi, offered_.Question,
                      offered_.At, bankRecord(EditKind::Combi));
    if (Links.Banks) Links.Banks->ShowCurrentCombiName(CombiName(set.CurCombi));
    if (Links.Transmit) Links.Transmit->HeldSoundCame(EditKind::Combi);
}

void MIDI_Receive::ReceiveProgramStep(int bank, int slot, const Bytes& message) {
    if (bank < 0 || bank >= PrgBankCount || slot < 0 || slot >= SlotsPerBank) return;
    BankSet& set = app_.WorkingSet;
    Bytes& record = set.PrgData[bank][slot];
    record = unpack(message, 9);
    if (Links.Banks) Links.Banks->ShowProgramSlotName(bank, slot, ProgramName(record));

    BulkReceiveWindow* rx = Links.Receive;
    if (!rx || !rx->BulkReceiveOn()) return;  // a single slot, such as the echo of a slot write
    if (slot < SlotsPerBank - 1) {
        if (Links.Transmit) Links.Transmit->RequestDump(Request::ProgramSlot, bank, slot + 1);
        rx->SetStatus(std::string("Program - Bn: ") + bankLetterChar(bank) + " Pr: " + std::to_string(slot + 1) +
                      " received...");
        rx->SetProgress(slot + 1);
        return;
    }
    if (rx->ReceiveAllOn() || rx->AllBanksOn()) {
        const int next = bank + 1;
        rx->SetRecBank(next);
        bool combisFollow = false;
        if (next == PrgBankCount - 1) {
            // Bank F holds MOSS programs: only with the board, and not in an all-banks run.
            if (st_.MossBoard) {
                if (rx->AllBanksOn())
                    rx->UnloadReceiveWindow();
                else
                    rx->Start_Receive(Request::ProgramSlot);
                return;
            }
            combisFollow = true;
        } else if (next != PrgBankCount) {
            rx->Start_Receive(Request::ProgramSlot);
            return;
        } else {
            combisFollow = true;
        }
        if (combisFollow && !rx->AllBanksOn()) {
            rx->SetRecBank(0);
            rx->Start_Receive(Request::CombiSlot);
            return;
        }
    }
    rx->UnloadReceiveWindow();
}

void MIDI_Receive::ReceiveCombiStep(int bank, int slot, const Bytes& message) {
    if (bank < 0 || bank >= CmbBankCount || slot < 0 || slot >= SlotsPerBank) return;
    BankSet& set = app_.WorkingSet;
    Bytes& record = set.CmbData[bank][slot];
    record = unpack(message, 9);
    if (Links.Banks) Links.Banks->ShowCombiSlotName(bank, slot, CombiName(record));

    BulkReceiveWindow* rx = Links.Receive;
    if (!rx || !rx->BulkReceiveOn()) return;
    if (slot < SlotsPerBank - 1) {
        if (Links.Transmit) Links.Transmit->RequestDump(Request::CombiSlot, bank, slot + 1);
        rx->SetStatus(std::string("Combi - Bn: ") + bankLetterChar(bank) + " Cm: " + std::to_string(slot + 1) +
                      " received...");
        rx->SetProgress(slot + 1);
        return;
    }
    if (rx->ReceiveAllOn() || rx->AllBanksOn()) {
        const int next = bank + 1;
        rx->SetRecBank(next);
        if (next < CmbBankCount) {
            rx->Start_Receive(Request::CombiSlot);
            return;
        }
        if (!rx->AllBanksOn()) {
            rx->SetRecBank(0);
            rx->Start_Receive(Request::DrumKit);
            return;
        }
    }
    rx->UnloadReceiveWindow();
}

bool MIDI_Receive::ReceiveProgramBank(int bank, const Bytes& message) {
    BankSet& set = app_.WorkingSet;
    const BankStoreResult stored = velmoray::ReceiveProgramBank(set, bank, message);
    if (!stored) {
        tell(stored.message);
        return false;
    }
    if (Links.Banks)
        for (int s = 0; s < SlotsPerBank; ++s) Links.Banks->ShowProgramSlotName(bank, s, ProgramName(set.PrgData[bank][s]));
    BulkReceiveWindow* rx = Links.Receive;
    if (!rx) return true;
    if (!rx->BulkReceiveOn()) {
        rx->UnloadReceiveWindow();
    } else if (rx->ReceiveAllOn()) {
        const int next = bank + 1;
        rx->SetRecBank(next < PrgBankCount ? next : 0);
        rx->Start_Receive(next < PrgBankCount ? Request::ProgramSlot : Request::CombiSlot);
    }
    return true;
}

bool MIDI_Receive::ReceiveCombiBank(int bank, const Bytes& message) {
    BankSet& set = app_.WorkingSet;
    const BankStoreResult stored = velmoray::ReceiveCombiBank(set, bank, message);
    if (!stored) {
        tell(stored.message);
        return false;
    }
    if (Links.Banks)
        for (int s = 0; s < SlotsPerBank; ++s) Links.Banks->ShowCombiSlotName(bank, s, CombiName(set.CmbData[bank][s]));
    BulkReceiveWindow* rx = Links.Receive;
    if (rx && rx->BulkReceiveOn() && rx->ReceiveAllOn()) {
        const int next = bank + 1;
        rx->SetRecBank(next < CmbBankCount ? next : 0);
        rx->Start_Receive(next < CmbBankCount ? Request::CombiSlot : Request::DrumKit);
    }
    return true;
}

}  // namespace velmoray

#include "midi/midi_transmit.h"

#include <utility>

#include "core/model.h"
#include "core/par_pages.h"
#include "midi/fx_addressing.h"

namespace velmoray {

namespace {
// The buffers a dump fills: a dump waiting to go gives its place to a later
// one of its buffer (QuestionLedger::Question::Replaces).
constexpr const char* ProgramBufferKey = "the program edit buffer";
constexpr const char* CombiBufferKey = "the combination edit buffer";
}  // namespace

std::string NotSentToAnotherSlotText(SlotRef held, SlotRef plays) {
    return "Not sent to the instrument: it plays " + SlotText(plays) +
           ", whose sound has not come yet, and would take the sound of " + SlotText(held) + " as its own";
}

std::string NotSentWhy(const OutDone& done) {
    if (done.Outcome == OutOutcome::Cancelled) return "it was given up before it went out";
    return done.Reason.empty() ? std::string("the MIDI output refused it") : done.Reason;
}

std::string WaitsForSoundText(const std::string& what, SlotRef slot) {
    return what + ": waiting for the sound of " + SlotText(slot) + " to come";
}

std::string DroppedBeforeSoundText(const std::string& what, SlotRef slot, SlotRef chosen) {
    return what + ": not done, " + SlotText(chosen) + " was chosen before the sound of " + SlotText(slot) + " came";
}

std::string EditNotTakenText(SlotRef chosen) {
    return "Edit not taken: the sound of " + SlotText(chosen) + " has not come yet";
}

std::string BankRecordHeldText(SlotRef chosen) {
    return "The instrument did not answer: " + SlotText(chosen) + " holds the working bank's record of it";
}

MIDI_Transmit::MIDI_Transmit(AppState& state, MidiOutPort& port, ReceiveRoad& road, StatusSink& status)
    : state_(state), port_(&port), road_(road), status_(status) {}

// ---- raw senders ---------------------------------------------------------------

bool MIDI_Transmit::SendSysex(const Bytes& message) {
    if (!IsCleanSysex(message)) return false;
    if (!state_.OffLineEditing) port_->SendSysex(message);
    return true;
}

OutId MIDI_Transmit::SendSysexTracked(const Bytes& message, std::string label, OutDoneFn onDone) {
    if (!IsCleanSysex(message) || state_.OffLineEditing) return 0;
    return port_->Outgoing().Enqueue(message, std::move(label), std::move(onDone));
}

QuestionLedger::Id MIDI_Transmit::Ask(const Bytes& message, AnswerKind kind, std::string what, Ended ended,
                                      std::string replaces) {
    if (!IsCleanSysex(message) || state_.OffLineEditing) return 0;
    QuestionLedger& ledger = state_.Questions;
    QuestionLedger::Question q;
    q.Kind = kind;
    q.What = what;
    q.Replaces = std::move(replaces);
    q.Ended = std::move(ended);
    // The port is looked up when the question goes: it may wait for another.
    q.Send = [this, &ledger, message, what](QuestionLedger::Id id) {
        port_->Outgoing().Enqueue(message, what, [this, &ledger, id](const OutDone& done) {
            const auto owed = owedEchoes_.find(id);
            const std::optional<std::pair<Bytes, bool>> echo =
                owed == owedEchoes_.end() ? std::nullopt : std::optional<std::pair<Bytes, bool>>(owed->second);
            if (owed != owedEchoes_.end()) owedEchoes_.erase(owed);
            if (done.Outcome == OutOutcome::Sent) {
                handed_ = id;
                ledger.Handed(id, done.DoneAt, done.OffWireAt);
                if (echo) showEcho(echo->first, echo->second);
                return;
            }
            refused_ = id;
            ledger.NotSent(id, NotSentWhy(done));
        });
    };
    return ledger.Ask(std::move(q));
}

bool MIDI_Transmit::SendShortMsg(int status, int data1, int data2) {
    if (data1 < 0 || status < 0x80 || status > 0xEF) return false;
    if (state_.OffLineEditing) return true;
    const auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 127 ? 127 : v); };
    port_->SendShort(static_cast<std::uint8_t>(status), clamp(data1), clamp(data2));
    return true;
}

void MIDI_Transmit::ShowSysexHex(const Bytes& message) { status_.EchoStatA(SysexHexText(message)); }

bool MIDI_Transmit::SetHeaderChannel(int channel) {
    if (channel < 0 || channel > 15) return false;
    state_.GlobalChannel = channel;
    return true;
}

// ---- parameter changes -------------------------------------------------------------

bool MIDI_Transmit::SendParMessage(const Bytes& message) {
    if (message.empty()) return false;
    SendSysex(message);
    road_.ApplyParChange(ParChangeBody(message));
    ShowSysexHex(message);
    return true;
}

bool MIDI_Transmit::noSoundToEdit(int mode) {
    EditKind kind;
    if (mode == ModeProgram || mode == ModeProgramEdit) kind = EditKind::Program;
    else if (mode == ModeCombi || mode == ModeCombiEdit) kind = EditKind::Combi;
    else return false;
    const std::optional<SlotRef> chosen = state_.Edit.NotCome(kind);
    if (!chosen) return false;
    status_.KeepStatB(EditNotTakenText(*chosen));
    return true;
}

bool MIDI_Transmit::SendParChange(int mode, int page, int parameter, int msb, int lsb) {
    if (noSoundToEdit(mode)) return false;
    return SendParMessage(BuildParChangeSplit(Header(), mode, page, parameter, msb, lsb));
}

bool MIDI_Transmit::SendPrgPar(int mode, int page, int parameter, int value) {
    if (noSoundToEdit(mode)) return false;
    if (mode == ModeProgramEdit) page = ProgramParPage(page, state_.IsMossProgram);
    return SendParMessage(BuildParChange(Header(), mode, page, parameter, value));
}

bool MIDI_Transmit::SendCmbPar(int mode, int page, int parameter, int value) {
    if (noSoundToEdit(mode)) return false;
    return SendParMessage(BuildParChange(Header(), mode, page, parameter, value));
}

bool MIDI_Transmit::SendFxPar(int mode, int page, int parameter, int value) {
    if (noSoundToEdit(mode)) return false;
    return SendParMessage(BuildParChange(Header(), mode, page, parameter, value));
}

bool MIDI_Transmit::SendDrumParChange(int kit, int key, int parameter, int value) {
    const Bytes message = BuildDrumParChange(Header(), kit, key, parameter, value);
    if (message.empty()) return false;
    SendSysex(message);
    road_.ApplyDrumParChange(DrumParChangeBody(message));
    ShowSysexHex(message);
    return true;
}

// ---- effects and master EQ -----------------------------------------------------------

bool MIDI_Transmit::SendEQPar(int parameter, int value) {
    const auto at = EQParAddress(state_.CurrentMode, parameter);
    if (!at) return false;
    if (state_.CurrentMode == ModeProgramEdit) return SendPrgPar(ModeProgramEdit, at->page, at->parameter, value);
    return SendCmbPar(ModeCombiEdit, at->page, at->parameter, value);
}

bool MIDI_Transmit::SendMFXCommonPar(int parameter, int value) {
    const auto at = MFXCommonParAddress(state_.CurrentMode, state_.IsMossProgram, parameter);
    return at && SendFxPar(state_.CurrentMode, at->page, at->parameter, value);
}

bool MIDI_Transmit::SendMFXSlotPar(int slot, int which, int value) {
    const auto at = MFXSlotParAddress(state_.CurrentMode, state_.IsMossProgram, slot, which);
    return at && SendFxPar(state_.CurrentMode, at->page, at->parameter, value);
}

bool MIDI_Transmit::SendMFXPar(int slot, int parameter, int value) {
    const auto at = MFXParAddress(state_.CurrentMode, slot, parameter);
    return at && SendFxPar(state_.CurrentMode, at->page, at->parameter, value);
}

bool MIDI_Transmit::SendMFXType(int slot, int type) {
    if (type < 0 || type > LastFXType) return false;
    const auto at = MFXTypeAddress(state_.CurrentMode, state_.IsMossProgram, slot);
    return at && SendFxPar(state_.CurrentMode, at->page, at->parameter, type);
}

bool MIDI_Transmit::SendIFXRouting(int slot, int kind, int value) {
    const auto at = IFXRoutingAddress(state_.CurrentMode, state_.IsMossProgram, slot, kind);
    return at && SendFxPar(state_.CurrentMode, at->page, at->parameter, value);
}

// ---- dumps -----------------------------------------------------------------------------

void MIDI_Transmit::askLoad(const Bytes& message, Ended ended, std::string replaces, std::string what) {
    lastAsked_ = Ask(message, AnswerKind::LoadReply, std::move(what), std::move(ended), std::move(replaces));
}

bool MIDI_Transmit::SendAndEcho(const Bytes& message, const char* buffer, Ended ended) {
    if (message.empty()) return false;
    // A dump of a buffer still waiting to go gives its place to this one,
    // which holds the whole sound as it is now.
    askLoad(message, std::move(ended), buffer);
    // What comes back is the editor's own dump, also while the instrument's input is read.
    const EditBuffers::Arrivals own(state_.Edit, SoundSource::Nowhere);
    echo(message);
    return true;
}

void MIDI_Transmit::echo(const Bytes& message) {
    // Off line, or parked for a bulk transmit: the echo as ever.
    if (lastAsked_ == 0 || handed_ == lastAsked_) {
        road_.ReceiveSysex(message);
        return;
    }
    road_.ReceiveUnsent(message);
    echoWhenSent(lastAsked_, message, true);
}

void MIDI_Transmit::echoWhenSent(QuestionLedger::Id id, const Bytes& message, bool size) {
    if (id == handed_) {
        showEcho(message, size);
        return;
    }
    if (id == refused_) return;
    // Still waiting for the port (or for the question before it). A question
    // given up before it was handed owes nothing; the oldest owed go first.
    owedEchoes_[id] = {message, size};
    while (owedEchoes_.size() > 8) owedEchoes_.erase(owedEchoes_.begin());
}

void MIDI_Transmit::showEcho(const Bytes& message, bool size) {
    if (size) status_.EchoStatB(SysexSizeText(message.size()));
    ShowSysexHex(message);
}

bool MIDI_Transmit::ParkOrSend(const Bytes& message, Ended ended, std::string what) {
    if (message.empty()) return false;
    lastAsked_ = 0;
    if (BulkTransmitOn)
        ParkedMessage = message;
    else
        askLoad(message, std::move(ended), {}, std::move(what));
    return true;
}

bool MIDI_Transmit::SendSoundAndEcho(EditKind kind, const Bytes& message, const char* buffer, Ended ended) {
    // The instrument was put on a slot whose own sound has not come, while the
    // editor holds another slot's: in its edit buffer that sound would play as
    // the chosen slot's, and a Write on the instrument would store it there.
    // The editor takes it as an edit of the sound held; the instrument keeps
    // the chosen slot's sound. (The start sequence, which asks, sends only the
    // sound of the slot it put the instrument on.)
    // While the chosen slot's own sound has not come, the dump waits for it:
    // what it sends then is an edit of that slot's sound.
    if (!ended && !message.empty() &&
        WaitForHeldSound(kind, "Sending the sound chosen", [this, message, buffer] { SendAndEcho(message, buffer); }))
        return true;
    const std::optional<SlotRef> plays = state_.Edit.PlaysAnother(kind);
    if (!plays || ended || message.empty()) return SendAndEcho(message, buffer, std::move(ended));
    {
        const EditBuffers::Arrivals own(state_.Edit, SoundSource::Nowhere);
        road_.ReceiveUnsent(message);
    }
    // It stays until the user's next action.
    if (const std::optional<SlotRef> held = state_.Edit.StoreSlot(kind))
        status_.KeepStatB(NotSentToAnotherSlotText(*held, *plays));
    return true;
}

bool MIDI_Transmit::SendProgramDump(const Bytes& program, Ended ended) {
    return SendSoundAndEcho(EditKind::Program, BuildProgramDump(Header(), program), ProgramBufferKey,
                            std::move(ended));
}
bool MIDI_Transmit::SendCombiDump(const Bytes& combi, Ended ended) {
    return SendSoundAndEcho(EditKind::Combi, BuildCombiDump(Header(), combi), CombiBufferKey,
                            std::move(ended));
}
bool MIDI_Transmit::SendGlobalDump(const Bytes& global) {
    return SendAndEcho(BuildGlobalDump(Header(), global), "the global data");
}

bool MIDI_Transmit::SendProgramToSlot(const Bytes& program, int bank, int slot, bool echo, Ended ended) {
    const Bytes message = BuildProgramToSlot(Header(), program, bank, slot);
    if (!ParkOrSend(message, std::move(ended), SlotWriteLabel(true, bank, slot, program))) return false;
    if (!echo) return true;
    echoOwn(message);
    chosenSlotWritten(EditKind::Program, program, bank, slot);
    return true;
}

bool MIDI_Transmit::SendCombiToSlot(const Bytes& combi, int bank, int slot, bool echo, Ended ended) {
    const Bytes message = BuildCombiToSlot(Header(), combi, bank, slot);
    if (!ParkOrSend(message, std::move(ended), SlotWriteLabel(false, bank, slot, combi))) return false;
    if (!echo) return true;
    echoOwn(message);
    chosenSlotWritten(EditKind::Combi, combi, bank, slot);
    return true;
}

void MIDI_Transmit::echoOwn(const Bytes& message) {
    // The editor's own record, never an answer of the instrument, also when
    // it is sent while the instrument's input is read (an exchange's second write).
    const EditBuffers::Arrivals own(state_.Edit, SoundSource::Nowhere);
    echo(message);
}

std::string SlotWriteLabel(bool program, int bank, int slot, const Bytes& record) {
    std::string name = record.mid(1, 16).text();
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return std::string(program ? "the write of program " : "the write of combination ") +
           SlotText(SlotRef{bank, slot}) + (name.empty() ? "" : " " + name);
}

void MIDI_Transmit::chosenSlotWritten(EditKind kind, const Bytes& record, int bank, int slot) {
    if (BulkTransmitOn || !Hooks.ChosenSlotWritten) return;
    const bool program = kind == EditKind::Program;
    const int mode = state_.CurrentMode;
    if (program ? mode != ModeProgram && mode != ModeProgramEdit : mode != ModeCombi && mode != ModeCombiEdit) return;
    const SlotRef chosen = program ? SlotRef{state_.CurPrgBank, state_.CurPrgNo}
                                   : SlotRef{state_.CurCmbBank, state_.CurCmbNo};
    if (chosen != SlotRef{bank, slot}) return;
    // The sound held is the chosen slot's and was written as it is (a Write): it stays.
    const auto& pack = program ? Hooks.GetProgramData : Hooks.GetCombiData;
    if (!state_.Edit.NotCome(kind) && state_.Edit.StoreSlot(kind) == chosen && pack && pack() == record) return;
    // Otherwise the instrument plays, and the editor holds, the slot's new sound once it comes.
    if (state_.Edit.StoreSlot(kind) == chosen) state_.Edit.SlotRewritten(kind);
    Hooks.ChosenSlotWritten(kind, chosen);
}

bool MIDI_Transmit::SendDrumKitDump(const Bytes& kitRecord, int kit, bool echo) {
    const Bytes message = BuildDrumKitDump(Header(), kitRecord, kit);
    if (!ParkOrSend(message)) return false;
    if (echo)
        this->echo(message);
    else if (Hooks.SaveDrumKitStore)
        Hooks.SaveDrumKitStore(kit);  // the kit is already in the working bank set
    return true;
}

bool MIDI_Transmit::SendGEDump(const Bytes& geRecord, int ge, bool echo) {
    const Bytes message = BuildGEDump(Header(), geRecord, ge);
    if (!ParkOrSend(message)) return false;
    if (echo) echoOwn(message);
    return true;
}

namespace {

// The program length a bank keeps: F holds MOSS programs, A..E PCM ones.
bool FitsProgramBank(const Bytes& program, int bank) {
    if (bank < 0 || bank >= PrgBankCount) return false;
    return program.size() == (bank == PrgBankCount - 1 ? MossProgramSize : PcmProgramSize);
}

bool InSlot(int slot) { return slot >= 0 && slot < SlotsPerBank; }

}  // namespace

bool MIDI_Transmit::SendCurrentProgram() {
    if (!Hooks.GetProgramData) return false;
    if (WaitForHeldSound(EditKind::Program, "SENDdump", [this] { SendCurrentProgram(); })) return true;
    const Bytes program = Hooks.GetProgramData();
    if (BuildProgramDump(Header(), program).empty()) return false;
    // The working bank set keeps the edit in the slot the sound came from, only
    // where it fits; the GM bank is never written. The instrument takes it into
    // its edit buffer, not into its slot: for it the edit stays unwritten, so a
    // return gives it back.
    const std::optional<SlotRef> slot = state_.Edit.StoreSlot(EditKind::Program);
    if (slot && FitsProgramBank(program, slot->Bank) && InSlot(slot->Slot)) {
        state_.WorkingSet.PrgData[slot->Bank][slot->Slot] = program;
    }
    return SendProgramDump(program);
}

bool MIDI_Transmit::SendCurrentCombi() {
    if (!Hooks.GetCombiData) return false;
    if (WaitForHeldSound(EditKind::Combi, "SENDdump", [this] { SendCurrentCombi(); })) return true;
    const Bytes combi = Hooks.GetCombiData();
    if (combi.size() != CombiSize) return false;
    const std::optional<SlotRef> slot = state_.Edit.StoreSlot(EditKind::Combi);
    if (slot && slot->Bank >= 0 && slot->Bank < CmbBankCount && InSlot(slot->Slot)) {
        state_.WorkingSet.CmbData[slot->Bank][slot->Slot] = combi;
    }
    return SendCombiDump(combi);
}

// ---- commands waiting for the chosen slot's sound ------------------------------------

MIDI_Transmit::CommandId MIDI_Transmit::WaitForHeldSound(EditKind kind, const std::string& what,
                                                         std::function<void()> act) {
    const std::optional<SlotRef> chosen = state_.Edit.NotCome(kind);
    if (!chosen) return 0;
    waitingCommands_.push_back({++lastCommand_, kind, *chosen, what, std::move(act)});
    status_.KeepStatB(WaitsForSoundText(what, *chosen));
    return lastCommand_;
}

void MIDI_Transmit::DropWaitingCommand(CommandId id) {
    std::erase_if(waitingCommands_, [id](const WaitingCommand& c) { return c.Id == id; });
}

void MIDI_Transmit::SlotChosen(EditKind kind, SlotRef slot) {
    std::string told;
    std::erase_if(waitingCommands_, [&](const WaitingCommand& c) {
        if (c.Kind != kind || c.For == slot) return false;
        told = DroppedBeforeSoundText(c.What, c.For, slot);
        return true;
    });
    if (!told.empty()) status_.KeepStatB(told);
}

void MIDI_Transmit::HeldSoundCame(EditKind kind) {
    if (HeldSoundShown) HeldSoundShown(kind);
    const std::optional<SlotRef> held = state_.Edit.StoreSlot(kind);
    if (!held || state_.Edit.NotCome(kind)) return;
    // Taken out first: what they send comes back through here.
    std::vector<WaitingCommand> ready;
    std::erase_if(waitingCommands_, [&](WaitingCommand& c) {
        if (c.Kind != kind || c.For != *held) return false;
        ready.push_back(std::move(c));
        return true;
    });
    // What they waited for is there: the status line no longer says they wait.
    for (const WaitingCommand& c : ready) {
        status_.EndStatus(WaitsForSoundText(c.What, c.For));
        c.Act();
    }
}

// ---- requests and mode -------------------------------------------------------------

bool MIDI_Transmit::RequestDump(int code, int a, int b, Ended ended) {
    return request(code, a, b, false, std::move(ended));
}

bool MIDI_Transmit::RequestSelectedSound(EditKind kind) {
    return request(kind == EditKind::Program ? Request::CurrentProgram : Request::CurrentCombi, 0, 0, true);
}

bool MIDI_Transmit::request(int code, int a, int b, bool selection, Ended ended) {
    const Bytes message = BuildRequest(Header(), code, a, b);
    if (message.empty()) return false;
    const bool current = code == Request::CurrentProgram || code == Request::CurrentCombi;
    if (current && !OffLine()) {
        // A question of the ledger: it goes once no request of its kind is
        // out; a selection's waiting request gives its place to a later
        // selection's. The sound being edited keeps which slot it asks for.
        const EditKind kind = code == Request::CurrentProgram ? EditKind::Program : EditKind::Combi;
        EditBuffers& edit = state_.Edit;
        const QuestionLedger::Id asked = Ask(
            message, kind == EditKind::Program ? AnswerKind::ProgramDump : AnswerKind::CombiDump,
            selection ? "the selected sound" : "the current sound",
            [this, &edit, kind, ended = std::move(ended)](QuestionLedger::Id id, QuestionLedger::Ending why,
                                                          const QuestionLedger::Answer& answer) {
                if (why != QuestionLedger::Ending::Answered) {
                    const bool unanswered =
                        why == QuestionLedger::Ending::Overdue || why == QuestionLedger::Ending::Unanswerable;
                    if (!unanswered) {
                        edit.Unasked(kind, id);
                    } else {
                        // Where the instrument did not answer, the chosen slot's sound
                        // is the working bank's record of it.
                        const bool overdue = why == QuestionLedger::Ending::Overdue;
                        if (const std::optional<SlotRef> chosen =
                                edit.Unanswered(kind, id, port_->Outgoing().Now(), overdue))
                            holdBankRecord(kind, *chosen);
                    }
                }
                if (ended) ended(id, why, answer);
            },
            selection ? "selection" : "");
        if (asked != 0 && state_.Questions.Pending(asked)) edit.Asked(kind, asked, selection);
        if (asked != 0) echoWhenSent(asked, message, false);
    } else if (!current && !OffLine()) {
        // Any other dump asked for (a bank's slot, a GE, drum kits, the
        // global data) is a question of its own kind: one goes at a time,
        // and one not sent or not answered in its wait ends, told.
        std::string what = DumpRequestLabel(code, a, b);
        lastDumpRequest_ = Ask(message, AnswerKind::OtherDump, what,
                               [this, what, ended = std::move(ended)](QuestionLedger::Id id, QuestionLedger::Ending why,
                                                                      const QuestionLedger::Answer& answer) {
                                   if (ended) ended(id, why, answer);
                                   if (DumpRequestEnded) DumpRequestEnded(what, why, answer);
                               });
        if (lastDumpRequest_ != 0) echoWhenSent(lastDumpRequest_, message, false);
    } else {
        SendSysex(message);
        ShowSysexHex(message);
    }
    if (current && OffLine()) answerOffLine(code, selection);
    return true;
}

void MIDI_Transmit::DropDumpRequest() {
    const QuestionLedger::Id id = std::exchange(lastDumpRequest_, 0);
    if (id != 0) state_.Questions.Close(id);
}

std::string DumpRequestLabel(int code, int a, int b) {
    switch (code) {
        case Request::ProgramSlot: return "the request for program " + SlotText(SlotRef{a, b});
        case Request::CombiSlot: return "the request for combination " + SlotText(SlotRef{a, b});
        case Request::GE: return "the request for GE " + std::to_string(b);
        case Request::DrumKit: return "the request for drum kit " + std::to_string(b);
        case Request::AllDrumKits: return "the request for the drum kits";
        case Request::GlobalData: return "the request for the global data";
        default: return "the request for a dump";
    }
}

void MIDI_Transmit::answerOffLine(int code, bool selection) {
    // The answer to a selection is the selected slot's sound from the working
    // bank; any other is the sound held, as the editor's own dump is.
    const EditBuffers::Arrivals answers(state_.Edit, selection ? SoundSource::WorkingBank : SoundSource::Nowhere);
    const bool program = code == Request::CurrentProgram;
    std::optional<std::pair<int, int>>& selected = program ? selectedProgram_ : selectedCombi_;
    Bytes record;
    if (selected) {
        const auto& banks = program ? state_.WorkingSet.PrgData : state_.WorkingSet.CmbData;
        const auto [bank, slot] = *selected;
        if (bank >= 0 && bank < static_cast<int>(banks.size()) && InSlot(slot) &&
            slot < static_cast<int>(banks[static_cast<std::size_t>(bank)].size()))
            record = banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
        selected.reset();
    } else if (program ? bool(Hooks.GetProgramData) : bool(Hooks.GetCombiData)) {
        record = program ? Hooks.GetProgramData() : Hooks.GetCombiData();
    }
    const Bytes dump = program ? BuildProgramDump(Header(), record) : BuildCombiDump(Header(), record);
    if (!dump.empty()) road_.ReceiveSysex(dump);
}

void MIDI_Transmit::holdBankRecord(EditKind kind, SlotRef slot) {
    const bool program = kind == EditKind::Program;
    const auto& banks = program ? state_.WorkingSet.PrgData : state_.WorkingSet.CmbData;
    if (slot.Bank < 0 || slot.Bank >= static_cast<int>(banks.size()) || !InSlot(slot.Slot) ||
        slot.Slot >= static_cast<int>(banks[static_cast<std::size_t>(slot.Bank)].size()))
        return;
    const Bytes& record = banks[static_cast<std::size_t>(slot.Bank)][static_cast<std::size_t>(slot.Slot)];
    const Bytes dump = program ? BuildProgramDump(Header(), record) : BuildCombiDump(Header(), record);
    if (dump.empty()) return;
    {
        const EditBuffers::Arrivals answers(state_.Edit, SoundSource::WorkingBank);
        road_.ReceiveSysex(dump);
    }
    status_.KeepStatB(BankRecordHeldText(slot));
}

bool MIDI_Transmit::SendModeChange(int mode) {
    const Bytes message = BuildModeChange(Header(), mode);
    if (message.empty()) return false;
    SendSysex(message);
    return true;
}

// ---- selection -----------------------------------------------------------------------

bool MIDI_Transmit::SendShortList(const std::vector<ShortMsg>& list) {
    for (const ShortMsg& m : list) SendShortMsg(m.status, m.data1, m.data2);
    return !list.empty();
}

bool MIDI_Transmit::SendPrgSelect(int channel, int bank, int program) {
    // The instrument plays what the global channel selects.
    if (channel == state_.GlobalChannel) {
        if (OffLine()) selectedProgram_ = std::pair{bank, program};
        else selectedProgram_.reset();
        // The instrument's edit buffer takes the chosen slot's sound: an edit of
        // the sound held before, still waiting behind an unanswered question,
        // would land there as if it were that slot's.
        state_.Questions.DropWaiting(AnswerKind::LoadReply, ProgramBufferKey);
        const std::vector<ShortMsg> list = PrgSelectMessages(channel, bank, program, BankMap);
        sendSelection(EditKind::Program, list);
        return !list.empty();
    }
    return SendShortList(PrgSelectMessages(channel, bank, program, BankMap));
}
void MIDI_Transmit::sendSelection(EditKind kind, const std::vector<ShortMsg>& list) {
    // The sound being edited counts its selections: the notice of an older
    // one tells nothing.
    const std::uint64_t selection = state_.Edit.Of(kind).Selections;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ShortMsg& m = list[i];
        if (m.data1 < 0 || m.status < 0x80 || m.status > 0xEF || state_.OffLineEditing) continue;
        const auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 127 ? 127 : v); };
        const Bytes bytes = ShortMessageBytes(static_cast<std::uint8_t>(m.status), clamp(m.data1), clamp(m.data2));
        if (i + 1 < list.size()) {
            port_->Outgoing().Enqueue(bytes);
            continue;
        }
        EditBuffers& edit = state_.Edit;
        port_->Outgoing().Enqueue(bytes, {}, [&edit, kind, selection](const OutDone& done) {
            edit.SelectionOffWire(kind, selection, done.Outcome == OutOutcome::Sent ? done.OffWireAt : done.DoneAt);
        });
    }
}

bool MIDI_Transmit::SendExbPrgSelect(int channel, int bank, int program) {
    return SendShortList(ExbPrgSelectMessages(channel, bank, program, BankMap));
}
bool MIDI_Transmit::SendCmbSelect(int channel, int bank, int program) {
    if (channel == state_.GlobalChannel) {
        if (OffLine()) selectedCombi_ = std::pair{bank, program};
        else selectedCombi_.reset();
        state_.Questions.DropWaiting(AnswerKind::LoadReply, CombiBufferKey);
        const std::vector<ShortMsg> list = CmbSelectMessages(channel, bank, program, BankMap);
        sendSelection(EditKind::Combi, list);
        return !list.empty();
    }
    return SendShortList(CmbSelectMessages(channel, bank, program, BankMap));
}
bool MIDI_Transmit::SendIntCmbSelect(int channel, int bank, int program) {
    return SendShortList(IntCmbSelectMessages(channel, bank, program, BankMap));
}

void SendAllNotesOff(MIDI_Transmit* transmit) {
    if (!transmit) return;
    for (int channel = 0; channel < 16; ++channel) transmit->SendShortMsg(0xB0 + channel, 123, 0);
}

}  // namespace velmoray

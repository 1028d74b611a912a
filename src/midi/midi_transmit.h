#pragma once
// MIDI_Transmit: every sender of the editor. Each builds its message with the
// pure builders (sysex_messages.h, channel_messages.h, fx_addressing.h), sends
// it unless OFF-LINE Editing is on, and then does everything else exactly as
// on line:
//  - a parameter change applies its body through the receive road
//    (ApplyParChange / ApplyDrumParChange) and shows the message in the status line;
//  - a dump of the edit buffer (program, combination, global data) is fed back,
//    as sent, to ReceiveSysex, so that the editors show exactly what was sent;
//    slot writes, drum kits and GEs only when the caller asks for the echo.
// A sender given arguments that make no valid message builds nothing, sends
// nothing, applies nothing and shows nothing; it returns false.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/question_ledger.h"
#include "midi/channel_messages.h"
#include "midi/fx_addressing.h"
#include "midi/midi_port.h"
#include "midi/receive_road.h"
#include "midi/sysex_messages.h"

namespace velmoray {

// What a step that can only end with the instrument's answer says off-line.
inline constexpr const char* OffLineAnswerText = "The editor is OFF-LINE: nothing can be received from the instrument.";

// Why a message the instrument was to answer did not go out: the port's
// reason, or that it was given up before it went.
std::string NotSentWhy(const OutDone& done);
// How a request for a dump other than the current sound is named:
// "the request for program A005".
std::string DumpRequestLabel(int code, int a, int b);
// How the status line names a slot write that did not go out:
// "the write of program A003 Warm Pad".
std::string SlotWriteLabel(bool program, int bank, int slot, const Bytes& record);

// Why the sound held was not sent to the instrument's edit buffer: it plays
// `plays`, whose own sound has not come, and would take the sound of `held` as its own.
std::string NotSentToAnotherSlotText(SlotRef held, SlotRef plays);
// What the status line says of a command ("SENDdump", "Paste", ...) that waits
// for the sound of `slot`, and of one dropped because `chosen` was chosen first.
std::string WaitsForSoundText(const std::string& what, SlotRef slot);
std::string DroppedBeforeSoundText(const std::string& what, SlotRef slot, SlotRef chosen);
// What the status line says of an edit made while the sound of the chosen
// slot `chosen` has not come: nothing is held to take it.
std::string EditNotTakenText(SlotRef chosen);
// What the status line says when the instrument did not answer the request
// for the chosen slot's sound: the working bank's record of it is held.
std::string BankRecordHeldText(SlotRef chosen);

// What the senders need from the editors that do not live here.
struct TransmitHooks {
    std::function<Bytes()> GetProgramData;          // packs the program being edited
    std::function<Bytes()> GetCombiData;            // packs the combination being edited
    std::function<void(int kit)> SaveDrumKitStore;  // writes a user kit to the working store
    // A slot write went into the slot chosen of its kind with another sound
    // than the one held: that slot is chosen again and its new sound asked for.
    std::function<void(EditKind kind, SlotRef slot)> ChosenSlotWritten;
};

class MIDI_Transmit {
public:
    MIDI_Transmit(AppState& state, MidiOutPort& port, ReceiveRoad& road, StatusSink& status);

    void SetPort(MidiOutPort& port) { port_ = &port; }
    MidiOutPort& Port() const { return *port_; }

    TransmitHooks Hooks;
    // `BankMap`: 1 Korg bank map, otherwise GM (a setting of the MIDI setup).
    int BankMap = BankMapGM;
    // While raised, slot writes, drum kits and GEs are parked in ParkedMessage
    // instead of being sent; the bulk transmit takes them from there.
    bool BulkTransmitOn = false;
    Bytes ParkedMessage;

    // Raw senders. SendSysex takes a whole clean message (F0 .., no byte of 80h or
    // more inside, .. F7); SendShortMsg one channel message (status 80h..EFh), with
    // data 1 negative meaning "nothing" and the data bytes held to 0..127.
    bool SendSysex(const Bytes& message);
    bool SendShortMsg(int status, int data1, int data2);
    // SendSysex for a transfer that counts its own steps (the bulk transmit):
    // `onDone` hears when the message's last piece has left, or that it was
    // refused or given up (see OutDone); `label` names it in the status line.
    // Off-line, or for a message that is not clean, nothing is queued, `onDone`
    // is never called and 0 is returned; otherwise the message's id in
    // Port().Outgoing(), where its progress can be read and it can be cancelled.
    OutId SendSysexTracked(const Bytes& message, std::string label, OutDoneFn onDone);
    void ShowSysexHex(const Bytes& message);
    // Sends a message the instrument answers (a write answered by its
    // data-load reply, a request answered by a dump) as a question of the
    // ledger (AppState::Questions): it goes once no question whose answer
    // looks like its own is out, its window opens when its last byte is
    // handed, and `ended` hears its answer or why none came (the message
    // refused or given up by the output ends it at once as NotSent, with the
    // port's reason). `replaces`: see
    // QuestionLedger::Question. Off-line, or for a message that is not clean,
    // nothing is asked and 0 is returned.
    using Ended = std::function<void(QuestionLedger::Id, QuestionLedger::Ending, const QuestionLedger::Answer&)>;
    QuestionLedger::Id Ask(const Bytes& message, AnswerKind kind, std::string what, Ended ended,
                           std::string replaces = {});
    // The question the last dump or slot write was asked as (0: none, off-line
    // or parked), so that its asker can give it up.
    QuestionLedger::Id LastAsked() const { return lastAsked_; }
    // Takes the instrument's global channel (0..15); the header follows it.
    bool SetHeaderChannel(int channel);
    Bytes Header() const { return state_.SysExHeader(); }

    // Parameter changes.
    bool SendParChange(int mode, int page, int parameter, int msb, int lsb);
    // In Program Edit a MOSS program's KARMA pages 28 and 29 go out as 75 and 76.
    bool SendPrgPar(int mode, int page, int parameter, int value);
    bool SendCmbPar(int mode, int page, int parameter, int value);
    bool SendFxPar(int mode, int page, int parameter, int value);
    bool SendDrumParChange(int kit, int key, int parameter, int value);

    // Effect and master-EQ edits of the current program or combination, addressed
    // by CurrentMode (and IsMossProgram in Program Edit).
    bool SendEQPar(int parameter, int value);
    bool SendMFXCommonPar(int parameter, int value);
    bool SendMFXSlotPar(int slot, int which, int value);
    bool SendMFXPar(int slot, int parameter, int value);
    bool SendMFXType(int slot, int type);
    bool SendIFXRouting(int slot, int kind, int value);

    // Dumps. The instrument answers each dump and slot write it takes with its
    // data-load reply: each goes out as a question of the ledger (see Ask),
    // so that a second one waits until the first is answered or closed;
    // `ended` hears its answer (or why none came). A dump to the edit buffer
    // (program, combination) or to the global data takes the place of one of
    // its buffer still waiting to go (told Ending::Replaced): an editor that
    // sends the whole sound at each edit has at most one waiting, the latest.
    // Parked while BulkTransmitOn is raised (slot writes, kits, GEs): the
    // bulk transmit asks.
    bool SendProgramDump(const Bytes& program, Ended ended = {});
    bool SendCombiDump(const Bytes& combi, Ended ended = {});
    bool SendGlobalDump(const Bytes& global);
    bool SendProgramToSlot(const Bytes& program, int bank, int slot, bool echo, Ended ended = {});
    bool SendCombiToSlot(const Bytes& combi, int bank, int slot, bool echo, Ended ended = {});
    bool SendDrumKitDump(const Bytes& kitRecord, int kit, bool echo);
    bool SendGEDump(const Bytes& geRecord, int ge, bool echo);
    // SENDdump: the sound being edited to the instrument's edit buffer, and
    // into the working slot it came from (AppState::Edit), where it fits.
    bool SendCurrentProgram();
    bool SendCurrentCombi();

    // Requests and mode. A request for the current program or combination is
    // told to the sound being edited (AppState::Edit), which matches the
    // answers to the requests. Off-line nothing can answer, so the editor
    // answers such a request itself, through the same receive road as the
    // instrument's dump: with the slot a selection chose (from the working
    // bank) when a selection came since the last answer, as the instrument
    // then plays that slot; otherwise with the sound the editor holds, as the
    // instrument's edit buffer holds the same.
    // `ended` hears how the request's question ended (not off line, where
    // nothing is asked): an answer, or why none came.
    bool RequestDump(int code, int a, int b, Ended ended = {});
    // Requests for other dumps (bank slots, GEs, drum kits, the global data)
    // are questions of the ledger too (AnswerKind::OtherDump): told here
    // when one ends, named by DumpRequestLabel, after its own `ended`.
    std::function<void(const std::string& what, QuestionLedger::Ending, const QuestionLedger::Answer&)>
        DumpRequestEnded;
    // Gives up the last such request still out (its asker is gone).
    void DropDumpRequest();
    // The request for the current sound of `kind` that follows a selection
    // (sent, or made on the instrument): its answer is the slot's sound as stored.
    bool RequestSelectedSound(EditKind kind);
    bool SendModeChange(int mode);

    // A command that stores or sends the sound held (SENDdump, Write, Paste,
    // Initialize, a library or Genetics sound), given while none is held (the
    // chosen slot's own sound has not come), waits for that sound and acts on
    // it once the editors hold it; until then the status line says it waits.
    // Returns 0 when a sound is held (the caller acts now), else the id of the
    // command that waits. A selection of another slot drops it, and says so.
    using CommandId = std::uint64_t;
    CommandId WaitForHeldSound(EditKind kind, const std::string& what, std::function<void()> act);
    // The command's asker is gone (a Write window closed): it is dropped.
    void DropWaitingCommand(CommandId id);
    bool CommandsWait() const { return !waitingCommands_.empty(); }
    // `slot` of `kind` was chosen: the commands waiting for another slot's sound are dropped.
    void SlotChosen(EditKind kind, SlotRef slot);
    // A current sound of `kind` was loaded into the editors: once it is the
    // chosen slot's own, the commands waiting for it act, in the order given.
    void HeldSoundCame(EditKind kind);
    // Told when the sound held of a kind may have changed (a sound came, a slot was chosen).
    std::function<void(EditKind)> HeldSoundShown;

    // True while OFF-LINE Editing is on (also when there is no MIDI system).
    bool OffLine() const { return state_.OffLineEditing; }

    // Selection by channel messages.
    bool SendPrgSelect(int channel, int bank, int program);
    bool SendExbPrgSelect(int channel, int bank, int program);
    bool SendCmbSelect(int channel, int bank, int program);
    bool SendIntCmbSelect(int channel, int bank, int program);

private:
    // An edit of the current program (Program modes) or combination (Combination
    // modes) while the chosen slot's own sound has not come: there is no sound
    // held to edit, so it is neither sent nor applied, and the status line says so.
    bool noSoundToEdit(int mode);
    bool SendParMessage(const Bytes& message);
    bool SendShortList(const std::vector<ShortMsg>& list);
    bool ParkOrSend(const Bytes& message, Ended ended = {}, std::string what = {});
    // Feeds the editor's own slot write, kit or GE back to the receive road.
    void echoOwn(const Bytes& message);
    // `buffer` names the buffer the dump fills (the key of QuestionLedger::Question::Replaces).
    bool SendAndEcho(const Bytes& message, const char* buffer, Ended ended = {});
    // A message the instrument answers with its data-load reply.
    void askLoad(const Bytes& message, Ended ended, std::string replaces, std::string what = {});
    QuestionLedger::Id lastAsked_ = 0;
    QuestionLedger::Id lastDumpRequest_ = 0;
    // The editor's own dump, taken as if it had arrived. The status line shows
    // only what went: its size and bytes once the port took it whole, nothing
    // when the port refused it or it never left (told "Not sent" there).
    void echo(const Bytes& message);
    // The bytes of question `id` (and its size with `size`) on the status
    // line: now when it went, once it goes while it waits, never when refused.
    void echoWhenSent(QuestionLedger::Id id, const Bytes& message, bool size);
    void showEcho(const Bytes& message, bool size);
    // Questions as the port ended them: the last refused or given up, the
    // last taken whole, and the echoes owed to those still on their way.
    QuestionLedger::Id refused_ = 0, handed_ = 0;
    std::map<QuestionLedger::Id, std::pair<Bytes, bool>> owedEchoes_;
    // A program or combination dump for the instrument's edit buffer: sent
    // only while the instrument plays the slot the sound held came from.
    bool SendSoundAndEcho(EditKind kind, const Bytes& message, const char* buffer, Ended ended);
    bool request(int code, int a, int b, bool selection, Ended ended = {});
    // After the echo of a slot write: see TransmitHooks::ChosenSlotWritten.
    void chosenSlotWritten(EditKind kind, const Bytes& record, int bank, int slot);
    void answerOffLine(int code, bool selection);
    // The instrument did not answer the request for `slot`, the slot chosen:
    // the working bank's record of it becomes the sound held, said so.
    void holdBankRecord(EditKind kind, SlotRef slot);
    // The program change of a selection on the global channel goes with a
    // notice that tells the sound being edited when it left the cable.
    void sendSelection(EditKind kind, const std::vector<ShortMsg>& list);

    struct WaitingCommand {
        CommandId Id = 0;
        EditKind Kind = EditKind::Program;
        SlotRef For;  // the chosen slot whose sound it waits for
        std::string What;
        std::function<void()> Act;
    };
    std::vector<WaitingCommand> waitingCommands_;
    CommandId lastCommand_ = 0;

    // Off-line: the slot the last selection of each kind chose (bank, slot), until answered.
    std::optional<std::pair<int, int>> selectedProgram_, selectedCombi_;

    AppState& state_;
    MidiOutPort* port_;
    ReceiveRoad& road_;
    StatusSink& status_;
};

// Controller 123 value 0 on channels 0..15 in order (nothing without a sender).
void SendAllNotesOff(MIDI_Transmit* transmit);

}  // namespace velmoray

#pragma once
// MIDI_Receive: every whole system-exclusive message that reaches the editor,
// from the instrument's input or fed back by a sender (the local echo), goes
// through ReceiveSysex. It checks the message, decides by the function byte
// (byte 5), unpacks the data and hands each record to its owner; received
// parameter changes wait in two queues until the main window's 1 ms timers
// apply them. Beside it stand the change router and the appliers, which run an
// owner's update with the applying-data flag raised.
//
// A message is taken only when it is whole and from this instrument: the header
// F0 42 3g 5D with our global channel (or the universal identity reply), F7 at
// the end, no byte of 80h or more between, the length its function needs and
// every number it carries in range (bank, slot, kit, GE). Anything else changes
// nothing; its size and first bytes still show in the status labels.

#include <cstdint>
#include <deque>
#include <optional>

#include "core/app_state.h"
#include "core/bank_store.h"
#include "core/working_store.h"
#include "midi/receive_road.h"
#include "transfer/receive_links.h"

namespace velmoray {

// The second slot of a bank-list exchange, written once the instrument took
// the first slot's write (its data-load reply to that write's question; a
// data-load error: it refused it, and neither slot is written).
struct ParkedSlot {
    bool Pending = false;  // the exchange runs
    int Bank = 0;
    int Slot = 0;
    // The slot written first.
    int FirstBank = 0;
    int FirstSlot = 0;
    std::uint64_t Question = 0;  // the write out now, as the ledger knows it (0: not known)
    std::uint64_t Exchange = 0;  // numbers the exchanges: an earlier one's writes tell nothing
    bool SecondOut = false;      // the first write was taken: the second is the one out
};

// PendingAction values (a Write that waits for the instrument's program is
// kept with the sound being edited, AppState::Edit).
inline constexpr int PendingNothing = 0;
inline constexpr int PendingMossLibrary = 2;
inline constexpr int PendingMossClipboard = 3;

// State the receive side owns for the whole run.
struct ReceiveState {
    std::deque<Bytes> ParChangeQueue;      // whole 41h messages, oldest first
    std::deque<Bytes> DrumParChangeQueue;  // whole 53h messages
    int PendingAction = PendingNothing;
    ParkedSlot ExchangeProgramPark;
    ParkedSlot ExchangeCombiPark;
    bool MossBoard = false;  // "MOSS BOARD preset": a receive-all run takes bank F
};

// Lengths of the messages the dispatcher takes.
namespace RxLength {
inline constexpr std::size_t DataLoadCompleted = 6;
inline constexpr std::size_t DataLoadError = 6;
inline constexpr std::size_t PcmProgramDump = 935;
inline constexpr std::size_t MossProgramDump = 1009;
inline constexpr std::size_t ParChange = 13;
inline constexpr std::size_t ModeData = 7;
inline constexpr std::size_t CombiDump = 1178;
inline constexpr std::size_t ModeChange = 7;
inline constexpr std::size_t GlobalDump = 979;
inline constexpr std::size_t DrumKitDump = 4709;
inline constexpr std::size_t AllDrumKitsDump = 300773;
inline constexpr std::size_t DrumParChange = 12;
inline constexpr std::size_t GEDump = 3221;
inline constexpr std::size_t PcmSlotDump = 937;
inline constexpr std::size_t MossSlotDump = 1011;
inline constexpr std::size_t CombiSlotDump = 1180;
inline constexpr std::size_t KorgIdentityReply = 15;  // at least
}  // namespace RxLength

// More function bytes the instrument sends.
namespace RxFn {
inline constexpr std::uint8_t IdentityReply = 0x02;  // byte 5 of F0 7E dd 06 02 ..
inline constexpr std::uint8_t DataLoadCompleted = 0x23;
inline constexpr std::uint8_t DataLoadError = 0x24;  // the instrument refused what it was sent
inline constexpr std::uint8_t ModeData = 0x42;
inline constexpr std::uint8_t Shown = 0x6D;
}  // namespace RxFn

// How the dispatcher judged a message (for the caller's and the tests' use).
enum class Dispatch {
    Taken,    // handed to its owner or queued
    Shown,    // a function that is only shown, or one the editor does not know
    Refused,  // failed a check: nothing changed
};

class MIDI_Receive : public ReceiveRoad {
public:
    MIDI_Receive(AppState& app, ReceiveState& state, StatusSink& status);

    ReceiveLinks Links;
    // Writes the working global file after a global dump; tests pass their own.
    FileWriter WriteFile = WriteWholeFile;

    // ReceiveRoad.
    void ReceiveSysex(const Bytes& message) override;
    void ReceiveUnsent(const Bytes& message) override;
    void ApplyParChange(const Bytes& body) override;
    void ApplyDrumParChange(const Bytes& body) override;

    // ReceiveSysex with its verdict.
    Dispatch Receive(const Bytes& message);

    // Sends a parameter-change body to the owner of the record by its mode:
    // 1 to the combination editor, 3 to the program editor, any other nothing.
    void RouteParChange(const Bytes& body);
    // Applies a global block with the applying-data flag raised.
    void ApplyGlobalDump(const Bytes& global);

    // One tick of the main window's timers (the timer has switched itself off):
    // every queued change is shown and applied, oldest first, until the queue is
    // empty. Returns how many were applied.
    int DrainParChangeQueue();
    int DrainDrumParChangeQueue();

    // Dump reception. A current program or combination is also told to the
    // sound being edited (AppState::Edit), which knows whether it answers the
    // last selection; the answer of a Write that waits is written.
    void LoadCurrentProgram(const Bytes& program);
    void LoadCurrentCombi(const Bytes& combination);
    void ReceiveProgramStep(int bank, int slot, const Bytes& message);
    void ReceiveCombiStep(int bank, int slot, const Bytes& message);
    // A whole bank in system-exclusive form (a bank file): stored, its names
    // shown, and a receive-all run goes on with the next bank or kind. A bank
    // that does not fit is refused with a message and nothing changes.
    bool ReceiveProgramBank(int bank, const Bytes& message);
    bool ReceiveCombiBank(int bank, const Bytes& message);

private:
    EditBuffers::BankRecord bankRecord(EditKind kind) const;
    // A current sound read from the instrument is offered to the ledger of
    // questions first (AppState::Questions): the request it answers, if any,
    // and when it was read, for the sound being edited.
    struct Offered {
        std::optional<std::uint64_t> Question;
        EditTime At{0};
    };
    Offered offer(AnswerKind kind, std::size_t bytes);
    Offered offered_;
    // A current sound no question took that is not the instrument's own edit
    // of the chosen slot's sound (EditBuffers::OwnEdit), or one a question
    // took that may be an unanswered request's late answer: dropped, true.
    bool stray(EditKind kind, const Offered& offered, std::size_t bytes);
    Dispatch dispatch(const Bytes& message);
    Dispatch onIdentity(const Bytes& message);
    Dispatch onDataLoadReply(bool refused);
    Dispatch onProgramDump(const Bytes& message);
    Dispatch onCombiDump(const Bytes& message);
    Dispatch onGlobalDump(const Bytes& message);
    Dispatch onDrumKitDump(const Bytes& message);
    Dispatch onGEDump(const Bytes& message);
    Dispatch onProgramSlot(const Bytes& message);
    Dispatch onCombiSlot(const Bytes& message);
    void showHex(const Bytes& message);
    int drain(std::deque<Bytes>& queue, Bytes (*body)(const Bytes&), void (MIDI_Receive::*apply)(const Bytes&));
    void tell(const std::string& text);

    AppState& app_;
    ReceiveState& st_;
    StatusSink& status_;
    bool unsent_ = false;  // the message taken did not go: its bytes are not shown
};

// True for a whole message of this instrument: the header with `app`'s global
// channel, F7 at the end and no byte of 80h or more between.
bool IsOwnSysex(const AppState& app, const Bytes& message);
// True for a universal identity reply F0 7E dd 06 02 .. F7.
bool IsIdentityReply(const Bytes& message);

}  // namespace velmoray

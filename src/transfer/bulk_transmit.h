#pragma once
// BulkTransmit: the Transmit window's (M_TRN) job without the window. A job
// queues whole messages built by the senders (slot writes, drum kits, GEs:
// the senders park their message while BulkTransmitOn is raised) and sends
// them one at a time:
//   - each record is a question of the ledger (AppState::Questions): it goes
//     once no other write is out whose answer looks like its own (a record of
//     an earlier run whose answer is still due, an exchange's write), its
//     window opens when its last byte is handed to the port and it is
//     answered (23h taken, 24h refused) or overdue as the ledger says; the
//     next record goes only once it ended, so one reply answers one record;
//   - a record counts as sent when the instrument took it. Whether the
//     instrument answers is learnt from every reply of the run: once any
//     reply came (or it answered an earlier run), every record needs its
//     own, and the first record without one is the one named. Until then,
//     without "Sync to Karma", a first record left unanswered makes the run
//     go on where no reply may come: a record counts once it went out whole
//     and, where the output keeps an account of what reached its device
//     (JACK: OutArrival, which counts only the instrument's own port and
//     nothing handed near an xrun), once that says it arrived; the next
//     record then waits for that, so only the last is ever on its way
//     unknown; each record is still asked, its question given up as the
//     next goes, so a reply still tells (and a refusal stops the run);
//   - without "Sync to Karma" the next item also waits for the pause of the
//     item just sent (its function's interval), counted from when that item's
//     last byte has left the cable (its last piece handed to the port, plus
//     that piece's time on the wire at the paced output's rate);
//   - with "Sync to Karma" the next item follows the instrument's
//     data-load-completed reply; the reply is waited for as long as without it;
//   - off-line nothing goes out and the queue drains at once;
//   - an emptied queue closes the window once its last record is known taken
//     (a Transmit All run goes on with its next step first);
//   - a message the output refuses or gives up, a record the output lost, a
//     refusal or a reply overdue stops the run: the window and the status line
//     name the first record not known taken whole, never a later one, "and
//     the records after it", and "Start" begins again. A record whose answer
//     is still due keeps its question open: the next run's first record waits;
//   - while the user is asked whether to stop, the run pauses (Pause,
//     Resume); the instrument's replies to what was sent leave a stop note in
//     the status line.
// The pause and the reply wait on the window's timer (TransmitView), which
// also tells the ledger the time; time is the output queue's clock. Closing
// the window ends the run and lowers BulkTransmitOn and "Sync to Karma".

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/question_ledger.h"
#include "midi/out_queue.h"
#include "midi/receive_road.h"
#include "transfer/receive_links.h"

namespace velmoray {

class MIDI_Transmit;
struct ReceiveState;

// Transmit jobs (TransmitJob) and the item kinds, which are the function codes
// of their messages.
namespace TransmitJobs {
inline constexpr int AllProgramBanks = 28;
inline constexpr int AllCombiBanks = 29;
inline constexpr int AllData = 35;
inline constexpr int UserDrumKits = 82;
inline constexpr int UserGEs = 113;
inline constexpr int ProgramBank = 114;
inline constexpr int CombiBank = 115;
}  // namespace TransmitJobs

// One interval row of the Transmit window: the item kind it paces, its caption
// and its scroll range in steps of 50 ms.
struct IntervalRow {
    int Code;
    const char* Caption;
    int MinStep, MaxStep, DefaultStep;
};
inline constexpr int IntervalStepMs = 50;
inline constexpr std::array<IntervalRow, 4> IntervalRows{{
    {TransmitJobs::ProgramBank, "Programs", 4, 10, 4},
    {TransmitJobs::CombiBank, "Combinations", 2, 10, 3},
    {TransmitJobs::UserDrumKits, "Drum Kits", 2, 40, 30},
    {TransmitJobs::UserGEs, "Patterns", 3, 10, 6},
}};
// The row of an item kind (-1 when none paces it).
int IntervalRowOf(int code);
// The step a row shows for a stored interval in ms: 0 gives the row's default,
// any other value the nearest whole step, held to the row's range.
int IntervalStep(int row, int storedMs);
// "300 mS"
std::string IntervalText(int step);

// Length of an item's progress text.
inline constexpr std::size_t TransmitTextLength = 50;
// A progress text padded with blanks or cut to its length.
std::string TransmitText(const std::string& text);

struct TransmitItem {
    std::string Text;  // 50 characters
    Bytes Message;     // one whole system-exclusive message
    std::string Name;  // the record, as the status line names it ("Program INT-A1 NAME")
};

// The Transmit window as the job drives it.
class TransmitView {
public:
    virtual ~TransmitView() = default;
    virtual void ShowStatus(const std::string& text) = 0;         // Stat
    virtual void ShowProgressRange(int minimum, int maximum) = 0;  // PBar
    virtual void ShowProgress(int value) = 0;
    // TimerTrn: once, after `ms` milliseconds the window calls TimerTick().
    virtual void StartTimer(int ms) = 0;
    virtual void StopTimer() = 0;
    // The run stopped on a message that did not go out: Start may be pressed again.
    virtual void RunStopped() = 0;
    virtual void CloseTransmitWindow() = 0;
};

class BulkTransmit : public TransmitPacing {
public:
    BulkTransmit(AppState& app, MIDI_Transmit& transmit, const ReceiveState& rx);
    ~BulkTransmit() override;
    BulkTransmit(const BulkTransmit&) = delete;
    BulkTransmit& operator=(const BulkTransmit&) = delete;

    // What the menus set before they show the window: the job and, for 114 and
    // 115, the bank (the window's Tag).
    void Prepare(int job, int bank = 0);
    int TransmitJob = 0;
    std::string Tag;

    // The pauses in ms by row (programs, combinations, drum kits, patterns), as
    // the settings file keeps them; 0 means the row's default. Point it at the
    // settings; unset, the object keeps its own.
    std::array<int, 4>* Intervals = nullptr;
    std::array<int, 4>& TransmitIntervals() { return Intervals ? *Intervals : ownIntervals_; }
    // The pause after an item of `code`, in ms.
    int IntervalMs(int code);

    TransmitView* View = nullptr;
    // The modal message box (records that could not be sent).
    std::function<void(const std::string& text)> ShowMessage;

    // "Start": "Preparing to send...", the flags raised, the job queued and its
    // first item sent.
    void Start(bool syncToInstrument);
    void StartBulkTransmit(int bank);
    // One step of a Transmit All run: the program banks, the combination banks,
    // the user drum kits, the user GEs, then the end.
    void NextBulkStep();
    // Queues items of `kind` for index first..last of `bank`. Returns how many were queued.
    int QueueBulkRange(int kind, int bank, int first, int last);
    // Builds one item with the senders (parked, nothing is sent) and queues it;
    // false when no message could be built (the record holds no valid data).
    bool QueueBulkItem(int kind, int bank, int index);

    // TransmitPacing.
    bool SyncToInstrument() const override { return sync_; }

    // While the user is asked whether to stop, nothing more goes out: a pause
    // or a reply that falls due waits, and Resume sends what is due (the
    // record going out already finishes).
    void Pause();
    void Resume();
    bool Paused() const { return paused_; }

    // The window's timer fired.
    void TimerTick();
    // The window unloads: the run ends, the queue is dropped, "Sync to Karma"
    // and BulkTransmitOn are lowered. A message already going out finishes.
    void Unload();
    // The user ends a run before its end (closing the window while it sends):
    // it unloads, and the status line names what was not sent.
    void StopRun();
    // What a stop now leaves unsent: the first record and how many in all
    // (the current one, already going out, finishes). Nothing once all went out.
    struct Unsent {
        std::string First;
        int Count = 0;
    };
    Unsent LeftToSend() const;
    // The status line (StatA) that tells a stopped run (a text that stays
    // until the next run); unset, nothing is told.
    StatusSink* StatusLine = nullptr;
    // The last moment the output's device was seen connected (on the output
    // queue's clock); unset or nothing: not known. A port that stops
    // carrying data hands on what it is given until it is found gone, so a
    // record whose last byte was due off the cable after that moment may not
    // have arrived whole: when the run stops on a record the port did not
    // take, the first such record is the one named as not sent.
    std::function<std::optional<OutTime>()> OutputSeenAt;
    // Whether the instrument's replies can reach the editor now (its input is
    // open on it); unset: they can.
    std::function<bool()> RepliesCanCome;
    // A record's reply comes within this of its last byte leaving the cable,
    // or it is overdue (the ledger's wait).
    static constexpr OutTime ReplyWait = Waits::Reply;
    // Where no reply can come, the output's account of the last record is
    // awaited this long before the MIDI system is given up.
    static constexpr OutTime SettleWait = std::chrono::seconds(3);

    // Whether an output message's failure is the run's to tell (a record of
    // it): the window and the status line tell it once, nothing else again.
    bool Tells(std::uint64_t id) const { return id != 0 && (id == toldAbout_ || id == lastId_); }
    // Why a record written whole did not arrive.
    static constexpr const char* LostText = "its connection to the instrument ended";
    static constexpr const char* XrunText = "JACK lost part of it in an xrun";
    static constexpr const char* UnsettledText = "the MIDI system did not hand it on";
    static constexpr const char* NotAnsweredText = "the instrument did not answer";
    static constexpr const char* RefusedText = "the instrument refused it";

    const std::deque<TransmitItem>& TransmitQueue() const { return queue_; }
    bool Running() const { return state_ != State::Idle && state_ != State::Stopped; }
    // Start waits for the instrument's answer to a record of an earlier run.
    bool WaitsForOwedReply() const { return state_ == State::Owing; }
    int TransmitAllState = 0;
    int TransmitAllBank = 0;
    // Records of this run known taken by the instrument (see the head).
    int Sent() const { return offLine_ + static_cast<int>(received()); }

    const std::string& Status() const { return status_; }
    int ProgressMinimum() const { return progressMin_; }
    int ProgressMaximum() const { return progressMax_; }
    int Progress() const { return progress_; }

private:
    // The states of a run; what each is and what the window's timer does in
    // it are the table States (bulk_transmit.cpp).
    enum class State { Idle, Owing, Sending, AwaitReply, Waiting, Stopped };
    struct StateRow {
        State Is;
        const char* Means;
        void (BulkTransmit::*OnTimer)();  // none: the timer has nothing to do
    };
    static const StateRow States[];
    // Whether the instrument answers the records (any reply tells: Yes; no
    // reply to the first record, without Sync: No until one comes).
    enum class Answers { Unknown, Yes, No };

    void sendNext();
    void next();  // the pause or the reply fell due
    void drained();
    void finish();
    void stop(const std::string& why);
    void failed(const std::string& why);
    // Brings up to date how many records are known taken, and the progress.
    void account();
    // Of the records written whole, how many from the first are known taken.
    std::size_t received() const;
    bool recordLost() const;
    // Why the first record not known taken was lost: for want of its
    // connection, or near an xrun (the connection held); a record lost near
    // an xrun whose reply was due and did not come is told unanswered.
    const char* lostText() const;
    void lastRecords();
    // The run stops: the window and the status line name the first record not
    // known taken and `reason`; or `ownText`, the message that did not go out,
    // when every record before it was taken.
    void stopOn(const std::string& reason, const std::string& going = {});
    // Where no reply can come and the output keeps an account: the last
    // record is not known taken yet. The next waits, so that only the last
    // record is ever on its way unknown: a record lost (an xrun told, which
    // loses all not known taken yet) is named, or the one before it.
    bool lastUnsettled() const;
    void byTheAccount();
    // Tells the ledger the time, and the window's timer when to tell it again.
    void expire();
    // The record's question ended (QuestionLedger::Question::Ended).
    void ended(std::uint64_t run, QuestionLedger::Id id, QuestionLedger::Ending why,
               const QuestionLedger::Answer& answer);
    // The question of the record asked last is given up (the next asks in its place).
    void giveUp();
    void pauseAfter(std::size_t record);
    void onDone(std::uint64_t run, const OutDone& done, int code, QuestionLedger::Id id);
    void wait(OutTime delay);
    void status(const std::string& text);
    void range(int minimum, int maximum);
    void showProgress();
    int programBanksSent() const;
    std::string itemName(int kind, int bank, int index) const;
    OutTime now() const;
    // The question of the record asked last stays open once the run ends
    // (or is dropped, when it had not gone out).
    void leaveOwed();

    AppState& app_;
    MIDI_Transmit& tx_;
    const ReceiveState& rx_;
    std::array<int, 4> ownIntervals_{};
    std::deque<TransmitItem> queue_;
    bool sync_ = false;
    State state_ = State::Idle;
    bool paused_ = false;
    bool dueWhilePaused_ = false;
    // The note of the last stop: it stays on the status line against the
    // instrument's answers to what was sent, until the next run starts.
    std::string stopNote_;
    void tellStop(const std::string& note);
    std::uint64_t run_ = 0;  // numbers each run; a notice of an older run is ignored
    int skipped_ = 0, total_ = 0;
    int offLine_ = 0;  // records the run passed off-line (nothing goes out)
    // The records of this run that went out whole, in order.
    struct Delivered {
        std::string Name;
        OutTime HandedAt;   // its last piece handed to the port: its reply window opens
        OutTime OffWireAt;  // its last byte off the cable: its reply is overdue ReplyWait later
        OutTime PauseEnds;  // without "Sync to Karma" the next record goes no sooner
        std::uint64_t From, To;  // its bytes in the output's count (OutArrival)
        bool Answered;           // its own reply came
    };
    std::vector<Delivered> whole_;
    std::size_t answered_ = 0;  // of whole_: answered by the instrument, from the first
    std::size_t handedOn_ = 0;  // of whole_: arrived by the output's account, from the first
    std::optional<std::size_t> refused_;  // of whole_: the record the instrument refused
    std::optional<std::size_t> overdue_;  // of whole_: the record whose reply was due and did not come
    Answers answers_ = Answers::Unknown;
    // The instrument answered a record of an earlier run: it answers, and a
    // run whose replies do not come stops instead of counting bytes.
    bool answeredBefore_ = false;
    std::optional<OutTime> heldSince_;  // the next record has waited for the account since
    QuestionLedger::Id asked_ = 0;      // the question of the record asked last, while the run hears it
    // The question an ended run left open, and its record.
    QuestionLedger::Id owedId_ = 0;
    std::string owedName_;
    std::vector<QuestionLedger::Id> mine_;  // not ended yet: given up when this object goes
    std::string sendingName_;  // the record going out now
    std::uint64_t toldAbout_ = 0, lastId_ = 0;
    std::string status_;
    int progressMin_ = 0, progressMax_ = 100, progress_ = 0;
};

}  // namespace velmoray

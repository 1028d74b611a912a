#pragma once
// OutQueue: the road every outgoing byte takes between the senders and the MIDI
// system. A real MIDI interface takes 3,125 bytes a second (31,250 baud) and
// overruns when fed faster; the MIDI system's own buffers refuse or drop a
// large system-exclusive message handed over in one go. So each message waits
// its turn here and goes out in pieces no faster than the set pace:
//
//  - A message longer than a piece is split: the first piece begins F0, the
//    last ends F7. The first piece of a message may leave while the wire still
//    carries up to one piece; every later piece waits until the wire is free
//    (a piece of n bytes keeps the wire busy n / BytesPerSecond seconds).
//  - Messages keep their order and are never interleaved: a channel message
//    queued during a system-exclusive message goes out after its F7. Only a
//    real-time byte (F8..FF, alone) passes everything, at once.
//  - A message that fits into one piece goes out within Enqueue when nothing
//    waits before it and the wire has room.
//  - The window thread drives the rest: after Enqueue has left something
//    waiting, the wake-up is called; the owner then calls Tick() on a timer
//    after the delay Tick() returns, until Tick() returns nothing (idle).
//    Nothing here blocks or sleeps.
//  - A piece the MIDI system refuses ends its message as Refused (never as
//    sent); a message cut short by a refusal or a cancel is closed with a lone
//    F7 before anything else goes out, so no later message starts inside it.
//  - Each message ends with one completion notice (OutDone): to the callback
//    given to Enqueue, then to every listener. It tells the outcome, when its
//    last piece left (DoneAt) and when its last byte is off the cable
//    (OffWireAt), from which a following transfer counts its pause. Notices are
//    given after the queue's own work, so a callback may enqueue or cancel.
//
// Everything runs on one thread (the window thread); the clock can be replaced
// for tests.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"

namespace velmoray {

// How fast a port may be fed.
struct OutPace {
    std::size_t PieceSize = 0;  // bytes per piece; 0: whole messages
    double BytesPerSecond = 0;  // 0: no pacing (everything at once)

    // A real MIDI cable: 256-byte pieces at 3,125 bytes a second.
    static OutPace Wire() { return {256, 3125.0}; }
    static OutPace Unpaced() { return {}; }
};

// What the MIDI system answered to one write.
// Why an output refuses what it is given while it reaches no instrument.
inline constexpr const char* NoInstrumentText = "no instrument is connected to the MIDI output";

struct WireResult {
    enum Status { Done, Busy, Failed };
    Status status = Done;
    std::string reason;  // why not (Busy or Failed)

    static WireResult Ok() { return {}; }
    static WireResult Full(std::string why) { return {Busy, std::move(why)}; }
    static WireResult Error(std::string why) { return {Failed, std::move(why)}; }
};

// Hands bytes to the MIDI system at once: one channel message, one real-time
// byte, or one piece of a system-exclusive message (the whole one when it fits).
using WireWriter = std::function<WireResult(const Bytes& bytes)>;

using OutId = std::uint64_t;  // 0: nothing was queued
using OutTime = std::chrono::microseconds;
using OutClock = std::function<OutTime()>;

enum class OutOutcome { Sent, Refused, Cancelled };

// The completion notice of one message.
struct OutDone {
    OutId Id = 0;
    std::string Label;
    OutOutcome Outcome = OutOutcome::Sent;
    std::size_t BytesSent = 0;  // of Total; a refused or cancelled message may have sent a part
    std::size_t Total = 0;
    std::string Reason;  // why a refused message was refused
    OutTime DoneAt{0};   // when its last piece left (or when it was given up)
    // When its last byte is due off the cable at the set pace: DoneAt plus the
    // time the wire still needs for what was handed over (DoneAt when unpaced).
    OutTime OffWireAt{0};
    // The count of bytes the writer had taken (Written) after its last write.
    std::uint64_t WrittenTo = 0;
};

// The message going out now.
struct OutProgress {
    OutId Id = 0;
    std::string Label;
    std::size_t Sent = 0;
    std::size_t Total = 0;
    bool Long = false;  // longer than a few pieces: worth a progress bar
};

using OutDoneFn = std::function<void(const OutDone&)>;

class OutQueue {
public:
    // A message of more than this many pieces shows its progress.
    static constexpr std::size_t LongMessagePieces = 4;
    // A write the MIDI system keeps answering "full" for this long is refused.
    static constexpr OutTime BusyLimit = std::chrono::seconds(2);

    explicit OutQueue(WireWriter writer = {});
    OutQueue(const OutQueue&) = delete;
    OutQueue& operator=(const OutQueue&) = delete;

    void SetWriter(WireWriter writer) { writer_ = std::move(writer); }
    void SetPace(OutPace pace) { pace_ = pace; }
    // The clock (steady time); a test gives its own.
    void SetClock(OutClock clock) { clock_ = std::move(clock); }
    OutTime Now() const;
    // How long the cable needs for `bytes` at the set pace (0 unpaced).
    OutTime CableTime(std::size_t bytes) const;

    // Queues one message (empty: nothing). The label names it in notices and in
    // the status line; empty: its first bytes in hexadecimal. Sends at once what
    // may go now. Returns the message's id.
    OutId Enqueue(Bytes message, std::string label = {}, OutDoneFn onDone = {});

    // Sends what may go now. Returns the delay until the next piece may go, or
    // nothing when the queue is empty.
    std::optional<OutTime> Tick();

    bool Busy() const { return !queue_.empty(); }
    // Whether message `id` was queued and has ended (its notice given or due).
    bool Finished(OutId id) const { return id != 0 && id < nextId_ && (queue_.empty() || queue_.front().id > id); }
    // The id of the last message queued (0: none yet); ids only grow.
    OutId LastId() const { return nextId_ - 1; }
    // Bytes the writer has taken so far.
    std::uint64_t Written() const { return written_; }
    std::size_t Waiting() const { return queue_.size(); }
    std::optional<OutProgress> Progress() const;

    // Gives up one message, or all, as Cancelled; a message cut short is closed
    // with F7 at once. Returns the notices given, oldest first.
    bool Cancel(OutId id);
    std::vector<OutDone> CancelAll();

    // Called (on the enqueuing thread) when Enqueue leaves something waiting.
    void SetWake(std::function<void()> wake) { wake_ = std::move(wake); }
    // Every completion notice, after the message's own callback. Returns a
    // handle for RemoveListener.
    int AddListener(OutDoneFn listener);
    void RemoveListener(int handle);

private:
    struct Item {
        OutId id;
        Bytes bytes;
        std::string label;
        OutDoneFn onDone;
        std::size_t sent = 0;
    };

    void pump(OutTime now);
    bool wireHasRoom(OutTime now, bool firstWrite) const;
    void occupy(OutTime now, std::size_t bytes);
    WireResult write(const Bytes& bytes, OutTime now);
    bool closeCutMessage(OutTime now);
    OutDone finish(OutOutcome outcome, const std::string& reason, OutTime now);
    void notify();
    std::optional<OutTime> delay(OutTime now) const;

    WireWriter writer_;
    OutPace pace_;
    OutClock clock_;
    std::deque<Item> queue_;
    OutId nextId_ = 1;
    OutTime wireFreeAt_{0};
    std::uint64_t written_ = 0;
    std::optional<OutTime> busySince_;
    bool closePending_ = false;  // a message was cut short: F7 goes before anything else
    std::string closeRefusal_;   // why the port refused that F7 last
    bool pumping_ = false;
    bool notifying_ = false;
    std::vector<std::pair<OutDoneFn, OutDone>> notices_;
    std::vector<std::pair<int, OutDoneFn>> listeners_;
    int nextListener_ = 1;
    std::function<void()> wake_;
};

// Status-line texts of a message that did not go out whole.
std::string NotSentText(const OutDone& done);       // refused by the port
std::string NotCompletedText(const OutDone& done);  // cancelled (stopped, port closed)

}  // namespace velmoray

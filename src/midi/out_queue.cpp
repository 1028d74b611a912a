/*
 * Holds outgoing messages in a queue and feeds them to a writer callback in pieces, timed against
 * an estimate of when the cable falls idle. Enqueue and Tick both run pump, which works on the
 * front message until the wire, a full MIDI system or an empty queue stops it; finish takes a
 * message off the front and stores its notice. Notices are handed out by notify only after the
 * queue has been changed, so callbacks meet a consistent state. Pump and notify each carry a flag
 * that turns a nested call into a no-op.
 */
#include "midi/out_queue.h"

#include <algorithm>

#include "midi/sysex_messages.h"

namespace velmoray {

namespace {

// Positions in Bytes count from 1, so at(1) is the first byte. The size test comes first and keeps
// an empty message from being read.
bool IsRealTime(const Bytes& b) { return b.size() == 1 && b.at(1) >= 0xF8; }
bool IsSysex(const Bytes& b) { return b.at(1) == 0xF0; }

OutTime SteadyNow() {
    return std::chrono::duration_cast<OutTime>(std::chrono::steady_clock::now().time_since_epoch());
}

// A retry while the MIDI system says it is full.
constexpr OutTime RetryAfterBusy = std::chrono::milliseconds(5);

// How long the wire needs for `bytes`.
OutTime BytesTime(const OutPace& pace, std::size_t bytes) {
    if (pace.BytesPerSecond <= 0) return OutTime{0};
    // Adding 0.5 rounds to the nearest microsecond: at 3,125 bytes a second one byte takes 320 µs
    // and a 256-byte piece 81,920 µs.
    return OutTime{static_cast<OutTime::rep>(static_cast<double>(bytes) * 1e6 / pace.BytesPerSecond + 0.5)};
}

}  // namespace

OutQueue::OutQueue(WireWriter writer) : writer_(std::move(writer)) {}

OutTime OutQueue::Now() const { return clock_ ? clock_() : SteadyNow(); }

OutTime OutQueue::CableTime(std::size_t bytes) const { return BytesTime(pace_, bytes); }

// ---- pacing -------------------------------------------------------------------------

// The first write of a message may go while the wire still carries up to one
// piece; a later piece only when the wire is free.
bool OutQueue::wireHasRoom(OutTime now, bool firstWrite) const {
    if (pace_.BytesPerSecond <= 0) return true;
    const OutTime slack = firstWrite ? BytesTime(pace_, pace_.PieceSize) : OutTime{0};
    // With 256-byte pieces at 3,125 bytes a second, a new message may start while up to 81,920 µs
    // of earlier data is still on the wire; a later piece needs wireFreeAt_ to be no later than
    // now.
    return wireFreeAt_ - now <= slack;
}

void OutQueue::occupy(OutTime now, std::size_t bytes) {
    if (pace_.BytesPerSecond <= 0) return;
    // An idle wire counts from now, a busy one from the end of what it already carries, so unused
    // time is never credited to later pieces.
    wireFreeAt_ = std::max(wireFreeAt_, now) + BytesTime(pace_, bytes);
}

// Mirrors the test in wireHasRoom, so that a Tick made after this delay finds room. While the MIDI
// system is full, the pace is ignored in favour of the short retry.
std::optional<OutTime> OutQueue::delay(OutTime now) const {
    if (queue_.empty()) return std::nullopt;
    if (busySince_) return RetryAfterBusy;
    if (pace_.BytesPerSecond <= 0) return OutTime{0};
    const bool first = queue_.front().sent == 0;
    const OutTime goesAt = wireFreeAt_ - (first ? BytesTime(pace_, pace_.PieceSize) : OutTime{0});
    return std::max(goesAt - now, OutTime{0});
}

// ---- writing ------------------------------------------------------------------------

WireResult OutQueue::write(const Bytes& bytes, OutTime now) {
    WireResult r = writer_ ? writer_(bytes) : WireResult::Error("no MIDI output");
    if (r.status == WireResult::Busy) {
        // Only the first Busy of a run sets the time, so BusyLimit measures the whole run; any
        // Done or Failed clears it.
        if (!busySince_) busySince_ = now;
        if (now - *busySince_ < BusyLimit) return r;
        r.status = WireResult::Failed;  // full for too long: give up
        if (r.reason.empty()) r.reason = "the MIDI system takes no more data";
    }
    busySince_.reset();
    if (r.status == WireResult::Done) written_ += bytes.size();
    return r;
}

// A message cut short gets its F7 before anything else goes, whatever the pace.
bool OutQueue::closeCutMessage(OutTime now) {
    // Returns true when no close is owed. After a failed write closePending_ stays set, and pump
    // tries again before the next message's first piece.
    if (!closePending_) return true;
    const WireResult r = write(Bytes{0xF7}, now);
    if (r.status != WireResult::Done) {
        closeRefusal_ = r.reason;
        return false;
    }
    closePending_ = false;
    occupy(now, 1);
    return true;
}

// Ends the front message, so the queue must not be empty. The notice is filled in before the
// closing F7 is tried, so its byte counts and times leave that byte out.
OutDone OutQueue::finish(OutOutcome outcome, const std::string& reason, OutTime now) {
    Item item = std::move(queue_.front());
    queue_.pop_front();
    // Only a system-exclusive message of which some bytes went out needs closing; one refused at
    // its first piece left nothing open.
    const bool cut = outcome != OutOutcome::Sent && item.sent > 0 && IsSysex(item.bytes);
    OutDone done{item.id, item.label, outcome, item.sent, item.bytes.size(), reason, now, std::max(now, wireFreeAt_),
                 written_};
    notices_.emplace_back(std::move(item.onDone), done);
    if (cut) {
        closePending_ = true;
        closeCutMessage(now);
    }
    return done;
}

void OutQueue::pump(OutTime now) {
    if (pumping_) return;
    pumping_ = true;
    while (!queue_.empty()) {
        // This reference dies when finish pops the item, so nothing may use m after a finish call
        // in the same pass.
        Item& m = queue_.front();
        const bool first = m.sent == 0;
        if (!wireHasRoom(now, first)) break;
        if (first && closePending_ && !closeCutMessage(now)) {
            // busySince_ is still set only if the F7 was answered Busy; a real refusal clears it
            // and ends this message too.
            if (busySince_) break;  // full: try again later
            // The port refuses the close for the reason it would refuse this one.
            finish(OutOutcome::Refused, closeRefusal_.empty() ? "the message before it could not be closed" : closeRefusal_,
                   now);
            continue;
        }
        const std::size_t remaining = m.bytes.size() - m.sent;
        const std::size_t n = pace_.PieceSize == 0 ? remaining : std::min(pace_.PieceSize, remaining);
        // The + 1 turns the count of bytes sent into a 1-based position: 600 bytes in pieces of
        // 256 go as 256 from position 1, 256 from 257 and 88 from 513.
        const WireResult r = write(n == m.bytes.size() ? m.bytes : m.bytes.mid(m.sent + 1, n), now);
        if (r.status == WireResult::Busy) break;
        if (r.status == WireResult::Failed) {
            finish(OutOutcome::Refused, r.reason, now);
            continue;
        }
        // Advanced only after Done, so a piece answered Busy is offered again whole at the next
        // pump.
        m.sent += n;
        occupy(now, n);
        if (m.sent == m.bytes.size()) finish(OutOutcome::Sent, {}, now);
    }
    pumping_ = false;
}

void OutQueue::notify() {
    if (notifying_) return;  // the outer loop gives them
    notifying_ = true;
    while (!notices_.empty()) {
        // Callbacks may add notices while these are given, so the batch is moved out first; the
        // outer loop then picks up the new ones.
        auto batch = std::move(notices_);
        notices_.clear();
        for (auto& [own, done] : batch) {
            if (own) own(done);
            const auto listeners = listeners_;  // a listener may remove itself
            for (const auto& [handle, fn] : listeners) fn(done);
        }
    }
    notifying_ = false;
}

// ---- the senders' side --------------------------------------------------------------

OutId OutQueue::Enqueue(Bytes message, std::string label, OutDoneFn onDone) {
    if (message.empty()) return 0;
    // The label has to be made here, before the message is moved into the queue.
    if (label.empty()) label = SysexHexText(message);
    const OutId id = nextId_++;
    const OutTime now = Now();
    if (IsRealTime(message)) {
        // Real-time bytes pass everything, even the inside of a message.
        const WireResult r = write(message, now);
        // A real-time byte is never queued for another try: Busy counts as Refused, just as Failed
        // does.
        const bool sent = r.status == WireResult::Done;
        notices_.emplace_back(std::move(onDone),
                              OutDone{id, label, sent ? OutOutcome::Sent : OutOutcome::Refused, sent ? 1u : 0u, 1,
                                      sent ? std::string() : r.reason, now});
        notify();
        return id;
    }
    queue_.push_back(Item{id, std::move(message), std::move(label), std::move(onDone)});
    pump(now);
    notify();
    // Checked after notify, because a callback may itself have queued or cancelled messages.
    if (!queue_.empty() && wake_) wake_();
    return id;
}

std::optional<OutTime> OutQueue::Tick() {
    pump(Now());
    notify();
    // The clock is read again because writing and the callbacks take time, and the delay should
    // count from the present.
    return delay(Now());
}

std::optional<OutProgress> OutQueue::Progress() const {
    if (queue_.empty()) return std::nullopt;
    const Item& m = queue_.front();
    // With 256-byte pieces the limit is 1,024 bytes: 1,024 is not long, 1,025 is. Without a piece
    // size no message counts as long.
    const bool isLong = pace_.PieceSize > 0 && m.bytes.size() > LongMessagePieces * pace_.PieceSize;
    return OutProgress{m.id, m.label, m.sent, m.bytes.size(), isLong};
}

bool OutQueue::Cancel(OutId id) {
    const auto it = std::find_if(queue_.begin(), queue_.end(), [id](const Item& m) { return m.id == id; });
    if (it == queue_.end()) return false;
    const OutTime now = Now();
    // Only the front message can have been partly sent, so it goes through finish, which closes it
    // if needed; those behind it are simply removed with 0 bytes sent.
    if (it == queue_.begin()) {
        finish(OutOutcome::Cancelled, {}, now);
    } else {
        Item item = std::move(*it);
        queue_.erase(it);
        notices_.emplace_back(std::move(item.onDone), OutDone{item.id, item.label, OutOutcome::Cancelled, 0,
                                                              item.bytes.size(), {}, now});
    }
    notify();
    return true;
}

std::vector<OutDone> OutQueue::CancelAll() {
    std::vector<OutDone> given;
    const OutTime now = Now();
    while (!queue_.empty()) given.push_back(finish(OutOutcome::Cancelled, {}, now));
    // Called once the queue is empty, so a message queued by a callback is not cancelled by this
    // same call.
    notify();
    return given;
}

int OutQueue::AddListener(OutDoneFn listener) {
    const int handle = nextListener_++;
    listeners_.emplace_back(handle, std::move(listener));
    return handle;
}

void OutQueue::RemoveListener(int handle) {
    // An unknown handle removes nothing. During notify the copy being walked is unaffected, so a
    // listener removed there may still hear the current notice.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [handle](const auto& l) { return l.first == handle; }),
                     listeners_.end());
}

// ---- texts --------------------------------------------------------------------------

std::string NotSentText(const OutDone& done) {
    std::string text = "Not sent: " + done.Label;
    if (!done.Reason.empty()) text += " (" + done.Reason + ")";
    return text;
}

std::string NotCompletedText(const OutDone& done) {
    // A dump stopped after two of its pieces reads, for example, "(512 of 600 bytes sent)".
    return "Transfer not completed: " + done.Label + " (" + std::to_string(done.BytesSent) + " of " +
           std::to_string(done.Total) + " bytes sent)";
}

}  // namespace velmoray

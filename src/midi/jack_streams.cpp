#include "midi/jack_streams.h"

#include <algorithm>
#include <utility>

namespace velmoray {

// ---- output -------------------------------------------------------------------------

WireResult JackOutStream::Write(const Bytes& bytes) {
    const auto n = static_cast<std::uint32_t>(bytes.size());
    if (ByteRing::MessageRoom(n) > ring_.Capacity()) return WireResult::Error("the message is too long for JACK");
    if (!ring_.WriteMessage(bytes.data(), n)) return WireResult::Full("the JACK server takes no more data");
    written_.store(written_.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
    return WireResult::Ok();
}

std::uint32_t JackOutStream::LinkCycles(std::uint32_t rate, std::uint32_t period) {
    if (rate == 0 || period == 0) return 1;
    // Whole cycles covering LinkSettle, rounded up.
    const std::uint64_t settle = static_cast<std::uint64_t>(rate) * LinkSettle.count();
    const std::uint64_t perCycle = static_cast<std::uint64_t>(period) * 1000;
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, (settle + perCycle - 1) / perCycle));
}

std::uint64_t JackOutStream::lastGood() const {
    return waiting_.empty() ? settled_.load(std::memory_order_relaxed) : waiting_.back().mark;
}

void JackOutStream::SetLinked(bool linked) {
    const std::uint64_t word = link_.load(std::memory_order_relaxed);
    if (((word & 1) != 0) == linked) return;
    link_.store(((word >> 1) + 1) * 2 + (linked ? 1 : 0));
    if (linked) return;
    // What the cycles handed after the last confirmed mark is not known to
    // have arrived (a cycle running now finds the word changed and counts its
    // own as lost).
    lost_.Lose(lastGood(), taken_.load());
}

void JackOutStream::Confirm(std::uint64_t mark, Clock::time_point now) {
    if (xruns_.load() != toldXruns_) {
        Settle(now);
        return;
    }
    const std::uint64_t cycles = cycles_.load(std::memory_order_acquire);
    if (mark > lastGood()) waiting_.push_back({mark, now, cycles});
    Settle(now);
}

void JackOutStream::Settle(Clock::time_point now) {
    if (const std::uint64_t xruns = xruns_.load(); xruns != toldXruns_) {
        // The server told of an xrun: nothing handed and not settled yet is
        // known to have arrived.
        toldXruns_ = xruns;
        waiting_.clear();
        lost_.Lose(settled_.load(std::memory_order_relaxed), taken_.load(), true);
        return;
    }
    const std::uint64_t cycles = cycles_.load(std::memory_order_acquire);
    while (!waiting_.empty() && now - waiting_.front().at >= ConfirmDelay && cycles >= waiting_.front().cycles + 2) {
        if (waiting_.front().mark > settled_.load(std::memory_order_relaxed))
            settled_.store(waiting_.front().mark, std::memory_order_relaxed);
        waiting_.pop_front();
    }
}

void JackOutStream::Drop() {
    SetLinked(false);
    const std::uint64_t written = Written();
    dropTo_.store(written, std::memory_order_release);
    lost_.Lose(lastGood(), written);
}

OutArrival JackOutStream::Account() const {
    OutArrival a = lost_;
    a.Settled = settled_.load(std::memory_order_relaxed);
    // The whole span first: the cycle widens the unlinked one before it, so
    // a loss read there for want of the link is read so in the unlinked one too.
    const std::uint64_t before = cycleLostBefore_.load(std::memory_order_acquire);
    a.Lose(cycleLostFrom_.load(std::memory_order_relaxed), before, true);
    const std::uint64_t unlinked = cycleUnlinkedBefore_.load(std::memory_order_acquire);
    a.Lose(cycleUnlinkedFrom_.load(std::memory_order_relaxed), unlinked);
    return a;
}

// ---- input --------------------------------------------------------------------------

void MidiMessageJoiner::Add(const std::uint8_t* data, std::size_t n, const std::function<void(Bytes)>& deliver) {
    // An event may hold the piece of one message or several messages: it is
    // read byte by byte, and a status byte always begins a new message.
    for (std::size_t i = 0; i < n;) {
        const std::uint8_t b = data[i];
        if (b >= 0xF8) {  // real-time: on its own, also inside a system-exclusive message
            deliver(Bytes(data + i, 1));
            ++i;
            continue;
        }
        if (b < 0x80) {
            // Data: the system-exclusive message begun takes it; data with no
            // message to belong to (the rest of one dropped) is passed by.
            std::size_t end = i;
            while (end < n && data[end] < 0x80) ++end;
            if (!partial_.empty()) {
                partial_.vec().insert(partial_.vec().end(), data + i, data + end);
                if (partial_.size() > limit_) partial_.clear();
            }
            i = end;
            continue;
        }
        if (b == 0xF7) {
            if (!partial_.empty()) {
                partial_.append(b);
                if (partial_.size() > limit_) partial_.clear();
                else deliver(std::exchange(partial_, Bytes{}));
            }
            ++i;
            continue;
        }
        partial_.clear();  // a new message: an unfinished system-exclusive one is not heard
        if (b == 0xF0) {
            partial_.append(b);
            ++i;
            continue;
        }
        // Any other message: its status and the data after it in this event.
        std::size_t end = i + 1;
        while (end < n && data[end] < 0x80) ++end;
        deliver(Bytes(data + i, end - i));
        i = end;
    }
}

bool JackInStream::Take(const std::uint8_t* data, std::size_t n) {
    if (n == 0) return true;
    if (ring_.WriteMessage(data, static_cast<std::uint32_t>(n))) return true;
    droppedEvents_.fetch_add(1, std::memory_order_relaxed);
    droppedBytes_.fetch_add(n, std::memory_order_relaxed);
    return false;
}

void JackInStream::Drain(const std::function<void(Bytes)>& deliver) {
    const auto pass = [&deliver](Bytes message) {
        const std::uint8_t status = message.at(1);
        // Clock, time code and active sensing are not the editor's business.
        if (status == 0xF8 || status == 0xF1 || status == 0xFE) return;
        deliver(std::move(message));
    };
    for (std::uint32_t n = 0; ring_.NextMessage(n);) {
        piece_.resize(n);
        ring_.Skip(sizeof n);
        ring_.Read(piece_.data(), n);
        joiner_.Add(piece_.data(), n, pass);
    }
}

void JackInStream::Clear() {
    ring_.SkipAll();
    joiner_.Reset();
}

JackInStream::Dropped JackInStream::TakeDropped() {
    const Dropped now{droppedEvents_.load(std::memory_order_relaxed), droppedBytes_.load(std::memory_order_relaxed)};
    const Dropped since{now.Events - told_.Events, now.Bytes - told_.Bytes};
    told_ = now;
    return since;
}

}  // namespace velmoray

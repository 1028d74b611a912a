/*
 * Carries incoming MIDI messages from the thread that receives them to the one that handles them,
 * through a queue guarded by one mutex. Deliver pushes, the wake-up signals that an empty queue
 * has filled, and Take hands the messages out in order. A hold blocks both wake-up and Take and
 * caps the bytes waiting; ending it reports what was dropped.
 */
#include "midi/midi_input.h"

#include <algorithm>
#include <utility>

namespace velmoray {

bool MidiInPort::OpenNamed(const std::string& name) {
    const std::vector<std::string> names = PortNames();
    const auto at = std::find(names.begin(), names.end(), name);
    if (at == names.end()) {
        Close();
        return false;
    }
    return Open(static_cast<int>(at - names.begin()));
}

void MidiInputQueue::Push(Bytes message) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cap applies only while held, yet counts bytes queued before the hold. With 10 bytes of
    // room left, a 12-byte message is dropped and a later 8-byte one is still kept.
    if (held_ && bytes_ + message.size() > HeldInputLimit) {
        ++dropped_.Messages;
        dropped_.Bytes += message.size();
        return;
    }
    // Only the step from empty to filled wakes the reader, so it must keep taking until Take
    // returns false.
    const bool wasEmpty = messages_.empty();
    bytes_ += message.size();
    messages_.push_back(std::move(message));
    stamps_.push_back(clock_ ? std::optional(clock_()) : std::nullopt);
    // Under the lock: once SetWake has replaced it, the old one is never running.
    if (wasEmpty && !held_ && wake_) wake_();
}

bool MidiInputQueue::Take(Bytes& message) {
    std::optional<std::chrono::microseconds> takenAt;
    return Take(message, takenAt);
}

bool MidiInputQueue::Take(Bytes& message, std::optional<std::chrono::microseconds>& takenAt) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (held_ || messages_.empty()) return false;
    message = std::move(messages_.front());
    messages_.pop_front();
    takenAt = stamps_.front();
    stamps_.pop_front();
    bytes_ -= message.size();
    return true;
}

void MidiInputQueue::SetClock(std::function<std::chrono::microseconds()> clock) {
    std::lock_guard<std::mutex> lock(mutex_);
    clock_ = std::move(clock);
}

std::size_t MidiInputQueue::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
}

void MidiInputQueue::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
    stamps_.clear();
    // The hold and its drop count outlast a clear.
    bytes_ = 0;
}

void MidiInputQueue::Hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
}

HeldInputDropped MidiInputQueue::Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!held_) return {};
    held_ = false;
    const HeldInputDropped dropped = std::exchange(dropped_, HeldInputDropped{});
    // Pushes during the hold woke no one, so messages that waited need this call.
    if (!messages_.empty() && wake_) wake_();
    return dropped;
}

bool MidiInputQueue::Held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_;
}

void MidiInPort::Deliver(Bytes message) {
    if (!message.empty()) queue_.Push(std::move(message));
}

void MidiInPort::StartDelivery() {
    const HeldInputDropped dropped = queue_.Release();
    if (dropped.Messages == 0) return;
    // Release has let go of the queue's lock by now, so the error handler may use the queue.
    ReportError("While a file dialog was open the instrument sent more than the editor can hold: " +
                std::to_string(dropped.Messages) + (dropped.Messages == 1 ? " message" : " messages") + " (" +
                std::to_string(dropped.Bytes) +
                " bytes) dropped. The editor may not show what the instrument holds: receive it again.");
}

void MidiInputQueue::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
}

bool LoopbackMidiIn::Open(int device) {
    // Unlike the loopback output, -1 is refused here, and a failed call leaves the port closed.
    open_ = false;
    if (!Ready || RefuseOpen || device < 0 || static_cast<std::size_t>(device) >= Devices.size()) return false;
    if (std::ranges::find(RefuseNames, Devices[static_cast<std::size_t>(device)]) != RefuseNames.end()) return false;
    OpenedDevice = device;
    open_ = true;
    return true;
}

}  // namespace velmoray

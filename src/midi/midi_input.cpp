#include "midi/midi_input.h"

#include <algorithm>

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
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const bool wasEmpty = messages_.empty();
        messages_.push_back(std::move(message));
        if (wasEmpty) wake = wake_;
    }
    if (wake) wake();
}

bool MidiInputQueue::Take(Bytes& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (messages_.empty()) return false;
    message = std::move(messages_.front());
    messages_.pop_front();
    return true;
}

std::size_t MidiInputQueue::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_.size();
}

void MidiInputQueue::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
}

void MidiInputQueue::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = std::move(wake);
}

bool LoopbackMidiIn::Open(int device) {
    open_ = false;
    if (!Ready || RefuseOpen || device < 0 || static_cast<std::size_t>(device) >= Devices.size()) return false;
    if (std::ranges::find(RefuseNames, Devices[static_cast<std::size_t>(device)]) != RefuseNames.end()) return false;
    OpenedDevice = device;
    open_ = true;
    StartDelivery();
    return true;
}

}  // namespace velmoray

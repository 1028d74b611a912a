#include "core/edit_buffer.h"

#include <algorithm>
#include <cstdio>

namespace velmoray {

std::string SlotText(SlotRef slot) {
    char text[8];
    std::snprintf(text, sizeof text, "%c%03d", 'A' + (slot.Bank & 31), slot.Slot % 1000);
    return text;
}

void EditBuffers::Selected(EditKind kind, SlotRef slot) {
    of(kind).Selected = slot;
    if (!waiting_ || waiting_->Kind != kind || waiting_->From == slot) return;
    const WaitingWrite dropped = *waiting_;
    waiting_.reset();
    if (WaitDropped) WaitDropped(dropped);
}

void EditBuffers::Asked(EditKind kind, bool selection) {
    Sound& s = of(kind);
    s.Asked.push_back(selection ? s.Selected : std::nullopt);
}

bool EditBuffers::CameBack(EditKind kind, const Bytes& held) {
    Sound& s = of(kind);
    const bool chosen = std::any_of(s.Asked.begin(), s.Asked.end(), [](const auto& a) { return a.has_value(); });
    s.Asked.clear();
    return !chosen && Unwritten(kind, held);
}

std::optional<SlotRef> EditBuffers::NotCome(EditKind kind) const {
    const Sound& s = Of(kind);
    for (auto a = s.Asked.rbegin(); a != s.Asked.rend(); ++a)
        if (*a) return s.From != SoundSource::Nowhere && **a == s.Slot ? std::nullopt : *a;
    return std::nullopt;
}

std::optional<SlotRef> EditBuffers::Arrived(EditKind kind, const Bytes& held) {
    Sound& s = of(kind);
    std::optional<SlotRef> stored;  // the slot whose sound as stored this is
    if (answering_ == SoundSource::Nowhere) return std::nullopt;  // the editor's own dump: an edit of the sound held
    if (answering_ == SoundSource::WorkingBank) {
        stored = s.Selected;
    } else if (!s.Asked.empty()) {
        stored = s.Asked.front();
        s.Asked.pop_front();
    }
    if (stored) {
        s.Slot = *stored;
        s.From = answering_;
        s.AsItCame = held;
    }
    if (!waiting_ || waiting_->Kind != kind || !(waiting_->From == s.Slot)) return std::nullopt;
    const SlotRef to = waiting_->To;
    waiting_.reset();
    return to;
}

void EditBuffers::Loaded(EditKind kind, SlotRef slot, SoundSource from, const Bytes& held) {
    Sound& s = of(kind);
    s.Slot = slot;
    s.From = from;
    s.AsItCame = held;
}

std::optional<SlotRef> EditBuffers::StoreSlot(EditKind kind) const {
    const Sound& s = Of(kind);
    if (s.From == SoundSource::Nowhere) return std::nullopt;
    return s.Slot;
}

void EditBuffers::Written(EditKind kind, SlotRef slot, const Bytes& held) {
    Sound& s = of(kind);
    if (s.From != SoundSource::Nowhere && s.Slot == slot) s.AsItCame = held;
}

bool EditBuffers::Unwritten(EditKind kind, const Bytes& held) const {
    const Sound& s = Of(kind);
    return s.From != SoundSource::Nowhere && held != s.AsItCame;
}

void EditBuffers::WaitToWrite(EditKind kind, SlotRef to) {
    const Sound& s = Of(kind);
    waiting_ = WaitingWrite{kind, s.Selected.value_or(s.Slot), to};
}

std::optional<WaitingWrite> EditBuffers::DropWaitingWrite() {
    std::optional<WaitingWrite> dropped = waiting_;
    waiting_.reset();
    return dropped;
}

}  // namespace velmoray

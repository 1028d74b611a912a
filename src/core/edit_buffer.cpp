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
    Sound& s = of(kind);
    s.Selected = slot;
    // What was asked before is moot: its answer, should it still come, is the edit buffer.
    for (Request& r : s.Asked) r.Moot = true;
    s.CrossedUntil.reset();
    s.Awaited.reset();  // until this selection's own request is made
    if (!waiting_ || waiting_->Kind != kind || waiting_->From == slot) return;
    const WaitingWrite dropped = *waiting_;
    waiting_.reset();
    if (WaitDropped) WaitDropped(dropped);
}

std::uint64_t EditBuffers::Asked(EditKind kind, bool selection) {
    Sound& s = of(kind);
    const std::uint64_t id = nextRequest_++;
    if (selection) s.Awaited = s.Selected;
    s.Asked.push_back({id, selection ? s.Selected : std::nullopt, std::nullopt});
    // The request a waiting Write makes for the program is its own.
    if (!selection && waiting_ && waiting_->Kind == kind && waiting_->Request == 0) waiting_->Request = id;
    return id;
}

void EditBuffers::Handed(EditKind kind, std::uint64_t request, bool sent, EditTime at) {
    Sound& s = of(kind);
    const auto r = std::find_if(s.Asked.begin(), s.Asked.end(), [request](const Request& a) { return a.Id == request; });
    if (r == s.Asked.end()) return;
    if (sent) r->HandedAt = at;
    else s.Asked.erase(r);
}

bool EditBuffers::CameBack(EditKind kind, const Bytes& held) {
    Sound& s = of(kind);
    const bool chosen = s.Awaited.has_value();
    s.Asked.clear();
    s.Awaited.reset();
    s.CrossedUntil.reset();
    return !chosen && Unwritten(kind, held);
}

std::optional<SlotRef> EditBuffers::NotCome(EditKind kind) const {
    const Sound& s = Of(kind);
    if (!s.Awaited || (s.From != SoundSource::Nowhere && *s.Awaited == s.Slot)) return std::nullopt;
    return s.Awaited;
}

std::optional<SlotRef> EditBuffers::Arrived(EditKind kind, const Bytes& held, const BankRecord& inBank) {
    Sound& s = of(kind);
    if (answering_ == SoundSource::Nowhere) return std::nullopt;  // the editor's own dump: an edit of the sound held
    const auto agrees = [&](SlotRef slot) {
        const Bytes* record = inBank ? inBank(slot) : nullptr;
        return record && *record == held;
    };
    const EditTime now = clock_ ? clock_() : EditTime{0};
    std::optional<SlotRef> stored;  // the slot whose sound as stored this is
    bool maybeOlder = false;        // it may be the answer to an older request
    if (answering_ == SoundSource::WorkingBank) {
        stored = s.Selected;
    } else {
        // Requests no longer answered are dropped; the oldest that could have
        // reached the instrument takes the sound.
        std::erase_if(s.Asked, [&](const Request& r) { return r.HandedAt && now > *r.HandedAt + ReplyWait; });
        const auto canAnswer = [now](const Request& r) { return r.HandedAt && *r.HandedAt <= now; };
        if (!s.Asked.empty() && canAnswer(s.Asked.front())) {
            const Request answered = s.Asked.front();
            if (answered.Moot) {
                // An older request's answer, or, were that one lost, the
                // selection's: taken as the selection's until a later sound
                // takes its place.
                s.Asked.pop_front();
                const auto selection = std::find_if(s.Asked.begin(), s.Asked.end(), [](const Request& r) { return !r.Moot; });
                if (selection != s.Asked.end() && selection->Slot && canAnswer(*selection)) {
                    selection->Taken = true;
                    stored = selection->Slot;
                    maybeOlder = true;
                    s.CrossedUntil.reset();
                }
            } else {
                s.Asked.pop_front();
                stored = answered.Slot;
                if (stored && !answered.Taken && !agrees(*stored)) s.CrossedUntil = *answered.HandedAt + ReplyWait;
                else s.CrossedUntil.reset();
            }
        } else if (s.CrossedUntil && now <= *s.CrossedUntil && s.From == SoundSource::Instrument && agrees(s.Slot)) {
            // A dump the instrument sent by itself came first; this is the slot's sound.
            stored = s.Slot;
            s.CrossedUntil.reset();
        }
    }
    if (stored) {
        s.Slot = *stored;
        s.From = answering_;
        s.AsItCame = held;
        if (s.Awaited == stored) s.Awaited.reset();
    }
    // A waiting Write takes only a sound known to be of the slot it started from.
    if (maybeOlder || !waiting_ || waiting_->Kind != kind || !(waiting_->From == s.Slot)) return std::nullopt;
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
    DropWaitingWrite();
    const Sound& s = Of(kind);
    waiting_ = WaitingWrite{kind, s.Selected.value_or(s.Slot), to};
}

std::optional<WaitingWrite> EditBuffers::DropWaitingWrite() {
    std::optional<WaitingWrite> dropped = waiting_;
    waiting_.reset();
    if (dropped && dropped->Request != 0)
        std::erase_if(of(dropped->Kind).Asked, [&](const Request& r) { return r.Id == dropped->Request; });
    return dropped;
}

}  // namespace velmoray

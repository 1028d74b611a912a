#include "core/edit_buffer.h"

#include "core/question_ledger.h"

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
    ++s.Selections;
    s.SelectionLeft = EditTime::max();  // until its notice tells
    s.Awaited.reset();  // until this selection's own request is made
    if (!waiting_ || waiting_->Kind != kind || waiting_->From == slot) return;
    const WaitingWrite dropped = *waiting_;
    waiting_.reset();
    // Its request answers nothing any more (the caller closes it in the ledger).
    if (dropped.Request != 0) Unasked(kind, dropped.Request);
    if (WaitDropped) WaitDropped(dropped);
}

void EditBuffers::Asked(EditKind kind, std::uint64_t question, bool selection) {
    Sound& s = of(kind);
    if (selection) s.Awaited = s.Selected;
    s.Asked.push_back({question, selection ? s.Selected : std::nullopt});
    // The request a waiting Write makes for the program is its own.
    if (!selection && waiting_ && waiting_->Kind == kind && waiting_->Request == 0) waiting_->Request = question;
}

void EditBuffers::Unasked(EditKind kind, std::uint64_t question) {
    std::erase_if(of(kind).Asked, [question](const Request& r) { return r.Id == question; });
}

bool EditBuffers::CameBack(EditKind kind, const Bytes& held) {
    // The sound held is the user's work unless a slot was chosen since it
    // came whose sound has not come: another slot, or a selection's request
    // still out (then that slot is asked for again). A selection's request
    // of the slot held that went unanswered (the instrument silent) leaves
    // the sound held, and any edit the instrument sent of it since, as it is.
    Sound& s = of(kind);
    const bool chosen = NotCome(kind).has_value() ||
                        std::any_of(s.Asked.begin(), s.Asked.end(), [](const Request& r) { return r.Slot.has_value(); });
    s.Asked.clear();
    s.Awaited.reset();
    return !chosen && Unwritten(kind, held);
}

void EditBuffers::SelectionOffWire(EditKind kind, std::uint64_t selection, EditTime offWire) {
    Sound& s = of(kind);
    if (selection == s.Selections) s.SelectionLeft = offWire;
}

std::optional<SlotRef> EditBuffers::Unanswered(EditKind kind, std::uint64_t question, EditTime at, bool mayComeLate) {
    Sound& s = of(kind);
    const auto asked = std::find_if(s.Asked.begin(), s.Asked.end(), [question](const Request& r) { return r.Id == question; });
    if (asked == s.Asked.end()) return std::nullopt;
    const std::optional<SlotRef> slot = asked->Slot;
    s.Asked.erase(asked);
    std::erase_if(s.LateMayCome, [at](EditTime t) { return at > t + 2 * Waits::Reply; });
    if (mayComeLate) s.LateMayCome.push_back(at);
    if (!slot || !NotCome(kind) || *NotCome(kind) != *slot || AskingForChosen(kind)) return std::nullopt;
    return slot;
}

bool EditBuffers::OwnEdit(EditKind kind, EditTime at, EditTime cable) const {
    const Sound& s = Of(kind);
    // While the chosen slot's own sound has not come, nothing it sends is an
    // edit of it: asked once more, it sends that sound with its edits.
    if (NotCome(kind)) return false;
    if (s.SelectionLeft == EditTime::max() || (s.SelectionLeft != EditTime::min() && at < s.SelectionLeft + cable))
        return false;  // it may have left before the instrument read the selection
    return !AfterUnanswered(kind, at);
}

bool EditBuffers::AfterUnanswered(EditKind kind, EditTime at) const {
    const Sound& s = Of(kind);
    return std::any_of(s.LateMayCome.begin(), s.LateMayCome.end(),
                       [at](EditTime t) { return at <= t + 2 * Waits::Reply; });
}

void EditBuffers::LateAnswerDropped(EditKind kind, EditTime at) {
    Sound& s = of(kind);
    const auto oldest = std::find_if(s.LateMayCome.begin(), s.LateMayCome.end(),
                                     [at](EditTime t) { return at <= t + 2 * Waits::Reply; });
    if (oldest != s.LateMayCome.end()) s.LateMayCome.erase(oldest);
}

bool EditBuffers::AskingForChosen(EditKind kind) const {
    const Sound& s = Of(kind);
    return s.Selected && std::any_of(s.Asked.begin(), s.Asked.end(), [&s](const Request& r) { return r.Slot == s.Selected; });
}

bool EditBuffers::AskAgain(EditKind kind) {
    Sound& s = of(kind);
    if (!s.Selected || s.AskedAgain == s.Selections || AskingForChosen(kind)) return false;
    s.AskedAgain = s.Selections;
    return true;
}

std::optional<SlotRef> EditBuffers::NotCome(EditKind kind) const {
    const Sound& s = Of(kind);
    if (!s.Awaited || (s.From != SoundSource::Nowhere && *s.Awaited == s.Slot)) return std::nullopt;
    return s.Awaited;
}

std::optional<SlotRef> EditBuffers::Arrived(EditKind kind, const Bytes& held, std::optional<std::uint64_t> question,
                                            EditTime, const BankRecord&) {
    Sound& s = of(kind);
    if (answering_ == SoundSource::Nowhere) return std::nullopt;  // the editor's own dump: an edit of the sound held
    std::optional<SlotRef> stored;  // the slot whose sound as stored this is
    bool own = false;               // the answer to the waiting Write's own request
    if (answering_ == SoundSource::WorkingBank) {
        stored = s.Selected;
    } else if (question) {
        const auto asked =
            std::find_if(s.Asked.begin(), s.Asked.end(), [&](const Request& r) { return r.Id == *question; });
        if (asked != s.Asked.end()) {
            stored = asked->Slot;
            own = waiting_ && waiting_->Kind == kind && waiting_->Request == *question;
            s.Asked.erase(asked);
        }
    }
    if (stored) {
        s.Slot = *stored;
        s.From = answering_;
        s.AsItCame = held;
        if (s.Awaited == stored) s.Awaited.reset();
    }
    // A waiting Write takes only the answer to its own request, once the
    // sound of the slot it started from came, or the selection's answer for
    // that slot.
    if (!waiting_ || waiting_->Kind != kind) return std::nullopt;
    const bool ofItsSlot = s.From != SoundSource::Nowhere && s.Slot == waiting_->From;
    if (!(stored ? *stored == waiting_->From : own && ofItsSlot)) return std::nullopt;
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

std::optional<SlotRef> EditBuffers::PlaysAnother(EditKind kind) const {
    const Sound& s = Of(kind);
    if (s.From == SoundSource::Nowhere || !s.Selected || *s.Selected == s.Slot) return std::nullopt;
    return s.Selected;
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
    if (dropped && dropped->Request != 0) Unasked(dropped->Kind, dropped->Request);
    return dropped;
}

}  // namespace velmoray

#include "transfer/bulk_transmit.h"

#include <algorithm>
#include <cmath>

#include "core/records.h"
#include "global/drum_kit.h"
#include "midi/midi_transmit.h"
#include "transfer/receive_dispatcher.h"

namespace velmoray {

namespace {

constexpr int AllDataStepPrograms = 0;
constexpr int AllDataStepCombis = 1;
constexpr int AllDataStepKits = 2;
constexpr int AllDataStepGEs = 3;
constexpr int AllDataStepEnd = 4;

std::string rightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

int parseBank(const std::string& tag) {
    int bank = 0;
    bool any = false;
    for (char c : tag) {
        if (c == ' ' && !any) continue;
        if (c < '0' || c > '9') break;
        bank = bank * 10 + (c - '0');
        any = true;
        if (bank > 1000) break;
    }
    return bank;
}

}  // namespace

int IntervalRowOf(int code) {
    for (std::size_t r = 0; r < IntervalRows.size(); ++r)
        if (IntervalRows[r].Code == code) return static_cast<int>(r);
    return -1;
}

int IntervalStep(int row, int storedMs) {
    if (row < 0 || row >= static_cast<int>(IntervalRows.size())) return 0;
    const IntervalRow& r = IntervalRows[static_cast<std::size_t>(row)];
    if (storedMs == 0) return r.DefaultStep;
    // The nearest whole step (halves to the even one); one outside the row's
    // range takes the nearest limit.
    const int step = static_cast<int>(std::nearbyint(static_cast<double>(storedMs) / IntervalStepMs));
    return std::clamp(step, r.MinStep, r.MaxStep);
}

std::string IntervalText(int step) { return std::to_string(step * IntervalStepMs) + " mS"; }

std::string TransmitText(const std::string& text) {
    std::string out = text.substr(0, TransmitTextLength);
    out.resize(TransmitTextLength, ' ');
    return out;
}

BulkTransmit::BulkTransmit(AppState& app, MIDI_Transmit& transmit, const ReceiveState& rx)
    : app_(app), tx_(transmit), rx_(rx) {}

BulkTransmit::~BulkTransmit() { ++run_; }

void BulkTransmit::Prepare(int job, int bank) {
    TransmitJob = job;
    Tag = std::to_string(bank);
    noteKept_ = false;
    status_.clear();
    progressMin_ = 0;
    progressMax_ = 100;
    progress_ = 0;
}

int BulkTransmit::IntervalMs(int code) {
    const int row = IntervalRowOf(code);
    if (row < 0) return 0;
    return IntervalStep(row, TransmitIntervals()[static_cast<std::size_t>(row)]) * IntervalStepMs;
}

void BulkTransmit::status(const std::string& text) {
    status_ = text;
    if (View) View->ShowStatus(text);
}

void BulkTransmit::range(int minimum, int maximum) {
    progressMin_ = minimum;
    progressMax_ = maximum;
    progress_ = minimum;
    if (View) {
        View->ShowProgressRange(minimum, maximum);
        View->ShowProgress(minimum);
    }
}

void BulkTransmit::showProgress() {
    const int sent = Sent();
    if (TransmitJob == TransmitJobs::AllData && total_ > 0)
        progress_ = std::min(progressMax_, static_cast<int>(static_cast<long long>(sent) * progressMax_ / total_));
    else
        progress_ = std::min(progressMax_, sent);
    if (View) View->ShowProgress(progress_);
}

// ---- queueing ---------------------------------------------------------------------------

std::string BulkTransmit::itemName(int kind, int bank, int index) const {
    const BankSet& set = app_.WorkingSet;
    const auto slot = [&] { return std::string("INT-") + static_cast<char>('A' + bank) + std::to_string(index + 1) + " "; };
    switch (kind) {
        case TransmitJobs::ProgramBank:
            return "Program " + slot() + rightTrimmed(ProgramName(set.PrgData[bank][index]));
        case TransmitJobs::CombiBank:
            return "Combination " + slot() + rightTrimmed(CombiName(set.CmbData[bank][index]));
        case TransmitJobs::UserDrumKits:
            return "Drum Kit " + std::to_string(index) + " " + rightTrimmed(DrumKitName(set, index));
        case TransmitJobs::UserGEs:
            return "Pattern " + std::to_string(index) + " " + rightTrimmed(set.GENames[static_cast<std::size_t>(index)]);
        default:
            return {};
    }
}

bool BulkTransmit::QueueBulkItem(int kind, int bank, int index) {
    BankSet& set = app_.WorkingSet;
    std::string text;
    tx_.ParkedMessage.clear();
    const bool wasOn = tx_.BulkTransmitOn;
    tx_.BulkTransmitOn = true;  // the senders park their message: nothing is sent now
    switch (kind) {
        case TransmitJobs::ProgramBank:
            // Nothing is queued for the GM bank (nor any bank the instrument has not).
            if (bank < 0 || bank >= PrgBankCount || index < 0 || index >= SlotsPerBank) break;
            text = std::string("Transmitting Program: INT-") + static_cast<char>('A' + bank) + std::to_string(index + 1) +
                   " " + ProgramName(set.PrgData[bank][index]);
            tx_.SendProgramToSlot(set.PrgData[bank][index], bank, index, false);
            break;
        case TransmitJobs::CombiBank:
            if (bank < 0 || bank >= CmbBankCount || index < 0 || index >= SlotsPerBank) break;
            tx_.SendCombiToSlot(set.CmbData[bank][index], bank, index, false);
            break;
        case TransmitJobs::UserDrumKits:
            if (index < 0 || index > set.LastKit) break;
            text = "Transmitting Drum Kit: " + DrumKitName(set, index) + "...";
            // Also writes the kit to the working drum-kit file.
            tx_.SendDrumKitDump(set.DrumKits[static_cast<std::size_t>(index)], index, false);
            break;
        case TransmitJobs::UserGEs:
            if (index < FirstUserGE || index > LastUserGE) break;
            text = "Transmitting Pattern: " + set.GENames[static_cast<std::size_t>(index)] + "...";
            tx_.SendGEDump(set.GEData[static_cast<std::size_t>(index)], index, false);
            break;
        default:
            break;
    }
    tx_.BulkTransmitOn = wasOn;
    Bytes message = std::move(tx_.ParkedMessage);
    tx_.ParkedMessage.clear();
    if (message.empty()) {
        ++skipped_;
        return false;
    }
    queue_.push_back({TransmitText(text), std::move(message), itemName(kind, bank, index)});
    return true;
}

int BulkTransmit::QueueBulkRange(int kind, int bank, int first, int last) {
    int queued = 0;
    for (int i = first; i <= last; ++i) queued += QueueBulkItem(kind, bank, i) ? 1 : 0;
    return queued;
}

// Program banks A..E, and F (the MOSS bank) while the MOSS board is set.
int BulkTransmit::programBanksSent() const { return rx_.MossBoard ? PrgBankCount : PrgBankCount - 1; }

void BulkTransmit::StartBulkTransmit(int bank) {
    queue_.clear();
    whole_.clear();
    answered_ = handedOn_ = 0;
    refused_.reset();
    // An instrument that answered before answers now; one whose replies cannot
    // come now may be another when they can again.
    if (RepliesCanCome && !RepliesCanCome()) answeredBefore_ = false;
    answers_ = answeredBefore_ ? Answers::Yes : Answers::Unknown;
    skipped_ = total_ = offLine_ = 0;
    switch (TransmitJob) {
        case TransmitJobs::AllProgramBanks:
            for (int b = 0; b < programBanksSent(); ++b) QueueBulkRange(TransmitJobs::ProgramBank, b, 0, SlotsPerBank - 1);
            break;
        case TransmitJobs::AllCombiBanks:
            for (int b = 0; b < CmbBankCount; ++b) QueueBulkRange(TransmitJobs::CombiBank, b, 0, SlotsPerBank - 1);
            break;
        case TransmitJobs::ProgramBank:
        case TransmitJobs::CombiBank:
            QueueBulkRange(TransmitJob, bank, 0, SlotsPerBank - 1);
            break;
        case TransmitJobs::UserDrumKits:
            QueueBulkRange(TransmitJobs::UserDrumKits, 0, 0, app_.WorkingSet.LastKit);
            break;
        case TransmitJobs::UserGEs:
            QueueBulkRange(TransmitJobs::UserGEs, 0, FirstUserGE, LastUserGE);
            break;
        case TransmitJobs::AllData: {
            // The range counts every internal bank of both kinds, the user kits and
            // five more; the bar is filled in proportion to the items sent.
            const int kits = app_.WorkingSet.LastKit + 1;
            range(0, SlotsPerBank * (PrgBankCount + CmbBankCount) + app_.WorkingSet.LastKit + 5);
            total_ = SlotsPerBank * (programBanksSent() + CmbBankCount) + kits + (LastUserGE - FirstUserGE + 1);
            TransmitAllBank = 0;
            TransmitAllState = AllDataStepPrograms;
            NextBulkStep();
            return;
        }
        default:
            break;
    }
    range(0, static_cast<int>(queue_.size()));
    sendNext();
}

void BulkTransmit::NextBulkStep() {
    switch (TransmitAllState) {
        case AllDataStepPrograms:
            for (TransmitAllBank = 0; TransmitAllBank < programBanksSent(); ++TransmitAllBank)
                QueueBulkRange(TransmitJobs::ProgramBank, TransmitAllBank, 0, SlotsPerBank - 1);
            TransmitAllState = AllDataStepCombis;
            break;
        case AllDataStepCombis:
            for (TransmitAllBank = 0; TransmitAllBank < CmbBankCount; ++TransmitAllBank)
                QueueBulkRange(TransmitJobs::CombiBank, TransmitAllBank, 0, SlotsPerBank - 1);
            TransmitAllState = AllDataStepKits;
            break;
        case AllDataStepKits:
            QueueBulkRange(TransmitJobs::UserDrumKits, 0, 0, app_.WorkingSet.LastKit);
            TransmitAllState = AllDataStepGEs;
            break;
        case AllDataStepGEs:
            QueueBulkRange(TransmitJobs::UserGEs, 0, FirstUserGE, LastUserGE);
            TransmitAllState = AllDataStepEnd;
            break;
        default:
            finish();
            return;
    }
    sendNext();
}

// ---- sending --------------------------------------------------------------------------

namespace {

// "Not sent: Program INT-A3 NAME and the records after it (why)"
std::string notSentFrom(const std::string& first, const std::string& why) {
    return "Not sent: " + first + " and the records after it (" + why + ")";
}

int CeilMs(OutTime t) {
    return static_cast<int>(std::max<long long>(std::chrono::ceil<std::chrono::milliseconds>(t).count(), 0));
}

}  // namespace

OutTime BulkTransmit::now() const { return tx_.Port().Outgoing().Now(); }

void BulkTransmit::Start(bool syncToInstrument) {
    status("Preparing to send...");
    const int bank = parseBank(Tag);
    sync_ = syncToInstrument;
    tx_.BulkTransmitOn = true;
    ++run_;
    state_ = State::Idle;
    paused_ = dueWhilePaused_ = noteKept_ = false;
    StartBulkTransmit(bank);
}

void BulkTransmit::sendNext() {
    if (!tx_.BulkTransmitOn) return;
    if (queue_.empty()) {
        drained();
        return;
    }
    // The instrument answers in order: an answer it still owes a record of an
    // earlier run comes before any answer to this run's records.
    if (owed_ && !app_.OffLineEditing) {
        const OutTime t = now();
        if (!owed_->Until || t < *owed_->Until) {
            state_ = State::Owing;
            status("Waiting for the instrument's answer to " + owed_->Name + "...");
            if (View) View->StartTimer(owed_->Until ? CeilMs(*owed_->Until - t) : 20);
            return;
        }
    }
    owed_.reset();
    heldSince_.reset();
    TransmitItem item = std::move(queue_.front());
    queue_.pop_front();
    status(item.Text);
    const int code = item.Message.at(5);
    const std::uint64_t run = run_;
    state_ = State::Sending;
    sendingName_ = item.Name;
    const OutId id = tx_.SendSysexTracked(item.Message, item.Name,
                                          [this, run, code](const OutDone& done) { onDone(run, done, code); });
    if (run == run_) lastId_ = id;
    // Off-line nothing goes out and no notice comes: the next item follows at once.
    if (id == 0 && run == run_ && state_ == State::Sending) {
        ++offLine_;
        showProgress();
        wait(OutTime{0});
    }
}

std::size_t BulkTransmit::received() const {
    std::size_t n = answers_ == Answers::No ? handedOn_ : answered_;
    if (refused_) n = std::min(n, *refused_);
    return n;
}

// Where the instrument does not answer, a record is known taken by the port's
// own account where it keeps one, else by when its device was last seen.
void BulkTransmit::account() {
    if (answers_ == Answers::No) {
        if (const std::optional<OutArrival> arrival = tx_.Port().Arrival()) {
            while (handedOn_ < whole_.size() && arrival->Arrived(whole_[handedOn_].From, whole_[handedOn_].To))
                ++handedOn_;
        } else {
            const std::optional<OutTime> seen = OutputSeenAt ? OutputSeenAt() : std::nullopt;
            while (handedOn_ < whole_.size() && (!seen || whole_[handedOn_].OffWireAt <= *seen)) ++handedOn_;
        }
    }
    showProgress();
}

bool BulkTransmit::recordLost() const {
    if (answers_ != Answers::No) return false;
    const std::optional<OutArrival> arrival = tx_.Port().Arrival();
    const std::size_t first = received();
    return arrival && first < whole_.size() && arrival->Lost(whole_[first].From, whole_[first].To);
}

void BulkTransmit::DataLoadReply(bool refused) {
    const OutTime t = now();
    if (state_ == State::Idle || state_ == State::Stopped || state_ == State::Owing) {
        // Not a reply to this run: the answer owed to an earlier run's record, or a stray one.
        const bool owing = state_ == State::Owing;
        owed_.reset();
        if (owing) next();
        return;
    }
    if (answers_ == Answers::No) {
        // The output's account tells what was taken; a refusal names the
        // oldest record whose reply window is open.
        if (!refused) return;
        for (std::size_t i = 0; i < whole_.size(); ++i) {
            if (whole_[i].HandedAt <= t && t <= whole_[i].OffWireAt + ReplyWait) {
                refused_ = i;
                stopOn(RefusedText, {});
                return;
            }
        }
        return;
    }
    // Only the record whose last byte went out and whose reply is due takes
    // it: a reply before that, a second one, or one overdue counts for nothing.
    if (state_ != State::AwaitReply || whole_.empty()) return;
    const std::size_t last = whole_.size() - 1;
    if (t > whole_[last].OffWireAt + ReplyWait) return;
    if (refused) {
        refused_ = last;
        stopOn(RefusedText, {});
        return;
    }
    answered_ = whole_.size();
    answers_ = Answers::Yes;
    answeredBefore_ = true;
    account();
    if (sync_) {
        state_ = State::Answered;  // BulkTransmitNext sends the next
        return;
    }
    pauseAfter(last);
}

void BulkTransmit::BulkTransmitNext() {
    if (!sync_ || !tx_.BulkTransmitOn) return;
    if (state_ == State::Answered) next();
}

void BulkTransmit::onDone(std::uint64_t run, const OutDone& done, int code) {
    if (run != run_) {
        // The record of an ended run that was still going out: its reply is
        // owed once its last byte went.
        if (owed_ && owed_->Id == done.Id) {
            if (done.Outcome == OutOutcome::Sent)
                owed_->Until = done.OffWireAt + ReplyWait + OwedWait;
            else
                owed_.reset();
        }
        return;
    }
    if (state_ != State::Sending) return;
    if (done.Outcome != OutOutcome::Sent) {
        toldAbout_ = done.Id;
        stopOn(done.Reason.empty() ? "the port stopped" : done.Reason,
               done.Outcome == OutOutcome::Refused ? NotSentText(done) : NotCompletedText(done));
        return;
    }
    // Written whole and taken by the port: counted once it is known taken.
    const std::uint64_t from = done.WrittenTo >= done.Total ? done.WrittenTo - done.Total : 0;
    whole_.push_back({done.Label, done.DoneAt, done.OffWireAt,
                      done.OffWireAt + std::chrono::milliseconds(IntervalMs(code)), from, done.WrittenTo});
    // With "Sync to Karma" every record waits for its reply; without, where
    // no reply can come the output's account tells.
    if (!sync_ && answers_ == Answers::Unknown && RepliesCanCome && !RepliesCanCome()) answers_ = Answers::No;
    if (answers_ == Answers::No) {
        byTheAccount();
        return;
    }
    awaitReply();
}

// No reply can come: the output's account tells whether the records went out whole.
void BulkTransmit::byTheAccount() {
    answers_ = Answers::No;
    account();
    if (recordLost()) {
        stopOn(LostText, {});
        return;
    }
    pauseAfter(whole_.size() - 1);
}

void BulkTransmit::awaitReply() {
    state_ = State::AwaitReply;
    const OutTime due = whole_.back().OffWireAt + ReplyWait;
    if (View) View->StartTimer(CeilMs(due - now()) + 1);
}

// The record's reply did not come in its window.
void BulkTransmit::replyOverdue() {
    const Delivered& record = whole_.back();
    const OutTime due = record.OffWireAt + ReplyWait, t = now();
    if (t <= due) {
        if (View) View->StartTimer(CeilMs(due - t) + 1);
        return;
    }
    if (answers_ == Answers::Unknown && !sync_) {
        // The instrument does not answer: from now on the output's account tells.
        byTheAccount();
        return;
    }
    // It may still answer late: a new run waits for that answer first.
    owed_ = Owed{record.Name, 0, due + OwedWait};
    stopOn(NotAnsweredText, {});
}

// The pause is silence on the cable: it counts from when the record's last
// byte has left it, not from when the last piece was handed over.
void BulkTransmit::pauseAfter(std::size_t record) {
    const OutTime due = whole_[record].PauseEnds, t = now();
    wait(due > t ? due - t : OutTime{0});
}

// The first record not known taken whole, and the records after it; or the
// message the output did not take, when every record before it was taken.
void BulkTransmit::stopOn(const std::string& reason, const std::string& ownText) {
    account();
    const std::size_t first = received();
    if (first < whole_.size())
        failed(notSentFrom(whole_[first].Name, reason));
    else if (!ownText.empty())
        failed(ownText);
    else if (!queue_.empty())
        failed(notSentFrom(queue_.front().Name, reason));
    else
        finish();
}

bool BulkTransmit::lastUnsettled() const {
    return answers_ == Answers::No && handedOn_ < whole_.size() && tx_.Port().Arrival().has_value();
}

void BulkTransmit::wait(OutTime delay) {
    state_ = State::Waiting;
    if (View) View->StartTimer(CeilMs(delay));
}

const BulkTransmit::StateRow BulkTransmit::States[] = {
    {State::Idle, "no run", nullptr},
    {State::Owing, "the run waits for the reply owed to a record of an earlier run", &BulkTransmit::next},
    {State::Sending, "a record is going out", nullptr},
    {State::AwaitReply, "the last record went out whole and waits for its reply", &BulkTransmit::replyOverdue},
    {State::Answered, "with \"Sync to Karma\", the reply came: BulkTransmitNext sends the next", nullptr},
    {State::Waiting, "the pause after a record, or the output's account of it, is awaited", &BulkTransmit::next},
    {State::Stopped, "the run stopped; Start begins again", nullptr},
};

void BulkTransmit::TimerTick() {
    // Once a tick the output looks at how far its bytes came; every read of
    // the account until the next tick tells what this look found.
    tx_.Port().ConfirmArrival();
    for (const StateRow& row : States)
        if (row.Is == state_) {
            if (row.OnTimer) (this->*row.OnTimer)();
            return;
        }
}

// The queue is empty: the run ends, its last record known taken (the next()
// that led here waited for it), or it stops on the last record lost.
void BulkTransmit::lastRecords() {
    account();
    if (recordLost()) {
        stopOn(LostText, {});
        return;
    }
    // Without replies and without the port's own account the records are taken as they went.
    if (received() == whole_.size() || (answers_ == Answers::No && !tx_.Port().Arrival())) {
        finish();
        return;
    }
    failed(notSentFrom(whole_[received()].Name, UnsettledText));
}

void BulkTransmit::next() {
    if (paused_) {
        state_ = State::Waiting;
        dueWhilePaused_ = true;
        return;
    }
    // Where no reply can come, a look at the output's account before the
    // next record goes: a record it lost stops the run there, and the next
    // waits until the last is known taken (the MIDI system given up after a while).
    if (answers_ == Answers::No) {
        account();
        if (recordLost()) {
            stopOn(LostText, {});
            return;
        }
        if (lastUnsettled()) {
            const OutTime t = now();
            if (!heldSince_) heldSince_ = t;
            if (t - *heldSince_ > SettleWait) {
                failed(notSentFrom(whole_[received()].Name, UnsettledText));
                return;
            }
            state_ = State::Waiting;
            if (View) View->StartTimer(20);
            return;
        }
    }
    sendNext();
}

void BulkTransmit::Pause() {
    if (Running()) paused_ = true;
}

void BulkTransmit::Resume() {
    if (!paused_) return;
    paused_ = false;
    const bool due = dueWhilePaused_;
    dueWhilePaused_ = false;
    if (due && state_ == State::Waiting) next();
}

void BulkTransmit::drained() {
    if (TransmitJob == TransmitJobs::AllData && TransmitAllState < AllDataStepEnd)
        NextBulkStep();
    else
        lastRecords();
}

void BulkTransmit::finish() {
    const int skipped = skipped_;
    Unload();
    if (skipped > 0 && ShowMessage)
        ShowMessage(std::to_string(skipped) + (skipped == 1 ? " record was" : " records were") +
                    " not sent: the editor holds no valid data for " + (skipped == 1 ? "it." : "them."));
    if (View) View->CloseTransmitWindow();
}

void BulkTransmit::stop(const std::string& why) {
    state_ = State::Stopped;
    queue_.clear();
    if (View) View->StopTimer();
    status(why);
    if (View) View->RunStopped();
}

// The run stopped on a record that did not arrive whole: the window and the
// status line name the same record.
void BulkTransmit::failed(const std::string& why) {
    stop(why);
    if (StatusLine) {
        StatusLine->SetStatA(why);
        noteKept_ = true;
    }
}

BulkTransmit::Unsent BulkTransmit::LeftToSend() const {
    Unsent left;
    if (!Running()) return left;
    if (!queue_.empty()) left.First = queue_.front().Name;
    left.Count = static_cast<int>(queue_.size());
    // Records written whole not known taken come first: a stalled MIDI
    // system holds them still, or their replies have not come.
    if (const std::size_t first = received(); first < whole_.size()) {
        left.First = whole_[first].Name;
        left.Count += static_cast<int>(whole_.size() - first);
    }
    if (TransmitJob != TransmitJobs::AllData) return left;
    // The steps of a Transmit All run not queued yet, each with its first record.
    const int kits = app_.WorkingSet.LastKit + 1, ges = LastUserGE - FirstUserGE + 1;
    const struct {
        int step, kind, first, count;
    } later[] = {
        {AllDataStepCombis, TransmitJobs::CombiBank, 0, SlotsPerBank * CmbBankCount},
        {AllDataStepKits, TransmitJobs::UserDrumKits, 0, kits},
        {AllDataStepGEs, TransmitJobs::UserGEs, FirstUserGE, ges},
    };
    for (const auto& s : later) {
        if (s.step < TransmitAllState) continue;
        if (left.First.empty()) left.First = itemName(s.kind, 0, s.first);
        left.Count += s.count;
    }
    return left;
}

void BulkTransmit::StopRun() {
    if (Running()) account();
    const Unsent left = LeftToSend();
    Unload();
    if (left.Count == 0 || !StatusLine) return;
    StatusLine->SetStatA("Transmit stopped: " + left.First +
                     (left.Count == 1 ? " not sent" : " and " + std::to_string(left.Count - 1) + " more not sent"));
    noteKept_ = true;
}

// A run that ends while a record waits for its reply, or while one still
// goes out, leaves that reply owed: the instrument may still send it.
void BulkTransmit::leaveOwed() {
    if (answers_ == Answers::No) return;
    if (state_ == State::AwaitReply && !whole_.empty())
        owed_ = Owed{whole_.back().Name, 0, whole_.back().OffWireAt + ReplyWait + OwedWait};
    else if (state_ == State::Sending && lastId_ != 0)
        owed_ = Owed{sendingName_, lastId_, std::nullopt};
}

void BulkTransmit::Unload() {
    if (Running()) leaveOwed();
    ++run_;
    state_ = State::Idle;
    paused_ = dueWhilePaused_ = false;
    queue_.clear();
    sync_ = false;
    tx_.BulkTransmitOn = false;
    tx_.ParkedMessage.clear();
    if (View) View->StopTimer();
}

}  // namespace velmoray

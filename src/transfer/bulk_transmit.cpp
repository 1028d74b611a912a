#include "transfer/bulk_transmit.h"

#include <algorithm>
#include <cmath>
#include <utility>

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

BulkTransmit::~BulkTransmit() {
    ++run_;
    // Nothing of this object may hear of its questions any more.
    const std::vector<QuestionLedger::Id> mine = std::move(mine_);
    for (const QuestionLedger::Id id : mine) app_.Questions.Close(id);
}

void BulkTransmit::Prepare(int job, int bank) {
    TransmitJob = job;
    Tag = std::to_string(bank);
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
    overdue_.reset();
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
    // A new run: the last one's stop note is over.
    if (StatusLine && !stopNote_.empty()) StatusLine->EndStatus(stopNote_);
    stopNote_.clear();
    status("Preparing to send...");
    const int bank = parseBank(Tag);
    sync_ = syncToInstrument;
    tx_.BulkTransmitOn = true;
    leaveOwed();
    ++run_;
    state_ = State::Idle;
    paused_ = dueWhilePaused_ = false;
    StartBulkTransmit(bank);
}

void BulkTransmit::sendNext() {
    if (!tx_.BulkTransmitOn) return;
    if (queue_.empty()) {
        drained();
        return;
    }
    heldSince_.reset();
    TransmitItem item = std::move(queue_.front());
    queue_.pop_front();
    status(item.Text);
    const int code = item.Message.at(5);
    const std::uint64_t run = run_;
    sendingName_ = item.Name;
    // Off-line nothing goes out and nothing answers: the next item follows at once.
    if (app_.OffLineEditing || !IsCleanSysex(item.Message)) {
        ++offLine_;
        showProgress();
        wait(OutTime{0});
        return;
    }
    // Going by the output's account, the last record's question is given up
    // as the next goes: the next asks in its place.
    giveUp();
    QuestionLedger::Question q;
    q.Kind = AnswerKind::LoadReply;
    q.What = item.Name;
    q.Send = [this, run, code, text = item.Text, message = std::move(item.Message),
              name = item.Name](QuestionLedger::Id id) {
        if (run != run_) {
            app_.Questions.Close(id);
            return;
        }
        if (state_ == State::Owing) status(text);
        state_ = State::Sending;
        asked_ = id;
        const OutId out = tx_.SendSysexTracked(message, name,
                                               [this, run, code, id](const OutDone& done) { onDone(run, done, code, id); });
        lastId_ = out;
        if (out == 0) app_.Questions.Close(id);
    };
    q.Ended = [this, run](QuestionLedger::Id id, QuestionLedger::Ending why, const QuestionLedger::Answer& answer) {
        ended(run, id, why, answer);
    };
    // The instrument answers in order: while it may still answer a question
    // asked before (a record of an earlier run), the record waits for it.
    state_ = State::Sending;
    const QuestionLedger::Id id = app_.Questions.Ask(std::move(q));
    if (run != run_ || !app_.Questions.Pending(id)) return;
    mine_.push_back(id);
    if (asked_ == id) return;  // it went
    asked_ = id;
    state_ = State::Owing;
    status(app_.Questions.Pending(owedId_) ? "Waiting for the instrument's answer to " + owedName_ + "..."
                                           : std::string("Waiting for the instrument's answer..."));
    expire();
}

void BulkTransmit::giveUp() {
    const QuestionLedger::Id id = std::exchange(asked_, 0);
    if (id != 0) app_.Questions.Close(id);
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

const char* BulkTransmit::lostText() const {
    const std::optional<OutArrival> arrival = tx_.Port().Arrival();
    const std::size_t first = received();
    const bool nearXrun = arrival && first < whole_.size() && arrival->LostNearXrun(whole_[first].From, whole_[first].To);
    if (!nearXrun) return LostText;
    return overdue_ == first ? NotAnsweredText : XrunText;
}

// The record's question ended: its answer, its refusal, or no answer in time.
void BulkTransmit::ended(std::uint64_t run, QuestionLedger::Id id, QuestionLedger::Ending why,
                         const QuestionLedger::Answer& answer) {
    mine_.erase(std::remove(mine_.begin(), mine_.end(), id), mine_.end());
    // A record of an ended run, or one the run gave up: its answer counts for nothing.
    if (run != run_ || id != asked_ || !Running() || whole_.empty()) return;
    asked_ = 0;
    const std::size_t record = whole_.size() - 1;
    if (why == QuestionLedger::Ending::Answered) {
        // Any reply shows the instrument answers this run's records: from
        // now on every record needs its own, and the first without one is named.
        answers_ = Answers::Yes;
        answeredBefore_ = true;
        if (answer.Refused) {
            refused_ = record;
            stopOn(answered_ < record ? NotAnsweredText : RefusedText);
            return;
        }
        whole_[record].Answered = true;
        while (answered_ < whole_.size() && whole_[answered_].Answered) ++answered_;
        if (answered_ < whole_.size()) {
            stopOn(NotAnsweredText);
            return;
        }
        account();
        if (state_ != State::AwaitReply) return;
        if (sync_) next();
        else pauseAfter(record);
        return;
    }
    // No answer in time, or none could come (the instrument's input is not open).
    const bool unanswered = why == QuestionLedger::Ending::Overdue || why == QuestionLedger::Ending::Unanswerable;
    if (!unanswered || answers_ == Answers::No) return;
    // The first record of an instrument not known to answer, without "Sync to
    // Karma": from now on the output's account tells, until a reply comes.
    if (answers_ == Answers::Unknown && !sync_) {
        if (why == QuestionLedger::Ending::Overdue) overdue_ = record;
        byTheAccount();
        return;
    }
    stopOn(NotAnsweredText);
}

void BulkTransmit::onDone(std::uint64_t run, const OutDone& done, int code, QuestionLedger::Id id) {
    QuestionLedger& ledger = app_.Questions;
    if (run != run_ || state_ != State::Sending || id != asked_) {
        // The record of an ended run that was still going out: its answer is
        // still due, so its question stays open until answered or overdue.
        if (done.Outcome == OutOutcome::Sent) ledger.Handed(id, done.DoneAt, done.OffWireAt);
        else ledger.Close(id);
        return;
    }
    if (done.Outcome != OutOutcome::Sent) {
        toldAbout_ = done.Id;
        asked_ = 0;
        ledger.Close(id);
        stopOn(done.Reason.empty() ? "the port stopped" : done.Reason, sendingName_);
        return;
    }
    // Written whole and taken by the port: counted once it is known taken.
    const std::uint64_t from = done.WrittenTo >= done.Total ? done.WrittenTo - done.Total : 0;
    whole_.push_back({done.Label, done.DoneAt, done.OffWireAt,
                      done.OffWireAt + std::chrono::milliseconds(IntervalMs(code)), from, done.WrittenTo, false});
    // With "Sync to Karma" every record waits for its reply; without, where
    // no reply can come the output's account tells.
    if (!sync_ && answers_ == Answers::Unknown && RepliesCanCome && !RepliesCanCome()) answers_ = Answers::No;
    const bool byAccount = answers_ == Answers::No;
    if (!byAccount) state_ = State::AwaitReply;
    // Its reply window opens (where no reply can come, its question ends at once).
    ledger.Handed(id, done.DoneAt, done.OffWireAt);
    if (run != run_) return;
    if (byAccount) {
        byTheAccount();
        return;
    }
    if (state_ == State::AwaitReply) expire();
}

// No reply can come: the output's account tells whether the records went out whole.
void BulkTransmit::byTheAccount() {
    answers_ = Answers::No;
    account();
    if (recordLost()) {
        stopOn(lostText());
        return;
    }
    pauseAfter(whole_.size() - 1);
}

// The ledger closes a question whose answer is overdue when told the time:
// the window's timer tells it when the question the run waits for falls due.
void BulkTransmit::expire() {
    app_.Questions.Expire(now());
    if (state_ != State::AwaitReply && state_ != State::Owing) return;
    const std::optional<LedgerTime> due = app_.Questions.NextDue();
    if (View) View->StartTimer(due ? CeilMs(*due - now()) + 1 : 20);
}

// The pause is silence on the cable: it counts from when the record's last
// byte has left it, not from when the last piece was handed over.
void BulkTransmit::pauseAfter(std::size_t record) {
    const OutTime due = whole_[record].PauseEnds, t = now();
    wait(due > t ? due - t : OutTime{0});
}

// The first record not known taken whole, and the records after it; or the
// record the output did not take, when every record before it was taken.
void BulkTransmit::stopOn(const std::string& reason, const std::string& going) {
    account();
    const std::size_t first = received();
    if (first < whole_.size())
        failed(notSentFrom(whole_[first].Name, reason));
    else if (!going.empty())
        failed(notSentFrom(going, reason));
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
    {State::Owing, "the record waits until the instrument's answer to a question before it came or can no longer come",
     &BulkTransmit::expire},
    {State::Sending, "a record is going out", nullptr},
    {State::AwaitReply, "the last record went out whole and waits for its reply", &BulkTransmit::expire},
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
        stopOn(lostText());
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
            stopOn(lostText());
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
    tellStop(why);
}

void BulkTransmit::tellStop(const std::string& note) {
    if (!StatusLine) return;
    StatusLine->KeepStatA(note);
    stopNote_ = note;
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
    tellStop("Transmit stopped: " + left.First +
             (left.Count == 1 ? " not sent" : " and " + std::to_string(left.Count - 1) + " more not sent"));
}

// A run that ends while its last record's question is open leaves it open:
// the instrument may still answer it, and a new record waits for that. One
// that had not gone out yet is dropped.
void BulkTransmit::leaveOwed() {
    const QuestionLedger::Id id = std::exchange(asked_, 0);
    if (id == 0) return;
    if (state_ == State::Owing) {
        app_.Questions.Close(id);
        return;
    }
    owedId_ = id;
    owedName_ = sendingName_;
}

void BulkTransmit::Unload() {
    leaveOwed();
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

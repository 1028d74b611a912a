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

void BulkTransmit::advance() {
    ++sent_;
    if (TransmitJob == TransmitJobs::AllData && total_ > 0)
        progress_ = std::min(progressMax_, static_cast<int>(static_cast<long long>(sent_) * progressMax_ / total_));
    else
        progress_ = std::min(progressMax_, sent_);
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
    unconfirmed_.clear();
    sent_ = skipped_ = total_ = 0;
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
    TransmitItem item = std::move(queue_.front());
    queue_.pop_front();
    status(item.Text);
    const int code = item.Message.at(5);
    const std::uint64_t run = run_;
    state_ = State::Sending;
    ackEarly_ = false;
    const OutId id = tx_.SendSysexTracked(item.Message, item.Name,
                                          [this, run, code](const OutDone& done) { onDone(run, done, code); });
    if (run == run_) lastId_ = id;
    // Off-line nothing goes out and no notice comes: the next item follows at once.
    if (id == 0 && run == run_ && state_ == State::Sending) {
        advance();
        wait(OutTime{0});
    }
}

// Takes off the list every record known to have arrived whole: by the port's
// own account where it keeps one, else by when its device was last seen.
void BulkTransmit::settle() {
    const auto arrived = [this] {
        unconfirmed_.pop_front();
        advance();
    };
    if (const std::optional<OutArrival> arrival = tx_.Port().Arrival()) {
        while (!unconfirmed_.empty() && arrival->Arrived(unconfirmed_.front().From, unconfirmed_.front().To)) arrived();
        return;
    }
    const std::optional<OutTime> seen = OutputSeenAt ? OutputSeenAt() : std::nullopt;
    while (!unconfirmed_.empty() && (!seen || unconfirmed_.front().OffWireAt <= *seen)) arrived();
}

bool BulkTransmit::recordLost() const {
    const std::optional<OutArrival> arrival = tx_.Port().Arrival();
    return arrival && !unconfirmed_.empty() && arrival->Lost(unconfirmed_.front().From);
}

void BulkTransmit::onDone(std::uint64_t run, const OutDone& done, int code) {
    if (run != run_ || state_ != State::Sending) return;
    settle();
    if (done.Outcome != OutOutcome::Sent) {
        toldAbout_ = done.Id;
        if (!unconfirmed_.empty()) {
            // An earlier record went to a device already gone, or is still on its way.
            failed("Not sent: " + unconfirmed_.front().Name + " and the records after it (" +
                   (done.Reason.empty() ? "the port stopped" : done.Reason) + ")");
            return;
        }
        failed(done.Outcome == OutOutcome::Refused ? NotSentText(done) : NotCompletedText(done));
        return;
    }
    // Written whole and taken by the port: counted once it is known to have arrived.
    const std::uint64_t from = done.WrittenTo >= done.Total ? done.WrittenTo - done.Total : 0;
    unconfirmed_.push_back({done.Label, done.OffWireAt, from, done.WrittenTo});
    settle();
    if (recordLost()) {
        failed("Not sent: " + unconfirmed_.front().Name + " and the records after it (" + LostText + ")");
        return;
    }
    if (sync_) {
        if (ackEarly_)
            wait(OutTime{0});
        else
            state_ = State::AwaitAck;
        return;
    }
    // The pause is silence on the cable: it counts from when the record's last
    // byte has left it, not from when the last piece was handed over.
    const OutTime due = done.OffWireAt + std::chrono::milliseconds(IntervalMs(code));
    const OutTime now = tx_.Port().Outgoing().Now();
    wait(due > now ? due - now : OutTime{0});
}

void BulkTransmit::wait(OutTime delay) {
    state_ = State::Waiting;
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
    if (View) View->StartTimer(static_cast<int>(std::max<long long>(ms, 0)));
}

void BulkTransmit::TimerTick() {
    if (state_ == State::Waiting) next();
    if (state_ == State::Settling) lastRecords();
}

// The queue is empty: the run ends once its last records are known to have
// arrived, or stops on the first that did not.
void BulkTransmit::lastRecords() {
    settle();
    if (recordLost()) {
        failed("Not sent: " + unconfirmed_.front().Name + " and the records after it (" + LostText + ")");
        return;
    }
    // Without the port's own account the records are taken as they went.
    if (unconfirmed_.empty() || !tx_.Port().Arrival()) {
        finish();
        return;
    }
    const OutTime now = tx_.Port().Outgoing().Now();
    if (state_ != State::Settling) {
        state_ = State::Settling;
        settlingSince_ = now;
    } else if (now - settlingSince_ > OutQueue::BusyLimit) {
        failed("Not sent: " + unconfirmed_.front().Name + " and the records after it (" + UnsettledText + ")");
        return;
    }
    if (View) View->StartTimer(20);
}

void BulkTransmit::BulkTransmitNext() {
    if (!sync_ || !tx_.BulkTransmitOn) return;
    if (state_ == State::AwaitAck)
        next();
    else if (state_ == State::Sending)
        ackEarly_ = true;  // the reply came before the output's notice
}

void BulkTransmit::next() {
    if (paused_) {
        state_ = State::Waiting;
        dueWhilePaused_ = true;
        return;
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
    if (due && state_ == State::Waiting) sendNext();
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
    // Records written whole that have not come through (a port that keeps its
    // own account tells) come first: a stalled MIDI system holds them still.
    if (const std::optional<OutArrival> arrival = tx_.Port().Arrival()) {
        const auto first = std::find_if(unconfirmed_.begin(), unconfirmed_.end(),
                                        [&](const Delivered& d) { return !arrival->Arrived(d.From, d.To); });
        if (first != unconfirmed_.end()) {
            left.First = first->Name;
            left.Count += static_cast<int>(unconfirmed_.end() - first);
        }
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
    const Unsent left = LeftToSend();
    Unload();
    if (left.Count == 0 || !StatusLine) return;
    StatusLine->SetStatA("Transmit stopped: " + left.First +
                     (left.Count == 1 ? " not sent" : " and " + std::to_string(left.Count - 1) + " more not sent"));
    noteKept_ = true;
}

void BulkTransmit::Unload() {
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

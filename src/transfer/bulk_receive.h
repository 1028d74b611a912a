#pragma once
// BulkReceive: the state of the Receive window (M_REC) without the window.
// Whole banks, all user drum kits, the user GEs and "all data" come from the
// instrument one record at a time: Start_Receive asks for the first record of
// a job, and every reply handler (the slot steps of the dispatcher, the drum-kit
// model, the user-GE chain) stores its record and asks for the next one, so
// exactly one request is outstanding. Each request is a question of the
// ledger: one the output did not send, or that the instrument did not answer
// within the reply wait, stops the run, told in the window and on the status
// line; "Start" restarts the current job from its first record. The window
// closed while a run goes stops it, told on the status line.
//
// It is the one object the reply handlers talk to while a job runs: the
// dispatcher's BulkReceiveWindow, the drum model's DrumReceiveWindow and the
// KARMA side's UserGEReceiveWindow. The window, when open, shows what it says
// through ReceiveView.

#include <functional>
#include <string>

#include "core/question_ledger.h"
#include "global/drum_links.h"
#include "karma/karma_state.h"
#include "transfer/receive_links.h"

namespace velmoray {

class MIDI_Transmit;
class StatusSink;

// Receive jobs (ReceiveJob).
namespace ReceiveJobs {
inline constexpr int ProgramBank = 28;
inline constexpr int CombiBank = 29;
inline constexpr int AllData = 35;
inline constexpr int UserGEs = 58;
inline constexpr int UserDrumKits = 269;
}  // namespace ReceiveJobs

// The Receive window as the job drives it.
class ReceiveView {
public:
    virtual ~ReceiveView() = default;
    virtual void ShowStatus(const std::string& text) = 0;       // Stat
    virtual void ShowProgressRange(int minimum, int maximum) = 0;  // PBar
    virtual void ShowProgress(int value) = 0;
    // The job is over: the window goes (the flags are already cleared).
    virtual void CloseReceiveWindow() = 0;
};

class BulkReceive : public BulkReceiveWindow, public DrumReceiveWindow, public UserGEReceiveWindow {
public:
    explicit BulkReceive(MIDI_Transmit& transmit) : tx_(transmit) {}

    // What the menus set before they show the window: the job, the bank it
    // starts with (RecBank) and whether every bank of that kind follows (AllBanksOn).
    void Prepare(int job, int bank = 0, bool allBanks = false);

    int ReceiveJob = 0;
    int RecBank = 0;

    ReceiveView* View = nullptr;
    // Tells the user something (a modal box).
    std::function<void(const std::string& text)> ShowMessage;
    // Off-line nothing can be received: says so (OffLineAnswerText) and returns
    // true; a job is then never started.
    bool RefuseOffLine();
    // The main window's status line (unset: nothing is told there).
    StatusSink* StatusLine = nullptr;
    // Closes the single drum-kit popup (RPQ).
    std::function<void()> CloseRequestWindow;

    // What the window shows, kept for a window that opens later and for tests.
    const std::string& Status() const { return status_; }
    int ProgressMinimum() const { return progressMin_; }
    int ProgressMaximum() const { return progressMax_; }
    int Progress() const { return progress_; }

    // The window unloads (closed by the user or at the end of a job): the job
    // ends and every bulk-receive flag is cleared; a reply that still comes is
    // taken as a single record and asks for nothing. A run still going is
    // given up (its request closed) and told stopped on the status line.
    void Unload();
    // A request of the run ended (MIDI_Transmit::DumpRequestEnded): one not
    // sent or not answered stops the run.
    void RequestEnded(const std::string& what, QuestionLedger::Ending why, const QuestionLedger::Answer& answer);

    // BulkReceiveWindow (the dispatcher) and DrumReceiveWindow (the drum model).
    bool BulkReceiveOn() const override { return bulkReceiveOn_; }
    bool ReceiveAllOn() const override { return receiveAllOn_; }
    bool AllBanksOn() const override { return allBanksOn_; }
    void ClearReceiveAll() override { receiveAllOn_ = false; }
    void SetRecBank(int bank) override { RecBank = bank; }
    void SetStatus(const std::string& text) override;
    void SetProgress(int value) override;
    // Starts (or starts again) job 28, 29, 35, 58 or 269: sets the progress
    // range, shows what is asked for and asks for the job's first record. An
    // unknown job only shows "Check Midi Communication".
    void Start_Receive(int job) override;
    void UnloadReceiveWindow() override;
    void UnloadRequestWindow() override;

    // UserGEReceiveWindow (the user-GE chain).
    bool receiving() const override { return bulkReceiveOn_; }
    void showStatus(const std::string& text) override { SetStatus(text); }
    void setProgress(int value) override { SetProgress(value); }
    void close() override { UnloadReceiveWindow(); }

private:
    void range(int minimum, int maximum);
    void clear();
    // The run stops: the window and the status line say `text`.
    void stop(const std::string& text);

    MIDI_Transmit& tx_;
    bool bulkReceiveOn_ = false;
    bool receiveAllOn_ = false;
    bool allBanksOn_ = false;
    std::string status_;
    int progressMin_ = 0, progressMax_ = 100, progress_ = 0;
};

// The status texts of a job's first request.
std::string ReceiveStartText(int job, int bank);
// What a stopped run says: `what` is the request that ended.
std::string ReceiveNotSentText(const std::string& what, const std::string& why);
std::string ReceiveNotAnsweredText(const std::string& what);
std::string ReceiveCannotComeText();
// What the status line says of a run whose window was closed: the last thing it said.
std::string ReceiveClosedText(const std::string& last);

}  // namespace velmoray

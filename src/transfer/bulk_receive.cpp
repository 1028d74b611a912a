/*
 * Runs a bulk receive as a small state machine around one set of flags. Prepare picks the job
 * before the window shows, and Start_Receive raises bulkReceiveOn_ and sends only the opening
 * request; the reply handlers read the flags to decide whether to ask for more. A run that fails
 * goes through RequestEnded to stop, which leaves the window and the chosen job in place for
 * another start. A run that is over goes through clear, which forgets the job. Status and progress
 * are kept here as well as passed to View, so the code also works with no window attached.
 */
#include "transfer/bulk_receive.h"

#include "core/model.h"
#include "midi/midi_transmit.h"

namespace velmoray {

namespace {

// Banks count from zero, so 2 gives "C".
std::string bankLetter(int bank) { return std::string(1, static_cast<char>('A' + bank)); }

}  // namespace

std::string ReceiveStartText(int job, int bank) {
    switch (job) {
        case ReceiveJobs::ProgramBank:
            return "Requesting Program Bank " + bankLetter(bank);
        case ReceiveJobs::CombiBank:
            return "Requesting Combi Bank " + bankLetter(bank);
        // The bank argument is ignored, because an all-data run begins with program bank A.
        case ReceiveJobs::AllData:
            return "Requesting Program Bank " + bankLetter(0);
        case ReceiveJobs::UserGEs:
            return "Requesting GE User Banks ";
        case ReceiveJobs::UserDrumKits:
            return "Requesting User Drum Kits... ";
        default:
            return "Check Midi Communication";
    }
}

std::string ReceiveNotSentText(const std::string& what, const std::string& why) {
    return "Receive stopped: " + what + " was not sent (" + why + ")";
}

std::string ReceiveNotAnsweredText(const std::string& what) {
    return "Receive stopped: the instrument did not answer " + what;
}

std::string ReceiveCannotComeText() {
    return "Receive stopped: the instrument's answers cannot come (the MIDI input from it is not open)";
}

std::string ReceiveClosedText(const std::string& last) {
    return "Receive stopped: the Receive window was closed" + (last.empty() ? std::string() : " (" + last + ")");
}

// Sets the fields without telling View; a window opened afterwards reads them through the getters.
void BulkReceive::Prepare(int job, int bank, bool allBanks) {
    ReceiveJob = job;
    RecBank = bank;
    allBanksOn_ = allBanks;
    receiveAllOn_ = false;
    bulkReceiveOn_ = false;
    status_.clear();
    progressMin_ = 0;
    progressMax_ = 100;
    progress_ = 0;
}

void BulkReceive::SetStatus(const std::string& text) {
    status_ = text;
    if (View) View->ShowStatus(text);
}

void BulkReceive::SetProgress(int value) {
    progress_ = value;
    if (View) View->ShowProgress(value);
}

void BulkReceive::range(int minimum, int maximum) {
    progressMin_ = minimum;
    progressMax_ = maximum;
    progress_ = minimum;
    if (View) {
        View->ShowProgressRange(minimum, maximum);
        View->ShowProgress(minimum);
    }
}

bool BulkReceive::RefuseOffLine() {
    // Returns true even when ShowMessage is unset, so the caller still gives up the job.
    if (!tx_.OffLine()) return false;
    if (ShowMessage) ShowMessage(OffLineAnswerText);
    return true;
}

void BulkReceive::Start_Receive(int job) {
    if (RefuseOffLine()) {
        UnloadReceiveWindow();
        return;
    }
    SetStatus("Check Midi Communication");
    // A request of a stalled run still out is given up: the job's first goes now.
    tx_.DropDumpRequest();
    // Raised before any request goes out, because RequestEnded ignores endings while it is false.
    bulkReceiveOn_ = true;
    ReceiveJob = job;
    switch (job) {
        case ReceiveJobs::ProgramBank:
        case ReceiveJobs::CombiBank:
            range(0, SlotsPerBank);
            SetStatus(ReceiveStartText(job, RecBank));
            tx_.RequestDump(job, RecBank, 0);
            break;
        case ReceiveJobs::AllData:
            // The run goes through the program banks, the combination banks, the
            // user drum kits and the user GEs; the reply handlers move it on.
            receiveAllOn_ = true;
            // From here the run looks like a program bank job; receiveAllOn_ alone marks it as
            // part of all data.
            ReceiveJob = ReceiveJobs::ProgramBank;
            RecBank = 0;
            range(0, SlotsPerBank);
            SetStatus(ReceiveStartText(job, 0));
            tx_.RequestDump(ReceiveJobs::ProgramBank, 0, 0);
            break;
        case ReceiveJobs::UserGEs:
            // Progress counts records from 0, although the first request names FirstUserGE; both
            // ends are included, hence the + 1.
            range(0, LastUserGE - FirstUserGE + 1);
            SetStatus(ReceiveStartText(job, 0));
            tx_.RequestDump(ReceiveJobs::UserGEs, 0, FirstUserGE);
            break;
        case ReceiveJobs::UserDrumKits:
            range(0, LastUserKit + 1);
            SetStatus(ReceiveStartText(job, 0));
            tx_.RequestDump(ReceiveJobs::UserDrumKits, 0, 0);
            break;
        default:
            break;
    }
}

void BulkReceive::RequestEnded(const std::string& what, QuestionLedger::Ending why,
                               const QuestionLedger::Answer& answer) {
    // An ending that arrives after the run stopped must not overwrite the text already shown.
    if (!bulkReceiveOn_) return;
    switch (why) {
        case QuestionLedger::Ending::NotSent: stop(ReceiveNotSentText(what, answer.Why)); break;
        case QuestionLedger::Ending::Overdue: stop(ReceiveNotAnsweredText(what)); break;
        case QuestionLedger::Ending::Unanswerable: stop(ReceiveCannotComeText()); break;
        default: break;  // answered, or given up by the run itself
    }
}

void BulkReceive::stop(const std::string& text) {
    // A reply that still comes is a single record and asks for nothing;
    // "Start" begins the job again.
    bulkReceiveOn_ = false;
    // allBanksOn_, ReceiveJob and RecBank stay, so an all-banks run started again continues from
    // the bank it had reached.
    receiveAllOn_ = false;
    SetStatus(text);
    if (StatusLine) StatusLine->SetStatB(text);
}

void BulkReceive::Unload() {
    // Tested before clear lowers the flag; a run already ended reports nothing more.
    if (bulkReceiveOn_) {
        tx_.DropDumpRequest();
        if (StatusLine) StatusLine->SetStatB(ReceiveClosedText(status_));
    }
    clear();
}

void BulkReceive::clear() {
    bulkReceiveOn_ = false;
    receiveAllOn_ = false;
    allBanksOn_ = false;
    ReceiveJob = 0;
}

void BulkReceive::UnloadReceiveWindow() {
    // Clearing first means an Unload triggered by the closing window finds no run and does not
    // report a finished job as stopped.
    clear();
    if (View) View->CloseReceiveWindow();
}

void BulkReceive::UnloadRequestWindow() {
    if (CloseRequestWindow) CloseRequestWindow();
}

}  // namespace velmoray

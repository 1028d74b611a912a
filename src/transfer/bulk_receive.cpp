#include "transfer/bulk_receive.h"

#include "core/model.h"
#include "midi/midi_transmit.h"

namespace velmoray {

namespace {

std::string bankLetter(int bank) { return std::string(1, static_cast<char>('A' + bank)); }

}  // namespace

std::string ReceiveStartText(int job, int bank) {
    switch (job) {
        case ReceiveJobs::ProgramBank:
            return "Requesting Program Bank " + bankLetter(bank);
        case ReceiveJobs::CombiBank:
            return "Requesting Combi Bank " + bankLetter(bank);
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
            ReceiveJob = ReceiveJobs::ProgramBank;
            RecBank = 0;
            range(0, SlotsPerBank);
            SetStatus(ReceiveStartText(job, 0));
            tx_.RequestDump(ReceiveJobs::ProgramBank, 0, 0);
            break;
        case ReceiveJobs::UserGEs:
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

void BulkReceive::Unload() {
    bulkReceiveOn_ = false;
    receiveAllOn_ = false;
    allBanksOn_ = false;
    ReceiveJob = 0;
}

void BulkReceive::UnloadReceiveWindow() {
    Unload();
    if (View) View->CloseReceiveWindow();
}

void BulkReceive::UnloadRequestWindow() {
    if (CloseRequestWindow) CloseRequestWindow();
}

}  // namespace velmoray

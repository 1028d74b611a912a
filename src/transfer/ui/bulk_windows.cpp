/*
 * Puts the bulk receive and bulk transmit jobs on screen as two dialogs, and opens them for the
 * rest of the program. The job objects hold the status text, the progress and the run; a dialog
 * copies these while it is built, then registers itself as the job's View so that the job can call
 * back into it. Clicks and timer ticks go the other way, from dialog to job. Both dialogs delete
 * themselves on close, so a closing dialog unloads its job and then takes itself out of View. An
 * opening call prepares the job before it fetches the window, because the window reads the job's
 * state.
 */
#include "transfer/ui/bulk_windows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "widgets/controls.h"
#include "widgets/message_boxes.h"
#include "widgets/window_registry.h"
#include "transfer/midi_road.h"
#include "transfer/ui/rpq.h"

namespace velmoray {

namespace {

QLabel* statusPanel(QWidget* parent) {
    auto* stat = new QLabel(parent);
    stat->setObjectName("Stat");
    stat->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Room for a whole progress text of fifty characters.
    stat->setMinimumWidth(stat->fontMetrics().horizontalAdvance(QString(52, 'N')));
    // Plain text keeps Qt from reading a status text with angle brackets as markup.
    stat->setTextFormat(Qt::PlainText);
    return stat;
}

QProgressBar* progressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName("PBar");
    bar->setTextVisible(false);
    return bar;
}

}  // namespace

// ---- Receive ------------------------------------------------------------------------------

M_REC::M_REC(BulkReceive& job, QWidget* parent) : QDialog(parent), job_(job) {
    setObjectName("M_REC");
    setWindowTitle("Receive");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    PBar = progressBar(this);
    Stat = statusPanel(this);
    StartCom = new QPushButton("Start", this);
    StartCom->setObjectName("StartCom");
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then start
    // the job.
    StartCom->setAutoDefault(false);
    column->addWidget(PBar);
    column->addWidget(Stat);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(StartCom);
    row->addStretch(1);
    column->addLayout(row);
    column->setSizeConstraint(QLayout::SetFixedSize);

    // The range goes in before the value: QProgressBar ignores a value outside its present range.
    ShowProgressRange(job_.ProgressMinimum(), job_.ProgressMaximum());
    ShowProgress(job_.Progress());
    ShowStatus(job_.Status());
    // Registered last, when the bar and the label that the job's calls write to exist.
    job_.View = this;
    // ReceiveJob is read at the click, so a window that stayed open while another job was prepared
    // starts the newer one.
    connect(StartCom, &QPushButton::clicked, this, [this] { job_.Start_Receive(job_.ReceiveJob); });
}

// Covers destruction without a close event, as when the parent is deleted. After closeEvent View
// no longer points here, so the job is not unloaded twice; nor is it when another window has taken
// View over.
M_REC::~M_REC() {
    if (job_.View == this) {
        job_.Unload();
        job_.View = nullptr;
    }
}

void M_REC::ShowStatus(const std::string& text) { Stat->setText(Latin1(text)); }
void M_REC::ShowProgressRange(int minimum, int maximum) { PBar->setRange(minimum, maximum); }
void M_REC::ShowProgress(int value) { PBar->setValue(value); }
// close() runs closeEvent before it returns, so the job's Unload is entered from within this call;
// the dialog itself is deleted later, from the event loop.
void M_REC::CloseReceiveWindow() { close(); }

void M_REC::closeEvent(QCloseEvent* event) {
    // Unloading ends the job and clears the bulk-receive flags.
    job_.Unload();
    if (job_.View == this) job_.View = nullptr;
    event->accept();
}

// ---- Transmit -----------------------------------------------------------------------------

M_TRN::M_TRN(BulkTransmit& job, QWidget* parent) : QDialog(parent), job_(job) {
    setObjectName("M_TRN");
    setWindowTitle("Transmit");
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    PBar = progressBar(this);
    Stat = statusPanel(this);
    column->addWidget(PBar);
    column->addWidget(Stat);

    auto* buttons = new QHBoxLayout;
    StartCom = new QPushButton("Start", this);
    StartCom->setObjectName("StartCom");
    DumpType = new QCheckBox("Sync to Karma", this);
    DumpType->setObjectName("DumpType");
    Command1 = new QPushButton("Set Intervals", this);
    Command1->setObjectName("Command1");
    for (QPushButton* b : {StartCom, Command1}) b->setAutoDefault(false);
    buttons->addWidget(StartCom);
    buttons->addWidget(DumpType);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    column->addLayout(buttons);

    IntervalRowsBox = new QWidget(this);
    IntervalRowsBox->setObjectName("IntervalRows");
    auto* grid = new QGridLayout(IntervalRowsBox);
    grid->setContentsMargins(0, 0, 0, 0);
    // Setting a scroll bar below fires scrollChanged. While this flag is up only the label
    // follows; otherwise just opening the window would replace a stored interval that lies between
    // two steps or outside the row's limits.
    loading_ = true;
    for (std::size_t r = 0; r < IntervalRows.size(); ++r) {
        const IntervalRow& def = IntervalRows[r];
        const int row = static_cast<int>(r);
        Label1[r] = new QLabel(def.Caption, IntervalRowsBox);
        Label1[r]->setObjectName(QString("Label1_%1").arg(row));
        HScroll1[r] = new QScrollBar(Qt::Horizontal, IntervalRowsBox);
        HScroll1[r]->setObjectName(QString("HScroll1_%1").arg(row));
        HScroll1[r]->setRange(def.MinStep, def.MaxStep);
        HScroll1[r]->setPageStep(1);
        HScroll1[r]->setMinimumWidth(fontMetrics().horizontalAdvance(QString(24, 'N')));
        Tmpp[r] = new QLabel(IntervalRowsBox);
        Tmpp[r]->setObjectName(QString("Tmpp_%1").arg(row));
        Tmpp[r]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        Tmpp[r]->setAlignment(Qt::AlignCenter);
        Tmpp[r]->setMinimumWidth(fontMetrics().horizontalAdvance("0000 mS") + 8);
        DefPan[r] = new ClickLabel("Default", IntervalRowsBox);
        DefPan[r]->setObjectName(QString("DefPan_%1").arg(row));
        DefPan[r]->setToolTip("Set interval Default");
        DefPan[r]->setFrameStyle(QFrame::Panel | QFrame::Raised);
        DefPan[r]->setAlignment(Qt::AlignCenter);
        DefPan[r]->setMinimumWidth(fontMetrics().horizontalAdvance("Default") + 10);
        grid->addWidget(Label1[r], row, 0);
        grid->addWidget(HScroll1[r], row, 1);
        grid->addWidget(Tmpp[r], row, 2);
        grid->addWidget(DefPan[r], row, 3);
        connect(HScroll1[r], &QScrollBar::valueChanged, this, [this, row](int step) { scrollChanged(row, step); });
        // Goes through the scroll bar, so that scrollChanged updates both the label and the stored
        // interval.
        connect(DefPan[r], &ClickLabel::clicked, this, [this, r] { HScroll1[r]->setValue(IntervalRows[r].DefaultStep); });
        // A stored interval shows as its step (the nearest limit when outside the row).
        const int step = IntervalStep(row, job_.TransmitIntervals()[r]);
        HScroll1[r]->setValue(step);
        // Set by hand as well, because valueChanged stays silent when the step equals the value
        // the bar already has, and the label would be empty.
        Tmpp[r]->setText(QString::fromStdString(IntervalText(step)));
    }
    loading_ = false;
    grid->setColumnStretch(1, 1);
    IntervalRowsBox->hide();
    column->addWidget(IntervalRowsBox);
    column->setSizeConstraint(QLayout::SetFixedSize);

    TimerTrn = new QTimer(this);
    TimerTrn->setObjectName("TimerTrn");
    // One StartTimer call gives one tick; the job has to start the timer again for each further
    // one.
    TimerTrn->setSingleShot(true);
    TimerTrn->setTimerType(Qt::PreciseTimer);
    connect(TimerTrn, &QTimer::timeout, this, [this] { TimerTrn_Timer(); });
    connect(StartCom, &QPushButton::clicked, this, [this] { Start(); });
    connect(Command1, &QPushButton::clicked, this, [this] { SetIntervals(); });

    ShowProgressRange(job_.ProgressMinimum(), job_.ProgressMaximum());
    ShowProgress(job_.Progress());
    ShowStatus(job_.Status());
    job_.View = this;
}

M_TRN::~M_TRN() {
    if (job_.View == this) {
        job_.Unload();
        job_.View = nullptr;
    }
}

// The interval is written straight into the job's own table, as the step times IntervalStepMs, so
// it outlives this window.
void M_TRN::scrollChanged(int row, int step) {
    const auto r = static_cast<std::size_t>(row);
    Tmpp[r]->setText(QString::fromStdString(IntervalText(step)));
    if (!loading_) job_.TransmitIntervals()[r] = step * IntervalStepMs;
}

// The controls are locked before the job starts: a run that ends inside Start calls RunStopped,
// and locking afterwards would leave them disabled.
void M_TRN::Start() {
    DumpType->setEnabled(false);
    StartCom->setEnabled(false);
    job_.Start(DumpType->isChecked());
}

void M_TRN::SetIntervals() {
    IntervalRowsBox->setVisible(!IntervalRowsBox->isVisible());
    adjustSize();
}

// The stop comes before the tick, since TimerTick may start the timer again and a later stop would
// cancel that.
void M_TRN::TimerTrn_Timer() {
    TimerTrn->stop();
    job_.TimerTick();
}

void M_TRN::ShowStatus(const std::string& text) { Stat->setText(Latin1(text)); }
void M_TRN::ShowProgressRange(int minimum, int maximum) { PBar->setRange(minimum, maximum); }
void M_TRN::ShowProgress(int value) { PBar->setValue(value); }
void M_TRN::StartTimer(int ms) { TimerTrn->start(ms); }
void M_TRN::StopTimer() { TimerTrn->stop(); }

void M_TRN::RunStopped() {
    StartCom->setEnabled(true);
    DumpType->setEnabled(true);
}

// While asking_ is set closeEvent ignores every close, so a close() made here would be lost;
// closeWhenAnswered_ carries it over to the end of the question.
void M_TRN::CloseTransmitWindow() {
    // A run that ends while the user is asked whether to stop it closes the
    // window once the question is answered.
    if (asking_)
        closeWhenAnswered_ = true;
    else
        close();
}

void M_TRN::closeEvent(QCloseEvent* event) {
    // Events are still handled while the question is open, so a second close can arrive; it must
    // not ask again or unload the job under the first.
    if (asking_) {
        event->ignore();
        return;
    }
    // A run still sending stops only when the user says so; what it leaves
    // unsent is named in the status line.
    const BulkTransmit::Unsent left = job_.LeftToSend();
    if (left.Count > 0) {
        asking_ = true;
        closeWhenAnswered_ = false;
        // With Count 1 only First is named; with Count 3 the text reads First "and 2 more".
        const std::string text = "Transmit is still sending: " + left.First +
                                 (left.Count == 1 ? "" : " and " + std::to_string(left.Count - 1) + " more") +
                                 " not sent yet.\nStop sending?";
        // Nothing more goes out while the question is up, so that what it
        // names is still what a stop leaves unsent.
        job_.Pause();
        const bool stop = AskConfirm(MessageText(text), true, false, this) == ConfirmOK;
        asking_ = false;
        // The run resumes and the window stays only if the user declines and the run did not ask
        // to close meanwhile. If it did, the window closes whatever the answer.
        if (!stop && !closeWhenAnswered_) {
            job_.Resume();
            event->ignore();
            return;
        }
        job_.StopRun();
    }
    // Unloading ends the run and lowers BulkTransmitOn and "Sync to Karma".
    TimerTrn->stop();
    // The timer is already stopped here, so no tick reaches an unloaded job, and View is still set
    // while Unload runs.
    job_.Unload();
    if (job_.View == this) job_.View = nullptr;
    event->accept();
}

// ---- the entry point ------------------------------------------------------------------------

void BulkWindows::Receive(int job, int bank, bool allBanks) {
    // Off-line the window would wait for ever: the user is told at once instead.
    if (midi_.BulkRx.RefuseOffLine()) return;
    // Comes before Get, as a window built there copies status, range and progress in its
    // constructor. A window that was already open gets them from the calls below.
    midi_.BulkRx.Prepare(job, bank, allBanks);
    QWidget* w = windows_.Get("M_REC");
    if (!w) return;
    if (auto* rec = qobject_cast<M_REC*>(w)) {
        rec->ShowStatus(midi_.BulkRx.Status());
        rec->ShowProgressRange(midi_.BulkRx.ProgressMinimum(), midi_.BulkRx.ProgressMaximum());
        rec->ShowProgress(midi_.BulkRx.Progress());
        midi_.BulkRx.View = rec;
    }
    // Set before showing, because Qt applies a modality change to a visible window only once it is
    // hidden and shown again.
    w->setWindowModality(Qt::ApplicationModal);
    windows_.ShowRestored("M_REC");
}

// During a run the new job and bank are dropped, and the window comes up with the run it already
// has.
void BulkWindows::Transmit(int job, int bank) {
    // A transmit still running (its window open) ends before another starts.
    if (!midi_.BulkTx.Running()) midi_.BulkTx.Prepare(job, bank);
    QWidget* w = windows_.Get("M_TRN");
    if (!w) return;
    w->setWindowModality(Qt::ApplicationModal);
    windows_.ShowRestored("M_TRN");
}

void BulkWindows::SendDatas(const std::string& mode) {
    // qobject_cast gives null for a missing window or one of another type, and then nothing is
    // sent.
    if (auto* popup = qobject_cast<RPQ*>(windows_.Get("RPQ"))) popup->SendDatas(mode);
}

}  // namespace velmoray

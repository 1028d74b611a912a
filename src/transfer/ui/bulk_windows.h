#pragma once
// The bulk transfer windows: M_REC ("Receive") and M_TRN ("Transmit"), thin
// views of the MIDI side's BulkReceive and BulkTransmit jobs, and BulkWindows,
// the BulkJobs entry point that shows them (modally) and the single drum-kit
// popup RPQ through the window registry.

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QCheckBox>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "transfer/bulk_jobs.h"
#include "transfer/bulk_receive.h"
#include "transfer/bulk_transmit.h"

namespace velmoray {

class ClickLabel;
class MidiRoad;
class WindowRegistry;

// "Receive": a progress bar, a status panel and "Start", which starts the job
// the menu chose (again from its first record when pressed again).
class M_REC : public QDialog, public ReceiveView {
    Q_OBJECT
public:
    explicit M_REC(BulkReceive& job, QWidget* parent = nullptr);
    ~M_REC() override;

    QProgressBar* PBar = nullptr;
    QLabel* Stat = nullptr;
    QPushButton* StartCom = nullptr;

    // ReceiveView.
    void ShowStatus(const std::string& text) override;
    void ShowProgressRange(int minimum, int maximum) override;
    void ShowProgress(int value) override;
    void CloseReceiveWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }  // Esc unloads the window too

private:
    BulkReceive& job_;
};

// "Transmit": progress, status, "Start", "Sync to Karma" and the interval
// rows ("Set Intervals" shows or hides them).
class M_TRN : public QDialog, public TransmitView {
    Q_OBJECT
public:
    explicit M_TRN(BulkTransmit& job, QWidget* parent = nullptr);
    ~M_TRN() override;

    QProgressBar* PBar = nullptr;
    QLabel* Stat = nullptr;
    QPushButton* StartCom = nullptr;
    QCheckBox* DumpType = nullptr;       // "Sync to Karma"
    QPushButton* Command1 = nullptr;     // "Set Intervals"
    QWidget* IntervalRowsBox = nullptr;  // the four rows
    std::array<QLabel*, 4> Label1{};
    std::array<QScrollBar*, 4> HScroll1{};
    std::array<QLabel*, 4> Tmpp{};
    std::array<ClickLabel*, 4> DefPan{};
    QTimer* TimerTrn = nullptr;

    // "Start": the job's queue is built and its first item sent.
    void Start();
    // "Set Intervals": the interval rows appear or go.
    void SetIntervals();
    // The timer's event (also callable directly).
    void TimerTrn_Timer();

    // TransmitView.
    void ShowStatus(const std::string& text) override;
    void ShowProgressRange(int minimum, int maximum) override;
    void ShowProgress(int value) override;
    void StartTimer(int ms) override;
    void StopTimer() override;
    void RunStopped() override;
    void CloseTransmitWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }  // Esc unloads the window too

private:
    void scrollChanged(int row, int step);

    BulkTransmit& job_;
    bool loading_ = false;
    bool asking_ = false;             // the question whether to stop is up
    bool closeWhenAnswered_ = false;  // the run ended meanwhile
};

// BulkJobs on the registered windows "M_REC", "M_TRN" and "RPQ".
class BulkWindows : public BulkJobs {
public:
    BulkWindows(WindowRegistry& windows, MidiRoad& midi) : windows_(windows), midi_(midi) {}
    void Receive(int job, int bank = 0, bool allBanks = false) override;
    void Transmit(int job, int bank = 0) override;
    void SendDatas(const std::string& mode) override;

private:
    WindowRegistry& windows_;
    MidiRoad& midi_;
};

}  // namespace velmoray

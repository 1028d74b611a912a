#pragma once
// CntCnt, "Karma Continuous Controls": fourteen fixed controller sliders and a
// pan slider played on the play channel; it stays above the other windows.

#include <QWidget>
#include <map>

class QComboBox;
class QLabel;
class QSlider;

namespace velmoray {

struct AppState;
class MIDI_Transmit;
class StatusSink;

class CntCnt : public QWidget {
    Q_OBJECT
public:
    // `mainStatus`: the main window's status labels (StatA shows each message sent).
    CntCnt(AppState& state, MIDI_Transmit* transmit, StatusSink* mainStatus, QWidget* parent = nullptr);

    QComboBox* chan = nullptr;           // "Chn. 1".."Chn. 16"
    std::map<int, QSlider*> TPh;         // by controller number, left to right as listed
    QSlider* TPs10 = nullptr;            // TPs(10): pan, rests at 64
    std::map<int, QLabel*> TPv;          // value labels by controller (10 for the pan)
    QLabel* StatA = nullptr;             // the window's own hint label

    // The controllers of the vertical sliders, left to right.
    static const std::vector<int>& Controllers();
    // The pan label: "L" & (64 - v), "CNT" at 64, "R" & (v - 64).
    static QString PanLabel(int value);

protected:
    void changeEvent(QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void send(int controller, int value);

    AppState& state_;
    MIDI_Transmit* transmit_;
    StatusSink* mainStatus_;
};

}  // namespace velmoray

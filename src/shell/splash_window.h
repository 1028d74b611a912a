#pragma once
// The splash window shown while start-up finishes: every 200 ms one stage runs,
// and at tick 8 the main window takes over.

#include <QTimer>
#include <QWidget>
#include <functional>

class QLabel;

namespace velmoray {

class intr : public QWidget {
    Q_OBJECT
public:
    // `stage(tick)` runs at every tick (1..8); after tick 8 the timer stops and
    // the window closes itself.
    explicit intr(std::function<void(int)> stage, QWidget* parent = nullptr);

    QTimer* Timer3 = nullptr;
    QLabel* VersionLabel = nullptr;
    QLabel* NoticeLabel = nullptr;
    QLabel* ModelLabel = nullptr;
    int StartTick = 0;

    static QString VersionText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    std::function<void(int)> stage_;
};

}  // namespace velmoray

/*
 * Shows a fixed-size start-up window and drives the start-up stages from a timer. The constructor
 * lays out the labels, centres the window and starts the timer; tick then hands the stage callback
 * the numbers 1 to 8 in turn and closes the window after the last. The background is painted by
 * hand in paintEvent.
 */
#include "shell/splash_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "core/model.h"
#include "version.h"

namespace velmoray {

intr::intr(std::function<void(int)> stage, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), stage_(std::move(stage)) {
    setObjectName("intr");
    setFixedSize(480, 280);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    VersionLabel = new QLabel(VersionText(), this);
    VersionLabel->setObjectName("VersionLabel");
    NoticeLabel = new QLabel(VELMORAY_NOTICE, this);
    NoticeLabel->setObjectName("NoticeLabel");
    ModelLabel = new QLabel(ModelName, this);
    ModelLabel->setObjectName("ModelLabel");
    // Kept out of the layout below and hidden.
    ModelLabel->hide();
    for (QLabel* l : {VersionLabel, NoticeLabel}) {
        l->setStyleSheet("color: #f0e6d0;");
        l->setAlignment(Qt::AlignRight);
        layout->addWidget(l);
    }
    // Without a primary screen the window keeps its default position. On a 1920 by 1080 screen at
    // the origin its corner lands at 720, 400.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    Timer3 = new QTimer(this);
    Timer3->setObjectName("Timer3");
    Timer3->setInterval(200);
    connect(Timer3, &QTimer::timeout, this, &intr::tick);
    Timer3->start();
}

QString intr::VersionText() {
    return QString("Version %1.%2.%3").arg(VELMORAY_VERSION_MAJOR).arg(VELMORAY_VERSION_MINOR).arg(VELMORAY_VERSION_PATCH);
}

void intr::tick() {
    // One stage at a time: a stage may show a message box, whose own event loop
    // must not run the next stages (or close this window) underneath it.
    Timer3->stop();
    ++StartTick;
    if (stage_) stage_(StartTick);
    // The timer restarts only after the stage returns, so the 200 ms count from its end.
    if (StartTick >= 8)
        close();
    else
        Timer3->start();
}

void intr::paintEvent(QPaintEvent*) {
    // Our own picture: a dark panel with a keyboard along the bottom.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(34, 24, 48));
    sky.setColorAt(1, QColor(88, 40, 60));
    p.fillRect(rect(), sky);
    p.setPen(QColor(240, 200, 120));
    QFont title = font();
    title.setPointSize(30);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(0, 40, width(), 60), Qt::AlignCenter, "Velmoray");
    QFont sub = font();
    sub.setPointSize(11);
    p.setFont(sub);
    p.drawText(QRect(0, 96, width(), 24), Qt::AlignCenter, "Sound editor and librarian for the KARMA");
    // At 480 pixels a key is 20 wide; the white ones are drawn 18 wide to leave gaps.
    const int keys = 24, top = 140, keyW = width() / keys;
    for (int k = 0; k < keys; ++k) p.fillRect(k * keyW + 1, top, keyW - 2, 60, QColor(245, 240, 230));
    for (int k = 0; k < keys; ++k) {
        const int n = k % 7;
        // Keys 2 and 6 of each group of seven have no black key to their right. The black keys are
        // drawn last to lie over the white ones; the first covers x 13 to 25, across the joint at
        // 20.
        if (n == 2 || n == 6) continue;
        p.fillRect(k * keyW + keyW * 2 / 3, top, keyW * 2 / 3, 36, QColor(20, 16, 24));
    }
}

}  // namespace velmoray

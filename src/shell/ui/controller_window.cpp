/*
 * Turns slider movements into control change messages on the play channel and echoes them on the
 * main window's status line. One table of rows yields both the vertical sliders and the public
 * list of controllers, so the two keep the same order. A changed slider runs send, which reads the
 * channel from the shared AppState at that moment, and then updates its value label. The channel's
 * home is AppState: the combo box writes it when the user picks an entry and is set from it again
 * on activation and key release.
 */
#include "shell/ui/controller_window.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <vector>

#include "core/app_state.h"
#include "midi/midi_transmit.h"
#include "midi/receive_road.h"

namespace velmoray {

namespace {

struct SliderRow {
    int controller;
    const char* tag;    // shown when pointed at
    const char* label;  // above the slider
};

const std::vector<SliderRow>& Rows() {
    // The order of the rows is the order of the columns on screen. Controller numbers must stay
    // unique, since they are the keys of TPh and TPv.
    static const std::vector<SliderRow> rows = {
        {7, "Volume", "VOL"},          {73, "Attack", "ATK"},          {70, "Sustain", "SUS"},
        {75, "Decay", "DEC"},          {72, "Release", "REL"},         {71, "Resonance", "RES"},
        {74, "LPF Cutoff", "LPF"},     {2, "32", "CUT"},               {79, "Filter EG", "FEG"},
        {76, "Pitch LFO1 Speed", "Spd"}, {77, "Pitch LFO1 Depth", "Dep"}, {78, "Pitch LFO1 Delay", "Dly"},
        {91, "Send C", " S-C"},        {93, "Send D", " S-D"},
    };
    return rows;
}

constexpr int PanController = 10;

}  // namespace

const std::vector<int>& CntCnt::Controllers() {
    static const std::vector<int> list = [] {
        std::vector<int> l;
        for (const SliderRow& r : Rows()) l.push_back(r.controller);
        return l;
    }();
    return list;
}

// 0 gives "L64", 63 gives "L1", 65 gives "R1" and 127 gives "R63", so the left side reaches one
// step further than the right.
QString CntCnt::PanLabel(int value) {
    if (value < 64) return QString("L%1").arg(64 - value);
    if (value == 64) return "CNT";
    return QString("R%1").arg(value - 64);
}

CntCnt::CntCnt(AppState& state, MIDI_Transmit* transmit, StatusSink* mainStatus, QWidget* parent)
    : QWidget(parent), state_(state), transmit_(transmit), mainStatus_(mainStatus) {
    setObjectName("CntCnt");
    setWindowTitle("Karma Continuous Controls");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // Showing the window does not take the focus from the one being worked in.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Closing destroys the object, so it has to be created with new, and a plain pointer kept to
    // it is invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0x2a, 0x30, 0x38));
    look.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    setPalette(look);

    chan = new QComboBox(this);
    chan->setObjectName("chan");
    for (int c = 1; c <= 16; ++c) chan->addItem(QString("Chn. %1").arg(c));
    // PlayChannel counts from 0, so 0 selects "Chn. 1" and 15 "Chn. 16"; the mask keeps the index
    // inside the list.
    chan->setCurrentIndex(state_.PlayChannel & 0x0F);
    // activated fires only for a choice by the user. The setCurrentIndex calls elsewhere in this
    // class therefore do not write the channel back.
    connect(chan, &QComboBox::activated, this, [this](int c) { state_.PlayChannel = c & 0x0F; });

    auto* grid = new QGridLayout;
    int column = 0;
    for (const SliderRow& row : Rows()) {
        auto* caption = new QLabel(row.label, this);
        auto* slider = new QSlider(Qt::Vertical, this);
        slider->setObjectName(QString("TPh_%1").arg(row.controller));
        slider->setRange(0, 127);
        slider->setValue(0);
        slider->setMinimumHeight(120);
        slider->setProperty("Tag", QString(row.tag));
        slider->installEventFilter(this);
        auto* value = new QLabel("0", this);
        value->setObjectName(QString("TPv_%1").arg(row.controller));
        value->setAlignment(Qt::AlignCenter);
        // Wide enough for the longest value, so the columns do not shift as the numbers change.
        value->setMinimumWidth(QFontMetrics(value->font()).horizontalAdvance("127") + 4);
        grid->addWidget(caption, 0, column, Qt::AlignHCenter);
        grid->addWidget(slider, 1, column, Qt::AlignHCenter);
        grid->addWidget(value, 2, column, Qt::AlignHCenter);
        TPh[row.controller] = slider;
        TPv[row.controller] = value;
        const int cc = row.controller;
        connect(slider, &QSlider::valueChanged, this, [this, cc](int v) {
            send(cc, v);
            TPv[cc]->setText(QString::number(v));
        });
        connect(slider, &QSlider::sliderReleased, this, [this] { StatA->clear(); });
        ++column;
    }

    auto* panCaption = new QLabel("PAN", this);
    TPs10 = new QSlider(Qt::Horizontal, this);
    TPs10->setObjectName("TPs_10");
    TPs10->setRange(0, 127);
    // Set before valueChanged is connected below, so that building the window sends no pan
    // message.
    TPs10->setValue(64);
    TPs10->installEventFilter(this);
    auto* panValue = new QLabel("CNT", this);
    panValue->setObjectName("TPv_10");
    panValue->setMinimumWidth(QFontMetrics(panValue->font()).horizontalAdvance("R63") + 6);
    TPv[PanController] = panValue;
    connect(TPs10, &QSlider::valueChanged, this, [this](int v) {
        send(PanController, v);
        TPv[PanController]->setText(PanLabel(v));
    });

    StatA = new QLabel(this);
    StatA->setObjectName("StatA");

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chan);
    bottom->addWidget(panCaption);
    bottom->addWidget(TPs10, 1);
    bottom->addWidget(panValue);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(bottom);
    all->addWidget(StatA);
}

// On channel index 2, controller 7 with value 100 goes out as status 0xB2 and is echoed as " B2,
// 7, 64", all in hexadecimal. The transmitter and the status sink are each optional, so without a
// transmitter the echo still appears.
void CntCnt::send(int controller, int value) {
    const int status = 0xB0 + (state_.PlayChannel & 0x0F);
    if (transmit_) transmit_->SendShortMsg(status, controller, value);
    if (mainStatus_)
        mainStatus_->EchoStatA(QString(" %1, %2, %3")
                                  .arg(QString::number(status, 16).toUpper(), QString::number(controller, 16).toUpper(),
                                       QString::number(value, 16).toUpper())
                                  .toStdString());
}

void CntCnt::changeEvent(QEvent* event) {
    // The channel may have been changed elsewhere while another window was active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) chan->setCurrentIndex(state_.PlayChannel & 0x0F);
    QWidget::changeEvent(event);
}

void CntCnt::keyReleaseEvent(QKeyEvent* event) {
    chan->setCurrentIndex(state_.PlayChannel & 0x0F);
    QWidget::keyReleaseEvent(event);
}

// Only watches: each event goes on to the base class, so the sliders keep working normally.
// Pointing at a vertical slider or moving over it shows its tag, while the pan slider clears the
// hint.
bool CntCnt::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (watched == TPs10) {
        if (t == QEvent::Enter || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) StatA->clear();
    } else if (auto* slider = qobject_cast<QSlider*>(watched)) {
        if (t == QEvent::Enter || t == QEvent::MouseMove) StatA->setText(slider->property("Tag").toString());
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmoray

/*
 * Builds the joystick window and turns its mouse pad, sliders and PC joystick into MIDI messages
 * on the play channel. The pad only draws itself and reports the mouse; the window computes the
 * values from those signals and from the joystick events that a 20 ms timer fetches. Both paths
 * keep the last horizontal and vertical value in h_ and v_ and send through controller(), while
 * the pitch bend and aftertouch sliders send their own messages. Without a Transmit link the
 * window still works on screen but sends nothing.
 */
#include "shell/ui/joystick_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/app_state.h"
#include "midi/midi_transmit.h"
#include "widgets/controls.h"
#include "widgets/settings.h"

namespace velmoray {

// ---- JoyPad ------------------------------------------------------------------------

JoyPad::JoyPad(QWidget* parent) : QWidget(parent) {
    // One pixel more than Span, so that coordinates 0 to 130 all lie on the pad and the last grid
    // line, at 130, is still visible.
    setFixedSize(Span + 1, Span + 1);
    setCursor(Qt::CrossCursor);
    setMouseTracking(false);
    setToolTip("Left button: LM controller, right button: RM controller, both: both");
}

void JoyPad::ShowLineH(int y) {
    lineH_ = y;
    update();
}

void JoyPad::ShowLineV(int x) {
    lineV_ = x;
    update();
}

void JoyPad::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x18, 0x22, 0x30));
    p.setPen(QColor(0x33, 0x44, 0x5a));
    // Span is 5 * 26, so the lines fall at 0, 26, 52, 78, 104 and 130 and close the grid exactly
    // at the edge.
    for (int k = 0; k <= Span; k += 26) {
        p.drawLine(k, 0, k, Span);
        p.drawLine(0, k, Span, k);
    }
    p.setPen(QPen(QColor(0xff, 0xc0, 0x30), 1));
    if (lineH_ >= 0) p.drawLine(0, lineH_, Span, lineH_);
    if (lineV_ >= 0) p.drawLine(lineV_, 0, lineV_, Span);
    p.setPen(QColor(0x70, 0x80, 0x90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Other buttons are masked out, so a drag with the middle button alone emits nothing. Qt keeps
// sending moves to the pad while a button is held, even outside it, so positions can be negative
// or beyond Span; padMoved() drops those.
void JoyPad::mouseMoveEvent(QMouseEvent* event) {
    const Qt::MouseButtons held = event->buttons() & (Qt::LeftButton | Qt::RightButton);
    if (held) emit moved(event->position().x(), event->position().y(), held);
}

// button() is the one that just went up, not those still held, so letting go of one of two buttons
// resets only that button's axis.
void JoyPad::mouseReleaseEvent(QMouseEvent* event) { emit released(event->button()); }

// ---- jsk ---------------------------------------------------------------------------

namespace {

QString Pair(int h, int v) { return QString("%1/%2").arg(h).arg(v); }

// The range is that of a MIDI data byte. The value is set before the constructor connects the
// slider, so building the window sends no message.
QSlider* MakeVertical(QWidget* parent, const char* name, const QString& tip, int value) {
    auto* s = new QSlider(Qt::Vertical, parent);
    s->setObjectName(name);
    s->setRange(0, 127);
    s->setValue(value);
    s->setToolTip(tip);
    s->setMinimumHeight(110);
    return s;
}

}  // namespace

// Widgets are created and filled first and connected last, so the starting values reach neither
// the instrument nor the settings.
jsk::jsk(AppState& state, JoystickLinks links, QWidget* parent) : QWidget(parent), state_(state), links_(std::move(links)) {
    setObjectName("jsk");
    setWindowTitle("Joystick Controls");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Closing deletes the window, so a pointer kept to it is invalid afterwards. The Exit button
    // only hides it, which leaves its values, and the poll timer if it runs, as they are.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0x2a, 0x30, 0x38));
    look.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    setPalette(look);

    Picture1 = new JoyPad(this);
    Picture1->setObjectName("Picture1");
    conv = new ClickLabel({}, this);
    conv->setObjectName("conv");
    conv->setToolTip("Left Mouse Button Assignment");
    conh = new ClickLabel({}, this);
    conh->setObjectName("conh");
    conh->setToolTip("Right Mouse Button Assignment");
    for (ClickLabel* panel : {conv, conh}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setMinimumWidth(150);
    }
    // One list serves both assignments. It is in no layout and stays hidden until assign() lays it
    // over the panel that was clicked.
    con = new QComboBox(this);
    con->setObjectName("con");
    con->hide();
    chan = new QComboBox(this);
    chan->setObjectName("chan");
    chan->setToolTip("Current Transmiting Channel");
    for (int c = 1; c <= 16; ++c) chan->addItem(QString("Channel %1").arg(c));
    chan->installEventFilter(this);
    coma = new QPushButton(this);
    coma->setObjectName("coma");
    coma->setToolTip("ON - resets CC value to 0 upon the button release");
    coma->installEventFilter(this);
    cex = new QPushButton("Exit", this);
    cex->setObjectName("cex");
    Check1 = new QCheckBox("Enable PC Joystick", this);
    Check1->setObjectName("Check1");
    Check1->setToolTip("Enables PC or Flight Joystick-Depress PC Jk Button and Move");
    Check1->installEventFilter(this);

    vsaa = {MakeVertical(this, "vsaa_0", "Change Value of  LM controller set ", 0)};
    vsbb = {MakeVertical(this, "vsbb_0", "Change Value of RM controller set ", 0)};
    sva = {new ClickLabel("0", this)};
    sva[0]->setObjectName("sva_0");
    svb = {new ClickLabel("0", this)};
    svb[0]->setObjectName("svb_0");
    vsph = MakeVertical(this, "vsph", "Pitch Bend Control", 64);
    vsaf = MakeVertical(this, "vsaf", "After Touch Control", 0);
    um = new QProgressBar(this);
    um->setObjectName("um");
    um->setOrientation(Qt::Vertical);
    um->setRange(0, 127);
    um->setValue(0);
    um->setTextVisible(false);
    um->setFixedWidth(10);
    um->setToolTip("Extra keyboard controller");
    StatA = new QLabel(this);
    StatA->setObjectName("StatA");
    StatB = new QLabel(this);
    StatB->setObjectName("StatB");

    // Pad and status on the left, assignments and switches in the middle, the
    // sliders on the right.
    auto* left = new QVBoxLayout;
    left->addWidget(Picture1);
    left->addWidget(StatA);
    left->addWidget(StatB);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{conv, conh, chan, coma, Check1, cex}) middle->addWidget(w);
    middle->addStretch();
    auto* sliders = new QGridLayout;
    // The order here gives the grid columns: the value labels placed below at columns 0 and 1 rely
    // on LM and RM coming first, and the level bar takes column 4, after the four sliders.
    const std::vector<std::pair<QWidget*, QString>> columns = {
        {vsaa[0], "LM"}, {vsbb[0], "RM"}, {vsph, "PB"}, {vsaf, "AT"}};
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        auto* caption = new QLabel(columns[c].second, this);
        sliders->addWidget(caption, 0, c, Qt::AlignHCenter);
        sliders->addWidget(columns[c].first, 1, c, Qt::AlignHCenter);
    }
    sliders->addWidget(sva[0], 2, 0, Qt::AlignHCenter);
    sliders->addWidget(svb[0], 2, 1, Qt::AlignHCenter);
    sliders->addWidget(um, 1, 4);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left);
    all->addLayout(middle);
    all->addLayout(sliders);

    // The controller names and the two assignments.
    names_ = LoadJoyControllerNames(state_.DataDir, links_.Write);
    filling_ = true;
    for (const std::string& name : names_) con->addItem(Latin1(name));
    filling_ = false;
    showAssignments();
    coma->setText(autoResetOff() ? "JS Auto R Off" : "JS Auto Reset");
    // PlayChannel counts from 0, as the list index does: 0 selects "Channel 1" and 15 "Channel
    // 16". The mask keeps the index within the 16 entries.
    chan->setCurrentIndex(state_.PlayChannel & 0x0F);
    Picture1->HideLineH();
    Picture1->HideLineV();

    joystick_ = links_.OpenJoystick ? links_.OpenJoystick() : OpenPcJoystick();
    // Without a device the box cannot be ticked by the user, so the timer is not started for
    // nothing.
    Check1->setEnabled(joystick_ && joystick_->Present());
    if (joystick_) axes_ = joystick_->Axes();
    poll_ = new QTimer(this);
    poll_->setInterval(20);
    connect(poll_, &QTimer::timeout, this, &jsk::PollJoystick);

    connect(Picture1, &JoyPad::moved, this, &jsk::padMoved);
    connect(Picture1, &JoyPad::released, this, &jsk::padReleased);
    connect(conv, &ClickLabel::clicked, this, [this] { assign(true); });
    connect(conh, &ClickLabel::clicked, this, [this] { assign(false); });
    // activated comes only from a choice by the user, not from setCurrentIndex(). Entry k stands
    // for controller k, so the index is stored as it is; sorting or filtering the list would break
    // this.
    connect(con, &QComboBox::activated, this, [this](int k) {
        if (filling_ || !links_.Config) return;
        (assigningLeft_ ? links_.Config->JoyLeftCC : links_.Config->JoyRightCC) = k;
        showAssignments();
        con->hide();
    });
    connect(chan, &QComboBox::activated, this, [this](int c) { state_.PlayChannel = c & 0x0F; });
    connect(coma, &QPushButton::clicked, this, &jsk::toggleAutoReset);
    connect(cex, &QPushButton::clicked, this, &QWidget::hide);
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) {
        if (on && joystick_) {
            // Read again at each switching on, so that PcJoystickPad() scales with the device's
            // present range.
            axes_ = joystick_->Axes();
            poll_->start();
        } else {
            poll_->stop();
        }
    });
    // valueChanged also fires when code moves the slider, so whoever sets it without wanting a
    // message must block its signals.
    connect(vsaa[0], &QSlider::valueChanged, this, [this](int v) {
        controller(leftCC(), v);
        sva[0]->setText(QString::number(v));
    });
    connect(vsbb[0], &QSlider::valueChanged, this, [this](int v) {
        controller(rightCC(), v);
        svb[0]->setText(QString::number(v));
    });
    // The 0 is sent here and the slider then follows silently. Leaving it to the slider would send
    // nothing when it already stands at 0, and without the blocker a slider at another value would
    // send the 0 twice.
    connect(sva[0], &ClickLabel::clicked, this, [this] {
        controller(leftCC(), 0);
        sva[0]->setText("0");
        const QSignalBlocker quiet(vsaa[0]);
        vsaa[0]->setValue(0);
    });
    connect(svb[0], &ClickLabel::clicked, this, [this] {
        controller(rightCC(), 0);
        svb[0]->setText("0");
        const QSignalBlocker quiet(vsbb[0]);
        vsbb[0]->setValue(0);
    });
    // A pitch bend message carries the low seven bits first, then the high seven. The slider sets
    // only the high part: 64 gives 64 * 128 = 8192, the centre, and 127 gives 16256.
    connect(vsph, &QSlider::valueChanged, this, [this](int v) {
        if (links_.Transmit) links_.Transmit->SendShortMsg(0xE0 + (state_.PlayChannel & 0x0F), 0, v);
        StatA->setText(QString::number(v));
    });
    // The bend springs back to the centre when the mouse lets go, whatever the auto reset setting
    // says. Moving the slider by keys emits no sliderReleased, so such a bend stays.
    connect(vsph, &QSlider::sliderReleased, this, [this] {
        if (links_.Transmit) links_.Transmit->SendShortMsg(0xE0 + (state_.PlayChannel & 0x0F), 0, 64);
        const QSignalBlocker quiet(vsph);
        vsph->setValue(64);
        StatA->clear();
        StatB->clear();
    });
    // Channel pressure has a single data byte, so the value goes first and the last argument is
    // just 0.
    connect(vsaf, &QSlider::valueChanged, this, [this](int v) {
        if (links_.Transmit) links_.Transmit->SendShortMsg(0xD0 + (state_.PlayChannel & 0x0F), v, 0);
        StatA->setText(QString::number(v));
    });
    connect(vsaf, &QSlider::sliderReleased, this, [this] {
        if (links_.Transmit) links_.Transmit->SendShortMsg(0xD0 + (state_.PlayChannel & 0x0F), 0, 0);
        const QSignalBlocker quiet(vsaf);
        vsaf->setValue(0);
        StatA->clear();
        StatB->clear();
    });
}

jsk::~jsk() { open_ = false; }

int jsk::leftCC() const { return links_.Config ? links_.Config->JoyLeftCC : 0; }
int jsk::rightCC() const { return links_.Config ? links_.Config->JoyRightCC : 0; }
// Only the value 1 switches the reset off; any other value, or having no settings at all, leaves
// it on.
bool jsk::autoResetOff() const { return links_.Config && links_.Config->JoyAutoResetOff == 1; }

// Channel and controller number are looked up for each message, so a new choice applies from the
// next one. Nothing is sent to bring the former channel or controller back to 0.
void jsk::controller(int cc, int value) {
    if (links_.Transmit) links_.Transmit->SendShortMsg(0xB0 + (state_.PlayChannel & 0x0F), cc, value);
}

// A number with no entry in names_ is shown in digits: with 100 names, controller 120 reads " LM:
// 120".
void jsk::showAssignments() {
    const auto name = [this](int cc) {
        return cc >= 0 && cc < static_cast<int>(names_.size()) ? Latin1(names_[static_cast<size_t>(cc)])
                                                               : QString::number(cc);
    };
    conv->setText(" LM: " + name(leftCC()));
    conh->setText(" RM: " + name(rightCC()));
}

// assigningLeft_ must be set before the list is shown, since the handler of the choice reads it to
// know which assignment to store.
void jsk::assign(bool left) {
    assigningLeft_ = left;
    QWidget* panel = left ? conv : conh;
    con->setGeometry(panel->geometry());
    filling_ = true;
    con->setCurrentIndex(left ? leftCC() : rightCC());
    filling_ = false;
    con->show();
    con->raise();
}

// The caption itself is the state that is switched, so its two texts must stay the same here and
// in the constructor.
void jsk::toggleAutoReset() {
    if (!links_.Config) return;
    const bool wasOn = coma->text() == "JS Auto Reset";
    links_.Config->JoyAutoResetOff = wasOn ? 1 : 0;
    coma->setText(wasOn ? "JS Auto R Off" : "JS Auto Reset");
}

// Left drives the vertical value and right the horizontal one. Only positions strictly between 0
// and 127 count, so the pad's outermost pixels give nothing. The vertical value is turned over
// because y grows downwards: with both buttons held at x 40, y 27, h_ becomes 40 and v_ 127 - 27 =
// 100, the status reads "40/100", and the right controller gets 40, the left one 100.
void jsk::padMoved(double x, double y, Qt::MouseButtons held) {
    if (!(x > 0 && x < 127 && y > 0 && y < 127)) return;
    const bool leftHeld = held & Qt::LeftButton, rightHeld = held & Qt::RightButton;
    const int px = static_cast<int>(std::nearbyint(x)), py = static_cast<int>(std::nearbyint(y));
    if (leftHeld && rightHeld) {
        h_ = px;
        v_ = static_cast<int>(std::nearbyint(127 - y));
        Picture1->ShowLineH(py);
        Picture1->ShowLineV(px);
        StatA->setText(Pair(h_, v_));
        controller(rightCC(), h_);
        controller(leftCC(), v_);
    } else if (leftHeld) {
        v_ = static_cast<int>(std::nearbyint(127 - y));
        Picture1->ShowLineH(py);
        StatA->setText(Pair(h_, v_));
        controller(leftCC(), v_);
    } else if (rightHeld) {
        h_ = px;
        Picture1->ShowLineV(px);
        StatA->setText(Pair(h_, v_));
        controller(rightCC(), h_);
    }
}

// With the reset off, values and marker lines stay where the drag left them. Otherwise only the
// released button's axis goes to 0: from 40/100, releasing left shows "40/0" and sends 0 to the
// left controller.
void jsk::padReleased(Qt::MouseButton button) {
    if (autoResetOff()) return;
    StatA->setText("0/0");
    if (button == Qt::LeftButton) {
        v_ = 0;
        Picture1->HideLineH();
        StatA->setText(Pair(h_, 0));
        controller(leftCC(), 0);
    } else if (button == Qt::RightButton) {
        h_ = 0;
        Picture1->HideLineV();
        controller(rightCC(), 0);
        StatA->setText(Pair(0, v_));
    }
}

void jsk::PollJoystick() {
    // Checked here too, because the method is public and can be called without the timer.
    if (!joystick_ || !Check1->isChecked()) return;
    for (const JoystickDevice::Event& e : joystick_->Poll()) {
        switch (e.kind) {
            case JoystickDevice::Event::Press: joystickButton(e.button, true); break;
            case JoystickDevice::Event::Release: joystickButton(e.button, false); break;
            case JoystickDevice::Event::Move: joystickMoved(e.x, e.y); break;
        }
    }
}

// One button counts at a time, the last one pressed; 0 stands for none.
void jsk::joystickButton(int button, bool down) {
    if (down) {
        joyButton_ = button;
        return;
    }
    joyButton_ = 0;
    if (autoResetOff()) return;
    resetBoth();
}

void jsk::resetBoth() {
    sva[0]->setText("0");
    svb[0]->setText("0");
    {
        // Blocked so that the sliders do not send their own zeros; each controller gets exactly
        // one, from the calls at the end.
        const QSignalBlocker quietA(vsaa[0]), quietB(vsbb[0]);
        vsaa[0]->setValue(0);
        vsbb[0]->setValue(0);
    }
    StatA->setText("0/0");
    Picture1->HideLineH();
    Picture1->HideLineV();
    controller(rightCC(), 0);
    controller(leftCC(), 0);
}

// An axis without a value keeps its former one: both lines and the status are redrawn from h_ and
// v_, but only an axis with a new value is sent. The horizontal line stands at 127 - v_, the
// reverse of padMoved(): 100 is drawn at y 27.
void jsk::joystickMoved(int x, int y) {
    const JoyPadValues pad = PcJoystickPad(x, y, joyButton_, axes_);
    if (!pad.any()) return;
    if (pad.h) h_ = *pad.h;
    if (pad.v) v_ = *pad.v;
    Picture1->ShowLineV(h_);
    Picture1->ShowLineH(127 - v_);
    StatA->setText(Pair(h_, v_));
    if (pad.h) controller(rightCC(), h_);
    if (pad.v) controller(leftCC(), v_);
}

// QProgressBar ignores a value outside its range, so without the clamp the bar would keep its old
// level.
void jsk::ShowLevel(int value) { um->setValue(std::clamp(value, 0, 127)); }

void jsk::changeEvent(QEvent* event) {
    // The play channel may have changed while another window was active. Setting the index emits
    // no activated, so nothing is written back to PlayChannel.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) chan->setCurrentIndex(state_.PlayChannel & 0x0F);
    QWidget::changeEvent(event);
}

void jsk::keyReleaseEvent(QKeyEvent* event) {
    // The piano keys may have changed the play channel.
    chan->setCurrentIndex(state_.PlayChannel & 0x0F);
    QWidget::keyReleaseEvent(event);
}

void jsk::closeEvent(QCloseEvent* event) {
    // Deletion after a close is deferred, so the flag is cleared here for JoystickOpen() to be
    // false at once; the destructor covers a window deleted without being closed.
    open_ = false;
    poll_->stop();
    QWidget::closeEvent(event);
}

// Only the hint text changes here; the event is passed on, so the watched controls keep working as
// usual.
bool jsk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chan && event->type() == QEvent::MouseButtonPress) {
        StatB->setText("Current Transmiting Channel Change");
    } else if (watched == coma && (event->type() == QEvent::Enter || event->type() == QEvent::Leave ||
                                   event->type() == QEvent::MouseButtonPress)) {
        StatB->clear();
    } else if (watched == Check1 && event->type() == QEvent::MouseButtonRelease) {
        StatB->clear();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace velmoray

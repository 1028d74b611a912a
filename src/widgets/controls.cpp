/*
 * Supplies small widgets and helpers for the editor's windows: Latin-1 conversion, painted lamps
 * and signs, clickable labels, parameter sliders, value menus and a wheel filter. The sliders keep
 * the main rule: a value set by the program comes in through ShowValue and must not be sent out
 * again, while one moved by the user goes through onChanged and send to the callback. showing_,
 * pending_ and Tag carry that distinction from call to call. PictureSwitch builds on ClickLabel's
 * signals, and the painted pictures are fetched through SharedPicture under keys that name their
 * look.
 */
#include "widgets/controls.h"

#include "widgets/shell_pictures.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QWheelEvent>
#include <algorithm>

#include "core/app_state.h"
#include "core/formatters.h"
#include "widgets/shell_pictures.h"

namespace velmoray {

QString Latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString ShownName(const std::string& name) { return Latin1(PrintableText(name)); }

// Exact for characters up to U+00FF; others have no Latin-1 byte and do not survive the trip.
std::string FromLatin1(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// --- Pictures -------------------------------------------------------------------

namespace {

QColor LitColour(LedColour colour) {
    switch (colour) {
        case LedColour::Green: return QColor(0x30, 0xe0, 0x40);
        case LedColour::Red: return QColor(0xff, 0x30, 0x20);
        case LedColour::Yellow: return QColor(0xff, 0xe0, 0x20);
        case LedColour::Magenta: return QColor(0xf0, 0x30, 0xf0);
    }
    return Qt::white;
}

QPixmap PaintLed(QColor lit, bool on, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor body = on ? lit : lit.darker(420);
    QRadialGradient shine(size * 0.38, size * 0.34, size * 0.6);
    shine.setColorAt(0, on ? body.lighter(170) : body.lighter(130));
    shine.setColorAt(1, body);
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    return picture;
}

QPixmap PaintSign(int sign, int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    painter.setBrush(QColor(0x38, 0x38, 0x38));
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), 2, 2);
    const qreal c = size / 2.0;
    const qreal arm = size * 0.3;
    const QColor ink = sign < 0 ? QColor(0xff, 0x70, 0x40) : sign > 0 ? QColor(0x50, 0xe8, 0x60) : QColor(0xa0, 0xa0, 0xa0);
    // The stroke grows with the size but does not fall under 1.5: size 14 gives 2, size 7 gives
    // 1.5.
    painter.setPen(QPen(ink, std::max(1.5, size / 7.0), Qt::SolidLine, Qt::RoundCap));
    if (sign == 0) {
        painter.setBrush(ink);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(c, c), size * 0.12, size * 0.12);
        return picture;
    }
    painter.drawLine(QPointF(c - arm, c), QPointF(c + arm, c));
    if (sign > 0) painter.drawLine(QPointF(c, c - arm), QPointF(c, c + arm));
    return picture;
}

}  // namespace

// The order is minus, dot, plus, so the picture for a sign stands at index sign + 1.
std::vector<QPixmap> SignPics(int size) {
    std::vector<QPixmap> pictures;
    for (int sign = -1; sign <= 1; ++sign)
        pictures.push_back(SharedPicture(QString("sign/%1/%2").arg(sign).arg(size), [=] { return PaintSign(sign, size); }));
    return pictures;
}

LedPair LedPics(LedColour colour, int size) {
    const QColor lit = LitColour(colour);
    const auto led = [&](bool on) {
        // The key holds colour, size and state, everything PaintLed depends on; leaving one out
        // would give two looks the same key.
        return SharedPicture(QString("led/%1/%2/%3").arg(lit.rgb()).arg(size).arg(on), [&] { return PaintLed(lit, on, size); });
    };
    return LedPair{led(false), led(true)};
}

// --- ClickLabel -------------------------------------------------------------------

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->button());
    QLabel::mousePressEvent(event);
}

// released comes for each button wherever the pointer is, and before clicked, so a listener can
// end a press even when the user drags off the label.
void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->button());
    // A click counts only when the button comes up over the label.
    if (rect().contains(event->position().toPoint())) {
        if (event->button() == Qt::LeftButton) emit clicked();
        if (event->button() == Qt::RightButton) emit rightClicked();
    }
    QLabel::mouseReleaseEvent(event);
}

// Qt delivers this in place of the second press, so a left double click over the label gives
// clicked, doubleClicked, clicked: a clicked handler runs twice.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit doubleClicked();
    QLabel::mouseDoubleClickEvent(event);
}

// --- PictureSwitch -------------------------------------------------------------------

PictureSwitch::PictureSwitch(std::vector<QPixmap> pictures, QWidget* parent) : ClickLabel({}, parent) {
    setFrameShape(QFrame::NoFrame);
    setLineWidth(1);
    SetPictures(std::move(pictures));
}

PictureSwitch::PictureSwitch(const LedPair& pair, QWidget* parent)
    : PictureSwitch(std::vector<QPixmap>{pair.off, pair.on}, parent) {}

// Keeps the index shown, clamped to the new set: index 4 becomes 1 when two pictures are given.
void PictureSwitch::SetPictures(std::vector<QPixmap> pictures) {
    pictures_ = std::move(pictures);
    Show(shown_);
}

void PictureSwitch::Show(int index) {
    if (pictures_.empty()) {
        // Without pictures the index is kept as given, to be clamped once SetPictures brings some.
        shown_ = index;
        return;
    }
    shown_ = std::clamp(index, 0, static_cast<int>(pictures_.size()) - 1);
    setPixmap(pictures_[static_cast<size_t>(shown_)]);
}

void PictureSwitch::mousePressEvent(QMouseEvent* event) {
    setFrameShape(QFrame::Box);
    ClickLabel::mousePressEvent(event);
}

void PictureSwitch::mouseReleaseEvent(QMouseEvent* event) {
    setFrameShape(QFrame::NoFrame);
    ClickLabel::mouseReleaseEvent(event);
}

// --- ParamSlider -------------------------------------------------------------------

ParamSlider::ParamSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    connect(this, &QSlider::valueChanged, this, &ParamSlider::onChanged);
    connect(this, &QSlider::sliderReleased, this, &ParamSlider::Release);
}

// The state is borrowed, not owned, and read at each send, so it must outlive the slider or be
// replaced by another call here.
void ParamSlider::SetSender(const AppState* state, Sender send) {
    state_ = state;
    send_ = std::move(send);
}

void ParamSlider::ShowValue(int value) {
    if (isSliderDown()) {
        // The person still holds the slider: an echo of an older value must not
        // pull it away. Shown on release.
        pending_ = true;
        pendingValue_ = value;
        return;
    }
    pending_ = false;
    // setValue emits valueChanged at once; the flag keeps onChanged from sending the shown value
    // back.
    showing_ = true;
    setValue(value);
    showing_ = false;
}

// A narrower range can clamp the value and so emit valueChanged: 100 becomes 63 when the maximum
// drops to 63. The flag keeps that from being sent, and the ticks are set anew because their
// spacing depends on the range.
void ParamSlider::ShowRange(int minimum, int maximum) {
    showing_ = true;
    setRange(minimum, maximum);
    showing_ = false;
    SetTickCount(tickCount_);
}

void ParamSlider::SetTickCount(int count) {
    tickCount_ = count;
    if (count < 2) {
        setTickPosition(QSlider::NoTicks);
        return;
    }
    setTickPosition(orientation() == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    // A number of marks bounds one gap fewer: 0 to 127 with 11 marks gives 127 / 10 = 12. The
    // floor of 1 covers short ranges, where the division yields 0 and Qt would choose its own
    // interval.
    setTickInterval(std::max(1, (maximum() - minimum()) / (count - 1)));
}

// The style keeps the groove and handle it drew, keyed by the palette's identity,
// and each widget holds a copy of its own of the palette it inherits: sliders of
// one look would each draw them afresh. The highest ancestor with the same colours
// lends its palette instead, so the sliders under it share what the style kept
// (the same colours give the same pixels).
void ParamSlider::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks) option.subControls |= QStyle::SC_SliderTickmarks;
    const QWidget* lender = nullptr;
    for (const QWidget* w = parentWidget(); w && w->palette() == option.palette;
         w = w->isWindow() ? nullptr : w->parentWidget())
        lender = w;
    if (lender) {
        // The lender's palette may stand in another colour group, so this slider's own group is
        // put back; otherwise a disabled slider could be drawn as enabled.
        const QPalette::ColorGroup group = option.palette.currentColorGroup();
        option.palette = lender->palette();
        option.palette.setCurrentColorGroup(group);
    }
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

void ParamSlider::onChanged(int value) {
    if (showing_) return;
    send(value);
}

void ParamSlider::send(int value) {
    // While the state is updating nothing happens at all: no callback, no new Tag and no signal.
    if (state_ && state_->IsUpdating) return;
    if (send_) send_(value);
    Tag = QString::number(value);
    emit sent(value);
}

void ParamSlider::Release() {
    if (ReleaseAlwaysSends || Tag.toInt() != value()) send(value());
    // The held value is settled before the pending one is shown; the other way round, the line
    // above would compare the echo instead of the user's value.
    if (pending_ && !isSliderDown()) ShowValue(pendingValue_);
}

void BindCycleLabel(ClickLabel* label, QAbstractSlider* slider) {
    QObject::connect(label, &ClickLabel::clicked, slider, [slider] { CycleValue(*slider); });
}

// --- Value menus -------------------------------------------------------------------

QMenu* MakeValueMenu(QWidget* parent, const std::vector<std::string>& names, std::function<void(int)> pick,
                     int current) {
    auto* menu = new QMenu(parent);
    auto* group = new QActionGroup(menu);
    // Lets the menu stand with no entry checked, as when current matches none. Picking the checked
    // entry clears its mark but still calls pick.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (size_t i = 0; i < names.size(); ++i) {
        QAction* action = nullptr;
        if (names[i] == "-") {
            action = menu->addSeparator();
        } else {
            action = menu->addAction(Latin1(names[i]));
            action->setCheckable(true);
            group->addAction(action);
            const int index = static_cast<int>(i);
            QObject::connect(action, &QAction::triggered, menu, [pick, index] {
                if (pick) pick(index);
            });
        }
        // Separators use up an index as well: in A, -, B the entry B reports 2, its place in
        // names.
        action->setData(static_cast<int>(i));
    }
    CheckValueMenu(menu, current);
    return menu;
}

// setChecked does not emit triggered, so moving the mark here does not call pick.
void CheckValueMenu(QMenu* menu, int current) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        action->setChecked(action->data().toInt() == current);
    }
}

void PopupBelow(QMenu* menu, const QWidget* over) {
    const QPoint at = over ? over->mapToGlobal(QPoint(0, over->height())) : QCursor::pos();
    menu->popup(at);
}

// --- Scrolled panels ---------------------------------------------------------------

PanelWheel::PanelWheel(std::vector<QPointer<QWidget>> panels, std::function<bool(QWheelEvent*)> scroll,
                       QObject* parent)
    : QObject(parent), panels_(std::move(panels)), scroll_(std::move(scroll)) {
    // The wheel goes to the control under the pointer first: only the
    // application's filter sees it before that control takes it.
    qApp->installEventFilter(this);
}

// Returning false lets the event travel on as usual; true from scroll_ ends it here, before the
// control under the pointer sees it.
bool PanelWheel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType() || !scroll_) return false;
    auto* w = static_cast<QWidget*>(watched);
    QWidget* panel = nullptr;
    // A panel destroyed meanwhile reads as null and is passed over; with nested panels the later
    // one in the list wins.
    for (const QPointer<QWidget>& p : panels_)
        if (p && (p == w || p->isAncestorOf(w))) panel = p;
    if (!panel) return false;
    for (QWidget* up = w; up && up != panel; up = up->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(up)) return false;  // a list scrolls itself
    // A value control without the focus leaves the wheel to the panel, so rolling across a slider
    // need not change its value; once focused, it takes the wheel itself.
    const bool valueControl = qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                              qobject_cast<QComboBox*>(w);
    if (valueControl && w->hasFocus()) return false;
    return scroll_(static_cast<QWheelEvent*>(event));
}

}  // namespace velmoray

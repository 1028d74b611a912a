/*
 * Builds the small widgets the KARMA windows are put together from and paints their dark look.
 * Each builder hands its widget to the given parent, which then owns it by Qt's rules; with a null
 * parent the caller owns it.
 */
#include "karma/ui/karma_controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>

namespace velmoray {

ParamSlider* KarmaSlider(QWidget* parent, const QString& name, int minimum, int maximum) {
    auto* slider = new ParamSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(minimum, maximum);
    slider->setMinimumWidth(90);
    slider->setFocusPolicy(Qt::ClickFocus);
    return slider;
}

ClickLabel* KarmaValueLabel(QWidget* parent, const QString& name, int widthChars) {
    auto* label = new ClickLabel({}, parent);
    label->setObjectName(name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // A label does not fill its background by default, so the Window colour set below would not
    // show without this.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(0x10, 0x18, 0x20));
    p.setColor(QPalette::WindowText, QColor(0xff, 0xd8, 0x40));
    label->setPalette(p);
    const QFontMetrics metrics(label->font());
    // Takes three quarters of the width of that many W plus 8 pixels: if six W measure 72 pixels,
    // the minimum is 72 * 3 / 4 + 8 = 62.
    label->setMinimumWidth(metrics.horizontalAdvance(QString(widthChars, QChar('W'))) * 3 / 4 + 8);
    return label;
}

QLabel* KarmaCaption(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

PictureSwitch* KarmaLed(QWidget* parent, const QString& name, const LedPair& pictures) {
    auto* led = new PictureSwitch(pictures, parent);
    led->setObjectName(name);
    led->setAlignment(Qt::AlignCenter);
    led->setFixedSize(20, 20);
    return led;
}

void PaintKarmaSkin(QWidget* window) {
    window->setAutoFillBackground(true);
    QPalette p = window->palette();
    p.setColor(QPalette::Window, QColor(0x2c, 0x30, 0x38));
    p.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    // Must follow the plain WindowText line, because setColor without a group sets all groups and
    // would overwrite the disabled grey.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x88));
    p.setColor(QPalette::Button, QColor(0x44, 0x48, 0x52));
    p.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    window->setPalette(p);
}

std::string EntryText(const std::vector<std::string>& list, int n) {
    return n >= 0 && static_cast<std::size_t>(n) < list.size() ? list[static_cast<std::size_t>(n)] : std::string();
}

}  // namespace velmoray

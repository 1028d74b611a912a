/*
 * Paints the shared panel background and gives labels, lists and frames their colours, borders and
 * cursors. Each style function copies the widget's palette, changes some roles and sets it back,
 * so colours set earlier in other roles survive. The button style builds on the panel style and
 * relies on that.
 */
#include "effects/ui/effect_ui_look.h"

#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace velmoray::fxlook {

void PaintBackground(QPainter& painter, const QRect& area) {
    QLinearGradient shade(area.topLeft(), area.bottomRight());
    shade.setColorAt(0, Background.lighter(125));
    shade.setColorAt(0.55, Background);
    shade.setColorAt(1, Background.darker(150));
    painter.fillRect(area, shade);
    // Fine brushed lines, as on a metal front panel.
    painter.setPen(QColor(255, 255, 255, 10));
    // bottom() is the last row inside the rectangle, hence <=.
    for (int y = area.top(); y <= area.bottom(); y += 3) painter.drawLine(area.left(), y, area.right(), y);
}

void StyleCaption(QLabel* label, bool channel) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, channel ? ChannelText : Caption);
    label->setPalette(p);
}

void StyleValueLabel(QLabel* label, bool row, Qt::Alignment align) {
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setLineWidth(1);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, row ? RowValueText : ValueText);
    // Must follow the calls without a group: those set the colour for all groups and would
    // overwrite the disabled grey.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x60, 0x60, 0x60));
    // Dark and Light are equal, so the sunken frame shows as an even border without a bevel.
    p.setColor(QPalette::Dark, QColor(0x5a, 0x5a, 0x5a));
    p.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x5a));
    label->setPalette(p);
    label->setAlignment(align);
    label->setCursor(Qt::PointingHandCursor);
}

void StyleFill(QWidget* widget, const QColor& colour) {
    widget->setAutoFillBackground(true);
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
}

void StyleList(QWidget* list) {
    QPalette p = list->palette();
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Caption);
    list->setPalette(p);
}

void StylePanel(QFrame* frame) {
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(1);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, Background.darker(130));
    p.setColor(QPalette::Light, Background.lighter(170));
    p.setColor(QPalette::Dark, Background.darker(250));
    frame->setPalette(p);
}

void StyleButtonPanel(QLabel* label) {
    // Runs first because it sets the frame colours; the palette read next already holds them, and
    // only the text colours are added.
    StylePanel(label);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Caption);
    p.setColor(QPalette::Disabled, QPalette::WindowText, Caption.darker(220));
    label->setPalette(p);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
}

}  // namespace velmoray::fxlook

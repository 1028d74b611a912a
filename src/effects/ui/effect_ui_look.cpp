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
    for (int y = area.top(); y <= area.bottom(); y += 3) painter.drawLine(area.left(), y, area.right(), y);
}

namespace {

QString Rgb(const QColor& c) { return c.name(QColor::HexRgb); }

}  // namespace

void StyleCaption(QLabel* label, const QColor& colour) {
    label->setStyleSheet(QString("QLabel { color: %1; background: transparent; }").arg(Rgb(colour)));
}

void StyleValueLabel(QLabel* label, const QColor& text, Qt::Alignment align) {
    label->setStyleSheet(QString("QLabel { color: %1; background: black; border: 1px solid #5a5a5a; }"
                                 "QLabel:disabled { color: #606060; }")
                             .arg(Rgb(text)));
    label->setAlignment(align);
    label->setCursor(Qt::PointingHandCursor);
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
    StylePanel(label);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Caption);
    label->setPalette(p);
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
}

}  // namespace velmoray::fxlook

/*
 * Builds the shared look from palettes and frame styles, without images or style sheets.
 * CmbPaintSkin colours the window, and child widgets inherit those colours unless they set their
 * own, as the value cells and panel buttons do for their backgrounds. Minimum sizes are measured
 * from the font, so they follow the font in use.
 */
#include "combination/ui/cmb_window_look.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace velmoray {

void CmbPaintSkin(QWidget* window) {
    QPalette p = window->palette();
    p.setColor(QPalette::Window, QColor(24, 32, 56));
    p.setColor(QPalette::WindowText, QColor(220, 228, 240));
    p.setColor(QPalette::Base, QColor(0, 0, 0));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(52, 64, 96));
    p.setColor(QPalette::ButtonText, QColor(235, 235, 235));
    window->setPalette(p);
    // Without this a child widget would not fill its background with the Window colour.
    window->setAutoFillBackground(true);
}

ClickLabel* CmbValueCell(QWidget* parent, const QString& name, int widthChars) {
    auto* cell = new ClickLabel({}, parent);
    cell->setObjectName(name);
    cell->setAlignment(Qt::AlignCenter);
    cell->setFrameStyle(QFrame::Box | QFrame::Plain);
    cell->setCursor(Qt::PointingHandCursor);
    cell->setAutoFillBackground(true);
    QPalette p = cell->palette();
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, QColor(120, 255, 120));
    cell->setPalette(p);
    const QFontMetrics fm(cell->font());
    // Three quarters of a run of "W" approximates average text: with a 12 pixel "W", 8 characters
    // give 96 * 3 / 4 + 8 = 80 pixels.
    cell->setMinimumWidth(fm.horizontalAdvance(QString(widthChars, QLatin1Char('W'))) * 3 / 4 + 8);
    cell->setMinimumHeight(fm.height() + 6);
    return cell;
}

QLabel* CmbCaption(QWidget* parent, const QString& text, const QString& name) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

ClickLabel* CmbPanelButton(QWidget* parent, const QString& text, const QString& name) {
    auto* panel = new ClickLabel(text, parent);
    panel->setObjectName(name);
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setCursor(Qt::PointingHandCursor);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor(52, 64, 96));
    panel->setPalette(p);
    const QFontMetrics fm(panel->font());
    panel->setMinimumHeight(fm.height() + 8);
    // Measured once from the initial text; a later setText does not change this minimum.
    panel->setMinimumWidth(fm.horizontalAdvance(text) + 16);
    // These handlers only change the frame; callers connect to clicked for the action itself.
    QObject::connect(panel, &ClickLabel::pressed, panel, [panel](Qt::MouseButton) {
        panel->setFrameShadow(QFrame::Sunken);
    });
    QObject::connect(panel, &ClickLabel::released, panel, [panel](Qt::MouseButton) {
        panel->setFrameShadow(QFrame::Raised);
    });
    return panel;
}

}  // namespace velmoray

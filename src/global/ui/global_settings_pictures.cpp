/*
 * Paints a vertical gradient straight onto a widget and draws an octave of piano keys into a new
 * pixmap, scaled to the size asked for.
 */
#include "global/ui/global_settings_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace velmoray {

void PaintGlobalSettingsSkin(QWidget* widget) {
    QPainter painter(widget);
    QLinearGradient shade(0, 0, 0, widget->height());
    shade.setColorAt(0, QColor(0xdd, 0xe2, 0xe8));
    shade.setColorAt(1, QColor(0xb4, 0xbd, 0xc8));
    painter.fillRect(widget->rect(), shade);
}

QPixmap ScalePagePicture(int width, int height) {
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    // Seven white keys with the lines between them.
    for (int k = 1; k < 7; ++k) {
        // At width 52 the six lines fall between x = 7 and x = 44.
        const int x = k * width / 7;
        painter.drawLine(x, 0, x, height - 1);
    }
    // Five black keys, after C, D, F, G and A.
    const int blackWidth = std::max(3, width / 12);
    for (int k : {1, 2, 4, 5, 6}) {
        const int x = k * width / 7 - blackWidth / 2;
        painter.fillRect(x, 0, blackWidth, height * 3 / 5, QColor(0x20, 0x20, 0x20));
    }
    painter.drawRect(0, 0, width - 1, height - 1);
    return picture;
}

}  // namespace velmoray

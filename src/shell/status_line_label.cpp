/*
 * Draws a framed one-line label that cuts its text to the present width and reports left clicks.
 * The stored text stays whole; ShownText derives the cut form for each paint.
 */
#include "shell/status_line_label.h"

#include <QMouseEvent>
#include <QPainter>

namespace velmoray {

StatusLineLabel::StatusLineLabel(QWidget* parent) : QLabel(parent) {
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setCursor(Qt::PointingHandCursor);
}

void StatusLineLabel::Show(const QString& text) {
    setText(text);
    setToolTip(text);
}

// Each line feed becomes one space.
QString StatusLineLabel::OneLine(QString text) {
    text.replace('\n', ' ');
    return text;
}

QRect StatusLineLabel::textRect() const {
    // Where QLabel puts a text in a frame: half an "x" in from the frame.
    const int indent = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    // Painting and cutting both use this rectangle, so the text drawn fits it.
    return contentsRect().adjusted(indent + margin(), margin(), -indent - margin(), -margin());
}

QString StatusLineLabel::ShownText() const {
    return fontMetrics().elidedText(OneLine(text()), Qt::ElideRight, textRect().width());
}

QSize StatusLineLabel::sizeHint() const {
    const QSize frame(2 * frameWidth(), 2 * frameWidth());
    // Built from the minimum width and one line's height, never from the text: a line of 16 and a
    // frame of 1 give a height of 18.
    return QSize(minimumWidth(), fontMetrics().height()) + frame;
}

QSize StatusLineLabel::minimumSizeHint() const { return sizeHint(); }

void StatusLineLabel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);  // the frame; the text is drawn here, cut to the width
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect(), int(Qt::AlignLeft | Qt::AlignVCenter), ShownText());
}

void StatusLineLabel::mousePressEvent(QMouseEvent* event) {
    // Fires on the press, not the release; other buttons keep QLabel's handling.
    if (event->button() == Qt::LeftButton) {
        emit clicked();
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

}  // namespace velmoray

#pragma once
// One label of the main window's status line. Its text() is the whole text;
// where the label is narrower it shows the text cut at its end with "…", and
// the whole text is in its tooltip. A click on it asks for the list of recent
// status texts (clicked()). Its size does not follow its text, so a long text
// never widens the window.

#include <QLabel>

namespace velmoray {

class StatusLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLineLabel(QWidget* parent = nullptr);
    // The whole text, also in the tooltip.
    void Show(const QString& text);
    // What the label shows of its text in its present width.
    QString ShownText() const;
    bool Elided() const { return ShownText() != OneLine(text()); }
    // A text of several lines on one line.
    static QString OneLine(QString text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect textRect() const;
};

}  // namespace velmoray

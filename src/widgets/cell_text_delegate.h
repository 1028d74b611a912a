#pragma once
// Paints the cells of a list or table as the style does, from one text layout
// per cell that is kept until the cell's text (or its font, width or
// alignment) changes: the style lays a cell's text out three times at every
// paint (its size, its elision, its drawing), and the lists of the bank
// windows and the PCG Manager show hundreds of cells at once. A text that does
// not fit its cell on one line, the cell with the focus frame, or a cell with
// an icon or a check box goes the style's own way.
//
// One delegate serves one view: the cells are kept by row and column of the
// view's model, and forgotten when rows come or go.

#include <QStyledItemDelegate>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPointer>

namespace velmoray {

class CellTextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CellTextDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Lays the cell's text out as its paint with `option` would, and keeps it
    // for that paint (a window made before it shows).
    void Prepare(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // How many times a cell's text was laid out, and how many cells are kept.
    long Layouts() const { return layouts_; }
    int KeptCells() const { return static_cast<int>(cells_.size()); }

private:
    struct LaidOut {
        bool made = false;
        QString text;
        QFont font;
        int width = 0;
        int alignment = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        bool fits = false;
        qreal height = 0;
        QList<QGlyphRun> glyphs;
    };
    const LaidOut& laidOut(const QStyleOptionViewItem& cell, const QModelIndex& index, int width) const;
    // The cell as its paint sees it, and where its text goes; false when it goes the style's own way.
    bool ownWay(QStyleOptionViewItem& cell, const QModelIndex& index, QRect& textRect) const;
    void follow(const QAbstractItemModel* model) const;
    void forget() const { cells_.clear(); }

    mutable QHash<quint64, LaidOut> cells_;
    mutable QPointer<const QAbstractItemModel> model_;
    mutable long layouts_ = 0;
};

}  // namespace velmoray

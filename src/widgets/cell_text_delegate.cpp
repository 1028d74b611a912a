/*
 * Draws item-view cells from kept glyph runs, so a repeated paint can skip the text layout.
 * Prepare and paint both go through ownWay, which decides whether the cell qualifies and where its
 * text lies, and then laidOut, which returns the kept entry or lays the text out anew. An entry
 * made by Prepare therefore serves the later paint if text, width, font, alignment and direction
 * are the same. The cache is mutable state changed from const methods, and follow empties it when
 * the model changes.
 */
#include "widgets/cell_text_delegate.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPainter>
#include <QTextLayout>

namespace velmoray {

CellTextDelegate::CellTextDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Returns at once while the model is the same. The const_cast is needed because the connections
// want a non-const receiver.
void CellTextDelegate::follow(const QAbstractItemModel* model) const {
    if (model_ == model) return;
    auto* self = const_cast<CellTextDelegate*>(this);
    if (model_) QObject::disconnect(model_, nullptr, self, nullptr);
    forget();
    model_ = model;
    if (!model) return;
    // Rows or columns that come, go or move take their texts to other places.
    const auto drop = [self] { self->forget(); };
    // dataChanged is not followed: laidOut compares the text itself, so an edited cell is laid out
    // again at its next paint.
    connect(model, &QAbstractItemModel::modelReset, self, drop);
    connect(model, &QAbstractItemModel::layoutChanged, self, drop);
    connect(model, &QAbstractItemModel::rowsInserted, self, drop);
    connect(model, &QAbstractItemModel::rowsRemoved, self, drop);
    connect(model, &QAbstractItemModel::rowsMoved, self, drop);
    connect(model, &QAbstractItemModel::columnsInserted, self, drop);
    connect(model, &QAbstractItemModel::columnsRemoved, self, drop);
    connect(model, &QAbstractItemModel::columnsMoved, self, drop);
}

const CellTextDelegate::LaidOut& CellTextDelegate::laidOut(const QStyleOptionViewItem& cell, const QModelIndex& index,
                                                           int width) const {
    // Must come before the reference into cells_ is taken, because a new model clears the hash.
    follow(index.model());
    // Row in the upper 32 bits, column in the lower: row 2, column 3 gives 0x0000000200000003.
    const quint64 key = (static_cast<quint64>(static_cast<quint32>(index.row())) << 32) |
                        static_cast<quint32>(index.column());
    const int alignment = static_cast<int>(QStyle::visualAlignment(cell.direction, cell.displayAlignment));
    LaidOut& kept = cells_[key];
    if (kept.made && kept.width == width && kept.alignment == alignment && kept.direction == cell.direction &&
        kept.text == cell.text && kept.font == cell.font)
        return kept;

    ++layouts_;
    // ManualWrap does not break at the width, so the one line created below can run past it and
    // its natural width can be tested against the cell.
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(cell.direction);
    textOption.setAlignment(static_cast<Qt::Alignment>(alignment));
    QTextLayout layout(cell.text, cell.font);
    layout.setTextOption(textOption);
    layout.setCacheEnabled(true);  // the glyphs are taken from the layout once it is done
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();

    kept.made = true;
    kept.text = cell.text;
    kept.font = cell.font;
    kept.width = width;
    kept.alignment = alignment;
    kept.direction = cell.direction;
    kept.fits = line.naturalTextWidth() <= width;
    kept.height = line.height();
    // A text too wide keeps its entry without glyphs, so the next paint learns from fits alone
    // that the style must draw it.
    kept.glyphs = kept.fits ? layout.glyphRuns() : QList<QGlyphRun>();
    return kept;
}

bool CellTextDelegate::ownWay(QStyleOptionViewItem& cell, const QModelIndex& index, QRect& textRect) const {
    initStyleOption(&cell, index);
    if ((cell.state & QStyle::State_HasFocus) || !cell.icon.isNull() ||
        (cell.features & QStyleOptionViewItem::HasCheckIndicator) || cell.text.contains(QChar::LineFeed) ||
        cell.text.contains(QChar::LineSeparator))
        return false;
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The same inset the common Qt style gives item text: a margin of 2 makes 3 on each side, so a
    // cell 100 wide leaves 94 for the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    textRect = cell.rect.adjusted(margin, 0, -margin, 0);
    return true;
}

void CellTextDelegate::Prepare(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    QRect textRect;
    if (ownWay(cell, index, textRect)) (void)laidOut(cell, index, textRect.width());
}

void CellTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    QRect textRect;
    if (!ownWay(cell, index, textRect)) return QStyledItemDelegate::paint(painter, option, index);
    const LaidOut& text = laidOut(cell, index, textRect.width());
    if (!text.fits) return QStyledItemDelegate::paint(painter, option, index);

    // Background and selection as the style draws them, then the text.
    const QWidget* widget = cell.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    cell.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.glyphs.isEmpty()) return;
    QPalette::ColorGroup group = cell.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(cell.state & QStyle::State_Active)) group = QPalette::Inactive;
    painter->save();
    painter->setClipRect(cell.rect);
    painter->setPen(cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                  : QPalette::Text));
    // The glyph runs already hold the horizontal alignment, so just the vertical part is applied:
    // centred text 14 high in a cell 20 high starts 3 below the top.
    const QRect placed = QStyle::alignedRect(cell.direction, cell.displayAlignment & Qt::AlignVertical_Mask,
                                             QSize(textRect.width(), static_cast<int>(text.height)), textRect);
    for (const QGlyphRun& run : text.glyphs) painter->drawGlyphRun(QPointF(textRect.x(), placed.y()), run);
    painter->restore();
}

}  // namespace velmoray

/*
 * Feeds a table view straight from the shown list of a category library, with no item object per
 * entry. The model keeps its own row count, which changes only inside Qt's begin and end calls, so
 * the library changes its list first and the model is told afterwards through EntryAppended or
 * Refresh. The grid class adds row and cell calls that also work while no model is set.
 */
#include "library/ui/library_entries.h"

#include <QItemSelectionModel>

#include "library/category_library.h"
#include "library/ui/library_grid.h"

namespace velmoray {

// The library is held by reference and must outlive the model. An empty list still gives one row,
// the heading.
LibEntryModel::LibEntryModel(const CategoryLibrary& lib, QString nameHeading, QObject* parent)
    : QAbstractTableModel(parent), lib_(lib), nameHeading_(std::move(nameHeading)),
      rows_(static_cast<int>(lib.ShownList().size()) + 1) {}

int LibEntryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int LibEntryModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

Qt::ItemFlags LibEntryModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant LibEntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_) return {};
    const int row = index.row();
    const int column = index.column();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column == 1 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
    if (row == 0) {
        if (role == Qt::DisplayRole) {
            // The null for column 1 is never read, because that heading comes from nameHeading_.
            static const char* const headings[4] = {"", nullptr, "Cat", "Send"};
            return column == 1 ? nameHeading_ : QString(headings[column]);
        }
        if (role == Qt::ForegroundRole) return LibHeaderText;
        return {};
    }
    // The view may ask for a row the list has just given up, before it is told.
    const auto& list = lib_.ShownList();
    // Row n reads list[n - 1], so with 5 entries row 5 is the last to pass, and row 6 gives an
    // empty value even while rows_ is still 7.
    if (static_cast<std::size_t>(row) > list.size()) return {};
    switch (column) {
        case 0:
            if (role == Qt::DisplayRole) return QString::number(row);
            if (role == Qt::ForegroundRole) return LibHeaderText;
            break;
        case 1:
            if (role == Qt::DisplayRole)
                return LibLatin1(CategoryLibrary::EntryName(list[static_cast<std::size_t>(row - 1)]));
            break;
        case 2:
            if (role == Qt::DisplayRole) return QString();
            break;
        case 3:
            if (role == Qt::DisplayRole) return QString();
            if (role == Qt::DecorationRole) return LibSendPicture();
            if (role == Qt::BackgroundRole) return LibGrey;
            if (role == Qt::ForegroundRole) return LibDarkGrey;
            break;
        default:
            break;
    }
    return {};
}

void LibEntryModel::EntryAppended() {
    const int want = static_cast<int>(lib_.ShownList().size()) + 1;
    // Without growth the insert range would run backwards (rows_ 4, want 4 gives 4 to 3), so
    // Refresh takes over.
    if (want <= rows_) {
        Refresh();
        return;
    }
    beginInsertRows({}, rows_, want - 1);
    rows_ = want;
    endInsertRows();
}

void LibEntryModel::Refresh() {
    const int want = static_cast<int>(lib_.ShownList().size()) + 1;
    if (want < rows_) {
        // Rows leave from the tail whichever entry went: from 5 entries to 3, rows 4 and 5 are
        // removed, and the dataChanged below makes the remaining rows read their new texts.
        beginRemoveRows({}, want, rows_ - 1);
        rows_ = want;
        endRemoveRows();
    } else if (want > rows_) {
        beginInsertRows({}, rows_, want - 1);
        rows_ = want;
        endInsertRows();
    }
    if (rows_ > 1) emit dataChanged(index(1, 0), index(rows_ - 1, 3));
}

LibEntryGrid::LibEntryGrid(QWidget* parent) : QTableView(parent) {}

int LibEntryGrid::rowCount() const { return model() ? model()->rowCount() : 0; }

// Gives -1 when no cell is current.
int LibEntryGrid::currentRow() const { return currentIndex().row(); }

int LibEntryGrid::currentColumn() const { return currentIndex().column(); }

void LibEntryGrid::setCurrentCell(int row, int column) {
    if (!model()) return;
    // In the view's default selection mode this also replaces the selection, so a range added with
    // selectCells has to come after it.
    setCurrentIndex(model()->index(row, column));
}

void LibEntryGrid::selectCells(int top, int left, int bottom, int right) {
    if (!model() || !selectionModel()) return;
    selectionModel()->select(QItemSelection(model()->index(top, left), model()->index(bottom, right)),
                             QItemSelectionModel::Select);
}

QString LibEntryGrid::text(int row, int column) const {
    if (!model()) return {};
    return model()->index(row, column).data(Qt::DisplayRole).toString();
}

}  // namespace velmoray

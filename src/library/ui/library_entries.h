#pragma once
// The entry grid of a category library window: one view over the shown list of
// the library. Nothing is made per entry; the grid asks for the texts of the
// rows it paints, so a category of 100,000 entries shows as fast as one of ten.
//
// Row 0 is the heading row (scrolled with the entries, as the grid has no
// headers of its own); row n (from 1) is entry n of the shown list: its number,
// its 16-character name, the empty "Cat" cell and the "Send" cell.

#include <QAbstractTableModel>
#include <QString>
#include <QTableView>

namespace velmoray {

class CategoryLibrary;

class LibEntryModel : public QAbstractTableModel {
public:
    // `nameHeading`: the heading of the name column (ModelName and " Programs").
    LibEntryModel(const CategoryLibrary& lib, QString nameHeading, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // One entry was appended to the shown list: one row more.
    void EntryAppended();
    // The shown list changed in any other way (another category, a delete, a
    // sort, a swap, a rename, New): the rows follow its length and every cell is
    // read again. Rows that stay keep their selection and the current cell.
    void Refresh();

private:
    const CategoryLibrary& lib_;
    QString nameHeading_;
    int rows_ = 1;  // the rows the view was told of: the heading and the entries
};

// The view, with the few row and cell calls the window and its tests use.
class LibEntryGrid : public QTableView {
public:
    explicit LibEntryGrid(QWidget* parent = nullptr);

    int rowCount() const;
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);
    // Adds the cells of rows top..bottom, columns left..right to the selection.
    void selectCells(int top, int left, int bottom, int right);
    // The text shown in a cell ("" outside the grid).
    QString text(int row, int column) const;
};

}  // namespace velmoray

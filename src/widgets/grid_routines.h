#pragma once
// Routines shared by the windows that show records in grids (bank windows,
// libraries, phantom banks, the drum and effect libraries, song setup).
//
// A grid is a QTableWidget numbered as the window lays it out: a library grid
// keeps its header texts in row 0 and the row numbers in column 0 (the table's
// own headers hidden), so its data rows are 1 .. rowCount() - 1 and its data
// columns 1 .. columnCount() - 1. Grid row r belongs to item r of the window's
// list of records (items numbered from 1, held in a std::vector from index 0);
// the routines keep the two in step.
//
// A category grid (FillPrgCatGrid, FillCmbCatGrid) has no header row: one row per
// match from row 0, columns 0 the slot label, 1 the name, 2 the category name,
// 3 the bank index.

#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

class QLineEdit;
class QTableWidget;
class QWidget;

namespace velmoray {

struct AppState;

// Grid helpers the templates below use.
int GridRowCount(const QTableWidget* grid);
void RemoveGridRow(QTableWidget* grid, int row);
// Exchanges the texts of columns 1 .. last of rows p and q; column 0 stays.
void SwapGridRowTexts(QTableWidget* grid, int p, int q);

// Removes rows min(a, b) .. max(a, b) from the grid and the same items from the
// list. Row 0 (the header) and rows or items that do not exist are left alone.
template <class T>
void DeleteGridRows(int a, int b, QTableWidget* grid, std::vector<T>& list) {
    const int first = std::max(std::min(a, b), 1);
    const int last = std::max(a, b);
    for (int n = first; n <= last; ++n) {
        if (first < GridRowCount(grid)) RemoveGridRow(grid, first);
        if (first <= static_cast<int>(list.size())) list.erase(list.begin() + (first - 1));
    }
}

// Exchanges rows p and q of the grid (columns 1 .. last) and items p and q of the
// list, and sets `modified` to 1. Does nothing (and leaves `modified`) when the
// grid has exactly two rows, when p or q is 0 or past the last row, when p = q,
// or when the list does not hold both items.
template <class T, class Flag>
void SwapGridRows(int p, int q, QTableWidget* grid, std::vector<T>& list, Flag& modified) {
    const int rows = GridRowCount(grid);
    if (rows == 2 || p <= 0 || q <= 0 || p > rows - 1 || q > rows - 1 || p == q) return;
    if (p > static_cast<int>(list.size()) || q > static_cast<int>(list.size())) return;
    SwapGridRowTexts(grid, p, q);
    std::swap(list[static_cast<std::size_t>(p - 1)], list[static_cast<std::size_t>(q - 1)]);
    modified = 1;
}

// Lays the text box exactly over the panel (a label, button or group box),
// fills it with the last 16 characters of the panel's caption, brings it to the
// front, shows it and gives it the focus.
void ShowRenameBoxOverPanel(QWidget* panel, QLineEdit* box);
// Only when the grid's current column is 1 and its current row is not 0: lays
// the box over the current cell with the cell's text, tags it with the row
// (property "Tag", decimal text), brings it to the front, shows it and gives it
// the focus. Otherwise does nothing.
void ShowRenameBoxOverCell(QTableWidget* grid, QLineEdit* box);

// Fills a category grid with every program of that category (banks A..F, then
// the GM bank, labelled "GM000".."GM127", bank index 6) or every combination
// (banks A..F). The wait cursor shows and the grid does not repaint meanwhile.
void FillPrgCatGrid(QTableWidget* grid, const AppState& app, int category);
void FillCmbCatGrid(QTableWidget* grid, const AppState& app, int category);

}  // namespace velmoray

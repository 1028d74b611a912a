/*
 * Reads, swaps and fills the cells of grids and lays a rename box over a panel or a cell. The cell
 * helpers let the rest work with cells that have no item yet: reading one gives an empty text,
 * writing one creates the item. Both category fills get their matches from the core lists and
 * share one routine that writes them from row 0.
 */
#include "widgets/grid_routines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "core/app_state.h"
#include "core/category_lists.h"
#include "widgets/placement.h"

namespace velmoray {
namespace {

QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

void SetCellText(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column)) item->setText(text);
    else grid->setItem(row, column, new QTableWidgetItem(text));
}

// The first matching type wins; another kind of widget gives its "text" property, which reads as
// an empty string when unset.
QString Caption(const QWidget* panel) {
    if (const auto* label = qobject_cast<const QLabel*>(panel)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(panel)) return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(panel)) return group->title();
    return panel->property("text").toString();
}

void FillCatGrid(QTableWidget* grid, const std::vector<CategoryMatch>& matches) {
    if (!grid) return;
    // Override cursors form a stack, so this one needs the restoreOverrideCursor below; the null
    // test therefore comes first.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid->setUpdatesEnabled(false);
    if (grid->columnCount() < 4) grid->setColumnCount(4);
    // Surplus rows of a longer earlier fill go here; cells that stay keep their items and only get
    // new texts.
    grid->setRowCount(static_cast<int>(matches.size()));
    for (int j = 0; j < static_cast<int>(matches.size()); ++j) {
        const CategoryMatch& m = matches[static_cast<std::size_t>(j)];
        SetCellText(grid, j, 0, QString::fromLatin1(m.Label));
        SetCellText(grid, j, 1, QString::fromLatin1(m.Name));
        SetCellText(grid, j, 2, QString::fromLatin1(m.CategoryName));
        SetCellText(grid, j, 3, QString::number(m.Bank));
    }
    grid->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

}  // namespace

int GridRowCount(const QTableWidget* grid) { return grid ? grid->rowCount() : 0; }

void RemoveGridRow(QTableWidget* grid, int row) {
    if (grid && row >= 0 && row < grid->rowCount()) grid->removeRow(row);
}

void SwapGridRowTexts(QTableWidget* grid, int p, int q) {
    if (!grid) return;
    for (int c = 1; c < grid->columnCount(); ++c) {
        // Both texts are read before either is written. Only texts move, so an item's colours or
        // other data stay with its row.
        const QString a = CellText(grid, p, c), b = CellText(grid, q, c);
        SetCellText(grid, p, c, b);
        SetCellText(grid, q, c, a);
    }
}

void ShowRenameBoxOverPanel(QWidget* panel, QLineEdit* box) {
    if (!panel || !box) return;
    // The panel's place in the coordinates of the box's parent.
    QWidget* parent = box->parentWidget();
    // The panel and the box may have different parents, so the place goes through screen
    // coordinates; a box without a parent is a window and uses them directly.
    const QPoint onScreen = panel->mapToGlobal(QPoint(0, 0));
    const QPoint local = parent ? parent->mapFromGlobal(onScreen) : onScreen;
    box->setGeometry(QRect(local, panel->size()));
    box->setText(Caption(panel).right(16));
    box->raise();
    box->show();
    box->setFocus();
}

void ShowRenameBoxOverCell(QTableWidget* grid, QLineEdit* box) {
    if (!grid || !box) return;
    const int row = grid->currentRow();
    if (grid->currentColumn() != 1 || row <= 0) return;
    PlaceRenameBox(box, grid, CellText(grid, row, 1));
}

void FillPrgCatGrid(QTableWidget* grid, const AppState& app, int category) {
    FillCatGrid(grid, PrgCategoryMatches(app, category));
}

void FillCmbCatGrid(QTableWidget* grid, const AppState& app, int category) {
    FillCatGrid(grid, CmbCategoryMatches(app, category));
}

}  // namespace velmoray

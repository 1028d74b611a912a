/*
 * Checks routines that keep a table and the list of names behind it in step, place a rename box,
 * and fill the category tables. Row 0 of a library table is its header, so list item i belongs to
 * row i + 1, and deleting or swapping must change both sides alike. The library tests build a
 * LibraryGrid, call one routine, then compare the list with the cells read back by Column. The
 * category test instead puts a few records into an AppState and reads the rows made from them.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/records.h"
#include "widgets/grid_routines.h"

using namespace velmoray;

namespace {

// A library grid: header row 0, row numbers in column 0, `items` data rows named
// "item 1".. in column 1 and "x1".. in column 2; the list holds the same names.
struct LibraryGrid {
    QWidget window;
    // Owned by `window` as its child, so the rig never deletes it.
    QTableWidget* grid = new QTableWidget(&window);
    std::vector<std::string> list;

    // With `rows` left negative the table fits the list, with one row more for the header. A given
    // count lets the table and the list disagree, as the swap cases need.
    explicit LibraryGrid(int items, int rows = -1) {
        // The window counts as visible and is laid out, but nothing appears on the screen. Without
        // a shown window, isVisible on the rename box would stay false.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(400, 300);
        grid->setGeometry(10, 20, 380, 270);
        grid->setRowCount(rows < 0 ? items + 1 : rows);
        grid->setColumnCount(3);
        grid->setItem(0, 1, new QTableWidgetItem("Name"));
        // Runs over the rows of the table, not over `items`, so rows beyond the list have text too
        // and a wrong swap there would be noticed.
        for (int r = 1; r < grid->rowCount(); ++r) {
            grid->setItem(r, 0, new QTableWidgetItem(QString::number(r)));
            grid->setItem(r, 1, new QTableWidgetItem(QString("item %1").arg(r)));
            grid->setItem(r, 2, new QTableWidgetItem(QString("x%1").arg(r)));
        }
        for (int i = 1; i <= items; ++i) list.push_back("item " + std::to_string(i));
        window.show();
    }
    // Skips the header, so entry 0 is row 1 and the result can be compared directly with `list`. A
    // cell without an item reads as empty text.
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> out;
        for (int r = 1; r < grid->rowCount(); ++r)
            out.push_back(grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "");
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(GridRoutines, DeleteRowsAndItemsOfARange) {
    LibraryGrid lib(6);
    // The two numbers are the ends of a range, both included and in either order: 5 and 3 remove
    // rows 3, 4 and 5, which are items 2 to 4 of the list.
    DeleteGridRows(5, 3, lib.grid, lib.list);
    EXPECT_EQ(lib.list, (Names{"item 1", "item 2", "item 6"}));
    EXPECT_EQ(lib.Column(1), (Names{"item 1", "item 2", "item 6"}));
    EXPECT_EQ(lib.grid->item(0, 1)->text(), "Name");

    // The range 0 to 1 touches the header, which is kept, so only row 1 goes.
    DeleteGridRows(0, 1, lib.grid, lib.list);
    EXPECT_EQ(lib.list, (Names{"item 2", "item 6"})) << "row 0 stays";
    EXPECT_EQ(lib.grid->rowCount(), 3);
    // The range runs past the table and is cut at its last row: only row 2 is left to remove.
    DeleteGridRows(2, 9, lib.grid, lib.list);
    EXPECT_EQ(lib.list, (Names{"item 2"}));
    EXPECT_EQ(lib.grid->rowCount(), 2);
}

TEST(GridRoutines, SwapRows) {
    // A two-item list in a three-row grid.
    LibraryGrid two(2);
    int modified = 0;
    // Rows 1 and 2 are list items 0 and 1. The texts of columns 1 and 2 change places, while
    // column 0 keeps its numbers because they belong to the position.
    SwapGridRows(1, 2, two.grid, two.list, modified);
    EXPECT_EQ(two.list, (Names{"item 2", "item 1"}));
    EXPECT_EQ(two.Column(1), (Names{"item 2", "item 1"}));
    EXPECT_EQ(two.Column(2), (Names{"x2", "x1"}));
    EXPECT_EQ(two.Column(0), (Names{"1", "2"})) << "row numbers stay";
    EXPECT_EQ(modified, 1);

    LibraryGrid five(5);
    modified = 0;
    SwapGridRows(4, 2, five.grid, five.list, modified);
    EXPECT_EQ(five.list, (Names{"item 1", "item 4", "item 3", "item 2", "item 5"}));
    EXPECT_EQ(five.Column(1), five.list);

    // Cases that change nothing and leave the flag.
    struct Case {
        int p, q, rows, items;
    };
    // In turn: a row past the end, the header, a row with itself, the same in a one-item list, a
    // negative row, and row 4, which the table has but the three-item list does not.
    for (Case c : {Case{1, 6, 6, 5}, Case{0, 2, 6, 5}, Case{3, 3, 6, 5}, Case{1, 1, 2, 1}, Case{-1, 2, 6, 5},
                   Case{1, 4, 6, 3}}) {
        LibraryGrid lib(c.items, c.rows);
        const Names before = lib.list;
        const Names cells = lib.Column(1);
        // Neither 0 nor 1, so the check notices the flag being set as well as being cleared.
        int flag = 7;
        SwapGridRows(c.p, c.q, lib.grid, lib.list, flag);
        EXPECT_EQ(flag, 7) << c.p << "," << c.q;
        EXPECT_EQ(lib.list, before);
        EXPECT_EQ(lib.Column(1), cells);
    }
}

TEST(GridRoutines, RenameBoxOverACell) {
    LibraryGrid lib(4);
    QLineEdit box(&lib.window);
    box.hide();
    lib.grid->setCurrentCell(2, 2);
    ShowRenameBoxOverCell(lib.grid, &box);
    EXPECT_FALSE(box.isVisible()) << "column 2: nothing";
    lib.grid->setCurrentCell(0, 1);
    ShowRenameBoxOverCell(lib.grid, &box);
    EXPECT_FALSE(box.isVisible()) << "row 0: nothing";

    lib.grid->setCurrentCell(3, 1);
    ShowRenameBoxOverCell(lib.grid, &box);
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.text(), "item 3");
    // The box carries its row in Tag, the link from the edited text back to the row it belongs to.
    EXPECT_EQ(box.property("Tag").toString(), "3");
    const QRect cell = lib.grid->visualItemRect(lib.grid->item(3, 1));
    // visualItemRect gives viewport coordinates, but the box is a child of the window, so the
    // corner must be mapped before the two can be compared.
    const QPoint at = lib.grid->viewport()->mapTo(&lib.window, cell.topLeft());
    EXPECT_EQ(box.geometry(), QRect(at, cell.size()));
}

TEST(GridRoutines, RenameBoxOverAPanel) {
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(300, 200);
    QLabel panel("A012: Very Long Program Name", &window);
    panel.setGeometry(20, 30, 200, 24);
    QLineEdit box(&window);
    window.show();
    ShowRenameBoxOverPanel(&panel, &box);
    // Panel and box have the same parent, so their geometries compare without mapping.
    EXPECT_EQ(box.geometry(), panel.geometry());
    // The panel's text has 28 characters, so the first 12, "A012: Very L", are dropped.
    EXPECT_EQ(box.text(), "ong Program Name") << "the last 16 characters";
    EXPECT_TRUE(box.isVisible());
}

TEST(GridRoutines, CategoryGrids) {
    AppState app;
    // Names are padded with spaces to 16 characters, and the tables show them with the padding.
    app.PrgCategoryNames[3] = "Keyboard        ";
    app.CmbCategoryNames[3] = "Layer           ";
    Bytes p = InitialPcmPrg();
    p.set(PrgCategoryPos, 3);
    // The indexes are bank and number: [2][7] is shown as "C007" and [6][0] as "GM000". The last
    // column keeps the bank index as text, "2" and "6".
    app.WorkingSet.PrgData[2][7] = p;
    app.WorkingSet.PrgData[6][0] = p;
    Bytes c = InitialCmb();
    // The upper four bits are set on purpose: the record must still be found under category 3, so
    // they may not take part in the comparison.
    c.set(CmbCategoryPos, 0xF3);
    app.WorkingSet.CmbData[1][0] = c;

    QTableWidget grid;
    FillPrgCatGrid(&grid, app, 3);
    ASSERT_EQ(grid.rowCount(), 2);
    ASSERT_EQ(grid.columnCount(), 4);
    const QStringList first = {grid.item(0, 0)->text(), grid.item(0, 1)->text(), grid.item(0, 2)->text(),
                               grid.item(0, 3)->text()};
    EXPECT_EQ(first, (QStringList{"C007", "KARMA PROGRAM   ", "Keyboard        ", "2"}));
    EXPECT_EQ(grid.item(1, 0)->text(), "GM000");
    EXPECT_EQ(grid.item(1, 3)->text(), "6");

    // The table still holds two rows from the call before, so this also checks that old rows are
    // removed.
    FillPrgCatGrid(&grid, app, 11);
    EXPECT_EQ(grid.rowCount(), 0) << "an unused category";

    FillCmbCatGrid(&grid, app, 3);
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), "B000");
    EXPECT_EQ(grid.item(0, 2)->text(), "Layer           ");
    EXPECT_EQ(grid.item(0, 3)->text(), "1");
    // overrideCursor returns null only when every cursor set has been restored, so this covers all
    // three fills, the empty one included.
    EXPECT_FALSE(QApplication::overrideCursor()) << "the wait cursor is restored";
}

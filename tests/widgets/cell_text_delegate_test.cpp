#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <memory>

#include "widgets/cell_text_delegate.h"

using namespace velmoray;

namespace {

// What a view shows, painted as a window would paint it once its rows are laid out.
QImage Picture(QAbstractItemView& view) {
    view.doItemsLayout();
    return view.grab().toImage();
}

// A list as the PCG Manager shows one: light text on black in the fixed font,
// some rows selected, an empty row and a row too wide for the list.
std::unique_ptr<QAbstractItemView> ColouredList() {
    auto list = std::make_unique<QListWidget>();
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette pal = list->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, QColor(0, 255, 255));
    list->setPalette(pal);
    list->addItems({"000 KARMA PROGRAM", "001 Warm Pad", "", "003 AV Wa To", "004 a name much wider than the list is"});
    list->item(1)->setSelected(true);
    list->item(3)->setSelected(true);
    list->resize(180, 140);
    return list;
}

// A table as the bank lists are: a centred and a left column, a bold row, and
// the same table disabled.
std::unique_ptr<QAbstractItemView> Table(bool enabled) {
    auto table = std::make_unique<QTableWidget>(4, 2);
    const char* names[4] = {"Stereo Piano 0", "", "WWWWWWWWWWWWWWWW", "Brass Section 3"};
    for (int row = 0; row < 4; ++row) {
        auto* label = new QTableWidgetItem(QString("A00%1").arg(row));
        label->setTextAlignment(Qt::AlignCenter);
        table->setItem(row, 0, label);
        auto* name = new QTableWidgetItem(names[row]);
        name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->setItem(row, 1, name);
    }
    QFont bold = table->font();
    bold.setBold(true);
    table->item(3, 0)->setFont(bold);
    table->item(3, 1)->setFont(bold);
    table->selectRow(1);
    table->setColumnWidth(0, 50);
    table->setColumnWidth(1, 110);
    table->resize(200, 150);
    table->setEnabled(enabled);
    return table;
}

}  // namespace

// Plain, selected, bold, empty, centred and disabled cells, coloured lists and
// a text too wide for its cell: what the delegate paints is what the style paints.
TEST(CellTextDelegate, CellsLookAsTheStyleDrawsThem) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QAbstractItemView>()> make;
    };
    const Case cases[] = {
        {"coloured list", ColouredList},
        {"table", [] { return Table(true); }},
        {"disabled table", [] { return Table(false); }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QAbstractItemView> view = c.make();
        view->setItemDelegate(new CellTextDelegate(view.get()));
        const QImage drawn = Picture(*view);
        view->setItemDelegate(new QStyledItemDelegate(view.get()));
        EXPECT_TRUE(drawn == Picture(*view)) << c.name;
    }
}

// A cell's text is laid out at its first paint and kept through later paints;
// a new text, a new font or a new width lays it out again, and rows that come
// or go let the kept texts go.
TEST(CellTextDelegate, ACellIsLaidOutOnceUntilItChanges) {
    QTableWidget table(3, 2);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 2; ++column)
            table.setItem(row, column, new QTableWidgetItem(QString("cell %1 %2").arg(row).arg(column)));
    table.resize(260, 140);
    auto* delegate = new CellTextDelegate(&table);
    table.setItemDelegate(delegate);

    (void)Picture(table);
    EXPECT_EQ(delegate->Layouts(), 6);
    (void)Picture(table);
    EXPECT_EQ(delegate->Layouts(), 6) << "a repaint laid the texts out again";

    table.item(1, 1)->setText("renamed");
    QImage shown = Picture(table);
    EXPECT_EQ(delegate->Layouts(), 7);
    QFont bold = table.item(2, 0)->font();
    bold.setBold(true);
    table.item(2, 0)->setFont(bold);
    shown = Picture(table);
    EXPECT_EQ(delegate->Layouts(), 8);
    table.setItemDelegate(new QStyledItemDelegate(&table));
    EXPECT_TRUE(shown == Picture(table)) << "the changed cells do not show their new text and font";
    table.setItemDelegate(delegate);

    table.setColumnWidth(0, table.columnWidth(0) + 20);
    (void)Picture(table);
    EXPECT_EQ(delegate->Layouts(), 11) << "the wider column's three cells";

    table.removeRow(0);
    EXPECT_EQ(delegate->KeptCells(), 0);
    shown = Picture(table);
    EXPECT_EQ(delegate->KeptCells(), 4);
    table.setItemDelegate(new QStyledItemDelegate(&table));
    EXPECT_TRUE(shown == Picture(table)) << "the rows below the removed one show texts of the rows they were";
}

#pragma once
// What the library windows' grids share: the cell they put in every place, the
// colours of their headings and "Send" cells, the send picture, and the rows a
// selection spans.

#include <QColor>
#include <QIcon>
#include <QString>
#include <string>
#include <utility>

class QTableWidget;
class QTableWidgetItem;

namespace velmoray {

// Texts from records are Latin-1 bytes.
QString LibLatin1(const std::string& s);

// Heading texts dark blue; "Send" cells light grey with grey text.
extern const QColor LibHeaderText;
extern const QColor LibGrey;
extern const QColor LibDarkGrey;

// The picture of the "Send" cell: a small arrow into a box.
const QIcon& LibSendPicture();

// A read-only cell with its text and alignment.
QTableWidgetItem* LibCell(const QString& text, Qt::Alignment align);

// A "Send" cell: the send picture on light grey.
QTableWidgetItem* LibSendCell();

// The current row and the other end of the selection (the current row when
// nothing else is selected).
std::pair<int, int> LibSelectionRows(const QTableWidget* grid);

}  // namespace velmoray

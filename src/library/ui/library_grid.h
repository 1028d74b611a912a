#pragma once
// What the library windows' grids share: the cell they put in every place, the
// colours of their headings and "Send" cells, the send picture, and the rows a
// selection spans.

#include <QColor>
#include <QIcon>
#include <QString>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>

class QCheckBox;
class QLineEdit;
class QMainWindow;
class QObject;
class QPushButton;
class QStatusBar;
class QTableView;
class QTableWidgetItem;
class QWidget;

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

// A grid without the table's own headers whose cells are never edited in place,
// its rows `extra` pixels taller than the text.
void LibPlainGrid(QTableView* grid, int extra);

// The bar above a library's grids ("SSPan"): the buttons `captions` (named
// "mnpFile_<index>") in the order `order`, then the "AutoWrite" box. `buttons`
// receives the buttons by index.
QWidget* LibToolBar(QWidget* parent, std::span<const char* const> captions, std::initializer_list<int> order,
                    std::span<QPushButton*> buttons, QCheckBox*& autoWrite);

// The current row and the other end of the selection (the current row when
// nothing else is selected).
std::pair<int, int> LibSelectionRows(const QTableView* grid);

// The OK/Cancel question through the window's link, or the shared message box
// when the link is unset; true on OK.
bool LibAskConfirm(const std::function<bool(const std::string&)>& ask, const std::string& text, QWidget* parent);
// A message through the window's link, or the shared message box.
void LibShowMessage(const std::function<void(const std::string&)>& show, const std::string& text, QWidget* parent);

// The rename box over a grid: hidden until a rename places it; `filter` sees its
// keys; `finish` runs on Enter and when the box loses the focus.
QLineEdit* LibRenameBox(QTableView* grid, const char* name, QObject* filter, std::function<void()> finish);

// The window's status bar, without a size grip.
QStatusBar* LibStatusBar(QMainWindow* window, const char* name);

}  // namespace velmoray

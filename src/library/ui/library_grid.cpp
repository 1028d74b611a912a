/*
 * Supplies the colours, cells, questions and widgets that library windows share, so that grids
 * made of table items and grids backed by a model can show the same send cell. The widgets made
 * here get a Qt parent that deletes them, while a new cell belongs to the caller until it is put
 * in a table. The question and message helpers prefer the caller's function and fall back on the
 * shared boxes.
 */
#include "library/ui/library_grid.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include "widgets/message_boxes.h"

namespace velmoray {

// The length is passed along, so zero bytes inside the text do not cut it short and each byte
// becomes one character.
QString LibLatin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

const QColor LibHeaderText(0, 0, 192);
const QColor LibGrey(192, 192, 192);
const QColor LibDarkGrey(128, 128, 128);

const QIcon& LibSendPicture() {
    // Drawn at the first call and not at program start, since a QPixmap needs the application
    // object to exist. Later calls share the one icon.
    static const QIcon icon = [] {
        QPixmap pm(20, 14);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(11.5, 1.5, 7, 11));
        p.setBrush(QColor(0, 0, 160));
        p.setPen(Qt::NoPen);
        QPolygonF arrow;
        // The shaft runs from x 1 to 6 and the head narrows to its tip at (11, 7), half the
        // picture's height and just left of the sheet drawn above.
        arrow << QPointF(1, 5) << QPointF(6, 5) << QPointF(6, 2) << QPointF(11, 7) << QPointF(6, 12)
              << QPointF(6, 9) << QPointF(1, 9);
        p.drawPolygon(arrow);
        // Painting has to end before the pixmap is handed to the icon, as the painter would
        // otherwise still be active on it.
        p.end();
        return QIcon(pm);
    }();
    return icon;
}

QTableWidgetItem* LibCell(const QString& text, Qt::Alignment align) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(align);
    // Replaces the default flags, which would also allow editing and dragging.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem* LibSendCell() {
    auto* send = LibCell("", Qt::AlignCenter);
    send->setIcon(LibSendPicture());
    send->setBackground(LibGrey);
    send->setForeground(LibDarkGrey);
    return send;
}

// Returns the current row first and the far end of the selection second, so the pair can run
// upwards: rows 3 to 7 give {3, 7} with row 3 current and {7, 3} with row 7 current. With no
// current row both are -1.
std::pair<int, int> LibSelectionRows(const QTableView* grid) {
    const int cur = grid->currentIndex().row();
    const QItemSelectionModel* sel = grid->selectionModel();
    if (!sel || cur < 0) return {cur, cur};
    const QItemSelection ranges = sel->selection();
    if (ranges.isEmpty()) return {cur, cur};
    // The selection may come in pieces (the current cell, then a range): take their span.
    int top = cur, bottom = cur;
    // Gaps are swallowed: pieces 2 and 5 to 6 count as rows 2 to 6.
    for (const auto& r : ranges) {
        top = std::min(top, r.top());
        bottom = std::max(bottom, r.bottom());
    }
    return {cur, cur == top ? bottom : top};
}

bool LibAskConfirm(const std::function<bool(const std::string&)>& ask, const std::string& text, QWidget* parent) {
    if (ask) return ask(text);
    return AskConfirm(LibLatin1(text), true, false, parent) == ConfirmOK;
}

void LibShowMessage(const std::function<void(const std::string&)>& show, const std::string& text, QWidget* parent) {
    if (show) show(text);
    else ShowMessage(LibLatin1(text), parent);
}

QLineEdit* LibRenameBox(QTableView* grid, const char* name, QObject* filter, std::function<void()> finish) {
    auto* box = new QLineEdit(grid->viewport());
    box->setObjectName(name);
    box->hide();
    box->installEventFilter(filter);
    // Qt emits editingFinished on Return and also on loss of focus, so finish may run again when
    // the box is hidden and must tolerate that.
    QObject::connect(box, &QLineEdit::editingFinished, box, std::move(finish));
    return box;
}

QStatusBar* LibStatusBar(QMainWindow* window, const char* name) {
    auto* bar = new QStatusBar(window);
    bar->setObjectName(name);
    bar->setSizeGripEnabled(false);
    window->setStatusBar(bar);
    return bar;
}

void LibPlainGrid(QTableView* grid, int extra) {
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The hidden header still governs row height, and the font is measured now, so set it before
    // this call.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + extra);
}

QWidget* LibToolBar(QWidget* parent, std::span<const char* const> captions, std::initializer_list<int> order,
                    std::span<QPushButton*> buttons, QCheckBox*& autoWrite) {
    auto* panel = new QWidget(parent);
    panel->setObjectName("SSPan");
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(0, 0, 0, 0);
    // The order list decides only the place on the bar: with {2, 0, 1} button 2 stands leftmost
    // but is still stored in buttons[2]. Each number must be a valid index into both captions and
    // buttons.
    for (int i : order) {
        auto* button = new QPushButton(captions[static_cast<std::size_t>(i)], panel);
        button->setObjectName(QString("mnpFile_%1").arg(i));
        bar->addWidget(button);
        buttons[static_cast<std::size_t>(i)] = button;
    }
    autoWrite = new QCheckBox(panel);
    autoWrite->setObjectName("AutoWrite");
    autoWrite->setToolTip("Checking this allows you to write when you click send");
    bar->addSpacing(12);
    bar->addWidget(autoWrite);
    bar->addStretch(1);
    return panel;
}

}  // namespace velmoray

/*
 * Shows the sample names of one column at a time and lets the user pick one, sort them, jump to a
 * group or import a new list of names. Clicks on the tool strip all go through SSRec_Click, which
 * sets ShownColumn or opens a menu or the board list; ListColumn then rebuilds the rows from the
 * table in the links. ShownColumn and Order are the shared state: they must match the rows on
 * show, because a picked row is read back from its text according to Order. Closing normally just
 * hides the window, so the column and the order are kept for the next time.
 */
#include "widgets/sample_chooser.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

#include "core/model.h"
#include "core/sample_names.h"
#include "core/single_files.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

// Indexed by panel number, as SSRec is; a change of order here must be matched in the panel
// constants.
constexpr const char* kPanelCaptions[6] = {"ROM", "RAM", "Sort", " File", " Instrument", "EXB"};
// The boards' columns are 6 to 13, one for each row of the board list.
constexpr int kBoardFirstColumn = 6;
constexpr int kBoardCount = 8;

void Press(ClickLabel* panel, bool down) { panel->setFrameShadow(down ? QFrame::Sunken : QFrame::Raised); }

ClickLabel* MakePanel(const QString& caption, QWidget* parent) {
    auto* panel = new ClickLabel(caption, parent);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMargin(2);
    panel->setMinimumWidth(panel->fontMetrics().horizontalAdvance(caption) + 16);
    // The panel is also the context of the connection, so the captured pointer cannot outlive it.
    QObject::connect(panel, &ClickLabel::pressed, panel, [panel](Qt::MouseButton) { Press(panel, true); });
    QObject::connect(panel, &ClickLabel::released, panel, [panel](Qt::MouseButton) { Press(panel, false); });
    return panel;
}

}  // namespace

SampleChooser::SampleChooser(SampleChooserLinks links, QWidget* parent)
    : QWidget(parent, Qt::Window), links_(std::move(links)) {
    // closeEvent reads this property; while it is set, closing hides the window.
    setProperty(HideOnCloseProperty, true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Creates qSd and the SSRec panels, which the layout and markColumnPanel need further on.
    buildToolStrip();
    column->addWidget(qSd);

    oscList = new QListWidget(this);
    oscList->setObjectName("oscList");
    oscList->setFlow(QListView::TopToBottom);
    oscList->setWrapping(true);
    oscList->setResizeMode(QListView::Adjust);
    oscList->setUniformItemSizes(true);
    oscList->setSelectionMode(QAbstractItemView::SingleSelection);
    oscList->setTextElideMode(Qt::ElideRight);
    oscList->setStyleSheet("QListWidget { background: black; color: #00e000; }"
                           "QListWidget::item:selected { background: #006000; color: white; }");
    oscList->setContextMenuPolicy(Qt::CustomContextMenu);
    oscList->installEventFilter(this);
    // Key presses reach the list, but the resize that fitColumns depends on is seen at its
    // viewport, so both are watched.
    oscList->viewport()->installEventFilter(this);
    column->addWidget(oscList, 1);
    connect(oscList, &QListWidget::itemClicked, this, [this] { rowClicked(); });
    connect(oscList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        EXBList->hide();
        mnuSort->popup(oscList->viewport()->mapToGlobal(at));
    });

    SSPanel1 = MakePanel("Done", this);
    SSPanel1->setObjectName("SSPanel1");
    column->addWidget(SSPanel1);
    connect(SSPanel1, &ClickLabel::clicked, this, [this] { close(); });

    // Kept out of the layout on purpose: it floats over the sample list and gets its place when
    // the EXB panel is clicked.
    EXBList = new QListWidget(this);
    EXBList->setObjectName("EXBList");
    EXBList->setStyleSheet("QListWidget { background: #600000; color: #e6e0ff; }");
    // Added in column order, so that a row number plus kBoardFirstColumn is the column.
    for (int c = kBoardFirstColumn; c < kBoardFirstColumn + kBoardCount; ++c)
        EXBList->addItem(Latin1(EXBBoardName(c)));
    EXBList->installEventFilter(this);
    EXBList->hide();
    connect(EXBList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseBoard(EXBList->row(item)); });

    mnuSort = new QMenu(this);
    mnuSort->setObjectName("mnuSort");
    mnuSortN[0] = mnuSort->addAction("Sort by Number");
    mnuSortN[1] = mnuSort->addAction("Sort A - Z");
    // No action group ties the two together; ListColumn sets both check marks so that just the
    // current order is ticked.
    for (QAction* a : mnuSortN) a->setCheckable(true);
    connect(mnuSortN[0], &QAction::triggered, this, [this] { ListColumn(SampleOrder::ByNumber); });
    connect(mnuSortN[1], &QAction::triggered, this, [this] { ListColumn(SampleOrder::AToZ); });

    mnuINSTR = new QMenu(this);
    mnuINSTR->setObjectName("mnuINSTR");
    for (std::size_t i = 0; i < links_.Groups.size(); ++i) {
        QAction* a = mnuINSTR->addAction(Latin1(links_.Groups[i].caption));
        // The index is captured, not the group, so links_.Groups must keep its order once the menu
        // is built.
        connect(a, &QAction::triggered, this, [this, i] { ChooseGroup(static_cast<int>(i)); });
        mnuINS.push_back(a);
    }

    // Has to come after the list and the sort actions exist, since ListColumn uses both.
    ListColumn(SampleOrder::ByNumber);
    markColumnPanel(ROM);
    resize(820, 320);
}

void SampleChooser::buildToolStrip() {
    qSd = new QWidget(this);
    qSd->setObjectName("qSd");
    auto* row = new QHBoxLayout(qSd);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (int i = 0; i < 6; ++i) {
        ClickLabel* panel = MakePanel(kPanelCaptions[i], qSd);
        panel->setObjectName(QString("SSRec_%1").arg(i));
        connect(panel, &ClickLabel::clicked, this, [this, i] { SSRec_Click(i); });
        SSRec[static_cast<std::size_t>(i)] = panel;
    }
    SSRec[File]->setToolTip(" Load Sample Names");
    // In tool-strip order: the columns, then sorting, importing and the groups.
    for (int i : {ROM, RAM, EXB, Sort, File, Instrument}) row->addWidget(SSRec[static_cast<std::size_t>(i)]);
    // The RAM panel is hidden but still built, because markColumnPanel and the strip's layout go
    // through it.
    SSRec[RAM]->hide();
    Desc = new QLabel(qSd);
    Desc->setObjectName("Desc");
    Desc->setFrameShape(QFrame::Panel);
    Desc->setFrameShadow(QFrame::Sunken);
    Desc->setMinimumWidth(180);
    row->addWidget(Desc, 1);
}

// Rebuilds all rows for ShownColumn, so a caller sets that first. Painting is off meanwhile to
// avoid a redraw for each added row. Without a table the list ends up empty, yet the order and its
// check marks are still updated.
void SampleChooser::ListColumn(SampleOrder order) {
    oscList->setUpdatesEnabled(false);
    oscList->clear();
    if (links_.Table) {
        for (const std::string& rowText : SampleListRows(*links_.Table, ShownColumn, order))
            oscList->addItem(Latin1(rowText));
    }
    Order = order;
    mnuSortN[0]->setChecked(order == SampleOrder::ByNumber);
    mnuSortN[1]->setChecked(order == SampleOrder::AToZ);
    oscList->setUpdatesEnabled(true);
}

// Only the column panels can be marked; Sort, File and Instrument are commands and do not stand
// for a column.
void SampleChooser::markColumnPanel(int panel) {
    selectedPanel_ = panel;
    for (int i : {ROM, RAM, EXB}) {
        ClickLabel* p = SSRec[static_cast<std::size_t>(i)];
        const bool on = i == panel;
        p->setProperty("selected", on);
        p->setStyleSheet(on ? "QLabel { background: #fff2a8; font-weight: bold; }" : QString());
    }
}

void SampleChooser::SSRec_Click(int panel) {
    EXBList->hide();
    SSRec[Instrument]->setEnabled(panel == ROM);
    switch (panel) {
        case ROM:
        case RAM:
            markColumnPanel(panel);
            // For ROM and RAM the panel number is also the column number.
            ShownColumn = panel;
            ListColumn(SampleOrder::ByNumber);
            break;
        case Sort: PopupBelow(mnuSort, SSRec[Sort]); break;
        case File: importNames(); break;
        case Instrument:
            // The groups' start rows are used with column 0 only, so the menu does not open over
            // another column.
            if (ShownColumn == 0) PopupBelow(mnuINSTR, SSRec[Instrument]);
            break;
        // Only opens the board list. The rows on show and ShownColumn stay as they are until
        // ChooseBoard is called.
        case EXB: {
            markColumnPanel(EXB);
            // The board list drops down over the list, below the panel.
            const QPoint at = SSRec[EXB]->mapTo(this, QPoint(0, SSRec[EXB]->height()));
            const int rows = EXBList->count();
            // At least 160 wide, and just high enough for all rows: 8 rows of 16 pixels with a
            // frame of 1 make 130.
            EXBList->setGeometry(at.x(), at.y(), std::max(160, EXBList->sizeHintForColumn(0) + 24),
                                 rows * EXBList->sizeHintForRow(0) + 2 * EXBList->frameWidth());
            EXBList->raise();
            EXBList->show();
            // The focus is needed for closing as well: eventFilter hides the list when it loses
            // it.
            EXBList->setFocus();
            break;
        }
        default: break;
    }
}

void SampleChooser::ChooseBoard(int index) {
    if (index < 0 || index >= kBoardCount) return;
    EXBList->hide();
    // Row 2 of the board list, for example, shows column 8.
    ShownColumn = kBoardFirstColumn + index;
    ListColumn(SampleOrder::ByNumber);
}

void SampleChooser::ChooseGroup(int index) {
    if (index < 0 || index >= static_cast<int>(links_.Groups.size())) return;
    // A group's start is a row position in number order, so an A - Z list is rebuilt before it is
    // used.
    if (Order == SampleOrder::AToZ) ListColumn(SampleOrder::ByNumber);
    const int start = links_.Groups[static_cast<std::size_t>(index)].start;
    // A start beyond the last row yields no item, and the list then stays where it is.
    if (QListWidgetItem* item = oscList->item(start)) oscList->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

// Works in the order choose, read, write, take over, list again. A failure on the way ends it with
// a message before the names in use are touched.
void SampleChooser::importNames() {
    if (!links_.Dialog) return;
    std::string name;
    if (!links_.Dialog->ShowFileDialog(33, name, "open")) return;
    const std::filesystem::path chosen(name);
    Bytes text;
    // The size is bounded by what a full list can take, so a huge file chosen by mistake is not
    // loaded whole.
    const BoundedRead read = ReadFileUpTo(chosen, SampleListLargest(MultisampleCount[1] + 1), text);
    // Tested ahead of the general failure so that the user learns the limit.
    if (read.status == BoundedRead::TooLarge) {
        message(chosen.filename().string() + " is larger than a list of " + std::to_string(MultisampleCount[1] + 1) +
                " names can be; the sample names stay as they were.");
        return;
    }
    if (!read) {
        message(chosen.filename().string() + " could not be read; the sample names stay as they were.");
        return;
    }
    // The bytes are stored in NamesFile first; if that fails, the names in use and the list stay
    // unchanged.
    const WriteResult written = links_.Write(links_.NamesFile, text);
    if (!written) {
        message(written.message);
        return;
    }
    if (links_.TakeNames) links_.TakeNames(text.text());
    // Must follow TakeNames, so that the rows are built after the new names are handed over.
    ListColumn(SampleOrder::ByNumber);
}

void SampleChooser::rowClicked() {
    EXBList->hide();
    QListWidgetItem* item = oscList->currentItem();
    // A Ctrl+click can deselect the row while it stays the current item; that must not count as a
    // pick.
    if (!item || !item->isSelected()) return;
    // The number comes from the row's text, because in A - Z order the position in the list says
    // nothing about it.
    Pick(SampleRowNumber(FromLatin1(item->text()), Order), item->text());
}

// Uses the caller's ShowMessage when one is given, else opens the modal box over this window.
void SampleChooser::message(const std::string& text) {
    if (links_.ShowMessage) {
        links_.ShowMessage(text);
    } else {
        ShowMessage(MessageText(text), this);
    }
}

void SampleChooser::closeEvent(QCloseEvent* event) {
    if (property(HideOnCloseProperty).toBool()) {
        hide();
        // Ignoring the event stops Qt from going on with the close after the window has been
        // hidden.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void SampleChooser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        close();
        return;
    }
    event->accept();  // typed characters are swallowed
}

// Sees keys of the sample list and the board list before they do. Enter in either closes the whole
// window. Keys without text, such as the arrows, pass through and still move the selection, as do
// combinations with Ctrl or Alt.
bool SampleChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == oscList->viewport() && event->type() == QEvent::Resize) fitColumns();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            close();
            return true;
        }
        // Letters would search the list; they belong to the piano or nobody.
        if (!key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return true;
    }
    // Makes the board list act as a drop-down: a click elsewhere that takes the focus puts it
    // away.
    if (watched == EXBList && event->type() == QEvent::FocusOut) EXBList->hide();
    return QWidget::eventFilter(watched, event);
}

// Runs at each resize of the viewport. A width of 800 gives cells of 200; below 160 the cells stay
// at 40, so fewer than four fit across.
void SampleChooser::fitColumns() {
    // Four columns across the list's width.
    const int width = std::max(40, oscList->viewport()->width() / 4);
    const int height = oscList->fontMetrics().height() + 2;
    oscList->setGridSize(QSize(width, height));
}

}  // namespace velmoray

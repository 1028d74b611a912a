/*
 * A bank click or a category click refills one shared grid, and the grid's current cell then
 * drives everything sent out. In both listings column 0 holds a label ending in three digits and
 * hidden column 3 holds the bank index, so ChooseRow can work out the program from the row alone,
 * whichever list filled it. The channel menu takes another path: it swaps one timbre block inside
 * the combination record and sends the whole combination. The App and Cmb links are used without a
 * check and must be set, while Transmit, Song and Windows may be null.
 */
#include "combination/ui/cmb_prgsel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

#include "combination/ui/cmb_window_look.h"
#include "combination/ui/song_windows.h"
#include "core/app_state.h"
#include "core/model.h"
#include "core/par_pages.h"
#include "core/records.h"
#include "midi/midi_transmit.h"
#include "widgets/grid_routines.h"
#include "widgets/window_registry.h"

namespace velmoray {

namespace {

// Programs per bank. In a bank listing the row index is also the program number, and ChooseRow
// uses the same 128 as its multiplier.
constexpr int kGridRows = 128;

// Pads with zeros, so 5 becomes "005". The fixed width matters because ChooseRow cuts the last
// three characters off the label to get the number back.
QString ThreeDigits(int n) { return QString("%1").arg(n, 3, 10, QLatin1Char('0')); }

// A cell without an item reads as an empty string, which fails toInt in ChooseRow, so such a row
// sends nothing.
QString CellText(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Reuses an existing item and so keeps its font and alignment from the previous listing. New items
// get flags without ItemIsEditable.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column)) {
        item->setText(text);
    } else {
        item = new QTableWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
}

void SetBold(QTableWidget* grid, int row, int column, bool bold) {
    if (QTableWidgetItem* item = grid->item(row, column)) {
        QFont f = item->font();
        f.setBold(bold);
        item->setFont(f);
    }
}

// A hidden drop-down list that hides again on a double click or when it loses the focus.
class DropList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // Hiding depends on losing the focus, so whoever shows the list must also give it the focus.
    void focusOutEvent(QFocusEvent* event) override {
        QListWidget::focusOutEvent(event);
        hide();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QListWidget::mouseDoubleClickEvent(event);
        hide();
    }
};

}  // namespace

// build() has to run first because it creates the list and grid filled here.
Cmb_PrgSel::Cmb_PrgSel(PrgSelLinks links, QWidget* parent) : QWidget(parent), links_(std::move(links)) {
    setObjectName("Cmb_PrgSel");
    setWindowTitle("Program Select");
    // Closing unloads the window; leaving the mode only hides it.
    setAttribute(Qt::WA_DeleteOnClose);
    CmbPaintSkin(this);
    build();
    // The bank list: bank F holds the MOSS programs.
    for (int b = 0; b <= GMBankIndex; ++b)
        BNList->addItem(QString(PrgBankNames[static_cast<std::size_t>(b)]) + (b == MossBankIndex ? " (M)" : ""));
    BNList->setCurrentRow(0);
    // setCurrentRow does not emit itemClicked, so the first bank has to be listed by an explicit
    // call.
    ListBank(0);
}

void Cmb_PrgSel::build() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    auto* tool = new QHBoxLayout;
    SSTool = CmbCaption(this, " Inst. 1", "SSTool");
    SSTool->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SSTool->setMinimumWidth(120);
    PBnCom = CmbPanelButton(this, "BANK A", "PBnCom");
    PBnCom->setToolTip("Show Program Banks");
    SSPanel1 = CmbPanelButton(this, "CAT", "SSPanel1");
    SSPanel1->setToolTip("Select by Category");
    tool->addWidget(PBnCom);
    tool->addWidget(SSPanel1);
    tool->addWidget(SSTool, 1);
    column->addLayout(tool);

    CatGrid = new QTableWidget(kGridRows, 4, this);
    CatGrid->setObjectName("CatGrid");
    CatGrid->horizontalHeader()->hide();
    CatGrid->verticalHeader()->hide();
    CatGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CatGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    CatGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    CatGrid->setColumnWidth(0, 680 / 15 + 8);
    CatGrid->setColumnWidth(1, 1900 / 15);
    CatGrid->setColumnWidth(2, 1900 / 15);
    CatGrid->horizontalHeader()->setStretchLastSection(false);
    CatGrid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    CatGrid->setColumnHidden(3, true);
    // Room for the number, the name and the category side by side.
    CatGrid->setMinimumWidth(680 / 15 + 8 + 2 * (1900 / 15) + CatGrid->verticalScrollBar()->sizeHint().width() + 6);
    CatGrid->verticalHeader()->setDefaultSectionSize(CatGrid->fontMetrics().height() + 4);
    column->addWidget(CatGrid, 1);
    // This signal follows the keyboard as well as the mouse, so stepping through the rows with the
    // arrow keys sends each program passed.
    connect(CatGrid, &QTableWidget::currentCellChanged, this, &Cmb_PrgSel::cellEntered);

    auto dropList = [this](const char* name) {
        auto* list = new DropList(this);
        list->setObjectName(name);
        QPalette p = list->palette();
        p.setColor(QPalette::Base, QColor(96, 0, 0));
        p.setColor(QPalette::Text, QColor(255, 224, 200));
        list->setPalette(p);
        list->hide();
        return list;
    };
    BNList = dropList("BNList");
    CatlList = dropList("CatlList");
    // The entries were added in bank order, so the row of the clicked entry is the bank index; the
    // category list works the same way.
    connect(BNList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ListBank(BNList->row(item)); });
    connect(CatlList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ListCategory(CatlList->row(item)); });

    // The two lists float over the grid outside the layout, so they are placed by hand below their
    // button and raised. Without setFocus the list would never get the focus-out event that hides
    // it.
    connect(PBnCom, &ClickLabel::clicked, this, [this] {
        CatlList->hide();
        BNList->setGeometry(PBnCom->x(), PBnCom->geometry().bottom() + 2, 160, 3000 / 15);
        BNList->raise();
        BNList->show();
        BNList->setFocus();
    });
    connect(SSPanel1, &ClickLabel::clicked, this, [this] {
        BNList->hide();
        // Refilled on each opening, so the list shows the category names as they are at that
        // moment.
        CatlList->clear();
        for (const std::string& name : links_.App->PrgCategoryNames) CatlList->addItem(QString::fromLatin1(name));
        CatlList->setGeometry(SSPanel1->x(), SSPanel1->geometry().bottom() + 2, 180, 3000 / 15);
        CatlList->raise();
        CatlList->show();
        CatlList->setFocus();
    });

    mnuEditCH = new QMenu("EditCh", this);
    mnuEditCH->setObjectName("mnuEditCH");
    mnuCopyCh = mnuEditCH->addAction("&Copy Ch");
    mnuCopyCh->setObjectName("mnuCopyCh");
    mnuPasteCh = mnuEditCH->addAction("&Paste Channel");
    mnuPasteCh->setObjectName("mnuPasteCh");
    mnuEditCH->addSeparator();
    mnuInitCh = mnuEditCH->addAction("Initialize Ch");
    mnuInitCh->setObjectName("mnuInitCh");
    connect(mnuCopyCh, &QAction::triggered, this, [this] { CopyCh(); });
    connect(mnuPasteCh, &QAction::triggered, this, [this] { PasteCh(); });
    connect(mnuInitCh, &QAction::triggered, this, [this] { InitCh(); });
    mnuPasteCh->setEnabled(false);

    resize(4200 / 15, 6405 / 15);
}

void Cmb_PrgSel::ListBank(int a) {
    if (a < 0 || a > GMBankIndex) return;
    if (QListWidgetItem* item = BNList->item(a)) PBnCom->setText(item->text());
    CatGrid->setUpdatesEnabled(false);
    // Moving the current cell or refilling must not reach cellEntered, which would send a program
    // nobody picked.
    const QSignalBlocker quiet(CatGrid);
    // With no current cell, the next click counts as a change even on the row that was current
    // before. Otherwise choosing the same row in a different bank would emit nothing.
    CatGrid->setCurrentCell(-1, -1);
    CatGrid->setRowCount(kGridRows);
    const auto& bank = links_.App->WorkingSet.PrgData[static_cast<std::size_t>(a)];
    // Bank 2 gives "C", so its program 5 is labelled "C005"; in the GM bank the same row reads
    // "GM005".
    const QString prefix = a == GMBankIndex ? QString("GM") : QString(QChar('A' + a));
    for (int s = 0; s < kGridRows; ++s) {
        const Bytes& record = bank[static_cast<std::size_t>(s)];
        SetCell(CatGrid, s, 0, prefix + ThreeDigits(s));
        SetCell(CatGrid, s, 1, record.empty() ? QString() : QString::fromLatin1(ProgramName(record)));
        // The remainder keeps the index within 0 to 15: a stored byte of 35 gives category 3. An
        // empty record has no such byte, so it is tested first.
        SetCell(CatGrid, s, 2,
                record.empty() ? QString()
                               : QString::fromLatin1(links_.App->PrgCategoryNames[static_cast<std::size_t>(
                                     record.at(PrgCategoryPos) % 16)]));
        // The hidden bank index is what ChooseRow trusts; the letter in the label is for display.
        SetCell(CatGrid, s, 3, QString::number(a));
        CatGrid->item(s, 0)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (int c = 0; c < 2; ++c) SetBold(CatGrid, s, c, false);
    }
    CatGrid->setUpdatesEnabled(true);
}

// Signals are blocked and the current cell cleared for the same reasons as in ListBank. Rows here
// can come from different banks, so a row index is no program number.
void Cmb_PrgSel::ListCategory(int c) {
    if (c < 0 || c > 15) return;
    const QSignalBlocker quiet(CatGrid);
    CatGrid->setCurrentCell(-1, -1);
    FillPrgCatGrid(CatGrid, *links_.App, c);
    for (int r = 0; r < CatGrid->rowCount(); ++r)
        for (int col = 0; col < 4; ++col)
            if (QTableWidgetItem* item = CatGrid->item(r, col)) {
                // Puts every filled cell into the state ListBank gives new ones, not editable, and
                // removes the bold left by an earlier choice.
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                QFont f = item->font();
                f.setBold(false);
                item->setFont(f);
            }
}

// previousRow is -1 for the first choice after a listing, and row is -1 when the current cell is
// cleared; neither has a cell to mark.
void Cmb_PrgSel::cellEntered(int row, int column, int previousRow, int previousColumn) {
    if (previousRow >= 0) SetBold(CatGrid, previousRow, previousColumn, false);
    if (row < 0) return;
    ChooseRow(row);
    SetBold(CatGrid, row, column, true);
}

// For label "C005" with hidden bank 2, the program is 5 and Combination Edit sends 5 + 128 * 2 =
// 261 to the page of the current timbre. If either number fails to parse, nothing is sent. Modes
// other than the two tested are ignored.
void Cmb_PrgSel::ChooseRow(int row) {
    if (CatGrid->rowCount() == 0 || row < 0 || row >= CatGrid->rowCount()) return;
    bool ok = false;
    const int bank = CellText(CatGrid, row, 3).toInt(&ok);
    const QString label = CellText(CatGrid, row, 0);
    bool numberOk = false;
    const int program = label.right(3).toInt(&numberOk);
    if (!ok || !numberOk) return;
    const int mode = links_.App->CurrentMode;
    if (mode == ModeCombiEdit) {
        const int timbre = links_.Cmb->CurTimbre;
        if (links_.Transmit) links_.Transmit->SendCmbPar(mode, CmbTimbrePage + timbre, 0, program + 128 * bank);
        SSTool->setText(QString(" Inst. %1-").arg(timbre + 1) + label + ": " + CellText(CatGrid, row, 1));
    } else if (mode == ModeSequencer) {
        // The song window does the sending in this mode, so without a registered Seq_Main the
        // choice is dropped. With no Song link, channel 0 is used.
        auto* song = links_.Windows ? qobject_cast<Seq_Main*>(links_.Windows->Get("Seq_Main")) : nullptr;
        if (!song) return;
        const int ch = links_.Song ? links_.Song->SongTrack : 0;
        song->Send_SqIns(ch, bank, program);
        // Read after Send_SqIns, so the caption picks up any name that call puts into the window.
        SSTool->setText(QString("Chn. %1 ").arg(ch + 1) + song->InsNam[static_cast<std::size_t>(ch)]->text());
    }
}

// Byte 1 of a timbre block is the program and byte 2 the bank. CopyCh later reuses the end of the
// Copy caption, so its last seven characters must keep the form "3 A:005".
void Cmb_PrgSel::SetEditChCaptions() {
    const int t = links_.Cmb->CurTimbre;
    const Bytes& block = links_.Cmb->CmbRec.Timbre[static_cast<std::size_t>(t)];
    const int program = block.at(1), bank = block.at(2);
    mnuCopyCh->setText(QString("&Copy Channel %1 ").arg(t + 1) + QChar('A' + bank) + ":" + ThreeDigits(program));
    mnuInitCh->setText(QString("&Initialize Channel %1").arg(t + 1));
    mnuPasteCh->setEnabled(!links_.Cmb->TimbreClipboard.empty());
}

void Cmb_PrgSel::PopupEditCh(const QPoint& globalPos) {
    SetEditChCaptions();
    mnuEditCH->popup(globalPos);
}

// Expects SetEditChCaptions to have run for the current timbre, as PopupEditCh ensures. From
// "&Copy Channel 3 A:005" the last seven characters give "&Paste Channel 3 A:005", so Paste names
// its source.
void Cmb_PrgSel::CopyCh() {
    links_.Cmb->TimbreClipboard = links_.Cmb->CmbRec.Timbre[static_cast<std::size_t>(links_.Cmb->CurTimbre)];
    mnuPasteCh->setText("&Paste Channel " + mnuCopyCh->text().right(7));
    mnuPasteCh->setEnabled(true);
}

void Cmb_PrgSel::PasteCh() {
    if (links_.Cmb->TimbreClipboard.empty()) return;
    sendWithTimbre(links_.Cmb->TimbreClipboard);
}

// Takes the same block of the initial combination whichever timbre is current.
void Cmb_PrgSel::InitCh() { sendWithTimbre(InitialCmb().mid(TimbrePos, TimbreSize)); }

// Edits a copy and checks the size of the rebuilt data before storing anything, so a failed
// rebuild leaves the record intact.
void Cmb_PrgSel::sendWithTimbre(const Bytes& timbre) {
    const int t = links_.Cmb->CurTimbre;
    if (t < 0 || t >= TimbreCount || timbre.size() != TimbreSize) return;
    CombiRecord edited = links_.Cmb->CmbRec;
    edited.Timbre[static_cast<std::size_t>(t)] = timbre;
    const Bytes combination = GetCombiData(edited);
    if (combination.size() != CombiSize) return;
    // The decoded record and the raw bytes describe the same combination and must be replaced
    // together. Both are stored even when there is no Transmit link.
    links_.Cmb->CmbRec = edited;
    links_.App->WorkingSet.CurCombi = combination;
    if (links_.Transmit) links_.Transmit->SendCombiDump(combination);
}

void Cmb_PrgSel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    links_.Cmb->CmbWinOpen[CmbWinProgramSelect] = 1;
    SSTool->setText(QString(" Inst. %1").arg(links_.Cmb->CurTimbre + 1));
}

// Closing a visible window hides it too, so the open flag is cleared on both ways out.
void Cmb_PrgSel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    links_.Cmb->CmbWinOpen[CmbWinProgramSelect] = 0;
}

}  // namespace velmoray

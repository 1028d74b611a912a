/*
 * Builds and runs the timbre grid, the mixer strip beside its parameter list, the pick-list and
 * the solo buttons. Entering a grid cell sets CurTimbre, lays the part labels over that row and
 * selects the mixer parameter of that column, which refills the strip. A slider move goes through
 * sendSlid() and sendCmb() to the transmitter. The grid also serves as a source of text: the
 * strip, the part labels and the solo levels are read back from its cells. MixerFilling and the
 * application's IsUpdating keep changes made by the program from being taken for edits.
 */
#include "combination/ui/tritonle_cmb.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "combination/timbre_table.h"
#include "combination/combi_timbre.h"
#include "combination/ui/tritonle_cmb_look.h"
#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "karma/karma_state.h"
#include "midi/midi_transmit.h"
#include "widgets/window_registry.h"

namespace velmoray {

using namespace cmbpage;

namespace {

// Column widths of the timbre grid, in twips.
int GridColumnTwips(int c) {
    switch (c) {
        case 3: return 1500;
        case 4: return 1300;
        case 5: return 390;
        case 8: case 13: case 24: return 670;
        case 25: return 610;
        case 12: return 820;
        case 14: case 15: case 16: case 17: return 580;
        default: break;
    }
    // Reached only by columns the switch does not name: column 1 gets 360, column 20 gets 520 and
    // column 40 gets 550. These are starting widths, which fitGridColumn() may enlarge.
    if (c <= 2) return 360;
    if (c <= 31) return 520;
    return 550;
}

}  // namespace

// ---- the grid and the mixer strip, built ----------------------------------------------

// The grid with its solo buttons and part labels.
QWidget* TritonLE_Cmb::buildGridRow() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);

    auto* solos = new QVBoxLayout;
    solos->setContentsMargins(0, 0, 0, 0);
    solos->setSpacing(0);
    // Leaves room for the grid's header row and its top edge, so that the first solo button stands
    // level with row 1.
    solos->addSpacing(GridRowHeight + 1);
    for (int n = 0; n < TimbreCount; ++n) {
        auto* s = Named(new PictureSwitch(yellow_, box), Indexed("SoloS", n));
        s->setFixedSize(18, GridRowHeight);
        s->setAlignment(Qt::AlignCenter);
        s->setToolTip(QString("Solo timbre %1").arg(n + 1));
        s->Show(0);
        // Solo lasts as long as the button is held. Press and release both test for the left
        // button, so another button's release cannot send levels that no press has gathered.
        connect(s, &ClickLabel::pressed, this, [this, n](Qt::MouseButton b) {
            if (b == Qt::LeftButton) soloPressed(n);
        });
        connect(s, &ClickLabel::released, this, [this, n](Qt::MouseButton b) {
            if (b == Qt::LeftButton) soloReleased(n);
        });
        SoloS.push_back(s);
        solos->addWidget(s);
    }
    solos->addStretch(1);
    row->addLayout(solos);

    // The built-in headers are hidden and row 0 serves as the header, so timbre n is always row n
    // + 1.
    PrGrid = Named(new QTableWidget(1 + TimbreCount, TimbreGridColumns, box), "PrGrid");
    QFont small = PrGrid->font();
    small.setPointSize(std::max(7, small.pointSize() - 2));
    PrGrid->setFont(small);
    PrGrid->horizontalHeader()->hide();
    PrGrid->verticalHeader()->hide();
    PrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With selection off, enterCell() paints the current cell itself.
    PrGrid->setSelectionMode(QAbstractItemView::NoSelection);
    PrGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PrGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PrGrid->setShowGrid(true);
    PrGrid->setStyleSheet("QTableWidget { background: black; gridline-color: rgb(70, 70, 70); }");
    PrGrid->verticalHeader()->setMinimumSectionSize(GridRowHeight);
    for (int r = 0; r <= TimbreCount; ++r) PrGrid->setRowHeight(r, GridRowHeight);
    for (int c = 0; c < TimbreGridColumns; ++c) {
        PrGrid->setColumnWidth(c, GridColumnTwips(c) / TwipsPerPixel);
        for (int r = 0; r <= TimbreCount; ++r) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(c <= 5 ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter);
            if (r == 0) {
                item->setText(QString::fromStdString(TimbreGridHeader(c)));
                item->setBackground(QColor(60, 60, 72));
                item->setForeground(QColor(255, 255, 255));
                // A header cell can still become the current cell, which is why enterCell() turns
                // row 0 away.
                item->setFlags(Qt::ItemIsEnabled);
            } else {
                if (c == 0) item->setText(QString("0%1").arg(r));
                item->setBackground(LeftBack);
                item->setForeground(LeftText);
            }
            PrGrid->setItem(r, c, item);
        }
        // Also refreshes the grid's maximum width. Early passes add up columns not yet sized, and
        // the pass for the last column leaves the right total.
        fitGridColumn(c, PrGrid->item(0, c)->text());
    }
    PrGrid->setFixedHeight(2460 / TwipsPerPixel);
    PrGrid->setMinimumWidth(400);
    connect(PrGrid, &QTableWidget::currentCellChanged, this,
            [this](int r, int c, int pr, int pc) { enterCell(r, c, pr, pc); });
    // The part labels are children of the page and do not scroll with the cells, so they would end
    // up over the wrong columns. Choosing a cell brings them back.
    connect(PrGrid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { HidePartLabels(); });
    // In Qt's item views the mouse events arrive at the viewport, not at the table, so the filter
    // has to sit there.
    PrGrid->viewport()->installEventFilter(this);
    row->addWidget(PrGrid, 1);

    for (int i = 0; i < 5; ++i) {
        // One label for each of the columns 0 to 4, parented to the page so that it can lie on top
        // of the grid. Label 0 opens the channel menu; the others open Program Select.
        auto* l = Named(new ClickLabel("", this), Indexed("PartLab", i));
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, QColor(30, 90, 140));
        p.setColor(QPalette::WindowText, QColor(255, 255, 255));
        l->setPalette(p);
        l->setFont(small);
        l->setCursor(Qt::PointingHandCursor);
        l->hide();
        if (i == 0) {
            connect(l, &ClickLabel::clicked, this, [this] { partLab0Clicked(); });
        } else {
            connect(l, &ClickLabel::clicked, this, [this] { open("Cmb_PrgSel"); });
        }
        PartLab.push_back(l);
    }
    return box;
}

QWidget* TritonLE_Cmb::buildMixer() {
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    MXGrid = Named(new QTableWidget(TimbreParCount, 1, box), "MXGrid");
    MXGrid->horizontalHeader()->hide();
    MXGrid->verticalHeader()->hide();
    MXGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MXGrid->setSelectionMode(QAbstractItemView::NoSelection);
    MXGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MXGrid->setStyleSheet("QTableWidget { background: black; }");
    MXGrid->setColumnWidth(0, 4000 / TwipsPerPixel);
    MXGrid->setFixedWidth(4000 / TwipsPerPixel + MXGrid->verticalScrollBar()->sizeHint().width() + 4);
    MXGrid->setFixedHeight(170);
    // Each change of row restores the old row's colours, marks the new one and refills the strip,
    // so selecting a row is all a caller has to do. The previous row is -1 the first time, and
    // items are tested because the connection is made before fillMixerList() creates them.
    connect(MXGrid, &QTableWidget::currentCellChanged, this, [this](int r, int, int pr, int) {
        if (pr >= 0 && MXGrid->item(pr, 0)) {
            MXGrid->item(pr, 0)->setBackground(LeftBack);
            MXGrid->item(pr, 0)->setForeground(LeftText);
        }
        if (r < 0 || !MXGrid->item(r, 0)) return;
        MXGrid->item(r, 0)->setBackground(EnteredBack);
        MXGrid->item(r, 0)->setForeground(EnteredText);
        fillMixerStrip();
    });
    row->addWidget(MXGrid);

    auto* strip = new QGridLayout;
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setHorizontalSpacing(0);
    strip->setVerticalSpacing(2);
    for (int n = 0; n < TimbreCount; ++n) {
        auto* number = Named(new QLabel(QString::number(n + 1), box), Indexed("SndL", n));
        number->setAlignment(Qt::AlignCenter);
        auto* slider = Named(new ParamSlider(Qt::Vertical, box), Indexed("Slid", n));
        slider->setFixedHeight(120);
        slider->SetSender(links_.App, [this, n](int v) { sendSlid(n, v); });
        auto* value = ValueLabel(box, Indexed("SndP", n), 525 / TwipsPerPixel - 2);
        connect(value, &ClickLabel::clicked, this, [slider] { CycleValue(*slider); });
        SndL.push_back(number);
        Slid.push_back(slider);
        SndP.push_back(value);
        strip->addWidget(number, 0, n, Qt::AlignHCenter);
        strip->addWidget(slider, 1, n, Qt::AlignHCenter);
        strip->addWidget(value, 2, n, Qt::AlignHCenter);
        strip->setColumnMinimumWidth(n, 525 / TwipsPerPixel);
    }
    row->addLayout(strip);
    return box;
}

// ---- the timbre grid -----------------------------------------------------------------------

void TritonLE_Cmb::fitGridColumn(int column, const QString& text) {
    // A column widens to its widest text (the grid scrolls sideways), so no
    // header or value is cut short.
    const int needed = QFontMetrics(PrGrid->font()).horizontalAdvance(text) + 8;
    // Columns only grow: a shorter text later leaves the width as it is.
    if (needed > PrGrid->columnWidth(column)) PrGrid->setColumnWidth(column, needed);
    // The grid grows with the page up to the width of all its columns.
    int columns = 0;
    for (int c = 0; c < PrGrid->columnCount(); ++c) columns += PrGrid->columnWidth(c);
    PrGrid->setMaximumWidth(columns + 2 * PrGrid->frameWidth());
}

// A missing item reads as empty text, which soloPressed() then turns into level 0.
std::string TritonLE_Cmb::gridText(int row, int column) const {
    const QTableWidgetItem* item = PrGrid->item(row, column);
    return item ? FromLatin1(item->text()) : std::string();
}

// Handles the move of the current cell. The cell left behind gets its colours back first, even if
// the method then returns early, so that no stale highlight remains.
void TritonLE_Cmb::enterCell(int row, int column, int previousRow, int previousColumn) {
    // Leaves out both -1, when there was no previous cell, and the header row, which keeps its own
    // colours.
    if (previousRow >= 1 && previousColumn >= 0) {
        if (QTableWidgetItem* left = PrGrid->item(previousRow, previousColumn)) {
            left->setBackground(LeftBack);
            left->setForeground(LeftText);
        }
    }
    if (row < 1 || column < 0) return;
    // A move made while data is being applied must not change the current timbre.
    if (links_.App && links_.App->IsUpdating) return;
    // Columns before FirstValueColumn are ignored by this call, yet the cell is still painted as
    // entered below.
    SelectTimbreCell(row, column);
    if (QTableWidgetItem* item = PrGrid->item(row, column)) {
        item->setBackground(EnteredBack);
        item->setForeground(EnteredText);
        entered_ = item;
    }
}

void TritonLE_Cmb::SelectTimbreCell(int row, int column) {
    if (column < FirstValueColumn || row < 1 || row > TimbreCount || !links_.Cmb) return;
    // The scope needs an AppState, so it is held in an optional and created only if there is one.
    // It lasts to the end of the method and so covers the label and strip changes too.
    std::optional<UpdatingScope> raised;
    if (links_.App) raised.emplace(*links_.App);
    // Set before the labels are placed, because PlacePartLabels() takes its row from CurTimbre.
    links_.Cmb->CurTimbre = row - 1;
    PlacePartLabels();
    SelectMixerRow(column - FirstValueColumn);
}

void TritonLE_Cmb::PlacePartLabels() {
    if (!links_.Cmb) return;
    const int row = links_.Cmb->CurTimbre + 1;
    for (int i = 0; i < 5; ++i) {
        ClickLabel* l = PartLab[static_cast<std::size_t>(i)];
        const QRect cell = PrGrid->visualRect(PrGrid->model()->index(row, i));
        // visualRect() gives viewport coordinates, but the labels are placed in the page's, so the
        // corner is converted. The position holds only until the grid scrolls.
        const QPoint at = PrGrid->viewport()->mapTo(this, cell.topLeft());
        l->setGeometry(at.x(), at.y(), std::max(1, PrGrid->columnWidth(i) - 1), 225 / TwipsPerPixel);
        l->setText(" " + Latin1(gridText(row, i)));
        l->show();
        l->raise();
    }
}

void TritonLE_Cmb::HidePartLabels() {
    for (ClickLabel* l : PartLab) l->hide();
}

void TritonLE_Cmb::partLab0Clicked() {
    if (!links_.PopupChannelMenu || !links_.Cmb) return;
    // Paste is offered only when a timbre has been copied, and the menu opens at the label's lower
    // left corner.
    links_.PopupChannelMenu(CopyChannelCaption(), InitChannelCaption(), !links_.Cmb->TimbreClipboard.empty(),
                            PartLab[0]->mapToGlobal(QPoint(0, PartLab[0]->height())));
}

QString TritonLE_Cmb::CopyChannelCaption() const {
    const int t = links_.Cmb ? links_.Cmb->CurTimbre : 0;
    // The channel number counts from 1, so CurTimbre 2 reads Channel 3. The other two parts come
    // from the part labels as they stand, and both are inserted by one arg() call, so a percent
    // sign in the first cannot be taken for a placeholder.
    return QString("&Copy Channel %1 %2:%3").arg(t + 1).arg(PartLab[1]->text(), PartLab[2]->text());
}

QString TritonLE_Cmb::InitChannelCaption() const {
    const int t = links_.Cmb ? links_.Cmb->CurTimbre : 0;
    return QString("&Initialize Channel %1").arg(t + 1);
}

// ---- the mixer ---------------------------------------------------------------------------

void TritonLE_Cmb::fillMixerList() {
    // Hidden while the rows are added, which spares a repaint for each one.
    MXGrid->hide();
    const NameList& names = TimbreParLongNames();
    for (int m = 0; m < TimbreParCount; ++m) {
        auto* item = new QTableWidgetItem(QString::fromStdString(names[static_cast<std::size_t>(m)]));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
        item->setBackground(LeftBack);
        item->setForeground(LeftText);
        MXGrid->setItem(m, 0, item);
        MXGrid->setRowHeight(m, GridRowHeight + 1);
    }
    MXGrid->show();
}

// Gives -1 both before the list exists and while no row is chosen; callers test for it before
// using the row as an index.
int TritonLE_Cmb::MixerRow() const { return MXGrid ? MXGrid->currentRow() : -1; }

void TritonLE_Cmb::SelectMixerRow(int m) {
    if (m < 0 || m >= TimbreParCount) return;
    // Setting a cell that is already current emits no signal, so the strip is refilled directly
    // here. In the other branch the currentCellChanged handler does it, and either way it is
    // filled once.
    if (MXGrid->currentRow() == m) {
        fillMixerStrip();
    } else {
        MXGrid->setCurrentCell(m, 0);
    }
    MXGrid->scrollToItem(MXGrid->item(m, 0), QAbstractItemView::PositionAtTop);
}

void TritonLE_Cmb::fillMixerStrip() {
    const int m = MixerRow();
    if (m < 0 || !links_.Cmb) return;
    // Changing range and value moves the sliders. Without this flag, sendSlid() would send those
    // moves out as edits of all timbres.
    MixerFilling = true;
    for (int n = 0; n < TimbreCount; ++n) {
        ParamSlider* s = Slid[static_cast<std::size_t>(n)];
        // The range comes before the value, because a Qt slider holds its value within its current
        // range and a value fit only for the new parameter would be cut.
        s->ShowRange(TimbreParMin(m), TimbreParMax(m));
        s->SetTickCount(TimbreParTicks(m));
        int v = TimbreParValue(*links_.Cmb, m, n);
        if (m == 18 && v == 255) v = -1;
        s->ShowValue(v);
        s->Tag = QString::number(v);
        // The number is copied from the grid, where it is already formatted. For timbre 2 and
        // parameter 4 that is row 3, column FirstValueColumn + 4.
        SndP[static_cast<std::size_t>(n)]->setText(Latin1(gridText(n + 1, m + FirstValueColumn)));
    }
    MixerFilling = false;
}

void TritonLE_Cmb::sendSlid(int n, int value) {
    if (MixerFilling) return;
    const int m = MixerRow();
    // Some rows may have no parameter number, and moving their sliders sends nothing. Otherwise
    // the timbre's page is n + 1, as page numbers count timbres from 1.
    const std::optional<int> number = TimbreParNumber(m);
    if (!number) return;
    sendCmb(n + 1, *number, value);
}

bool TritonLE_Cmb::sendCmb(int page, int parameter, int value) {
    if (!links_.Transmit) return false;
    return links_.Transmit->SendCmbPar(1, page, parameter, value);
}

void TritonLE_Cmb::OpenValueList() {
    const int m = MixerRow();
    if (m < 0 || !links_.Cmb) return;
    const int t = links_.Cmb->CurTimbre;
    std::optional<UpdatingScope> raised;
    if (links_.App) raised.emplace(*links_.App);
    const ParamSlider* s = Slid[static_cast<std::size_t>(t)];
    Scroller->Tag = "c";
    // Limits and selection come from the timbre's slider, so the list offers just what that slider
    // accepts. CurTimbre must be a valid timbre here, as it is used as an index.
    Scroller->Fill(s->minimum(), s->maximum(), s->value());
    const QPoint at = SndP[static_cast<std::size_t>(t)]->mapTo(this, QPoint(0, 0));
    // Centred over the value label and standing on top of it, but kept inside the page's left and
    // top edges. With the 70 by 160 list, a label at 20, 400 gives x = max(0, 20 - 35) = 0 and y =
    // 240.
    Scroller->move(std::max(0, at.x() - Scroller->width() / 2), std::max(0, at.y() - Scroller->height()));
    Scroller->show();
    Scroller->raise();
    // Needed for closing too, since the list hides when it loses the focus.
    Scroller->setFocus();
}

void TritonLE_Cmb::OpenVelocityList(int timbre, int side) {
    if (timbre < 0 || timbre >= TimbreCount) return;
    std::optional<UpdatingScope> raised;
    if (links_.App) raised.emplace(*links_.App);
    // Remembered for pickChosen(), which learns only the value.
    DragTimbre = timbre;
    const auto& z = VelZones[static_cast<std::size_t>(timbre)];
    // The label texts limit the lists so that the two ends cannot cross. For a zone of 40 to 90,
    // the bottom list runs 1..90 and the top list 40..127. The selected row comes from VelZones.
    const int top = TVUv[static_cast<std::size_t>(timbre)]->text().toInt();
    const int bottom = TVLv[static_cast<std::size_t>(timbre)]->text().toInt();
    if (side == 0) {
        Scroller->Tag = "vb";
        Scroller->Fill(1, top, z[0]);
    } else {
        Scroller->Tag = "vt";
        Scroller->Fill(bottom, 127, z[1]);
    }
    const QPoint at = (side ? TVUv : TVLv)[static_cast<std::size_t>(timbre)]->mapTo(this, QPoint(0, 0));
    Scroller->move(std::max(0, at.x()), std::max(0, at.y() - Scroller->height()));
    Scroller->show();
    Scroller->raise();
    Scroller->setFocus();
}

void TritonLE_Cmb::pickChosen(int value) {
    if ((links_.App && links_.App->IsUpdating) || !Scroller->currentItem() || !links_.Cmb) return;
    if (Scroller->Tag == "c") {
        ParamSlider* s = Slid[static_cast<std::size_t>(links_.Cmb->CurTimbre)];
        // A list left open while the mixer row changes may hold values the slider no longer takes,
        // and those are ignored.
        if (value >= s->minimum() && value <= s->maximum()) s->setValue(value);
        return;
    }
    if (Scroller->Tag == "vt" || Scroller->Tag == "vb") {
        // veloMove() works for a drag, so the pick is presented as one: the side is set, the value
        // is turned into a height, and the side is cleared again afterwards. Heights count down
        // from the top, so velocity 127 gives 0 and velocity 100 lies 27 steps lower.
        VeloSide = Scroller->Tag == "vt" ? 1 : 0;
        veloMove(DragTimbre, static_cast<int>(std::lround(VeloStep * (127 - value) / TwipsPerPixel)));
        VeloSide = -1;
    }
}

// ---- solo ------------------------------------------------------------------------------

void TritonLE_Cmb::soloPressed(int n) {
    SoloS[static_cast<std::size_t>(n)]->Show(1);
    // All levels are collected before the first 0 goes out. In a single loop, the answer to one
    // send could already have changed a grid cell that is still to be read.
    for (int i = 0; i < TimbreCount; ++i)
        SoloLevels[static_cast<std::size_t>(i)] = QString::fromStdString(gridText(i + 1, LevelColumn)).toInt();
    // Parameter 2 set to 0 silences the other timbres. Soloing timbre 2 leaves page 3 alone and
    // sends to the rest.
    for (int i = 0; i < TimbreCount; ++i)
        if (i != n) sendCmb(i + 1, 2, 0);
}

void TritonLE_Cmb::soloReleased(int n) {
    SoloS[static_cast<std::size_t>(n)]->Show(0);
    // Relies on the levels gathered by soloPressed(). The soloed timbre is skipped, so a level
    // changed on it during the solo stays.
    for (int i = 0; i < TimbreCount; ++i)
        if (i != n) sendCmb(i + 1, 2, SoloLevels[static_cast<std::size_t>(i)]);
}

}  // namespace velmoray

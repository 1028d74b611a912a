// The bank windows' layout: the bank view's columns of lists, the edit view's
// list and editor panels, and a window laid out before it first shows.

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QRegion>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "core/app_state.h"
#include "core/model.h"
#include "shell/main_window.h"
#include "shell/modes.h"
#include "shell/ui/bank_window.h"
#include "widgets/controls.h"

namespace velmoray {

// ---- layout -------------------------------------------------------------------------

void BankWindow::Me_show(int mode) {
    PlaceBanks(mode);
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    // Qt keeps the repaints of the widgets just shown for later; handing them on
    // now lets the next paint draw the whole window at once instead of drawing it
    // and then again when they arrive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void BankWindow::HandInEditPanels() {
    if (!MakeEditPanels) return;
    std::exchange(MakeEditPanels, nullptr)();
    if (editView_ || !program()) return;
    if (!shownOnce_ && unseenSize_.isValid()) LayOutUnseen(unseenSize_);
    // Placed where and at the size the edit view gives them, and then painted
    // where nobody sees it, a strip a step, so that their texts, pictures and
    // sizes are ready for the edit view's first paint.
    const int left = editPanelsLeft();
    const int right = banksArea_->width() - (SSSPan ? SSSPan->sizeHint().width() : 0);
    int top = 0;
    for (QWidget* panel : {overview_.data(), state_.IsMossProgram ? moss_.data() : detail_.data()}) {
        if (!panel) continue;
        const int height = panel == overview_ ? panel->height() : panel->sizeHint().height();
        panel->setGeometry(left, top, std::max(panelWidth(panel), right - left), height);
        top += panel == overview_ ? panel->height() : 0;
        for (int y = 0; y < height; y += UnseenStripHeight)
            PrepareEditPanels.push_back([this, shown = QPointer<QWidget>(panel), y] {
                if (editView_ || !shown) return;  // the edit view paints them itself now
                const QRect strip(0, y, shown->width(), std::min(UnseenStripHeight, shown->height() - y));
                if (strip.isEmpty()) return;
                QImage unseen(strip.size(), QImage::Format_RGB32);
                shown->render(&unseen, QPoint(), QRegion(strip));
            });
    }
}

void BankWindow::LayOutUnseen(const QSize& size) {
    if (isVisible()) return;
    makeLists();
    // Until it shows, its frame may lay it out again at the frame's own size: it is
    // laid out at this size again whenever the size matters.
    unseenSize_ = size;
    resize(size);
    // A hidden window's layouts wait for its show: each is laid out here, the outer ones first.
    for (QWidget* w : {static_cast<QWidget*>(this), centralWidget(), SSTool})
        if (w && w->layout()) {
            w->layout()->invalidate();
            w->layout()->activate();
        }
    relayout();
}

int BankWindow::EditViewHeight(std::initializer_list<const QWidget*> panels) {
    if (!shownOnce_ && unseenSize_.isValid()) LayOutUnseen(unseenSize_);
    // The sideways bar shows under the area when the widest panel reaches past
    // its right edge (as the edit view lays them out), and takes its height.
    int widest = 0;
    for (const QWidget* panel : panels)
        if (panel) widest = std::max(widest, panelWidth(panel));
    const int bar = HScroll1 ? HScroll1->sizeHint().height() : 0;
    const int full = banksArea_->height() + (HScroll1 && HScroll1->isVisibleTo(this) ? bar : 0);
    return full - (HScroll1 && editPanelsLeft() + widest > banksArea_->width() ? bar : 0);
}

int BankWindow::editPanelsLeft() const {
    const int listRight = bankWidth(-1) + Px(EditLeftTwips - WideTwips);
    return std::max(Px(EditLeftTwips), listRight);
}

int BankWindow::BankLeft(int bank) const {
    if (bank < 0 || bank >= BankCount()) return 0;
    return PrGrid[static_cast<size_t>(bank)]->x();
}

void BankWindow::PlaceBanks(int mode) {
    makeLists();
    // Lists hidden and shown here hand the focus on: that is no choice of the user's.
    const QScopedValueRollback placing(placing_, true);
    if (mode != state_.CurrentMode && (mode == bankMode() || mode == editMode())) main_.Modes().ChangeMode(mode);
    if (mode == bankMode()) {
        editView_ = false;
        main_.Modes().HideWindowsOfMode(editMode());
        CatGrid->hide();
        for (QWidget* panel : {overview_.data(), detail_.data(), moss_.data()})
            if (panel) panel->hide();
        SEdit->setText(EditCaption);
        MoreB->show();
        if (HScroll1) HScroll1->hide();
        if (MoreC) MoreC->hide();
    } else if (mode == editMode()) {
        editView_ = true;
        const bool first = !std::exchange(editViewShown_, true);
        if (MakeEditPanels) {
            // The steps the editor had no idle moment for run now.
            for (const std::function<void()>& step : std::exchange(PrepareEditPanels, {})) step();
            HandInEditPanels();
        }
        if (FirstEditView) std::exchange(FirstEditView, nullptr)();
        SEdit->setText(BanksCaption);
        MoreB->hide();
        if (MoreC) MoreC->show();
        for (int b = 0; b < BankCount(); ++b) {
            BnPanel[static_cast<size_t>(b)]->hide();
            PrGrid[static_cast<size_t>(b)]->hide();
        }
        if (overview_) overview_->show();
        if (program()) {
            if (detail_) detail_->setVisible(!state_.IsMossProgram);
            if (moss_) moss_->setVisible(state_.IsMossProgram);
            // Panels shown for the first time show the kind of the current bank (PCM or MOSS).
            if (first) changeBank(state_.CurPrgBank);
        }
    } else {
        return;
    }
    // A click in the edit view's list only moves its cursor: each view marks the current slot.
    markRow(curBank(), curNo());
    arrange();
    // A bank view takes the keyboard focus on the current slot, as a click
    // there gives it: the arrow keys go on from that slot (choosing nothing now).
    if (mode == bankMode() && curBank() >= 0 && curBank() < BankCount())
        PrGrid[static_cast<size_t>(curBank())]->setFocus(Qt::OtherFocusReason);
    // The lists and bars shown here paint with the rest of the window, not in a pass of their own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void BankWindow::arrange() {
    if (editView_) {
        placeEditViewList();
        layoutEditPanels();
        return;
    }
    const int headerHeight = QFontMetrics(font()).height() + 8;
    const int height = std::max(0, banksArea_->height() - headerHeight);
    int left = 0;
    for (int b = 0; b < MoreB->value() && b < BankCount(); ++b) left -= bankWidth(b);
    for (int b = 0; b < BankCount(); ++b) {
        const int width = bankWidth(b);
        BnPanel[static_cast<size_t>(b)]->setGeometry(left, 0, width, headerHeight);
        PrGrid[static_cast<size_t>(b)]->setGeometry(left, headerHeight, width, height);
        BnPanel[static_cast<size_t>(b)]->show();
        PrGrid[static_cast<size_t>(b)]->show();
        left += width;
    }
}

int BankWindow::bankWidth(int bank) const {
    // A list is as wide as its columns and its scroll bar need in this font, never narrower than the
    // instrument's own proportions; bank -1 is the single list of the edit view.
    const bool narrow = bank >= 0 && BankWidths[static_cast<size_t>(bank)] == NarrowTwips;
    // (The category list has the same frame and bar, also before any bank list is made.)
    const QTableWidget* list = PrGrid.empty() ? CatGrid : PrGrid[0];
    const int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
    return narrow ? std::max(Px(NarrowTwips), listWidths_.first + frame)
                  : std::max(Px(WideTwips), listWidths_.first + listWidths_.second + frame);
}

void BankWindow::placeEditViewList() {
    const int b = curBank();
    if (b < 0 || b >= BankCount()) return;
    QTableWidget* list = PrGrid[static_cast<size_t>(b)];
    list->setGeometry(0, 0, bankWidth(-1), std::max(0, banksArea_->height()));
    list->show();
    list->raise();
}

void BankWindow::layoutEditPanels() {
    if (!editView_) return;
    int left = program() ? editPanelsLeft() : editPanelsLeft() + Px((MoreC ? MoreC->value() : 0) * 45);
    if (program()) left -= sideScroll(left);
    int top = 0;
    if (overview_) {
        const int width = program() ? std::max(panelWidth(overview_), banksArea_->width() - left)
                                    : std::max(0, banksArea_->width() - left - Px(120));
        overview_->setGeometry(left, 0, width, program() ? overview_->sizeHint().height() : banksArea_->height());
        top = overview_->height();
    }
    const int scrolled = VScroll1 ? 2 * VScroll1->value() : 0;  // 30 twips a step
    for (QWidget* panel : {detail_.data(), moss_.data()}) {
        if (!panel) continue;
        const QSize size = panel->sizeHint();
        panel->setGeometry(left, top - scrolled, std::max(panelWidth(panel), banksArea_->width() - left), size.height());
    }
    // The detail panel scrolls under the overview strip; both slide under the list.
    if (overview_) overview_->raise();
    const int b = curBank();
    if (b >= 0 && b < BankCount()) PrGrid[static_cast<size_t>(b)]->raise();
}

int BankWindow::panelWidth(const QWidget* panel) {
    return std::max({panel->sizeHint().width(), panel->minimumSizeHint().width(), panel->minimumWidth()});
}

int BankWindow::sideScroll(int left) {
    if (!HScroll1) return 0;
    // The widest panel shown decides how far the panels scroll.
    int widest = 0;
    for (QWidget* panel : {overview_.data(), detail_.data(), moss_.data()})
        if (panel && !panel->isHidden()) widest = std::max(widest, panelWidth(panel));
    const int overflow = std::max(0, left + widest - banksArea_->width());
    {
        const QSignalBlocker quiet(HScroll1);
        HScroll1->setRange(0, overflow);
        HScroll1->setPageStep(std::max(1, banksArea_->width() - left));
    }
    if (HScroll1->isHidden() == (overflow > 0)) HScroll1->setVisible(overflow > 0);
    return HScroll1->value();
}

bool BankWindow::wheelOverPanels(QWheelEvent* wheel) {
    if (!editView_) return false;
    // One notch moves the panels by 20 pixels; sideways with Shift or a sideways wheel.
    const QPoint delta = wheel->angleDelta();
    const bool sideways = (wheel->modifiers() & Qt::ShiftModifier) || std::abs(delta.x()) > std::abs(delta.y());
    const int notches = (sideways && delta.x() != 0 ? delta.x() : delta.y()) / 120;
    if (sideways) {
        if (HScroll1 && HScroll1->isVisible()) HScroll1->setValue(HScroll1->value() - notches * HScroll1->singleStep());
    } else if (VScroll1 && SSSPan && SSSPan->isVisible()) {
        VScroll1->setValue(VScroll1->value() - notches * VScroll1->pageStep());
    }
    return true;
}

}  // namespace velmoray

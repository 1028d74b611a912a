/*
 * Shows and positions Qt windows: floating on top, tied to an owner, matched to another widget, or
 * as an edit box laid over a grid cell. Null widgets are tolerated, and the order of the steps
 * follows what Qt allows on a visible window.
 */
#include "shell/placement.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QWidget>

namespace velmoray {

void ShowOnTop(QWidget* window) {
    if (!window) return;
    const QRect geometry = window->geometry();
    const bool wasVisible = window->isVisible();
    if (wasVisible) window->hide();
    // Changing the flags hides a window in Qt, hence the saved geometry and the show() at the end.
    window->setWindowFlags(window->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (wasVisible || !geometry.isEmpty()) window->setGeometry(geometry);
    window->show();
}

void ShowOwned(QWidget* window, QWidget* owner, bool modal) {
    if (!window) return;
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    const bool reparent = owner && owner != window && window->parentWidget() != owner;
    // Qt applies a new modality only to a hidden window, so a visible one is hidden first and
    // shown again below.
    if (window->isVisible() && (reparent || window->windowModality() != modality)) window->hide();
    if (reparent) window->setParent(owner, window->windowFlags() | Qt::Window);
    if (!window->isVisible()) window->setWindowModality(modality);
    if (window->isMinimized()) window->showNormal();
    window->show();
    window->raise();
}

void CopyPlacement(const QWidget* source, QWidget* target) {
    if (!source || !target) return;
    target->setGeometry(source->geometry());
    target->setVisible(true);
}

void PlaceRenameBox(QLineEdit* box, QAbstractItemView* grid, const QString& text) {
    if (!box || !grid) return;
    const QModelIndex cell = grid->currentIndex();
    if (!cell.isValid()) return;
    // The cell in the coordinates of the box's parent.
    const QRect inView = grid->visualRect(cell);
    QWidget* parent = box->parentWidget();
    // The grid and the box may have different parents, so the cell's corner is converted through
    // screen coordinates.
    const QPoint onScreen = grid->viewport()->mapToGlobal(inView.topLeft());
    const QPoint local = parent ? parent->mapFromGlobal(onScreen) : onScreen;
    box->setGeometry(QRect(local, inView.size()));
    box->setText(text);
    // Stores the row as text, so it can be read back even if the current cell moves.
    box->setProperty("Tag", QString::number(cell.row()));
    box->raise();
    box->show();
    box->setFocus();
}

}  // namespace velmoray

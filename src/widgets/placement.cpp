#include "widgets/placement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <xcb/xcb.h>

namespace velmoray {

void ShowOnTop(QWidget* window) {
    if (!window) return;
    const QRect geometry = window->geometry();
    const bool wasVisible = window->isVisible();
    if (wasVisible) window->hide();
    window->setWindowFlags(window->windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // A window shown before keeps its place and size; a new one is laid out
    // and placed as it shows.
    if (wasVisible) window->setGeometry(geometry);
    window->show();
}

namespace {

// Sets WM_TRANSIENT_FOR of a shown plain window to its owner's window. Qt sets
// it for dialogs and tool windows only, and clears it at every show of any
// other kind, so it is set again after each show.
void NameOwnerToWindowManager(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible() || window->windowType() != Qt::Window) return;
    QWidget* parent = window->parentWidget();
    if (!parent) return;
    QWidget* owner = parent->window();
    if (!owner->windowHandle() || !window->windowHandle()) return;
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const auto ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
}

// Watches one window's shows. The show event comes before the native window is
// shown, so the owner is named just after it, from the event loop.
constexpr const char* kOwnerNamerName = "velmorayOwnerNamer";

class OwnerNamer : public QObject {
public:
    explicit OwnerNamer(QWidget* window) : QObject(window) {
        setObjectName(kOwnerNamerName);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            QMetaObject::invokeMethod(
                this, [this] { NameOwnerToWindowManager(static_cast<QWidget*>(parent())); }, Qt::QueuedConnection);
        }
        return false;
    }
};

}  // namespace

void KeepAboveOwner(QWidget* window) {
    if (!window || !window->isWindow()) return;
    if (window->findChild<QObject*>(kOwnerNamerName, Qt::FindDirectChildrenOnly)) return;
    new OwnerNamer(window);
    NameOwnerToWindowManager(window);
}

void ShowOwned(QWidget* window, QWidget* owner, bool modal) {
    if (!window) return;
    const Qt::WindowModality modality = modal ? Qt::ApplicationModal : Qt::NonModal;
    const bool reparent = owner && owner != window && window->parentWidget() != owner;
    if (window->isVisible() && (reparent || window->windowModality() != modality)) window->hide();
    if (reparent) window->setParent(owner, window->windowFlags() | Qt::Window);
    KeepAboveOwner(window);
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
    const QPoint onScreen = grid->viewport()->mapToGlobal(inView.topLeft());
    const QPoint local = parent ? parent->mapFromGlobal(onScreen) : onScreen;
    box->setGeometry(QRect(local, inView.size()));
    box->setText(text);
    box->setProperty("Tag", QString::number(cell.row()));
    box->raise();
    box->show();
    box->setFocus();
}

QWidget* DialogOwner(QWidget* given) {
    QWidget* active = QApplication::activeWindow();
    if (active && (active->windowType() == Qt::Popup || !active->isVisible())) active = nullptr;
    if (!given) return active;
    if (!active) return given;
    for (QWidget* w = active; w; w = w->parentWidget())
        if (w == given->window()) return active;
    return given;
}

void GiveFocusBack(QWidget* owner) {
    if (!owner || !owner->isVisible()) return;
    QWidget* window = owner->window();
    window->raise();
    window->activateWindow();
    // The window system hands the focus over a moment later, and the caller may
    // go straight on to another dialog (the open dialog after a question), which
    // must belong to this window too and give it the focus back in turn. So the
    // focus is waited for, a short while, taking no input meanwhile.
    QDeadlineTimer deadline(FocusBackWaitMs);
    while (QApplication::activeWindow() != window && window->isVisible() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
        QThread::msleep(1);
    }
}

QRect PlacedFrame(QRect frame, bool ownPosition, const QRect& owner, const QRect& screen, int clearTop,
                  const QSize& minimum, int clearBottom) {
    if (!ownPosition && owner.isValid()) frame.moveCenter(owner.center());
    // The room between the bars and the status line, else below the bars, else
    // the screen: the first one the window fits in at its smallest.
    const int smallest = std::min(frame.height(), std::max(minimum.height(), 0));
    QRect area = screen;
    if (clearTop > screen.top() && clearTop < screen.bottom()) {
        QRect below = screen;
        below.setTop(clearTop);
        if (smallest <= below.height()) area = below;
    }
    if (clearBottom > area.top() && clearBottom <= area.bottom()) {
        QRect above = area;
        above.setBottom(clearBottom - 1);
        if (smallest <= above.height()) area = above;
    }
    frame.setWidth(std::min(frame.width(), std::max(area.width(), minimum.width())));
    frame.setHeight(std::min(frame.height(), std::max(area.height(), minimum.height())));
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.top() < area.top()) frame.moveTop(area.top());
    return frame;
}

WindowPlacer::WindowPlacer(QWidget* main, QWidget* workArea, QWidget* statusLine, QObject* parent)
    : QObject(parent), main_(main), workArea_(workArea), statusLine_(statusLine) {}

namespace {

bool IsPlacedKind(const QWidget* w) {
    switch (w->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool:
            return true;
        default:
            return false;  // menus, popups, tool tips, the splash
    }
}

}  // namespace

void WindowPlacer::Place(QWidget* window) {
    if (!window || !main_ || window == main_ || !window->isWindow() || !IsPlacedKind(window)) return;
    if (!main_->isVisible() || window->isMaximized() || window->isFullScreen()) return;
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible() || owner->isMinimized()) owner = main_;
    QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;

    // Before its first show a window knows no frame: the main window's tells how
    // much the desktop adds.
    const auto marginsOf = [](const QWidget* w) {
        const QRect outer = w->frameGeometry();
        const QRect inner = w->geometry();
        return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    };
    const auto plausible = [](const QMargins& m) {
        return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0 && m.left() + m.right() < 200 &&
               m.top() + m.bottom() < 200;
    };
    QMargins margins = marginsOf(window);
    if (margins.isNull() || !plausible(margins)) margins = plausible(marginsOf(main_)) ? marginsOf(main_) : QMargins();
    const bool frameless = window->windowFlags() & Qt::FramelessWindowHint;
    const QMargins around = frameless ? QMargins() : margins;
    const QRect inner = window->geometry();
    const QRect frame = inner.marginsAdded(around);
    const int clearTop = workArea_ && workArea_->isVisible() ? workArea_->mapToGlobal(QPoint(0, 0)).y() : 0;
    const int clearBottom = statusLine_ && statusLine_->isVisible() && !main_->isMinimized()
                                ? statusLine_->mapToGlobal(QPoint(0, 0)).y()
                                : 0;
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize()).grownBy(around);
    const QRect placed = PlacedFrame(frame, window->testAttribute(Qt::WA_Moved), owner->frameGeometry(),
                                     screen->availableGeometry(), clearTop, minimum, clearBottom);
    // The inside is placed: the frame comes around it.
    if (placed.marginsRemoved(around) != inner) window->setGeometry(placed.marginsRemoved(around));
}

bool WindowPlacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType() && !event->spontaneous()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow()) Place(w);
    }
    return false;
}

}  // namespace velmoray

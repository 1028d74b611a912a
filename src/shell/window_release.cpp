#include "shell/window_release.h"

#include <QBackingStore>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace velmoray {

namespace {

constexpr char kWatcherName[] = "velmoray_display_release";

// QWidget::destroy is protected: a pointer to it formed in a class derived from
// QWidget calls it on any widget.
struct DisplayRelease : QWidget {
    static void Release(QWidget* w) {
        void (QWidget::*destroyWindow)(bool, bool) = &DisplayRelease::destroy;
        (w->*destroyWindow)(true, true);
    }
};

class HideWatcher : public QObject {
public:
    explicit HideWatcher(QWidget* window) : QObject(window), window_(window) { setObjectName(kWatcherName); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Hide && !pending_) {
            pending_ = true;
            // Not inside the hide itself: Qt finishes it (focus, the active
            // window) before the native window may go.
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                ReleaseDisplayOfHiddenWindow(window_);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool pending_ = false;
};

}  // namespace

bool ReleaseDisplayOfHiddenWindow(QWidget* window) {
    if (!window || !window->isWindow() || window->isVisible()) return false;
    // A window that was reparented while hidden may hold a backing store
    // without a native window.
    if (!window->testAttribute(Qt::WA_WState_Created) && !window->backingStore()) return false;
    DisplayRelease::Release(window);
    return true;
}

void ReleaseDisplayWhenHidden(QWidget* window) {
    if (!window || !window->isWindow()) return;
    if (window->findChild<QObject*>(kWatcherName, Qt::FindDirectChildrenOnly)) return;
    window->installEventFilter(new HideWatcher(window));
}

}  // namespace velmoray

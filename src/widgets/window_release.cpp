#include "widgets/window_release.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace velmoray {

namespace {

constexpr char kWatcherName[] = "velmoray_display_release";
constexpr char kTrimTimerName[] = "velmoray_heap_trim";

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
        if (watched != window_ || event->type() != QEvent::Hide) return false;
        TrimHeapSoon();
        if (pending_) return false;
        pending_ = true;
        // Not inside the hide itself: Qt finishes it (focus, the active window)
        // before the native window may go.
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            ReleaseDisplayOfHiddenWindow(window_);
        });
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool pending_ = false;
};

}  // namespace

void TrimHeapSoon() {
#ifdef __GLIBC__
    // The C library keeps what the program frees for its next allocations; once
    // the closed window (and its pixels, or the whole window when it unloads)
    // is gone, the free pages go back to the system. One timer, restarted by
    // every hide, so a run of closes trims once.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    auto* timer = app->findChild<QTimer*>(kTrimTimerName, Qt::FindDirectChildrenOnly);
    if (!timer) {
        timer = new QTimer(app);
        timer->setObjectName(kTrimTimerName);
        timer->setSingleShot(true);
        timer->setInterval(HeapTrimDelayMs);
        QObject::connect(timer, &QTimer::timeout, [] { ::malloc_trim(0); });
    }
    timer->start();
#endif
}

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

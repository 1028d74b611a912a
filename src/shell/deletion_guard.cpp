#include "shell/deletion_guard.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace velmoray {

namespace {

class DeletionGuard : public QObject {
public:
    explicit DeletionGuard(QObject* owner) : QObject(owner) {
        retry_.setSingleShot(true);
        retry_.setInterval(DeferredDeletionRetryMs);
        connect(&retry_, &QTimer::timeout, this, [this] { deleteDue(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !shownAgain_.empty()) {
            // A window shown again while it waited goes once this close is done.
            const auto it = std::find(shownAgain_.begin(), shownAgain_.end(), watched);
            if (it != shownAgain_.end()) {
                pending_.push_back({*it, LoopLevel()});
                shownAgain_.erase(it);
                retry_.start();
            }
            return false;
        }
        if (event->type() != QEvent::DeferredDelete) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !DialogUp()) return false;
        pending_.push_back({window, LoopLevel()});
        retry_.start();
        return true;  // not now
    }

private:
    // A window's deletion waits for the modal dialogs, and for the event loop it
    // was asked in to return: a dialog closed, but whose exec() has not returned
    // yet, still lies on its caller's stack, often as the window's own child.
    struct Pending {
        QPointer<QWidget> window;
        int loopLevel;
    };

    static bool DialogUp() { return QApplication::activeModalWidget() != nullptr; }
    static int LoopLevel() { return QThread::currentThread()->loopLevel(); }
    static bool LoopLeft(const Pending& p) { return p.loopLevel <= 1 || LoopLevel() < p.loopLevel; }

    void deleteDue() {
        if (DialogUp()) {
            retry_.start();
            return;
        }
        std::vector<Pending> due;
        due.swap(pending_);
        for (const Pending& p : due) {
            const QPointer<QWidget>& window = p.window;
            if (!window) continue;
            if (!LoopLeft(p)) {
                pending_.push_back(p);
                retry_.start();
                continue;
            }
            if (window->isVisible()) {
                // Shown again meanwhile: it stays until its next close.
                shownAgain_.push_back(window);
                continue;
            }
            // Qt takes no second deletion request from an object that made one,
            // so the window goes here, from the event loop, as it would have.
            delete window.data();
        }
        shownAgain_.erase(std::remove(shownAgain_.begin(), shownAgain_.end(), nullptr), shownAgain_.end());
    }

    std::vector<Pending> pending_;
    std::vector<QPointer<QWidget>> shownAgain_;
    QTimer retry_;
};

}  // namespace

void DeferWindowDeletionWhileDialogsRun(QObject* owner) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(new DeletionGuard(owner));
}

}  // namespace velmoray

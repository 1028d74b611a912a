#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "widgets/idle_steps.h"

using namespace velmoray;

namespace {

// A window that notes the keys and clicks it is given.
class Noting : public QWidget {
public:
    explicit Noting(std::vector<std::string>& log) : log_(log) {}

protected:
    void keyPressEvent(QKeyEvent*) override { log_.push_back("key"); }
    void mousePressEvent(QMouseEvent*) override { log_.push_back("click"); }

private:
    std::vector<std::string>& log_;
};

// A window whose key handler runs `OnKey`.
class Keyed : public QWidget {
public:
    std::function<void()> OnKey;

protected:
    void keyPressEvent(QKeyEvent*) override {
        if (OnKey) OnKey();
    }
};

// Runs the queue until `done` or `ms` passed.
bool RunUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QTest::qWait(1);
    return done();
}

}  // namespace

// The user's key or click that waits in the queue while the steps run goes
// before the next step, and that step then waits for another quiet moment.
TEST(IdleSteps, TheUsersKeyOrClickRunsBeforeTheNextStepWhichWaitsForAQuietMoment) {
    constexpr int delay = 200;
    struct Case {
        const char* what;
        std::function<QEvent*(QWidget*)> input;
        const char* noted;
    };
    const std::vector<Case> cases = {
        {"a key", [](QWidget*) { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier); }, "key"},
        {"a click",
         [](QWidget* w) {
             const QPointF at(5, 5);
             return new QMouseEvent(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
         },
         "click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        Noting window(log);
        window.resize(100, 100);
        auto steps = std::make_unique<IdleSteps>(&window, delay);
        QElapsedTimer sinceInput;
        // The first step leaves the user's input in the queue, as a key pressed while it ran.
        steps->Add([&] {
            log.push_back("first");
            QCoreApplication::postEvent(&window, c.input(&window));
            sinceInput.start();
        });
        steps->Add([&] { log.push_back("second"); });
        window.show();
        ASSERT_TRUE(RunUntil([&] { return log.size() == 3; }, 5000)) << "the steps ran";
        EXPECT_EQ(log, (std::vector<std::string>{"first", c.noted, "second"}));
        EXPECT_GE(sinceInput.elapsed(), delay - 20) << "the next step waited for a quiet moment";
    }
}

// While a modal dialog, a menu or another popup is open no step runs, also when
// the watched window paints meanwhile (a status line changing): the next step
// runs a quiet moment after it closed. The key that opens it waits in the
// queue, as the user's key does; a dialog or menu with its own event loop runs
// it from the editor's, never from inside a step.
TEST(IdleSteps, NoStepRunsWhileADialogOrMenuIsOpenAndTheNextWaitsForAQuietMomentAfterItCloses) {
    constexpr int delay = 100;
    constexpr int openFor = 4 * delay;
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget* parent)> make;
        std::function<void(QWidget* blocker)> open;
    };
    const auto dialog = [](QWidget* parent) -> QWidget* { return new QDialog(parent); };
    const auto menu = [](QWidget* parent) -> QWidget* {
        auto* m = new QMenu(parent);
        m->addAction("Open");
        m->addAction("Save");
        return m;
    };
    const auto at = [](QWidget* blocker) { return blocker->parentWidget()->mapToGlobal(QPoint(10, 10)); };
    const std::vector<Case> cases = {
        {"a modal dialog in its own event loop", dialog, [](QWidget* b) { static_cast<QDialog*>(b)->exec(); }},
        {"a modal dialog shown", dialog, [](QWidget* b) { static_cast<QDialog*>(b)->open(); }},
        {"a menu", menu, [at](QWidget* b) { static_cast<QMenu*>(b)->popup(at(b)); }},
        {"a menu in its own event loop", menu, [at](QWidget* b) { static_cast<QMenu*>(b)->exec(at(b)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        Keyed window;
        window.resize(200, 200);
        QPointer<QWidget> blocker = c.make(&window);
        QElapsedTimer sinceClosed;
        bool blockedAtStep = false;
        window.OnKey = [&] {
            log.push_back("opened");
            // Open for a while; the window paints once meanwhile.
            QTimer::singleShot(delay / 2, &window, [&] { window.update(); });
            QTimer::singleShot(openFor, blocker, [&] {
                log.push_back("closed");
                sinceClosed.start();
                blocker->close();
            });
            c.open(blocker);
        };
        auto steps = std::make_unique<IdleSteps>(&window, delay);
        steps->Add([&] {
            log.push_back("first");
            QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier));
        });
        steps->Add([&] {
            log.push_back("second");
            blockedAtStep = QApplication::activeModalWidget() || QApplication::activePopupWidget();
            EXPECT_GE(sinceClosed.isValid() ? sinceClosed.elapsed() : -1, delay - 20)
                << "the step waited for a quiet moment after it closed";
        });
        window.show();
        ASSERT_TRUE(RunUntil([&] { return log.size() == 4; }, 5000)) << "the steps ran";
        EXPECT_EQ(log, (std::vector<std::string>{"first", "opened", "closed", "second"}));
        EXPECT_FALSE(blockedAtStep);
        delete blocker.data();
    }
}

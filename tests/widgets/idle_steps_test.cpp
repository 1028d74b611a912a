#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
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

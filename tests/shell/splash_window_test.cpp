#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <vector>

#include "shell/splash_window.h"

using namespace velmoray;

TEST(SplashWindow, RunsEightStagesThenCloses) {
    std::vector<int> ticks;
    auto* splash = new intr([&](int t) { ticks.push_back(t); });
    splash->setAttribute(Qt::WA_DeleteOnClose, false);
    splash->show();
    EXPECT_EQ(splash->Timer3->interval(), 200);
    EXPECT_TRUE(splash->VersionLabel->text().startsWith("Version "));
    EXPECT_EQ(splash->ModelLabel->text(), "Karma");
    QElapsedTimer clock;
    clock.start();
    while (ticks.size() < 8 && clock.elapsed() < 5000) QTest::qWait(20);
    QTest::qWait(450);  // no tick after the eighth
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->Timer3->isActive());
    delete splash;
}

TEST(SplashWindow, AStageThatWaitsRunsAlone) {
    // A stage that opens a message box runs an event loop of its own; the next
    // stages wait for it instead of running (and closing the window) underneath.
    std::vector<int> ticks;
    bool inside = false, overlapped = false;
    auto* splash = new intr([&](int t) {
        overlapped |= inside;
        ticks.push_back(t);
        if (t == 3) {
            inside = true;
            QTest::qWait(700);  // longer than three ticks
            inside = false;
        }
    });
    splash->setAttribute(Qt::WA_DeleteOnClose, false);
    splash->show();
    QElapsedTimer clock;
    clock.start();
    while (ticks.size() < 8 && clock.elapsed() < 6000) QTest::qWait(20);
    EXPECT_EQ(ticks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(overlapped);
    delete splash;
}

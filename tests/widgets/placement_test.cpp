/*
 * Checks where a window's frame is put and which window a dialog belongs to. PlacedFrame is tested
 * on plain rectangles, with no window or real screen involved, while DialogOwner needs live
 * windows because its answer depends on which one is active.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "widgets/placement.h"

using namespace velmoray;

TEST(Placement, WindowsOpenOverTheirOwnerInsideTheScreenAndBelowTheBars) {
    const QRect screen(0, 0, 1366, 768);
    // The owner is 28 shorter than the screen, which shows what a frame is centred on: 400 x 300
    // lands at (1366 - 400) / 2 = 483 and (740 - 300) / 2 = 220, where the screen's height would
    // give 234.
    const QRect owner(0, 0, 1366, 740);
    const int bars = 60;  // the main window's menu bar and tool bar end here
    struct Case {
        const char* what;
        QRect frame;
        // True keeps the frame's own position as far as it fits; false ignores it and centres the
        // frame.
        bool ownPosition;
        QSize minimum;
        QRect placed;
    };
    // The room below the bars is 768 - 60 = 708. A height of 900 with a minimum of 300 shrinks to
    // 708, but a minimum of 740 cannot fit there, so that frame keeps its 760 and starts at 0,
    // over the bars.
    const std::vector<Case> cases = {
        {"centred on its owner", QRect(0, 0, 400, 300), false, {100, 100}, QRect(483, 220, 400, 300)},
        {"its own position kept", QRect(100, 200, 400, 300), true, {100, 100}, QRect(100, 200, 400, 300)},
        {"pulled in from the bottom right", QRect(1200, 600, 400, 300), true, {100, 100}, QRect(966, 468, 400, 300)},
        {"pushed below the bars", QRect(0, 0, 400, 300), true, {100, 100}, QRect(0, 60, 400, 300)},
        {"pushed in from the top left", QRect(-50, -20, 400, 300), true, {100, 100}, QRect(0, 60, 400, 300)},
        {"too tall: shrinks to the room below the bars", QRect(0, 0, 400, 900), false, {100, 300},
         QRect(483, 60, 400, 708)},
        {"too wide: shrinks to the screen", QRect(0, 100, 1600, 300), true, {200, 100}, QRect(0, 100, 1366, 300)},
        {"taller than the room at its smallest: the whole screen height", QRect(0, 0, 400, 760), false,
         {100, 740}, QRect(483, 0, 400, 760)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlacedFrame(c.frame, c.ownPosition, owner, screen, bars, c.minimum), c.placed);
    }

    // The main window's status line begins at 712: windows stay above it where they fit.
    const int status = 712;
    // The room is now 712 - 60 = 652. A minimum of 680 does not fit in it, so the status line is
    // given up first: 60 + 700 = 760 still ends on the screen and the bars stay free.
    const std::vector<Case> aboveStatus = {
        {"lifted above the status line", QRect(100, 600, 400, 300), true, {100, 100}, QRect(100, 412, 400, 300)},
        {"too tall: shrinks to the room between the bars and the status line", QRect(0, 0, 400, 700), false,
         {100, 300}, QRect(483, 60, 400, 652)},
        {"taller than that room at its smallest: below the bars, over the status line", QRect(0, 0, 400, 700),
         false, {100, 680}, QRect(483, 60, 400, 700)},
    };
    for (const Case& c : aboveStatus) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlacedFrame(c.frame, c.ownPosition, owner, screen, bars, c.minimum, status), c.placed);
    }
}

TEST(Placement, DialogsBelongToTheActiveWindowThatTheGivenOwnerHolds) {
    QMainWindow main;
    main.show();
    QWidget tool(&main, Qt::Tool);
    QWidget stranger(nullptr, Qt::Window);
    tool.show();
    tool.activateWindow();
    // Activation arrives through the event loop, and DialogOwner would give another answer before
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tool));
    EXPECT_EQ(DialogOwner(nullptr), &tool);
    EXPECT_EQ(DialogOwner(&main), &tool);      // the main window asked: its tool window is the one in use
    EXPECT_EQ(DialogOwner(&stranger), &stranger);  // an owner of another family is kept
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // The active main window is not held by the tool window, so the given owner stays.
    EXPECT_EQ(DialogOwner(&tool), &tool);
}

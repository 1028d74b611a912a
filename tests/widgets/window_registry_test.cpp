/*
 * Checks how windows are made, shown, hidden and looked up by name, and how widgets are laid over
 * others or handed to a new owner. A window enters the registry as a finished widget through Add
 * or as a factory through AddFactory, and later calls give only its name; a name that was not
 * registered is answered with false. The test of the backing store shows its windows for real and
 * lets the event loop run, because it depends on actual painting and on a release that comes after
 * the hide.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>
#include <memory>

#include "widgets/placement.h"
#include "widgets/window_registry.h"

using namespace velmoray;

TEST(WindowRegistry, WindowsAreMadeOnFirstUseAndAbsentOnesAreSkipped) {
    WindowRegistry windows;
    int made = 0;
    // The test owns the widget and the factory hands out a bare pointer to it.
    std::unique_ptr<QWidget> lib;
    windows.AddFactory("Lib_PRG", [&] {
        ++made;
        lib = std::make_unique<QWidget>();
        lib->setAttribute(Qt::WA_DontShowOnScreen);
        return lib.get();
    });
    EXPECT_FALSE(windows.IsOpen("Lib_PRG"));   // not made yet
    EXPECT_TRUE(windows.HideIfOpen("Lib_PRG"));  // registered: nothing to hide, nothing made
    EXPECT_EQ(made, 0);
    // The first call runs the factory and the second must reuse its window, so made stays at 1.
    EXPECT_TRUE(windows.ShowRestored("Lib_PRG"));
    EXPECT_TRUE(windows.ShowRestored("Lib_PRG"));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(lib->isVisible());
    EXPECT_EQ(windows.Find("Lib_PRG")->windowId, 13);

    // GENE has a shortcut number, 11, but is not registered here, so knowing the name is not
    // enough.
    for (const char* absent : {"GENE", "PatchView", ""}) {
        EXPECT_FALSE(windows.ShowRestored(absent));
        EXPECT_FALSE(windows.HideIfOpen(absent));
        EXPECT_FALSE(windows.CloseIfOpen(absent));
        EXPECT_FALSE(windows.ShowOnTop(absent));
        EXPECT_FALSE(windows.IsOpen(absent));
    }
    EXPECT_FALSE(windows.MenuShort(11, 'C'));
}

TEST(WindowRegistry, HidingFollowsTheWindowsOwnOpenFlag) {
    WindowRegistry windows;
    QWidget common;
    common.setAttribute(Qt::WA_DontShowOnScreen);
    bool open = false;
    // Add returns the stored entry, so isOpen is set on the registry's own record. It reads open
    // by reference, and the change further down takes effect without registering again.
    windows.Add("Prg_Common", &common).isOpen = [&] { return open; };
    common.show();
    windows.HideIfOpen("Prg_Common");
    EXPECT_TRUE(common.isVisible());  // its flag says it is not open
    open = true;
    windows.HideIfOpen("Prg_Common");
    EXPECT_FALSE(common.isVisible());
}

TEST(WindowRegistry, NumbersOfTheShortcutWindows) {
    // FXWindows0 and FXWindows6 share the number 22, while FXWindows7 gets 0, the answer for a
    // window that has no number.
    const std::pair<const char*, int> cases[] = {
        {"Qmain", 1},     {"BANKS_Cmb", 2},  {"BANKS_Prg", 3},  {"CubDrmMap", 10}, {"GENE", 11},
        {"Lib_CMB", 12},  {"Lib_PRG", 13},   {"Lib_MOSS", 14},  {"Phan_CMB", 15},  {"Phan_MOSS", 16},
        {"Phan_PRG", 17}, {"PhanDrm", 19},   {"PhanFX", 20},    {"SNAP", 21},      {"FXWindows0", 22},
        {"FXWindows6", 22}, {"FXWindows7", 0}, {"A_Cnt_EQ", 0}, {"MIDI_IO", 0},
    };
    for (const auto& [name, id] : cases) EXPECT_EQ(ShortcutWindowNumber(name), id) << name;
    for (const char* n : {"BANKS_Prg", "BANKS_Cmb", "Seq_Main", "Seq_Cnt"}) EXPECT_TRUE(KeepsOpenOnEsc(n));
    for (const char* n : {"Lib_PRG", "Zod_Load"}) EXPECT_FALSE(KeepsOpenOnEsc(n));
}

TEST(Placement, ControlsLaidOverOthersAndTheRenameBoxOverTheCurrentCell) {
    QWidget panel;
    panel.setAttribute(Qt::WA_DontShowOnScreen);
    panel.resize(400, 300);
    auto* source = new QWidget(&panel);
    source->setGeometry(12, 34, 56, 78);
    auto* target = new QWidget(&panel);
    target->hide();
    CopyPlacement(source, target);
    EXPECT_EQ(target->geometry(), QRect(12, 34, 56, 78));
    // isHidden and not isVisible, because the panel is not shown yet and no child counts as
    // visible before its parent.
    EXPECT_FALSE(target->isHidden());

    QStandardItemModel model(5, 2);
    auto* grid = new QTableView(&panel);
    grid->setModel(&model);
    grid->setGeometry(10, 10, 300, 200);
    auto* box = new QLineEdit(&panel);
    box->hide();
    panel.show();
    // No cell is current yet, so there is no place to lay the box and it must stay hidden.
    PlaceRenameBox(box, grid, "no cell");
    EXPECT_TRUE(box->isHidden());

    grid->setCurrentIndex(model.index(3, 1));
    PlaceRenameBox(box, grid, "New Name");
    // The cell is given in the coordinates of the grid's viewport, but the box is a child of the
    // panel, so the two corners are compared as points on the screen.
    const QRect cell = grid->visualRect(model.index(3, 1));
    EXPECT_EQ(box->geometry().size(), cell.size());
    EXPECT_EQ(box->mapToGlobal(QPoint(0, 0)), grid->viewport()->mapToGlobal(cell.topLeft()));
    EXPECT_EQ(box->text(), "New Name");
    // The property holds the row as text: 3 for the cell at row 3, column 1.
    EXPECT_EQ(box->property("Tag").toString(), "3");
    EXPECT_FALSE(box->isHidden());
}

TEST(Placement, AnOwnedWindowFollowsItsOwnerAndModality) {
    QWidget mainWindow, bankManager;
    auto* tool = new QWidget(&mainWindow, Qt::Window);
    ShowOwned(tool, nullptr, false);  // no owner: it keeps its parent
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->parentWidget(), &mainWindow);
    EXPECT_TRUE(tool->isWindow());

    // Taken over by another owner and made modal while it is shown.
    ShowOwned(tool, &bankManager, true);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->parentWidget(), &bankManager);
    EXPECT_TRUE(tool->isWindow());
    EXPECT_EQ(tool->windowModality(), Qt::ApplicationModal);

    // Back to the first owner, modeless, and restored from the task bar.
    tool->showMinimized();
    ShowOwned(tool, &mainWindow, false);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(tool->isMinimized());
    EXPECT_EQ(tool->parentWidget(), &mainWindow);
    EXPECT_EQ(tool->windowModality(), Qt::NonModal);
    ShowOwned(nullptr, &mainWindow, false);  // nothing to show: nothing happens
}

// A window that is hidden gives its backing store back; shown again it paints
// itself anew, keeps its widgets and its place, and a window that stays visible
// keeps what it has.
TEST(WindowRegistry, AHiddenWindowGivesItsPixelsBackAndPaintsAgainWhenShown) {
    WindowRegistry windows;
    // The factory's widget has no parent, so the test deletes it at the end; a QPointer would turn
    // null if it were deleted earlier.
    QPointer<QWidget> made;
    windows.AddFactory("Lib_PRG", [&] {
        auto* w = new QWidget;
        auto* text = new QLineEdit("Kept text", w);
        text->setObjectName("Text1");
        w->resize(400, 300);
        w->move(120, 80);
        made = w;
        return w;
    });
    QWidget visibleOne;
    visibleOne.resize(200, 100);
    windows.Add("GENE", &visibleOne);
    // The release happens in the event loop and not inside hide(). Handling one event may post
    // another, so a few passes are made.
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };

    ASSERT_TRUE(windows.ShowRestored("Lib_PRG"));
    ASSERT_TRUE(windows.ShowRestored("GENE"));
    // Painting at once makes sure that there is a backing store to give back.
    made->repaint();
    visibleOne.repaint();
    settle();
    ASSERT_NE(made->backingStore(), nullptr);
    const QRect placed = made->geometry();

    // The second round shows that a window which was released and painted again is released once
    // more.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        made->hide();
        settle();
        EXPECT_EQ(made->backingStore(), nullptr);
        EXPECT_NE(visibleOne.backingStore(), nullptr);
        ASSERT_NE(made->findChild<QLineEdit*>("Text1"), nullptr);
        EXPECT_EQ(made->findChild<QLineEdit*>("Text1")->text(), "Kept text");

        ASSERT_TRUE(windows.ShowRestored("Lib_PRG"));
        made->repaint();
        settle();
        EXPECT_TRUE(made->isVisible());
        EXPECT_NE(made->backingStore(), nullptr);
        // Only the size is compared, since a window manager may put the window somewhere else.
        EXPECT_EQ(made->geometry().size(), placed.size());
        EXPECT_FALSE(made->grab().isNull());
    }
    // Hidden and shown again before the release is due: nothing is released.
    made->hide();
    made->show();
    settle();
    EXPECT_NE(made->backingStore(), nullptr);
    delete made.data();
}

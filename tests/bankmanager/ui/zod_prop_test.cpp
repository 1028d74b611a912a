// The Bank Manager's contents window, driven offscreen.

#include "bankmanager/ui/zod_prop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "bankmanager/bank_mgr_sets.h"

namespace velmoray {
namespace {

// Keeps the owner, the state and the window together. The window reads its set through the
// callback, which looks up CurrentSet() at each call, so a change of BankMgrSet reaches it without
// a new window. The QPointer turns null as soon as the window is deleted, by itself or by its
// owner.
struct ContentsRig {
    BankManagerState manager;
    QWidget bankManagerWindow;  // the owner, as the Bank Manager window
    QPointer<ZOD_Prop> window;

    ContentsRig() {
        manager.BankMgrSet = 1;
        BankSet& set = manager.CurrentSet();
        // Slot 1 stays empty, so the list has to go from INT-A straight to INT-C.
        set.PrgBankPresent[0] = set.PrgBankPresent[2] = true;
        set.CmbBankPresent[1] = true;
        set.KitsPresent = true;
        set.AllDataFile = "/music/Gig 2026.kar";
        window = new ZOD_Prop([this] { return &manager.CurrentSet(); });
    }
    // Runs before the members are destroyed, so the window goes ahead of its parent and of the
    // state its callback reads. After an unload the pointer is null and delete does nothing.
    ~ContentsRig() { delete window.data(); }

    // processEvents() does not deliver deferred deletions, so they are sent by hand; without that
    // a window closed through deleteLater() would still exist at the check.
    void Gone() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST(ZodProp, ListsTheCurrentSetOwnedByTheBankManager) {
    ContentsRig r;
    r.window->ShowContents(&r.bankManagerWindow, false);
    EXPECT_TRUE(r.window->isVisible());
    EXPECT_EQ(r.window->windowTitle(), "Karma Bank Manager Contents");
    EXPECT_EQ(r.window->parentWidget(), &r.bankManagerWindow);
    EXPECT_TRUE(r.window->isWindow());
    EXPECT_EQ(r.window->windowModality(), Qt::NonModal);
    EXPECT_EQ(r.window->Label1->text(), "Program Bank INT-A\nProgram Bank INT-C\n\n   Drum Kit Bank\n");
    EXPECT_EQ(r.window->Label2->text(), "Combi Bank INT-B\n");
    EXPECT_EQ(r.window->Label3->text(), "/music/Gig 2026.kar");
    EXPECT_EQ(r.window->findChild<QLabel*>("Label1"), r.window->Label1);
    EXPECT_EQ(r.window->cmdOK->text(), "OK");

    // Activated again, it lists the set as it is now: another set became current.
    r.manager.BankMgrSet = 0;
    r.manager.CurrentSet().GlobalPresent = true;
    r.manager.CurrentSet().AllDataFile = "/music/dropped.pcg";
    QEvent activate(QEvent::WindowActivate);
    // sendEvent() delivers at once, so the labels can be read right after it and no real focus
    // change is needed.
    QApplication::sendEvent(r.window, &activate);
    EXPECT_EQ(r.window->Label1->text(), "\n   Global Data\n");
    EXPECT_EQ(r.window->Label2->text(), "");
    EXPECT_EQ(r.window->Label3->text(), "/music/dropped.pcg");

    // Shown after a load it is modal, also when it was open without.
    r.window->ShowContents(&r.bankManagerWindow, true);
    EXPECT_TRUE(r.window->isVisible());
    EXPECT_EQ(r.window->windowModality(), Qt::ApplicationModal);
    // A null owner leaves the parent from the earlier call in place.
    r.window->ShowContents(nullptr, false);
    EXPECT_EQ(r.window->windowModality(), Qt::NonModal);
    EXPECT_EQ(r.window->parentWidget(), &r.bankManagerWindow);
}

TEST(ZodProp, OkAndEscUnloadIt) {
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "OK");
        ContentsRig r;
        r.window->ShowContents(&r.bankManagerWindow, true);
        if (byEsc)
            QTest::keyClick(r.window, Qt::Key_Escape);
        else
            QTest::mouseClick(r.window->cmdOK, Qt::LeftButton);
        r.Gone();
        EXPECT_TRUE(r.window.isNull());
    }
}

TEST(ZodProp, WithoutACurrentSetTheLabelsStayAsTheyAre) {
    QPointer<ZOD_Prop> w = new ZOD_Prop([] { return static_cast<const BankSet*>(nullptr); });
    BankSet set;
    set.GlobalPresent = true;
    // Fills the labels directly; ShowContents() then gets null from the callback and must not
    // clear them.
    w->ShowSet(set);
    w->ShowContents(nullptr, false);
    EXPECT_EQ(w->Label1->text(), "\n   Global Data\n");
    delete w.data();
}

}  // namespace
}  // namespace velmoray

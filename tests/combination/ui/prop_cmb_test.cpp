/*
 * Tests the combination properties window: its contents, its refresh when a dump arrives, and its
 * keys. Closing the window deletes it, but only once the deferred delete is delivered, so the
 * tests flush that event before they look the window up or create it again.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "common_select_fixture.h"
#include "core/value_names.h"
#include "widgets/pc_keys.h"
#include "widgets/shortcuts.h"

namespace velmoray::testing::common_select {
namespace {

struct RecordingPiano : PcKeyboardPiano {
    std::vector<int> down;
    bool PcKeyDown(int key) override {
        // Records each key before judging it, so a test can also see keys that carry no note; the
        // result tells whether the key was taken as one.
        down.push_back(key);
        return PcNoteOffset(key) != NoNoteKey;
    }
    void PcKeyUp(int) override {}
};

TEST(CombiProperties, ShowsTheCurrentCombinationAndFollowsItsDumps) {
    BuildValueTables();
    CombiUiRig r;
    r.app.WorkingSet.PrgData[GMBankIndex][0] = InitialPcmPrg();
    r.LoadCombi([](Bytes& c) {
        c.set(801 + 56, 0);  // timbre 3 on GM program 0
        c.set(802 + 56, GMBankIndex);
    });
    auto* w = qobject_cast<PROP_CMB*>(r.windows.Get("PROP_CMB"));
    ASSERT_TRUE(w->ShowCombiProperty(r.app.WorkingSet, -1, 0));
    EXPECT_TRUE(w->isVisible());
    // Program 0 of the GM bank is shown as 001, since the label counts from one.
    EXPECT_EQ(w->CMBLab[2]->text(), "GM:001 " + QString::fromLatin1(ProgramName(InitialPcmPrg())));
    EXPECT_TRUE(w->windowTitle().startsWith("KARMA COMBI INIT"));
    EXPECT_EQ(w->ParL[1]->text(), "Inserts");
    EXPECT_TRUE(w->ParV[0]->isVisible());

    // A 49h dump refills the open window.
    Bytes other = InitialCmb();
    // The name is padded to 16 characters to cover the whole old name, which is just as long.
    other.put(1, Bytes::fromText("Another Combi   "));
    r.rig.karma.CurrentCombi = other;
    r.rig.tx.RequestDump(0x19, 0, 0);
    r.rig.Pump();
    EXPECT_TRUE(w->windowTitle().startsWith("Another Combi"));

    // A closed one is left alone (and gone).
    w->close();
    QApplication::processEvents();
    // processEvents alone does not deliver deferred deletes, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(r.windows.Find("PROP_CMB")->widget.data(), nullptr);
    r.rig.tx.RequestDump(0x19, 0, 0);
    r.rig.Pump();
    EXPECT_EQ(r.windows.Find("PROP_CMB")->widget.data(), nullptr);

    // A record shorter than its category byte is not shown.
    auto* again = qobject_cast<PROP_CMB*>(r.windows.Get("PROP_CMB"));
    BankSet set;
    // Cuts the record to its first 700 bytes, too short to reach the category.
    set.CmbData[0][0] = InitialCmb().mid(1, 700);
    EXPECT_FALSE(again->ShowCombiProperty(set, 0, 0));
    EXPECT_FALSE(again->isVisible());
}

TEST(CombiProperties, EnterAndEscCloseALetterPlaysThePiano) {
    CombiUiRig r;
    r.LoadCombi();
    ShortcutDispatcher dispatcher(r.windows);
    ShortcutFilter filter(dispatcher, r.windows);
    RecordingPiano piano;
    filter.Piano = &piano;
    // Installed on the application, the filter sees each key before the window does.
    qApp->installEventFilter(&filter);

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // The previous round deleted the window, so Get builds a new one.
        auto* w = qobject_cast<PROP_CMB*>(r.windows.Get("PROP_CMB"));
        ASSERT_TRUE(w->ShowCombiProperty(r.app.WorkingSet, -1, 0));
        QTest::keyClick(w, Qt::Key_Z);
        EXPECT_EQ(piano.down.back(), 'Z');
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(w, key);
        EXPECT_FALSE(w->isVisible()) << key;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    qApp->removeEventFilter(&filter);
}

}  // namespace
}  // namespace velmoray::testing::common_select

/*
 * Drives the Common window through its sliders, switches, value labels and menus, and compares
 * what the fake instrument heard with the editor's record and the text on screen. A test builds
 * its own rig, loads the initial combination if it needs one, and then opens the window. Heard()
 * empties its list as it returns it, so a call whose result is dropped discards earlier traffic
 * and the next call sees just the messages sent since.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "common_select_fixture.h"
#include "core/formatters.h"
#include "core/value_names.h"

namespace velmoray::testing::common_select {
namespace {

QString Cell(const Cmb_Common* w, int p) { return w->ComP[static_cast<std::size_t>(p)]->text(); }

TEST(CmbCommonWindow, ShowsTheCommonBlock) {
    CombiUiRig r;
    r.LoadCombi([](Bytes& c) {
        // 0xC3 is binary 1100 0011: the low bits hold assignment 3, and the two top bits are the
        // momentary and on flags checked below.
        c.set(CmbCommonPos + 4, 0xC3);  // switch 1: assignment 3, momentary, on
        c.set(CmbCommonPos + 3, 0);     // random intensity 0
    });
    auto* w = r.Open<Cmb_Common>("Cmb_Common");
    EXPECT_EQ(Cell(w, 4), QString::fromStdString(SwitchAssignNames()[3]));
    EXPECT_EQ(Cell(w, 8), "MOMENT");
    EXPECT_EQ(w->ComV[8]->value(), 1);
    EXPECT_EQ(w->ComS[6]->Shown(), 1);
    EXPECT_EQ(r.cmb.CmbCommonSwitches[6], 1);
    EXPECT_EQ(Cell(w, 3), "NORM");
    EXPECT_EQ(r.cmb.CmbWinOpen[CmbWinCommon], 1);
    EXPECT_TRUE(r.Heard().empty());  // showing the record sends nothing
    w->hide();
    EXPECT_EQ(r.cmb.CmbWinOpen[CmbWinCommon], 0);
}

// The letter of the realtime-control mode reads both bits; 3 ("D") puts the slider at 2.
TEST(CmbCommonWindow, RealtimeControlsLetter) {
    const struct {
        // The top bit of byte 7 counts 1 and that of byte 8 counts 2, so 0x85 with 0x86 gives 3,
        // "D". The low bits of byte 7 stay at 5 in each case, which is the knob assignment read at
        // the end.
        int byte7, byte8;
        const char* letter;
        int slider;
    } cases[] = {{0x05, 0x06, "A", 0}, {0x85, 0x06, "B", 1}, {0x05, 0x86, "C", 2}, {0x85, 0x86, "D", 2}};
    for (const auto& c : cases) {
        CombiUiRig r;
        r.LoadCombi([&](Bytes& rec) {
            rec.set(CmbCommonPos + 6, c.byte7);
            rec.set(CmbCommonPos + 7, c.byte8);
        });
        auto* w = r.Open<Cmb_Common>("Cmb_Common");
        EXPECT_EQ(Cell(w, 15), c.letter);
        EXPECT_EQ(w->ComV[15]->value(), c.slider);
        EXPECT_EQ(Cell(w, 10), QString::fromStdString(KnobAssignNames()[5]));  // the knob keeps its bits
    }
}

TEST(CmbCommonWindow, SlidersAndSwitchesSendAndTheEchoShows) {
    CombiUiRig r;
    r.LoadCombi();
    auto* w = r.Open<Cmb_Common>("Cmb_Common");
    r.Heard();

    w->ComV[3]->setValue(5);
    // Written out in full rather than with CmbPar: page 0, parameter 0x00 0x03, value 0x00 0x05,
    // each number split into 7-bit halves.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes({0xF0, 0x42, 0x30, 0x5D, 0x41, 0x01, 0x00, 0x00, 0x00, 0x03,
                                                     0x00, 0x05, 0xF7})});
    EXPECT_EQ(Cell(w, 3), "5");
    // Positions in Bytes start at 1, so byte 4 of the block is the one at CmbCommonPos + 3 in the
    // whole combination.
    EXPECT_EQ(r.cmb.CmbRec.Common.at(4), 5);

    Click(w->ComS[6]);
    Click(w->ComS[6]);
    EXPECT_EQ(r.Heard(), (std::vector<Bytes>{CmbPar(0, 6, 1), CmbPar(0, 6, 0)}));
    EXPECT_EQ(w->ComS[6]->Shown(), 0);

    // Putting the slider at 0 first makes the later step to 1 a real change, whatever the loaded
    // combination held.
    w->ComV[15]->setValue(0);
    EXPECT_EQ(Cell(w, 15), "A");
    r.Heard();
    w->ComV[15]->setValue(1);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbPar(0, 15, 1)});
    EXPECT_EQ(Cell(w, 15), "B");

    // A value label cycles its slider: from the minimum to the middle.
    w->ComV[2]->setValue(0);
    r.Heard();
    Click(w->ComP[2]);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbPar(0, 2, 5)});
    EXPECT_EQ(Cell(w, 2), QString::fromStdString(NoteText(5)));
}

TEST(CmbCommonWindow, ValueCellsPopUpTheAssignmentMenus) {
    CombiUiRig r;
    r.LoadCombi();
    auto* w = r.Open<Cmb_Common>("Cmb_Common");
    r.Heard();

    Click(w->ComP[10]);
    EXPECT_TRUE(r.menus.KNAssign->isVisible());
    EXPECT_EQ(r.menus.Tag, "C");
    // The knob menu is shared by several cells, so the tag carries the parameter number that the
    // chosen entry will be sent for.
    EXPECT_EQ(r.menus.KNAssignTag, "10");
    r.menus.KNAssign->actions().at(7)->trigger();
    // trigger() runs the action without closing the popup, so the menu has to be hidden by hand
    // before the next click.
    r.menus.KNAssign->hide();
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbPar(0, 10, 7)});
    EXPECT_EQ(Cell(w, 10), QString::fromStdString(KnobAssignNames()[7]));

    Click(w->ComP[5]);
    EXPECT_EQ(r.menus.SWAssignTag, "5");
    r.menus.SWAssign->actions().at(2)->trigger();
    r.menus.SWAssign->hide();
    Click(w->ComP[1]);
    r.menus.Scales->actions().at(4)->trigger();
    r.menus.Scales->hide();
    // Both choices are read in one go, so this also fixes their order: parameter 5 first, then
    // parameter 1.
    EXPECT_EQ(r.Heard(), (std::vector<Bytes>{CmbPar(0, 5, 2), CmbPar(0, 1, 4)}));
}

TEST(CmbCommonWindow, EditMenuSendsTheWholeCombination) {
    CombiUiRig r;
    r.LoadCombi();
    auto* w = r.Open<Cmb_Common>("Cmb_Common");
    const Bytes stored = r.cmb.CmbRec.Common;

    // Paste with nothing copied sends nothing.
    EXPECT_FALSE(w->mnuPaste->isEnabled());
    w->PasteCommon();
    r.Heard();
    w->mnuPaste->trigger();
    EXPECT_TRUE(r.Heard().empty());

    w->ComV[3]->setValue(6);
    const Bytes edited = r.cmb.CmbRec.Common;
    ASSERT_NE(edited, stored);
    r.Heard();

    // Compare shows the block taken on activation, Compare again the edited one.
    w->mnuCom->trigger();
    // Kept in a variable because Heard() can be read just once, and this dump is compared with the
    // second one further down.
    const std::vector<Bytes> first = r.Heard();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(r.cmb.CmbRec.Common, stored);
    EXPECT_EQ(Cell(w, 3), "NORM");
    r.rig.Pump();  // the instrument's answer to that dump: the next one goes at once
    w->mnuCom->trigger();
    const std::vector<Bytes> second = r.Heard();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(r.cmb.CmbRec.Common, edited);
    EXPECT_EQ(Cell(w, 3), "6");
    EXPECT_NE(first[0], second[0]);
    // The edited block must also be back in the whole combination of the working set, not just in
    // the unpacked record.
    EXPECT_EQ(r.app.WorkingSet.CurCombi.mid(CmbCommonPos, CmbCommonSize), edited);

    // Initialize Common: one dump, differing from the last only in bytes 789..798.
    const Bytes before = r.app.WorkingSet.CurCombi;
    r.rig.Pump();
    w->mnuInit->trigger();
    ASSERT_EQ(r.Heard().size(), 1u);
    const Bytes after = r.app.WorkingSet.CurCombi;
    ASSERT_EQ(after.size(), CombiSize);
    std::vector<std::size_t> differ;
    // Runs from 1 up to and including size(), matching the 1-based at(). Positions are collected
    // in rising order, so front() and back() are the outer limits of the change.
    for (std::size_t i = 1; i <= after.size(); ++i)
        if (before.at(i) != after.at(i)) differ.push_back(i);
    ASSERT_FALSE(differ.empty());
    EXPECT_GE(differ.front(), 789u);
    EXPECT_LE(differ.back(), 798u);
    EXPECT_EQ(after.mid(789, 10), InitialCmb().mid(789, 10));

    // Copy, then Paste brings the copied block back.
    w->mnuCopy->trigger();
    EXPECT_TRUE(w->mnuPaste->isEnabled());
    // Moves the record away from the copied block, so that the paste has something to restore. The
    // copy was taken after Initialize Common, which is why the initial block is expected at the
    // end.
    w->ComV[3]->setValue(2);
    r.Heard();
    r.rig.Pump();
    w->mnuPaste->trigger();
    EXPECT_EQ(r.Heard().size(), 1u);
    EXPECT_EQ(r.cmb.CmbRec.Common, InitialCmb().mid(789, 10));
}

TEST(CmbCommonWindow, AGroupCaptionPopsUpTheEditMenu) {
    CombiUiRig r;
    r.LoadCombi();
    auto* w = r.Open<Cmb_Common>("Cmb_Common");
    Click(w->GrpL[6]);
    EXPECT_TRUE(w->Edit->isVisible());
    w->Edit->hide();
    QStringList captions;
    for (QAction* a : w->Edit->actions()) captions << a->text();
    // The empty caption is the separator, which is an action without text.
    EXPECT_EQ(captions, (QStringList{"&Copy", "&Paste", "C&ompare", "", "Initialize Common"}));
}

// Without a whole combination nothing is rebuilt or sent.
TEST(CmbCommonWindow, NoWholeCombinationNoDump) {
    CombiUiRig r;
    // The mode is set by hand because LoadCombi, which normally sets it, is left out here to keep
    // the record empty.
    r.app.CurrentMode = ModeCombiEdit;
    auto* w = r.Open<Cmb_Common>("Cmb_Common");
    w->InitCommon();
    EXPECT_TRUE(r.Heard().empty());
    EXPECT_TRUE(r.cmb.CmbRec.Common.empty());
}

}  // namespace
}  // namespace velmoray::testing::common_select

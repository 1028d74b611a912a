/*
 * Checks how a mode change moves the editor from one set of windows to another. ChangeMode hides
 * windows of the mode left, stores the new mode, has the sender tell the instrument, hands a look
 * to the view and shows the windows of the new mode; Global only hides. ModeRig surrounds the
 * switcher with recorders for these effects. A test sets CurrentMode and shows its windows first,
 * because both decide what the change hides, and then reads the records.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/model.h"
#include "midi/transmit_fixture.h"
#include "shell/modes.h"
#include "widgets/window_registry.h"

using namespace velmoray;
using velmoray::testing::TransmitRig;

namespace {

// Keeps the addresses of the looks, not copies, so a look must still exist after ShowModeLook
// returns; the tests read the list once the change is over.
struct RecordingView : ModeView {
    std::vector<const ModeLook*> looks;
    void ShowModeLook(const ModeLook& look) override { looks.push_back(&look); }
};

// Every window the hide tables name, registered and shown; the bank windows
// record the modes they are shown for.
struct ModeRig : TransmitRig {
    WindowRegistry windows;
    ModeSwitcher modes{state, windows};
    RecordingView view;
    std::map<QString, std::unique_ptr<QWidget>> owned;
    std::vector<std::pair<QString, int>> shownFor;
    std::vector<bool> editPanel;

    ModeRig() {
        modes.Transmit = &tx;
        modes.View = &view;
        modes.ShowEditPanel = [this](bool on) { editPanel.push_back(on); };
        const char* names[] = {"Prg_Common", "Prg_PitchEG", "Prg_Out", "A_Snd_Voice", "A_Drm_Voice", "BANKS_Drm",
                               "A_Cnt_EQ", "FXWindows0", "FXWindows6", "BANKS_Prg", "Phan_PRG", "Lib_PRG", "PhanFX",
                               "GENE", "Cmb_Common", "Cmb_Flow", "Cmb_PrgSel", "BANKS_Cmb", "Phan_CMB", "Phan_MOSS",
                               "Lib_CMB", "Seq_Main", "Seq_Cnt", "KDial", "Krmc_Chord", "Krm_Com", "Krm_Sw",
                               "Krm_GE", "Krm_Mod", "SNAP"};
        for (const char* n : names) {
            // The registry gets a plain pointer while owned keeps the widget alive; moving the
            // unique_ptr leaves the widget at the same address. The map sorts by name, so
            // visible() and the lists compared with it are in that order.
            auto w = std::make_unique<QWidget>();
            w->setAttribute(Qt::WA_DontShowOnScreen);
            windows.Add(n, w.get());
            owned[n] = std::move(w);
        }
        for (const char* bank : {"BANKS_Prg", "BANKS_Cmb"}) {
            // Takes the place of the bank window's own way of showing itself: it notes the mode
            // and shows the widget, but changes no mode and sends nothing.
            windows.Find(bank)->showForMode = [this, bank](int m) {
                shownFor.emplace_back(bank, m);
                owned[bank]->show();
            };
        }
    }
    // Shows the widgets directly and not through showForMode, so shownFor holds only what the
    // switcher asked for.
    void showAll() {
        for (auto& [n, w] : owned) w->show();
    }
    std::vector<std::string> visible() const {
        std::vector<std::string> v;
        for (const auto& [n, w] : owned)
            if (w->isVisible()) v.push_back(n.toStdString());
        return v;
    }
    std::vector<std::string> hidden() const {
        std::vector<std::string> v;
        for (const auto& [n, w] : owned)
            if (!w->isVisible()) v.push_back(n.toStdString());
        return v;
    }
    std::vector<Bytes> sent() const { return port.SysexSent(); }
};

// The mode is the sixth byte: ModeChange(0), the message for Combination, is F0 42 30 5D 4E 00 F7.
const Bytes ModeChange(int mode) { return Bytes{0xF0, 0x42, 0x30, 0x5D, 0x4E, static_cast<std::uint8_t>(mode), 0xF7}; }

}  // namespace

TEST(Modes, ProgramEditToCombinationHidesEveryProgramWindowAndSendsTheChange) {
    ModeRig rig;
    rig.state.CurrentMode = ModeProgramEdit;
    // All thirty windows are shown first, so the nine names found at the end are exactly those the
    // change left open.
    rig.showAll();
    rig.modes.ChangeMode(ModeCombi);

    EXPECT_EQ(rig.state.CurrentMode, ModeCombi);
    EXPECT_EQ(rig.sent(), std::vector<Bytes>{ModeChange(0)});
    EXPECT_EQ(rig.shownFor, (std::vector<std::pair<QString, int>>{{"BANKS_Cmb", ModeCombi}}));
    ASSERT_EQ(rig.view.looks.size(), 1u);
    EXPECT_STREQ(rig.view.looks[0]->pressed, "CMBmode");
    EXPECT_EQ(rig.view.looks[0]->checkedItem, 1);
    // The combination windows stay; the program windows, the libraries and the KARMA windows go.
    EXPECT_EQ(rig.visible(), (std::vector<std::string>{"BANKS_Cmb", "Cmb_Common", "Cmb_Flow", "Cmb_PrgSel",
                                                       "Lib_CMB", "Phan_CMB", "Phan_MOSS", "Seq_Cnt",
                                                       "Seq_Main"}));
}

TEST(Modes, LeavingAnEditModeForItsBaseModeHidesOnlyTheEditWindows) {
    struct Case {
        int from, to;
        // Windows to check, not all that are open. PhanFX stays in both cases, although going from
        // Program Edit to Combination hides it, as the test above shows: the target mode matters
        // as well as the one left.
        std::vector<const char*> stay, go;
    };
    const std::vector<Case> cases = {
        {ModeProgramEdit, ModeProgram, {"BANKS_Prg", "GENE", "Lib_PRG", "PhanFX", "Phan_PRG"},
         {"Prg_Common", "Prg_PitchEG", "Prg_Out", "A_Snd_Voice", "A_Drm_Voice", "BANKS_Drm", "A_Cnt_EQ",
          "FXWindows0", "FXWindows6"}},
        {ModeCombiEdit, ModeCombi, {"BANKS_Cmb", "Cmb_PrgSel", "Lib_CMB", "PhanFX", "Phan_CMB", "Phan_MOSS"},
         {"Cmb_Common", "Cmb_Flow", "A_Cnt_EQ", "BANKS_Drm", "FXWindows0", "FXWindows6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ModeRig rig;
        rig.state.CurrentMode = c.from;
        rig.showAll();
        rig.modes.ChangeMode(c.to);
        for (const char* n : c.stay) EXPECT_TRUE(rig.owned[n]->isVisible()) << n;
        for (const char* n : c.go) EXPECT_FALSE(rig.owned[n]->isVisible()) << n;
        EXPECT_EQ(rig.sent(), std::vector<Bytes>{ModeChange(c.to)});
    }
}

TEST(Modes, ProgramEditShowsTheEditPanelAndProgramHidesIt) {
    ModeRig rig;
    rig.state.CurrentMode = ModeProgram;
    rig.modes.ChangeMode(ModeProgramEdit);
    rig.modes.ChangeMode(ModeProgram);
    EXPECT_EQ(rig.editPanel, (std::vector<bool>{true, false}));
    // 3 is Program Edit and 2 is Program: one bank window serves both modes and is told which one
    // is meant.
    EXPECT_EQ(rig.shownFor, (std::vector<std::pair<QString, int>>{{"BANKS_Prg", 3}, {"BANKS_Prg", 2}}));
}

TEST(Modes, AChangeFromTheInstrumentSendsNothingBack) {
    ModeRig rig;
    rig.state.CurrentMode = ModeCombi;
    rig.showAll();
    // With the flag up only the message is held back; the new mode is stored and windows are
    // hidden and shown as usual.
    rig.state.IsUpdating = true;  // raised by the dispatcher around a received 4E
    rig.modes.ChangeMode(ModeProgram);
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_EQ(rig.state.CurrentMode, ModeProgram);
    EXPECT_FALSE(rig.owned["BANKS_Cmb"]->isVisible());
    EXPECT_TRUE(rig.owned["BANKS_Prg"]->isVisible());
}

TEST(Modes, GlobalOnlyHidesAndALaterChangeStillHidesFromTheOldMode) {
    ModeRig rig;
    rig.state.CurrentMode = ModeCombiEdit;
    rig.showAll();
    // Global is not stored, so the state still holds Combination Edit and the later change to
    // Program hides from that mode. Had Global replaced it, the switcher could no longer tell
    // which windows to put away.
    rig.modes.ChangeMode(ModeGlobal);
    EXPECT_EQ(rig.state.CurrentMode, ModeCombiEdit);
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_TRUE(rig.view.looks.empty());
    EXPECT_FALSE(rig.owned["Cmb_Common"]->isVisible());
    EXPECT_TRUE(rig.owned["BANKS_Cmb"]->isVisible());
    EXPECT_TRUE(rig.owned["KDial"]->isVisible());  // the KARMA windows too are left as they are

    rig.showAll();
    rig.modes.ChangeMode(ModeProgram);
    EXPECT_FALSE(rig.owned["BANKS_Cmb"]->isVisible());  // Combination Edit -> Program hides both
    EXPECT_FALSE(rig.owned["Cmb_Common"]->isVisible());
    EXPECT_EQ(rig.sent(), std::vector<Bytes>{ModeChange(ModeProgram)});
}

// The Snapshots window belongs to the Program modes: it leaves with them (it
// would stay in front of the combination windows) and comes back with them
// when it was open.
TEST(Modes, TheSnapshotsWindowLeavesWithTheProgramModesAndComesBack) {
    struct Case {
        const char* name;
        int from;
        bool open;
        std::vector<std::pair<int, bool>> steps;  // the mode changed to, the window shown after it
    };
    // In the last case Global hides SNAP, it stays away in Combination Edit and returns with
    // Program, so the fact that it was open has to survive two changes. In the second case it
    // starts closed, and coming back to Program must not open it.
    const Case cases[] = {
        {"away and back", ModeProgram, true, {{ModeCombi, false}, {ModeSequencer, false}, {ModeProgramEdit, true}}},
        {"closed stays closed", ModeProgram, false, {{ModeCombi, false}, {ModeProgram, false}}},
        {"within the Program modes", ModeProgramEdit, true, {{ModeProgram, true}, {ModeProgramEdit, true}}},
        {"over Global", ModeProgram, true, {{ModeGlobal, false}, {ModeProgram, true}}},
        {"Global, then away", ModeProgram, true, {{ModeGlobal, false}, {ModeCombiEdit, false}, {ModeProgram, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModeRig rig;
        rig.state.CurrentMode = c.from;
        if (c.open) rig.owned["SNAP"]->show();
        for (const auto& [mode, shown] : c.steps) {
            rig.modes.ChangeMode(mode);
            EXPECT_EQ(rig.owned["SNAP"]->isVisible(), shown) << "after mode " << mode;
        }
    }
}

TEST(Modes, EveryChangeButGlobalPutsTheKarmaWindowsAway) {
    // Program to Program counts as a change here too, and so does 5, which is no known mode.
    for (int to : {ModeProgram, ModeCombi, ModeSequencer, 5}) {
        ModeRig rig;
        rig.state.CurrentMode = ModeProgram;
        rig.showAll();
        rig.modes.ChangeMode(to);
        for (const char* n : {"KDial", "Krmc_Chord", "Krm_Com", "Krm_Sw", "Krm_GE", "Krm_Mod"})
            EXPECT_FALSE(rig.owned[n]->isVisible()) << n << " mode " << to;
    }
}

TEST(Modes, UnknownModeIsKeptButShowsNothing) {
    ModeRig rig;
    rig.state.CurrentMode = ModeSequencer;
    rig.modes.ChangeMode(5);
    EXPECT_EQ(rig.state.CurrentMode, 5);
    EXPECT_TRUE(rig.sent().empty());  // the instrument has no mode 5: the sender builds nothing
    EXPECT_TRUE(rig.view.looks.empty());
    EXPECT_TRUE(rig.shownFor.empty());
}

TEST(Modes, SequencerKeyDoesNothingInSequencerButTheMenuSendsAgain) {
    ModeRig rig;
    rig.state.CurrentMode = ModeSequencer;
    // The 2 is a place in the Mode menu, not a mode number. The key does nothing when the mode is
    // already current, while the menu item sends again and brings back a hidden Seq_Main.
    rig.modes.ModeKey(2);
    EXPECT_TRUE(rig.sent().empty());
    rig.owned["Seq_Main"]->hide();
    rig.modes.ModeMenuItem(2);
    EXPECT_EQ(rig.sent(), std::vector<Bytes>{ModeChange(ModeSequencer)});
    EXPECT_TRUE(rig.owned["Seq_Main"]->isVisible());
}

TEST(Modes, MenuItemsGoThroughTheBankWindowsOrChangeTheModeWithoutThem) {
    ModeRig rig;
    rig.state.CurrentMode = ModeCombi;
    rig.modes.ModeMenuItem(0);
    rig.modes.ModeMenuItem(1);
    // The bank window decides (its Me_show changes the mode when it differs).
    EXPECT_EQ(rig.shownFor, (std::vector<std::pair<QString, int>>{{"BANKS_Prg", 2}, {"BANKS_Cmb", 0}}));
    EXPECT_TRUE(rig.sent().empty());

    AppState state;
    // With an empty registry and no sender, view or panel callback set, the switcher changes the
    // mode itself. Choosing the current mode again, or an item 7 that the menu does not have,
    // leaves the mode as it was.
    WindowRegistry none;
    ModeSwitcher bare(state, none);
    state.CurrentMode = ModeCombiEdit;
    bare.ModeMenuItem(0);
    EXPECT_EQ(state.CurrentMode, ModeProgram);
    bare.ModeKey(0);  // already in Program
    bare.ModeMenuItem(7);
    EXPECT_EQ(state.CurrentMode, ModeProgram);
}

TEST(Modes, LooksOfTheFiveModes) {
    struct Case {
        int mode;
        const char* pressed;
        const char* getTooltip;
        int item;
    };
    const Case cases[] = {
        {ModeProgram, "PRGmode", "Receive Program Bank", 0},
        {ModeProgramEdit, "PRGmode", "Receive Current Program from EDIT BUFFER", 0},
        {ModeCombi, "CMBmode", "Receive Combi Bank", 1},
        {ModeCombiEdit, "CMBmode", "Receive Current Combi from EDIT BUFFER", 1},
        {ModeSequencer, "SEQmode", "Receive Song Setup", 2},
    };
    for (const Case& c : cases) {
        const ModeLook* look = ModeLookOf(c.mode);
        ASSERT_NE(look, nullptr);
        EXPECT_STREQ(look->pressed, c.pressed);
        EXPECT_STREQ(look->tooltips[2], c.getTooltip);
        EXPECT_EQ(look->checkedItem, c.item);
    }
    // Global and an unknown number have no look, so a caller has to test for null before it uses
    // the result.
    EXPECT_EQ(ModeLookOf(ModeGlobal), nullptr);
    EXPECT_EQ(ModeLookOf(5), nullptr);
}

TEST(Modes, AWindowThatAsksForTheEditModeStaysShownWhenTheEditorFollows) {
    struct Case {
        int from, to;
    };
    for (const Case c : {Case{ModeCombi, ModeCombiEdit}, Case{ModeProgram, ModeProgramEdit}}) {
        SCOPED_TRACE(c.from);
        ModeRig rig;
        rig.state.CurrentMode = c.from;
        rig.showAll();
        // Asks for a mode and names a window to keep open. A_Cnt_EQ is among the windows that
        // leave with a mode, so without the keep the window that asked could vanish when its
        // request is met.
        rig.modes.RequestMode(c.to, "A_Cnt_EQ");
        // On line the instrument is asked; the editor waits for its report.
        EXPECT_EQ(rig.sent(), std::vector<Bytes>{ModeChange(c.to)});
        EXPECT_EQ(rig.state.CurrentMode, c.from);
        {
            // Plays the instrument's report: IsUpdating is up for the length of the braces, so
            // this change is not sent back.
            UpdatingScope reported(rig.state);
            rig.modes.ChangeMode(c.to);
        }
        EXPECT_EQ(rig.state.CurrentMode, c.to);
        EXPECT_TRUE(rig.owned["A_Cnt_EQ"]->isVisible());
        EXPECT_FALSE(rig.owned["FXWindows0"]->isVisible());  // the other windows of the mode left go as usual

        // Only that one change: the next one hides the window again.
        rig.modes.ChangeMode(c.from);
        EXPECT_FALSE(rig.owned["A_Cnt_EQ"]->isVisible());
    }
}

TEST(Modes, OffLineTheAskedModeTakesEffectAtOnceAndAnotherChangeDropsTheKeep) {
    ModeRig rig;
    rig.state.OffLineEditing = true;
    rig.state.CurrentMode = ModeCombi;
    rig.showAll();
    std::vector<int> told;
    rig.modes.ModeChanged.push_back([&](int m) { told.push_back(m); });
    rig.modes.RequestMode(ModeCombiEdit, "A_Cnt_EQ");
    EXPECT_EQ(rig.state.CurrentMode, ModeCombiEdit);
    EXPECT_TRUE(rig.owned["A_Cnt_EQ"]->isVisible());
    EXPECT_TRUE(rig.sent().empty());
    EXPECT_EQ(told, std::vector<int>{ModeCombiEdit});

    // Asked for one mode, another one came: the window is hidden as usual.
    rig.state.OffLineEditing = false;
    // Back on line, the request only waits and keeps A_Cnt_EQ for Program Edit. Program comes
    // instead, so the keep no longer applies and the window goes; told gains an entry for Program
    // and none for the mode that was only asked for.
    rig.modes.RequestMode(ModeProgramEdit, "A_Cnt_EQ");
    rig.modes.ChangeMode(ModeProgram);
    EXPECT_FALSE(rig.owned["A_Cnt_EQ"]->isVisible());
    EXPECT_EQ(told, (std::vector<int>{ModeCombiEdit, ModeProgram}));
}

// A window that says when it leaves with its mode (the combination library) is
// hidden only while it says so.
TEST(Modes, AWindowsOwnRuleDecidesWhetherItLeavesWithItsMode) {
    for (bool leaves : {false, true}) {
        ModeRig rig;
        // False keeps Lib_CMB open and true lets it go, while Phan_CMB, which is given no rule
        // here, goes in both runs.
        rig.windows.Find("Lib_CMB")->hideWithMode = [leaves] { return leaves; };
        rig.state.CurrentMode = ModeCombi;
        rig.showAll();
        rig.modes.ChangeMode(ModeProgram);
        EXPECT_EQ(rig.owned["Lib_CMB"]->isVisible(), !leaves);
        EXPECT_FALSE(rig.owned["Phan_CMB"]->isVisible());
    }
}

/*
 * Triggers items of the popup menus without a main window and checks what comes out: a SysEx
 * message on the port, a call to one of the links, or nothing. An opener first leaves its context
 * in the public fields of MENUS, such as a Tag, a page or a row, and the chosen item's index then
 * supplies the value. Context that is unusable, or a mode in which the menu does not act, must
 * produce no output.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <functional>
#include <tuple>
#include <vector>

#include "core/model.h"
#include "midi/transmit_fixture.h"
#include "shell/popup_menus.h"

using namespace velmoray;
using velmoray::testing::TransmitRig;

namespace {

// Stands in for the rest of the program. The lambdas read curOsc and cmbModule when a menu asks,
// so a test may change them after construction, and the vectors are declared before menus so that
// they exist first.
struct PopupRig : TransmitRig {
    int curOsc = 0;
    int cmbModule = 0;
    std::vector<std::tuple<int, int, int>> mixes;
    std::vector<std::pair<int, QString>> playModes;
    MENUS menus{state, PopupLinks{&tx, [this] { return curOsc; }, [this] { return cmbModule; },
                                  [this](int what, int timbre, int v) { mixes.emplace_back(what, timbre, v); },
                                  [this](int mode, const QString& c) { playModes.emplace_back(mode, c); }, nullptr}};

    // Fires the action directly, so the menu need not be open. at() takes a zero-based index, the
    // same one the menus send as a value.
    void click(QMenu* menu, int item) { menu->actions().at(item)->trigger(); }
    std::vector<Bytes> sent() const { return port.SysexSent(); }
};

struct PopupCase {
    const char* what;
    int mode;                               // CurrentMode while the menu is open
    std::function<QMenu*(MENUS&)> open;     // sets the opener's Tags, gives the menu
    int item;
    const char* expected;                   // the one message sent, "" for none
};

}  // namespace

TEST(PopupMenus, EachMenuSendsTheChangeItsOpenerAskedFor) {
    // The last six bytes before F7 are page, parameter and value, two 7-bit halves each. For the
    // alternate modulation row, page 17, parameter 20 and item 42 give 00 11, 00 14 and 00 2A.
    // KARMA knob assignments send one less than the item: item 5 gives 4, and item 0 gives -1,
    // which fills both halves as 7F 7F. The byte ahead of the page is 01 in the combination rows
    // and 03 in the program rows.
    const std::vector<PopupCase> cases = {
        {"knob assignment of the program's KARMA module: one below the item", ModeProgramEdit,
         [](MENUS& m) { m.Tag = "KP"; m.KNAssignTag = "3"; return m.KNAssign; }, 5,
         "F0 42 30 5D 41 03 00 1D 00 03 00 04 F7"},
        {"knob assignment of the program", ModeProgramEdit,
         [](MENUS& m) { m.Tag = "P"; m.KNAssignTag = "17"; return m.KNAssign; }, 124,
         "F0 42 30 5D 41 03 00 00 00 11 00 7C F7"},
        {"knob assignment of the combination's KARMA module 2: page 12", ModeCombiEdit,
         [](MENUS& m) { m.Tag = "KC"; m.KNAssignTag = "4"; return m.KNAssign; }, 0,
         "F0 42 30 5D 41 01 00 0C 00 04 7F 7F F7"},
        {"scale of the combination: parameter 1", ModeCombiEdit,
         [](MENUS& m) { m.Tag = "C"; return m.Scales; }, 2, "F0 42 30 5D 41 01 00 00 00 01 00 02 F7"},
        {"scale of the program: parameter 9", ModeProgramEdit,
         [](MENUS& m) { m.Tag = "P"; return m.Scales; }, 26, "F0 42 30 5D 41 03 00 00 00 09 00 1A F7"},
        {"switch assignment of the combination", ModeCombiEdit,
         [](MENUS& m) { m.Tag = "C"; m.SWAssignTag = "12"; return m.SWAssign; }, 3,
         "F0 42 30 5D 41 01 00 00 00 0C 00 03 F7"},
        {"alternate modulation at the opener's page and parameter", ModeProgramEdit,
         [](MENUS& m) { m.PopupPage = 17; m.PopupPar = 20; return m.AltMod; }, 42,
         "F0 42 30 5D 41 03 00 11 00 14 00 2A F7"},
        {"LFO waveform", ModeProgramEdit,
         [](MENUS& m) { m.PopupPage = 12; m.PopupPar = 0; return m.Waveform; }, 20,
         "F0 42 30 5D 41 03 00 0C 00 00 00 14 F7"},
        {"filter type of the second oscillator: page 19", ModeProgramEdit,
         [](MENUS& m) { return m.FiltType; }, 1, "F0 42 30 5D 41 03 00 13 00 00 00 01 F7"},
        {"control channel of master effect 6: common parameter 11", ModeCombiEdit,
         [](MENUS& m) { m.MidiCntTag = "6"; return m.MidiCnt; }, 17, "F0 42 30 5D 41 01 00 14 00 0B 00 11 F7"},
        {"control channel of insert effect 3", ModeCombiEdit,
         [](MENUS& m) { m.MidiCntTag = "2"; return m.MidiCnt; }, 16, "F0 42 30 5D 41 01 00 0E 00 25 00 10 F7"},
        {"tempo source of an effect parameter", ModeCombiEdit,
         [](MENUS& m) { m.SetTempoTag(1, 7); return m.Tempo; }, 31, "F0 42 30 5D 41 01 00 10 00 07 00 1F F7"},
        // Openers that left nothing usable.
        {"scale with an unknown Tag", ModeProgramEdit, [](MENUS& m) { m.Tag = "X"; return m.Scales; }, 1, ""},
        {"knob assignment with no parameter number", ModeProgramEdit,
         [](MENUS& m) { m.Tag = "P"; m.KNAssignTag = "3a"; return m.KNAssign; }, 1, ""},
        {"switch assignment with the KARMA Tag", ModeProgramEdit,
         [](MENUS& m) { m.Tag = "KP"; m.SWAssignTag = "5"; return m.SWAssign; }, 1, ""},
        {"control channel of slot 7", ModeCombiEdit, [](MENUS& m) { m.MidiCntTag = "7"; return m.MidiCnt; }, 1, ""},
        {"tempo source with no Tag", ModeCombiEdit, [](MENUS& m) { m.TempoTag.clear(); return m.Tempo; }, 1, ""},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.what);
        PopupRig rig;
        rig.state.CurrentMode = c.mode;
        // Set for every row, though few depend on them: the filter type row needs the second
        // oscillator for page 19, and the combination's KARMA row needs module 2 for page 12.
        rig.curOsc = 1;
        rig.cmbModule = 2;
        // The opener runs while the arguments are evaluated, so its Tags are in place before the
        // item is triggered.
        rig.click(c.open(rig.menus), c.item);
        if (*c.expected) {
            ASSERT_EQ(rig.sent().size(), 1u);
            EXPECT_EQ(rig.sent()[0].hex(), Bytes::fromHex(c.expected).hex());
        } else {
            EXPECT_TRUE(rig.sent().empty());
        }
    }
}

TEST(PopupMenus, CaptionsComeFromTheNameListsAndFixedTexts) {
    PopupRig rig;
    // A null caption means that just the item count is checked. The ampersand in "&Key" is Qt's
    // mnemonic mark and is part of the text.
    const std::vector<std::tuple<QMenu*, int, int, const char*>> menus = {
        // menu, item count, an item, its caption
        {rig.menus.Scales, 27, 0, "Equal Temperament"},
        {rig.menus.KNAssign, 125, 124, "MIDI CC# 95"},
        {rig.menus.MidiCnt, 18, 17, "All Routed"},
        {rig.menus.Tempo, 32, 31, "Tempo"},
        {rig.menus.Tempo, 32, 25, "Portam. SW #65"},
        {rig.menus.ShowPiano, 9, 0, "&Key"},
        {rig.menus.ShowPiano, 9, 7, "Major 7 (2)"},
        {rig.menus.FiltType, 2, 1, "LPF+HPF"},
        {rig.menus.mnuMixOut, 14, 13, "OFF"},
        {rig.menus.mnuMixCh, 17, 15, "Channel 16"},
        {rig.menus.mnuMixCh, 17, 16, "Global Chn"},
        {rig.menus.SWAssign, 13, 0, nullptr},
        {rig.menus.AltMod, 43, 0, nullptr},
        {rig.menus.Waveform, 21, 0, nullptr},
    };
    for (const auto& [menu, count, item, caption] : menus) {
        SCOPED_TRACE(menu->objectName().toStdString());
        // Must stop the test on a wrong count, because the caption check indexes the actions.
        ASSERT_EQ(menu->actions().size(), count);
        if (caption) { EXPECT_EQ(menu->actions()[item]->text(), QString(caption)); }
    }
    EXPECT_FALSE(rig.menus.isVisible());
}

TEST(PopupMenus, MixerMenusActOnlyInCombinationEdit) {
    for (int mode : {ModeCombi, ModeProgramEdit, ModeSequencer}) {
        PopupRig rig;
        rig.state.CurrentMode = mode;
        // Both Tags name a valid timbre, so the mode alone can be the reason that nothing is
        // recorded.
        rig.menus.MixOutTag = rig.menus.MixChTag = "3";
        rig.click(rig.menus.mnuMixOut, 4);
        rig.click(rig.menus.mnuMixCh, 4);
        EXPECT_TRUE(rig.mixes.empty()) << "mode " << mode;
    }
    PopupRig rig;
    rig.state.CurrentMode = ModeCombiEdit;
    rig.menus.MixOutTag = "3";
    rig.menus.MixChTag = "5";
    rig.click(rig.menus.mnuMixOut, 13);
    rig.click(rig.menus.mnuMixCh, 16);
    rig.state.IsUpdating = true;  // a refresh of the channel menu sends nothing back
    rig.click(rig.menus.mnuMixCh, 2);
    rig.state.IsUpdating = false;
    rig.menus.MixChTag = "";      // no timbre
    rig.click(rig.menus.mnuMixCh, 2);
    // Entries hold what, timbre and item: 11 comes from the output menu, 0 from the channel menu.
    // The clicks made while updating and with a blank Tag add no entry.
    EXPECT_EQ(rig.mixes, (std::vector<std::tuple<int, int, int>>{{11, 3, 13}, {0, 5, 16}}));
}

TEST(PopupMenus, PlayModeItemGivesItsIndexAndCaption) {
    PopupRig rig;
    rig.click(rig.menus.ShowPiano, 6);
    rig.click(rig.menus.ShowPiano, 0);
    ASSERT_EQ(rig.playModes.size(), 2u);
    EXPECT_EQ(rig.playModes[0], std::make_pair(6, QString("Minor 7")));
    // The caption arrives with its ampersand still in it, so whoever displays it has to deal with
    // the mark.
    EXPECT_EQ(rig.playModes[1], std::make_pair(0, QString("&Key")));
    EXPECT_TRUE(rig.sent().empty());
}

namespace {

// Writes its calls as strings into one list, so a test can check their order as well as their
// arguments. Every row has the same name and belongs to oscillator 1.
struct FakeMoss : MossPopupTarget {
    std::vector<std::string> calls;
    std::string name = "OSC Type";
    int pageFirst = 100;
    void ParXCHANGE(int row, int v) override { calls.push_back("x " + std::to_string(row) + " " + std::to_string(v)); }
    std::string RowName(int) const override { return name; }
    int RowOscillator(int) const override { return 1; }
    void SetVoiceCaption(int osc, const QString& c) override {
        calls.push_back("cap " + std::to_string(osc) + " " + c.toStdString());
    }
    int MossPageFirst() const override { return pageFirst; }
    void ShowMossPage(int page) override { calls.push_back("page " + std::to_string(page)); }
};

}  // namespace

TEST(PopupMenus, MossMenuExchangesTheValueAndAsksForTheProgramBackOnlyForANewModel) {
    struct Case {
        std::string rowName;
        int pageFirst;
        std::vector<std::string> calls;
        bool asks;
    };
    // Row 40 and item 2 give "x 40 2" in each case. The name "OSC Type" marks a new model, which
    // also sets the voice caption and asks for the program. The page shown is the first page plus
    // the item, 100 + 2 = 102, while a first page of 187 leads to no page change.
    const std::vector<Case> cases = {
        {"OSC Type", 100, {"x 40 2", "cap 1 VPM", "page 102"}, true},
        {"OSC Type", 187, {"x 40 2", "cap 1 VPM"}, true},
        {"Pitch", 100, {"x 40 2"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowName + " " + std::to_string(c.pageFirst));
        PopupRig rig;
        FakeMoss moss;
        moss.name = c.rowName;
        moss.pageFirst = c.pageFirst;
        rig.menus.Links.Moss = &moss;
        rig.state.CurPrgBank = 5;
        rig.state.CurPrgNo = 9;
        rig.menus.MossPopupRow = 40;
        // The item's text matters as well as its index: "VPM" is what reaches SetVoiceCaption.
        rig.menus.FillMossMenu({"STANDARD", "COMB", "VPM"});
        rig.click(rig.menus.MossMenu, 2);
        EXPECT_EQ(moss.calls, c.calls);
        // Checked with ASSERT so that the byte below is never read from an empty list.
        ASSERT_EQ(rig.sent().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(rig.sent()[0].at(5), 0x10);  // the current program's dump request
        }
    }
}

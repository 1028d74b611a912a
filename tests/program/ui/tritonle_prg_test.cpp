/*
 * Drives the overview panel TritonLE_Prg from outside and checks what it shows, what it sends and
 * which windows it opens. Data reaches the panel through rig.receive or a direct call; a click
 * that edits the program leaves a message in rig.sent(). Switches and mode captions change only
 * when that message comes back through rig.echo(), so tests look at the display before and after
 * it. Mode, bank and current oscillator are state shared through rig.app and rig.prg, and the
 * order of calls within a test matters because a step starts from what the last one left.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "core/formatters.h"
#include "global/drum_kit.h"
#include "moss/moss_block.h"
#include "overview_rig.h"
#include "program/ui/prg_look.h"

using namespace velmoray;
using velmoray::testing::OverviewRig;

namespace {

std::string LabelText(const QLabel* l) { return FromLatin1(l->text()); }

}  // namespace

// ---- what the panel shows ------------------------------------------------------------------

TEST(TritonLEPrg, DrumModeShowsTheKitInsteadOfTheMultisample) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    p.PROGRAMMODE(2);
    EXPECT_TRUE(p.DrumName->isVisible());
    EXPECT_TRUE(p.SSEdit->isVisible());
    EXPECT_FALSE(p.LMode->isVisible());
    EXPECT_FALSE(p.VoiceH[0]->isEnabled());
    EXPECT_FALSE(p.OSCIL[1]->isEnabled());
    EXPECT_TRUE(p.OSCIL[0]->isEnabled());

    // In drum mode the number given to oscillator 1's high multisample is a kit number: kit 5 puts
    // its name in DrumName, empties the label and becomes CurDrumKit.
    p.oVoiceH(0, 5);
    EXPECT_EQ(LabelText(p.DrumName), DrumKitName(rig.app.WorkingSet, 5));
    EXPECT_EQ(LabelText(p.VoiceH[0]), "");
    EXPECT_EQ(rig.app.CurDrumKit, 5);

    // The kit is moved to 2 first, so a 5 that leaked from oscillator 2 into the kit would show up
    // in DrumName or CurDrumKit.
    p.oVoiceH(0, 2);
    p.oVoiceH(1, 5);  // oscillator 2 only empties its label
    EXPECT_EQ(LabelText(p.VoiceH[1]), "");
    EXPECT_EQ(LabelText(p.DrumName), DrumKitName(rig.app.WorkingSet, 2));
    EXPECT_EQ(rig.app.CurDrumKit, 2);
    p.oVoiceL(0, 7);  // nor does the low multisample touch the kit
    EXPECT_EQ(LabelText(p.VoiceL[0]), "");
    EXPECT_EQ(rig.app.CurDrumKit, 2);

    // Back to double mode: both oscillators, no kit.
    p.PROGRAMMODE(1);
    EXPECT_FALSE(p.DrumName->isVisible());
    EXPECT_FALSE(p.SSEdit->isVisible());
    EXPECT_TRUE(p.LMode->isVisible());
    EXPECT_TRUE(p.OSCIL[1]->isEnabled());
    for (auto* l : {p.VoiceH[0], p.VoiceL[0], p.LevHV[0], p.PanV[0], p.VoiceH[1], p.VolV[1], p.PanV[1]})
        EXPECT_TRUE(l->isEnabled()) << l->objectName().toStdString();
    // Single mode: oscillator 2 off, the detail panel on oscillator 1.
    rig.prg.CurOsc = 1;
    // CurOsc starts at 1 here so that the reset is visible: single mode has no second oscillator,
    // and the change must bring it back to 0 and relabel LMode.
    p.PROGRAMMODE(0);
    EXPECT_FALSE(p.OSCIL[1]->isEnabled());
    EXPECT_EQ(rig.prg.CurOsc, 0);
    EXPECT_EQ(LabelText(p.LMode), "OSC 1");
    EXPECT_EQ(p.GrpBMd[0]->palette().color(QPalette::WindowText), prglook::ModeOn);
    EXPECT_EQ(p.GrpBMd[2]->palette().color(QPalette::WindowText), prglook::ModeOff);
}

// The mode decides how the stored number 7 is read. The number is received once and afterwards
// only the mode changes, so the labels must be rebuilt from the record: a multisample name in
// modes 1 and 0, a kit name in mode 2.
TEST(TritonLEPrg, AModeEchoShowsTheStoredMultisamplesOrKitAgain) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    rig.receive(0, 1, 1);
    rig.receive(2, 1, 7);
    const std::string seven = " ROM:" + rig.samples.MultisampleNames.name(7, 0);
    EXPECT_EQ(LabelText(p.VoiceH[0]), seven);
    rig.receive(0, 1, 2);  // drums: the same number names the kit
    EXPECT_EQ(LabelText(p.VoiceH[0]), "");
    EXPECT_EQ(LabelText(p.VoiceL[1]), "");
    EXPECT_EQ(LabelText(p.DrumName), DrumKitName(rig.app.WorkingSet, 7));
    EXPECT_EQ(rig.app.CurDrumKit, 7);
    rig.receive(0, 1, 0);  // single: the names come back
    EXPECT_EQ(LabelText(p.VoiceH[0]), seven);
    // OscSampleNo is indexed by layer first (0 high, 1 low) and oscillator second, so [1][1] is
    // the low multisample of oscillator 2.
    EXPECT_EQ(LabelText(p.VoiceL[1]), " ROM:" + rig.samples.MultisampleNames.name(rig.prg.OscSampleNo[1][1], 0));
}

TEST(TritonLEPrg, MultisampleLabelsNameTheSampleOrShowTheNumberPastTheList) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    p.PROGRAMMODE(1);
    struct Case {
        int bank, number;
        std::string shown;
    };
    // Numbers 0 and 424 are found in the name list; 600 is not, so the number itself follows the
    // bank prefix. Bank 1 changes the prefix to RAM, and 1000 again appears as a number.
    for (const Case& c : {Case{0, 600, " ROM:600"}, Case{0, 424, " ROM:" + rig.samples.MultisampleNames.name(424, 0)},
                          Case{0, 0, " ROM:" + rig.samples.MultisampleNames.name(0, 0)}, Case{1, 1000, " RAM:1000"}}) {
        // oVoiceH receives only the number and takes the bank from the record, so the bank must be
        // stored first or the prefix would be that of the previous case.
        rig.prg.OscSampleBank[0][1] = c.bank;
        p.oVoiceH(1, c.number);
        EXPECT_EQ(LabelText(p.VoiceH[1]), c.shown) << c.number;
        EXPECT_EQ(rig.prg.OscSampleNo[0][1], c.number);
    }
    // What the record holds arrives through the appliers.
    rig.receive(2, 0, 0);
    rig.receive(2, 1, 3);
    EXPECT_EQ(LabelText(p.VoiceH[0]), " ROM:" + rig.samples.MultisampleNames.name(3, 0));
    // Oscillator 2's pages lie 13 above oscillator 1's: page 15 is to oscillator 2 what page 2 is
    // to oscillator 1.
    rig.receive(15, 4, 99);
    EXPECT_EQ(LabelText(p.LevHV[1]), " 99");
    rig.receive(24, 0, 101);
    EXPECT_EQ(LabelText(p.VolV[1]), " 101");
    rig.receive(14, 0, 0);
    EXPECT_EQ(LabelText(p.PanV[0]), PanText(0));
}

// Insert parameters on page 30 are grouped by kind: types from 0, switches from 5, first sends
// from 20 and second sends from 25, each plus the slot counted from 0. Insert 5's first send is
// therefore 20 + 4 = 24, and its controls sit at index 2 * 4 = 8.
TEST(TritonLEPrg, EffectRowsFollowTheRecord) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    rig.receive(30, 2, 16);  // insert 3 type 16
    EXPECT_EQ(LabelText(p.ParV[34]), "016 " + MFXTypeNames()[16]);
    rig.receive(36, 1, 3);   // master 2 type 3
    EXPECT_EQ(LabelText(p.ParV[76]), "003 " + MFXTypeNames()[3]);
    rig.receive(30, 7, 0);   // insert 3 off
    EXPECT_EQ(p.ParS[35]->Shown(), 0);
    rig.receive(30, 7, 1);
    EXPECT_EQ(p.ParS[35]->Shown(), 1);
    rig.receive(30, 24, 77);  // insert 5 send 1
    EXPECT_EQ(LabelText(p.InsertV[8]), " 77");
    EXPECT_EQ(p.InsertS[8]->value(), 77);
    rig.receive(36, 5, 120);  // master 2 return
    EXPECT_EQ(LabelText(p.ParV[81]), " 120");
    EXPECT_EQ(p.TPs[81]->value(), 120);
    p.ShowModuleGE(12, "Funky Riff");
    EXPECT_EQ(LabelText(p.ParMV), "Funky Riff");
}

// ---- what a click sends ---------------------------------------------------------------------

TEST(TritonLEPrg, KarmaSwitchTurnsKarmaOnAndOffAndFollowsItsEcho) {
    struct Case {
        const char* name;
        bool moss;
        int page;
    };
    // A MOSS program has the KARMA switch on page 75 and a PCM program on page 28, with the same
    // parameter 7, so the panel must choose the page by program kind.
    for (const Case c : {Case{"PCM", false, 28}, Case{"MOSS", true, 75}}) {
        SCOPED_TRACE(c.name);
        OverviewRig rig;
        if (c.moss) rig.load(InitialMossPrg());
        rig.app.IsMossProgram = c.moss;
        Bytes& block = rig.prg.PrgRec.KarmaSwitch;
        ASSERT_GE(block.size(), 2u);
        block.set(2, 0x05);  // scene 1 switch 1 and scene 2 switch 1 on, KARMA off

        QTest::mouseClick(rig.panel->ArpS, Qt::LeftButton);
        ASSERT_EQ(rig.sent().size(), 1u);
        EXPECT_EQ(rig.sent()[0], rig.change(c.page, 7, 1));
        rig.echo();
        // KARMA is the top bit of this byte: 0x05 + 0x80 = 0x85. The lower bits belong to the
        // scene switches and must survive both changes, so writing a plain 1 or 0 here would wipe
        // them.
        EXPECT_EQ(block.at(2), 0x85);  // KARMA on, the scene switches as they were
        EXPECT_EQ(rig.panel->PanelKarmaOn, 1);

        QTest::mouseClick(rig.panel->ArpS, Qt::LeftButton);
        ASSERT_EQ(rig.sent().size(), 2u);
        EXPECT_EQ(rig.sent()[1], rig.change(c.page, 7, 0));
        rig.echo();
        EXPECT_EQ(block.at(2), 0x05);

        // KARMA turned on elsewhere (its switches window, the instrument):
        // the next click turns it off.
        rig.receive(c.page, 7, 1);
        // PanelKarmaOn has to follow changes that did not start at this button; a panel counting
        // only its own clicks would send 1 again instead of 0.
        EXPECT_EQ(rig.panel->PanelKarmaOn, 1);
        QTest::mouseClick(rig.panel->ArpS, Qt::LeftButton);
        ASSERT_EQ(rig.sent().size(), 1u);
        EXPECT_EQ(rig.sent()[0], rig.change(c.page, 7, 0));
    }
}

TEST(TritonLEPrg, ModeCaptionsSendTheOscillatorMode) {
    OverviewRig rig;
    QTest::mouseClick(rig.panel->GrpBMd[2], Qt::LeftButton);
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent()[0], rig.change(0, 1, 2));
    EXPECT_EQ(rig.prg.OscMode, 0);  // the display waits for the echo
    rig.echo();
    EXPECT_EQ(rig.prg.OscMode, 2);
    EXPECT_TRUE(rig.panel->DrumName->isVisible());
}

TEST(TritonLEPrg, EffectSwitchesSendTheToggledStateAndShowOnlyTheEcho) {
    struct Case {
        int led, page, parameter;
    };
    // The first two are master effect switches on page 36, the last two the switches of inserts 1
    // and 5 on page 30: 33 + 4 = 37 goes with parameter 5 + 4 = 9.
    for (const Case c : {Case{57, 36, 2}, Case{77, 36, 3}, Case{33, 30, 5}, Case{37, 30, 9}}) {
        SCOPED_TRACE(c.led);
        OverviewRig rig;
        PictureSwitch* led = rig.panel->ParS[static_cast<std::size_t>(c.led)];
        const int before = led->Shown();
        QTest::mouseClick(led, Qt::LeftButton);
        ASSERT_EQ(rig.sent().size(), 1u);
        EXPECT_EQ(rig.sent()[0], rig.change(c.page, c.parameter, before ? 0 : 1));
        EXPECT_EQ(led->Shown(), before);
        rig.echo();
        EXPECT_EQ(led->Shown(), before ? 0 : 1);
    }
}

TEST(TritonLEPrg, SendSlidersSendOnMoveAndOnReleaseOnlyWhatWasNotSent) {
    OverviewRig rig;
    ParamSlider* s = rig.panel->InsertS[3];  // insert 2, send 2
    // ShowValue places the slider without sending; the setValue after it counts as a user's move
    // and sends 65.
    s->ShowValue(60);
    s->setValue(s->value() + 5);
    const int moved = s->value();
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent()[0], rig.change(30, 26, moved));
    s->Release();
    EXPECT_EQ(rig.sent().size(), 1u);  // the move already sent it

    // Moved by received data: the release sends the value once.
    rig.port.Clear();
    {
        UpdatingScope applying(rig.app);
        rig.panel->ShowFXSend(1, 1, 40, true);
    }
    EXPECT_TRUE(rig.sent().empty());
    // The last value sent was the one from the move, 65, and the slider now stands at 40, so the
    // release sends it and remembers it; the second release finds no difference.
    s->Release();
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent()[0], rig.change(30, 26, 40));
    s->Release();
    EXPECT_EQ(rig.sent().size(), 1u);

    // Return level 1 and its label's cycle.
    rig.port.Clear();
    rig.panel->TPs[80]->ShowValue(0);
    QTest::mouseClick(rig.panel->ParV[80], Qt::LeftButton);
    ASSERT_EQ(rig.sent().size(), 1u);
    EXPECT_EQ(rig.sent()[0], rig.change(36, 4, CycleValue(0, 0, 127)));
    // From the maximum the cycle starts over: 127 is followed by 0. The check uses back() since
    // the message of the click before is still in the list.
    rig.panel->InsertS[0]->ShowValue(127);
    QTest::mouseClick(rig.panel->InsertV[0], Qt::LeftButton);
    EXPECT_EQ(rig.sent().back(), rig.change(30, 20, 0));
}

TEST(TritonLEPrg, EffectPicturesAndTypeLabelsOpenTheirSlotsWindow) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    rig.host.listShown = true;
    QTest::mouseClick(p.ParV[76], Qt::LeftButton);
    EXPECT_FALSE(rig.host.listShown);
    QTest::mouseClick(p.ParV[32], Qt::LeftButton);
    QTest::mouseClick(p.GrpPn[3], Qt::LeftButton);
    QTest::mouseClick(p.GrpPn[5], Qt::LeftButton);
    // Slots are numbered 0 to 4 for the inserts and 5 and 6 for the masters, and pictures and type
    // labels use the same numbering: ParV[76] is master 2, slot 6.
    EXPECT_EQ(rig.fxOpened, std::vector<int>({6, 0, 3, 5}));
    QTest::mouseClick(p.GrpBM[1], Qt::LeftButton);
    EXPECT_EQ(rig.eqShown, 1);
    EXPECT_TRUE(rig.sent().empty());
}

TEST(TritonLEPrg, KarmaButtonsShowTheirRegisteredWindows) {
    OverviewRig rig;
    std::map<QString, QWidget*> made;
    for (const char* name : {"Krm_Com", "Krm_Sw", "Krm_GE", "Krm_Mod"})
        rig.registry.AddFactory(name, [&made, name] { return made[name] = new QWidget; });
    TritonLE_Prg& p = *rig.panel;
    QTest::mouseClick(p.GrpBM[4], Qt::LeftButton);
    QTest::mouseClick(p.GrpBM[5], Qt::LeftButton);
    QTest::mouseClick(p.GrpBM[6], Qt::LeftButton);
    QTest::mouseClick(p.ParMV, Qt::LeftButton);
    for (const char* name : {"Krm_Com", "Krm_Sw", "Krm_GE", "Krm_Mod"}) {
        ASSERT_TRUE(made.count(name)) << name;
        EXPECT_TRUE(made[name]->isVisible()) << name;
    }
    for (auto& [name, w] : made) delete w;
}

TEST(TritonLEPrg, AbsentWindowsLeaveTheirClicksDoingNothing) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    // Drum mode makes SSEdit visible, so the click on it below reaches the control and the absence
    // of its window is what stops it.
    p.PROGRAMMODE(2);
    QTest::mouseClick(p.GrpBM[4], Qt::LeftButton);
    QTest::mouseClick(p.GrpPn[411], Qt::LeftButton);
    QTest::mouseClick(p.SSEdit, Qt::LeftButton);  // no Drum Kits window
    EXPECT_FALSE(rig.host.hidden);
    EXPECT_TRUE(rig.datas.empty());
    EXPECT_TRUE(rig.sent().empty());
}

TEST(TritonLEPrg, MultisampleLabelsAimTheChooserAtTheirOscillatorAndLayer) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    QWidget chooser;
    rig.registry.Add("A_Snd_Voice", &chooser);
    p.PROGRAMMODE(1);
    QTest::mouseClick(p.VoiceL[1], Qt::LeftButton);
    QTest::mouseClick(p.VoiceH[0], Qt::LeftButton);
    QTest::mouseClick(p.VoiceH[1], Qt::LeftButton);
    QTest::mouseClick(p.VoiceL[0], Qt::LeftButton);
    using Target = std::pair<int, int>;
    // Each target is a page and a parameter: page 2 for oscillator 1 and 15 for oscillator 2,
    // parameter 1 for the high multisample and 6 for the low one.
    EXPECT_EQ(rig.choosers, std::vector<Target>({{15, 6}, {2, 1}, {15, 1}, {2, 6}}));
    EXPECT_TRUE(rig.sent().empty());

    // Single and drum mode put a shown chooser away; double mode leaves it.
    for (const auto& [mode, shown] : {std::pair{1, true}, std::pair{0, false}, std::pair{2, false}}) {
        chooser.show();
        p.PROGRAMMODE(mode);
        EXPECT_EQ(chooser.isVisible(), shown) << mode;
    }
    // A drum program has no low multisample to choose.
    rig.choosers.clear();
    // The last pass left drum mode on. Calling the handler directly tests its own check of the
    // mode, whatever the label's enabled state lets through.
    p.VoiceL_Click(0);
    EXPECT_TRUE(rig.choosers.empty());
}

// ---- banks, oscillators and sections ----------------------------------------------------------

// A panel made with its pictures waiting holds none until they are drawn, a
// few at a time or all as it shows; then it shows what a panel made with them
// shows, a button the picture it was given meanwhile.
TEST(TritonLEPrg, PicturesThatWaitShowAsThoseDrawnAtOnce) {
    OverviewRig rig;
    const auto pictures = [](const QWidget& panel) {
        std::vector<std::pair<std::string, QImage>> shown;
        // The effect switches' lights show the record, not pictures of the panel's own.
        for (const QLabel* l : panel.findChildren<QLabel*>())
            if (!l->pixmap().isNull() && !qobject_cast<const PictureSwitch*>(l))
                shown.emplace_back(l->objectName().toStdString(), l->pixmap().toImage());
        return shown;
    };
    const auto names = [](const std::vector<std::pair<std::string, QImage>>& shown) {
        std::vector<std::string> n;
        for (const auto& [name, image] : shown) n.push_back(name);
        return n;
    };
    struct Case {
        const char* what;
        bool moss;  // bank F chosen while the pictures wait
        bool shown;  // shown instead of drawn step by step
    };
    for (const Case c : {Case{"drawn three a step", false, false}, Case{"shown", false, true},
                         Case{"drawn after bank F was chosen", true, false}}) {
        SCOPED_TRACE(c.what);
        // The rig's own panel is put on the same bank and serves as the reference. The lower limit
        // of 20 keeps the comparison from passing on two nearly empty lists.
        rig.panel->ChangeBank(c.moss ? 5 : 0);
        const auto whole = pictures(*rig.panel);
        ASSERT_GE(whole.size(), 20u);
        QWidget area;
        auto* later = new TritonLE_Prg(rig.links, &rig.host, &area, TritonLE_Prg::Pictures::Later);
        EXPECT_TRUE(pictures(*later).empty());
        EXPECT_EQ(later->PicturesLeft(), static_cast<int>(whole.size()));
        if (c.moss) later->ChangeBank(5);
        if (c.shown) {
            area.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        } else {
            // DrawPictures(3) returns true while pictures remain. The call that draws the rest
            // returns false and does not reach ++steps, so the count starts at 1. With 20 pictures
            // six calls leave 17 down to 2 and the seventh draws the last two: (20 + 2) / 3 = 7.
            int steps = 1;
            for (int left = later->PicturesLeft(); later->DrawPictures(3); ++steps) {
                ASSERT_EQ(later->PicturesLeft(), left - 3);
                left = later->PicturesLeft();
            }
            EXPECT_EQ(steps, static_cast<int>(whole.size() + 2) / 3);
        }
        EXPECT_EQ(later->PicturesLeft(), 0);
        const auto drawn = pictures(*later);
        ASSERT_EQ(names(drawn), names(whole));
        for (std::size_t i = 0; i < drawn.size(); ++i)
            EXPECT_TRUE(drawn[i].second == whole[i].second) << drawn[i].first;
        // The cases share rig.app, and choosing bank F sets this flag, so it is put back before
        // anything else uses the rig.
        rig.app.IsMossProgram = false;
    }
    rig.panel->ChangeBank(0);
}

TEST(TritonLEPrg, BankFSwitchesToTheMossSkinsAndBack) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    p.ChangeBank(5);
    EXPECT_TRUE(rig.app.IsMossProgram);
    EXPECT_EQ(p.GrpBM[3]->Picture(), 328);
    EXPECT_EQ(p.GrpBp[1]->Picture(), 329);
    EXPECT_EQ(p.GrpBp[3]->Picture(), 330);
    EXPECT_FALSE(rig.detail->isVisible());
    EXPECT_TRUE(rig.mossPanel->isVisible());
    EXPECT_FALSE(p.VoiceL[0]->isVisible());
    EXPECT_FALSE(p.GrpBMd[0]->isVisible());
    EXPECT_EQ(LabelText(p.LMode), "MOSS");
    EXPECT_EQ(rig.host.height, p.height());
    EXPECT_EQ(rig.host.scrolls, std::vector<int>({0})) << "the panels go back to the top";

    // CurOsc is set before the return to bank 0, which must keep it and show it in LMode. The
    // second pass calls ChangeBank(0) while bank 0 is already chosen, so a repeated choice has to
    // work too.
    for (int o : {0, 1}) {
        rig.prg.CurOsc = o;
        p.ChangeBank(0);
        EXPECT_FALSE(rig.app.IsMossProgram);
        EXPECT_EQ(p.GrpBM[3]->Picture(), 304);
        EXPECT_EQ(p.GrpBp[1]->Picture(), 306);
        EXPECT_EQ(p.GrpBp[3]->Picture(), 308);
        EXPECT_TRUE(rig.detail->isVisible());
        EXPECT_FALSE(rig.mossPanel->isVisible());
        EXPECT_TRUE(p.VoiceL[0]->isVisible());
        EXPECT_EQ(LabelText(p.LMode), o ? "OSC 2" : "OSC 1");
        EXPECT_EQ(rig.app.CurPrgBank, 0);
    }
}

TEST(TritonLEPrg, MossProgramClicksShowMossPages) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    p.ChangeBank(5);
    rig.host.scrolls.clear();
    for (int i = 0; i < 6; ++i) QTest::mouseClick(p.GrpBp[i], Qt::LeftButton);
    QTest::mouseClick(p.GrpBM[2], Qt::LeftButton);
    QTest::mouseClick(p.GrpBM[3], Qt::LeftButton);
    EXPECT_EQ(rig.mossPages, std::vector<int>({7, 1, 6, 5, 2, 3, 0, 4}));
    // Round brackets make eight zeros, one scroll to the top per click; braces would make the two
    // values 8 and 0.
    EXPECT_EQ(rig.host.scrolls, std::vector<int>(8, 0));
    QTest::mouseClick(p.VoiceH[1], Qt::LeftButton);
    EXPECT_EQ(rig.mossPopups, std::vector<int>({204}));
    rig.mossPages.clear();
    p.OSCIL_Click(1);
    EXPECT_EQ(rig.moss.MossPageOsc, 1);
    // The page is 100 plus the current value of MOSS parameter 204, the one VoiceH[1] offers in
    // its popup.
    EXPECT_EQ(rig.mossPages, std::vector<int>({100 + GetMossPar(rig.moss, 204)}));
    // No Common window for a MOSS program, no Output Mix either.
    QTest::mouseClick(p.PanV[0], Qt::LeftButton);
    EXPECT_EQ(rig.windows.Window(PrgWinOutputMix), nullptr);
}

TEST(TritonLEPrg, SectionButtonsScrollTheHostToTheDetailPanelsBorders) {
    OverviewRig rig;
    const auto tops = rig.detail->ProgEditSectionTops();
    for (int i = 0; i < 6; ++i) QTest::mouseClick(rig.panel->GrpBp[i], Qt::LeftButton);
    // Twips of the border top, in steps of 30 twips.
    std::vector<int> expected = {0};
    // Tops are pixels. Times 15 gives twips, and dividing by 30 with the remainder dropped gives
    // host steps: a border at 301 pixels becomes 4515 / 30 = 150. The first button has no border
    // and goes to 0.
    for (int k = 0; k < 5; ++k) expected.push_back(tops[static_cast<std::size_t>(k)] * 15 / 30);
    EXPECT_EQ(rig.host.scrolls, expected);
    EXPECT_GT(expected[2], 0);
}

TEST(TritonLEPrg, OscillatorBoxesChooseTheShownOscillator) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    p.PROGRAMMODE(1);
    QTest::mouseClick(p.GrpL[25], Qt::LeftButton);
    EXPECT_EQ(rig.prg.CurOsc, 1);
    EXPECT_EQ(LabelText(p.LMode), "OSC 2");
    EXPECT_EQ(rig.prg.CurBlockStart, ProgEditPitchStart + 154);  // the detail panel refilled
    QTest::mouseClick(p.OSCIL[0], Qt::LeftButton, {}, QPoint(240, 6));  // beside the labels
    EXPECT_EQ(rig.prg.CurOsc, 0);
    EXPECT_EQ(LabelText(p.LMode), "OSC 1");
}

TEST(TritonLEPrg, CompactViewPutsTheOscillatorsSideBySide) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    EXPECT_EQ(p.height(), TritonLE_Prg::FullHeight);
    QTest::mouseClick(p.GrpBM[0], Qt::LeftButton);
    EXPECT_FALSE(p.Full());
    EXPECT_EQ(p.OSCIL[0]->y(), p.OSCIL[1]->y());
    EXPECT_EQ(p.OSCIL[1]->x(), p.OSCIL[0]->geometry().right() + 1 + prglook::Px(60));
    EXPECT_EQ(p.OSCIL[0]->x(), prglook::Px(4100));
    EXPECT_GE(p.height(), p.OSCIL[0]->geometry().bottom() + 1 + p.PCMBar->height() + prglook::Px(30));
    EXPECT_LT(p.height(), TritonLE_Prg::FullHeight * 2 / 3);
    EXPECT_EQ(rig.host.height, p.height());
    // Every insert slot stays below the oscillators, one line each, nothing cut off.
    for (int s = 0; s < 5; ++s) {
        SCOPED_TRACE(s);
        for (QWidget* w : std::initializer_list<QWidget*>{p.GrpPn[s], p.ParV[32 + s], p.ParS[33 + s], p.InsertV[2 * s],
                                                          p.InsertV[2 * s + 1], p.InsertS[2 * s], p.InsertS[2 * s + 1]}) {
            EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
            EXPECT_GT(w->y(), p.OSCIL[0]->geometry().bottom()) << w->objectName().toStdString();
            // The type label's row is the measure: the slot's picture, switch, sends and their
            // labels must fit between its top and bottom.
            const QRect line = p.ParV[32 + s]->geometry();  // on the type's line
            EXPECT_TRUE(w->y() >= line.top() && w->geometry().bottom() <= line.bottom()) << w->objectName().toStdString();
        }
    }
    EXPECT_TRUE(p.PCMBar->isVisible());
    // A bank change keeps the compact panel's height and its slots.
    p.ChangeBank(5);
    // InsertS[9] is the second send of the last slot, 2 * 4 + 1, so it would be the first to go if
    // a bank change cut the slots short.
    EXPECT_TRUE(p.InsertS[9]->isVisible());
    p.ChangeBank(0);
    EXPECT_TRUE(p.InsertS[9]->isVisible());
    QTest::mouseClick(p.GrpBM[0], Qt::LeftButton);
    EXPECT_TRUE(p.Full());
    EXPECT_EQ(p.height(), TritonLE_Prg::FullHeight);
    EXPECT_EQ(p.OSCIL[0]->pos(), QPoint(prglook::Px(45), prglook::Px(810)));
    EXPECT_EQ(p.OSCIL[1]->pos(), QPoint(prglook::Px(45), prglook::Px(1620)));
    EXPECT_TRUE(p.InsertS[0]->isVisible());
    EXPECT_EQ(p.InsertS[1]->y() - p.InsertS[0]->y(), prglook::Px(330));  // two lines again
    EXPECT_EQ(p.GrpPn[0]->size(), QSize(prglook::Px(600), prglook::Px(600)));
}

TEST(TritonLEPrg, ShownControlsNeverOverlap) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    // The steps build on each other: the full panel as it starts, drum mode, drum mode compact,
    // double mode compact, bank F compact.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        if (step == 1) p.PROGRAMMODE(2);
        if (step == 2) QTest::mouseClick(p.GrpBM[0], Qt::LeftButton);
        if (step == 3) p.PROGRAMMODE(1);
        if (step == 4) p.ChangeBank(5);
        std::vector<QWidget*> shown;
        for (QObject* o : p.children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // FramX takes the geometry of the picture it frames, so it would count as an overlap.
            // Only direct children are compared; what lies inside a box is meant to overlap it.
            if (w && w->isVisible() && w != p.FramX) shown.push_back(w);
        }
        for (std::size_t a = 0; a < shown.size(); ++a) {
            EXPECT_TRUE(p.rect().contains(shown[a]->geometry())) << shown[a]->objectName().toStdString();
            for (std::size_t b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
                    << shown[a]->objectName().toStdString() << " " << shown[b]->objectName().toStdString();
        }
    }
}

TEST(TritonLEPrg, PressedButtonsWearAFrame) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    QTest::mousePress(p.GrpBp[2], Qt::LeftButton);
    EXPECT_TRUE(p.FramY->isVisible());
    EXPECT_EQ(p.FramY->geometry(), p.GrpBp[2]->geometry());
    QTest::mouseRelease(p.GrpBp[2], Qt::LeftButton);
    EXPECT_FALSE(p.FramY->isVisible());
    QTest::mousePress(p.GrpPn[4], Qt::LeftButton);
    EXPECT_EQ(p.FramX->geometry(), p.GrpPn[4]->geometry());
    QTest::mouseRelease(p.GrpPn[4], Qt::LeftButton);
    EXPECT_FALSE(p.FramX->isVisible());
    p.PROGRAMMODE(1);
    QTest::mousePress(p.OSCIL[1], Qt::LeftButton, {}, QPoint(240, 6));
    EXPECT_EQ(p.OSCIL[1]->frameShape(), QFrame::Box);
    QTest::mouseRelease(p.OSCIL[1], Qt::LeftButton, {}, QPoint(240, 6));
    EXPECT_EQ(p.OSCIL[1]->frameShape(), QFrame::NoFrame);
}

// ---- the drum kit ----------------------------------------------------------------------------

TEST(TritonLEPrg, DrumNameListsEveryKitUnderItself) {
    OverviewRig rig;
    TritonLE_Prg& p = *rig.panel;
    QTest::mouseClick(p.DrumName, Qt::LeftButton);  // not in drum mode
    EXPECT_FALSE(rig.host.listShown);
    p.PROGRAMMODE(2);
    QTest::mouseClick(p.DrumName, Qt::LeftButton);
    ASSERT_TRUE(rig.host.listShown);
    // User kits 0 to LastUserKit give LastUserKit + 1 names, to which the GM kits are added; the
    // names stand in kit order.
    ASSERT_EQ(rig.host.listNames.size(), static_cast<std::size_t>(GMKitCount + LastUserKit + 1));
    EXPECT_EQ(rig.host.listNames[3], DrumKitName(rig.app.WorkingSet, 3));
    EXPECT_EQ(rig.host.listNames.back(), DrumKitName(rig.app.WorkingSet, 72));
    EXPECT_EQ(rig.host.listAt.x(), p.DrumName->x());
    EXPECT_GE(rig.host.listAt.y(), p.DrumName->geometry().bottom());
    // Any other click hides it again.
    QTest::mouseClick(p.GrpL[100], Qt::LeftButton);
    EXPECT_FALSE(rig.host.listShown);
}

TEST(TritonLEPrg, DrumKitEditorOpensOnAUserKitAndRefusesARomKit) {
    for (int kit : {70, 12}) {
        SCOPED_TRACE(kit);
        OverviewRig rig;
        QWidget drums;
        auto* editor = new QWidget(&drums);
        editor->setObjectName("Karma_Drm");
        editor->setGeometry(10, 20, 300, 200);
        rig.registry.Add("BANKS_Drm", &drums);
        TritonLE_Prg& p = *rig.panel;
        p.PROGRAMMODE(2);
        p.oVoiceH(0, kit);
        QTest::mouseClick(p.SSEdit, Qt::LeftButton);
        EXPECT_TRUE(rig.host.hidden);
        EXPECT_TRUE(drums.isVisible());
        // The window takes its size from the far corner of its editor: 10 + 300 by 20 + 200.
        EXPECT_EQ(drums.size(), QSize(310, 220));
        EXPECT_EQ(rig.pianoHidden, 1);
        // A ROM kit still opens the window, but a message appears, the editor is disabled and
        // nothing is sent. A user kit opens it enabled and sends one message.
        if (kit > LastUserKit) {
            ASSERT_EQ(rig.messages.size(), 1u);
            EXPECT_EQ(rig.messages[0], "Current Drum Kit is ROM Drumkit!\r\nSelect User Drum Kit to edit.");
            EXPECT_FALSE(editor->isEnabled());
            EXPECT_TRUE(rig.sent().empty());
        } else {
            EXPECT_TRUE(rig.messages.empty());
            EXPECT_TRUE(editor->isEnabled());
            ASSERT_EQ(rig.sent().size(), 1u);
            // One system-exclusive message, framed by 0xF0 and 0xF7, with kit number 12 as its
            // seventh byte.
            EXPECT_EQ(rig.sent()[0], Bytes({0xF0, 0x42, 0x30, 0x5D, 0x0D, 0x01, 12, 0x00, 0xF7}));
        }
    }
}

/*
 * Works the effect windows with simulated clicks, keys and slider drags and checks the outcome in
 * the messages the fake instrument heard, the program or combination record, and the widgets. A
 * test usually builds an FXRig in one edit mode, loads a record as a dump, opens the window of a
 * slot and then acts on it. An edit leaves as a parameter change or a whole dump, and the record
 * and window follow when it comes back through the editor. Sent() returns what was heard since
 * Heard was last cleared; the Load helpers clear it, and tests with a second phase clear it
 * themselves. A change injected from the instrument's side arrives only with Pump().
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/app_state.h"
#include "core/formatters.h"
#include "core/value_names.h"
#include "effects/catalogue.h"
#include "effects/ui/fx_rig.h"
#include "widgets/pc_keys.h"
#include "widgets/shortcuts.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// A row with this range anywhere in the catalogue.
std::pair<int, const MFXParamDef*> TypeWithRange(int min, int max) {
    // Returns the first match in type order, skipping type 0, as the type number and a pointer to
    // the catalogue's own row. With no match the pointer is null, so callers assert on it before
    // they read the row.
    for (int type = 1; type <= LastFXType; ++type)
        for (const MFXParamDef& row : MFXType(type)->rows)
            if (row.min == min && row.max == max && row.kind() == MFXRowKind::Ordinary) return {type, &row};
    return {0, nullptr};
}

QString LabelQText(const QLabel* label) { return label->text(); }

}  // namespace

// ---- edits leave as parameter changes ----------------------------------------------------------

TEST(EffectWindow, ARowSliderSendsItsValueAndAgainOnRelease) {
    for (int mode : {ModeProgramEdit, ModeCombiEdit}) {
        SCOPED_TRACE(mode);
        FXRig rig(mode);
        if (mode == ModeProgramEdit) rig.LoadProgramWith(2, 2);
        else rig.LoadCombiWith(2, 2);
        ZOD_MFX* w = rig.Open(2);
        ASSERT_TRUE(w);
        EXPECT_TRUE(rig.Sent().empty());  // filling the window sends nothing
        ASSERT_EQ(LabelQText(w->MFXL[3]), "EQ Trim");

        // Drag presses, sets the value and lets go. The new value sends one message and the
        // release sends the same one again, hence the two equal entries expected below.
        Drag(w->MFXS[3], 57);
        // The page depends on mode and slot: 0x21 is 33, which is 31 plus slot 2, in program edit,
        // and 0x11 is 17 in combination edit. The 03 is the row, and 00 39 is 57 split into two
        // seven-bit halves.
        const Bytes expected = mode == ModeProgramEdit ? Bytes::fromHex("F0 42 30 5D 41 03 00 21 00 03 00 39 F7")
                                                       : Bytes::fromHex("F0 42 30 5D 41 01 00 11 00 03 00 39 F7");
        EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{expected, expected}));
        if (mode == ModeProgramEdit) {
            // The change came back through the program editor: record and value text follow.
            EXPECT_EQ(rig.prg.PrgRec.FX[2].at(4), 57);
            EXPECT_EQ(LabelQText(w->MFXV[3]), "57");
        }
    }
}

TEST(EffectWindow, TheControlChannelMenuSendsInCombinationEditOnly) {
    {
        FXRig rig(ModeCombiEdit);
        rig.LoadCombiWith(1, 2);
        ZOD_MFX* w = rig.Open(1);
        EXPECT_FALSE(w->MidiCnt->isHidden());
        QTest::mouseClick(w->MidiCnt, Qt::LeftButton);
        EXPECT_EQ(rig.menus.MidiCntTag, "1");
        // The position of the action is the value sent: action 17 gives the 00 11 at the end of
        // the expected message.
        rig.menus.MidiCnt->actions()[17]->trigger();  // "All Routed"
        // Triggering an action from code does not close the popup, so the test hides it before
        // going on.
        rig.menus.MidiCnt->hide();
        EXPECT_EQ(rig.Sent(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 0E 00 24 00 11 F7")});
    }
    {
        FXRig rig(ModeProgramEdit);
        rig.LoadProgramWith(1, 2);
        ZOD_MFX* w = rig.Open(1);
        EXPECT_TRUE(w->MidiCnt->isHidden());
        // The button is hidden in this mode and cannot set the tag, so the test sets it and
        // triggers the action directly. This shows that the menu action itself sends nothing here,
        // and not merely that the button is out of reach.
        rig.menus.MidiCntTag = "1";
        rig.menus.MidiCnt->actions()[17]->trigger();
        EXPECT_TRUE(rig.Sent().empty());
    }
}

TEST(EffectWindow, EitherMasterWindowSendsTheChainDirection) {
    // Slots 5 and 6 are the two master effects. They share one chain direction, so both windows
    // must send the identical message, page 36 parameter 7, with no trace of the slot in it.
    for (int slot : {5, 6}) {
        SCOPED_TRACE(slot);
        FXRig rig(ModeProgramEdit);
        rig.LoadProgramWith(slot, 80);
        ZOD_MFX* w = rig.Open(slot);
        QTest::mouseClick(w->ChainDir, Qt::LeftButton);
        EXPECT_TRUE(w->mnuChain->isVisible());
        EXPECT_EQ(w->mnuCN[1]->text(), "MFX 2 -> MFX 1");
        w->mnuCN[1]->trigger();
        w->mnuChain->hide();
        EXPECT_EQ(rig.Sent(), std::vector<Bytes>{ParMessage(ModeProgramEdit, 36, 7, 1)});
        EXPECT_EQ(LabelQText(w->ChainDir), "MFX 2 -> MFX 1");  // the change came back
    }
}

TEST(EffectWindow, RoutingSwitchesAndChainControlsSendTheirParameters) {
    FXRig rig(ModeProgramEdit);
    // Slot 0 and slot 5 both get a real effect because this one program serves an insert window
    // first and a master window later; with type 0 the insert's panel would be hidden.
    Bytes program = WithSlot(InitialPcmPrg(), 0, MFXDefaultBlock(2));
    program = WithSlot(program, 5, MFXDefaultBlock(80));
    rig.LoadProgram(program);
    ZOD_MFX* w = rig.Open(0);
    // Read before the click, since the switch sends the opposite of the state the program came
    // with. The expected values below are built from it and not from a fixed 0 or 1.
    const bool wasOn = rig.prg.PrgFXOn[0];
    QTest::mouseClick(w->S_Ci, Qt::LeftButton);
    QTest::mouseClick(w->InsChain, Qt::LeftButton);
    Drag(w->InsPanS, 70);
    Drag(w->InsBusS, 3);
    Drag(w->InsertS[1], 90);
    // The order matters as well as the content: each switch click sends one message, each drag two
    // equal ones.
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{
                              ParMessage(ModeProgramEdit, 30, 5, wasOn ? 0 : 1), ParMessage(ModeProgramEdit, 30, 30, 1),
                              ParMessage(ModeProgramEdit, 30, 10, 70), ParMessage(ModeProgramEdit, 30, 10, 70),
                              ParMessage(ModeProgramEdit, 30, 15, 3), ParMessage(ModeProgramEdit, 30, 15, 3),
                              ParMessage(ModeProgramEdit, 30, 25, 90), ParMessage(ModeProgramEdit, 30, 25, 90)}));
    EXPECT_EQ(w->S_Ci->Shown(), wasOn ? 0 : 1);
    EXPECT_EQ(w->InsChain->Shown(), 1);
    // Pan 70 reads as R6, six steps to the right of 64.
    EXPECT_EQ(LabelQText(w->InsPanV), "R6");
    EXPECT_EQ(LabelQText(w->InsBusV), "3");
    EXPECT_EQ(LabelQText(w->InsertV[1]), "90");

    // The insert's messages are dropped here so that the comparison below sees the master window's
    // alone.
    rig.karma.Heard.clear();
    ZOD_MFX* m = rig.Open(5);
    const Bytes& common = rig.prg.PrgRec.MFXCommon;
    // The variable common refers to the live record, which changes as the edits come back. The
    // expected switch state and level are therefore worked out into their own variables before the
    // first click.
    const int chainOn = common.bit(3, 3) ? 0 : 1;
    const int level = CycleValue(common.at(4), 0, 127);
    QTest::mouseClick(m->CHainON, Qt::LeftButton);
    Drag(m->CHainOutS, 2);
    QTest::mouseClick(m->CHainLvV, Qt::LeftButton);  // the label cycles its slider, which sends
    EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{ParMessage(ModeProgramEdit, 36, 6, chainOn),
                                              ParMessage(ModeProgramEdit, 36, 8, 2), ParMessage(ModeProgramEdit, 36, 8, 2),
                                              ParMessage(ModeProgramEdit, 36, 9, level)}));
    EXPECT_EQ(LabelQText(m->CHainOutV), "R ONLY");
    EXPECT_EQ(LabelQText(m->CHainLvV), QString::number(level));
    EXPECT_EQ(m->CHainONTag, QString::number(chainOn));
    EXPECT_EQ(m->CHainON->Shown(), chainOn);
}

TEST(EffectWindow, ClickingATypeSendsItAndTheWindowShowsTheNewType) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgramWith(3, 2);
    ZOD_MFX* w = rig.Open(3);
    QListWidgetItem* item = w->FXList->item(80);
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget around it. The position in the list is the type number: item 80 sends type 80.
    QTest::mouseClick(w->FXList->viewport(), Qt::LeftButton, {}, w->FXList->visualItemRect(item).center());
    EXPECT_EQ(rig.Sent(), std::vector<Bytes>{ParMessage(ModeProgramEdit, 30, 3, 80)});
    EXPECT_EQ(LabelQText(w->MFXType), "  080 OD/HG - Cho/Flng");
    EXPECT_EQ(LabelQText(w->MFXL[23]), "OD: Output Level:Amt");
}

// ---- showing a block -------------------------------------------------------------------------

TEST(EffectWindow, TypeZeroShowsOnlyTheTopBarTheListAndTheSeparator) {
    for (int mode : {ModeProgramEdit, ModeCombiEdit}) {
        // Slot 0 stands for the inserts and slot 5 for the masters. The two kinds use different
        // panels, and type 0 has to hide both.
        for (int slot : {0, 5}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " slot " << slot);
            FXRig rig(mode);
            if (mode == ModeProgramEdit) rig.LoadProgramWith(slot, 0);
            else rig.LoadCombiWith(slot, 0);
            ZOD_MFX* w = rig.Open(slot);
            EXPECT_EQ(LabelQText(w->MFXType), "  000 -----");
            for (int r = 0; r < 24; ++r) {
                EXPECT_TRUE(w->MFXL[r]->isHidden());
                EXPECT_TRUE(w->MFXV[r]->text().isEmpty());
            }
            // isHidden() reports a widget's own state and not that of its parent, so each control
            // listed here must have been hidden itself; hiding a common parent would not pass.
            for (QWidget* c : std::initializer_list<QWidget*>{w->InsPanel, w->MxChP, w->MFXChL, w->WFXH, w->WFXP,
                                                              w->qSd0, w->TPl106, w->Label1_1, w->MidiCnt})
                EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
            EXPECT_FALSE(w->FXList->isHidden());
            EXPECT_FALSE(w->SSPan->isHidden());
        }
    }
}

TEST(EffectWindow, ARowGetsItsRangeTicksAndValue) {
    struct Case {
        int min, max, ticks;
    };
    // The first two ranges get one tick for each value: 15 - 0 + 1 = 16 and 9 + 9 + 1 = 19. The
    // range 0..20 has 21 values but 13 ticks, so the tick count cannot be derived from the range
    // width alone.
    for (const Case c : {Case{0, 15, 16}, Case{-9, 9, 19}, Case{0, 20, 13}}) {
        SCOPED_TRACE(c.min);
        const auto [type, row] = TypeWithRange(c.min, c.max);
        ASSERT_TRUE(row);
        FXRig rig(ModeProgramEdit);
        rig.LoadProgramWith(1, type);
        ZOD_MFX* w = rig.Open(1);
        ParamSlider* s = w->MFXS[row->index];
        EXPECT_EQ(s->minimum(), c.min);
        EXPECT_EQ(s->maximum(), c.max);
        EXPECT_EQ(s->TickCount(), c.ticks);
        EXPECT_FALSE(s->isHidden());
        EXPECT_EQ(LabelQText(w->MFXL[row->index]), row->caption);
    }
}

TEST(EffectWindow, SignedFieldsShowTheirNegativeValues) {
    FXRig rig(ModeProgramEdit);
    // Type 80 row 4 "LowCutoff:Gain" (-18..18, 6 bits, b1[1:0] + b2[7:4]) holding 46.
    Bytes block = MFXDefaultBlock(80);
    // 46 is 101110 in binary. The upper two bits, 46 >> 4 = 2, go to the first piece and the lower
    // four, 46 & 15 = 14, to the second. Read as a signed six-bit number this is 46 - 64 = -18,
    // the row's minimum.
    block.setBits(1, 1, 0, 46 >> 4);
    block.setBits(2, 7, 4, 46 & 15);
    rig.LoadProgram(WithSlot(InitialPcmPrg(), 0, block));
    ZOD_MFX* w = rig.Open(0);
    EXPECT_EQ(LabelQText(w->MFXType), "  080 OD/HG - Cho/Flng");
    EXPECT_EQ(w->MFXS[4]->minimum(), -18);
    EXPECT_EQ(w->MFXS[4]->maximum(), 18);
    EXPECT_EQ(w->MFXS[4]->value(), -18);

    // A long row of -250..250 holding 262.
    const auto [type, row] = TypeWithRange(-250, 250);
    ASSERT_TRUE(row);
    Bytes delay = MFXDefaultBlock(type);
    // The pieces come from the catalogue row, high part first, so the test does not repeat the
    // byte layout. It relies on the field having two pieces.
    const FieldPiece hi = row->field.pieces[0], lo = row->field.pieces[1];
    // The low piece takes as many bits as it is wide and the high piece the rest. As a signed
    // nine-bit number 262 reads as 262 - 512 = -250, the lowest value of the range.
    delay.setBits(hi.byte, hi.hi, hi.lo, 262 >> lo.width());
    delay.setBits(lo.byte, lo.hi, lo.lo, 262 & ((1 << lo.width()) - 1));
    rig.LoadProgram(WithSlot(InitialPcmPrg(), 1, delay));
    ZOD_MFX* d = rig.Open(1);
    EXPECT_EQ(d->MFXS[row->index]->value(), -250);
}

TEST(EffectWindow, TheLastInsertNeverShowsItsChainSwitch) {
    FXRig rig(ModeProgramEdit);
    Bytes program = InitialPcmPrg();
    // All five inserts hold a real effect, since type 0 would hide the whole panel and the switch
    // with it. A switch missing on slot 4 then comes from the slot and not from the type.
    for (int slot = 0; slot < 5; ++slot) program = WithSlot(program, slot, MFXDefaultBlock(2));
    rig.LoadProgram(program);
    for (int slot = 0; slot < 5; ++slot) {
        ZOD_MFX* w = rig.Open(slot);
        EXPECT_EQ(w->InsChain->isHidden(), slot == 4) << slot;
        EXPECT_FALSE(w->InsPanel->isHidden());
    }
}

TEST(EffectWindow, AWindowNotShownIsNotTouched) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgramWith(0, 2);
    ZOD_MFX* w = rig.Open(0);
    // The window is hidden and not closed, so the object lives on and its labels can still be read
    // after the changes below.
    w->hide();
    EXPECT_FALSE(rig.fx->FXWinOpen(0));
    // A new program and a change of the hidden slot: the window keeps what it showed.
    rig.LoadProgramWith(0, 80);
    // Page 31 is slot 0 and parameter 1 its row 1, whose value label must not turn to 99.
    rig.karma.InjectParChange(ModeProgramEdit, 31, 1, 99);
    rig.Pump();
    EXPECT_EQ(LabelQText(w->MFXType), "  002 Stereo Compressor");
    EXPECT_NE(LabelQText(w->MFXV[1]), "99");
    // The record took both.
    EXPECT_EQ(MFXBlockType(rig.prg.PrgRec.FX[0]), 80);
}

TEST(EffectWindow, TheAngleMarkShowsAsItself) {
    FXRig rig(ModeProgramEdit);
    Bytes block = MFXDefaultBlock(10);
    block.setBits(12, 5, 0, 18);  // row 1 "LFO Phase" at +180
    rig.LoadProgram(WithSlot(InitialPcmPrg(), 0, block));
    ZOD_MFX* w = rig.Open(0);
    EXPECT_EQ(LabelQText(w->MFXV[1]), QString::fromUtf8("+180\u00BA"));
    // The last two arguments are the high and low seven bits of a 14-bit value. 127 and 110 make
    // 127 * 128 + 110 = 16366, and 16366 - 16384 = -18, shown as -180 because one step is ten
    // degrees.
    rig.fx->ShowMFXParam(rig.prg.PrgRec.FX[0], 0, 1, 127, 128 - 18);
    EXPECT_EQ(LabelQText(w->MFXV[1]), QString::fromUtf8("-180\u00BA"));
}

TEST(EffectWindow, AnUnknownTypeByteShowsNoNameAndNoRows) {
    FXRig rig(ModeProgramEdit);
    Bytes block = MFXDefaultBlock(2);
    // Only the type byte is changed; the other bytes remain those of type 2. The label still shows
    // the number, with nothing after it.
    block.set(17, 110);
    rig.LoadProgram(WithSlot(InitialPcmPrg(), 0, block));
    ZOD_MFX* w = rig.Open(0);
    EXPECT_EQ(LabelQText(w->MFXType), "  110 ");
    for (int r = 0; r < 24; ++r) EXPECT_TRUE(w->MFXL[r]->isHidden());
}

// ---- one row follows a change -----------------------------------------------------------------

TEST(EffectWindow, ARowFollowsAChangeAndItsSliderMovesOnlyWhileDataIsApplied) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgramWith(2, 80);
    ZOD_MFX* w = rig.Open(2);
    // 127 and 125 make 16381, and 16381 - 16384 = -3. Outside an UpdatingScope only the text
    // follows.
    rig.fx->ShowMFXParam(rig.prg.PrgRec.FX[2], 2, 4, 127, 125);
    EXPECT_EQ(LabelQText(w->MFXV[4]), "-3 dB");
    EXPECT_NE(w->MFXS[4]->value(), -3);  // not applying data: the slider stays
    {
        // While this scope lives the sliders move too, without sending, which the check for no
        // messages at the end confirms. The values are -3 again, then 1 * 128 + 72 = 200, then 127
        // * 128 + 28 - 16384 = -100.
        UpdatingScope applying(rig.app);
        rig.fx->ShowMFXParam(rig.prg.PrgRec.FX[2], 2, 4, 127, 125);
        rig.fx->ShowMFXParam(rig.prg.PrgRec.FX[2], 2, 13, 1, 72);
        rig.fx->ShowMFXParam(rig.prg.PrgRec.FX[2], 2, 21, 127, 28);
    }
    EXPECT_EQ(w->MFXS[4]->value(), -3);
    EXPECT_EQ(w->MFXS[13]->value(), 200);
    EXPECT_EQ(LabelQText(w->WFXV), "-100");
    EXPECT_EQ(w->WFXS->value(), -100);
    // The source name follows whether data is applied or not.
    rig.fx->ShowMFXParam(rig.prg.PrgRec.FX[2], 2, 20, 0, 31);
    EXPECT_EQ(LabelQText(w->WFXL), "Tempo");
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(EffectWindow, ASignedWetDryRowFollowsAChangeFromTheInstrument) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgramWith(0, 10);
    ZOD_MFX* w = rig.Open(0);
    EXPECT_EQ(w->WFXH->minimum(), -100);
    // Parameter 19 is the row that WFXH and WFXP show for type 10. The record, the label and the
    // slider have to take the negative value without the slider's move going out as a new edit.
    rig.karma.InjectParChange(ModeProgramEdit, 31, 19, -50);
    rig.Pump();
    EXPECT_EQ(LabelQText(w->WFXP), "-50:50");
    EXPECT_EQ(w->WFXH->value(), -50);
    EXPECT_TRUE(rig.Sent().empty());  // the refresh sends nothing back
}

// ---- combination edit --------------------------------------------------------------------------

TEST(EffectWindow, TheControlChannelShowsInCombinationEdit) {
    struct Case {
        int flags;
        const char* channel;
        int chain;
    };
    // The low five bits of the byte pick the channel text: 0x50 gives 16, 0x51 gives 17, 0xC2
    // gives 2, shown as Channel 3 because channels count from zero, and 0x5F gives 31, which has
    // no name and appears as a bare number. The chain switch follows bit 7, set only in 0xC2.
    for (const Case c : {Case{0x50, "Glb Channel", 0}, Case{0x51, "All Routed", 0}, Case{0xC2, "Channel 3", 1},
                         Case{0x5F, "31", 0}}) {
        SCOPED_TRACE(c.channel);
        FXRig rig(ModeCombiEdit);
        Bytes block = MFXDefaultBlock(2);
        block.set(18, c.flags);
        rig.LoadCombi(WithSlot(InitialCmb(), 0, block));
        ZOD_MFX* w = rig.Open(0);
        EXPECT_EQ(LabelQText(w->MidiCnt), c.channel);
        EXPECT_FALSE(w->MidiCnt->isHidden());
        EXPECT_EQ(w->InsChain->Shown(), c.chain);
    }
}

// ---- the stepper and the value labels -------------------------------------------------------------

TEST(EffectWindow, TheStepperStepsARowFromItsValueText) {
    FXRig rig(ModeProgramEdit);
    Bytes block = MFXDefaultBlock(2);
    block.set(9, 20);  // row 8 "Output Level:Amt", -100..100
    rig.LoadProgram(WithSlot(InitialPcmPrg(), 0, block));
    ZOD_MFX* w = rig.Open(0);
    ASSERT_EQ(w->MFXS[8]->minimum(), -100);
    // Clicking the value text hands the row to the stepper with its present value and sends
    // nothing yet; the tag records which kind of control is being stepped.
    QTest::mouseClick(w->MFXV[8], Qt::LeftButton);
    EXPECT_EQ(w->Scroller->currentText(), "20");
    EXPECT_EQ(w->ScrollerTag, "m");
    EXPECT_TRUE(rig.Sent().empty());
    // The Down key moves on to the next entry, and the entries ascend, so the value rises from 20
    // to 21.
    QTest::keyClick(w->Scroller, Qt::Key_Down);
    EXPECT_EQ(w->Scroller->currentText(), "21");
    EXPECT_EQ(rig.Sent().front(), ParMessage(ModeProgramEdit, 31, 8, 21));
    EXPECT_EQ(LabelQText(w->MFXV[8]), "21");
}

TEST(EffectWindow, ADoubleClickOnAValueTextAtTheMinimumSendsTheMiddle) {
    FXRig rig(ModeProgramEdit);
    Bytes block = MFXDefaultBlock(2);
    // The byte holds a signed number: 256 - 100 = 156 reads back as -100, the row's minimum.
    block.set(9, 256 - 100);  // row 8 at -100
    rig.LoadProgram(WithSlot(InitialPcmPrg(), 0, block));
    ZOD_MFX* w = rig.Open(0);
    ASSERT_EQ(w->MFXS[8]->value(), -100);
    QTest::mouseDClick(w->MFXV[8], Qt::LeftButton);
    ASSERT_FALSE(rig.Sent().empty());
    // The range is -100..100, so its middle is 0.
    EXPECT_EQ(rig.Sent().front(), ParMessage(ModeProgramEdit, 31, 8, 0));
    EXPECT_EQ(w->MFXS[8]->value(), 0);
    EXPECT_TRUE(w->isVisible());  // a double click on a control never hides the window
}

// ---- window life ----------------------------------------------------------------------------

TEST(EffectWindow, CaptionsFollowTheSlot) {
    FXRig rig(ModeProgramEdit);
    Bytes program = WithSlot(InitialPcmPrg(), 2, MFXDefaultBlock(2));
    program = WithSlot(program, 6, MFXDefaultBlock(2));
    rig.LoadProgram(program);
    // Inserts are numbered from one, so slot 2 is Insert 3. The masters start at slot 5 with their
    // own count, which makes slot 6 MFX-2.
    EXPECT_EQ(rig.Open(2)->windowTitle(), "MFX-Insert 3");
    ZOD_MFX* m = rig.Open(6);
    EXPECT_EQ(m->windowTitle(), "MFX-2");
    EXPECT_FALSE(m->MxChP->isHidden());
    EXPECT_TRUE(m->InsPanel->isHidden());
}

TEST(EffectWindow, EscClosesTheWindowAndNoChangeReachesItAfterwards) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgramWith(0, 2);
    ZOD_MFX* w = rig.Open(0);
    // A QPointer turns null when its object is destroyed, so the deletion can be tested without
    // touching w, which dangles from then on.
    QPointer<ZOD_MFX> alive(w);
    QTest::keyClick(w, Qt::Key_Escape);
    QApplication::processEvents();
    // A deleteLater() request may be left pending by processEvents(), so the deferred deletions
    // are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(rig.fx->FXWinOpen(0));
    EXPECT_FALSE(rig.windows.IsOpen("FXWindows0"));
    // With the window gone the change can reach only the record. Row 1 is read with at(2), as row
    // 3 is with at(4).
    rig.karma.InjectParChange(ModeProgramEdit, 31, 1, 50);
    rig.Pump();
    EXPECT_EQ(rig.prg.PrgRec.FX[0].at(2), 50);
    // Opened again, the window is made anew and shows the change.
    ZOD_MFX* again = rig.Open(0);
    EXPECT_EQ(LabelQText(again->MFXV[1]), "50");
}

TEST(EffectWindow, ADoubleClickOnTheBackgroundHidesTheWindow) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgramWith(0, 2);
    ZOD_MFX* w = rig.Open(0);
    // The event goes to the window itself, near its lower right corner. A double click on a value
    // label, by contrast, leaves the window open.
    QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(w->width() - 3, w->height() - 3));
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(rig.fx->FXWinOpen(0));
}

TEST(EffectWindow, LeavingTheEditModeHidesTheOpenWindows) {
    FXRig rig(ModeCombiEdit);
    rig.LoadCombiWith(0, 2);
    ZOD_MFX* w = rig.Open(0);
    // ChangeMode runs the ModeChanged callbacks, and the one the rig installs passes the new mode
    // to the effect windows, which hide.
    rig.modes.ChangeMode(ModeCombi);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(rig.fx->FXWinOpen(0));
}

// ---- the effect clipboard and files --------------------------------------------------------------

TEST(EffectWindow, CtrlCCopiesTheSlotOfTheWindowItWasPressedIn) {
    FXRig rig(ModeProgramEdit);
    Bytes program = WithSlot(InitialPcmPrg(), 2, MFXDefaultBlock(80));
    program = WithSlot(program, 4, MFXDefaultBlock(2));
    rig.LoadProgram(program);
    ShortcutDispatcher dispatcher(rig.windows);
    ShortcutFilter filter(dispatcher, rig.windows);
    // The filter is a local object that sees the events of the whole application, so it is taken
    // out again right after the key press.
    qApp->installEventFilter(&filter);
    ZOD_MFX* two = rig.Open(2);
    // Slot 4 is opened last and holds another type. If the shortcut took the latest window instead
    // of the one that got the key, the clipboard would hold type 2 and the checks below would
    // fail.
    rig.Open(4);
    QTest::keyClick(two, Qt::Key_C, Qt::ControlModifier);
    qApp->removeEventFilter(&filter);

    ASSERT_TRUE(rig.app.Clips.MFXClipFilled);
    const Bytes& clip = rig.app.Clips.MFXClip;
    ASSERT_EQ(clip.size(), 100u);
    EXPECT_EQ(clip.mid(1, 20), rig.prg.PrgRec.FX[2].mid(1, 20));
    std::string caption = "  080 OD/HG - Cho/Flng";
    // The caption is padded with spaces to a fixed 80 characters, the width it also has in a saved
    // file.
    caption.resize(80, ' ');
    EXPECT_EQ(rig.app.Clips.MFXClipCaption, caption);
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(EffectWindow, PasteIsDisabledUntilSomethingWasCopied) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgramWith(0, 2);
    ZOD_MFX* w = rig.Open(0);
    QTest::mouseClick(w->mnpFile[2], Qt::LeftButton);
    EXPECT_FALSE(w->mnuPaste->isEnabled());
    w->mnuE->hide();
    // MENUSHORT takes the letter in either case, as the calls with V and c here show.
    w->MENUSHORT('V');  // Ctrl+V takes the same test
    EXPECT_TRUE(rig.Sent().empty());
    w->MENUSHORT('c');
    QTest::mouseClick(w->mnpFile[2], Qt::LeftButton);
    EXPECT_TRUE(w->mnuPaste->isEnabled());
    w->mnuE->hide();
}

TEST(EffectWindow, APasteReplacesTheBlockKeepsTheRoutingAndSendsOneDump) {
    FXRig rig(ModeProgramEdit);
    Bytes insert = MFXDefaultBlock(2);
    // An insert's slot takes 24 bytes in the record, the 20-byte block followed by these four
    // routing bytes. A master's slot is only the 20 bytes, so the copy made from slot 6 carries no
    // routing.
    insert.append(Bytes{40, 3, 77, 88});  // pan, bus, send 1, send 2
    Bytes program = WithSlot(InitialPcmPrg(), 1, insert);
    program = WithSlot(program, 6, MFXDefaultBlock(80));
    rig.LoadProgram(program);
    rig.Open(6)->MENUSHORT('c');
    ZOD_MFX* w = rig.Open(1);
    rig.karma.Heard.clear();
    // The Edit menu was not opened here, and trigger() does nothing on a disabled action, so the
    // test enables it by hand.
    w->mnuPaste->setEnabled(true);
    w->mnuPaste->trigger();

    const Bytes& slot = rig.prg.PrgRec.FX[1];
    // Positions passed to mid() count from one: mid(1, 20) is the effect block and mid(21, 4) the
    // four routing bytes behind it.
    EXPECT_EQ(slot.mid(1, 20), MFXDefaultBlock(80));
    EXPECT_EQ(slot.mid(21, 4), (Bytes{40, 3, 77, 88}));
    const auto sent = rig.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at(5), 0x40);  // the current program, whole
    EXPECT_EQ(rig.karma.CurrentProgram, rig.program.GetProgramData());
    // The dump came back through the editor and the window shows the pasted type.
    EXPECT_EQ(LabelQText(w->MFXType), "  080 OD/HG - Cho/Flng");

    // The same paste again still sends the whole program once.
    rig.Pump();  // the instrument's answer to the first dump
    rig.karma.Heard.clear();
    w->PasteMFX();
    EXPECT_EQ(rig.Sent().size(), 1u);
}

TEST(EffectWindow, CopyOutsideTheEditModesLeavesTheClipboardAsItIs) {
    FXRig rig(ModeCombiEdit);
    rig.LoadCombiWith(3, 2);
    ZOD_MFX* w = rig.Open(3);
    // Setting the field directly bypasses the mode switcher, whose callback would hide the window.
    // That leaves a window open in a mode without editing, the case to be tested.
    rig.app.CurrentMode = ModeCombi;  // the mixer keeps its windows across the change
    w->MENUSHORT('c');
    EXPECT_FALSE(rig.app.Clips.MFXClipFilled);
}

namespace {

// The stream is closed when the function returns, so the bytes are written out before a caller
// uses the path. Binary mode keeps line-end bytes from being translated.
std::string WriteFile(const std::filesystem::path& dir, const std::string& name, const Bytes& bytes) {
    const auto path = dir / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

}  // namespace

TEST(EffectWindow, LoadMFXTakesOnlyAHundredByteFileAndOnlyItsBlock) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("velmoray-mfx-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Bytes file = MFXDefaultBlock(80);
    // 20 bytes of block and 80 of caption make the 100 bytes a file must have. The two bad files
    // miss that size by one on either side.
    file.append(Bytes::fromText(std::string(80, 'x')));
    const std::string short99 = WriteFile(dir, "short.mfx", file.mid(1, 99));
    const std::string long101 = WriteFile(dir, "long.mfx", file + Bytes{0});
    const std::string good = WriteFile(dir, "good.mfx", file);

    FXRig rig(ModeProgramEdit);
    Bytes insert = MFXDefaultBlock(2);
    insert.append(Bytes{40, 3, 77, 88});
    rig.LoadProgram(WithSlot(InitialPcmPrg(), 0, insert));
    ZOD_MFX* w = rig.Open(0);

    // Wrong sizes bring the dialog back; cancelling then changes nothing.
    rig.chooserAnswers = {short99, long101};
    w->MENUSHORT('o');
    // Two answers with a wrong size and then the empty answer list, which the rig reports as
    // cancelled, make three showings.
    EXPECT_EQ(rig.chooserShown, 3);
    EXPECT_TRUE(rig.requests[0].Open);
    EXPECT_EQ(rig.requests[0].Title, "Load Single MFX [Karma]");
    EXPECT_EQ(rig.prg.PrgRec.FX[0], insert);
    EXPECT_TRUE(rig.Sent().empty());

    rig.chooserShown = 0;
    rig.chooserAnswers = {short99, good};
    w->mnuLoad->trigger();
    EXPECT_EQ(rig.chooserShown, 2);
    EXPECT_EQ(rig.prg.PrgRec.FX[0].mid(1, 20), MFXDefaultBlock(80));
    EXPECT_EQ(rig.prg.PrgRec.FX[0].mid(21, 4), (Bytes{40, 3, 77, 88}));
    ASSERT_EQ(rig.Sent().size(), 1u);
    EXPECT_EQ(rig.Sent()[0].at(5), 0x40);
    EXPECT_TRUE(rig.told.empty());

    // A file whose type byte names no effect is refused with a message.
    Bytes strange = file;
    // The size is right, so the dialog does not come back; the refusal comes from the type byte
    // alone and the slot keeps type 80 from the load before.
    strange.set(17, 120);
    rig.karma.Heard.clear();
    rig.chooserAnswers = {WriteFile(dir, "strange.mfx", strange)};
    w->MENUSHORT('O');
    EXPECT_EQ(rig.told.size(), 1u);
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_EQ(MFXBlockType(rig.prg.PrgRec.FX[0]), 80);
    std::filesystem::remove_all(dir);
}

TEST(EffectWindow, SaveWritesTheBlockAndTheCaptionUnderACleanProposedName) {
    const auto dir = std::filesystem::temp_directory_path() / ("velmoray-mfx-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    FXRig rig(ModeProgramEdit);
    Bytes master = MFXDefaultBlock(80);
    // One byte is changed from the default, so the file can match only if it was written from the
    // slot's record and not from the default block of type 80.
    master.set(3, 33);
    rig.LoadProgram(WithSlot(InitialPcmPrg(), 5, master));
    ZOD_MFX* w = rig.Open(5);
    const std::string path = (dir / "odhg.mfx").string();
    rig.chooserAnswers = {path};
    QTest::mouseClick(w->mnpFile[0], Qt::LeftButton);
    ASSERT_TRUE(w->mnuSave->isEnabled());
    w->mnuSave->trigger();
    w->mnuF->hide();

    ASSERT_EQ(rig.requests.size(), 1u);
    EXPECT_FALSE(rig.requests[0].Open);
    EXPECT_EQ(rig.requests[0].Title, "Save Single MFX [Karma]");
    EXPECT_FALSE(rig.requests[0].FileName.contains('/'));  // "OD/HG" never names a folder
    EXPECT_FALSE(rig.requests[0].FileName.startsWith(' '));
    std::ifstream in(path, std::ios::binary);
    // The empty braces stand for the end-of-stream iterator, so the whole file is read.
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(written.size(), 100u);
    EXPECT_EQ(Bytes::fromText(written.substr(0, 20)), master);
    std::string caption = "  080 OD/HG - Cho/Flng";
    caption.resize(80, ' ');
    EXPECT_EQ(written.substr(20), caption);
    EXPECT_TRUE(rig.Sent().empty());
    std::filesystem::remove_all(dir);
}

TEST(EffectWindow, InCombinationEditEditsComeBackThroughTheCombinationEditor) {
    FXRig rig(ModeCombiEdit);
    rig.LoadCombiWith(1, 2);
    ZOD_MFX* w = rig.Open(1);
    // The effect has to start switched on, since the click further down is expected to turn it
    // off.
    ASSERT_EQ(rig.combi.CmbFXOn[1], 1);
    Drag(w->MFXS[3], 57);
    EXPECT_EQ(rig.combi.CmbRec.MFX[1].at(4), 57);
    EXPECT_EQ(LabelQText(w->MFXV[3]), "57");
    QTest::mouseClick(w->S_Ci, Qt::LeftButton);
    EXPECT_EQ(rig.combi.CmbFXOn[1], 0);
    EXPECT_EQ(w->S_Ci->Shown(), 0);
    // The tag names the slot the shared menu acts for. It is set by hand here in place of a click
    // on the window's button.
    rig.menus.MidiCntTag = "1";
    rig.menus.MidiCnt->actions()[4]->trigger();
    EXPECT_EQ(LabelQText(w->MidiCnt), "Channel 5");
    // The channel fills the low five bits of this byte; the mask leaves out the flags above it.
    // Action 4 is stored as 4 and shown as Channel 5.
    EXPECT_EQ(rig.combi.CmbRec.MFX[1].at(18) & 0x1F, 4);
    EXPECT_EQ(rig.Sent().back(), ParMessage(ModeCombiEdit, 14, 36, 4));
}

TEST(EffectWindow, TheLibraryPanelShowsTheEffectLibraryOnlyWhenThereIsOne) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgramWith(0, 2);
    ZOD_MFX* w = rig.Open(0);
    EXPECT_FALSE(w->mnpFile[1]->isEnabled());

    QWidget library;
    rig.windows.Add("PhanFX", &library);
    // Opening the slot again refreshes the button, which was disabled while no library window was
    // registered.
    w = rig.Open(0);
    ASSERT_TRUE(w->mnpFile[1]->isEnabled());
    QTest::mouseClick(w->mnpFile[1], Qt::LeftButton);
    EXPECT_TRUE(library.isVisible());
    // The library widget is a local declared after the rig and is destroyed first, so it is taken
    // out of the registry before its address becomes invalid.
    rig.windows.Remove("PhanFX");
}

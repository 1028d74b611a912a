/*
 * Drives the Master EQ window through FXRig and checks both directions of its data path: record
 * bytes into texts and sliders, and drags, menu picks and label clicks into parameter messages. A
 * test picks the mode and loads a program or combination before OpenEQ, because mode and record
 * decide which controls work and what they show. Sent() then serves as the common check, for exact
 * messages as well as for silence where the window only displays. The later tests cover waiting
 * for an edit mode, losing that mode and changes that arrive from the instrument.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "core/app_state.h"
#include "effects/ui/fx_rig.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// Position of EQ byte 1 in the record. The bytes run three gains, three frequencies, Q, two
// modulation sources and the control channel, which only a combination uses.
constexpr std::size_t PrgEQPos = 181;

// The initial program with the given EQ bytes 1..10.
Bytes ProgramWithEQ(std::initializer_list<std::uint8_t> eq) {
    Bytes program = InitialPcmPrg();
    program.put(PrgEQPos, Bytes(eq));
    return program;
}

// ADD_FAILURE records the failure without leaving the function, so the pointer is returned in both
// cases and the test goes on with it.
A_Cnt_EQ* OpenEQ(FXRig& rig) {
    rig.fx->ShowEQWindow();
    A_Cnt_EQ* w = rig.fx->EQWindow();
    if (w && QTest::qWaitForWindowActive(w)) return w;
    ADD_FAILURE() << "the Master EQ window did not become active";
    return w;
}

}  // namespace

TEST(MasterEQ, ValuesShowInTheirFormats) {
    struct Case {
        std::uint8_t byte;
        QString gain, low, high, q;
    };
    FXRig rig(ModeProgramEdit);
    // Gains are signed bytes in half dB: 0xFA is -6 and reads -3.0 dB, 0x01 reads 0.5 dB. Each
    // frequency band has its own scale, so byte 24 means 2700 Hz in the second band but 500 Hz in
    // the first, as the label test below shows.
    rig.LoadProgram(ProgramWithEQ({0xFA, 0x00, 0x01, 0, 24, 195, 5, 3, 40, 0}));
    A_Cnt_EQ* w = OpenEQ(rig);
    EXPECT_EQ(w->windowTitle(), "Master EQ");
    EXPECT_EQ(w->PGain[0]->text(), "-3.0 dB ");
    EXPECT_EQ(w->KGain[0]->value(), -6);
    EXPECT_EQ(w->PGain[1]->text(), "0.0 dB ");
    EXPECT_EQ(w->PGain[2]->text(), "0.5 dB ");
    EXPECT_EQ(w->PFrq[0]->text(), "20 Hz ");
    EXPECT_EQ(w->PFrq[1]->text(), "2700 Hz ");
    EXPECT_EQ(w->PFrq[2]->text(), "20000 Hz ");
    EXPECT_EQ(w->KFrq[2]->value(), 195);
    EXPECT_EQ(w->PQ->text(), "1");
    EXPECT_EQ(w->PMv[0]->text(), "Gate2");
    EXPECT_EQ(w->PMv[1]->text(), "40");  // past the name list: its number
    EXPECT_TRUE(w->qSdc->isHidden());    // a program has no control channel
    EXPECT_TRUE(rig.Sent().empty());     // filling sends nothing

    // Q is 0.5 plus a tenth per step, with a trailing zero dropped: byte 5 gives 0.5 + 0.5 = "1"
    // and byte 95 gives "10".
    for (const auto& [byte, text] : std::vector<std::pair<int, QString>>{{0, "0.5"}, {5, "1"}, {6, "1.1"}, {95, "10"}})
        EXPECT_EQ(A_Cnt_EQ::QText(byte), text);
    // Channels are stored from zero, so 0 reads Channel 1. 16 is the global channel, and a value
    // past it falls back to its plain number.
    EXPECT_EQ(A_Cnt_EQ::ChannelText(0), " Channel 1");
    EXPECT_EQ(A_Cnt_EQ::ChannelText(16), " Global Channel");
    EXPECT_EQ(A_Cnt_EQ::ChannelText(17), "17");
}

TEST(MasterEQ, SlidersAndMenusSendEQParameters) {
    for (int mode : {ModeProgramEdit, ModeCombiEdit}) {
        SCOPED_TRACE(mode);
        FXRig rig(mode);
        if (mode == ModeProgramEdit) rig.LoadProgram(InitialPcmPrg());
        else rig.LoadCombi(InitialCmb());
        A_Cnt_EQ* w = OpenEQ(rig);
        ASSERT_TRUE(w->KGain[1]->isEnabled());
        Drag(w->KGain[1], -4);
        // The two messages differ in the mode byte (03 or 01) and the page: hex 27 is 39 for a
        // program, hex 17 is 23 for a combination. 00 01 is the parameter, and -4 travels as two
        // 7-bit halves: 3FFC in 14 bits splits into 7F and 7C.
        const Bytes gain = mode == ModeProgramEdit ? Bytes::fromHex("F0 42 30 5D 41 03 00 27 00 01 7F 7C F7")
                                                   : Bytes::fromHex("F0 42 30 5D 41 01 00 17 00 01 7F 7C F7");
        // One Drag is expected to leave the same message twice, so the list holds two equal
        // entries.
        EXPECT_EQ(rig.Sent(), (std::vector<Bytes>{gain, gain}));
        if (mode == ModeProgramEdit) {
            EXPECT_EQ(w->PGain[1]->text(), "-2.0 dB ");  // followed the change
        }

        // Cleared so that the next comparison sees only the messages of the following step.
        rig.karma.Heard.clear();
        QTest::mouseClick(w->PMv[1], Qt::LeftButton);  // "High Dyn Mod"
        EXPECT_EQ(w->DModTag, "H");
        // The modulation entries serve more than one label. DModTag, set by the click, decides the
        // target, here parameter 8, the second modulation source.
        w->mnuMod[3]->trigger();
        w->DMod->hide();
        const int page = mode == ModeProgramEdit ? 39 : 23;
        EXPECT_EQ(rig.Sent(), std::vector<Bytes>{ParMessage(mode, page, 8, 3)});

        rig.karma.Heard.clear();
        // The control channel lies outside the EQ page: a combination sends it as page 20,
        // parameter 12. A program has no such parameter, so the same menu entry must send nothing
        // there.
        w->mnuCh[16]->trigger();  // " Global Channel"
        if (mode == ModeCombiEdit) {
            EXPECT_FALSE(w->qSdc->isHidden());
            EXPECT_EQ(rig.Sent(), std::vector<Bytes>{ParMessage(ModeCombiEdit, 20, 12, 16)});
        } else {
            EXPECT_TRUE(rig.Sent().empty());
        }
    }
}

TEST(MasterEQ, AValueLabelCyclesItsSlider) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgram(ProgramWithEQ({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    A_Cnt_EQ* w = OpenEQ(rig);
    QTest::mouseClick(w->PFrq[0], Qt::LeftButton);  // minimum -> middle
    // Parameter numbers are the EQ byte numbers less one, so the first frequency, byte 4, goes out
    // as parameter 3.
    EXPECT_EQ(rig.Sent(), std::vector<Bytes>{ParMessage(ModeProgramEdit, 39, 3, 24)});
    EXPECT_EQ(w->PFrq[0]->text(), "500 Hz ");
}

TEST(MasterEQ, OpenedInCombinationModeItAsksForTheEditModeAndWaits) {
    FXRig rig(ModeCombi);
    rig.LoadCombi(InitialCmb());
    A_Cnt_EQ* w = OpenEQ(rig);
    const Bytes askEdit = Bytes::fromHex("F0 42 30 5D 4E 01 F7");
    EXPECT_EQ(rig.Sent(), std::vector<Bytes>{askEdit});
    // Asking does not switch the mode. CurrentMode stays as it was until the instrument reports
    // the change, and the controls stay disabled until then.
    EXPECT_EQ(rig.app.CurrentMode, ModeCombi);
    EXPECT_FALSE(w->KGain[0]->isEnabled());
    EXPECT_FALSE(w->PMv[2]->isEnabled());
    EXPECT_FALSE(w->qSdc->isHidden());
    // Nothing is sent from the window meanwhile.
    rig.karma.Heard.clear();
    // A disabled slider still accepts setValue from code, so this shows that the window itself
    // holds back the message.
    w->KGain[0]->setValue(5);
    EXPECT_TRUE(rig.Sent().empty());

    // Activated again (after another window was): asked again, once.
    QWidget other;
    // Another window has to take the activation first, otherwise ShowEQWindow would cause no new
    // activation and no second request.
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(rig.fx->EQWinVisible());  // deactivated but still shown
    rig.fx->ShowEQWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(rig.Sent(), std::vector<Bytes>{askEdit});

    // The instrument reports Combination Edit: the window stays and its controls work.
    rig.karma.Send(askEdit);
    rig.Pump();
    EXPECT_EQ(rig.app.CurrentMode, ModeCombiEdit);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(rig.fx->EQWinVisible());
    EXPECT_TRUE(w->KGain[0]->isEnabled());
    EXPECT_TRUE(w->PMv[2]->isEnabled());
}

// With OffLineEditing set there is no answer to wait for, so opening the window switches the mode
// itself and sends nothing.
TEST(MasterEQ, OffLineTheEditModeComesAtOnce) {
    FXRig rig(ModeProgram);
    rig.app.OffLineEditing = true;
    rig.LoadProgram(InitialPcmPrg());
    A_Cnt_EQ* w = OpenEQ(rig);
    EXPECT_EQ(rig.app.CurrentMode, ModeProgramEdit);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->KQ->isEnabled());
    EXPECT_TRUE(rig.Sent().empty());
}

TEST(MasterEQ, LeavingTheModeClosesOrHidesTheWindow) {
    {
        FXRig rig(ModeProgramEdit);
        rig.LoadProgram(InitialPcmPrg());
        // QPointer turns null when the window is deleted, so the check below accepts a deleted
        // window as well as a hidden one.
        QPointer<A_Cnt_EQ> w = OpenEQ(rig);
        rig.modes.ChangeMode(ModeCombi);
        // Deferred deletions wait for the event loop, which does not run here, so they are carried
        // out by hand before the checks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(rig.fx->EQWinVisible());
        EXPECT_TRUE(w.isNull() || !w->isVisible());
    }
    {
        FXRig rig(ModeCombiEdit);
        rig.LoadCombi(InitialCmb());
        // A plain pointer is read after the mode change below, so this case relies on the
        // combination window being hidden and not destroyed.
        A_Cnt_EQ* w = OpenEQ(rig);
        rig.modes.ChangeMode(ModeProgram);
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(rig.fx->EQWinVisible());
    }
}

TEST(MasterEQ, AChangeFromTheInstrumentShowsWhileTheWindowIsShown) {
    FXRig rig(ModeProgramEdit);
    rig.LoadProgram(InitialPcmPrg());
    A_Cnt_EQ* w = OpenEQ(rig);
    rig.karma.InjectParChange(ModeProgramEdit, 39, 5, 195);
    rig.karma.InjectParChange(ModeProgramEdit, 39, 0, -6);
    rig.Pump();
    EXPECT_EQ(w->PFrq[2]->text(), "20000 Hz ");
    EXPECT_EQ(w->KFrq[2]->value(), 195);
    EXPECT_EQ(w->PGain[0]->text(), "-3.0 dB ");
    EXPECT_EQ(w->KGain[0]->value(), -6);
    // Values that came from the instrument must not be echoed back to it.
    EXPECT_TRUE(rig.Sent().empty());

    w->hide();
    rig.karma.InjectParChange(ModeProgramEdit, 39, 0, 4);
    rig.Pump();
    EXPECT_EQ(w->PGain[0]->text(), "-3.0 dB ");  // hidden: not told
    // The record still takes the change while the window is hidden. Parameter 0 is EQ byte 1,
    // since at() counts from one.
    EXPECT_EQ(rig.prg.PrgRec.EQ.at(1), 4);
}

TEST(MasterEQ, ACombinationLoadedOrChangedRefreshesTheShownWindow) {
    FXRig rig(ModeCombiEdit);
    rig.LoadCombi(InitialCmb());
    A_Cnt_EQ* w = OpenEQ(rig);
    Bytes combination = InitialCmb();
    combination.put(181, Bytes{0xFA, 0, 0, 10, 0, 0, 95, 1, 2, 16});
    // The window is already open and is not shown again, so the new texts can only come from the
    // load itself.
    rig.LoadCombi(combination);
    EXPECT_EQ(w->PGain[0]->text(), "-3.0 dB ");
    EXPECT_EQ(w->KGain[0]->value(), -6);
    EXPECT_EQ(w->PQ->text(), "10");
    EXPECT_EQ(w->PMv[2]->text(), " Global Channel");
    rig.karma.InjectParChange(ModeCombiEdit, 20, 12, 3);
    rig.Pump();
    EXPECT_EQ(w->PMv[2]->text(), " Channel 4");
}

// The Signal Flow and Mixer windows on the whole road: the drawn routing, the
// bytes their controls send, their fills and what echoed changes show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QWheelEvent>
#include <memory>

#include "combination/ui/combi_ui_fixture.h"
#include "combination/ui/routing_windows.h"
#include "core/value_names.h"
#include "shell/popup_menus.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

constexpr std::size_t Fx(int slot) { return 17 + 24 * static_cast<std::size_t>(slot); }
constexpr std::size_t Tb(int t) { return TimbrePos + TimbreSize * static_cast<std::size_t>(t); }

Bytes RoutingCombi() {
    Bytes c = InitialCmb();
    c.set(Tb(2) + 2, (c.at(Tb(2) + 2) & 0xE0) | 16);  // timbre 3 on the global channel
    c.set(Tb(0) + 2, c.at(Tb(0) + 2) & 0xE0);         // timbre 1 on channel 1
    c.set(Tb(1) + 16, 11);                            // timbre 2 bus 1/2
    for (int s = 0; s < 5; ++s) {
        c.set(Fx(s) + 17, c.at(Fx(s) + 17) & 0x7F);  // not chained
        c.set(Fx(s) + 20, 10 + s);  // pan
        c.set(Fx(s) + 22, 20 + s);  // send 1
        c.set(Fx(s) + 23, 30 + s);  // send 2
    }
    c.set(Fx(1) + 17, c.at(Fx(1) + 17) | 0x80);  // insert 2 chained
    c.set(CmbMFXCommonPos + 2, 0x0C);            // chain on, 2 -> 1
    c.set(CmbMasterEQPos + 0, 0xF4);             // low gain -6 dB
    c.set(CmbMasterEQPos + 1, 0x24);             // mid gain 18 dB
    c.set(CmbMasterEQPos + 6, 5);                // mid Q 1
    return c;
}

struct RoutingTest : ::testing::Test {
    CombiUiRig r;
    MENUS menus{r.app, PopupLinks{}};
    Bytes programEQ = Bytes(12);

    void SetUp() override {
        RoutingWindowLinks links;
        links.Page = r.PageLinks();
        links.Menus = [this] { return &menus; };
        links.ProgramEQ = [this] { return &programEQ; };
        menus.Links.Transmit = &r.rig.tx;
        menus.Links.ChangeMix = [this](int code, int index, int value) {
            ChangeMix(r.app, &r.rig.tx, code, index, value);
        };
        RegisterCombiWindows(r.windows, links, nullptr);
        r.LoadFromFake(RoutingCombi());
    }
    void TearDown() override {
        for (const char* n : {"Cmb_Flow", "Cmb_Mix"})
            if (RegisteredWindow* w = r.windows.Find(n)) delete w->widget.data();
    }
    Cmb_Flow* Flow() {
        ShowFlow(r.windows);
        return qobject_cast<Cmb_Flow*>(r.windows.Get("Cmb_Flow"));
    }
    Cmb_Mix* Mixer() {
        ShowMixer(r.windows);
        return qobject_cast<Cmb_Mix*>(r.windows.Get("Cmb_Mix"));
    }
};

bool Same(const FlowLine& a, const FlowLine& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}

}  // namespace

TEST_F(RoutingTest, FlowBusLines) {
    Cmb_Flow* f = Flow();
    const auto& ind = f->LineIND;
    f->SetBusLines(3, 11);
    EXPECT_EQ(f->LineBUS[3].Y2, ind[1].Y1);
    EXPECT_EQ(f->ShBus[3].Top, ind[0].Y1 - 60);
    EXPECT_EQ(f->ShBus[11].Top, ind[1].Y1 - 60);
    EXPECT_EQ(f->ShBus[3].Left, f->LineBUS[3].X1 - 45);
    f->SetBusLines(3, 12);
    EXPECT_EQ(f->LineBUS[3].Y2, ind[3].Y1);
    EXPECT_EQ(f->ShBus[3].Top, ind[2].Y1 - 60);
    EXPECT_EQ(f->ShBus[11].Top, ind[3].Y1 - 60);
    f->SetBusLines(3, 4);
    EXPECT_EQ(f->LineBUS[3].Y2, f->LineiBUS[2].Y1);
    f->SetBusLines(3, 1);
    EXPECT_EQ(f->LineLR[3].X2, f->LineLRBUS.X1);
    EXPECT_EQ(f->LineBUS[3].Y2, f->LineLR[3].Y1);
    const FlowLine row = f->LineLR[3], drop = f->LineBUS[3];
    const FlowMarker mark = f->ShBus[3];
    f->SetBusLines(3, 14);
    EXPECT_TRUE(Same(f->LineLR[3], row));
    EXPECT_TRUE(Same(f->LineBUS[3], drop));
    EXPECT_EQ(f->ShBus[3].Top, mark.Top);
    // The fill drew timbre 2's bus 1/2.
    EXPECT_EQ(f->LineBUS[1].Y2, ind[1].Y1);
}

TEST_F(RoutingTest, FlowInsertOutputLines) {
    Cmb_Flow* f = Flow();
    f->SetIFXLines(2, 7);
    EXPECT_EQ(f->LineIFXBUS[2].X2, f->LineIFXBUS[2].X1);
    EXPECT_EQ(f->LineIFXBUS[2].Y2, f->LineIFXBUS[2].Y1);
    f->SetIFXLines(2, 5);
    EXPECT_EQ(f->LineIFXBUS[2].Y2, f->LineIND[1].Y1);
    EXPECT_EQ(f->ShBusI[2].Top, f->LineIND[0].Y1 - 60);
    EXPECT_EQ(f->ShBusI[7].Top, f->LineIND[1].Y1 - 60);
    f->SetIFXLines(2, 0);
    EXPECT_EQ(f->LineIFXBUS[2].X2, f->LineLRBUS.X1);
    const FlowLine before = f->LineIFXBUS[2];
    f->SetIFXLines(2, 9);
    EXPECT_TRUE(Same(f->LineIFXBUS[2], before));
}

TEST_F(RoutingTest, FlowChain) {
    Cmb_Flow* f = Flow();
    // The stored chain: on, 2 -> 1, insert 2 chained.
    EXPECT_TRUE(f->ChainShown());
    EXPECT_EQ(f->ParCH->Shown(), 1);
    EXPECT_EQ(f->iChainP->text(), "2->1");
    EXPECT_EQ(f->ParChJ[1]->Shown(), 1);
    EXPECT_EQ(f->ParChJ[0]->Shown(), 0);
    f->SetChainValue(0);
    const int a = f->ShChainI[0].Top, b = f->ShChainI[1].Top;
    EXPECT_EQ(a, f->LineMFX[0].Y1 - 45);
    f->SetChainValue(2);
    EXPECT_EQ(f->iChainP->text(), "2->1");
    EXPECT_EQ(f->ShChainI[0].Top, a);
    EXPECT_EQ(f->ShChainI[1].Top, b);

    // The chain switched off by the instrument hides the link.
    r.rig.karma.InjectParChange(1, 20, 6, 0);
    r.rig.Pump();
    EXPECT_FALSE(f->ChainShown());
    EXPECT_EQ(f->ParCH->Shown(), 0);
}

TEST_F(RoutingTest, FlowSends) {
    Cmb_Flow* f = Flow();
    Click(f->iBus[3]);
    EXPECT_TRUE(f->Slid->isVisible());
    EXPECT_EQ(f->Slid->maximum(), 13);
    EXPECT_TRUE(r.Heard().empty());
    f->Slid->setValue(5);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 04 00 28 00 05 F7")});
    EXPECT_EQ(f->iBus[3]->text(), "IFX4");

    // A level left at 100, then an insert output opened: the new range moves
    // the slider to 7 and nothing goes out.
    Click(f->iLev[0]);
    f->Slid->setValue(100);
    r.Heard();
    Click(f->iBusIFX[0]);
    EXPECT_EQ(f->Slid->value(), 7);
    EXPECT_TRUE(r.Heard().empty());

    // The text box: 200 over a level sends 127 last; letters send 0.
    QTest::mouseDClick(f->iLev[2], Qt::LeftButton);
    ASSERT_TRUE(f->TextCnt->isVisible());
    EXPECT_FALSE(f->Slid->isVisible());
    r.Heard();
    f->TextCnt->clear();
    QTest::keyClicks(f->TextCnt, "200");
    std::vector<Bytes> heard = r.Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), CmbChange(3, 2, 127));
    f->TextCnt->selectAll();
    QTest::keyClicks(f->TextCnt, "abc");
    heard = r.Heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), CmbChange(3, 2, 0));

    // Chain LEDs: insert 3's chain and the chain on/off; the LEDs follow the echo.
    Click(f->ParChJ[2]);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(14, 32, 1)});
    EXPECT_EQ(f->ParChJ[2]->Shown(), 1);
    Click(f->ParCH);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(20, 6, 0)});
    EXPECT_EQ(f->ParCH->Shown(), 0);
    Click(f->ParS[1]);
    EXPECT_EQ(r.Heard().size(), 1u);
    // Effect names open their windows; a timbre opens Program Select for it.
    Click(f->iIFX[4]);
    Click(f->iIFX[6]);
    EXPECT_EQ(r.fxOpened, (std::vector<int>{4, 6}));
    Click(f->iInst[5]);
    EXPECT_EQ(r.cmb.CurTimbre, 5);
}

TEST_F(RoutingTest, MixerMenus) {
    Cmb_Mix* m = Mixer();
    Click(m->iBus[2]);
    EXPECT_EQ(menus.MixOutTag, "2");
    menus.mnuMixOut->actions()[12]->trigger();
    menus.mnuMixOut->close();
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(3, 40, 12)});
    EXPECT_EQ(m->iBus[2]->text(), "3/4");
    Click(m->PartCh[1]);
    menus.mnuMixCh->actions()[16]->trigger();
    menus.mnuMixCh->close();
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(2, 4, 16)});
    EXPECT_EQ(m->PartCh[1]->text(), "GBL");
    // The strip's own controls.
    m->iPanKn[4]->setValue(20);
    m->iLevVs[0]->setValue(50);
    m->iSendI2Kn[3]->setValue(99);
    m->iReturnKn[1]->setValue(7);
    EXPECT_EQ(r.Heard(), (std::vector<Bytes>{CmbChange(5, 1, 20), CmbChange(1, 2, 50), CmbChange(14, 28, 99),
                                             CmbChange(20, 5, 7)}));
    EXPECT_EQ(m->iPan[4]->text(), "L44");
    EXPECT_EQ(m->iLev[0]->text(), "50");
}

TEST_F(RoutingTest, MixerEQ) {
    Cmb_Mix* m = Mixer();
    EXPECT_EQ(m->PGain[0]->text(), "-6.0 dB ");
    EXPECT_EQ(m->KGain[0]->value(), -12);
    EXPECT_EQ(m->PGain[1]->text(), "18.0 dB ");
    EXPECT_EQ(m->PQ->text(), "1");
    EXPECT_TRUE(r.Heard().empty());
    m->KFrq[1]->setValue(12);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(23, 4, 12)});
    EXPECT_EQ(m->PFrq[1]->text(), "1500 Hz ");
    r.rig.karma.InjectParChange(1, 23, 6, 0);
    r.rig.Pump();
    EXPECT_EQ(m->PQ->text(), "0.5");

    // In Program Edit the mixer shows the program's EQ when it is activated.
    programEQ.set(1, 4);
    r.app.CurrentMode = ModeProgramEdit;
    m->UpdateEQ();
    EXPECT_EQ(m->PGain[0]->text(), "2.0 dB ");
    EXPECT_TRUE(m->KGain[0]->isEnabled());
    // Outside the edit modes the EQ sliders would send nothing: disabled.
    r.app.CurrentMode = ModeCombi;
    m->UpdateEQ();
    EXPECT_FALSE(m->KGain[0]->isEnabled());
    EXPECT_FALSE(m->KQ->isEnabled());
}

TEST_F(RoutingTest, MixerChainSendsOnlyWhileShownFlowAlways) {
    Cmb_Mix* m = Mixer();
    Cmb_Flow* f = Flow();
    r.rig.karma.InjectParChange(1, 20, 6, 0);
    r.rig.Pump();
    ASSERT_FALSE(m->ChainShown());
    r.Heard();
    m->iChainLevKn->setValue(m->iChainLevKn->value() + 5);
    m->iChainSigSv->setValue(2);
    Click(m->iChainP);
    EXPECT_TRUE(r.Heard().empty());
    Click(f->iChainLev);
    f->Slid->setValue(f->Slid->value() == 40 ? 41 : 40);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(20, 9, f->Slid->value())});
    // Shown again, the mixer's chain sends.
    r.rig.karma.InjectParChange(1, 20, 6, 1);
    r.rig.Pump();
    r.Heard();
    m->iChainSigSv->setValue(1);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(20, 8, 1)});
}

TEST_F(RoutingTest, MixerScrollsByStepsOf180Twips) {
    Cmb_Mix* m = Mixer();
    m->resize(m->width(), 300);
    ASSERT_GE(m->VScroll1->maximum(), 2);
    m->VScroll1->setValue(2);
    EXPECT_EQ(m->APIC->y(), -360 / 15);
    m->VScroll1->setValue(0);
    EXPECT_EQ(m->APIC->y(), 0);
}

TEST_F(RoutingTest, Refills) {
    Cmb_Mix* m = Mixer();
    EXPECT_TRUE(r.Heard().empty());
    EXPECT_EQ(m->PartCh[2]->text(), "GBL");
    EXPECT_EQ(m->PartCh[0]->text(), "Ch.1");
    for (int s = 0; s < 5; ++s) {
        EXPECT_EQ(m->iPanIFX1Kn[s]->value(), 10 + s);
        EXPECT_EQ(m->iSendI1Kn[s]->value(), 20 + s);
        EXPECT_EQ(m->iSendI2Kn[s]->value(), 30 + s);
    }
    EXPECT_EQ(m->iBushs[1]->value(), 11);
    EXPECT_EQ(m->iChainSigSv->value(), 0);
    EXPECT_EQ(m->ParChJ[1]->Shown(), 1);

    // A load refills the open Flow window, not the open Mixer.
    Cmb_Flow* f = Flow();
    Bytes next = RoutingCombi();
    next.set(Tb(4) + 5, 33);  // timbre 5 level 33
    r.LoadFromFake(next);
    EXPECT_EQ(f->iLev[4]->text(), "33");
    EXPECT_NE(m->iLev[4]->text(), "33");

    // Echoed changes reach the open windows only.
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(r.cmb.Flow, nullptr);
    r.rig.karma.InjectParChange(1, 6, 2, 77);
    r.rig.Pump();
    EXPECT_EQ(m->iLev[5]->text(), "77");
    EXPECT_EQ(m->iLevVs[5]->value(), 77);
    EXPECT_EQ(r.cmb.CmbWinOpen[CmbWinFlow], 0);
    EXPECT_TRUE(r.Heard().empty());

    // A new effect type shows on both windows at once, with no effect window shown.
    f = Flow();
    r.rig.karma.InjectParChange(1, 14, 0, 15);
    r.rig.Pump();
    EXPECT_EQ(f->iIFX[0]->text().toStdString(), MFXTypeNames()[15]);
    EXPECT_EQ(m->iIFX[0]->text().toStdString(), MFXTypeNames()[15]);
    EXPECT_TRUE(r.Heard().empty());
}

TEST_F(RoutingTest, TheWheelOverTheMixerScrollsItsDrawing) {
    Cmb_Mix* m = Mixer();
    m->resize(m->width(), 300);
    ASSERT_GE(m->VScroll1->maximum(), 6);
    // Where no knob or fader takes the wheel, the window gets it.
    const auto wheel = [&](int delta) {
        const QPointF at = m->PartTr[2]->mapTo(m, QPointF(5, 5));
        QWheelEvent e(at, m->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(m, &e);
    };
    wheel(-120);
    EXPECT_EQ(m->VScroll1->value(), 3);
    EXPECT_EQ(m->APIC->y(), -3 * 180 / 15);
    wheel(-240);
    EXPECT_EQ(m->VScroll1->value(), std::min(9, m->VScroll1->maximum()));
    wheel(480);
    EXPECT_EQ(m->VScroll1->value(), 0);
    // Over a knob the drawing carries past the pointer: the drawing scrolls, the knob stays.
    const int pan = m->iPanKn[1]->value();
    {
        QWheelEvent e(QPointF(3, 3), m->iPanKn[1]->mapToGlobal(QPointF(3, 3)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m->iPanKn[1], &e);
    }
    EXPECT_EQ(m->VScroll1->value(), 3);
    EXPECT_EQ(m->iPanKn[1]->value(), pan);
    m->VScroll1->setValue(0);
    // The EQ at the bottom of the drawing comes into sight.
    m->VScroll1->setValue(m->VScroll1->maximum());
    EXPECT_LE(m->KQ->mapTo(m, QPoint(0, m->KQ->height())).y(), m->height());
}

TEST_F(RoutingTest, MixerStripsAreAsWideAsTheirNamesWhereTheScreenHasRoom) {
    const QFont font = Mixer()->iInst[0]->font();
    const QFontMetrics metrics(font);
    struct Case {
        int room;
        bool namesFit;
    };
    for (const Case c : {Case{1366, true}, Case{1920, true}, Case{800, false}}) {
        const int strip = Cmb_Mix::StripTwips(font, c.room);
        const int cell = (strip - 60) / 15;
        EXPECT_GE(strip, 780) << c.room;
        EXPECT_EQ(cell >= metrics.horizontalAdvance("KARMA PROGRAM") + 4, c.namesFit) << c.room;
        // The drawing and the window's scroll bar stay inside the room.
        EXPECT_TRUE(strip == 780 || (14400 + 8 * (strip - 780)) / 15 + 24 <= c.room) << c.room;
    }
    // The window's own strips: the cells of one strip never reach into the next
    // one or into the insert effects.
    Cmb_Mix* m = Mixer();
    for (int t = 0; t + 1 < TimbreCount; ++t) {
        EXPECT_LT(m->iInst[t]->geometry().right(), m->iInst[t + 1]->x()) << t;
        EXPECT_EQ(m->PartCat[t]->width(), m->iInst[t]->width()) << t;
        EXPECT_EQ(m->iPan[t]->width(), m->iInst[t]->width()) << t;
    }
    EXPECT_LT(m->iInst[7]->geometry().right(), m->iIFX[0]->x());
    EXPECT_LE(m->iIFX[6]->geometry().right(), m->APIC->width());
}

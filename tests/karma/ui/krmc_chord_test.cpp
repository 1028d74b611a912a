#include <gtest/gtest.h>

#include <QLabel>

#include "karma/ui/karma_ui_fixture.h"
#include "karma/ui/krm_com.h"
#include "karma/ui/krmc_chord.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// Trigger 2 holds C4, E4, G4; the other slots are off. Real-time row 0 is set
// so that a chord edit can be seen to leave it alone.
Bytes ChordBlock() {
    Bytes b(KarmaCommonSize);
    for (std::size_t p = 105; p <= 136; ++p) b.set(p, 255);
    b.set(113, 0x3C);
    b.set(114, 0x40);
    b.set(115, 0x43);
    b.set(138, 80);
    b.set(25, 1);
    b.set(26, 1);
    b.set(34, 0x07);
    return b;
}

Bytes Function(const std::vector<Bytes>& heard, std::uint8_t fn) {
    for (const Bytes& m : heard)
        if (m.at(5) == fn) return m;
    return {};
}

}  // namespace

TEST(Krmc_Chord, ShowsTheNotesOfOneTrigger) {
    KarmaUiRig r;
    r.LoadProgram({}, ChordBlock());
    auto* com = r.Open<Krm_Com>("Krm_Com");
    Click(com->CPv[8]);  // trigger 2, slot 1
    auto* w = qobject_cast<Krmc_Chord*>(r.windows.Find("Krmc_Chord")->widget.data());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), com);
    EXPECT_EQ(w->Chord_No, 1);
    EXPECT_EQ(w->windowTitle(), "Chord Setup - Switch No: 2 Note: 1");
    EXPECT_EQ(w->ComL[0]->text(), "Chord Trigger 2");
    const std::vector<QString> texts = {"C4", "E4", "G4", "OFF", "OFF", "OFF", "OFF", "OFF"};
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(w->CPv[static_cast<std::size_t>(n)]->text(), texts[static_cast<std::size_t>(n)]) << n;
        EXPECT_EQ(w->NoteCH[static_cast<std::size_t>(n)]->isHidden(), n >= 3) << n;
    }
    // A marker sits at the foot of its key: 30 twips in on a white key.
    const QRect c4 = w->PianoG[60]->geometry();
    EXPECT_EQ(w->NoteCH[0]->x(), c4.left() + 2);
    EXPECT_EQ(w->NoteCH[0]->geometry().bottom(), c4.bottom() - 2);
    EXPECT_EQ(w->Note_Index, 60);
    EXPECT_EQ(w->ONOFF->text(), "ON");
    EXPECT_TRUE(w->CPv[0]->font().bold());
    EXPECT_FALSE(w->CPv[1]->font().bold());
    EXPECT_EQ(w->CPs[32]->value(), 80);
    EXPECT_TRUE(r.Heard().empty());

    Click(com->CPv[31]);  // trigger 4... the caption names trigger and slot
    EXPECT_EQ(w->windowTitle(), "Chord Setup - Switch No: 4 Note: 8");
    Click(com->CPv[23]);
    EXPECT_EQ(w->windowTitle(), "Chord Setup - Switch No: 3 Note: 8");
    EXPECT_TRUE(r.Heard().empty());
}

TEST(Krmc_Chord, EachEditSendsOneDumpWhoseEchoReloadsTheWindows) {
    KarmaUiRig r;
    r.LoadProgram({}, ChordBlock());
    auto* com = r.Open<Krm_Com>("Krm_Com");
    Click(com->CPv[9]);  // trigger 2, slot 2 (E4)
    auto* w = qobject_cast<Krmc_Chord*>(r.windows.Find("Krmc_Chord")->widget.data());
    r.Heard();
    const QString rowBefore = com->KPv[0]->text() + com->KPv[1]->text() + com->KPv[5]->text();

    // A slot that is off: a key click does nothing; switched on with no note
    // remembered yet, it comes back as C-1.
    w->SlotClicked(5);
    EXPECT_EQ(w->ONOFF->text(), "OFF");
    EXPECT_EQ(w->windowTitle(), "Chord Setup - Switch No: 2 Note: 6");
    Click(w->PianoG[70]);
    EXPECT_TRUE(r.Heard().empty());
    Click(w->ONOFF);
    EXPECT_EQ(r.Heard().size(), 1u);
    EXPECT_EQ(r.prg.PrgRec.KarmaCommon.at(118), 0);
    EXPECT_EQ(w->CPv[5]->text(), "C-1");
    w->SlotClicked(1);

    // Each dump waits for the instrument's answer to the one before (read here).
    r.rig.Pump();
    Click(w->PianoG[62]);  // D4
    auto heard = r.Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].at(5), 0x40) << "one dump of the current program, no parameter change";
    EXPECT_EQ(r.prg.PrgRec.KarmaCommon.at(114), 62);
    EXPECT_EQ(com->CPv[9]->text(), "D4");
    EXPECT_EQ(com->KPv[0]->text() + com->KPv[1]->text() + com->KPv[5]->text(), rowBefore);
    EXPECT_EQ(r.prg.PrgRec.KarmaCommon.at(34), 0x07);

    // ON -> OFF, then OFF -> ON puts the same note back.
    r.rig.Pump();
    Click(w->ONOFF);
    heard = r.Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].at(5), 0x40);
    EXPECT_EQ(r.prg.PrgRec.KarmaCommon.at(114), 255);
    EXPECT_TRUE(w->NoteCH[1]->isHidden());
    EXPECT_EQ(com->CPv[9]->text(), "OFF");
    EXPECT_EQ(w->ONOFF->text(), "OFF");
    Click(w->PianoG[70]);  // a key click on a slot that is off does nothing
    EXPECT_TRUE(r.Heard().empty());
    r.rig.Pump();
    Click(w->ONOFF);
    EXPECT_EQ(r.Heard().size(), 1u);
    EXPECT_EQ(r.prg.PrgRec.KarmaCommon.at(114), 62);
    EXPECT_FALSE(w->NoteCH[1]->isHidden());

    // Edits made before the instrument answered the last dump wait for that
    // answer; then one dump goes, holding the program as it is now.
    Click(w->PianoG[64]);
    Click(w->PianoG[65]);
    EXPECT_TRUE(r.Heard().empty());
    r.rig.Pump();
    heard = r.Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].at(5), 0x40);
    EXPECT_EQ(r.prg.PrgRec.KarmaCommon.at(114), 65);
    EXPECT_EQ(r.rig.karma.CurrentProgram, r.programEditor.GetProgramData());
}

TEST(Krmc_Chord, AVelocityEditSendsOnceWhenItEnds) {
    KarmaUiRig r;
    r.LoadCombi({}, ChordBlock());
    auto* com = r.Open<Krm_Com>("Krm_Com");
    r.Heard();
    ParamSlider* s = com->CPs[33];  // trigger 2
    s->setSliderDown(true);
    for (int v = 81; v <= 90; ++v) s->setValue(v);
    EXPECT_TRUE(r.Heard().empty()) << "nothing while the slider is dragged";
    EXPECT_EQ(com->CPv[33]->text(), "90");
    s->setSliderDown(false);  // released
    auto heard = r.Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].at(5), 0x49) << "one dump of the current combination";
    EXPECT_EQ(r.cmb.CmbRec.KarmaCommon.at(138), 90);
    EXPECT_TRUE(Function(heard, 0x41).empty());

    r.rig.Pump();  // the instrument's answer: the next dump goes at once
    Click(com->CPv[33]);  // the value label cycles: one dump for the step
    heard = r.Heard();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(r.cmb.CmbRec.KarmaCommon.at(138), 0);

    // The chord window's own velocity slider acts alike.
    Click(com->CPv[8]);
    auto* w = qobject_cast<Krmc_Chord*>(r.windows.Find("Krmc_Chord")->widget.data());
    EXPECT_EQ(w->CPs[32]->value(), 0);
    r.Heard();
    r.rig.Pump();
    w->CPs[32]->setValue(100);  // a key step
    EXPECT_EQ(r.Heard().size(), 1u);
    EXPECT_EQ(r.cmb.CmbRec.KarmaCommon.at(138), 100);
    EXPECT_EQ(com->CPv[33]->text(), "100");

    // Nothing in other modes.
    r.app.CurrentMode = ModeCombi;
    w->CPs[32]->setValue(20);
    Click(w->PianoG[40]);
    Click(w->ONOFF);
    EXPECT_TRUE(r.Heard().empty());
}

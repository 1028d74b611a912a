/*
 * Checks how the module window decodes a stored block, what it sends for an edit, and how it
 * shares the chosen combination module with the GE window. ModuleBlock builds the stored bytes,
 * KarmaUiRig loads them and opens the windows, and Heard hands over and clears the messages sent
 * since its last call. In those messages the byte after F0 42 30 5D 41 is 03 for Program Edit and
 * 01 for Combination Edit; page, parameter and a value in two 7-bit halves follow. An edit
 * normally comes back as an echo, which some steps cut off by clearing the receiver's link.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>

#include "core/value_names.h"
#include "karma/ui/karma_ui_fixture.h"
#include "karma/ui/krm_ge.h"
#include "karma/ui/krm_mod.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

Bytes ModuleBlock(std::initializer_list<std::pair<int, int>> bytes) {
    // The defaults give GE 256 (01 00), a transpose byte of 220 and a seed of 010005h in bytes 101
    // to 104.
    Bytes b = BlockWith(KarmaModuleSize, {{1, 0x01}, {2, 0x00}, {3, 16}, {4, 2}, {5, 220}, {6, 72}, {7, 36},
                                          {91, 0xFF}, {92, 64}, {93, 7}, {99, 0x83}, {102, 0x01}, {104, 0x05}});
    // Applied after the defaults, so a pair given by the caller wins over the default at the same
    // position.
    for (auto [pos, value] : bytes) b.set(static_cast<std::size_t>(pos), value);
    return b;
}

}  // namespace

TEST(Krm_Mod, ShowsTheProgramsModule) {
    KarmaUiRig r;
    r.app.WorkingSet.GENames[256] = "Bass Line 256";
    r.LoadProgram({}, {}, ModuleBlock({}));
    auto* w = r.Open<Krm_Mod>("Krm_Mod");
    EXPECT_TRUE(r.Heard().empty()) << "filling the window sends nothing";
    EXPECT_EQ(w->windowTitle(), "Karma Module A Parameters");
    // Rows match GE numbers, 0 to 1509, which is why GE 256 is expected at row 256.
    ASSERT_EQ(w->GEList->count(), 1510);
    EXPECT_EQ(w->GEList->item(7)->text().left(7), "0007   ");
    EXPECT_EQ(w->GEList->currentRow(), 256);
    EXPECT_EQ(w->PATNAME->text(), "0256   Bass Line 256");
    EXPECT_EQ(w->TPv[374]->text(), "GLB");
    EXPECT_EQ(w->TPv[375]->text(), "3");
    // The byte is signed: 220 less 256 is -36.
    EXPECT_EQ(w->TPv[376]->text(), "-36");
    EXPECT_EQ(w->TPs[376]->value(), -36);
    EXPECT_EQ(w->TPv[377]->text(), "C5");
    EXPECT_EQ(w->TPv[462]->text(), "OFF");
    EXPECT_EQ(w->TPs[462]->value(), -1);
    // The stored 7 picks name 8, because the list begins one step earlier, with OFF for -1.
    EXPECT_EQ(w->TPv[464]->text(), Latin1(KnobAssignNames()[8]));
    EXPECT_EQ(w->TPv[463]->text(), "64");
    // The low bits of byte 99 hold the loop count less one: 83h gives 3, shown as 4. The top bit
    // plays no part in this text.
    EXPECT_EQ(w->TPv[0]->text(), "4");
    EXPECT_FALSE(w->ComS[26]->isHidden());
    EXPECT_EQ(w->ComS[26]->Shown(), 1);
    // Bytes 101 to 104 form one big-endian number: 00 01 00 05 is 65541.
    EXPECT_EQ(w->TPv[1]->text(), "65541");
    EXPECT_EQ(r.karma.PrgModuleSwitches[26], 1);
    EXPECT_EQ(r.prg.CompareSlots[373].Text[0], r.prg.PrgRec.KarmaModule);
    // Clock advance mode 0 hides the rows that only it uses.
    for (int n : {9, 10, 381}) {
        EXPECT_TRUE(w->TPs[static_cast<std::size_t>(n)]->isHidden()) << n;
        EXPECT_TRUE(w->ComL[static_cast<std::size_t>(n)]->isHidden()) << n;
    }
    // ... and an echo of parameter 45 shows them.
    r.rig.karma.InjectParChange(ModeProgramEdit, 29, 45, 1);
    r.rig.Pump();
    for (int n : {9, 10, 381}) EXPECT_FALSE(w->TPs[static_cast<std::size_t>(n)]->isHidden()) << n;
    EXPECT_EQ(w->TPv[8]->text(), "DYN");
    // Shown but not edited here.
    EXPECT_FALSE(w->TPs[374]->isEnabled());
    EXPECT_FALSE(w->ComS[1]->isEnabled());
    EXPECT_FALSE(w->SPs[0]->isEnabled());
    EXPECT_TRUE(w->ComS[13]->isEnabled());
    EXPECT_TRUE(w->BankX[1]->isHidden()) << "module panels B..D only in Combination Edit";
}

TEST(Krm_Mod, StoredValuesAtTheEdgesOfTheirLists) {
    struct Case {
        std::initializer_list<std::pair<int, int>> bytes;
        int geRow;
        QString loop, seed;
        bool retrigger;
    };
    // 05E5h is 1509, the last GE, and FFFFh selects none. Seed byte 101 alone makes 16777216,
    // shown in exponent form, while a seed of 0 reads RANDOM. Loop bits of 0 read OFF and 20h
    // reads 33. The first case has a seed but no loop, and its retrigger switch still stays
    // hidden.
    const Case cases[] = {
        {{{1, 0x05}, {2, 0xE5}, {99, 0x80}, {101, 1}, {102, 0}, {104, 0}}, 1509, "OFF", "1.677722E+07", false},
        {{{1, 0xFF}, {2, 0xFF}, {99, 0x00}, {102, 0}, {104, 0}}, -1, "OFF", "RANDOM", false},
        {{{1, 0x00}, {2, 0x00}, {99, 0x20}, {102, 0}, {104, 1}}, 0, "33", "1", true},
    };
    for (const Case& c : cases) {
        KarmaUiRig r;
        r.LoadProgram({}, {}, ModuleBlock(c.bytes));
        auto* w = r.Open<Krm_Mod>("Krm_Mod");
        EXPECT_EQ(w->GEList->currentRow(), c.geRow);
        if (c.geRow < 0) EXPECT_EQ(w->PATNAME->text(), "");
        else EXPECT_EQ(w->PATNAME->text().left(4), QString("%1").arg(c.geRow, 4, 10, QChar('0')));
        EXPECT_EQ(w->TPv[0]->text(), c.loop);
        EXPECT_EQ(w->TPv[1]->text(), c.seed);
        EXPECT_EQ(w->ComS[26]->isHidden(), !c.retrigger);
        EXPECT_TRUE(r.Heard().empty());
    }
}

TEST(Krm_Mod, EditsGoOutAsOneChangeOnTheModulesPage) {
    KarmaUiRig r;
    r.LoadProgram({}, {}, ModuleBlock({}));
    auto* w = r.Open<Krm_Mod>("Krm_Mod");
    r.Heard();

    // The controller menu: "OFF" for controller 1.
    Click(w->TPv[462]);
    EXPECT_EQ(r.menus.Tag, "KP");
    // The tag is the parameter number in decimal, 29 or 1Dh, which is the second 1D in the
    // message. OFF is -1, sent as 7F 7F.
    EXPECT_EQ(r.menus.KNAssignTag, "29");
    r.menus.KNAssign->actions().at(0)->trigger();
    r.menus.KNAssign->hide();
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1D 00 1D 7F 7F F7")});

    // A GE picked: parameter 0 with its number, the name shown at once.
    r.rig.receive.Links.Program = nullptr;  // no echo
    // 300 is 2 * 128 + 44, hence 02 2C. With the echo cut off, the new name can only come from the
    // window itself.
    w->GEList->setCurrentRow(300);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1D 00 00 02 2C F7")});
    EXPECT_EQ(w->PATNAME->text().left(4), "0300");
    r.rig.receive.Links.Program = &r.programEditor;

    // Solo: 1, then 0; a refresh in between makes the next click send 1 again.
    Click(w->ComS[25]);
    Click(w->ComS[25]);
    auto heard = r.Heard();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], Bytes::fromHex("F0 42 30 5D 41 03 00 1D 00 01 00 01 F7"));
    EXPECT_EQ(heard[1], Bytes::fromHex("F0 42 30 5D 41 03 00 1D 00 01 00 00 F7"));
    // This third click sends 1 again and its message is thrown away. Without the refresh the next
    // click would be due to send 0, so the 1 expected below proves that the refresh resets the
    // toggle.
    Click(w->ComS[25]);
    r.Heard();
    w->UpDateMe();
    Click(w->ComS[25]);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1D 00 01 00 01 F7")});

    // RUN and a seed byte; a MOSS program uses page 4Ch.
    Click(w->ComS[13]);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 1D 00 02 00 01 F7")});
    EXPECT_EQ(w->ComS[13]->Shown(), 1);
    r.app.IsMossProgram = true;
    // This slider is the lowest seed byte, so 010005h becomes 0100C8h. The message carries just
    // that byte: 200 is 1 * 128 + 72, or 01 48.
    w->TPs[4]->setValue(200);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 03 00 4C 00 73 01 48 F7")});
    EXPECT_EQ(w->TPv[1]->text(), QString::number(0x0100C8));

    // Nothing in other modes.
    r.app.CurrentMode = ModeProgram;
    Click(w->ComS[13]);
    Click(w->TPv[462]);
    w->TPs[377]->setValue(10);
    EXPECT_TRUE(r.Heard().empty());
}

TEST(Krm_Mod, CombinationModulesAndTheirPanels) {
    KarmaUiRig r;
    r.app.WorkingSet.GENames[5] = "GE five";
    // Module C starts with its top key at 10, so that setting the slider to 72 below is a real
    // change; a slider already at 72 would signal nothing.
    r.LoadCombi({}, {}, {ModuleBlock({}), ModuleBlock({{1, 0}, {2, 5}}), ModuleBlock({{6, 10}}), ModuleBlock({})});
    r.karma.CurCmbModule = 2;
    auto* w = r.Open<Krm_Mod>("Krm_Mod");
    auto* ge = r.Open<Krm_GE>("Krm_GE");
    r.Heard();
    EXPECT_EQ(w->windowTitle(), "Karma Module C Parameters");
    EXPECT_FALSE(w->BankX[3]->isHidden());
    EXPECT_EQ(w->BankX[2]->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    w->TPs[377]->setValue(72);  // "Key Zone Top" of module C
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 0C 00 05 00 48 F7")});
    EXPECT_EQ(w->TPv[377]->text(), "C5");

    // Module B: both windows follow.
    Click(w->BankX[1]);
    EXPECT_EQ(r.karma.CurCmbModule, 1);
    EXPECT_EQ(w->windowTitle(), "Karma Module B Parameters");
    EXPECT_EQ(w->PATNAME->text(), "0005   GE five");
    EXPECT_EQ(ge->windowTitle(), " Parameters GE Module B");
    EXPECT_EQ(w->BankX[1]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w->BankX[2]->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    EXPECT_TRUE(r.Heard().empty());

    // With the module window closed only the GE window follows.
    w->close();
    // Runs deletions that were put off with deleteLater, since no event loop is running here.
    // After this w must not be used, and the hub has to see the window as gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Click(ge->BankX[3]);
    EXPECT_EQ(ge->windowTitle(), " Parameters GE Module D");
    EXPECT_FALSE(r.hub.EditWinOpen(13));

    // Program Edit: the panels do nothing and module A is shown.
    r.LoadProgram({}, {}, ModuleBlock({}));
    auto* p = r.Open<Krm_Mod>("Krm_Mod");
    EXPECT_EQ(p->windowTitle(), "Karma Module A Parameters");
    EXPECT_EQ(p->BankX[0]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    Click(p->BankX[0]);
    EXPECT_EQ(r.karma.CurCmbModule, 3);
    EXPECT_EQ(p->windowTitle(), "Karma Module A Parameters");
    EXPECT_TRUE(r.Heard().empty());
}

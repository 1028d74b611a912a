// The combination editor page on the whole road: loads from the fake
// instrument, the bytes each gesture sends, and what the echo shows.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTableWidget>
#include <memory>

#include "combination/combi_timbre.h"
#include "combination/timbre_table.h"
#include "combination/ui/combi_ui_fixture.h"
#include "core/value_names.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

// The initial combination with a named program on timbre 1 and a few fields set.
Bytes TestCombi() {
    // Offsets here count from 0, while the byte numbers in brackets and the loaded record's at()
    // count from 1. The level written at offset 5 is read back as at(6).
    Bytes c = InitialCmb();
    const std::size_t t0 = TimbrePos;  // timbre 0
    c.set(t0 + 0, 5);                  // program 5
    c.set(t0 + 1, 0);                  // bank A
    const std::size_t t2 = TimbrePos + 2 * TimbreSize;
    c.set(t2 + 21, 80);  // key top of timbre 2 (byte 22)
    c.set(t2 + 22, 40);  // key bottom (byte 23)
    c.set(t2 + 24, 100);  // velocity top (byte 25)
    c.set(t2 + 25, 20);   // velocity bottom (byte 26)
    // Transpose is a signed byte in two's complement: 256 - 5 = 251 reads back as -5.
    c.set(TimbrePos + 3 * TimbreSize + 7, 256 - 5);  // timbre 3 transpose -5
    // Eight different levels, so a test can tell whether each timbre shows, or gets back, its own.
    for (int t = 0; t < TimbreCount; ++t) c.set(TimbrePos + TimbreSize * t + 5, 90 + t);  // levels 90..97
    // insert 3 on (slot 2, byte 18 bit 6), sends 11 / 22
    const std::size_t fx2 = 17 + 2 * 24;
    // The bit is added with OR because the same byte holds other settings of the slot, such as its
    // chain bit.
    c.set(fx2 + 17, c.at(fx2 + 17) | 0x40);
    c.set(fx2 + 22, 11);
    c.set(fx2 + 23, 22);
    c.set(CmbMFXCommonPos, 70);  // return 1
    return c;
}

// Gives each test a shown page with TestCombi loaded. The page is declared after the rig, so it is
// destroyed first, while the objects behind its links still exist.
struct PageTest : ::testing::Test {
    CombiUiRig r;
    std::unique_ptr<TritonLE_Cmb> page;

    void SetUp() override {
        Bytes prog = InitialPcmPrg();
        prog.put(1, Bytes::fromText("Warm Pad Strings"));
        prog.set(PrgCategoryPos, 3);
        // Stored before the load, at bank A program 5, which is what timbre 1 of TestCombi points
        // to; the grid takes its name and category from here.
        r.app.WorkingSet.PrgData[0][5] = prog;
        r.app.PrgCategoryNames[3] = "Strings";
        page = std::make_unique<TritonLE_Cmb>(r.PageLinks());
        page->resize(1100, 700);
        page->show();
        r.LoadFromFake(TestCombi());
    }
    // Row 0 holds the headers, so timbre t, counted from 0, is in row t + 1.
    std::string Cell(int row, int column) { return page->PrGrid->item(row, column)->text().toStdString(); }
    void ClickCell(int row, int column) {
        QTableWidget* g = page->PrGrid;
        // Scrolling comes first because the rectangle is in viewport coordinates; a cell out of
        // sight, such as column 18 might be, would put the click outside the viewport.
        g->scrollToItem(g->item(row, column));
        const QRect rect = g->visualItemRect(g->item(row, column));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

}  // namespace

TEST_F(PageTest, LoadFillsTheGridAndSendsNothing) {
    EXPECT_TRUE(r.rig.karma.Heard.empty());
    for (int t = 0; t < TimbreCount; ++t) {
        EXPECT_EQ(Cell(t + 1, 0), "0" + std::to_string(t + 1));
        for (int c = 1; c < TimbreGridColumns; ++c)
            EXPECT_EQ(Cell(t + 1, c), TimbreGridText(r.app, r.cmb.CmbRec.Timbre[t], t, c)) << t << " " << c;
    }
    EXPECT_EQ(Cell(1, 1), "A");
    EXPECT_EQ(Cell(1, 2), "005");
    EXPECT_EQ(Cell(1, 3), "Warm Pad Strings");
    EXPECT_EQ(Cell(1, 4), "Strings");
    EXPECT_EQ(Cell(1, 6), "90");
    for (int c = 5; c < TimbreGridColumns; ++c) EXPECT_EQ(Cell(0, c), TimbreGridHeader(c));
    // The zones, the effect row and the returns.
    EXPECT_EQ(page->TKUv[2]->text(), "G#5");
    EXPECT_EQ(page->TKLv[2]->text(), "E2");
    EXPECT_EQ(page->LimU[2]->x(), TritonLE_Cmb::KeyLeft(80));
    EXPECT_EQ(page->TVUv[2]->text(), "100");
    EXPECT_EQ(page->TVLv[2]->text(), "20");
    EXPECT_EQ(page->VimT[2]->y(), page->VeloTop(100));
    EXPECT_EQ(page->ParS[35]->Shown(), 1);
    // Two sends for each insert lie side by side: slot 2 has index 4 for send 1 and 5 for send 2.
    EXPECT_EQ(page->InsertV[4]->text(), "11");
    EXPECT_EQ(page->InsertS[5]->value(), 22);
    EXPECT_EQ(page->ParV[80]->text(), "70");
    EXPECT_EQ(page->TPs[80]->value(), 70);
    // The remainder drops the top bit, leaving an index from 0 to 127 into the type names.
    EXPECT_EQ(page->ParV[32]->text().toStdString(), MFXTypeNames()[r.cmb.CmbRec.MFX[0].at(17) % 128]);
}

TEST_F(PageTest, CreatingThePageOnALoadedCombinationSendsNothing) {
    // A second page beside the fixture's own, built when a combination is already loaded. Its
    // sliders leave their starting values during the unpacking, and none of those moves may go out
    // as an edit.
    TritonLE_Cmb second(r.PageLinks());
    UpdatingScope loading(r.app);
    r.combiEditor.UnpackCombi(TestCombi());
    EXPECT_TRUE(r.rig.karma.Heard.empty());
    EXPECT_EQ(second.PrGrid->item(1, 3)->text(), "Warm Pad Strings");
}

TEST_F(PageTest, ParameterCellSelectsTimbreAndMixerRowWithoutSending) {
    ClickCell(3, 6);  // timbre 2, Level
    EXPECT_EQ(r.cmb.CurTimbre, 2);
    EXPECT_EQ(page->MixerRow(), 1);
    // The chosen column decides what the eight sliders stand for: with Level chosen they show the
    // levels of all timbres, not just the one clicked.
    for (int n = 0; n < TimbreCount; ++n) {
        EXPECT_EQ(page->Slid[n]->value(), 90 + n);
        EXPECT_EQ(page->SndP[n]->text(), QString::number(90 + n));
    }
    EXPECT_TRUE(page->PartLab[0]->isVisible());
    EXPECT_EQ(page->PartLab[0]->text(), " 03");
    EXPECT_EQ(page->PartLab[1]->text(), " A");
    EXPECT_TRUE(r.Heard().empty());
    EXPECT_EQ(page->CopyChannelCaption(), "&Copy Channel 3 " + page->PartLab[1]->text() + ":" + page->PartLab[2]->text());
    EXPECT_EQ(page->InitChannelCaption(), "&Initialize Channel 3");
}

TEST_F(PageTest, ProgramColumnsOpenThePickListOfTheSelectedParameter) {
    ClickCell(4, 18);  // timbre 3, Transpose
    // Both are hidden so that the visible list checked below can only come from the second click.
    page->HidePartLabels();
    page->Scroller->hide();
    ClickCell(2, 1);  // a program column of another row
    // A program column does not select its row: the click in row 2 leaves timbre 3 current and
    // opens the list for Transpose, the parameter chosen before.
    EXPECT_EQ(r.cmb.CurTimbre, 3);
    ASSERT_TRUE(page->Scroller->isVisible());
    EXPECT_EQ(page->Scroller->Tag, "c");
    ASSERT_EQ(page->Scroller->count(), 49);
    EXPECT_EQ(page->Scroller->item(0)->text(), "-24");
    EXPECT_EQ(page->Scroller->item(48)->text(), "24");
    // The list starts at -24, so a value's row is the value plus 24: -5 is in row 19, and row 27
    // used below is 3.
    EXPECT_EQ(page->Scroller->currentRow(), 19);
    EXPECT_EQ(page->Scroller->currentItem()->text(), "-5");
    EXPECT_TRUE(r.Heard().empty());

    QListWidgetItem* three = page->Scroller->item(27);
    page->Scroller->setCurrentItem(three);
    QTest::mouseClick(page->Scroller->viewport(), Qt::LeftButton, {}, page->Scroller->visualItemRect(three).center());
    // The first number is the timbre counted from 1, so timbre 3 is addressed as 4.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(4, 10, 3)});
    EXPECT_EQ(Cell(4, 18), "3");
}

TEST_F(PageTest, MixerSliderSendsAndTheLabelFollowsTheEcho) {
    ClickCell(1, 6);  // Level
    page->Scroller->hide();
    page->Slid[2]->setValue(100);
    // Written out once in full: 03 is timbre 2 counted from 1, 00 02 the level parameter and 00 64
    // the value 100.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 03 00 02 00 64 F7")});
    EXPECT_EQ(page->SndP[2]->text(), "100");
    EXPECT_EQ(Cell(3, 6), "100");

    // The instrument's own change moves the slider and the label.
    r.rig.karma.InjectParChange(1, 3, 2, 64);
    // The injected message takes effect on the page once it is pumped through; the checks must
    // come after it.
    r.rig.Pump();
    EXPECT_EQ(page->SndP[2]->text(), "64");
    EXPECT_EQ(page->Slid[2]->value(), 64);
    EXPECT_TRUE(r.Heard().empty());

    // While the list fills its sliders, a slider moved sends nothing.
    page->MixerFilling = true;
    page->Slid[4]->setValue(3);
    page->MixerFilling = false;
    EXPECT_TRUE(r.Heard().empty());

    // A click on the value label cycles the slider, which sends.
    page->Slid[1]->setValue(0);
    // Drops the message from moving the slider to 0, so that only the click's is compared below.
    r.Heard();
    Click(page->SndP[1]);
    // From the minimum the click goes to the middle: 127 / 2 rounds down to 63.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(2, 2, 63)});
}

TEST_F(PageTest, KeyZoneDrags) {
    QWidget* strip = page->PianoScale[2];
    const int y = strip->height() / 2;
    // One pixel inside the mark, since a drag moves a limit only when it is pressed on that
    // limit's mark.
    const QPoint top(TritonLE_Cmb::KeyLeft(80) + 1, y);
    Drag(strip, top, QPoint(TritonLE_Cmb::KeyLeft(72) + 2, y));
    // Parameter 1F is 31, the key top, and 48 is note 72, which the label shows as C5.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 03 00 1F 00 48 F7")});
    EXPECT_EQ(page->TKUv[2]->text(), "C5");
    EXPECT_EQ(page->LimU[2]->x(), TritonLE_Cmb::KeyLeft(72));
    EXPECT_EQ(page->TML[2]->width(), TritonLE_Cmb::KeyLeft(72) - TritonLE_Cmb::KeyLeft(40));

    // Below the bottom limit (40): nothing.
    Drag(strip, QPoint(TritonLE_Cmb::KeyLeft(72) + 1, y), QPoint(TritonLE_Cmb::KeyLeft(30), y));
    EXPECT_TRUE(r.Heard().empty());
    // Away from both marks: nothing.
    Drag(strip, QPoint(TritonLE_Cmb::KeyLeft(60) + 1, y), QPoint(TritonLE_Cmb::KeyLeft(65), y));
    EXPECT_TRUE(r.Heard().empty());
    // The bottom mark dragged to the left of the strip sends note 0.
    Drag(strip, QPoint(TritonLE_Cmb::KeyLeft(40) + 1, y), QPoint(-4, y));
    // A position left of the strip is held at the lowest note instead of giving a negative one.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(3, 34, 0)});
    EXPECT_EQ(page->TKLv[2]->text(), "C-1");
}

TEST_F(PageTest, VelocityZoneDragsAndPickLists) {
    QWidget* strip = page->VeloScale[2];
    const int x = strip->width() / 2;
    // Velocity grows upwards while y grows downwards, so y 0 is velocity 127.
    Drag(strip, QPoint(x, page->VeloTop(100) + 1), QPoint(x, 0));
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(3, 35, 127)});
    EXPECT_EQ(page->TVUv[2]->text(), "127");
    EXPECT_EQ(page->VimT[2]->y(), 0);
    // The top dragged below the bottom (20): nothing.
    Drag(strip, QPoint(x, 1), QPoint(x, page->VeloTop(10)));
    EXPECT_TRUE(r.Heard().empty());
    // The bottom bar dragged up to 60.
    Drag(strip, QPoint(x, page->VeloTop(20) + 1), QPoint(x, page->VeloTop(60)));
    // The bottom may rise to 60 because the top went to 127 in the first drag; the top list below
    // depends on this new bottom.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(3, 38, 60)});

    // Bottom 127 and top 127: the bottom pick-list lists 1..127 with 127 chosen.
    r.rig.karma.InjectParChange(1, 5, 38, 127);
    r.rig.Pump();
    page->OpenVelocityList(4, 0);
    EXPECT_EQ(page->Scroller->Tag, "vb");
    ASSERT_EQ(page->Scroller->count(), 127);
    EXPECT_EQ(page->Scroller->item(0)->text(), "1");
    // The bottom list starts at 1, so a value's row is the value minus 1, here 126.
    EXPECT_EQ(page->Scroller->currentRow(), 126);
    // The top list of timbre 2 runs from its bottom (60); choosing 90 sends it.
    page->OpenVelocityList(2, 1);
    EXPECT_EQ(page->Scroller->Tag, "vt");
    EXPECT_EQ(page->Scroller->item(0)->text(), "60");
    // Starting at 60, row 30 is 60 + 30 = 90.
    QListWidgetItem* ninety = page->Scroller->item(30);
    page->Scroller->setCurrentItem(ninety);
    QTest::mouseClick(page->Scroller->viewport(), Qt::LeftButton, {}, page->Scroller->visualItemRect(ninety).center());
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(3, 35, 90)});
}

TEST_F(PageTest, SoloMutesTheOthersAndGivesTheirLevelsBack) {
    // Press and release are separate because the solo lasts while the button is held: the press
    // silences the others, the release restores them.
    QTest::mousePress(page->SoloS[3], Qt::LeftButton);
    std::vector<Bytes> expected;
    for (int p = 1; p <= 8; ++p)
        if (p != 4) expected.push_back(CmbChange(p, 2, 0));
    EXPECT_EQ(r.Heard(), expected);
    EXPECT_EQ(page->SoloS[3]->Shown(), 1);
    QTest::mouseRelease(page->SoloS[3], Qt::LeftButton);
    expected.clear();
    for (int t = 0; t < 8; ++t)
        if (t != 3) expected.push_back(CmbChange(t + 1, 2, 90 + t));
    EXPECT_EQ(r.Heard(), expected);
    EXPECT_EQ(page->SoloS[3]->Shown(), 0);
}

TEST_F(PageTest, EffectRowSends) {
    Click(page->ParS[35]);
    // TestCombi switched insert 3 on, so the first click sends 0.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 41 01 00 0E 00 07 00 00 F7")});
    EXPECT_EQ(page->ParS[35]->Shown(), 0);

    page->InsertS[5]->setValue(50);
    // In the messages the sends are grouped by kind, unlike the widgets: send 1 of the five slots
    // has parameters 20 to 24 and send 2 has 25 to 29, so slot 2's send 2 is 27.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(14, 27, 50)});
    EXPECT_EQ(page->InsertV[5]->text(), "50");

    page->TPs[80]->setValue(12);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(20, 4, 12)});
    EXPECT_EQ(page->ParV[80]->text(), "12");

    // The value label cycles its slider: minimum -> middle.
    page->InsertS[0]->setValue(0);
    r.Heard();
    Click(page->InsertV[0]);
    EXPECT_EQ(page->InsertS[0]->value(), 63);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(14, 20, 63)});

    // Master effect on/off and a KARMA module's on/off.
    const int before = r.cmb.CmbFXOn[5];
    Click(page->ParS[57]);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(20, 2, 1 - before)});
    EXPECT_EQ(page->ParS[57]->Shown(), 1 - before);
    const int module = r.karma.CmbModuleSwitches[1][13];
    Click(page->ModS[1]);
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbChange(11, 2, 1 - module)});
    EXPECT_EQ(page->ModS[1]->Shown(), 1 - module);

    // Type names and their buttons open the slot's effect window.
    Click(page->ParV[34]);
    Click(page->GrpF[6]);
    Click(page->ParV[56]);
    // Effect slots count inserts and masters in one row: 0 to 4 are the inserts, 5 and 6 the
    // master effects.
    EXPECT_EQ(r.fxOpened, (std::vector<int>{2, 6, 5}));
}

TEST_F(PageTest, NavigationOpensRegisteredWindowsOnly) {
    Click(page->GrpP[0]);  // none registered: nothing
    auto* common = new QWidget;
    r.windows.Add("Cmb_Common", common);
    auto* module = new QWidget;
    r.windows.Add("Krm_Mod", module);
    Click(page->GrpP[0]);
    EXPECT_TRUE(common->isVisible());
    // Holding the button shows the frame; the release hides it, makes module 2 current and opens
    // the module window.
    QTest::mousePress(page->ParMV[2], Qt::LeftButton);
    EXPECT_TRUE(page->FramX->isVisible());
    QTest::mouseRelease(page->ParMV[2], Qt::LeftButton);
    EXPECT_FALSE(page->FramX->isVisible());
    EXPECT_EQ(r.karma.CurCmbModule, 2);
    EXPECT_TRUE(module->isVisible());
    Click(page->Signal);
    Click(page->Zones0);
    EXPECT_EQ(r.flowShown, 1);
    EXPECT_EQ(r.mixerShown, 1);
    delete common;
    delete module;
}

TEST_F(PageTest, OffLineEditsEchoButNothingReachesTheInstrument) {
    r.app.OffLineEditing = true;
    ClickCell(1, 6);
    page->Scroller->hide();
    page->Slid[0]->setValue(33);
    EXPECT_TRUE(r.rig.karma.Heard.empty());
    // The edit still has to change the loaded record, and the label and grid cell must follow it,
    // although no byte is sent.
    EXPECT_EQ(r.cmb.CmbRec.Timbre[0].at(6), 33);
    EXPECT_EQ(page->SndP[0]->text(), "33");
    EXPECT_EQ(Cell(1, 6), "33");
}

TEST_F(PageTest, GridColumnsAreWideEnoughForTheirHeadersAndValues) {
    QTableWidget* g = page->PrGrid;
    const QFontMetrics metrics(g->font());
    // Every cell's text fits its column: "Status", "B-msb", "KbdTs" and the
    // program name "Warm Pad Strings" are never cut short.
    for (int c = 1; c < TimbreGridColumns; ++c)
        for (int row = 0; row <= TimbreCount; ++row) {
            const QString text = g->item(row, c)->text();
            // The 4 pixels leave room for the cell's margins, so text as wide as the whole column
            // counts as too wide.
            EXPECT_LE(metrics.horizontalAdvance(text), g->columnWidth(c) - 4) << row << " " << c << " " << text.toStdString();
        }
    // A longer value shown later widens its column; a shorter one leaves it.
    const int width = g->columnWidth(4);
    page->ShowGridCell(2, 4, "Bell/Mallet/Perc Extra");
    EXPECT_LE(metrics.horizontalAdvance("Bell/Mallet/Perc Extra"), g->columnWidth(4) - 4);
    EXPECT_GT(g->columnWidth(4), width);
    // Columns only grow, so the width after the long text is the one the short text must leave
    // alone.
    const int wide = g->columnWidth(4);
    page->ShowGridCell(2, 4, "Pad");
    EXPECT_EQ(g->columnWidth(4), wide);
}

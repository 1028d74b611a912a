/*
 * Checks how the Program Select window lists banks and categories, and what entering a row does in
 * each mode. In Combination Edit a row sends the program of the timbre in CurTimbre; in the
 * sequencer it sends bank and program for the track in SongTrack. Both indexes count from 0 and
 * have to be set before the row is entered, because the selection change itself does the sending.
 * The last test covers the channel menu with copy, initialize and paste.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>

#include "common_select_fixture.h"

namespace velmoray::testing::common_select {
namespace {

// Finds a row by the label in its first column; cells without an item are skipped, and -1 means no
// row matched.
int RowOf(const QTableWidget* grid, const QString& label) {
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0) && grid->item(r, 0)->text() == label) return r;
    return -1;
}

void ClickListEntry(QListWidget* list, int row) {
    // An item view takes its mouse events on the viewport, and visualItemRect gives the position
    // in viewport coordinates.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

TEST(ProgramSelect, BankListsAndTheirRows) {
    CombiUiRig r;
    r.PutProgram(GMBankIndex, 17, "GM Piano 17");
    r.PutProgram(2, 5, "Bank C five", 3);
    auto* w = r.Open<Cmb_PrgSel>("Cmb_PrgSel");
    ASSERT_EQ(w->BNList->count(), 7);
    EXPECT_EQ(w->BNList->item(5)->text(), "Bank F (M)");
    EXPECT_EQ(w->PBnCom->text(), "Bank A");
    EXPECT_EQ(w->CatGrid->rowCount(), 128);
    EXPECT_EQ(w->CatGrid->item(0, 0)->text(), "A000");

    Click(w->PBnCom);
    EXPECT_TRUE(w->BNList->isVisible());
    ClickListEntry(w->BNList, 2);
    EXPECT_EQ(w->PBnCom->text(), "Bank C");
    EXPECT_EQ(w->CatGrid->item(5, 0)->text(), "C005");
    // PutProgram pads names to 16 characters, so the eleven of "Bank C five" are followed by five
    // spaces.
    EXPECT_EQ(w->CatGrid->item(5, 1)->text(), "Bank C five     ");
    EXPECT_EQ(w->CatGrid->item(5, 2)->text(), QString::fromLatin1(r.app.PrgCategoryNames[3]));
    EXPECT_EQ(w->CatGrid->item(5, 3)->text(), "2");

    // "Bank GM" right after a short category list gives all 128 rows again.
    Click(w->SSPanel1);
    EXPECT_TRUE(w->CatlList->isVisible());
    EXPECT_FALSE(w->BNList->isVisible());
    ASSERT_EQ(w->CatlList->count(), 16);
    ClickListEntry(w->CatlList, 3);
    // One row, since just C005 was stored with category 3; the GM program went in with category 0.
    EXPECT_EQ(w->CatGrid->rowCount(), 1);
    EXPECT_EQ(w->CatGrid->item(0, 0)->text(), "C005");
    w->ListBank(GMBankIndex);
    EXPECT_EQ(w->CatGrid->rowCount(), 128);
    EXPECT_EQ(w->CatGrid->item(17, 0)->text(), "GM017");
    EXPECT_TRUE(r.Heard().empty());  // listing sends nothing
}

TEST(ProgramSelect, EnteringARowSendsTheTimbresProgram) {
    CombiUiRig r;
    r.LoadCombi();
    r.PutProgram(GMBankIndex, 17, "GM Piano 17");
    auto* w = r.Open<Cmb_PrgSel>("Cmb_PrgSel");
    r.cmb.CurTimbre = 1;
    w->ListBank(GMBankIndex);
    r.Heard();
    w->CatGrid->setCurrentCell(RowOf(w->CatGrid, "GM017"), 1);
    // CurTimbre 1 is addressed as page 2. Bank 6 and program 17 travel as one value, 6 * 128 + 17
    // = 785, whose 7-bit halves are 0x06 and 0x11.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{Bytes({0xF0, 0x42, 0x30, 0x5D, 0x41, 0x01, 0x00, 0x02, 0x00, 0x00, 0x06,
                                                     0x11, 0xF7})});
    EXPECT_EQ(w->SSTool->text(), " Inst. 2-GM017: GM Piano 17     ");
    EXPECT_EQ(r.cmb.CmbRec.Timbre[1].at(1), 0x11);
    EXPECT_EQ(r.cmb.CmbRec.Timbre[1].at(2), 0x06);
    EXPECT_TRUE(w->CatGrid->item(17, 1)->font().bold());

    // F127 for timbre 8; arrow keys send one choice per row entered.
    r.cmb.CurTimbre = 7;
    w->ListBank(5);
    w->CatGrid->setCurrentCell(127, 0);
    // Bank 5, program 127 gives 5 * 128 + 127 = 767; the two Up keys below then give 766 and 765.
    EXPECT_EQ(r.Heard(), std::vector<Bytes>{CmbPar(8, 0, 767)});
    w->CatGrid->setFocus();
    QTest::keyClick(w->CatGrid, Qt::Key_Up);
    QTest::keyClick(w->CatGrid, Qt::Key_Up);
    EXPECT_EQ(r.Heard(), (std::vector<Bytes>{CmbPar(8, 0, 766), CmbPar(8, 0, 765)}));
    EXPECT_FALSE(w->CatGrid->item(127, 0)->font().bold());
}

TEST(ProgramSelect, SequencerModeChoosesTheSongTracksProgram) {
    CombiUiRig r;
    r.PutProgram(2, 7, "Seven of C");
    r.rig.tx.BankMap = 1;  // Korg
    r.Open<Seq_Main>("Seq_Main");
    auto* w = r.Open<Cmb_PrgSel>("Cmb_PrgSel");
    r.app.CurrentMode = ModeSequencer;
    r.song.SongTrack = 2;
    w->ListBank(2);
    r.Heard();
    w->CatGrid->setCurrentCell(7, 0);
    // Track index 2 is MIDI channel 3, hence 0xB2 and 0xC2. Both bank select controllers, 0x00 and
    // 0x20, must come before the program change, which is what puts the bank into effect.
    EXPECT_EQ(r.Heard(), (std::vector<Bytes>{Bytes{0xB2, 0x00, 0x00}, Bytes{0xB2, 0x20, 0x02}, Bytes{0xC2, 0x07}}));
    // The song keeps bank 2, program 7 as 207, not as the 2 * 128 + 7 = 263 a combination
    // parameter would carry.
    EXPECT_EQ(r.song.CurSongSetup.ProgramCode[2], 207);
    EXPECT_EQ(w->SSTool->text(), "Chn. 3  C:07 Seven of C      ");

    // In any other mode a row sends nothing.
    for (int mode : {ModeCombi, ModeProgram, ModeProgramEdit}) {
        r.app.CurrentMode = mode;
        w->CatGrid->setCurrentCell(9, 0);
        // Two different rows make sure the current cell really changes in each round; with one
        // row, the second mode would start on the cell already selected.
        w->CatGrid->setCurrentCell(10, 0);
        EXPECT_TRUE(r.Heard().empty()) << mode;
    }
}

TEST(ProgramSelect, ChannelEditMenu) {
    CombiUiRig r;
    r.LoadCombi([](Bytes& c) {
        c.set(TimbrePos + 2 * 28, 5);      // timbre 3: program 5
        c.set(TimbrePos + 2 * 28 + 1, 0);  // of bank A
        c.set(TimbrePos + 2 * 28 + 10, 99);
    });
    auto* w = qobject_cast<Cmb_PrgSel*>(r.windows.Get("Cmb_PrgSel"));
    r.cmb.CurTimbre = 2;
    // The captions and the enabled state of the menu are checked after the popup, for the timbre
    // set in CurTimbre just before.
    w->PopupEditCh(QPoint(10, 10));
    EXPECT_TRUE(w->mnuEditCH->isVisible());
    w->mnuEditCH->hide();
    EXPECT_EQ(w->mnuCopyCh->text(), "&Copy Channel 3 A:005");
    EXPECT_EQ(w->mnuInitCh->text(), "&Initialize Channel 3");
    EXPECT_FALSE(w->mnuPasteCh->isEnabled());

    // Paste with nothing copied sends nothing.
    w->PasteCh();
    EXPECT_TRUE(r.Heard().empty());

    const Bytes copied = r.cmb.CmbRec.Timbre[2];
    w->mnuCopyCh->trigger();
    EXPECT_EQ(w->mnuPasteCh->text(), "&Paste Channel 3 A:005");
    EXPECT_TRUE(w->mnuPasteCh->isEnabled());
    w->mnuInitCh->trigger();
    // Initializing channel 3 writes the first timbre block of the initial combination.
    EXPECT_EQ(r.cmb.CmbRec.Timbre[2], InitialCmb().mid(TimbrePos, TimbreSize));
    r.rig.Pump();  // the instrument's answer to the first dump: the second goes at once
    w->mnuPasteCh->trigger();
    EXPECT_EQ(r.cmb.CmbRec.Timbre[2], copied);
    // One dump for Initialize and one for Paste; Copy adds none, as the list was emptied before
    // it.
    EXPECT_EQ(r.HeardSysex().size(), 2u);
    // Timbre 3 starts two blocks of 28 bytes after the first, hence the 56.
    EXPECT_EQ(r.app.WorkingSet.CurCombi.mid(TimbrePos + 56, TimbreSize), copied);
}

}  // namespace
}  // namespace velmoray::testing::common_select

// The Genetics window, driven offscreen against the simulated instrument.

#include "genetics/ui/gene_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <memory>

#include "core/clipboards.h"
#include "core/model.h"
#include "core/records.h"
#include "midi/fake_instrument.h"
#include "widgets/answer_in_turn.h"
#include "widgets/file_dialog.h"
#include "transfer/receive_fakes.h"

namespace velmoray {
namespace {

// Builds a program that a test can recognise. The name is padded with blanks or cut to exactly 16
// characters, because it overwrites positions 1 to 16 and a shorter one would leave part of the
// initial name behind. Positions in Bytes count from 1. Any size other than MossProgramSize gives
// a PCM program.
Bytes Named(const std::string& name, std::size_t size = PcmProgramSize, int seed = 0) {
    Bytes p = size == MossProgramSize ? InitialMossPrg() : InitialPcmPrg();
    std::string n = name;
    n.resize(16, ' ');
    p.put(1, Bytes::fromText(n));
    p.set(600, seed);  // somewhere in oscillator 1
    return p;
}

// Holds everything that has to outlive the window: the app and its instrument from the base, the
// breeding state, the dialog and the records of what was written or sent. A test can therefore
// drop the window and load another on the same state. The window is declared last so that it is
// destroyed first, while the objects its links point to still exist.
struct GeneRig : testing::InstrumentRig {
    testing::RecordingProgram program{app};
    GeneticsState genes;
    std::filesystem::path lastFolder = std::filesystem::temp_directory_path();
    FileDialog dialog{lastFolder};
    // Filled by a test after the constructor has installed the chooser, with one entry for each
    // dialog it expects to answer. A dialog opened with no entry left counts as cancelled.
    std::vector<std::optional<QString>> answers;  // file dialog answers, in order
    std::vector<std::pair<std::filesystem::path, Bytes>> written;
    std::vector<std::vector<Bytes>> toLibrary;
    bool writeFails = false;
    std::unique_ptr<GENE> window;

    GeneRig() {
        receive.Links.Program = &program;
        for (int s = 0; s < SlotsPerBank; ++s) {
            // The slot number is also the seed, so two slots of a bank differ in their data as
            // well as in their names.
            app.WorkingSet.PrgData[0][static_cast<std::size_t>(s)] = Named("Prog A" + std::to_string(s), PcmProgramSize, s);
            app.WorkingSet.PrgData[1][static_cast<std::size_t>(s)] = Named("Prog B" + std::to_string(s), PcmProgramSize, s);
            app.WorkingSet.PrgData[5][static_cast<std::size_t>(s)] = Named("Moss" + std::to_string(s), MossProgramSize);
        }
        // Leaves one empty slot in bank A for the tests of empty rows. It has to come after the
        // loop, which fills all the slots.
        app.WorkingSet.PrgData[0][9].clear();
        dialog.Chooser = testing::AnswerInTurn(answers);
    }
    // Connects the window to the recorders here instead of to real files and a real library.
    // Before a second call the tests reset the old window, since otherwise the new one would be
    // built while the old one still exists.
    GENE& Load() {
        GeneLinks links;
        links.Transmit = &tx;
        links.Dialog = &dialog;
        links.Write = [this](const std::filesystem::path& p, const Bytes& b) {
            // A refused write is not recorded, so the size of written counts successful writes
            // only. The text is what the save test looks for in the message shown.
            if (writeFails) return WriteResult{false, "no room"};
            written.emplace_back(p, b);
            return WriteResult{true, ""};
        };
        links.ShowMessage = [this](const std::string& m) { messages.push_back(m); };
        links.SendToLibrary = [this](const std::vector<Bytes>& p) { toLibrary.push_back(p); };
        links.DragBuffer = &app.PrgDragBuffer;
        window = std::make_unique<GENE>(app, genes, std::move(links));
        window->show();
        return *window;
    }
    // Scrolls first because the item's rectangle is in viewport coordinates: for a row out of view
    // it would lie outside the viewport and the click would miss. The row must exist, so the list
    // has to be filled before.
    void ClickRow(QListWidget* list, int row) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        Pump();
    }
    // Counts All Notes Off messages: control change, status 0xB0 to 0xBF, with controller 123. The
    // mask drops the channel, so one message on each of the 16 MIDI channels gives 16.
    std::size_t NotesOff() const {
        std::size_t n = 0;
        for (const Bytes& m : karma.HeardShort())
            if ((m.at(1) & 0xF0) == 0xB0 && m.at(2) == 123) ++n;
        return n;
    }
};

TEST(GeneWindow, ParentListsShowBankAAndClickingAProgramMakesItAParent) {
    GeneRig rig;
    GENE& w = rig.Load();
    EXPECT_EQ(w.windowTitle(), "Genetics");
    for (QListWidget* list : w.PrList) {
        ASSERT_EQ(list->count(), 128);
        // A row is the bank letter, a three-digit slot, a blank and the 16-character name, here
        // "Prog A0" and nine blanks. The empty slot 9 keeps the prefix and has no name.
        EXPECT_EQ(list->item(0)->text(), "A000 Prog A0         ");
        EXPECT_EQ(list->item(9)->text(), "A009 ");
    }
    EXPECT_EQ(w.Kids->count(), 0) << "the kid list fills after the first run";
    EXPECT_EQ(w.Parents[0], InitialPcmPrg());
    EXPECT_EQ(w.mnuMSB.size(), 6u);
    // The ampersand is Qt's mark for the menu's shortcut letter, and index 5 is bank F.
    EXPECT_EQ(w.mnuDSB[5]->text(), "Program Bank &F");

    // Daddy from bank B, slot 3: the edit-buffer dump and all notes off.
    w.mnuDSB[1]->trigger();
    EXPECT_EQ(w.PrList[1]->item(3)->text(), "B003 Prog B3         ");
    rig.ClickRow(w.PrList[1], 3);
    ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(rig.karma.HeardSysex()[0].at(5), 0x40);
    EXPECT_EQ(rig.karma.HeardSysex()[0].size(), 935u);
    EXPECT_EQ(rig.NotesOff(), 16u);
    EXPECT_EQ(w.Parents[1], rig.app.WorkingSet.PrgData[1][3]);
    EXPECT_EQ(rig.app.WorkingSet.CurProgram, w.Parents[1]);

    // An empty slot and a MOSS program send nothing and change no parent.
    rig.ClickRow(w.PrList[0], 9);
    w.mnuMSB[5]->trigger();
    rig.ClickRow(w.PrList[0], 2);
    // Heard has not been cleared since Daddy's click, which gave 1 dump and 16 notes off. A total
    // still at 17 shows that the two later clicks sent nothing.
    EXPECT_EQ(rig.karma.Heard.size(), 17u);
    EXPECT_EQ(w.Parents[0], InitialPcmPrg());
}

TEST(GeneWindow, WithBankFTheMossKidsAreListedButNeverLeaveTheWindow) {
    GeneRig rig;
    // Set before Load, because the window chooses its first parents from the current bank: here
    // both come out as MOSS programs.
    rig.app.CurPrgBank = 5;
    GENE& w = rig.Load();
    EXPECT_EQ(w.Parents[0].size(), MossProgramSize);
    EXPECT_EQ(w.Parents[1], InitialMossPrg());
    QTest::mouseClick(w.GenR[0], Qt::LeftButton);
    ASSERT_EQ(w.Kids->count(), 128);
    EXPECT_EQ(rig.genes.KidsList[7].size(), MossProgramSize);

    rig.ClickRow(w.Kids, 7);
    // From here each way out is tried on the selected kid: keeping it, copying, sending one,
    // sending the list and dragging. The checks below then find every destination empty.
    w.SSPanel3->click();
    w.MENUSHORT('C');
    w.MENUSHORT('K');
    w.mnuSKL[1]->trigger();
    EXPECT_EQ(w.KidDragData(), nullptr);
    EXPECT_TRUE(rig.karma.Heard.empty());
    EXPECT_EQ(w.TopList->count(), 0);
    EXPECT_TRUE(rig.genes.TopOffspring.empty());
    EXPECT_FALSE(rig.app.Clips.PrgClipboard.HoldsData);
    EXPECT_TRUE(rig.toLibrary.empty());
    EXPECT_TRUE(rig.app.PrgDragBuffer.empty());
}

TEST(GeneWindow, AKidGoesToTheCurrentSlotWithAutoWriteOrToTheEditBuffer) {
    GeneRig rig;
    rig.app.CurPrgBank = 1;
    rig.app.CurPrgNo = 5;
    GENE& w = rig.Load();
    EXPECT_EQ(w.AutoWrite->text(), "Auto write to Bn: B Pr: 005");
    EXPECT_TRUE(w.AutoWrite->isEnabled());
    EXPECT_FALSE(w.AutoWrite->isChecked());
    rig.ClickRow(w.PrList[1], 1);  // Daddy "Prog A1"
    // Drops the dump and the notes off of Daddy's click, so that the first dump and the count of
    // 16 below belong to the kid alone.
    rig.karma.Heard.clear();
    QTest::mouseClick(w.GenR[1], Qt::LeftButton);  // Morph
    EXPECT_EQ(w.PBar->value(), 0);
    // The last kid of the Morph run bears Daddy's name, while both lists still show bank A
    // although the current bank is B.
    EXPECT_EQ(w.Kids->item(127)->text(), "Prog A1         ");

    QTest::mouseClick(w.AutoWrite, Qt::LeftButton);
    ASSERT_TRUE(w.AutoWrite->isChecked());
    rig.ClickRow(w.Kids, 127);
    ASSERT_GE(rig.karma.HeardSysex().size(), 1u);
    const Bytes sent = rig.karma.HeardSysex()[0];
    // Byte 5 tells the two dumps apart: 0x72 here for a write to a slot, 0x40 for the edit buffer.
    // The last byte compared is the slot, 5.
    EXPECT_EQ(sent.mid(1, 8), (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x72, 0x00, 0x21, 0x05}));
    EXPECT_EQ(sent.at(sent.size()), 0xF7);
    // Auto write changes the working set too: the current slot, bank B number 5, now holds the
    // kid.
    EXPECT_EQ(rig.app.WorkingSet.PrgData[1][5], rig.genes.KidsList[127]);
    EXPECT_EQ(rig.NotesOff(), 16u);

    // Banks E and F: the box is disabled and the kid goes to the edit buffer.
    for (int bank : {4, 5}) {
        rig.app.CurPrgBank = bank;
        // The window takes up a changed current bank when it is activated. The box was checked
        // above and the test never unchecks it, yet the kid must not go to a slot.
        w.Activate();
        EXPECT_FALSE(w.AutoWrite->isEnabled()) << bank;
        rig.karma.Heard.clear();
        rig.ClickRow(w.Kids, 64);
        ASSERT_EQ(rig.karma.HeardSysex().size(), 1u) << bank;
        EXPECT_EQ(rig.karma.HeardSysex()[0].at(5), 0x40) << bank;
        EXPECT_EQ(rig.app.WorkingSet.CurProgram, rig.genes.KidsList[64]) << bank;
    }
}

TEST(GeneWindow, TopOffspringKeepsClearsSavesAndComesBackOnTheNextLoad) {
    GeneRig rig;
    GENE& w = rig.Load();
    QTest::mouseClick(w.GenR[0], Qt::LeftButton);
    // Renaming changes only the breeding state, so the list has to be shown again before its rows
    // carry the new names.
    rig.genes.RenameKids("Kid");
    w.ShowKidsList();
    rig.ClickRow(w.Kids, 4);
    QTest::mouseClick(w.SSPanel3, Qt::LeftButton);
    ASSERT_EQ(w.TopList->count(), 1);
    EXPECT_EQ(w.TopList->item(0)->text(), "001  Kid          004");
    w.mnuCT->trigger();
    EXPECT_EQ(w.TopList->count(), 0);
    EXPECT_TRUE(rig.genes.TopOffspring.empty());

    // Nothing kept: the file is written with 0 bytes.
    rig.answers = {QString("/tmp/none.klp")};
    w.mnuST->trigger();
    ASSERT_EQ(rig.written.size(), 1u);
    EXPECT_EQ(rig.written[0].second.size(), 0u);
    EXPECT_FALSE(w.isMinimized()) << "the window is there again when its dialog closes";
    EXPECT_TRUE(w.isVisible());

    // A drop of the selected kid keeps it too; a drop of other text does not.
    rig.ClickRow(w.Kids, 2);
    // The caller owns the returned data. Making it also puts the kid into the drag buffer, which
    // the next check reads.
    std::unique_ptr<QMimeData> mime(w.KidDragData());
    ASSERT_TRUE(mime);
    EXPECT_EQ(rig.app.PrgDragBuffer, std::vector<Bytes>{rig.genes.KidsList[2]});
    rig.ClickRow(w.Kids, 3);
    EXPECT_FALSE(w.DropOnTop(mime.get())) << "the dragged text is no longer the selected kid";
    // Selecting row 2 again makes the same dragged data valid, since the drop compares it with the
    // selection at that moment.
    rig.ClickRow(w.Kids, 2);
    EXPECT_TRUE(w.DropOnTop(mime.get()));
    rig.ClickRow(w.Kids, 6);
    w.SSPanel3->click();
    ASSERT_EQ(w.TopList->count(), 2);
    EXPECT_EQ(w.TopList->item(0)->text(), "001  Kid          002");
    EXPECT_EQ(w.TopList->item(1)->text(), "002  Kid          006");

    rig.answers = {QString("/tmp/two.klp")};
    w.SaveTopAs();
    ASSERT_EQ(rig.written.size(), 2u);
    EXPECT_EQ(rig.written[1].first, std::filesystem::path("/tmp/two.klp"));
    // The file is the kept programs end to end in the order they were kept, with nothing before or
    // between them.
    EXPECT_EQ(rig.written[1].second, rig.genes.KidsList[2] + rig.genes.KidsList[6]);
    // Cancel writes nothing; a failed write says so.
    w.SaveTopAs();
    EXPECT_EQ(rig.written.size(), 2u);
    EXPECT_FALSE(w.isMinimized()) << "also after a cancel";
    EXPECT_TRUE(w.isVisible());
    rig.writeFails = true;
    rig.answers = {QString("/tmp/full.klp")};
    w.SaveTopAs();
    // Exactly one message in the whole test, so neither the empty save, the good save nor the
    // cancel reported anything.
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_NE(rig.messages[0].find("no room"), std::string::npos);

    // Loaded again: the rows come back for the kept kids, and the next one follows them.
    rig.window.reset();
    GENE& again = rig.Load();
    ASSERT_EQ(again.TopList->count(), 2);
    EXPECT_EQ(again.TopList->item(1)->text(), "002  Kid          006");
    again.ShowKidsList();
    rig.ClickRow(again.Kids, 9);
    again.SSPanel3->click();
    EXPECT_EQ(again.TopList->item(2)->text(), "003  Kid          009");
    rig.karma.Heard.clear();
    rig.ClickRow(again.TopList, 1);
    ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
    // Row 1 of the kept list is the second kid kept, number 6, and not kid 1.
    EXPECT_EQ(rig.app.WorkingSet.CurProgram, rig.genes.KidsList[6]);
    EXPECT_EQ(rig.NotesOff(), 0u) << "a kept kid plays without the notes off";
}

TEST(GeneWindow, RenameBoxTakesTypingAndNamesEveryKid) {
    GeneRig rig;
    GENE& w = rig.Load();
    QTest::mouseClick(w.GenR[2], Qt::LeftButton);  // Mutate
    w.MENUSHORT('N');
    ASSERT_TRUE(w.ReText->isVisible());
    EXPECT_EQ(w.ReText->text(), QString::fromLatin1(InitialPcmPrg().text(1, 16).c_str()));
    w.ReText->clear();
    QTest::keyClicks(w.ReText, "abc");
    QTest::mouseClick(w.OKText, Qt::LeftButton);
    EXPECT_FALSE(w.ReText->isVisible());
    EXPECT_EQ(w.Kids->item(0)->text(), "abc          000");
    EXPECT_EQ(w.Kids->item(127)->text(), "abc          127");

    w.mnuRen->trigger();
    w.ReText->setText("abcdefghijklmnopqrst");
    QTest::keyClick(w.ReText, Qt::Key_Return);
    // The name is cut to 13 characters to leave room for the three-digit kid number within 16: of
    // the 20 letters typed, "abcdefghijklm" stays and "005" follows.
    EXPECT_EQ(w.Kids->item(5)->text(), "abcdefghijklm005");
}

TEST(GeneWindow, KidsMenuKeysCopySendAndFetchMommysBank) {
    GeneRig rig;
    GENE& w = rig.Load();
    QTest::mouseClick(w.GenR[3], Qt::LeftButton);  // Random
    rig.ClickRow(w.Kids, 11);
    const Bytes kid = rig.genes.KidsList[11];

    w.MENUSHORT('V');
    EXPECT_FALSE(rig.app.Clips.PrgClipboard.HoldsData) << "Ctrl+V does nothing";
    w.MENUSHORT('C');
    EXPECT_TRUE(rig.app.Clips.PrgClipboard.HoldsData);
    EXPECT_EQ(rig.app.Clips.PrgClipboard.Items[0], kid);

    // Puts a leftover into the drag buffer, so that finding it empty after the send proves it was
    // cleared.
    rig.app.PrgDragBuffer = {Bytes(3)};
    w.MENUSHORT('T');
    ASSERT_EQ(rig.toLibrary.size(), 1u);
    EXPECT_EQ(rig.toLibrary[0], std::vector<Bytes>{kid});
    EXPECT_TRUE(rig.app.PrgDragBuffer.empty());

    w.mnuSKL[1]->trigger();
    ASSERT_EQ(rig.toLibrary.size(), 2u);
    EXPECT_EQ(rig.toLibrary[1], rig.genes.KidsList);
    EXPECT_TRUE(rig.app.PrgDragBuffer.empty());

    // Ctrl+M: Mommy's bank as listed, empty slot and all.
    w.MENUSHORT('M');
    EXPECT_EQ(w.Kids->item(0)->text(), "Prog A0         ");
    EXPECT_EQ(w.Kids->item(9)->text(), "");
    w.mnuSKL[1]->trigger();
    ASSERT_EQ(rig.toLibrary.size(), 3u);
    EXPECT_EQ(rig.toLibrary[2].size(), 127u) << "the empty slot is not sent";
    // The programs after the gap move up by one: 128 slots less the empty one make 127, and index
    // 9 now holds slot 10.
    EXPECT_EQ(rig.toLibrary[2][9], rig.app.WorkingSet.PrgData[0][10]);
}

TEST(GeneWindow, CopyRunsTakeTheSelectedMommyRow) {
    GeneRig rig;
    GENE& w = rig.Load();
    w.MENUSHORT('M');  // the kids are bank A
    const auto before = rig.genes.KidsList;
    w.mnuGEA[5]->trigger();
    EXPECT_EQ(rig.genes.KidsList, before) << "no Mommy row selected";

    rig.ClickRow(w.PrList[0], 0);
    // Slot 0's KARMA part over every kid: make it stand out first.
    Bytes marked = w.ParentBanks[0][0];
    marked.put(193, Bytes(284, 0x11));
    w.ParentBanks[0][0] = marked;
    w.mnuGEA[5]->trigger();
    for (std::size_t k : {0u, 50u, 127u}) EXPECT_EQ(rig.genes.KidsList[k].mid(193, 284), Bytes(284, 0x11)) << k;
    // Kid 9 came from the empty slot, and the copy must leave it empty instead of making a partial
    // program of it.
    EXPECT_TRUE(rig.genes.KidsList[9].empty());

    // RAM Samples is the run's, not the window's.
    QTest::mouseClick(w.EXCLRR, Qt::LeftButton);
    // The choice is kept in the breeding state, which survives the reset below, so the new window
    // can show it checked.
    EXPECT_EQ(rig.genes.RamSamples, 1);
    rig.window.reset();
    EXPECT_TRUE(rig.Load().EXCLRR->isChecked());
}

// Grabs the window with bred kids and kept ones (run when VELMORAY_SCREENSHOTS names a folder).
TEST(GeneScreenshots, Window) {
    const char* folder = std::getenv("VELMORAY_SCREENSHOTS");
    if (!folder) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    GeneRig rig;
    rig.app.CurPrgBank = 1;
    rig.app.CurPrgNo = 5;
    GENE& w = rig.Load();
    w.resize(1100, 760);
    w.mnuDSB[1]->trigger();
    rig.ClickRow(w.PrList[1], 3);
    // Both exclusions are set before the run, so they apply to the kids in the picture.
    w.EXCL[26]->setChecked(true);
    w.EXCL[17]->setChecked(true);
    QTest::mouseClick(w.GenR[0], Qt::LeftButton);
    for (int row : {3, 40, 77}) {
        rig.ClickRow(w.Kids, row);
        w.SSPanel3->click();
    }
    w.OpenRename();
    // Lets Qt handle the pending layout and paint events, so that the picture shows the open
    // rename box; the same is needed after the second resize.
    QApplication::processEvents();
    w.grab().save(QString(folder) + "/genetics.png");
    w.resize(700, 560);
    QApplication::processEvents();
    w.grab().save(QString(folder) + "/genetics_small.png");
}

}  // namespace
}  // namespace velmoray

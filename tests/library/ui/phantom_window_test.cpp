// The phantom bank windows, driven offscreen against the simulated instrument.

#include "library/ui/phantom_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QMenuBar>
#include <QTest>

#include "core/clipboards.h"
#include "core/records.h"
#include "library/library_fixtures.h"
#include "midi/fake_instrument.h"
#include "widgets/file_dialog.h"
#include "widgets/window_registry.h"
#include "widgets/answer_in_turn.h"

namespace velmoray {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Drives the phantom bank windows, which show 128 banks of 128 slots, and checks slots, captions,
// files and MIDI after menu triggers, keys, clicks and drags. The rig gives the window recorders
// in place of dialogs, questions and messages, and a write function that can be told to fail.
// Tests often store records straight into the banks, which the grid does not show by itself, so
// they then select the bank or slot, or show the window, before reading cells. Answers for file
// dialogs are queued before the call that opens them.
Bytes Rec(const PhantomKind& kind, const std::string& name, int catByte = 0, int seed = 0) {
    return testing::PhantomRecord(kind, name, catByte, seed);
}

struct PhanRig : testing::InstrumentRig {
    TempFolder dir;
    std::filesystem::path lastFolder;
    FileDialog dialog{lastFolder};
    std::vector<std::optional<QString>> answers;  // file dialog answers, in order
    std::vector<FileDialogRequest> requests;  // the file dialogs shown
    std::vector<std::string> questions;
    // Answers AskConfirm and AskSave alike: false means no and Discard, true means yes and Save.
    bool confirm = false;
    std::vector<Bytes> dragBuffer;
    // Collects the number of each bank whose names the window asks to have refreshed, so a test
    // sees both which bank was copied to and how often.
    std::vector<int> refreshed;
    WindowRegistry registry;
    Phan_PRG* window = nullptr;
    // Owns the window that the plain pointer above gives access to. It comes after the registry,
    // the dialog and the drag buffer, so the window is destroyed before them.
    std::unique_ptr<Phan_PRG> owned;

    bool diskFull = false;

    explicit PhanRig(const PhantomKind& kind) {
        app.PrgCategoryNames = testing::TestCategoryNames();
        app.CmbCategoryNames = testing::TestCategoryNames();
        // Besides taking its answers in turn, the chooser records the requests, so a test can
        // count how many dialogs were opened.
        dialog.Chooser = testing::AnswerInTurn(answers, &requests);
        owned.reset(Make(kind));
        window = owned.get();
    }
    // The caller owns the result. Being apart from the constructor, this lets a test build a
    // second window on the same app, registry and answers.
    Phan_PRG* Make(const PhantomKind& kind) {
        PhantomWindowLinks links;
        links.Transmit = &tx;
        links.Dialog = &dialog;
        links.Windows = &registry;
        // Each save passes through here. With diskFull set nothing reaches the disk and the window
        // gets a failed result with a text, as from a real write.
        links.Write = [this](const std::filesystem::path& path, const Bytes& bytes) {
            return diskFull ? WriteResult{false, "No space left on device"} : WriteWholeFile(path, bytes);
        };
        links.AskConfirm = [this](const std::string& q) {
            questions.push_back(q);
            return confirm;
        };
        links.AskSave = [this](const std::string& q) {
            questions.push_back(q);
            return confirm ? SaveAnswer::Save : SaveAnswer::Discard;
        };
        links.ShowMessage = [this](const std::string& m) { messages.push_back(m); };
        links.GetCurrentData = [] { return Bytes{}; };
        links.DragBuffer = &dragBuffer;
        links.RefreshBankNames = [this](int bank) { refreshed.push_back(bank); };
        return new Phan_PRG(kind, app, std::move(links));
    }
    PhantomBanks& banks() { return window->Banks(); }
    QString Cell(int row, int col) const { return window->LPrGrid->item(row, col)->text(); }
    void Answer(const std::filesystem::path& p) { answers.emplace_back(QString::fromStdString(p.string())); }
    // Picks out the All Notes Off messages, which are controller 123. Masking with F0h drops the
    // channel, so B0h to BFh all count as controller messages.
    std::vector<Bytes> Controllers123() const {
        std::vector<Bytes> out;
        for (const Bytes& m : karma.HeardShort())
            if ((m.at(1) & 0xF0) == 0xB0 && m.at(2) == 123) out.push_back(m);
        return out;
    }
};

TEST(PhantomWindow, NewWindowsShowEmptyBanksAndSaveInitialRecords) {
    struct Case {
        const PhantomKind* kind;
        QString title, grid, firstCaption, lastCaption, label0, label127;
        std::size_t saved;
    };
    // The sizes are whole banks of 128 records: 128 x 812 = 103,936 for programs, 128 x 1,024 =
    // 131,072 for combinations and 128 x 876 = 112,128 for MOSS programs.
    const std::vector<Case> cases = {
        {&ProgramPhantomKind, "Program Phantom Banks", "LPrGrid", "Program Bank 000", "Program Bank 127", "P000",
         "P127", 103936},
        {&CombiPhantomKind, "Combination Phantom Banks", "LCmBrid", "combi Bank 000", "combi Bank 127", "C000",
         "C127", 131072},
        {&MossPhantomKind, "Program Phantom MOSS  Banks", "LPrGrid", "Program Bank 000", "Program Bank 127", "P000",
         "P127", 112128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind->WindowName);
        PhanRig rig(*c.kind);
        Phan_PRG& w = *rig.window;
        EXPECT_EQ(w.windowTitle(), c.title);
        EXPECT_EQ(w.LPrGrid->objectName(), c.grid);
        ASSERT_EQ(w.Combo1->count(), 128);
        EXPECT_EQ(w.Combo1->item(0)->text(), c.firstCaption);
        EXPECT_EQ(w.Combo1->item(127)->text(), c.lastCaption);
        EXPECT_EQ(w.Combo1->currentRow(), 0);
        ASSERT_EQ(w.LPrGrid->rowCount(), 128);
        EXPECT_EQ(rig.Cell(0, 0), c.label0);
        EXPECT_EQ(rig.Cell(127, 0), c.label127);
        for (int s = 0; s < 128; ++s) EXPECT_TRUE(rig.Cell(s, 1).isEmpty());
        EXPECT_EQ(w.mnpFile[1]->text(), c.kind->AddButton);

        rig.Answer(rig.dir / "first.bin");
        w.MENUSHORT('S');
        // The slots are empty, yet the file has its full length, because each empty slot is
        // written as an initial record. Writing them does not fill the slots in memory.
        EXPECT_EQ(ReadBytes(rig.dir / "first.bin").size(), c.saved);
        EXPECT_EQ(w.Combo1->item(0)->text(), "000 first");
        EXPECT_EQ(w.StatBar->currentMessage(), " " + QString::fromStdString((rig.dir / "first.bin").string()));
        // The window still shows the slots empty.
        EXPECT_TRUE(rig.Cell(0, 1).isEmpty());
    }
}

// None of the phantom bank windows shows a menu bar: their menus open from the
// panels of their tool bar, the Edit menu from "&Edit" alike in each.
TEST(PhantomWindow, NoWindowShowsAMenuBarAndEditOpensFromItsPanel) {
    for (const PhantomKind* kind : PhantomKinds()) {
        SCOPED_TRACE(kind->WindowName);
        PhanRig rig(*kind);
        Phan_PRG& w = *rig.window;
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // A menu bar may exist as long as it is hidden or has no actions.
        for (const QMenuBar* bar : w.findChildren<QMenuBar*>())
            EXPECT_FALSE(bar->isVisible() && !bar->actions().isEmpty()) << bar->actions().size();
        // The tool bar sits at the window's top.
        EXPECT_LE(w.mnpFile[2]->mapTo(&w, QPoint(0, 0)).y(), 8);
        // Copy is enabled only if the current slot holds something, so slot 0 is filled and made
        // current before the Edit menu opens.
        rig.banks().StorePhantomSlot(0, 0, Rec(*kind, "One"));
        w.LPrGrid->setCurrentCell(0, 1);
        QTest::mouseClick(w.mnpFile[2], Qt::LeftButton);
        ASSERT_TRUE(w.mnuEdit->isVisible());
        EXPECT_TRUE(w.mnuCopy->isEnabled());
        // The popup is closed before the next kind's window is built, so that it does not stay
        // open over it.
        w.mnuEdit->hide();
    }
}

TEST(PhantomWindow, LoadingRefusesWrongFilesAndAsksAgain) {
    for (const PhantomKind* kind : {&ProgramPhantomKind, &CombiPhantomKind, &MossPhantomKind}) {
        SCOPED_TRACE(kind->WindowName);
        PhanRig rig(*kind);
        // The two files miss the right size by one byte in either direction, so the length must
        // match exactly.
        WriteBytes(rig.dir / "short.bin", Bytes(kind->RawSize - 1));
        WriteBytes(rig.dir / "long.bin", Bytes(kind->RawSize + 1));
        const Bytes kept = Rec(*kind, "Kept");
        rig.banks().StorePhantomSlot(0, 4, kept);
        rig.Answer(rig.dir / "short.bin");
        rig.Answer(rig.dir / "long.bin");
        rig.window->LoadBankData();  // the third dialog is cancelled
        // Both refusals open the dialog again. The third one finds no answer left, and that cancel
        // ends the load with the bank, its file name and its caption as they were.
        EXPECT_EQ(static_cast<int>(rig.requests.size()), 3);
        ASSERT_EQ(rig.messages.size(), 2u);
        EXPECT_NE(rig.messages[0].find("short.bin"), std::string::npos);
        EXPECT_NE(rig.messages[1].find("long.bin"), std::string::npos);
        EXPECT_EQ(rig.banks().Slot(0, 4), kept);
        EXPECT_EQ(rig.banks().Bank(0).BankFile, "");
        EXPECT_EQ(rig.window->Combo1->item(0)->text(), QString(kind->BankCaption) + "000");

        // A good file after a bad one is read and shown.
        PhantomBanks source(*kind);
        // A separate set of banks writes the good file, so the window under test has no part in
        // making it.
        source.StorePhantomSlot(0, 0, Rec(*kind, "Loaded one"));
        ASSERT_TRUE(source.SaveBank(0, (rig.dir / "good.bin").string(), {}).saved);
        rig.Answer(rig.dir / "long.bin");
        rig.Answer(rig.dir / "good.bin");
        rig.window->MENUSHORT('o');
        EXPECT_EQ(rig.Cell(0, 1), "Loaded one      ");
        // Slot 4 held Kept before. A load replaces the whole bank, and the file has an initial
        // record for each slot that was empty when it was saved.
        EXPECT_EQ(rig.Cell(4, 1), QString::fromLatin1(PhantomBanks::NameOf(rig.banks().InitialRecord()).c_str()));
        EXPECT_EQ(rig.window->Combo1->item(0)->text(), "000 good");
    }
}

TEST(PhantomWindow, SortsAndTheirRefusal) {
    PhanRig rig(ProgramPhantomKind);
    rig.banks().StorePhantomSlot(0, 5, Rec(ProgramPhantomKind, "Zeta", 3));
    rig.banks().StorePhantomSlot(0, 40, Rec(ProgramPhantomKind, "alpha", 12));
    rig.banks().StorePhantomSlot(0, 90, Rec(ProgramPhantomKind, "Mid", 100));
    // The records went straight into the banks, so the bank is selected again to bring them into
    // the grid.
    rig.window->SelectBank(0);
    rig.window->mnuSort->trigger();
    // Capitals do not count: by plain character codes, Mid and Zeta would come before alpha. The
    // filled slots also move together to the front, which leaves slot 90 empty.
    EXPECT_EQ(rig.Cell(0, 1).trimmed(), "alpha");
    EXPECT_EQ(rig.Cell(1, 1).trimmed(), "Mid");
    EXPECT_EQ(rig.Cell(2, 1).trimmed(), "Zeta");
    EXPECT_TRUE(rig.Cell(90, 1).isEmpty());
    EXPECT_EQ(rig.window->CurrentSlot(), 0);

    ASSERT_EQ(rig.window->mnuSortByte.size(), 3u);
    EXPECT_EQ(rig.window->mnuSortByte[0]->text(), "Sort by Category");
    // As text "100" comes before "12" and "12" before "3", so Mid, alpha and Zeta follow in that
    // order; by number it would be the reverse.
    rig.window->mnuSortByte[0]->trigger();  // 100, 12, 3 as text
    EXPECT_EQ(rig.Cell(0, 1).trimmed(), "Mid");
    EXPECT_EQ(rig.Cell(1, 1).trimmed(), "alpha");
    EXPECT_EQ(rig.Cell(2, 1).trimmed(), "Zeta");

    Bytes bad = Rec(ProgramPhantomKind, "Bad");
    // Position 3 lies within the name, and a zero there is a character the sort refuses.
    bad.set(3, 0);
    rig.banks().StorePhantomSlot(0, 60, bad);
    rig.window->mnuSort->trigger();
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.messages[0], "Invalid character in one of names.\r\nCannot sort this bank");
    // The refusal comes before anything moves: the earlier order stands and the bad record is
    // still in slot 60.
    EXPECT_EQ(rig.Cell(0, 1).trimmed(), "Mid");
    EXPECT_EQ(rig.banks().Slot(0, 60), bad);

    PhanRig cmb(CombiPhantomKind);
    ASSERT_EQ(cmb.window->mnuSortByte.size(), 1u);
    EXPECT_EQ(cmb.window->mnuSortByte[0]->text(), "Sort by Category");
}

TEST(PhantomWindow, DraggingInTheLabelColumnMovesASlot) {
    // A drag takes the slot out and puts it in at the target, and the slots between close up. From
    // 3 to 7, ABCDEFGH loses D, E to H move down one slot, and D lands in slot 7.
    struct Case {
        int from, to;
        std::string expect;  // first letters of slots 0..7 ("." empty)
    };
    const std::vector<Case> cases = {
        {3, 7, "ABCEFGHD"},
        {7, 3, "ABCHDEFG"},
        {0, 2, "BCADEFGH"},
        {5, 5, "ABCDEFGH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        PhanRig rig(ProgramPhantomKind);
        for (int s = 0; s < 8; ++s) rig.banks().StorePhantomSlot(0, s, Rec(ProgramPhantomKind, std::string(1, 'A' + s)));
        rig.window->show();
        QWidget* vp = rig.window->LPrGrid->viewport();
        // The centre of a cell in the viewport's own coordinates, which the mouse events need. The
        // window must be shown first so that the grid has been laid out.
        auto at = [&](int row, int col) {
            return rig.window->LPrGrid->visualRect(rig.window->LPrGrid->model()->index(row, col)).center();
        };
        QTest::mousePress(vp, Qt::LeftButton, {}, at(c.from, 0));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at(c.to, 0));
        std::string got;
        // An empty slot is written as a dot, because an empty text has no first character to take.
        for (int s = 0; s < 8; ++s) got += rig.Cell(s, 1).isEmpty() ? '.' : rig.Cell(s, 1).at(0).toLatin1();
        EXPECT_EQ(got, c.expect);
        EXPECT_EQ(rig.window->CurrentSlot(), c.to);
        // Released outside the label column: nothing moves.
        QTest::mousePress(vp, Qt::LeftButton, {}, at(1, 0));
        // Column 1 is the name column. The release has to be in the label column as well for the
        // move to count.
        QTest::mouseRelease(vp, Qt::LeftButton, {}, at(6, 1));
        std::string after;
        for (int s = 0; s < 8; ++s) after += rig.Cell(s, 1).at(0).toLatin1();
        EXPECT_EQ(after, c.expect);
    }
}

TEST(PhantomWindow, DeleteInsertAndClear) {
    PhanRig rig(MossPhantomKind);
    const Bytes a = Rec(MossPhantomKind, "A"), b = Rec(MossPhantomKind, "B");
    rig.banks().StorePhantomSlot(0, 2, a);
    rig.banks().StorePhantomSlot(0, 3, b);
    rig.window->SelectBank(0);
    rig.window->LPrGrid->setCurrentCell(2, 1);
    // Two rows are selected, but Delete empties just the current slot, 2. Slot 3 keeps its record.
    rig.window->LPrGrid->setRangeSelected(QTableWidgetSelectionRange(2, 1, 3, 1), true);
    rig.window->MENUSHORT(46);  // the Delete key's code
    EXPECT_TRUE(rig.banks().Slot(0, 2).empty());
    EXPECT_TRUE(rig.Cell(2, 1).isEmpty());
    EXPECT_EQ(rig.banks().Slot(0, 3), b);

    // Insert puts an initial record into the current slot and shifts nothing, so slot 3 is still
    // B.
    rig.window->mnuINS->trigger();
    EXPECT_EQ(rig.banks().Slot(0, 3), b);
    EXPECT_EQ(rig.banks().Slot(0, 2), InitialMossPrg());
    EXPECT_EQ(rig.Cell(2, 1), "INITIAL MOSS PRG");

    // Clear Bank leaves the slots truly empty, without initial records in them.
    rig.window->mnuCB->trigger();
    for (int s = 0; s < 128; ++s) EXPECT_TRUE(rig.banks().Slot(0, s).empty());
    EXPECT_TRUE(rig.Cell(3, 1).isEmpty());
}

TEST(PhantomWindow, CopyAndPasteKeepGapsAndTheEditMenuSaysWhat) {
    PhanRig rig(ProgramPhantomKind);
    const Bytes ten = Rec(ProgramPhantomKind, "Ten"), twelve = Rec(ProgramPhantomKind, "Twelve");
    rig.banks().StorePhantomSlot(0, 10, ten);
    rig.banks().StorePhantomSlot(0, 12, twelve);
    rig.window->show();
    rig.window->PrepareEditMenu();
    EXPECT_FALSE(rig.window->mnuPaste->isEnabled());
    EXPECT_FALSE(rig.window->mnuCopy->isEnabled());  // row 0 is empty

    rig.window->LPrGrid->setCurrentCell(10, 1);
    // The selection covers slots 10 to 13, of which 11 and 13 are empty. The gap at 11 is copied
    // as an empty item, while the empty end at 13 is left out, so the count is 3.
    rig.window->LPrGrid->setRangeSelected(QTableWidgetSelectionRange(10, 1, 13, 1), true);
    rig.window->PrepareEditMenu();
    EXPECT_EQ(rig.window->mnuCopy->text(), "&Copy Ten...\tCtrl+C");
    rig.window->MENUSHORT('c');
    EXPECT_EQ(rig.app.Clips.PrgClipboard.Count, 3);
    EXPECT_TRUE(rig.app.Clips.PrgClipboard.Items[1].empty());

    const Bytes keep = Rec(ProgramPhantomKind, "Keep");
    rig.banks().StorePhantomSlot(0, 101, keep);
    rig.window->LPrGrid->setCurrentCell(100, 1);
    rig.window->PrepareEditMenu();
    EXPECT_TRUE(rig.window->mnuPaste->isEnabled());
    EXPECT_EQ(rig.window->mnuPaste->text(), "Paste Ten...Twelve\tCtrl+V");
    rig.window->MENUSHORT('V');
    EXPECT_EQ(rig.banks().Slot(0, 100), ten);
    // The empty item falls on slot 101 and is skipped, so the record already there survives. The
    // other two land at 100 and 102, as far apart as they were.
    EXPECT_EQ(rig.banks().Slot(0, 101), keep);
    EXPECT_EQ(rig.banks().Slot(0, 102), twelve);
    EXPECT_EQ(rig.Cell(102, 1).trimmed(), "Twelve");

    rig.window->LPrGrid->setCurrentCell(127, 1);
    rig.window->mnuPaste->trigger();
    // From slot 127 there is room for the first item alone; those that would go past the end of
    // the bank are dropped.
    EXPECT_EQ(rig.banks().Slot(0, 127), ten);
}

TEST(PhantomWindow, SendWritesTheCurrentSlotOrTheEditBufferThenNotesOff) {
    PhanRig rig(ProgramPhantomKind);
    rig.app.CurPrgBank = 1;
    rig.app.CurPrgNo = 7;
    const Bytes rec = Rec(ProgramPhantomKind, "Send me");
    rig.banks().StorePhantomSlot(0, 5, rec);
    rig.window->show();
    EXPECT_EQ(rig.window->AutoWrite->text(), "Auto write to Bn: B Pr: 007");
    EXPECT_TRUE(rig.window->AutoWrite->isEnabled());
    rig.window->AutoWrite->setChecked(true);
    rig.window->ClickSlot(5, 3);
    rig.Pump();
    ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
    // The target is in the last two bytes: bank 1 gives 21h and program 7 gives 07h. The 72h
    // before them is the slot write.
    EXPECT_EQ(rig.karma.HeardSysex()[0].mid(1, 8), (Bytes{0xF0, 0x42, 0x30, 0x5D, 0x72, 0x00, 0x21, 0x07}));
    EXPECT_EQ(rig.app.WorkingSet.PrgData[1][7], rec);
    const auto offs = rig.Controllers123();
    ASSERT_EQ(offs.size(), 16u);
    // One message for each of the 16 channels in order, B0h to BFh, so no note of the earlier
    // sound goes on ringing on a channel the new program does not use.
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(offs[static_cast<std::size_t>(ch)], (Bytes{static_cast<std::uint8_t>(0xB0 + ch), 123, 0}));

    // The GM bank: the box is disabled, the edit buffer gets the program.
    rig.app.CurPrgBank = GMBankIndex;
    // The caption and the box follow the new bank only once the window is activated.
    rig.window->Activate();
    EXPECT_EQ(rig.window->AutoWrite->text(), "Auto write to Bn: GM Pr: 007");
    EXPECT_FALSE(rig.window->AutoWrite->isEnabled());
    rig.window->ClickSlot(5, 3);
    rig.Pump();
    ASSERT_EQ(rig.karma.HeardSysex().size(), 2u);
    // Byte 5 counted from 1. 40h goes to the edit buffer, and the record becomes the current
    // program in the working set instead of filling a slot.
    EXPECT_EQ(rig.karma.HeardSysex()[1].at(5), 0x40);
    EXPECT_EQ(rig.app.WorkingSet.CurProgram, rec);

    // An empty slot sends nothing at all.
    const std::size_t heard = rig.karma.Heard.size();
    rig.window->ClickSlot(6, 3);
    rig.Pump();
    // Counts the short messages as well, so an empty slot does not even send the notes off.
    EXPECT_EQ(rig.karma.Heard.size(), heard);

    // Combinations: 73h with Auto write, 49h without.
    PhanRig cmb(CombiPhantomKind);
    cmb.app.CurCmbBank = 2;
    cmb.app.CurCmbNo = 9;
    cmb.banks().StorePhantomSlot(0, 0, Rec(CombiPhantomKind, "Combi"));
    cmb.window->show();
    EXPECT_EQ(cmb.window->AutoWrite->text(), "Auto write to Bn: C Cb: 009");
    cmb.window->AutoWrite->setChecked(true);
    cmb.window->ClickSlot(0, 3);
    cmb.window->AutoWrite->setChecked(false);
    cmb.window->ClickSlot(0, 3);
    cmb.Pump();
    ASSERT_EQ(cmb.karma.HeardSysex().size(), 2u);
    EXPECT_EQ(cmb.karma.HeardSysex()[0].at(5), 0x73);
    EXPECT_EQ(cmb.karma.HeardSysex()[1].at(5), 0x49);
    // Two sends with 16 notes off each.
    EXPECT_EQ(cmb.Controllers123().size(), 32u);
}

TEST(PhantomWindow, DropsTakeTheBankWindowsRecordAndEmptyTheBuffer) {
    PhanRig rig(ProgramPhantomKind);
    rig.window->show();
    // The drop goes into the current slot, not to a position under the mouse. Slot 21 is still
    // empty, so the current slot moves on to it and the next drop would follow there.
    rig.window->SetCurrentSlot(20);
    const Bytes fromA = Rec(ProgramPhantomKind, "From A");
    rig.dragBuffer = {fromA};
    rig.window->DropOnSlots();
    EXPECT_EQ(rig.banks().Slot(0, 20), fromA);
    EXPECT_EQ(rig.Cell(20, 1).trimmed(), "From A");
    EXPECT_EQ(rig.window->CurrentSlot(), 21);
    EXPECT_TRUE(rig.dragBuffer.empty());

    // A MOSS program is not stored here; the buffer is emptied all the same.
    rig.dragBuffer = {Rec(MossPhantomKind, "Moss")};
    rig.window->DropOnSlots();
    EXPECT_TRUE(rig.banks().Slot(0, 21).empty());
    EXPECT_TRUE(rig.dragBuffer.empty());
    EXPECT_EQ(rig.window->CurrentSlot(), 21);

    // On slot 127 the row stays.
    rig.window->SetCurrentSlot(127);
    rig.dragBuffer = {fromA};
    rig.window->DropOnSlots();
    EXPECT_EQ(rig.banks().Slot(0, 127), fromA);
    EXPECT_EQ(rig.window->CurrentSlot(), 127);

    // Next slot filled: the row stays too.
    rig.window->SetCurrentSlot(19);
    // Slot 20 was filled by the first drop, so moving on would put the next record over it.
    rig.dragBuffer = {fromA};
    rig.window->DropOnSlots();
    EXPECT_EQ(rig.window->CurrentSlot(), 19);
}

TEST(PhantomWindow, WorkingBanksLoadFromAndCopyTo) {
    PhanRig rig(ProgramPhantomKind);
    // A different seed per slot makes the 128 records distinct, so the later comparison would also
    // notice a record that ended up in another slot.
    for (int s = 0; s < 128; ++s) rig.app.WorkingSet.PrgData[0][static_cast<std::size_t>(s)] = Rec(ProgramPhantomKind, "Old", 0, s);
    const auto before = rig.app.WorkingSet.PrgData[0];
    rig.banks().StorePhantomSlot(0, 0, Rec(ProgramPhantomKind, "New 0"));
    rig.banks().StorePhantomSlot(0, 1, Rec(ProgramPhantomKind, "New 1"));
    ASSERT_EQ(rig.window->mnuCTB.size(), 6u);
    EXPECT_EQ(rig.window->mnuCTB[0]->text(), "Program Bank &A");
    EXPECT_FALSE(rig.window->mnuCTB[5]->isEnabled());
    rig.window->mnuCTB[0]->trigger();
    rig.Pump();
    EXPECT_EQ(rig.app.WorkingSet.PrgData[0][0], rig.banks().Slot(0, 0));
    EXPECT_EQ(rig.app.WorkingSet.PrgData[0][1], rig.banks().Slot(0, 1));
    // Empty phantom slots are skipped in the copy: 0 and 1 are replaced and the remaining 126 keep
    // their old programs.
    for (std::size_t s = 2; s < 128; ++s) EXPECT_EQ(rig.app.WorkingSet.PrgData[0][s], before[s]) << s;
    EXPECT_EQ(rig.refreshed, std::vector<int>{0});
    // The copy changes the working set in memory and sends nothing to the instrument.
    EXPECT_TRUE(rig.karma.Heard.empty());
    // The menu item for bank F is disabled, and the method refuses the bank on its own too, so the
    // list of refreshed banks stays at one.
    rig.window->CopyToBank(5);  // bank F is not the program window's
    EXPECT_EQ(rig.refreshed.size(), 1u);

    // Bank 9 is loaded from the bank A just written, so it shows both the new programs and the old
    // ones beneath them.
    rig.window->SelectBank(9);
    rig.window->mnuLSB[0]->trigger();
    EXPECT_EQ(rig.Cell(0, 1).trimmed(), "New 0");
    EXPECT_EQ(rig.Cell(2, 1).trimmed(), "Old");

    // Genetics' Top Offspring: disabled while Genetics is not there.
    ASSERT_NE(rig.window->mnuGTO, nullptr);
    EXPECT_FALSE(rig.window->mnuGTO->isEnabled());
    PhanRig genes(ProgramPhantomKind);
    std::vector<Bytes> kids;
    // With 130 offspring for 128 slots, the last two have no place; slot 127 gets Kid 127.
    for (int i = 0; i < 130; ++i) kids.push_back(Rec(ProgramPhantomKind, "Kid " + std::to_string(i)));
    genes.window->Links().TopOffspring = [&] { return kids; };
    // The link was set after the window was built, so the File menu is prepared again before its
    // item can be enabled.
    genes.window->PrepareFileMenu();
    ASSERT_TRUE(genes.window->mnuGTO->isEnabled());
    genes.window->mnuGTO->trigger();
    EXPECT_EQ(genes.banks().Slot(0, 127), kids[127]);
    EXPECT_EQ(genes.Cell(127, 1).trimmed(), "Kid 127");

    // The combination window: banks A..F, bank F included, no Top Offspring.
    PhanRig cmb(CombiPhantomKind);
    ASSERT_EQ(cmb.window->mnuCTB.size(), 6u);
    EXPECT_EQ(cmb.window->mnuCTB[5]->text(), "Combi Bank &F");
    EXPECT_EQ(cmb.window->mnuGTO, nullptr);
    cmb.banks().StorePhantomSlot(0, 3, Rec(CombiPhantomKind, "C3"));
    cmb.window->mnuCTB[5]->trigger();
    EXPECT_EQ(cmb.app.WorkingSet.CmbData[5][3], cmb.banks().Slot(0, 3));
    EXPECT_EQ(cmb.refreshed, std::vector<int>{5});

    // The MOSS window: one item each, bank F only, Top Offspring never.
    PhanRig moss(MossPhantomKind);
    // The single item stands at index 0 but means bank F, which is bank 5 in the working set.
    ASSERT_EQ(moss.window->mnuCTB.size(), 1u);
    EXPECT_EQ(moss.window->mnuLSB[0]->text(), "Load from Program Bank F");
    EXPECT_EQ(moss.window->mnuCTB[0]->text(), "&Copy To Program Bank F");
    EXPECT_FALSE(moss.window->mnuGTO->isEnabled());
    moss.banks().StorePhantomSlot(0, 0, Rec(MossPhantomKind, "M0"));
    moss.window->mnuCTB[0]->trigger();
    EXPECT_EQ(moss.app.WorkingSet.PrgData[5][0], moss.banks().Slot(0, 0));
}

TEST(PhantomWindow, CategoriesShowAndReFileByTheLowBits) {
    PhanRig cmb(CombiPhantomKind);
    cmb.banks().StorePhantomSlot(0, 0, Rec(CombiPhantomKind, "Combi", 0xA4));
    cmb.window->SetCurrentSlot(0);
    EXPECT_EQ(cmb.Cell(0, 2), QString::fromStdString(cmb.app.CmbCategoryNames[4]));
    cmb.window->changecategory(1);
    // The category is in the low bits of this byte: A4h is category 4. Filing under 1 gives A1h,
    // so the high bits are kept.
    EXPECT_EQ(cmb.banks().Slot(0, 0).at(789), 0xA1);
    EXPECT_EQ(cmb.Cell(0, 2), QString::fromStdString(cmb.app.CmbCategoryNames[1]));

    PhanRig prg(ProgramPhantomKind);
    prg.banks().StorePhantomSlot(0, 0, Rec(ProgramPhantomKind, "Prog", 0x23));
    prg.window->SetCurrentSlot(0);
    EXPECT_EQ(prg.Cell(0, 2), QString::fromStdString(prg.app.PrgCategoryNames[3]));
    prg.window->changecategory(5);
    // The same rule at the program record's own position: 23h is category 3 and becomes 25h for
    // category 5.
    EXPECT_EQ(prg.banks().Slot(0, 0).at(479), 0x25);
}

TEST(PhantomWindow, EachProgramWindowServesItsOwnBanks) {
    PhanRig rig(ProgramPhantomKind);
    Phan_PRG* prg = rig.window;
    // The windows find each other by these names in the registry, so both must be added for one to
    // hand over to the other.
    rig.registry.Add("Phan_PRG", prg);
    rig.app.CurPrgBank = MossBankIndex;
    prg->show();
    EXPECT_FALSE(prg->isVisible());

    rig.app.CurPrgBank = 0;
    std::unique_ptr<Phan_PRG> moss(rig.Make(MossPhantomKind));
    rig.registry.Add("Phan_MOSS", moss.get());
    moss->show();
    EXPECT_FALSE(moss->isVisible());
    // The program window had hidden itself on the MOSS bank. Asking for the MOSS window while bank
    // 0 is current brings it up in its place.
    EXPECT_TRUE(prg->isVisible());

    rig.app.CurPrgBank = MossBankIndex;
    rig.app.CurPrgNo = 3;
    prg->hide();
    moss->show();
    EXPECT_TRUE(moss->isVisible());
    // There is one MOSS bank, so the caption names it without a bank letter.
    EXPECT_EQ(moss->AutoWrite->text(), "Auto write to MOSS Bank Pr: 003");
    EXPECT_FALSE(prg->isVisible());

    // Closing only hides while loaded.
    moss->close();
    EXPECT_FALSE(moss->isVisible());
    EXPECT_TRUE(moss->PhanLoaded);
}

TEST(PhantomWindow, ShutdownAsksOncePerChangedBank) {
    PhanRig rig(ProgramPhantomKind);
    rig.banks().StorePhantomSlot(3, 0, Rec(ProgramPhantomKind, "Three"));
    // Saving first gives the bank a file and clears its change, so that only the rename below can
    // raise the question.
    ASSERT_TRUE(rig.banks().SaveBank(3, (rig.dir / "three.kpb").string(), {}).saved);
    rig.window->show();
    rig.window->SelectBank(3);
    rig.window->SetCurrentSlot(0);
    rig.window->Rename();
    ASSERT_TRUE(rig.window->RenText->isVisible());
    rig.window->RenText->clear();
    // Twenty characters are typed and 16 kept, so the name ends after "character".
    QTest::keyClicks(rig.window->RenText, "Twenty characters!!!");
    QTest::keyClick(rig.window->RenText, Qt::Key_Return);
    EXPECT_EQ(PhantomBanks::NameOf(rig.banks().Slot(3, 0)), "Twenty character");
    EXPECT_EQ(rig.Cell(0, 1), "Twenty character");

    rig.confirm = true;
    EXPECT_TRUE(rig.window->AskSaveBeforeClose());
    rig.window->Unload();
    // Counted after both calls: Unload does not repeat the question that AskSaveBeforeClose has
    // already settled.
    ASSERT_EQ(rig.questions.size(), 1u);
    EXPECT_NE(rig.questions[0].find("003 three"), std::string::npos);
    // The file begins with slot 0's record, so NameOf can read that name from the whole file. The
    // bank had a file, so no dialog was needed.
    EXPECT_EQ(PhantomBanks::NameOf(ReadBytes(rig.dir / "three.kpb")), "Twenty character");
    EXPECT_FALSE(rig.window->PhanLoaded);

    // A sorted bank without a file asks too; the save dialog then names it.
    PhanRig sorted(ProgramPhantomKind);
    sorted.banks().StorePhantomSlot(3, 9, Rec(ProgramPhantomKind, "Nine"));
    sorted.banks().StorePhantomSlot(7, 9, Rec(ProgramPhantomKind, "Seven"));
    // Bank 7 is saved and so has no change left; the one question below belongs to bank 3.
    ASSERT_TRUE(sorted.banks().SaveBank(7, (sorted.dir / "seven.kpb").string(), {}).saved);
    sorted.window->SelectBank(3);
    sorted.window->mnuSort->trigger();
    sorted.confirm = true;
    sorted.Answer(sorted.dir / "sorted.kpb");
    EXPECT_TRUE(sorted.window->AskSaveBeforeClose());
    EXPECT_EQ(sorted.questions.size(), 1u);
    EXPECT_EQ(ReadBytes(sorted.dir / "sorted.kpb").size(), 103936u);

    // Nothing changed: nothing asked.
    PhanRig quiet(CombiPhantomKind);
    EXPECT_TRUE(quiet.window->AskSaveBeforeClose());
    EXPECT_TRUE(quiet.questions.empty());
}

TEST(PhantomWindow, BadNamesAndFullDisks) {
    // A backslash is part of the file name here.
    PhanRig rig(ProgramPhantomKind);
    rig.window->SelectBank(5);
    // In the source the doubled backslash is a single character, and the caption must show the
    // name whole instead of cutting it there.
    rig.Answer(rig.dir / "my\\bank.kpb");
    ASSERT_TRUE(rig.window->SaveBankData());
    EXPECT_EQ(rig.window->Combo1->item(5)->text(), "005 my\\bank");

    // Full disk: the old file stays, a message, caption and file unchanged.
    const auto old = rig.dir / "my\\bank.kpb";
    const Bytes before = ReadBytes(old);
    ASSERT_EQ(before.size(), 103936u);
    rig.window->SelectBank(6);
    rig.banks().StorePhantomSlot(6, 0, Rec(ProgramPhantomKind, "Lost?"));
    rig.diskFull = true;
    // The failed save of bank 6 aims at the file bank 5 has just written, which makes it visible
    // that an existing file is not cut short or emptied.
    rig.Answer(old);
    EXPECT_FALSE(rig.window->SaveBankData());
    ASSERT_EQ(rig.messages.size(), 1u);
    EXPECT_NE(rig.messages[0].find("No space left on device"), std::string::npos);
    EXPECT_EQ(ReadBytes(old), before);
    EXPECT_EQ(rig.window->Combo1->item(6)->text(), "Program Bank 006");
    EXPECT_EQ(rig.banks().Bank(6).BankFile, "");
    // A save that failed leaves the bank among the changed ones, so the shutdown would still ask
    // about it. Bank 5, whose save worked, is not listed.
    EXPECT_EQ(rig.banks().ChangedBanks(), std::vector<int>{6});
}

// Pictures of the three windows for a person to look at: written only when
// VELMORAY_SCREENSHOTS names a folder.
TEST(PhantomScreenshots, EachWindowFilled) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    const char* names[] = {"Acoustic Piano", "Warm Pad Layer", "Slap Bass", "Brass Section", "Lead Sync"};
    for (const PhantomKind* kind : PhantomKinds()) {
        PhanRig rig(*kind);
        rig.app.PrgCategoryNames = testing::ScreenshotCategoryNames();
        rig.app.CmbCategoryNames = testing::ScreenshotCategoryNames();
        // On another bank the MOSS window would hide itself.
        if (kind == &MossPhantomKind) rig.app.CurPrgBank = MossBankIndex;
        rig.app.CurPrgNo = 12;
        // Leaves out slots 3, 10, 17 and so on, so the picture also shows empty slots between
        // filled ones.
        for (int i = 0; i < 40; ++i)
            if (i % 7 != 3)
                rig.banks().StorePhantomSlot(0, i, Rec(*kind, std::string(names[i % 5]) + " " + std::to_string(i), i % 16, i));
        // Gives bank 2 a file, so the bank list shows one caption with a file name among the plain
        // ones.
        rig.banks().SaveBank(2, (rig.dir / "Pads.kpb").string(), {});
        rig.window->show();
        rig.window->SelectBank(0);
        rig.window->SetCurrentSlot(3, 1);
        // Pending layout and paint events are handled first, so the grab shows the finished
        // window.
        QApplication::processEvents();
        rig.window->grab().save(folder + "/" + kind->WindowName + ".png");
    }
}

}  // namespace
}  // namespace velmoray

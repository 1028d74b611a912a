// The effect library window "PhanFX", driven offscreen: banks listed as the
// source, entries dragged, copied and pasted into the library, the "Send"
// cells, the file commands and the older effect files.

#include "library/ui/effect_library_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "core/app_state.h"
#include "core/model.h"
#include "library/library_fixtures.h"
#include "midi/fake_instrument.h"
#include "widgets/file_dialog.h"
#include "widgets/message_boxes.h"
#include "widgets/answer_in_turn.h"

namespace velmoray {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Fills a record of `size` bytes with a repeating pattern, then lays the name and one effect type
// over it. Positions count from 1: byte p starts as (p * 3 + seed) & 0x7F, so byte 1 with seed 0
// is 3. The name is padded or cut to 16 characters, so it covers bytes 1..16 and cannot run into
// the effect data from byte 17 on. Byte 33 holds the first effect's type.
Bytes Sound(std::size_t size, const std::string& name, int t0, int seed = 0) {
    Bytes r(size);
    for (std::size_t p = 1; p <= size; ++p) r.set(p, static_cast<int>((p * 3 + seed) & 0x7F));
    std::string n = name;
    n.resize(16, ' ');
    r.put(1, Bytes::fromText(n));
    r.set(33, t0);
    return r;
}

// A library entry is 80 bytes of text followed by the effect part, cut from a sound starting at
// its byte 17. The sound's byte 33 is therefore byte 17 of the part and byte 97 of the entry (80 +
// 17). The type is fixed at 16, while a different seed changes the bytes around it, so entries
// with different seeds can be told apart by their effect data.
Bytes Entry(const std::string& text, int seed = 0) {
    return Bytes::fromText(EntryText(text)) + Sound(PcmProgramSize, "x", 16, seed).mid(17, EffectPartSize);
}

// Runs the window with its dialogs, questions, pastes and file writes replaced by links that
// record what was asked and answer from the fields below. A test sets the answers first, acts on
// the window, then looks at what was recorded.
struct FXRig : testing::InstrumentRig {
    TempFolder dir;
    // Declared ahead of the dialog, which is built from it: members are constructed in the order
    // of their declaration.
    std::filesystem::path lastFolder;
    FileDialog dialog{lastFolder};
    std::vector<std::optional<QString>> answers;  // file dialog answers, in order
    std::vector<FileDialogRequest> requests;  // the file dialogs shown
    std::vector<std::string> questions;
    // Answers both kinds of question. For a save question true means Save and false means Discard,
    // so by default a changed library is given up without being written.
    bool confirm = false;
    struct Paste {
        Bytes block;
        int slot;
    };
    std::vector<Paste> pastes;
    // What the paste link reports back to the window; false plays an instrument mode in which the
    // paste takes nothing.
    bool pasteTakes = true;
    // The link looks this up at each call, so a test can make writes fail halfway through and put
    // the real writer back, without building a new window.
    std::function<WriteResult(const std::filesystem::path&, const Bytes&)> write = WriteWholeFile;
    // Declared last so that it is destroyed first: its links point to the dialog and to this rig's
    // other fields, which have to outlive it.
    std::unique_ptr<PhanFX> window;

    FXRig() {
        dialog.Chooser = testing::AnswerInTurn(answers, &requests);
        // Gives three banks of 128 combis names from "Combi A0" to "Combi C127". The type n % 103
        // stays within 0..102: combi 102 gets 102, combi 103 starts again at 0 and combi 127 gets
        // 24.
        for (int b = 0; b < 3; ++b)
            for (int n = 0; n < 128; ++n)
                app.WorkingSet.CmbData[static_cast<std::size_t>(b)][static_cast<std::size_t>(n)] =
                    Sound(CombiSize, "Combi " + std::string(1, static_cast<char>('A' + b)) + std::to_string(n), n % 103, n);
        EffectLibraryLinks links;
        links.Dialog = &dialog;
        links.DataDir = dir.path();
        links.Write = [this](const std::filesystem::path& p, const Bytes& b) { return write(p, b); };
        links.AskConfirm = [this](const std::string& q) {
            questions.push_back(q);
            return confirm;
        };
        links.AskSave = [this](const std::string& q) {
            questions.push_back(q);
            return confirm ? SaveAnswer::Save : SaveAnswer::Discard;
        };
        links.ShowMessage = [this](const std::string& m) { messages.push_back(m); };
        links.PasteMFX = [this](const Bytes& block, int slot) {
            pastes.push_back({block, slot});
            return pasteTakes;
        };
        window = std::make_unique<PhanFX>(app, std::move(links));
        window->show();
    }
    EffectLibrary& lib() { return window->Library(); }
    QString X(int row, int col) const { return window->GridX->item(row, col)->text(); }
    QString Y(int row, int col) const { return window->GridY->item(row, col)->text(); }
    // The point is in viewport coordinates, which is why the mouse events are sent to the grid's
    // viewport and not to the grid itself.
    QPoint Center(QTableWidget* grid, int row, int col) const {
        return grid->visualRect(grid->model()->index(row, col)).center();
    }
    void Click(QTableWidget* grid, int row, int col, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, Center(grid, row, col));
    }
    // Adds entries "r1".."rn", each with its own seed, straight to the library object. The mark is
    // then set back to 0, so that a later 1 comes from the step under test, and the window is told
    // to show the library because the entries did not come through it.
    void Fill(int n) {
        std::vector<Bytes> entries;
        for (int i = 1; i <= n; ++i) entries.push_back(Entry("r" + std::to_string(i), i));
        lib().AddAll(entries, 0);
        lib().SetFXLibChanged(0);
        window->ShowLibrary();
    }
    // Two characters per entry are enough to follow the order while there are fewer than ten:
    // "r10" would read as "r1".
    std::vector<std::string> Heads() {
        std::vector<std::string> out;
        for (const Bytes& e : lib().Entries()) out.push_back(e.text(1, 2));
        return out;
    }
    // The caller owns the returned object; the tests put it in a unique_ptr.
    QMimeData* Files(const std::filesystem::path& p) {
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(PathQString(p.string()))});
        return mime;
    }
};

TEST(EffectLibraryWindow, OpensEmptyWithItsCaptionsAndTheFirstDestination) {
    FXRig rig;
    PhanFX& w = *rig.window;
    EXPECT_EQ(w.windowTitle(), "Karma MFX Library");
    EXPECT_EQ(w.SendDest, 1);
    EXPECT_EQ(w.mnpFile[1]->text(), " MFX ins -> MFX Ins");
    EXPECT_EQ(w.label->text(), "Multi Effects:");
    EXPECT_EQ(rig.X(0, 1), "Karma Effect System");
    EXPECT_EQ(rig.X(0, 2), "Send");
    EXPECT_EQ(rig.Y(0, 0), "Karma Effect System");
    EXPECT_EQ(w.GridX->rowCount(), 1);
    EXPECT_TRUE(w.Check4->isChecked());
    EXPECT_EQ(w.BnCom[4]->toolTip(), "Prog Bank GM");

    // The Dest menu: "MFX 1 ->" "MFX 2" is destination 6.
    EXPECT_FALSE(w.mnuDest->actions().front()->isEnabled());
    w.mnuDestItem[1][2]->trigger();
    // Source 1 with slot 2 gives 6, which fits 3 * source + slot + 1; source 0 with slot 0 then
    // gives the 1 the window opens with.
    EXPECT_EQ(w.SendDest, 6);
    EXPECT_EQ(w.mnpFile[1]->text(), " MFX 1 -> MFX 2");

    // Closing hides the window while it is loaded.
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.PhanFXVisible);
}

TEST(EffectLibraryWindow, ABankButtonListsTheBankAndTheHeadingDragInsertsItInOrder) {
    FXRig rig;
    PhanFX& w = *rig.window;
    // 0xE6 is 230, and 230 & 0x7F is 102: the row has to show type 102, without the top bit.
    rig.app.WorkingSet.CmbData[2][5].set(33, 0xE6);
    QTest::mouseClick(w.BcCom[2], Qt::LeftButton);
    EXPECT_EQ(w.label->text(), "Effect Combi Bank C:");
    // Row 0 is the heading, so 128 combis make 129 rows and combi 5 stands in row 6.
    ASSERT_EQ(w.GridY->rowCount(), 129);
    const QString row5 = rig.Y(6, 0);
    EXPECT_EQ(row5.size(), 80);
    EXPECT_TRUE(row5.startsWith("FXC: 05  Combi C5         FXi:102 Hold Delay FX1:")) << row5.toStdString();
    rig.Click(w.GridY, 6, 0);
    EXPECT_EQ(w.FXLab[0]->text(), " 102 Hold Delay");

    // Another bank is listed and then the first one again, so the label is seen to follow the
    // buttons and the drag below has bank C as its source.
    QTest::mouseClick(w.BnCom[4], Qt::LeftButton);
    EXPECT_EQ(w.label->text(), "Effect Prog Bank GM:");
    QTest::mouseClick(w.BcCom[2], Qt::LeftButton);

    // The heading label dragged onto the library: all 128 in order.
    std::unique_ptr<QMimeData> all(w.SourceDragData(true));
    w.DropOnLibrary(all.get());
    ASSERT_EQ(rig.lib().Count(), 128u);
    EXPECT_EQ(rig.lib().Entries(), w.Source().Entries());
    EXPECT_EQ(rig.lib().FXLibChanged(), 1);
    EXPECT_EQ(rig.X(1, 0), "0");
    EXPECT_EQ(rig.X(128, 0), "127");

    // One source row dragged: it goes in before the current library row.
    rig.Click(w.GridX, 3, 1);
    // Source row 10 is Entries()[9], since the vector counts from 0 and row 0 is the heading. The
    // library's Entry() counts from 1, so the new entry is Entry(3), and the current row moves
    // from 3 to 4 with the entry it was on.
    rig.Click(w.GridY, 10, 0);
    std::unique_ptr<QMimeData> one(w.SourceDragData(false));
    w.DropOnLibrary(one.get());
    ASSERT_EQ(rig.lib().Count(), 129u);
    EXPECT_EQ(rig.lib().Entry(3), w.Source().Entries()[9]);
    EXPECT_EQ(w.GridX->currentRow(), 4);
}

TEST(EffectLibraryWindow, SendCellsApplyTheChosenBlockToTheChosenSlot) {
    FXRig rig;
    PhanFX& w = *rig.window;
    rig.Fill(2);
    // The effect part follows the 80 bytes of text, so it starts at byte 81. Entry 2 is used
    // because its seed differs from entry 1's: a block taken from the wrong row would not match.
    const Bytes part = rig.lib().Entry(2).mid(81, EffectPartSize);
    struct Case {
        int source, slot;
        std::size_t from;
    };
    // The source picks the block and the slot is just passed on. Blocks start 24 bytes apart, at
    // 24 * source + 1: 1, 25 and 49, with 20 bytes sent from each, so the last ends at byte 68.
    // The last two cases send the same block to different slots.
    const Case cases[] = {{0, 0, 1}, {1, 2, 25}, {2, 2, 49}, {2, 0, 49}};
    for (const Case& c : cases) {
        rig.pastes.clear();
        w.ChooseDest(c.source, c.slot);
        rig.Click(w.GridX, 2, 2);
        ASSERT_EQ(rig.pastes.size(), 1u) << c.source << c.slot;
        EXPECT_EQ(rig.pastes[0].block, part.mid(c.from, 20));
        EXPECT_EQ(rig.pastes[0].slot, c.slot);
    }
    EXPECT_EQ(rig.lib().FXLibChanged(), 0);
    // A click elsewhere in the row shows the labels only.
    rig.pastes.clear();
    rig.Click(w.GridX, 1, 1);
    EXPECT_TRUE(rig.pastes.empty());
    EXPECT_EQ(w.FXLab[0]->text(), " 016 St. Chorus");

    // The source grid's "Send" column applies too.
    QTest::mouseClick(w.BcCom[0], Qt::LeftButton);
    // The source grid has no number column, so its "Send" cell is column 1, where the library grid
    // has it in column 2.
    rig.Click(w.GridY, 1, 1);
    EXPECT_EQ(rig.pastes.size(), 1u);

    // In another mode the paste takes nothing, and the status says so.
    rig.pasteTakes = false;
    rig.Click(w.GridX, 1, 2);
    EXPECT_FALSE(w.Stat->currentMessage().isEmpty());
}

TEST(EffectLibraryWindow, OlderEffectFilesFillTheSourceButNeverTheLibrary) {
    FXRig rig;
    PhanFX& w = *rig.window;
    Bytes items;
    // An older item is 80 bytes of text and 29 more, 109 in all. Three make 327 bytes, while the
    // 110 bytes written to bad.fx are one item and one byte over, which is not a whole number of
    // items.
    for (int i = 0; i < 3; ++i) items.append(Bytes::fromText(EntryText("Old " + std::to_string(i))) + Bytes(29, 1));
    WriteBytes(rig.dir / "old.fx", items);
    WriteBytes(rig.dir / "bad.fx", items.mid(1, 110));
    std::unique_ptr<QMimeData> drop(rig.Files(rig.dir / "old.fx"));
    w.DropOnSource(drop.get());
    ASSERT_EQ(w.GridY->rowCount(), 4);
    EXPECT_EQ(rig.Y(2, 0).trimmed(), "Old 1");
    EXPECT_EQ(w.label->text(), "Karma System Effect From File:");
    EXPECT_EQ(w.label->toolTip(), PathQString((rig.dir / "old.fx").string()));

    // The labels stay empty and the "Send" cell sends nothing, saying why.
    rig.Click(w.GridY, 1, 1);
    EXPECT_TRUE(rig.pastes.empty());
    EXPECT_EQ(w.FXLab[0]->text(), "");
    EXPECT_TRUE(w.Stat->currentMessage().contains("older effect file"));

    // Neither a paste nor a drop takes them into the library.
    rig.Click(w.GridY, 1, 0);
    // The shift click extends the selection from row 1 to row 3. Copying is allowed and fills
    // CopyItemF; it is the library that has to refuse the entries, by paste and by both kinds of
    // drag.
    rig.Click(w.GridY, 3, 0, Qt::ShiftModifier);
    w.CopyEntries();
    EXPECT_EQ(w.CopyItemF.size(), 3u);
    rig.Click(w.GridX, 0, 1);
    w.PasteToLib();
    std::unique_ptr<QMimeData> all(w.SourceDragData(true));
    w.DropOnLibrary(all.get());
    std::unique_ptr<QMimeData> one(w.SourceDragData(false));
    w.DropOnLibrary(one.get());
    EXPECT_EQ(rig.lib().Count(), 0u);
    EXPECT_EQ(rig.lib().FXLibChanged(), 0);

    // 110 bytes: "No Effects Loaded!" and the list stays; an unreadable file changes nothing.
    std::unique_ptr<QMimeData> bad(rig.Files(rig.dir / "bad.fx"));
    w.DropOnSource(bad.get());
    EXPECT_EQ(rig.messages.back(), "No Effects Loaded!");
    // A folder's path stands in for a file that cannot be read as one.
    std::unique_ptr<QMimeData> folder(rig.Files(rig.dir.path()));
    w.DropOnSource(folder.get());
    EXPECT_EQ(w.GridY->rowCount(), 4);
    EXPECT_EQ(w.label->toolTip(), PathQString((rig.dir / "old.fx").string()));
}

TEST(EffectLibraryWindow, CopyPasteCutDeleteFollowTheFocusAndTheSelection) {
    FXRig rig;
    PhanFX& w = *rig.window;
    rig.Fill(6);
    // Copy rows 5..6, then paste with entry 2 current: they become entries 2 and 3.
    rig.Click(w.GridX, 5, 1);
    rig.Click(w.GridX, 6, 1, Qt::ShiftModifier);
    w.MENUSHORT('C');
    // CopyFX holds the current row's entry, here the last one clicked, while CopyItemF holds the
    // whole selection.
    EXPECT_EQ(w.CopyFX, rig.lib().Entry(6));
    EXPECT_EQ(w.CopyItemF.size(), 2u);
    rig.Click(w.GridX, 2, 1);
    w.MENUSHORT('V');
    EXPECT_EQ(rig.Heads(), (std::vector<std::string>{"r1", "r5", "r6", "r2", "r3", "r4", "r5", "r6"}));
    // Two entries went in before row 2, so the current row is 4 and still on "r2".
    EXPECT_EQ(w.GridX->currentRow(), 4);
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(rig.X(r, 0), QString::number(r - 1));
    EXPECT_EQ(rig.lib().FXLibChanged(), 1);

    // Delete rows 3..6 removes four; with the heading row current nothing.
    rig.Click(w.GridX, 6, 1);
    // Selected upwards, from row 6 to row 3. The rows removed are r6, r2, r3 and r4, which leaves
    // the first two and the last two of the eight.
    rig.Click(w.GridX, 3, 1, Qt::ShiftModifier);
    w.MENUSHORT('.');
    EXPECT_EQ(rig.Heads(), (std::vector<std::string>{"r1", "r5", "r5", "r6"}));
    rig.Click(w.GridX, 0, 1);
    w.DeleteEntries();
    EXPECT_EQ(rig.lib().Count(), 4u);

    // While the source grid has the focus, Cut, Delete and Paste Add do nothing.
    QTest::mouseClick(w.BcCom[0], Qt::LeftButton);
    rig.Click(w.GridX, 1, 1);
    // The source is clicked last and so has the focus, although the library keeps row 1 as its
    // current row; the later paste goes in before a library row chosen by a click of its own.
    rig.Click(w.GridY, 1, 0);
    EXPECT_EQ(w.GridFocus, PhanFX::Focus::Source);
    w.SetEditMenuStates();
    EXPECT_TRUE(w.mnuCopy->isEnabled());
    EXPECT_FALSE(w.mnuPaste->isEnabled());
    EXPECT_FALSE(w.mnuDelete->isEnabled());
    w.MENUSHORT('X');
    w.MENUSHORT('.');
    w.MENUSHORT('V');
    EXPECT_EQ(rig.lib().Count(), 4u);
    // A copy of one source row after a copy of several empties CopyItemF.
    w.MENUSHORT('C');
    // Were the earlier two rows still held here, the next paste could not tell that a single
    // entry, the one in CopyFX, was copied last.
    EXPECT_TRUE(w.CopyItemF.empty());
    rig.Click(w.GridX, 1, 1);
    EXPECT_EQ(w.GridFocus, PhanFX::Focus::Library);
    w.MENUSHORT('V');
    EXPECT_EQ(rig.lib().Count(), 5u);
    EXPECT_EQ(rig.lib().Entry(1), w.Source().Entries()[0]);
    // "n" and other letters do nothing.
    w.MENUSHORT('N');
    EXPECT_EQ(rig.lib().Count(), 5u);
    // Cut: copied, then deleted.
    rig.Click(w.GridX, 2, 1);
    w.MENUSHORT('X');
    EXPECT_EQ(rig.lib().Count(), 4u);
    EXPECT_EQ(w.CopyFX.text(1, 2), "r1");
}

TEST(EffectLibraryWindow, RenameSortAndSwapMarkTheLibraryChanged) {
    FXRig rig;
    PhanFX& w = *rig.window;
    rig.Fill(6);
    // A person's double click: a click, then the second press as the double click.
    rig.Click(w.GridX, 2, 1);
    QTest::mouseDClick(w.GridX->viewport(), Qt::LeftButton, {}, rig.Center(w.GridX, 2, 1));
    ASSERT_TRUE(w.ReText->isVisible());
    w.ReText->clear();
    QTest::keyClicks(w.ReText, "Renamed");
    QTest::keyClick(w.ReText, Qt::Key_Return);
    EXPECT_FALSE(w.ReText->isVisible());
    // The name is padded to the full 80 characters, so the effect part behind it keeps its place.
    EXPECT_EQ(rig.lib().Entry(2).text(1, 80), EntryText("Renamed"));
    EXPECT_EQ(rig.X(2, 1), QString::fromStdString(EntryText("Renamed")));
    EXPECT_EQ(rig.lib().FXLibChanged(), 1);
    // Cut to 80.
    w.OpenRename(3);
    w.ReText->setText(QString(85, 'Z'));
    QTest::keyClick(w.ReText, Qt::Key_Return);
    // Letting all 85 characters in would push the effect part five bytes along; the size check
    // shows that the entry keeps its length.
    EXPECT_EQ(rig.lib().Entry(3).text(1, 80), std::string(80, 'Z'));
    EXPECT_EQ(rig.lib().Entry(3).size(), EffectEntrySize);

    rig.lib().SetFXLibChanged(0);
    w.SortEntries();
    // The order ignores case: "r1" comes before "Renamed" because '1' sorts before 'e'. By byte
    // value the capitals 'R' and 'Z' would put both renamed entries first.
    EXPECT_EQ(rig.Heads(), (std::vector<std::string>{"r1", "r4", "r5", "r6", "Re", "ZZ"}));
    EXPECT_EQ(rig.X(5, 1).left(7), "Renamed");
    EXPECT_EQ(rig.lib().FXLibChanged(), 1);

    // Dragging in the number column from row 2 to row 5 swaps the two.
    rig.lib().SetFXLibChanged(0);
    QWidget* vp = w.GridX->viewport();
    // The press chooses one row and the release the other. After the sort, row 2 is "r4" and row 5
    // "Renamed"; they change places, while the number column still counts 0, 1, 2 down the rows.
    QTest::mousePress(vp, Qt::LeftButton, {}, rig.Center(w.GridX, 2, 0));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, rig.Center(w.GridX, 5, 0));
    EXPECT_EQ(rig.Heads(), (std::vector<std::string>{"r1", "Re", "r5", "r6", "r4", "ZZ"}));
    EXPECT_EQ(rig.X(2, 1).left(2), "Re");
    EXPECT_EQ(rig.X(2, 0), "1");
    EXPECT_EQ(rig.lib().FXLibChanged(), 1);
}

TEST(EffectLibraryWindow, FilesLoadSaveAndAskBeforeAChangedLibraryIsReplaced) {
    FXRig rig;
    PhanFX& w = *rig.window;
    Bytes three;
    for (int i = 0; i < 3; ++i) three.append(Entry("F" + std::to_string(i), i));
    const auto good = rig.dir / "three.lfx";
    WriteBytes(good, three);
    Bytes odd = three;
    odd.append(7);
    WriteBytes(rig.dir / "odd.lfx", odd);
    Bytes damaged = Entry("Damaged");
    // Byte 97 is the first effect's type (80 bytes of text, then byte 17 of the part). 0xFF & 0x7F
    // is 127, beyond the types that have a name here.
    damaged.set(97, 0xFF);
    WriteBytes(rig.dir / "damaged.lfx", damaged);

    // Load Library with a changed library: the question first, Don't Save only skips saving.
    rig.Fill(1);
    rig.lib().SetFXLibChanged(1);
    rig.answers = {PathQString(good.string())};
    w.MENUSHORT('O');
    ASSERT_EQ(rig.questions.size(), 1u);
    EXPECT_EQ(rig.questions[0], "Save Effect System Library? \r\n");
    EXPECT_EQ(rig.Heads(), (std::vector<std::string>{"F0", "F1", "F2"}));
    EXPECT_EQ(rig.lib().FXLibChanged(), 0);
    EXPECT_EQ(w.windowTitle().toStdString(), "Karma Effect System Library - " + good.string());

    // 445 bytes: a message naming the file; nothing changes.
    rig.answers = {PathQString((rig.dir / "odd.lfx").string())};
    w.LoadLibrary();
    ASSERT_FALSE(rig.messages.empty());
    EXPECT_NE(rig.messages.back().find("odd.lfx"), std::string::npos);
    EXPECT_EQ(rig.lib().Count(), 3u);
    EXPECT_EQ(rig.lib().FXLibPath(), good.string());

    // Save: ".LFX" saves; the file holds 148 bytes per entry.
    const auto upper = rig.dir / "UPPER.LFX";
    rig.answers = {PathQString(upper.string())};
    EXPECT_TRUE(w.SaveAs());
    EXPECT_EQ(ReadBytes(upper), three);
    // The count of dialogs so far: a Save that already has a path must not open another one.
    const int runs = static_cast<int>(rig.requests.size());
    rig.lib().SetFXLibChanged(1);
    w.MENUSHORT('S');
    EXPECT_EQ(static_cast<int>(rig.requests.size()), runs);
    EXPECT_EQ(rig.lib().FXLibChanged(), 0);

    // A name that does not fit asks again until one fits or the dialog is cancelled.
    rig.answers = {PathQString((rig.dir / "x.lf").string()), PathQString((rig.dir / "y.lfx").string())};
    EXPECT_TRUE(w.SaveAs());
    EXPECT_EQ(rig.lib().FXLibPath(), (rig.dir / "y.lfx").string());
    // A name that does not fit, with no further answer behind it, ends as a cancel: SaveAs returns
    // false and the path of the last good save stays.
    rig.answers = {PathQString((rig.dir / "z.lf").string())};
    EXPECT_FALSE(w.SaveAs());
    EXPECT_EQ(rig.lib().FXLibPath(), (rig.dir / "y.lfx").string());

    // A full disk: the old file stays, a message, the mark and the caption stay.
    rig.lib().AddToLib(Entry("new"), 1);
    const QString caption = w.windowTitle();
    // This writer reports failure without touching the disk, so the old file has to be found
    // unchanged below.
    rig.write = [](const std::filesystem::path&, const Bytes&) { return WriteResult{false, "No space left on device"}; };
    const std::size_t told = rig.messages.size();
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(rig.messages.size(), told + 1);
    EXPECT_EQ(ReadBytes(rig.dir / "y.lfx"), three);
    EXPECT_EQ(rig.lib().FXLibChanged(), 1);
    EXPECT_EQ(w.windowTitle(), caption);
    // The real writer is needed again: New, further down, answers its question with Save.
    rig.write = WriteWholeFile;

    // A library file dropped on the library grid: the question, then the file;
    // the mark keeps its value. A damaged type shows 127 and no name.
    rig.questions.clear();
    std::unique_ptr<QMimeData> drop(rig.Files(rig.dir / "damaged.lfx"));
    w.DropOnLibrary(drop.get());
    EXPECT_EQ(rig.questions.size(), 1u);
    ASSERT_EQ(rig.lib().Count(), 1u);
    // Unlike a load through the dialog, which set the mark to 0 above, a drop leaves it at 1. That
    // is why New asks its question below, and the Save goes to damaged.lfx, the path the drop
    // brought with it.
    EXPECT_EQ(rig.lib().FXLibChanged(), 1);
    rig.Click(w.GridX, 1, 1);
    EXPECT_EQ(w.FXLab[0]->text(), " 127 ");
    // A refused or unreadable drop changes nothing.
    std::unique_ptr<QMimeData> folder(rig.Files(rig.dir.path()));
    w.DropOnLibrary(folder.get());
    EXPECT_EQ(rig.lib().Count(), 1u);

    // New: the question (Save saves), then an empty library.
    rig.questions.clear();
    rig.confirm = true;
    w.NewLibrary();
    EXPECT_EQ(rig.questions.size(), 1u);
    EXPECT_EQ(ReadBytes(rig.dir / "damaged.lfx").size(), EffectEntrySize);
    EXPECT_EQ(w.GridX->rowCount(), 1);
    EXPECT_EQ(w.windowTitle(), "Karma Effect System Library");
    // Save with no path runs Save Library As.
    rig.answers = {};
    const int before = static_cast<int>(rig.requests.size());
    w.Save();
    EXPECT_EQ(static_cast<int>(rig.requests.size()), before + 1);

    // An empty file: an empty library with the path and the caption.
    WriteBytes(rig.dir / "empty.lfx", Bytes{});
    rig.answers = {PathQString((rig.dir / "empty.lfx").string())};
    w.LoadLibrary();
    EXPECT_EQ(w.windowTitle().toStdString(), "Karma Effect System Library - " + (rig.dir / "empty.lfx").string());
}

TEST(EffectLibraryWindow, ShutdownAsksOnceWhenChangedAndWritesTheIndexFile) {
    FXRig rig;
    rig.Fill(2);
    rig.lib().SetFXLibChanged(1);
    EXPECT_TRUE(rig.window->AskSaveBeforeClose());
    // AskSaveBeforeClose has already put the question; Unload must not put it a second time, so
    // the count stays at one.
    EXPECT_EQ(rig.window->Unload(), "");
    EXPECT_EQ(rig.questions.size(), 1u);
    EXPECT_FALSE(rig.window->FXLoaded);
    EXPECT_TRUE(std::filesystem::exists(rig.dir / "fx_lib.ini"));

    FXRig unchanged;
    WriteBytes(unchanged.dir / "fx_lib.ini", Bytes::fromText("keep\n"));
    // The rig's window was made before the index file existed, so it is replaced by one that finds
    // the file when it is constructed.
    unchanged.window.reset();
    EffectLibraryLinks links;
    links.DataDir = unchanged.dir.path();
    links.AskSave = [&](const std::string& q) {
        unchanged.questions.push_back(q);
        return SaveAnswer::Discard;
    };
    PhanFX again(unchanged.app, links);
    EXPECT_EQ(again.Library().IndexLines(), std::vector<std::string>{"keep"});
    EXPECT_TRUE(again.AskSaveBeforeClose());
    EXPECT_EQ(again.Unload(), "");
    EXPECT_TRUE(unchanged.questions.empty());
    // The line was read with "\n" and is written back with "\r\n"; the text itself is kept.
    EXPECT_EQ(ReadBytes(unchanged.dir / "fx_lib.ini"), Bytes::fromText("keep\r\n"));
}

// With no AskSave link the window puts its question in a real message box.
TEST(EffectLibraryWindow, SaveInTheSharedQuestionBoxSavesTheChangedLibrary) {
    TempFolder dir;
    AppState app;
    EffectLibraryLinks links;
    links.DataDir = dir.path();
    PhanFX window(app, links);
    const auto path = dir / "kept.lfx";
    window.Library().AddToLib(Entry("one"), 0);
    // Saving once gives the library a path, so the Save chosen in the box can write without a file
    // dialog. The entry added next makes it changed again.
    ASSERT_EQ(window.Library().SaveAs(path.string()).kind, LibraryOutcome::Done);
    window.Library().AddToLib(Entry("two"), 1);
    // Save is clicked as soon as the box is up (the box blocks its caller).
    auto* poll = new QTimer;
    poll->setInterval(5);
    // The box runs its own event loop, in which this timer goes on firing; until a message box is
    // up the cast gives null and the next tick tries again. The timer stops before the click so
    // that it acts once, and deleteLater puts off its deletion until this handler has returned.
    QObject::connect(poll, &QTimer::timeout, [poll] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            box->button(QMessageBox::Save)->click();
        }
    });
    poll->start();
    EXPECT_TRUE(window.AskSaveBeforeClose());
    EXPECT_EQ(window.Unload(), "");
    EXPECT_EQ(ReadBytes(path).size(), 2 * EffectEntrySize);
    EXPECT_EQ(window.Library().FXLibChanged(), 0);
}

}  // namespace
}  // namespace velmoray

namespace velmoray {
namespace {

// Makes pictures for a person to look at, with no checks of its own; it is skipped unless the
// environment variable names a folder.
TEST(EffectLibraryScreenshots, ABankListedAndALibraryLoaded) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    FXRig rig;
    const char* names[] = {"Acoustic Piano", "Warm Pad Layer", "Slap Bass", "Brass Section", "Lead Sync"};
    for (int n = 0; n < 128; ++n) {
        Bytes& r = rig.app.WorkingSet.PrgData[1][static_cast<std::size_t>(n)];
        r = Sound(PcmProgramSize, std::string(names[n % 5]) + " " + std::to_string(n), (n * 7) % 103, n);
        // The second and third types lie 24 and 48 bytes after the first at 33. Program 20 gets
        // types 37, 60 and 14 (140, 60 and 220, each modulo 103).
        r.set(57, (n * 3) % 103);
        r.set(81, (n * 11) % 103);
    }
    rig.window->ListProgramBank(1);
    std::vector<Bytes> entries;
    for (int n = 0; n < 30; ++n) {
        // Takes every fourth program, up to 29 * 4 = 116, within the 128 listed. The entry is a
        // copy, so the new text replaces its first 80 bytes and leaves the source as it is.
        Bytes e = rig.window->Source().Entries()[static_cast<std::size_t>(n * 4)];
        e.put(1, Bytes::fromText(EntryText(std::string("My ") + names[n % 5] + " echo " + std::to_string(n))));
        entries.push_back(e);
    }
    rig.lib().AddAll(entries, 0);
    rig.window->ShowLibrary();
    rig.window->ChooseDest(1, 2);
    rig.Click(rig.window->GridX, 3, 1);
    rig.Click(rig.window->GridY, 5, 0);
    // Lets pending layout and paint events run before the window is grabbed; the same is needed
    // after the resize.
    QApplication::processEvents();
    rig.window->grab().save(folder + "/PhanFX.png");
    rig.window->resize(1100, 600);
    QApplication::processEvents();
    rig.window->grab().save(folder + "/PhanFX_wide.png");
}

}  // namespace
}  // namespace velmoray

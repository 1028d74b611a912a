#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include "core/formatters.h"
#include "export/cubase_drum_map.h"
#include "export/shown_drum_kit.h"
#include "export/ui/cub_drm_map.h"
#include "export_ui_rig.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

struct FixedKit : ShownDrumKit {
    std::string caption = "036 Rock/Kit       ";
    std::vector<DrumKeyTexts> keys;
    FixedKit() {
        // Adding 100 keeps the number at three digits for the 128 keys (100 to 227), so the part
        // before the sound's name always has the same nine characters. Key 36 reads " ROM:136
        // Sound36", and the map shows "Sound36".
        for (int k = 0; k < 128; ++k) keys.push_back({" ROM:" + std::to_string(100 + k) + " Sound" + std::to_string(k), ""});
    }
    std::string Caption() const override { return caption; }
    std::vector<DrumKeyTexts> KeyTexts() const override { return keys; }
};

// Keeps what the window asks for or hands out, so a test can read it afterwards: messages, save
// questions and writes. The callbacks capture this object, so it must stay where it was built.
struct MapRig : MidiRig {
    FixedKit kit;
    std::vector<std::string> messages;
    DialogAnswers dialogs;
    std::vector<std::pair<std::string, Bytes>> writes;
    bool failWrite = false;
    std::vector<std::array<int, 3>> shortcuts;
    bool useDispatcher = false;
    std::vector<std::string> saveQuestions;
    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    // Declared last and so destroyed first among these members, while the kit and the lists its
    // callbacks use still exist.
    std::unique_ptr<CubDrmMap> w;

    MapRig() {
        dialogs.rig = this;
        CubDrmMapLinks links;
        links.Kit = &kit;
        links.Midi = road.get();
        links.ShowMessage = [this](const std::string& t) { messages.push_back(t); };
        links.SaveDialog = dialogs.fn();
        links.AskSave = [this](const std::string& text) {
            saveQuestions.push_back(text);
            return saveAnswer;
        };
        links.Write = [this](const std::filesystem::path& p, const Bytes& b) {
            // Recorded before the answer is chosen, so a write that is made to fail is listed too.
            writes.push_back({p.string(), b});
            return failWrite ? WriteResult{false, "read-only"} : WriteResult{true, ""};
        };
        w = std::make_unique<CubDrmMap>(links);
        // The unique_ptr owns the window. If closing deleted it as well, it would be freed twice,
        // and tests could not look at it after a close.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        w->activateWindow();
        // Simulated keys and focus changes need an active window. EXPECT is used because gtest's
        // fatal checks can't be used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    QString Cell(int row, int col) const {
        const QTableWidgetItem* item = w->Grid->item(row, col);
        return item ? item->text() : QString("<none>");
    }
    std::vector<std::string> RowTexts(int row) const {
        std::vector<std::string> out;
        for (int c = 0; c < 14; ++c) out.push_back(Cell(row, c).toStdString());
        return out;
    }
    QPoint CellCentre(int row, int col) const { return w->Grid->visualRect(w->Grid->model()->index(row, col)).center(); }
    void Click(int row, int col) {
        // Scrolls first, because a click is sent to a point in the viewport and a row outside it
        // would not be hit.
        w->Grid->scrollToItem(w->Grid->item(row, col));
        QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, CellCentre(row, col));
    }
    void DoubleClick(int row, int col) {
        w->Grid->scrollToItem(w->Grid->item(row, col));
        // A person's double click: a click, then the second press as the double click.
        QTest::mouseClick(w->Grid->viewport(), Qt::LeftButton, {}, CellCentre(row, col));
        QTest::mouseDClick(w->Grid->viewport(), Qt::LeftButton, {}, CellCentre(row, col));
    }
    // Looks a row up by the output note stored in the map, not by the cell's text. Gives -1 when
    // no row has that note.
    int RowOfNote(int note) const {
        for (int r = 0; r < w->Grid->rowCount(); ++r)
            if (w->Map.Value(w->RecordOfRow(r), DrumRec::ONote) == note) return r;
        return -1;
    }
    // Saves through the window's own path and returns the bytes given to the writer, or none if
    // nothing was written. It forgets earlier writes and leaves its file name as the dialog's
    // answer for later saves.
    Bytes Saved() {
        dialogs.answer = QString("/maps/rock.drm");
        writes.clear();
        w->SaveDrumMap();
        return writes.empty() ? Bytes() : writes.back().second;
    }
};

}  // namespace

TEST(CubDrmMap, MenusGridsAndTheEmptyStart) {
    MapRig rig;
    CubDrmMap& w = *rig.w;
    EXPECT_EQ(w.windowTitle(), "Cubase Drum Map Editor");
    EXPECT_EQ(w.FileMenu->title(), "&File");
    EXPECT_EQ(w.mnuSave->text(), "&Save Cubase Drum Map As...\tCtrl+S");
    EXPECT_EQ(w.mnuExit->text(), "&Exit            Esc");
    EXPECT_EQ(w.CreateMenu->title(), "&Create Cubase Drum Map");
    EXPECT_EQ(w.mnuCM[0]->text(), "Drum Map GM 64 Note");
    EXPECT_EQ(w.mnuCM[1]->text(), "Drum Map GM 88 Note");
    EXPECT_EQ(w.mnuCM[2]->text(), "Drum Map Expanded");
    EXPECT_TRUE(w.property("noPianoKeys").toBool());

    const char* headers[16] = {"", "M", "Sound", "Q", "I-N", "Len", "O-N", "Inst", "Chn", "Output",
                               "Lev1", "Lev2", "Lev3", "Lev4", "Delay", ""};
    // A width of 0 means a hidden column, here 7, 14 and 15. The others are minimum widths, since
    // a larger font may need more.
    const int widths[16] = {24, 16, 133, 24, 33, 33, 33, 0, 33, 80, 33, 33, 33, 33, 0, 0};
    ASSERT_EQ(w.GL->rowCount(), 1);
    for (int c = 0; c < 16; ++c) {
        EXPECT_EQ(w.GL->item(0, c)->text(), headers[c]) << c;
        EXPECT_EQ(w.Grid->isColumnHidden(c), widths[c] == 0) << c;
        // The layout's width, or wider where the font needs it; header and grid alike.
        if (widths[c]) {
            EXPECT_GE(w.Grid->columnWidth(c), widths[c]) << c;
            EXPECT_EQ(w.Grid->columnWidth(c), CubDrmMap::ColumnWidth(c, w.Grid->font())) << c;
            EXPECT_EQ(w.GL->columnWidth(c), w.Grid->columnWidth(c)) << c;
        }
    }
    EXPECT_FALSE(w.Grid->isVisible());
    EXPECT_EQ(w.Grid->rowCount(), 0);
    EXPECT_EQ(w.DrumMapSoundNames[7], "Sound : 007");

    // Nothing to save yet: no dialog.
    w.SaveDrumMap();
    EXPECT_TRUE(rig.dialogs.asked.empty());

    // The single and the "all" menus have their own item lists, twelve ports and sixteen channels
    // each, so a test can trigger either kind directly.
    ASSERT_EQ(w.OutItems.size(), 12u);
    EXPECT_EQ(w.mnuOut->actions()[0]->text(), "(Depends on Cub Midi Setup)");
    EXPECT_EQ(w.OutItems[11]->text(), "Midi Port 12");
    EXPECT_EQ(w.OutAllItems.size(), 12u);
    ASSERT_EQ(w.ChnItems.size(), 16u);
    EXPECT_EQ(w.ChnItems[15]->text(), "Chn 16");
    EXPECT_EQ(w.ChnAllItems.size(), 16u);
}

TEST(CubDrmMap, EachLayoutShowsItsNotesAndSavesItsFile) {
    MapRig rig;
    CubDrmMap& w = *rig.w;
    struct Case {
        int item;
        int rows, firstNote, size;
        DrumMapLayout layout;
    };
    for (const Case c : {Case{0, 64, 35, 1630, DrumMapLayout::GM64}, Case{1, 88, 21, 3230, DrumMapLayout::GM88},
                         Case{2, 128, 0, 3230, DrumMapLayout::Expanded}}) {
        w.mnuCM[c.item]->trigger();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(w.mnuCM[i]->isChecked(), i == c.item);
        EXPECT_TRUE(w.Grid->isVisible());
        ASSERT_EQ(w.Grid->rowCount(), c.rows) << c.item;
        // Rows run upwards in note order from the layout's first note: 35 to 98, 21 to 108 and 0
        // to 127.
        for (int r = 0; r < c.rows; ++r)
            ASSERT_EQ(rig.Cell(r, 6).toStdString(), NoteNameText(c.firstNote + r)) << c.item << " row " << r;
        const Bytes saved = rig.Saved();
        ASSERT_EQ(saved.size(), static_cast<std::size_t>(c.size));
        // Compared with a map built straight from the kit, so showing it in the grid must not have
        // changed a byte.
        EXPECT_EQ(saved, BuildDrumMap(c.layout, DrumMapSoundNames(rig.kit.keys)));
    }
    // A row's texts (GM 64, note 36).
    w.mnuCM[0]->trigger();
    // Note 36 is the second row, as the 64-note layout starts at 35. The channel cell shows 1 for
    // a stored 0, and the name is padded to eleven characters.
    EXPECT_EQ(rig.RowTexts(1), (std::vector<std::string>{"2", "", "Sound36    ", "32", "C1", "64", "C1", "77", "1",
                                                         "0", "70", "90", "110", "120"}));
    // The hidden column 14 holds the record's number, 62 for row 1, which shows how far row and
    // record order differ.
    EXPECT_EQ(rig.Cell(1, 14), "62");
}

TEST(CubDrmMap, EditsReachTheSavedFile) {
    MapRig rig;
    CubDrmMap& w = *rig.w;
    w.mnuCM[0]->trigger();
    const int row = rig.RowOfNote(36);
    const int record = w.RecordOfRow(row);
    ASSERT_EQ(record, 62);

    struct Typed {
        int col;
        QString text;
        QString shown;  // the editor's text afterwards
        int stored;
        std::size_t offset;
    };
    // Values are limited to 0 to 127. Too large or negative input is also replaced in the editor,
    // while "abc" and "64.6" stay as typed and are stored as 0 and 65.
    const Typed levels[] = {
        {10, "200", "127", 127, DrumRec::Level1}, {11, "12345", "127", 127, DrumRec::Level2},
        {12, "abc", "abc", 0, DrumRec::Level3},   {13, "-5", "0", 0, DrumRec::Level4},
        {10, "64.6", "64.6", 65, DrumRec::Level1},
    };
    for (const Typed& t : levels) {
        rig.DoubleClick(row, t.col);
        ASSERT_TRUE(w.TxtEdit->isVisible()) << t.col;
        QTest::keyClicks(w.TxtEdit, t.text);
        // Typing must replace the old level, not extend it. The map and the cell follow while the
        // editor is still open; Return merely closes it.
        EXPECT_EQ(w.TxtEdit->text(), t.shown) << t.text.toStdString();
        EXPECT_EQ(w.Map.Value(record, t.offset), t.stored) << t.text.toStdString();
        EXPECT_EQ(rig.Cell(row, t.col), QString::number(t.stored));
        QTest::keyClick(w.TxtEdit, Qt::Key_Return);
        EXPECT_FALSE(w.TxtEdit->isVisible());
    }

    rig.Click(row, 2);
    ASSERT_TRUE(w.TxtEdit->isVisible());
    // One click opens the name editor, while levels need a double click. The whole name is
    // selected, so typing replaces it, and it is cut at eleven characters.
    EXPECT_EQ(w.TxtEdit->selectedText(), "Sound36    ");
    QTest::keyClicks(w.TxtEdit, "Fourteen Chars");
    EXPECT_EQ(w.Map.Name(record), "Fourteen Ch");
    EXPECT_EQ(rig.Cell(row, 2), "Fourteen Ch");
    w.TxtEdit->selectAll();
    QTest::keyClicks(w.TxtEdit, "Kick");
    // Characters no key of the test keyboard has: typed as text.
    QTest::sendKeyEvent(QTest::Press, w.TxtEdit, Qt::Key_unknown, QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), {});
    // The name is stored with one byte per character: é becomes 0xE9, the euro sign has no place
    // and becomes a question mark, and blanks fill it up to eleven.
    EXPECT_EQ(w.Map.Name(record), "Kick\xE9?     ");
    w.Grid->setFocus();
    EXPECT_FALSE(w.TxtEdit->isVisible()) << "the editor closes when it loses the focus";

    const Bytes saved = rig.Saved();
    ASSERT_EQ(saved.size(), 1630u);
    // Records are 24 bytes long, so record 62 is at 62 * 24 + 10 = 1498, with one more byte before
    // the range read here. 0x41 and 0x7F are the typed levels 65 and 127.
    EXPECT_EQ(saved.mid(1498 + 1, 24),
              Bytes::fromHex("00 00 24 07 0A 00 41 7F 00 24 4D 00") + Bytes::fromText("Kick\xE9?     ") + Bytes{0});

    // A new layout choice drops the edits.
    w.mnuCM[0]->trigger();
    EXPECT_EQ(w.Map.Value(record, DrumRec::Level1), 70);
    EXPECT_EQ(rig.Cell(row, 2), "Sound36    ");
}

TEST(CubDrmMap, ChannelAndPortForOneRowOrARowAndAllBelow) {
    MapRig rig;
    CubDrmMap& w = *rig.w;
    w.mnuCM[0]->trigger();

    rig.Click(2, 8);
    EXPECT_TRUE(w.mnuChn->isVisible());
    // Row 2 is the third row, hence "from 3 to 64" in the title.
    EXPECT_EQ(w.mnuChnAll->title(), "Apply to All from 3 to 64");
    w.ChnItems[9]->trigger();  // "Chn 10"
    // Triggering an item from code does not close its popup menu, which would otherwise stay open
    // over the next click.
    w.mnuChn->hide();
    EXPECT_EQ(rig.Cell(2, 8), "10");
    // Channels are stored from 0 and shown from 1, so "Chn 10" is stored as 9. Ports are shown as
    // stored: "Midi Port 3" appears as 2.
    EXPECT_EQ(w.Map.Value(w.RecordOfRow(2), DrumRec::Channel), 9);
    EXPECT_EQ(rig.Cell(3, 8), "1");

    rig.Click(2, 9);
    EXPECT_TRUE(w.mnuOut->isVisible());
    EXPECT_EQ(w.mnuOutAll->title(), "Apply to All from 3 to 64");
    w.OutAllItems[2]->trigger();  // "Midi Port 3", this row and all below
    w.mnuOut->hide();
    for (int r = 0; r < 64; ++r) {
        const int expected = r >= 2 ? 2 : 0;
        EXPECT_EQ(rig.Cell(r, 9), QString::number(expected)) << r;
        EXPECT_EQ(w.Map.Value(w.RecordOfRow(r), DrumRec::Port), expected) << r;
    }

    rig.Click(5, 8);
    w.ChnAllItems[15]->trigger();
    w.mnuChn->hide();
    EXPECT_EQ(rig.Cell(4, 8), "1");
    EXPECT_EQ(rig.Cell(5, 8), "16");
    EXPECT_EQ(rig.Cell(63, 8), "16");

    const Bytes saved = rig.Saved();
    CubaseDrumMap read;
    ASSERT_TRUE(ParseDrumMap(saved, read));
    // Row 2 keeps its own channel because the later choice for a whole range started at row 5. Row
    // 63 was reached by both range choices, the port and the channel.
    EXPECT_EQ(read.Value(w.RecordOfRow(2), DrumRec::Channel), 9);
    EXPECT_EQ(read.Value(w.RecordOfRow(63), DrumRec::Channel), 15);
    EXPECT_EQ(read.Value(w.RecordOfRow(63), DrumRec::Port), 2);
}

TEST(CubDrmMap, PressingARowPlaysItsNoteUntilReleased) {
    MapRig rig;
    CubDrmMap& w = *rig.w;
    w.mnuCM[0]->trigger();
    const int row = rig.RowOfNote(36);
    QWidget* view = w.Grid->viewport();
    struct Case {
        int col;
        std::vector<Bytes> heard;
    };
    // 0x90 starts and 0x80 ends note 0x24, which is 36. Columns 0 and 1 play at full velocity 127,
    // a level column plays at its own level (70, 110 or 120), and columns 4 and 5 are silent.
    const Case cases[] = {
        {0, {Bytes{0x90, 0x24, 0x7F}, Bytes{0x80, 0x24, 0x00}}},
        {1, {Bytes{0x90, 0x24, 0x7F}, Bytes{0x80, 0x24, 0x00}}},
        {10, {Bytes{0x90, 0x24, 70}, Bytes{0x80, 0x24, 0x00}}},
        {12, {Bytes{0x90, 0x24, 110}, Bytes{0x80, 0x24, 0x00}}},
        {13, {Bytes{0x90, 0x24, 0x78}, Bytes{0x80, 0x24, 0x00}}},
        {5, {}},
        {4, {}},
    };
    for (const Case& c : cases) {
        rig.karma->Heard.clear();
        QTest::mousePress(view, Qt::LeftButton, {}, rig.CellCentre(row, c.col));
        // After the press just the note-on may have been sent; the note-off has to wait for the
        // release.
        EXPECT_EQ(rig.karma->HeardShort().size(), c.heard.empty() ? 0u : 1u) << c.col;
        QTest::mouseRelease(view, Qt::LeftButton, {}, rig.CellCentre(row, c.col));
        EXPECT_EQ(rig.karma->HeardShort(), c.heard) << c.col;
    }

    // The note keeps its channel: the release goes where the press went.
    w.Map.SetChannel(w.RecordOfRow(row), 9);
    rig.karma->Heard.clear();
    QTest::mousePress(view, Qt::LeftButton, {}, rig.CellCentre(row, 0));
    // Changes the channel while the note sounds. The note-off must still go out as 0x89 and not
    // 0x83, or the note would hang on the first channel.
    w.Map.SetChannel(w.RecordOfRow(row), 3);
    QTest::mouseRelease(view, Qt::LeftButton, {}, rig.CellCentre(row, 0));
    EXPECT_EQ(rig.karma->HeardShort(), (std::vector<Bytes>{Bytes{0x99, 0x24, 0x7F}, Bytes{0x89, 0x24, 0x00}}));

    // Off-line nothing is sent.
    rig.state.OffLineEditing = true;
    rig.karma->Heard.clear();
    QTest::mouseClick(view, Qt::LeftButton, {}, rig.CellCentre(row, 0));
    EXPECT_TRUE(rig.karma->Heard.empty());
}

TEST(CubDrmMap, SavingAsksForAFileProposingTheKitName) {
    MapRig rig;
    CubDrmMap& w = *rig.w;
    w.mnuCM[0]->trigger();

    // Cancel: nothing written; the input was paused while the dialog was up.
    rig.dialogs.answer.reset();
    w.SaveDrumMap();
    ASSERT_EQ(rig.dialogs.asked.size(), 1u);
    const SaveDialogRequest& asked = rig.dialogs.asked[0];
    EXPECT_EQ(asked.title, "Create Cubase Drum Map File");
    EXPECT_EQ(asked.filter, "Cubase Drum Map (*.drm)");
    EXPECT_EQ(asked.suffix, "drm");
    // The caption's slash can't be part of a file name and is dropped, as are the blanks at its
    // end.
    EXPECT_EQ(asked.proposed, "036 RockKit");
    EXPECT_EQ(rig.dialogs.inputPaused, std::vector<bool>{true});
    // The MIDI input has to run again even though the dialog was cancelled.
    EXPECT_TRUE(rig.road->In().Delivering());
    EXPECT_TRUE(rig.writes.empty());

    // A path of two characters writes nothing.
    rig.dialogs.answer = QString("ab");
    w.SaveDrumMap();
    EXPECT_TRUE(rig.writes.empty());
    // The short path is remembered although nothing was written, so the next dialog proposes "ab"
    // instead of the kit's name.
    EXPECT_EQ(w.DrumMapFileName, "ab");

    // Ctrl+S saves, through the shortcut dispatcher when there is one.
    rig.dialogs.answer = QString("/maps/rock.drm");
    // No shortcut handler is linked in this rig, so the window handles Ctrl+S by itself.
    QTest::keyClick(w.Grid, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(rig.writes.size(), 1u);
    EXPECT_EQ(rig.writes[0].first, "/maps/rock.drm");
    EXPECT_EQ(rig.writes[0].second.size(), 1630u);
    EXPECT_EQ(rig.dialogs.asked.back().proposed, "ab");
    EXPECT_TRUE(rig.messages.empty());

    // A failed write is told.
    rig.failWrite = true;
    w.MENUSHORT('s');
    EXPECT_EQ(rig.messages, std::vector<std::string>{"The drum map could not be written:\r\n/maps/rock.drm\r\nread-only"});
}

TEST(CubDrmMap, KeysWithModifiersGoToTheDispatcherAndEscUnloads) {
    FixedKit kit;
    std::vector<std::array<int, 3>> calls;
    CubDrmMapLinks links;
    links.Kit = &kit;
    links.HandleShortcut = [&](int w, int key, int shift) {
        calls.push_back({w, key, shift});
        return true;
    };
    // Built without MapRig because this window keeps its own delete-on-close and is owned by
    // nobody else. The QPointer turns null once it is deleted.
    QPointer<CubDrmMap> w = new CubDrmMap(links);
    w->show();
    w->mnuCM[0]->trigger();
    QTest::keyClick(w->Grid, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w->Grid, Qt::Key_F6, Qt::ShiftModifier);
    QTest::keyClick(w->Grid, Qt::Key_A);  // a plain key is no shortcut and plays nothing
    // Ctrl arrives as 2 and Shift as 1, and F6 as key 117. The plain A is missing from the list,
    // and since the handler returns true, Ctrl+S is not saved a second time by the window.
    EXPECT_EQ(calls, (std::vector<std::array<int, 3>>{{10, 'S', 2}, {10, 117, 1}}));
    QTest::keyClick(w->Grid, Qt::Key_Escape);
    // Deletion on close is only posted, and no event loop runs here, so the pending delete has to
    // be carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST(CubDrmMap, AKitNameHoldingD200StillGivesAWellFormedMap) {
    MapRig rig;
    // Changed before a layout is chosen, since the names are taken from the kit at that moment.
    for (auto& k : rig.kit.keys) k.high = " ROM:000 D200D200D200";
    rig.w->mnuCM[1]->trigger();
    EXPECT_EQ(rig.w->Grid->rowCount(), 88);
    EXPECT_EQ(rig.Cell(0, 2), "D200D200D20");
    const Bytes saved = rig.Saved();
    ASSERT_EQ(saved.size(), 3230u);
    // The same four letters also mark the part after the records, at 128 * 24 + 10 = 3082. Finding
    // that place by searching for the text would stop at the first sound name, so it is checked at
    // its fixed position.
    EXPECT_EQ(saved.mid(3082 + 1, 4), Bytes::fromText("D200"));
    EXPECT_EQ(saved.mid(3220 + 1, 4), Bytes::fromText("S000"));
}

// Esc while a name or level is typed ends that edit and keeps what was typed;
// closing the window (Esc in the grid, "&Exit") with an edited map asks first.
TEST(CubDrmMap, EscEndsAnEditAndClosingAnEditedMapAsksToSaveIt) {
    struct Case {
        const char* what;
        SaveAnswer answer;
        // An empty value stands for a cancelled file dialog, which must count as not saved and so
        // keep the window open.
        std::optional<QString> path;  // the save dialog's answer
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {"Cancel keeps the window and its map", SaveAnswer::Cancel, QString("/maps/kit.drm"), false, false},
        {"Save, then cancelling the file dialog, keeps them", SaveAnswer::Save, std::nullopt, false, false},
        {"Save writes the map, then closes", SaveAnswer::Save, QString("/maps/kit.drm"), true, true},
        {"Discard closes without writing", SaveAnswer::Discard, QString("/maps/kit.drm"), true, false},
    };
    for (const Case& c : cases) {
        MapRig rig;
        CubDrmMap& w = *rig.w;
        w.mnuCM[0]->trigger();
        const int record = w.RecordOfRow(3);
        rig.DoubleClick(3, 10);
        ASSERT_TRUE(w.TxtEdit->isVisible()) << c.what;
        w.TxtEdit->selectAll();
        QTest::keyClicks(w.TxtEdit, "50");
        // Ends the edit without undoing it: the 50 is checked further down, in the map as well as
        // in the cell.
        QTest::keyClick(w.TxtEdit, Qt::Key_Escape);
        rig.Click(3, 2);
        ASSERT_TRUE(w.TxtEdit->isVisible()) << c.what;
        QTest::keyClick(w.TxtEdit, Qt::Key_Escape);
        EXPECT_FALSE(w.TxtEdit->isVisible()) << c.what;
        // Esc in the editor must not travel on to the window, where the same key means close and
        // would bring up the question.
        EXPECT_TRUE(w.isVisible()) << c.what;
        EXPECT_TRUE(rig.saveQuestions.empty()) << c.what;
        EXPECT_EQ(w.Map.Value(record, DrumRec::Level1), 50) << c.what;
        EXPECT_EQ(rig.Cell(3, 10), "50") << c.what;

        rig.saveAnswer = c.answer;
        rig.dialogs.answer = c.path;
        QTest::keyClick(w.Grid, Qt::Key_Escape);
        // The question names the file that saving would propose, taken from the kit's caption as
        // long as no path was chosen.
        EXPECT_EQ(rig.saveQuestions, std::vector<std::string>{"Save Cubase Drum Map?\r\n036 RockKit"}) << c.what;
        EXPECT_EQ(w.isVisible(), !c.closes) << c.what;
        EXPECT_EQ(rig.writes.size(), c.written ? 1u : 0u) << c.what;
        if (c.closes) continue;
        EXPECT_EQ(w.Map.Value(record, DrumRec::Level1), 50) << c.what;
        // Asked again at the next close; the menu's Exit closes the same way.
        rig.saveAnswer = SaveAnswer::Discard;
        w.mnuExit->trigger();
        EXPECT_EQ(rig.saveQuestions.size(), 2u) << c.what;
        EXPECT_FALSE(w.isVisible()) << c.what;
    }

    // A map as built, or as last saved, closes without a question.
    MapRig rig;
    CubDrmMap& w = *rig.w;
    w.mnuCM[2]->trigger();
    w.close();
    EXPECT_FALSE(w.isVisible());
    // The window can be shown again because the rig switched off deletion on close. An edit
    // followed by a save must then leave nothing to ask about.
    w.show();
    rig.DoubleClick(0, 13);
    QTest::keyClicks(w.TxtEdit, "9");
    QTest::keyClick(w.TxtEdit, Qt::Key_Return);
    ASSERT_EQ(rig.Saved().size(), 3230u);
    w.close();
    EXPECT_FALSE(w.isVisible());
    // The rig's default answer is Cancel, so a question asked by mistake would also have kept the
    // window open.
    EXPECT_TRUE(rig.saveQuestions.empty());
}

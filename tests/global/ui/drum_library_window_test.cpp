/*
 * Drives the drum sound library window through its widgets and methods and checks the item list,
 * the files and the instrument traffic that result. The fixture builds a temporary data directory,
 * a fake instrument and a kit model, then gives the window callbacks that record messages,
 * questions and dialog requests and answer them from preset fields. A test opens the window first,
 * fills the library next and then clicks, triggers or calls. Grid rows run one ahead of the list:
 * row 0 is the heading, so row 3 shows library.Items[2] and carries the number 2.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>

#include "core/clipboards.h"
#include "core/list_files.h"
#include "core/records.h"
#include "core/single_files.h"
#include "global/drum_bindings.h"
#include "global/drum_fakes.h"
#include "global/drum_kit.h"
#include "global/drum_kit_edits.h"
#include "global/drum_sample_naming.h"
#include "global/ui/drum_library_window.h"
#include "midi/fake_instrument.h"
#include "widgets/file_dialog.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// Builds a 112-byte library item: 32 sound bytes, then the name in 80 characters. Bytes counts
// from 1, so with fill 0 the sound is 1, 2 and so on up to 32, and the mask keeps larger fills
// within seven bits. Items built with the same fill differ in their name alone.
Bytes Item(const std::string& name, int fill = 0) {
    Bytes block(32);
    for (std::size_t i = 1; i <= 32; ++i) block.set(i, (fill + static_cast<int>(i)) & 0x7F);
    return DrumLibItemOf(block, name);
}

// By default the file dialog is cancelled, questions are answered yes and writes succeed, so a
// test sets only the fields in which it departs from that.
class DrumLibraryWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep this directory apart from those of tests running
        // at the same time.
        dir = fs::temp_directory_path() /
              ("velmoray-dtl-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        rig.app.DataDir = dir;
        for (int k = 0; k <= rig.app.WorkingSet.LastKit; ++k) kit(k) = InitialDrumKit();
        // These kits stand for the ROM kits; the send test picks 66 from this range to be refused.
        for (int k = 64; k <= 72; ++k) kit(k) = FakeRecord(DrumKitSize, "ROM", k);
        BuildSampleNames(samples, dir);
        rig.receive.Links.Drums = &model;
        rig.app.Clips.Links.DrumSoundText = [this](const Bytes& b) { return model.DrumSoundText(b); };
        // An empty queue means the user cancelled. Otherwise each request uses up one path,
        // whether it loads or saves, so a path left in the queue shows that no dialog was opened.
        dialog.Chooser = [this](const FileDialogRequest& request) -> std::optional<QString> {
            requests.push_back(request);
            if (paths.empty()) return std::nullopt;
            const std::string p = paths.front();
            paths.pop_front();
            return QString::fromStdString(p);
        };
    }
    void TearDown() override {
        // The window goes before the fixture's members do. The queues and lists its callbacks
        // write to are declared after it and would otherwise be destroyed while it still exists.
        window.reset();
        fs::remove_all(dir);
    }
    // Builds and shows the window. The links hold plain pointers to fixture members and callbacks
    // that capture the fixture, so the window must not outlive it.
    PhanDrm& Open() {
        DrumLibraryLinks links;
        links.Library = &library;
        links.Model = &model;
        links.Dialog = &dialog;
        links.WriteLibrary = [this](const fs::path& p, const Bytes& b) {
            if (failWrite) return WriteResult{false, p.filename().string() + " could not be written"};
            return WriteWholeFile(p, b);
        };
        links.WriteIndex = [](const fs::path& p, const std::vector<std::string>& lines) {
            return WriteLinesFile(p, lines);
        };
        links.ShowMessage = [this](const std::string& text) { messages.push_back(text); };
        links.Confirm = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        // A false answer means Discard, not Cancel: the command that asked goes on without saving.
        links.AskSave = [this](const std::string& text) {
            questions.push_back(text);
            return answer ? SaveAnswer::Save : SaveAnswer::Discard;
        };
        window = std::make_unique<PhanDrm>(rig.app, drums, links);
        window->show();
        return *window;
    }
    Bytes& kit(int k) { return rig.app.WorkingSet.DrumKits[static_cast<std::size_t>(k)]; }
    fs::path WriteFileOf(const std::string& name, const Bytes& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before a test loads the file.
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return dir / name;
    }
    // Replaces the items directly and redraws the grid. It goes through the window pointer, so
    // Open must come first; tests that depend on library.Changed set it after this call.
    void Fill(std::initializer_list<const char*> names) {
        library.Items.clear();
        for (const char* n : names) library.Items.push_back(Item(n));
        window->FillDrumLibGrid();
    }
    std::string Cell(int row, int col) { return window->GridX->item(row, col)->text().trimmed().toStdString(); }
    // The point is in viewport coordinates, so mouse events that use it have to be sent to
    // GridX->viewport() and not to the grid itself.
    QPoint CellAt(int row, int col) { return window->GridX->visualItemRect(window->GridX->item(row, col)).center(); }

    fs::path dir;
    InstrumentRig rig;
    DrumState drums;
    SampleNames samples;
    SampleTableNaming naming{samples};
    TransmitDrumSender sender{rig.tx};
    FakeDrumView view{rig.app};
    // The model receives the addresses of the sender, the naming and the view, which is why those
    // are declared above it and outlive it.
    DrumKitModel model{rig.app, drums, DrumLinks{&sender, nullptr, &naming, nullptr, &view, nullptr}};
    DrumLibrary library;
    fs::path lastFolder;
    FileDialog dialog{lastFolder};
    std::unique_ptr<PhanDrm> window;
    std::deque<std::string> paths;
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool answer = true;
    bool failWrite = false;
};

}  // namespace

// A file is accepted when its size is a whole number of 112-byte items, and zero items count as
// whole. An accepted file replaces the list and the caption.
TEST_F(DrumLibraryWindowTest, LibraryFilesLoadWholeItemsAndRefuseTheRest) {
    PhanDrm& w = Open();
    const fs::path empty = WriteFileOf("empty.dtl", Bytes());
    EXPECT_TRUE(w.Load_Lib_Files(empty.string()));
    EXPECT_EQ(w.windowTitle().toStdString(), "Karma Drum Sound Library - " + empty.string());
    EXPECT_EQ(w.GridX->rowCount(), 1);

    // Three items joined without header or separator make a valid file of 336 bytes.
    Bytes three = Item("One") + Item("Two") + Item("Three");
    const fs::path good = WriteFileOf("three.dtl", three);
    paths = {good.string()};
    w.LoadLibrary();
    ASSERT_EQ(library.Count(), 3);
    EXPECT_EQ(Cell(1, 1), "One");
    EXPECT_EQ(Cell(3, 1), "Three");
    EXPECT_EQ(Cell(3, 0), "2");
    EXPECT_EQ(Cell(0, 1), "Karma Drum Sounds");

    library.Changed = true;
    const QString caption = w.windowTitle();
    // 263168 is 2349 times 112 with 80 left over, so this file cannot be a list of items. The
    // refusal is reported once and must leave items, path, caption and the changed flag as they
    // were.
    const fs::path bank = WriteFileOf("bank.dkb", Bytes(263168));
    EXPECT_FALSE(w.Load_Lib_Files(bank.string()));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("bank.dkb"), std::string::npos);
    EXPECT_EQ(library.Count(), 3);
    EXPECT_EQ(library.Path, good.string());
    EXPECT_EQ(w.windowTitle(), caption);
    EXPECT_TRUE(library.Changed);
}

// A new item goes in front of the current one, and the selection moves down with the item it was
// on. Adding at row 2 of A, B, C gives A, new, B, C, with B still current in row 3.
TEST_F(DrumLibraryWindowTest, AddingAndPastingKeepTheCurrentItem) {
    PhanDrm& w = Open();
    Fill({"A", "B", "C"});
    rig.app.CurDrumKit = 3;
    drums.CurDrumKey = 36;
    w.GridX->setCurrentCell(2, 1);
    QTest::mouseClick(w.mnpFile[1], Qt::LeftButton);
    ASSERT_EQ(library.Count(), 4);
    EXPECT_EQ(Cell(1, 1), "A");
    EXPECT_EQ(Cell(3, 1), "B");
    // The number column is rewritten after the insertion, so it runs from 0 to 3 without a gap.
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(Cell(row, 0), std::to_string(row - 1));
    EXPECT_EQ(w.GridX->currentRow(), 3);
    const Bytes block = DrumSoundBlockOf(kit(3), 36);
    EXPECT_EQ(library.Items[1], DrumLibItemOf(block, model.DrumSoundText(block)));

    // A three-row copy; Add Current still adds exactly the key's sound once,
    // and the clipboard stays.
    w.GridX->setCurrentCell(1, 1);
    // The range is selected after the current cell is set, because setting the current cell
    // changes the selection.
    w.GridX->setRangeSelected(QTableWidgetSelectionRange(1, 0, 3, 2), true);
    w.Copy();
    ASSERT_EQ(library.CopyItems.size(), 3u);
    const Bytes clip = rig.app.Clips.DrumSoundClip;
    w.AddCurrent();
    EXPECT_EQ(library.Count(), 5);
    EXPECT_EQ(rig.app.Clips.DrumSoundClip, clip);

    // Paste Add of the three rows into an empty library.
    const auto copy = library.CopyItems;
    library.Items.clear();
    w.FillDrumLibGrid();
    library.CopyItems = copy;
    w.PasteToLib();
    ASSERT_EQ(library.Count(), 3);
    // The first copied item ends up last when three rows are pasted into an empty library.
    EXPECT_EQ(library.Items[2], copy[0]);
}

TEST_F(DrumLibraryWindowTest, SortRenameAndDragMarkTheLibraryChanged) {
    PhanDrm& w = Open();
    Fill({"Tom", "kick", "Snare"});
    library.Changed = false;
    w.mnuSort->trigger();
    // The order ignores case: kick, Snare, Tom. Comparing plain bytes would put kick last, behind
    // the capitals.
    EXPECT_EQ(Cell(1, 1), "kick");
    EXPECT_EQ(Cell(3, 1), "Tom");
    EXPECT_TRUE(library.Changed);
    answer = false;
    // Closing the library with changes asks first. Discard then empties the list and drops the
    // path from the caption.
    w.mnuCl->trigger();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Save Drum Sound Library?\r\n");
    EXPECT_EQ(library.Count(), 0);
    EXPECT_EQ(w.windowTitle(), "Karma Drum Sound Library");

    Fill({"A", "B", "C"});
    library.Changed = false;
    // Dragging by the number column swaps the two items and does not shift those between: A, B, C
    // becomes C, B, A, where a move would give B, C, A.
    QTest::mousePress(w.GridX->viewport(), Qt::LeftButton, {}, CellAt(1, 0));
    QTest::mouseRelease(w.GridX->viewport(), Qt::LeftButton, {}, CellAt(3, 0));
    EXPECT_EQ(Cell(1, 1), "C");
    EXPECT_EQ(Cell(3, 1), "A");
    EXPECT_EQ(Cell(1, 0), "0");
    EXPECT_TRUE(library.Changed);
    library.Changed = false;
    QTest::mousePress(w.GridX->viewport(), Qt::LeftButton, {}, CellAt(2, 0));
    // Releasing on the heading row is no valid target, so the order and the changed flag stay.
    QTest::mouseRelease(w.GridX->viewport(), Qt::LeftButton, {}, CellAt(0, 0));
    EXPECT_EQ(Cell(2, 1), "B");
    EXPECT_FALSE(library.Changed);

    // Renaming: in place, only that item, padded to 80 characters.
    const Bytes second = library.Items[1];
    const Bytes third = library.Items[2];
    w.StartRename(3);
    ASSERT_TRUE(w.Renaming());
    // Nothing else acts while a name is being edited.
    const int count = library.Count();
    w.MENUSHORT('X');
    w.MENUSHORT(46);
    w.PasteToLib();
    // The queued path must still be there afterwards; a load that reached the dialog would have
    // taken it.
    paths = {"never"};
    w.LoadLibrary();
    EXPECT_EQ(library.Count(), count);
    EXPECT_EQ(paths.size(), 1u);
    w.ReText->setText("Ride");
    QTest::keyClick(w.ReText, Qt::Key_Return);
    EXPECT_FALSE(w.Renaming());
    // Bytes 33 to 112 hold the name. A rename rewrites those and leaves sound bytes 1 to 32 alone.
    EXPECT_EQ(library.Items[2].text(33, 80), FitText("Ride", 80));
    EXPECT_EQ(library.Items[2].mid(1, 32), third.mid(1, 32));
    EXPECT_EQ(library.Items[1], second);
    EXPECT_EQ(Cell(3, 1), "Ride");
    EXPECT_TRUE(library.Changed);
}

// The menu state is worked out when PrepareEditMenu runs, so it is called again after the
// selection or the clipboard changes. The shortcuts go through MENUSHORT with a key code.
TEST_F(DrumLibraryWindowTest, EditMenuAndShortcuts) {
    PhanDrm& w = Open();
    Fill({"A", "B", "C"});
    // On the heading row there is no item to copy, cut or delete, while sorting concerns the whole
    // list and stays enabled.
    w.GridX->setCurrentCell(0, 1);
    w.PrepareEditMenu();
    EXPECT_FALSE(w.mnuC->isEnabled());
    EXPECT_FALSE(w.mnuCut->isEnabled());
    EXPECT_FALSE(w.mnuDel->isEnabled());
    EXPECT_FALSE(w.mnuPA->isEnabled());
    EXPECT_TRUE(w.mnuSort->isEnabled());

    w.GridX->setCurrentCell(2, 1);
    w.MENUSHORT('C');
    w.PrepareEditMenu();
    EXPECT_TRUE(w.mnuC->isEnabled() && w.mnuPA->isEnabled() && w.mnuDel->isEnabled());
    w.MENUSHORT('N');
    EXPECT_EQ(library.Count(), 3);
    w.MENUSHORT(46);  // Ctrl+Delete
    EXPECT_EQ(library.Count(), 2);
    EXPECT_EQ(Cell(2, 1), "C");
    // B was copied before it was deleted. Pasting puts it in front of C, now current, and restores
    // A, B, C.
    w.MENUSHORT('V');
    EXPECT_EQ(library.Count(), 3);
    EXPECT_EQ(Cell(2, 1), "B");
    w.GridX->setCurrentCell(1, 1);
    w.MENUSHORT('X');
    EXPECT_EQ(library.Count(), 2);
    // Cutting replaces the earlier copy of B on the clipboard with the whole item, name included.
    EXPECT_EQ(rig.app.Clips.DrumSoundClip, Item("A"));
}

// Column 2 of a row sends that item's sound to the current key of the current kit. A ROM kit is
// refused with a message before anything is sent or stored.
TEST_F(DrumLibraryWindowTest, SendCellPastesIntoTheCurrentUserKey) {
    PhanDrm& w = Open();
    Fill({"A", "B"});
    rig.app.CurDrumKit = 66;
    QTest::mouseClick(w.GridX->viewport(), Qt::LeftButton, {}, CellAt(2, 2));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Current Drum Kit is ROM Drumkit!\r\nSelect User Drum Kit first.");
    EXPECT_TRUE(rig.karma.Heard.empty());

    rig.app.CurDrumKit = 4;
    drums.CurDrumKey = 50;
    QTest::mouseClick(w.GridX->viewport(), Qt::LeftButton, {}, CellAt(2, 1));  // a name: nothing
    EXPECT_TRUE(rig.karma.Heard.empty());
    QTest::mouseClick(w.GridX->viewport(), Qt::LeftButton, {}, CellAt(2, 2));
    std::vector<int> parameters;
    for (const Bytes& m : rig.karma.Heard)
        if (m.size() == 12 && m.at(5) == 0x53) {
            EXPECT_EQ(m.at(7), 50);
            parameters.push_back(m.at(9));
        }
    ASSERT_GE(parameters.size(), 4u);
    EXPECT_EQ(std::vector<int>(parameters.begin(), parameters.begin() + 4), (std::vector<int>{0, 1, 11, 12}));
    // The kit and the view receive the 32 sound bytes only; the item's name stays in the library.
    EXPECT_EQ(DrumSoundBlockOf(kit(4), 50), Item("B").mid(1, 32));
    ASSERT_FALSE(view.shownBlocks.empty());
    EXPECT_EQ(view.shownBlocks.back(), Item("B").mid(1, 32));
}

TEST_F(DrumLibraryWindowTest, SaveWritesItemsAndAsksForADtlName) {
    PhanDrm& w = Open();
    Fill({"A", "B"});
    library.Changed = true;
    // A path that does not end in .dtl is not written to: saving opens the dialog and then adopts
    // the chosen name.
    library.Path = (dir / "old.dkb").string();
    const fs::path target = dir / "lib.dtl";
    paths = {target.string()};
    w.MENUSHORT('S');
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].Open);
    // Two items of 112 bytes, with nothing before or after them.
    EXPECT_EQ(fs::file_size(target), 224u);
    EXPECT_FALSE(library.Changed);
    EXPECT_EQ(library.Path, target.string());
    EXPECT_EQ(w.windowTitle().toStdString(), "Karma Drum Sound Library - " + target.string());

    // A failed save keeps the file, the flag and the caption.
    w.AddCurrent();
    // A marker caption shows that the failed save did not touch the title, which a successful one
    // would rewrite.
    w.setWindowTitle("unchanged");
    failWrite = true;
    EXPECT_FALSE(w.Save());
    EXPECT_TRUE(library.Changed);
    EXPECT_EQ(w.windowTitle(), "unchanged");
    EXPECT_EQ(fs::file_size(target), 224u);
    EXPECT_EQ(messages.size(), 1u);

    // Load with changes asks first; the library path follows in the question.
    answer = false;
    // No path is queued, so once the changes are discarded the load dialog is cancelled.
    w.MENUSHORT('O');
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Save Drum Sound Library ? \r\n" + target.string());
}

// A dropped file replaces the library only after the save question is settled. Choosing to save
// and failing abandons the drop; choosing Discard lets it load.
TEST_F(DrumLibraryWindowTest, DroppedFileWaitsForTheSaveQuestion) {
    PhanDrm& w = Open();
    Fill({"A"});
    library.Changed = true;
    library.Path = (dir / "mine.dtl").string();
    failWrite = true;  // the user wants to save, and the save fails
    const fs::path other = WriteFileOf("other.dtl", Item("X") + Item("Y"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(other.string()))});
    const auto dropFile = [&] {
        // The events are sent straight to the viewport, the enter before the drop as in a real
        // drag. The mime data outlives both because they only point to it.
        QDragEnterEvent enter(CellAt(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.GridX->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(CellAt(1, 1)), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w.GridX->viewport(), &drop);
    };
    dropFile();
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(library.Count(), 1);

    failWrite = false;
    answer = false;
    dropFile();
    EXPECT_EQ(library.Count(), 2);
    EXPECT_EQ(library.Path, other.string());
}

TEST_F(DrumLibraryWindowTest, IndexFileAndShutdown) {
    // The index file has to exist before the window opens. Its lines end in LF, CRLF and nothing,
    // and reading strips all three forms alike.
    std::ofstream(dir / "drm_lib.ini", std::ios::binary) << "one\ntwo\r\nthree";
    PhanDrm& w = Open();
    EXPECT_EQ(w.IndexLines, (std::vector<std::string>{"one", "two", "three"}));
    library.Changed = true;
    answer = false;
    EXPECT_TRUE(w.AskSaveBeforeClose());
    EXPECT_EQ(questions.size(), 1u);
    // A zero here tells the window that the program is shutting down, so closing it writes the
    // index, now with CRLF after every line.
    w.DrumLibLoaded = 0;
    w.close();
    std::ifstream in(dir / "drm_lib.ini", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "one\r\ntwo\r\nthree\r\n");

    // Without this reset, Open would build the second window while the first still existed, since
    // the new one is made before the old pointer is released.
    window.reset();
    fs::remove(dir / "drm_lib.ini");
    PhanDrm& again = Open();
    EXPECT_TRUE(again.IndexLines.empty());
    // Closing while loaded only hides; the final unload writes an empty file.
    again.close();
    EXPECT_FALSE(again.isVisible());
    EXPECT_FALSE(fs::exists(dir / "drm_lib.ini"));
    again.DrumLibLoaded = 0;
    again.show();
    again.close();
    EXPECT_EQ(fs::file_size(dir / "drm_lib.ini"), 0u);
}

TEST_F(DrumLibraryWindowTest, Screenshot) {
    const char* folder = std::getenv("VELMORAY_SCREENSHOTS");
    // The skip leaves the test here, so no window is opened and no picture written unless the
    // variable names a folder.
    if (!folder) GTEST_SKIP() << "VELMORAY_SCREENSHOTS not set";
    PhanDrm& w = Open();
    Fill({"Kick Dry | Snare", "Tom Hi", "Ride Cymbal", "Conga Slap"});
    w.GridX->setCurrentCell(2, 1);
    // Pending layout and paint events are handled before the window is grabbed.
    QApplication::processEvents();
    w.grab().save(QString(folder) + "/drum_library.png");
}

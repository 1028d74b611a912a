// The multisample chooser with its block edit menu, the Snapshots window and the
// program properties window, driven offscreen against the fake instrument.

#include <unistd.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "core/clipboards.h"
#include "core/model.h"
#include "core/records.h"
#include "core/sample_list.h"
#include "core/value_names.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"
#include "moss/moss_state.h"
#include "program/prg_par_table.h"
#include "program/program_pack.h"
#include "program/ui/a_snd_voice.h"
#include "program/ui/prop_prg.h"
#include "program/ui/snap.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "widgets/shortcuts.h"
#include "widgets/window_registry.h"
#include "transfer/program_editor_link.h"

using namespace velmoray;
using namespace velmoray::testing;
namespace fs = std::filesystem;

namespace {

// Counts the whole-window refills the echo of a dump causes.
struct WindowsLog : ProgramWindowsListener {
    // Goes up by one per call whichever window is named, so tests compare it with an earlier
    // reading rather than with a fixed total.
    int refills = 0;
    void UpDateMe(ProgramWindow) override { ++refills; }
};

// The program editor behind the fake instrument, loaded with the initial program.
struct ProgramRig : InstrumentRig {
    ProgramState prg;
    KarmaState karmaState;
    MossState moss;
    // Declared after prg, karmaState and moss because its initializer uses them, and members are
    // built in declaration order. Moving it above them would hand it objects that do not exist
    // yet.
    ProgramStateEditor editor{ProgramContext{app, prg, karmaState, moss}};
    WindowsLog windowsLog;
    SampleNames names;

    // The value, effect and parameter tables are built before a program is unpacked. The program
    // is unpacked straight into the state rather than sent, so a fresh rig has heard nothing and
    // tests can compare the complete list of messages.
    ProgramRig() {
        BuildValueTables();
        BuildFXNames();
        BuildPrgParTable();
        // The folder does not exist, so a name file on the test machine cannot alter the names the
        // tests expect.
        BuildSampleNames(names, "/nonexistent-velmoray-folder");
        BuildEXBSampleNames(names);
        // Gives number 23 of column 0 a fixed name, which the chooser tests look for at row 23 and
        // as the first sample of the "Organs" group.
        names.MultisampleNames.setName(23, 0, "023 Clav 1");
        // Lets what the instrument sends back reach the editor. Without this link an edit would be
        // heard by the instrument but the echo would not change prg, which several tests check.
        receive.Links.Program = &editor;
        prg.Windows = &windowsLog;
        app.CurrentMode = ModeProgramEdit;
        UnpackProgram(ctx(), InitialPcmPrg());
    }
    ProgramContext ctx() { return ProgramContext{app, prg, karmaState, moss}; }
    std::vector<Bytes> heard() const { return karma.HeardSysex(); }
    // Builds the message a test expects to be heard, with the same header the transmitter uses, so
    // whole messages can be compared byte for byte.
    Bytes change(int page, int parameter, int value) const {
        return BuildParChange(tx.Header(), ModeProgramEdit, page, parameter, value);
    }
    // The program dumps (40h) heard.
    std::vector<Bytes> dumps() const {
        // Picks messages by the function code in byte 5, so parameter changes drop out. Tests
        // compare this count with that of heard() to show that a dump was the sole traffic.
        std::vector<Bytes> out;
        for (const Bytes& m : heard())
            if (m.at(5) == 0x40) out.push_back(m);
        return out;
    }
};

// The chooser over that rig, with a temporary folder for the user's name list.
struct ChooserRig : ProgramRig {
    fs::path dir;
    // Must stay above dialog, whose initializer takes it.
    fs::path lastFolder;
    FileDialog dialog{lastFolder};
    // The answer the replaced file dialog gives. Empty stands for a cancelled dialog, which is
    // also the state at the start.
    std::optional<QString> fileAnswer;
    std::vector<std::string> shown;
    // Starts as the real writer. A test can assign another function at any time, since the
    // chooser's link looks this member up at each call.
    FileWriter write = WriteWholeFile;
    A_Snd_Voice* chooser = nullptr;

    ChooserRig() {
        // Process id and test name together keep test processes that run at the same time out of
        // each other's folders.
        dir = fs::temp_directory_path() /
              ("velmoray-chooser-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run with the same process id and test name may have left, so a
        // test starts with an empty folder.
        fs::remove_all(dir);
        fs::create_directories(dir);
        dialog.Chooser = [this](const FileDialogRequest&) { return fileAnswer; };
        SampleChooserLinks links;
        links.Table = &names.MultisampleNames;
        links.Groups = MultisampleGroups();
        links.Dialog = &dialog;
        links.NamesFile = dir / "mltsampl.txt";
        links.TakeNames = [this](const std::string& text) { SetMultisampleNamesFromText(names, text); };
        // Calls through the rig instead of handing over a copy of write. With a copy, a failing
        // writer assigned later in a test would have no effect.
        links.Write = [this](const fs::path& p, const Bytes& b) { return write(p, b); };
        links.ShowMessage = [this](const std::string& text) { shown.push_back(text); };
        chooser = new A_Snd_Voice(ctx(), tx, std::move(links));
        // Qt then treats the window as shown, so isVisible() and layout work, without putting it
        // on the screen.
        chooser->setAttribute(Qt::WA_DontShowOnScreen);
    }
    ~ChooserRig() {
        // The chooser goes first, while the name table, dialog and callbacks it was linked to
        // still exist. Members of the rig are destroyed after this body has run.
        delete chooser;
        fs::remove_all(dir);
    }
    // Pending events are handled first so that the list is laid out and the item's rectangle is
    // current. The click goes to the viewport, which is the widget that receives mouse events in a
    // Qt item view.
    void clickRow(int row) {
        QListWidget* list = chooser->oscList;
        QApplication::processEvents();
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The row must exist: item() returns null outside the list, and the result is used unchecked.
    QString row(int r) const { return chooser->oscList->item(r)->text(); }
};

}  // namespace

// ---- the multisample chooser ----------------------------------------------------------

TEST(A_Snd_Voice, ARowSetsTheBankAndThenTheNumberOfTheTarget) {
    ChooserRig rig;
    // Page 15 with parameter 6 is oscillator 2's low multisample, while page 2 with parameter 1,
    // further down, is oscillator 1's high one.
    rig.chooser->ShowFor(15, 6);
    EXPECT_TRUE(rig.chooser->isVisible());
    EXPECT_EQ(rig.chooser->windowTitle(), "Oscillator 2 Multisound [LOW]");
    ASSERT_EQ(rig.row(23), "023 Clav 1");
    rig.clickRow(23);
    // The bank goes to the parameter just below the target, here 5, and the number to the target
    // itself, 6. The vectors are compared in order, so sending the number before the bank would
    // fail.
    EXPECT_EQ(rig.heard(), (std::vector<Bytes>{rig.change(15, 5, 0), rig.change(15, 6, 23)}));
    EXPECT_EQ(rig.chooser->Desc->text(), "023 Clav 1 ");
    EXPECT_EQ(rig.prg.PrgRec.Osc[1].at(6), 23) << "the echo set oscillator 2's low multisample";

    rig.chooser->ShowFor(2, 1);
    EXPECT_EQ(rig.chooser->windowTitle(), "Oscillator 1 Multisound [HIGH]");
}

TEST(A_Snd_Voice, SortedAToZARowReadsItsNumberFromTheBrackets) {
    ChooserRig rig;
    rig.chooser->ShowFor(2, 1);
    rig.chooser->mnuSortN[1]->trigger();
    EXPECT_TRUE(rig.chooser->mnuSortN[1]->isChecked());
    EXPECT_FALSE(rig.chooser->mnuSortN[0]->isChecked());
    // In A to Z order the row index no longer gives the number, which stands in the brackets
    // instead. Here they hold 000, so bank 0 goes to parameter 0 and number 0 to parameter 1.
    ASSERT_EQ(rig.row(0), "A.Piano [000 ]");
    rig.clickRow(0);
    EXPECT_EQ(rig.heard(), (std::vector<Bytes>{rig.change(2, 0, 0), rig.change(2, 1, 0)}));

    // A group first lists by number, then brings the group's first sample into the first column.
    rig.chooser->mnuINS[1]->trigger();  // "Organs"
    EXPECT_TRUE(rig.chooser->mnuSortN[0]->isChecked());
    EXPECT_EQ(rig.row(23), "023 Clav 1");
    QApplication::processEvents();
    // The rectangle is in viewport coordinates. A left edge from 0 up to a quarter of the width
    // means the list has scrolled sideways until the item stands at the left, not merely into
    // view.
    const QRect organ = rig.chooser->oscList->visualItemRect(rig.chooser->oscList->item(23));
    EXPECT_GE(organ.left(), 0);
    EXPECT_LT(organ.left(), rig.chooser->oscList->viewport()->width() / 4);
}

TEST(A_Snd_Voice, TheBoardListPicksAnExpansionColumn) {
    ChooserRig rig;
    rig.chooser->ShowFor(2, 6);
    rig.chooser->SSRec_Click(SampleChooser::EXB);
    ASSERT_TRUE(rig.chooser->EXBList->isVisible());
    ASSERT_EQ(rig.chooser->EXBList->count(), 8);
    EXPECT_EQ(rig.chooser->EXBList->item(3)->text(), "Piano");
    QApplication::processEvents();
    QTest::mouseClick(rig.chooser->EXBList->viewport(), Qt::LeftButton, {},
                      rig.chooser->EXBList->visualItemRect(rig.chooser->EXBList->item(3)).center());
    EXPECT_FALSE(rig.chooser->EXBList->isVisible());
    // Board row 3 opens name column 9, and that column is also the bank value sent below. Row 2 of
    // its four samples then gives number 2.
    EXPECT_EQ(rig.chooser->ShownColumn, 9);
    ASSERT_EQ(rig.chooser->oscList->count(), 4);
    rig.clickRow(2);
    EXPECT_EQ(rig.heard(), (std::vector<Bytes>{rig.change(2, 5, 9), rig.change(2, 6, 2)}));
}

TEST(A_Snd_Voice, NothingIsSentWhileApplyingDataAndInDrumsModeTheChooserHides) {
    ChooserRig rig;
    rig.chooser->ShowFor(2, 1);
    // While this flag is set, a click on a row must not be sent back to the instrument as if the
    // user had made an edit.
    rig.app.IsUpdating = true;
    rig.clickRow(5);
    EXPECT_TRUE(rig.heard().empty());
    rig.app.IsUpdating = false;

    // The mode changes behind the open window, so the chooser has to look at it when a row is
    // clicked. ShowFor checks it too and leaves the window hidden.
    rig.prg.OscMode = 2;
    rig.clickRow(6);
    EXPECT_TRUE(rig.heard().empty());
    EXPECT_FALSE(rig.chooser->isVisible());
    rig.chooser->ShowFor(15, 1);
    EXPECT_FALSE(rig.chooser->isVisible());
}

TEST(A_Snd_Voice, InstrumentIsEnabledOnlyByROM) {
    ChooserRig rig;
    rig.chooser->ShowFor(2, 1);
    for (int panel : {SampleChooser::Sort, SampleChooser::File, SampleChooser::Instrument, SampleChooser::EXB}) {
        // Each round starts from ROM, which enables Instrument again. Otherwise the button would
        // still be disabled from the round before and the check after the panel click would prove
        // nothing.
        rig.chooser->SSRec_Click(SampleChooser::ROM);
        EXPECT_TRUE(rig.chooser->SSRec[SampleChooser::Instrument]->isEnabled());
        rig.chooser->SSRec_Click(panel);
        // Sort and Instrument have popup menus, which are closed here so that none stays open into
        // the next round. The File round ends at once because fileAnswer is empty.
        for (QMenu* m : {rig.chooser->mnuSort, rig.chooser->mnuINSTR}) m->hide();
        EXPECT_FALSE(rig.chooser->SSRec[SampleChooser::Instrument]->isEnabled()) << panel;
    }
    EXPECT_TRUE(rig.chooser->SSRec[SampleChooser::RAM]->isHidden());
    EXPECT_EQ(rig.chooser->SelectedColumnPanel(), SampleChooser::EXB);
}

TEST(A_Snd_Voice, FileReplacesTheUserListAndListsAgain) {
    ChooserRig rig;
    rig.chooser->ShowFor(2, 1);
    const fs::path chosen = rig.dir / "mine.txt";
    { std::ofstream(chosen, std::ios::binary) << "Alpha\r\nBeta\r\n"; }
    rig.chooser->SSRec_Click(SampleChooser::RAM);
    // The user's column still has no names, so a row shows just its three-digit number.
    EXPECT_EQ(rig.row(0), "000");
    // Sorting A to Z first makes the later check meaningful: loading a file has to switch the list
    // back to number order.
    rig.chooser->mnuSortN[1]->trigger();

    rig.fileAnswer = QString::fromStdString(chosen.string());
    rig.chooser->SSRec_Click(SampleChooser::File);
    std::ifstream in(rig.dir / "mltsampl.txt", std::ios::binary);
    // Read in binary to show that the chosen file is stored byte for byte, line ends included.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Alpha\r\nBeta\r\n");
    // The second line of the file becomes number 1, and its name gets the three-digit number in
    // front. The second argument, 1, is the user's column.
    EXPECT_EQ(rig.names.MultisampleNames.name(1, 1), "001 Beta");
    EXPECT_TRUE(rig.chooser->mnuSortN[0]->isChecked());
    EXPECT_EQ(rig.row(0), "000 Alpha");
    EXPECT_TRUE(rig.shown.empty());

    // A failed write keeps the old list and says why; an unreadable choice writes nothing.
    rig.write = [](const fs::path&, const Bytes&) { return WriteResult{false, "mltsampl.txt could not be written"}; };
    { std::ofstream(chosen, std::ios::binary) << "Gamma\r\n"; }
    rig.chooser->SSRec_Click(SampleChooser::File);
    EXPECT_EQ(rig.shown, (std::vector<std::string>{"mltsampl.txt could not be written"}));
    // The table still holds Alpha because names are taken over only once the file has been
    // written. Taking them first would leave the list and the stored file different after a
    // failure.
    EXPECT_EQ(rig.names.MultisampleNames.name(0, 1), "000 Alpha");
    rig.fileAnswer = QString::fromStdString((rig.dir / "missing.txt").string());
    rig.chooser->SSRec_Click(SampleChooser::File);
    EXPECT_EQ(rig.shown.size(), 2u);
    rig.fileAnswer.reset();
    rig.chooser->SSRec_Click(SampleChooser::File);
    EXPECT_EQ(rig.shown.size(), 2u) << "a cancelled dialog says nothing";
}

TEST(A_Snd_Voice, ClosingOnlyHidesUntilUnloaded) {
    ChooserRig rig;
    WindowRegistry windows;
    windows.Add("A_Snd_Voice", rig.chooser);
    // A QPointer turns null when its object is deleted, so it tells a hidden window from a
    // destroyed one.
    QPointer<A_Snd_Voice> alive = rig.chooser;
    rig.chooser->ShowFor(2, 1);
    QTest::keyClick(rig.chooser->oscList, Qt::Key_Return);
    EXPECT_FALSE(rig.chooser->isVisible());
    rig.chooser->ShowFor(2, 1);
    QTest::mouseClick(rig.chooser->SSPanel1, Qt::LeftButton);
    EXPECT_FALSE(rig.chooser->isVisible());
    rig.chooser->ShowFor(2, 1);
    // close() returns false because the window refuses the close event and hides instead.
    EXPECT_FALSE(rig.chooser->close());
    EXPECT_TRUE(alive);
    EXPECT_TRUE(windows.Unload("A_Snd_Voice"));
    EXPECT_FALSE(rig.chooser->isVisible());
    // Unloading clears the property that turns a close into a hide. The chooser is still read
    // through its plain pointer here, and the rig's destructor deletes it.
    EXPECT_FALSE(rig.chooser->property(HideOnCloseProperty).toBool());
}

// ---- the block edit menu -----------------------------------------------------------------

TEST(BlockEditMenu, CopyEnablesPasteOnTheOtherOscillatorAndPasteSendsOneDump) {
    ChooserRig rig;
    A_Snd_Voice& c = *rig.chooser;
    EXPECT_EQ(c.mnuEdit->actions().size(), 5);
    EXPECT_EQ(c.mnuCompare->text(), "C&ompare");
    EXPECT_TRUE(c.mnuEdit->actions()[3]->isSeparator());
    EXPECT_EQ(c.mnuInit->text(), "Initialize");

    // Nothing has been copied yet, so Paste is off. The enabled state is worked out at each
    // PrepareBlockMenu call, which is why the test calls it again after the copy.
    c.PrepareBlockMenu(805);
    EXPECT_FALSE(c.mnuPaste->isEnabled());
    Bytes out1 = GetPrgBlock(rig.prg.PrgRec, 651);
    // Changes one byte so that the block differs from its initial content. The comparison after
    // the paste then shows that this very block arrived in oscillator 2.
    out1.set(1, 77);
    SetPrgBlock(rig.prg.PrgRec, 651, out1);
    c.PrepareBlockMenu(651);
    c.mnuCopy->trigger();
    c.PrepareBlockMenu(805);
    EXPECT_TRUE(c.mnuPaste->isEnabled());
    EXPECT_EQ(rig.prg.CurBlockStart, 805);
    const int refills = rig.windowsLog.refills;
    c.mnuPaste->trigger();
    // Lets the instrument's answer come in. The refill count and the program state checked below
    // depend on it.
    rig.Pump();
    ASSERT_EQ(rig.dumps().size(), 1u);
    // One message in all: the paste goes out as a whole program and not as a parameter change for
    // each byte.
    EXPECT_EQ(rig.heard().size(), 1u);
    EXPECT_GT(rig.windowsLog.refills, refills) << "the echo reloads the windows";
    EXPECT_EQ(GetPrgBlock(rig.prg.PrgRec, 805), out1);
    // The instrument and the editor must end up holding the same program, byte for byte.
    EXPECT_EQ(rig.karma.CurrentProgram, rig.app.WorkingSet.CurProgram);
}

TEST(BlockEditMenu, CompareAndInitializeEachSendOneDumpAndAnEmptyBlockNothing) {
    ChooserRig rig;
    A_Snd_Voice& c = *rig.chooser;
    const Bytes shown = GetPrgBlock(rig.prg.PrgRec, 477);
    // Records the block as it was shown, which is the version Compare switches back to.
    rig.prg.ShowBlockWhole(477, shown);
    rig.tx.SendPrgPar(ModeProgramEdit, 0, 9, 3);  // an edit of the common block (scale type)
    rig.Pump();
    const Bytes edited = GetPrgBlock(rig.prg.PrgRec, 477);
    ASSERT_NE(edited, shown);
    // Drops the parameter change made above, so the counts in the loop start from zero.
    rig.karma.Heard.clear();

    c.PrepareBlockMenu(477);
    // Compare swaps the two versions at each use: the first gives the block as shown, the second
    // brings the edit back, the third shows the old one again. Each swap sends one dump, so step i
    // expects i + 1.
    const Bytes expected[] = {shown, edited, shown};
    for (std::size_t i = 0; i < 3; ++i) {
        c.mnuCompare->trigger();
        rig.Pump();
        ASSERT_EQ(rig.dumps().size(), i + 1);
        EXPECT_EQ(GetPrgBlock(rig.prg.PrgRec, 477), expected[i]) << i;
    }

    // Fills the 14 bytes from 489 to 502 with a value to be overwritten. Initialize must restore
    // that range from the initial program and send the fourth dump, after the three from Compare.
    SetPrgBlock(rig.prg.PrgRec, 489, Bytes(14, 0x55));
    c.PrepareBlockMenu(489);
    c.mnuInit->trigger();
    EXPECT_EQ(rig.dumps().size(), 4u);
    EXPECT_EQ(GetPrgBlock(rig.prg.PrgRec, 489), InitialPcmPrg().mid(489, 14));

    // A MOSS program holds no PCM block: nothing is stored or sent.
    UnpackProgram(rig.ctx(), InitialMossPrg());
    rig.karma.Heard.clear();
    for (QAction* a : {c.mnuCompare, c.mnuPaste, c.mnuInit}) {
        c.PrepareBlockMenu(477);
        a->trigger();
    }
    EXPECT_TRUE(rig.heard().empty());
}

// ---- Snapshots -----------------------------------------------------------------------------

namespace {

struct SnapRig : ProgramRig {
    QPointer<SNAP> snap;
    WindowRegistry windows;
    // The dispatcher and the filter are built on windows, so they stay below it in this order.
    ShortcutDispatcher dispatcher{windows};
    ShortcutFilter filter{dispatcher, windows};

    SnapRig() {
        // The window is made when the registry first needs it, and again after it was unloaded.
        // Tests can therefore take snapshots before a window exists.
        windows.AddFactory("SNAP", [this] {
            auto* w = new SNAP(ctx(), tx);
            w->setAttribute(Qt::WA_DontShowOnScreen);
            return w;
        });
        // The pointer is checked because the registry entry outlives the window, and a shortcut
        // may arrive when none is there.
        windows.Find("SNAP")->menuShort = [this](int key) {
            if (snap) snap->MENUSHORT(key);
        };
        qApp->installEventFilter(&filter);
    }
    ~SnapRig() {
        // The application must forget the filter before the member is destroyed. The window may
        // already have been unloaded, in which case the QPointer gives null and delete does
        // nothing.
        qApp->removeEventFilter(&filter);
        delete snap.data();
    }
    SNAP& show() {
        windows.ShowRestored("SNAP");
        // Fetched again at each call, since an unloaded window is replaced by a new object. A
        // reference returned earlier must not be used after the window was unloaded.
        snap = qobject_cast<SNAP*>(windows.Find("SNAP")->widget.data());
        return *snap;
    }
    void take(const std::string& name, std::size_t size = PcmProgramSize) {
        // PcmProgramSize selects the PCM program, and another size selects the MOSS one. The name
        // is written from byte 1 and the program unpacked before TakeSnapshot, which stores the
        // program now loaded.
        Bytes p = size == PcmProgramSize ? InitialPcmPrg() : InitialMossPrg();
        p.put(1, Bytes::fromText(SnapshotName(name)));
        UnpackProgram(ctx(), p);
        TakeSnapshot(ctx());
    }
    // Reads the grid, so show() must have been called before.
    std::vector<std::string> column(int c) const {
        std::vector<std::string> out;
        for (int r = 0; r < snap->SnGrid->rowCount(); ++r) out.push_back(FromLatin1(snap->SnGrid->item(r, c)->text()));
        return out;
    }
    void clickRow(int row) {
        QApplication::processEvents();
        const QRect r = snap->SnGrid->visualRect(snap->SnGrid->model()->index(row, 1));
        QTest::mouseClick(snap->SnGrid->viewport(), Qt::LeftButton, {}, r.center());
    }
};

}  // namespace

TEST(Snapshots, TakenUnseenThenShownTheyAreNumberedFromTheNewest) {
    SnapRig rig;
    for (const char* n : {"One", "Two", "Three"}) rig.take(n);
    EXPECT_EQ(rig.prg.Snapshots.Count(), 3);
    EXPECT_FALSE(rig.prg.Snapshots.SnapVisible);
    SNAP& snap = rig.show();
    EXPECT_EQ(snap.windowTitle(), "Snapshots");
    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(rig.column(1), (std::vector<std::string>{SnapshotName("Three"), SnapshotName("Two"), SnapshotName("One")}));
    EXPECT_TRUE(rig.heard().empty());

    rig.take("Four");
    // A snapshot taken while the window is open is put on top, marked "---", and the numbers start
    // at 0 below it.
    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"---", "0", "1", "2"}));
    EXPECT_EQ(rig.column(1)[0], SnapshotName("Four"));
    for (int i = 0; i < 130; ++i) rig.take("Many");
    // Four and 130 more make 134 taken. The list stops at 127, and grid and list must agree on
    // that.
    EXPECT_EQ(snap.SnGrid->rowCount(), 127);
    EXPECT_EQ(rig.prg.Snapshots.Count(), 127);

    snap.mnuClear->trigger();
    EXPECT_EQ(snap.SnGrid->rowCount(), 0);
    EXPECT_EQ(rig.prg.Snapshots.Count(), 0);
}

TEST(Snapshots, AClickAuditionsOnlyWhileAutoAuditionIsChecked) {
    SnapRig rig;
    rig.take("First");
    rig.take("Second");
    SNAP& snap = rig.show();
    EXPECT_TRUE(snap.mnuAudition->isChecked());
    // The item starts checked, so this trigger turns it off and the next one turns it on again.
    snap.mnuAudition->trigger();
    rig.clickRow(1);
    EXPECT_TRUE(rig.heard().empty());
    snap.mnuAudition->trigger();
    // The same row is clicked a second time, so the audition has to follow the click and not a
    // change of selection. Row 1 is "First" because the newest stands at row 0.
    rig.clickRow(1);
    rig.Pump();
    ASSERT_EQ(rig.dumps().size(), 1u);
    EXPECT_EQ(rig.app.WorkingSet.CurProgram.text(1, 16), SnapshotName("First")) << "the editor loaded it";
}

TEST(Snapshots, RenameStoresSixteenCharactersAndKeepsThePlace) {
    SnapRig rig;
    for (const char* n : {"A", "B", "C"}) rig.take(n);
    SNAP& snap = rig.show();
    rig.clickRow(2);
    // Turned off so that the double click below sends no audition. Row 2 is "A", the oldest of the
    // three.
    snap.mnuAudition->setChecked(false);
    QTest::mouseDClick(snap.SnGrid->viewport(), Qt::LeftButton, {},
                       snap.SnGrid->visualRect(snap.SnGrid->model()->index(2, 1)).center());
    ASSERT_TRUE(snap.RenText->isVisible());
    EXPECT_EQ(snap.RenText->text(), QString::fromStdString(SnapshotName("A")));
    snap.RenText->setText("Lead");
    QTest::keyClick(snap.RenText, Qt::Key_Return);
    EXPECT_FALSE(snap.RenText->isVisible());
    // "Lead" is filled up with 12 spaces to the 16 characters of the name field.
    EXPECT_EQ(rig.prg.Snapshots.Items[2].text(1, 16), "Lead            ");
    EXPECT_EQ(rig.column(1)[2], "Lead            ");
    EXPECT_EQ(rig.prg.Snapshots.Count(), 3);

    snap.SnGrid->selectRow(0);
    snap.Rename_Click();
    QTest::keyClicks(snap.RenText, "zxcvbnm");  // the box keeps its keys from the piano
    snap.RenText->setText("Twenty characters!!!");
    snap.CommitRename();
    snap.CommitRename();  // Enter, then the focus loss: stored once
    // The 20 characters typed are cut after 16: "Twenty", a space and "character".
    EXPECT_EQ(rig.prg.Snapshots.Items[0].text(1, 16), "Twenty character");
}

TEST(Snapshots, AMossSnapshotCopiesToTheMossClipboardAndPastesBackInBankF) {
    SnapRig rig;
    rig.take("Pcm");
    rig.take("Moss", MossProgramSize);
    SNAP& snap = rig.show();
    snap.SnGrid->selectRow(0);
    // The enabled states are set when the menu is about to open. The signal is sent by hand
    // because the test does not open the menu, and again after each change that affects them.
    emit snap.EditMenu->aboutToShow();
    EXPECT_TRUE(snap.mnuCopy->isEnabled());
    EXPECT_FALSE(snap.mnuPaste->isEnabled());
    snap.mnuCopy->trigger();
    EXPECT_TRUE(rig.app.Clips.MossClipboard.HoldsData);
    EXPECT_FALSE(rig.app.Clips.PrgClipboard.HoldsData);
    EXPECT_EQ(rig.app.Clips.MossClipboard.Items[0].size(), MossProgramSize);

    emit snap.EditMenu->aboutToShow();
    EXPECT_FALSE(snap.mnuPaste->isEnabled()) << "bank A reads the program clipboard";
    // Bank numbers count from 0 for A, so 5 is bank F, where Paste reads the MOSS clipboard.
    rig.app.CurPrgBank = 5;
    emit snap.EditMenu->aboutToShow();
    EXPECT_TRUE(snap.mnuPaste->isEnabled());
    snap.mnuPaste->trigger();
    EXPECT_EQ(rig.prg.Snapshots.Count(), 3);
    EXPECT_EQ(rig.prg.Snapshots.Items[0], rig.app.Clips.MossClipboard.Items[0]);
    // The pasted entry stands on top and all rows are numbered from 0, unlike a snapshot taken
    // with the window open, which is marked "---".
    EXPECT_EQ(rig.column(0), (std::vector<std::string>{"0", "1", "2"}));

    // With nothing selected, Copy and Rename do nothing.
    snap.SnGrid->clearSelection();
    emit snap.EditMenu->aboutToShow();
    EXPECT_FALSE(snap.mnuCopy->isEnabled());
    EXPECT_FALSE(snap.mnuRename->isEnabled());
}

TEST(Snapshots, PastesBeyond127KeepTheListAt128) {
    SnapRig rig;
    for (int i = 0; i < 127; ++i) rig.take("S");
    SNAP& snap = rig.show();
    snap.SnGrid->selectRow(0);
    snap.Copy_Click();
    snap.Paste_Click();
    // Taking snapshots stops at 127 entries, but a paste may add one more. A further take and
    // paste must not push the list beyond 128.
    EXPECT_EQ(rig.prg.Snapshots.Count(), 128);
    EXPECT_EQ(snap.SnGrid->rowCount(), 128);
    rig.take("T");
    snap.Paste_Click();
    EXPECT_EQ(rig.prg.Snapshots.Count(), 128);
    EXPECT_EQ(snap.SnGrid->rowCount(), 128);
}

TEST(Snapshots, CtrlLettersReachMenuShortThroughTheDispatcher) {
    SnapRig rig;
    rig.take("Keys");
    SNAP& snap = rig.show();
    EXPECT_EQ(rig.windows.Find("SNAP")->windowId, SNAP::WindowNumber);
    snap.SnGrid->selectRow(0);
    // Key events pass through the filter on the application, then the dispatcher and the registry
    // entry's menuShort, before they reach MENUSHORT. Calling the window directly would not test
    // that path.
    QTest::keyClick(snap.SnGrid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(rig.app.Clips.PrgClipboard.HoldsData);
    QTest::keyClick(snap.SnGrid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rig.prg.Snapshots.Count(), 2);
    snap.SnGrid->selectRow(1);
    QTest::keyClick(snap.SnGrid, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(snap.RenText->isVisible());
    // The rename box carries the row being renamed in its Tag property. Row 1 is the original,
    // since the pasted copy went on top.
    EXPECT_EQ(snap.RenText->property("Tag").toString(), "1");
}

TEST(Snapshots, TheFirstCloseHidesALaterOneUnloads) {
    SnapRig rig;
    rig.take("Stay");
    SNAP& snap = rig.show();
    snap.close();
    ASSERT_TRUE(rig.snap);
    EXPECT_FALSE(rig.snap->isVisible());
    rig.show();
    rig.snap->close();
    // The window is deleted later through a posted event, and no event loop runs here, so the
    // event is delivered by hand. Until then the QPointer would still be set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(rig.snap);
    // The list must drop its pointer to the window, or the next snapshot would be reported to a
    // deleted object.
    EXPECT_EQ(rig.prg.Snapshots.View, nullptr);
    rig.take("Later");
    EXPECT_EQ(rig.show().SnGrid->rowCount(), 2) << "the list outlives the window";
}

// ---- program properties -----------------------------------------------------------------------

namespace {

struct PropRig : ProgramRig {
    QPointer<PROP_PRG> window;
    PropRig() {
        for (int c = 0; c < 16; ++c) app.PrgCategoryNames[static_cast<std::size_t>(c)] = "Cat " + std::to_string(c);
        PropPrgLinks links;
        links.App = &app;
        // The name contains the kit number asked for, so a label shows which number was read from
        // the program.
        links.DrumKitName = [](int kit) { return "Kit " + std::to_string(kit); };
        window = new PROP_PRG(std::move(links), names.MultisampleNames);
        window->setAttribute(Qt::WA_DontShowOnScreen);
    }
    // A test may have let the window unload itself. The QPointer is then null and delete does
    // nothing.
    ~PropRig() { delete window.data(); }
    Bytes& slot(int bank, int s) { return app.WorkingSet.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(s)]; }
};

}  // namespace

TEST(PROP_PRG, ShowsAProgramOfTheWorkingSetAndTheCombinationsPlayingIt) {
    PropRig rig;
    Bytes p = InitialPcmPrg();
    // Byte 479 is 25h and the label reads "Cat 5", so the upper digit does not count towards the
    // category. Bytes 503 and 504 form the multisample number, high byte first: 1 * 256 + 5 = 261.
    p.set(477, 1);
    p.set(479, 0x25);
    p.set(503, 0x01);
    p.set(504, 0x05);
    p.set(505, 0);
    rig.slot(0, 5) = p;
    Bytes combi = InitialCmb();
    combi.put(1, Bytes::fromText("Uses A005       "));
    // Bytes 801 and 802 hold program number 5 and bank 0. The same pair 56 bytes further on makes
    // the combination use the program twice.
    combi.set(801, 5);
    combi.set(802, 0);
    combi.set(801 + 56, 5);
    combi.set(802 + 56, 0);
    rig.app.WorkingSet.CmbData[0][5] = combi;

    PROP_PRG& w = *rig.window;
    ASSERT_TRUE(w.ShowProgramProperty(rig.app.WorkingSet, 0, 5, 0));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "KARMA PROGRAM      ");
    EXPECT_EQ(w.Cat->text(), "Cat 5");
    EXPECT_EQ(w.ParV[10]->text(), "DOUBLE");
    EXPECT_EQ(w.VoiceH[0]->text(), Latin1(" ROM:" + rig.names.MultisampleNames.name(261, 0)));
    EXPECT_FALSE(w.VoiceH[1]->isHidden());
    EXPECT_TRUE(w.DrumName->isHidden());
    EXPECT_EQ(w.ParS[0]->toolTip(), "Insert FX ON/OFF");
    EXPECT_EQ(w.ParS[6]->toolTip(), "FX 2 ON/OFF");
    EXPECT_FALSE(w.SSComb->isHidden());
    EXPECT_EQ(w.ProP_Bn, 0);
    EXPECT_EQ(w.ProP_Pn, 5);

    QTest::mouseClick(w.SSComb, Qt::LeftButton);
    EXPECT_FALSE(w.List1->isHidden());
    // The combination is listed once although two of its parts play the program, and the count
    // shows 1 as well.
    ASSERT_EQ(w.List1->count(), 1);
    EXPECT_EQ(w.List1->item(0)->text(), "A005 Uses A005        Chn . 1 . 3");
    EXPECT_EQ(w.InCmb->text(), "1");

    // A drum program: the kit, no multisample labels.
    p.set(477, 2);
    // With byte 477 at 2, the same two bytes give the drum kit: 0 * 256 + 9 = 9.
    p.set(503, 0);
    p.set(504, 9);
    rig.slot(0, 6) = p;
    ASSERT_TRUE(w.ShowProgramProperty(rig.app.WorkingSet, 0, 6, 0));
    // Showing another program closes the list and empties the count, so results for the previous
    // program do not stay in view.
    EXPECT_TRUE(w.List1->isHidden());
    EXPECT_EQ(w.InCmb->text(), "");
    EXPECT_EQ(w.DrumName->text(), "Kit 9");
    EXPECT_FALSE(w.DrumName->isHidden());
    EXPECT_TRUE(w.VoiceH[0]->isHidden() && w.VoiceL[0]->isHidden() && w.VoiceH[1]->isHidden());

    // A MOSS program leaves the labels as they were.
    rig.slot(5, 0) = InitialMossPrg();
    rig.slot(5, 0).set(477, 3);
    ASSERT_TRUE(w.ShowProgramProperty(rig.app.WorkingSet, 5, 0, 0));
    EXPECT_EQ(w.DrumName->text(), "Kit 9");
    EXPECT_FALSE(w.DrumName->isHidden());
    EXPECT_EQ(w.ParV[10]->text(), "");
}

TEST(PROP_PRG, TheCurrentProgramHidesTheCombinationPanelAndAShortRecordShowsNothing) {
    PropRig rig;
    rig.app.WorkingSet.CurProgram = InitialPcmPrg();
    PROP_PRG& w = *rig.window;
    // Bank -1 stands for the current program, which has no place in a bank that a combination
    // could refer to.
    ASSERT_TRUE(w.ShowProgramProperty(rig.app.WorkingSet, -1, 0, 0));
    EXPECT_TRUE(w.SSComb->isHidden());
    EXPECT_EQ(w.ProP_Bn, -1);
    w.hide();
    w.Cat->setText("kept");
    // A record of 478 bytes ends at byte 477, too short for a program. The call returns false
    // before it touches a label or shows the window, so "kept" remains.
    rig.app.WorkingSet.CurProgram = Bytes(478);
    EXPECT_FALSE(w.ShowProgramProperty(rig.app.WorkingSet, -1, 0, 0));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Cat->text(), "kept");

    w.ShowProgramProperty(rig.app.WorkingSet, 0, 0, 0);
    QTest::keyClick(&w, Qt::Key_Return);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(rig.window) << "Enter unloads it";
}

// ---- pictures -----------------------------------------------------------------------------------

// The chooser, Snapshots and the properties window for a person to look at:
// written only when VELMORAY_SCREENSHOTS names a folder (run under Xvfb with
// the xcb platform).
TEST(ProgramWindowsScreenshots, ChooserSnapshotsAndProperties) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    auto save = [&](QWidget* w, const char* name) {
        // Lets layout and pending updates finish, so the picture shows the window's final state.
        QApplication::processEvents();
        w->grab().save(QDir(folder).filePath(name));
    };
    {
        ChooserRig rig;
        // Set before the first ShowFor, as Qt reads the attribute when a window is shown.
        rig.chooser->setAttribute(Qt::WA_DontShowOnScreen, false);
        rig.chooser->resize(760, 520);
        rig.chooser->ShowFor(15, 6);
        rig.clickRow(23);
        save(rig.chooser, "A_Snd_Voice.png");
        rig.chooser->ListColumn(SampleOrder::AToZ);
        save(rig.chooser, "A_Snd_Voice_sorted.png");
        rig.chooser->SSRec_Click(SampleChooser::EXB);
        save(rig.chooser, "A_Snd_Voice_boards.png");
    }
    {
        SnapRig rig;
        for (const char* n : {"Warm Pad", "Bright Lead", "Bass Line", "Strings Soft"}) rig.take(n);
        SNAP& snap = rig.show();
        snap.setAttribute(Qt::WA_DontShowOnScreen, false);
        // The window was already shown with the old attribute, so it is hidden and shown again for
        // the change to take effect.
        snap.hide();
        snap.show();
        // Taken with the window open, so the picture includes a row marked "---".
        rig.take("Taken Now");
        save(&snap, "SNAP.png");
    }
    {
        PropRig rig;
        Bytes p = InitialPcmPrg();
        p.set(477, 1);
        p.set(479, 0x25);
        p.set(503, 0x01);
        p.set(504, 0x05);
        rig.slot(0, 5) = p;
        Bytes combi = InitialCmb();
        combi.put(1, Bytes::fromText("Uses A005       "));
        combi.set(801, 5);
        combi.set(802, 0);
        combi.set(801 + 56, 5);
        combi.set(802 + 56, 0);
        rig.app.WorkingSet.CmbData[0][5] = combi;
        PROP_PRG& w = *rig.window;
        w.setAttribute(Qt::WA_DontShowOnScreen, false);
        ASSERT_TRUE(w.ShowProgramProperty(rig.app.WorkingSet, 0, 5, 0));
        QTest::mouseClick(w.SSComb, Qt::LeftButton);
        save(&w, "PROP_PRG.png");
        // Bytes 503 and 504 keep their values, so the drum picture shows kit 261.
        p.set(477, 2);
        rig.slot(0, 6) = p;
        ASSERT_TRUE(w.ShowProgramProperty(rig.app.WorkingSet, 0, 6, 0));
        save(&w, "PROP_PRG_drums.png");
    }
}

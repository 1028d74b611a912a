// The Bank Manager window, driven offscreen against the simulated instrument.

#include "bankmanager/ui/zod_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "bankmanager/all_data_file.h"
#include "bankmanager/ui/zod_prop.h"
#include "core/clipboards.h"
#include "core/file_kinds.h"
#include "core/model.h"
#include "core/records.h"
#include "midi/fake_instrument.h"
#include "midi/sysex_messages.h"
#include "widgets/answer_in_turn.h"
#include "shell/file_commands.h"
#include "widgets/file_dialog.h"
#include "widgets/window_registry.h"
#include "transfer/bulk_jobs.h"

namespace velmoray {
namespace {

namespace fs = std::filesystem;

// Drives the window through its menus, clicks, keys and drops, then compares the bank sets, the
// app's working set and what the recorders caught. Rig fills the working set with named fake
// records and replaces dialogs, questions, messages and bulk jobs with lists, so a test runs
// without a user. Most tests fill set 1 directly, call AutoShow(1) to draw it, and call the
// matching Prepare method before they read a menu's state. Data written into a set behind the
// window appears after the next AutoShow or BnComClick. Set 0 belongs to loading a whole file,
// where the window is modal.
struct RecordingBulk : BulkJobs {
    std::vector<std::pair<int, int>> transmits;
    void Receive(int, int, bool) override {}
    void Transmit(int job, int bank) override { transmits.emplace_back(job, bank); }
    void SendDatas(const std::string&) override {}
};

Bytes Named(std::size_t size, const std::string& name, int seed) {
    Bytes r = testing::FakeRecord(size, name, seed);
    return r;
}

// Category names "PrgCat c" and "CmbCat c" in an 850-byte global block.
Bytes GlobalWithNames(const std::string& prefix = "") {
    // The filler is not zero, so the bytes around the names differ from a blank block.
    Bytes g(GlobalSize, 0x10);
    for (int c = 0; c < 16; ++c) {
        // Sixteen names of 16 characters lie back to back, so category 3 starts 48 past the
        // table's position. FitEntryName keeps a name from running into its neighbour.
        g.put(GlobalPrgCategoryNamesPos + 16 * c,
              Bytes::fromText(FitEntryName(prefix + "PrgCat " + std::to_string(c), 16)));
        g.put(GlobalCmbCategoryNamesPos + 16 * c,
              Bytes::fromText(FitEntryName(prefix + "CmbCat " + std::to_string(c), 16)));
    }
    return g;
}

// Builds 128 records end to end, as the Store functions take a bank. Slot 5 with prefix "aprg" is
// named "aprg5", so a cell's text tells which bank and slot it came from.
Bytes Bank(std::size_t size, const std::string& prefix) {
    Bytes out;
    for (int s = 0; s < 128; ++s) {
        // Adding the record size to the seed gives a program and a combination in the same slot
        // different seeds.
        Bytes r = Named(size, prefix + std::to_string(s), s + static_cast<int>(size));
        // The low four bits are the category the lists show and the 0x30 above them is there to be
        // ignored: slot 5 gets 0x35, category 5, and slot 21 gets 0x35 again. The position depends
        // on the record type, which is recognised by its size.
        r.set(size == CombiSize ? CmbCategoryPos : PrgCategoryPos, 0x30 + s % 16);
        out += r;
    }
    return out;
}

// Every part of a set: program banks A..F, combination banks A..F, 64 kits, 320 GEs, a global block.
void Fill(BankSet& set) {
    for (int b = 0; b < 6; ++b) {
        // Bank index 5 is F, the one that takes MOSS programs, whose records differ in size from
        // the PCM programs of A to E.
        EXPECT_TRUE(StoreSetProgramBank(set, b, Bank(b == 5 ? MossProgramSize : PcmProgramSize,
                                                     std::string(1, char('a' + b)) + "prg")).stored);
        EXPECT_TRUE(StoreSetCombiBank(set, b, Bank(CombiSize, std::string(1, char('a' + b)) + "cmb")).stored);
    }
    Bytes kits;
    for (int k = 0; k < 64; ++k) kits += Named(DrumKitSize, "kit" + std::to_string(k), k);
    // The last argument is the index of the last kit, not the number of kits: 64 kits pass 63.
    StoreSetDrumKits(set, kits, 63);
    Bytes ges;
    for (int g = 0; g < 320; ++g) {
        Bytes ge = Named(GEDefSize, "ge" + std::to_string(g), g);
        // The name occupies positions 1 to 32, so blanking from 17 clears its second half and
        // "ge0" reads back with 29 spaces after it.
        ge.put(17, Bytes::fromText(std::string(16, ' ')));  // a 32-character name in plain letters
        ges += ge;
    }
    StoreSetUserGEs(set, ges);
    PutSetGlobal(set, GlobalWithNames());
}

// Members are built in the order they are declared, so lastFolder must come before dialog, and
// dialog before files. The app, the instrument, the transmitter, the message list and Pump come
// from the base.
struct Rig : testing::InstrumentRig {
    fs::path dir;
    fs::path lastFolder;
    FileDialog dialog{lastFolder};
    FileCommands files{app, dialog};
    BankManagerState manager;
    RecordingBulk bulk;
    WindowRegistry windows;
    std::vector<std::string> recent;
    // A test that queues nothing here gets a cancelled dialog. The request is still recorded, so
    // tests can check that a dialog was opened and how.
    std::vector<std::optional<QString>> answers;  // file dialog answers, in order
    std::vector<FileDialogRequest> requests;
    std::vector<std::string> questions;
    // False answers a question with Cancel. The question is recorded either way, which lets a test
    // see what was done before the user agreed.
    bool confirm = false;
    std::vector<std::tuple<int, int, int>> programProperties;
    std::unique_ptr<Zod_Load> window;

    Rig() {
        // mkdtemp writes the chosen name into its argument, so this has to be a writable array,
        // and dir can be set only after the call.
        char tmpl[] = "/tmp/velmoray-zod-load-XXXXXX";
        EXPECT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        // Files written to the data folder, such as tkbdrk.dat, land in the temporary folder and
        // go away with it.
        app.DataDir = dir;
        app.CurrentMode = ModeProgram;
        MarkWorkingSetPresent(app.WorkingSet);
        for (int b = 0; b < 6; ++b) {
            // The "work" and "wcmb" prefixes differ from the names tests give to set 1, so a
            // copied bank can be told from the one it replaced.
            EXPECT_TRUE(StoreProgramBank(app.WorkingSet, b, Bank(b == 5 ? MossProgramSize : PcmProgramSize,
                                                                 "work" + std::to_string(b) + "-")).stored);
            EXPECT_TRUE(StoreCombiBank(app.WorkingSet, b, Bank(CombiSize, "wcmb" + std::to_string(b) + "-")).stored);
        }
        for (int k = 0; k < 64; ++k) app.WorkingSet.DrumKits[k] = Named(DrumKitSize, "wkit" + std::to_string(k), k);
        for (int g = FirstUserGE; g <= LastUserGE; ++g) {
            app.WorkingSet.GEData[g] = Named(GEDefSize, "wge" + std::to_string(g), g);
            // GENames repeats positions 1 to 32 of each GE record, so the two have to be filled
            // together to agree.
            app.WorkingSet.GENames[g] = app.WorkingSet.GEData[g].text(1, 32);
        }
        // With the "W" prefix, category 0 reads "WPrgCat 0", which shows that a global block came
        // from the working set.
        app.WorkingSet.GlobalData = GlobalWithNames("W");
        dialog.Chooser = testing::AnswerInTurn(answers, &requests);
        // The file commands and the window report into the same list, so one check on messages
        // covers both.
        files.ShowMessage = [this](const std::string& m) { messages.push_back(m); };
        ZodLoadLinks links;
        links.App = &app;
        links.Manager = &manager;
        links.Transmit = &tx;
        links.Bulk = &bulk;
        links.Dialog = &dialog;
        links.Files = &files;
        links.Windows = &windows;
        links.RecentFiles = &recent;
        links.RecentFilesFile = dir / "files.log";
        links.ShowMessage = [this](const std::string& m) { messages.push_back(m); };
        links.AskConfirm = [this](const std::string& q) {
            questions.push_back(q);
            return confirm;
        };
        // Save questions go into the same list as confirmations, so a test that compares the whole
        // list also fails on an unexpected save question.
        links.AskSave = [this](const std::string& q) {
            questions.push_back(q);
            return SaveAnswer::Discard;
        };
        links.ShowProgramProperty = [this](const BankSet&, int bank, int slot, int type) {
            programProperties.emplace_back(bank, slot, type);
            return true;
        };
        // The links hold pointers to members of this rig and lambdas that capture it, so the rig
        // must stay in place and outlive the window.
        window = std::make_unique<Zod_Load>(std::move(links));
    }
    ~Rig() {
        // The window goes first, while the objects its links point to and the folder with its
        // recent files path still exist.
        window.reset();
        fs::remove_all(dir);
    }
    std::string Put(const std::string& name, const Bytes& bytes) {
        const fs::path p = dir / name;
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The stream is closed as the function returns, so the file is complete by the time the
        // caller has the path.
        return p.string();
    }
    BankSet& set(int i) { return manager.Sets[i]; }
    QTableWidget* grid(int i) { return window->ZOZGrid[i]; }
    QString Cell(int list, int row, int col) {
        QTableWidgetItem* item = grid(list)->item(row, col);
        return item ? item->text() : QString("<none>");
    }
    // Clicks row `row` of list `list` as the user does.
    void ClickRow(int list, int row) {
        QTableWidget* g = grid(list);
        // visualItemRect gives viewport coordinates, so a row scrolled out of view would have its
        // centre outside the area that can be clicked. The click goes to the viewport because that
        // is the widget that receives a table's mouse events.
        g->scrollToItem(g->item(row, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, 1)).center());
    }
    // Sends the events straight to the target instead of going through a real drag. Qt delivers a
    // drop only where the drag was accepted on entry, so the check on the enter event stands in
    // for that rule.
    void Drop(QWidget* target, const std::string& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
};

// Watches the contents window: records what was shown when it appeared, then
// presses its OK button.
struct ContentsWatch : QObject {
    std::function<void(ZOD_Prop*)> onShow;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            // The cast holds only while this filter is installed on ZOD_Prop windows and nothing
            // else.
            auto* contents = static_cast<ZOD_Prop*>(o);
            onShow(contents);
            // The click is queued, so it runs from the event loop and not inside the Show event.
            // Using the button as context drops the click if the button is destroyed first.
            QTimer::singleShot(0, contents->cmdOK, [contents] { contents->cmdOK->click(); });
        }
        // Returning false lets the event go on to the window, which still has to show itself.
        return false;
    }
};

// Covers what survives a close and a reopening of set 1, how loading into set 0 ends when its
// dialog is cancelled, and AutoLoad with a kind of file it does not take.
TEST(ZodLoad, AutoShowKeepsSetOneAndLoadAllDataStartsEmpty) {
    Rig rig;
    Zod_Load& w = *rig.window;
    EXPECT_EQ(w.windowTitle(), "Karma Bank Manager");
    w.AutoShow(1);
    EXPECT_TRUE(w.isVisible());
    // The set decides modality: set 1 opens beside the main window, while set 0 below opens modal.
    EXPECT_FALSE(w.isModal());
    EXPECT_EQ(rig.manager.BankMgrSet, 1);
    EXPECT_TRUE(StoreSetCombiBank(rig.set(1), 2, Bank(CombiSize, "keep")).stored);
    w.BnComClick(2);
    EXPECT_EQ(w.ZOZFrame[1]->title(), "Combination Bank C");
    EXPECT_TRUE(w.BnCom[2]->isChecked());
    // The close box (and Esc, through the editor's key routing) only hides it.
    w.close();
    EXPECT_FALSE(w.isVisible());
    // Hidden is not unloaded. The window object and the set's data remain, and the next AutoShow
    // uses them again.
    EXPECT_TRUE(w.BankMgrLoaded());
    w.AutoShow(1);
    EXPECT_TRUE(w.BnCom[0]->isChecked());
    EXPECT_FALSE(w.BnCom[2]->isChecked());
    // Reopening returns the view to pair A but leaves the data alone, so bank C stored before the
    // close is still present.
    EXPECT_EQ(rig.set(1).CmbBankShown, 0);
    EXPECT_TRUE(rig.set(1).CmbBankPresent[2]);
    w.BnComClick(2);
    EXPECT_EQ(rig.Cell(1, 5, 1), "keep5           ");

    // "&Load All Karma Data" cancelled: set 0 empty, window hidden, set 1 untouched.
    w.BnComClick(0);
    // The shown bank is a field of the set, so pair A is selected before this copy is taken. The
    // later AutoShow(1) returns to A as well, and the comparison then tests the data.
    const BankSet one = rig.set(1);
    // Set 0 is given a bank first, so finding it empty after AutoShow(0) proves that it was
    // cleared.
    EXPECT_TRUE(StoreSetCombiBank(rig.set(0), 1, Bank(CombiSize, "old")).stored);
    w.AutoShow(0);
    EXPECT_TRUE(w.isModal());
    EXPECT_TRUE(w.Timer1->isActive());
    EXPECT_EQ(rig.set(0), BankSet{});
    // AutoShow(0) returns with Timer1 running, so the event loop has to turn before the dialog is
    // asked for, cancelled and the window hidden. The wait gives up after 3 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 3000));
    EXPECT_EQ(rig.requests.size(), 1u);
    EXPECT_EQ(rig.set(0), BankSet{});
    EXPECT_EQ(rig.set(1), one);
    EXPECT_TRUE(rig.messages.empty());

    // AutoLoad of another kind only hides.
    w.AutoShow(1);
    // The file holds a full bank of programs, so it is the kind that is turned down here, not the
    // contents.
    w.AutoLoad(FileKind::LoadProgramBank, rig.Put("x.kpb", Bank(PcmProgramSize, "x")));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(rig.manager.BankMgrSet, 1);
    EXPECT_EQ(rig.set(1), one);
}

// The order is checked by writing down the manager's state at the moment the contents window
// appears. One string then proves that pair A was selected while the manager was still hidden.
TEST(ZodLoad, AutoLoadShowsPairAThenTheContentsThenTheManager) {
    Rig rig;
    Zod_Load& w = *rig.window;
    BankSet source;
    EXPECT_TRUE(StoreSetCombiBank(source, 3, Bank(CombiSize, "dropped")).stored);
    const std::string kar = rig.Put("drop.kar", BuildAllDataFile(source, AllDataStamp{}));
    std::vector<std::string> seen;
    // Declared after the rig, so destroyed before it. Qt drops an event filter when the filter
    // object goes, so a contents window that lives longer is not left with a dangling one.
    ContentsWatch watch;
    watch.onShow = [&](ZOD_Prop* contents) {
        seen.push_back(std::string("contents; manager ") + (w.isVisible() ? "shown" : "hidden") + "; pair " +
                       (w.BnCom[0]->isChecked() ? "A" : "?") + "; modal " + (contents->isModal() ? "yes" : "no"));
    };
    rig.windows.AddFactory("ZOD_Prop", [&] {
        // The contents window gets a function instead of a set, so it can ask for whichever set is
        // current at the time.
        auto* contents = new ZOD_Prop([&rig] { return &rig.manager.CurrentSet(); });
        contents->installEventFilter(&watch);
        return contents;
    });
    // Bank E is selected first; otherwise pair A could be showing without AutoLoad having done
    // anything.
    w.BnComClick(4);
    w.AutoLoad(FileKind::LoadAllData, kar);
    EXPECT_EQ(seen, std::vector<std::string>{"contents; manager hidden; pair A; modal yes"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(rig.manager.BankMgrSet, 0);
    EXPECT_TRUE(rig.set(0).CmbBankPresent[3]);
    // A file loaded this way is entered in the recent list too.
    EXPECT_EQ(rig.recent, std::vector<std::string>{kar});
    // "&Property" is offered now that the contents window exists.
    w.PrepareFileMenu();
    EXPECT_TRUE(w.mnuProperty->isEnabled());
    // "&Property" on the modal manager shows the contents modal again.
    w.mnuProperty->trigger();
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back(), "contents; manager shown; pair A; modal yes");
    w.hide();
}

TEST(ZodLoad, ListsShowNumbersNamesAndTheSetsCategories) {
    Rig rig;
    Zod_Load& w = *rig.window;
    Fill(rig.set(1));
    // Bank gave slot 7 the value 0x37, category 7. With 0xF3 the cell must read category 3, which
    // it does only if the upper four bits are masked off.
    rig.set(1).PrgData[0][7].set(PrgCategoryPos, 0xF3);  // upper bits set: category 3
    w.AutoShow(1);
    // The category list has 35 rows: a heading in row 0, program categories in 1 to 16, row 17
    // between the groups, a heading in 18 and combination categories in 19 to 34. Row 20 is
    // therefore combination category 1. Its rows carry no numbers, hence the empty last entry.
    struct {
        int list, rows;
        const char* last;
    } lists[] = {{0, 128, "127"}, {1, 128, "127"}, {2, 64, "063"}, {3, 320, "319"}, {4, 35, ""}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        EXPECT_EQ(rig.grid(l.list)->rowCount(), l.rows);
        EXPECT_TRUE(rig.grid(l.list)->isVisible());
        EXPECT_EQ(rig.Cell(l.list, l.rows - 1, 0), l.last);
    }
    EXPECT_EQ(rig.Cell(0, 0, 0), "000");
    EXPECT_EQ(rig.Cell(0, 7, 1), "aprg7           ");
    EXPECT_EQ(rig.Cell(0, 7, 2), "PrgCat 3        ");
    EXPECT_EQ(rig.Cell(1, 5, 2), "CmbCat 5        ");
    EXPECT_EQ(rig.Cell(2, 63, 1), "kit63           ");
    EXPECT_EQ(rig.Cell(3, 0, 1), "ge0" + QString(29, ' '));
    EXPECT_EQ(rig.Cell(4, 0, 1), "  Program Category");
    EXPECT_EQ(rig.Cell(4, 18, 1), "  Combi Category");
    EXPECT_EQ(rig.Cell(4, 34, 1), "CmbCat 15       ");
    // CategoryCell takes the row of the list, not the category number.
    EXPECT_EQ(w.CategoryCell(20), std::optional<std::string>("CmbCat 1        "));
    w.BnComClick(5);
    EXPECT_EQ(rig.Cell(0, 1, 1), "fprg1           ");

    // Absent parts hide their lists; without a global block the category cells are empty.
    rig.set(1).CmbBankPresent[5] = false;
    // These flags are changed behind the window's back, so the lists keep their old state until
    // BnComClick(5) draws them again. Bank F is the one shown, which is why its combination flag
    // was cleared.
    rig.set(1).KitsPresent = false;
    rig.set(1).GlobalPresent = false;
    rig.set(1).GlobalData = Bytes{};
    w.BnComClick(5);
    EXPECT_FALSE(rig.grid(1)->isVisible());
    EXPECT_FALSE(rig.grid(2)->isVisible());
    EXPECT_FALSE(rig.grid(4)->isVisible());
    EXPECT_EQ(w.CategoryCell(1), std::nullopt);
    EXPECT_TRUE(rig.grid(0)->isVisible());
    // The program list stays visible without a global block. Its category cell still exists, but
    // with empty text.
    EXPECT_EQ(rig.Cell(0, 1, 2), "");
    w.hide();
}

TEST(ZodLoad, RecentFilesShowShortPathsWholeAndForgetAMissingFile) {
    Rig rig;
    Zod_Load& w = *rig.window;
    // The lengths sit on both sides of the limit: 49 characters appear unchanged, while 50 get
    // "..." in front, here still followed by the entire path.
    const std::string p49 = "/" + std::string(48, 'a');
    const std::string p50 = "/" + std::string(49, 'b');
    const std::string gone = (rig.dir / "gone.kar").string();
    rig.recent = {p49, gone, p50};
    w.AutoShow(1);
    w.PrepareFileMenu();
    EXPECT_EQ(w.MNUHistory[0]->text().toStdString(), p49);
    EXPECT_EQ(w.MNUHistory[2]->text().toStdString(), "..." + p50);
    EXPECT_TRUE(w.MNUHistory[2]->isVisible());
    // Three recent files leave the fourth menu entry without a path, so it is hidden.
    EXPECT_FALSE(w.MNUHistory[3]->isVisible());
    EXPECT_FALSE(w.mnuProperty->isEnabled());  // no contents window registered
    const BankSet before = rig.set(1);
    w.MNUHistory[1]->trigger();
    EXPECT_EQ(rig.messages, std::vector<std::string>{"Cannot find " + gone + " file\r\nReference will be removed."});
    // The other two paths do not exist either, yet they stay: a path is dropped when it is chosen,
    // not when the menu is prepared.
    EXPECT_EQ(rig.recent, (std::vector<std::string>{p49, p50}));
    EXPECT_EQ(rig.set(1), before);

    // A file that reads goes to the top and fills the set from pair A.
    BankSet source;
    EXPECT_TRUE(StoreSetProgramBank(source, 1, Bank(PcmProgramSize, "hist")).stored);
    const std::string kar = rig.Put("hist.kar", BuildAllDataFile(source, AllDataStamp{}));
    // After the removal the list is p49, p50 and this file, so it is entry 2. The menu must be
    // prepared again before that entry stands for it.
    rig.recent.push_back(kar);
    // Leaves pair A, so that the check on its button below shows the load went back to it.
    w.BnComClick(3);
    w.PrepareFileMenu();
    w.MNUHistory[2]->trigger();
    EXPECT_EQ(rig.recent.front(), kar);
    EXPECT_TRUE(rig.set(1).PrgBankPresent[1]);
    EXPECT_TRUE(w.BnCom[0]->isChecked());
    w.hide();
}

// Program mode comes from the rig. Both boxes are ticked, so one click on a filled slot should
// send the program and open its properties.
TEST(ZodLoad, AuditionSendsTheClickedProgramOnlyInProgramMode) {
    Rig rig;
    Zod_Load& w = *rig.window;
    ASSERT_TRUE(StoreSetProgramBank(rig.set(1), 2, Bank(PcmProgramSize, "aud")).stored);
    rig.set(1).PrgData[2][9] = Bytes{};  // an empty slot
    w.AutoShow(1);
    w.BnComClick(2);
    w.AutoP->setChecked(true);
    w.AutoS->setChecked(true);
    // Activate sets whether the audition box is enabled from the current mode, so it is called
    // again below after the mode changes.
    w.Activate();
    ASSERT_TRUE(w.AutoP->isEnabled());
    rig.ClickRow(0, 5);
    rig.Pump();
    // Asserted, not expected, because the next line reads the first message.
    ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(rig.karma.HeardSysex()[0], BuildProgramDump(rig.app.SysExHeader(), rig.set(1).PrgData[2][5]));
    EXPECT_EQ(rig.app.WorkingSet.CurProgram, rig.set(1).PrgData[2][5]);
    // Bank 2, slot 5, type 1: the click reports the bank shown at the time, not bank 0.
    EXPECT_EQ(rig.programProperties, (std::vector<std::tuple<int, int, int>>{{2, 5, 1}}));
    // An empty slot sends nothing and keeps the current program.
    rig.ClickRow(0, 9);
    rig.Pump();
    // The count stays at 1, so a slot without a record adds no message, not even an empty one.
    EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(rig.app.WorkingSet.CurProgram, rig.set(1).PrgData[2][5]);
    // Combination mode: the box is disabled and nothing is sent.
    rig.app.CurrentMode = ModeCombi;
    w.Activate();
    // The box keeps its tick while disabled, so a click must be stopped by the mode and not by the
    // tick alone.
    EXPECT_FALSE(w.AutoP->isEnabled());
    rig.ClickRow(0, 6);
    rig.Pump();
    EXPECT_EQ(rig.karma.HeardSysex().size(), 1u);
    w.hide();
}

TEST(ZodLoad, SendToMovesTheShownBankThenAsks) {
    Rig rig;
    Zod_Load& w = *rig.window;
    ASSERT_TRUE(StoreSetProgramBank(rig.set(1), 2, Bank(PcmProgramSize, "setC")).stored);
    ASSERT_TRUE(StoreSetProgramBank(rig.set(1), 5, Bank(MossProgramSize, "setF")).stored);
    ASSERT_TRUE(StoreSetCombiBank(rig.set(1), 1, Bank(CombiSize, "setcB")).stored);
    w.AutoShow(1);
    w.BnComClick(2);
    w.PreparePrgMenu();
    // Bank C holds PCM programs, so A to E are offered as targets and F, which takes MOSS
    // programs, is not.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.mnuSendPItem[i]->isEnabled(), i < 5) << i;
    // Cancel: the working bank A holds set bank C all the same.
    w.mnuSendPItem[0]->trigger();
    // The copy into the working set comes before the question, and Cancel does not undo it.
    // Refusing stops the transfer to the instrument only.
    EXPECT_EQ(rig.app.WorkingSet.PrgData[0][77], rig.set(1).PrgData[2][77]);
    EXPECT_EQ(rig.questions, std::vector<std::string>{"Send bank to Karma?"});
    EXPECT_TRUE(rig.bulk.transmits.empty());
    rig.confirm = true;
    w.mnuSendPItem[0]->trigger();
    // The second number is the target: set bank C was sent into working bank A, so it is 0 and not
    // 2.
    EXPECT_EQ(rig.bulk.transmits, (std::vector<std::pair<int, int>>{{114, 0}}));
    // Bank F shown: only F is offered, and the MOSS programs go into working F.
    w.BnComClick(5);
    w.PreparePrgMenu();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.mnuSendPItem[i]->isEnabled(), i == 5) << i;
    w.mnuSendPItem[5]->trigger();
    EXPECT_EQ(rig.app.WorkingSet.PrgData[5][0].size(), MossProgramSize);
    EXPECT_EQ(rig.app.WorkingSet.PrgData[5][3], rig.set(1).PrgData[5][3]);
    w.BnComClick(1);
    w.mnuSendCItem[4]->trigger();
    // Combinations may go to a bank of another letter: set bank B lands in working bank E, index
    // 4, and the job names bank 4.
    EXPECT_EQ(rig.app.WorkingSet.CmbData[4][8], rig.set(1).CmbData[1][8]);
    EXPECT_EQ(rig.bulk.transmits.back(), std::make_pair(115, 4));

    // A bank the working set cannot take: its message, no question, nothing sent.
    rig.set(1).PrgData[2][3] = Bytes{};
    // One empty record in slot 3 is enough for the store to refuse bank C. The question count and
    // the working set are noted first, to show that nothing was asked and that no part of the bank
    // was written.
    const auto questions = rig.questions.size();
    const BankSet working = rig.app.WorkingSet;
    w.BnComClick(2);
    w.PreparePrgMenu();
    w.mnuSendPItem[1]->trigger();
    EXPECT_EQ(rig.messages.size(), 1u);
    EXPECT_EQ(rig.questions.size(), questions);
    EXPECT_EQ(rig.app.WorkingSet, working);
    w.hide();
}

// Sending a global block also begins with a copy into the working set, and the app's category
// names change with it even when the question is refused.
TEST(ZodLoad, GlobalSendFollowsTheSetAndDumpsOnlyOnOK) {
    Rig rig;
    Zod_Load& w = *rig.window;
    PutSetGlobal(rig.set(1), GlobalWithNames("S"));
    w.AutoShow(1);
    w.mnuGLSend->trigger();
    rig.Pump();
    EXPECT_EQ(rig.questions, std::vector<std::string>{"Send Global to Karma?"});
    EXPECT_EQ(rig.app.WorkingSet.GlobalData, rig.set(1).GlobalData);
    EXPECT_EQ(rig.app.PrgCategoryNames[2], "SPrgCat 2       ");
    // Refusing leaves the instrument without a message, although the working set has already
    // changed.
    EXPECT_TRUE(rig.karma.HeardSysex().empty());
    rig.confirm = true;
    w.mnuGLSend->trigger();
    rig.Pump();
    ASSERT_EQ(rig.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(rig.karma.HeardSysex()[0].at(5), 0x51);
    w.hide();
}

TEST(ZodLoad, TransferAllMovesEveryPartWithoutQuestionsThenOffersOneDump) {
    Rig rig;
    Zod_Load& w = *rig.window;
    BankSet& set = rig.set(1);
    // The set holds two banks, one kit and a global block. The parts left out are what the checks
    // on the earlier working set rely on.
    ASSERT_TRUE(StoreSetProgramBank(set, 0, Bank(PcmProgramSize, "tA")).stored);
    ASSERT_TRUE(StoreSetCombiBank(set, 2, Bank(CombiSize, "tC")).stored);
    StoreSetDrumKits(set, Named(DrumKitSize, "tkit", 1), 0);
    PutSetGlobal(set, GlobalWithNames("T"));
    // Kept to show that parts missing from the set are left alone in the working set.
    const BankSet before = rig.app.WorkingSet;
    w.AutoShow(1);
    w.mnuTransfer->trigger();
    EXPECT_EQ(rig.questions, std::vector<std::string>{"Dump all Data to Karma?"});
    EXPECT_EQ(rig.app.WorkingSet.PrgData[0][1], set.PrgData[0][1]);
    EXPECT_EQ(rig.app.WorkingSet.CmbData[2][1], set.CmbData[2][1]);
    EXPECT_EQ(rig.app.WorkingSet.PrgData[1], before.PrgData[1]);
    EXPECT_EQ(rig.app.WorkingSet.PrgData[5], before.PrgData[5]);
    EXPECT_EQ(rig.app.WorkingSet.CmbData[0], before.CmbData[0]);
    EXPECT_EQ(rig.app.WorkingSet.GEData, before.GEData);
    EXPECT_EQ(rig.app.WorkingSet.DrumKits[0], set.DrumKits[0]);
    // Kits move as a whole bank. The set has kit 0 alone, so working kits after it become initial
    // kits instead of keeping their old contents. Banks and GEs missing from the set, by contrast,
    // keep theirs.
    EXPECT_EQ(rig.app.WorkingSet.DrumKits[1], InitialDrumKit());
    EXPECT_EQ(rig.app.WorkingSet.GlobalData, set.GlobalData);
    EXPECT_TRUE(rig.bulk.transmits.empty());
    // A refused dump must also clear the sending state.
    EXPECT_FALSE(w.SendingAll());
    rig.confirm = true;
    w.New();
    // Cleared after New, so a question that New may ask does not count below.
    rig.questions.clear();
    w.mnuTransfer->trigger();
    EXPECT_EQ(rig.questions, std::vector<std::string>{"Dump all Data to Karma?"});
    // Everything goes as a single job, not one for each part.
    EXPECT_EQ(rig.bulk.transmits, (std::vector<std::pair<int, int>>{{35, 0}}));
    // "Send All to Karma" sends the working set as it is.
    w.mnuSendAll->trigger();
    EXPECT_EQ(rig.bulk.transmits.back(), std::make_pair(35, 0));
    // The count is still 1: this command starts the job without asking.
    EXPECT_EQ(rig.questions.size(), 1u);
    w.hide();
}

TEST(ZodLoad, DrumKitSendPadsTheWorkingKitsAndRewritesTheKitFile) {
    Rig rig;
    Zod_Load& w = *rig.window;
    Bytes kits;
    // The seed is shifted by 7, so kit k differs from the working kit with the same number in its
    // seed as well as its name.
    for (int k = 0; k < 40; ++k) kits += Named(DrumKitSize, "skit" + std::to_string(k), k + 7);
    StoreSetDrumKits(rig.set(1), kits, 39);
    w.AutoShow(1);
    EXPECT_EQ(rig.grid(2)->rowCount(), 40);
    rig.confirm = true;
    w.mnuDKSend->trigger();
    EXPECT_EQ(rig.questions, std::vector<std::string>{"Send bank to Karma?"});
    EXPECT_EQ(rig.bulk.transmits, (std::vector<std::pair<int, int>>{{82, 0}}));
    EXPECT_EQ(rig.app.WorkingSet.DrumKits[39], rig.set(1).DrumKits[39]);
    // Kits 40 to 63 held "wkit" names from the rig. The send replaces them with initial kits
    // because the set ends at 39.
    for (int k = 40; k < 64; ++k) EXPECT_EQ(rig.app.WorkingSet.DrumKits[k], InitialDrumKit()) << k;
    // The file is written at the full bank size although the set supplied 40 kits, so it holds the
    // padded bank.
    EXPECT_EQ(fs::file_size(rig.dir / "tkbdrk.dat"), DrumKitBankSize);
    w.hide();
}

TEST(ZodLoad, PartMenusEnableByWhatTheSetHolds) {
    Rig rig;
    Zod_Load& w = *rig.window;
    w.AutoShow(1);
    w.PreparePrgMenu();
    w.PrepareCmbMenu();
    w.PrepareDrmMenu();
    w.PrepareArpMenu();
    w.PrepareGlbMenu();
    EXPECT_EQ(w.mnuSaveP->text(), "&Save Program Bank A As");
    EXPECT_EQ(w.mnuRemoveC->text(), "&Remove Combination Bank A");
    // Saving, sending and removing need a part in the set, so they are disabled on an empty one.
    // Inserting the globals takes them from the working set and stays available.
    for (QAction* a : {w.mnuSaveP, w.mnuRemoveP, w.mnuSaveC, w.mnuRemoveC, w.mnuDKSave, w.mnuDKSend, w.mnuDKRemove,
                       w.mnuGESave, w.mnuGESend, w.mnuGERemove, w.mnuGLSave, w.mnuGLSend, w.mnuGLRemove})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_FALSE(w.mnuSendP->isEnabled());
    EXPECT_TRUE(w.mnuGLInsert->isEnabled());
    for (int i = 0; i < 6; ++i) {
        // Bank A is shown and takes PCM programs, so working bank F is not offered. Combinations
        // have one format, so their six banks are all offered.
        EXPECT_EQ(w.mnuPBItem[i]->isEnabled(), i < 5);
        EXPECT_TRUE(w.mnuCBItem[i]->isEnabled());
    }

    // "&Load Bank" > A into the shown bank C.
    w.BnComClick(2);
    w.mnuPBItem[0]->trigger();
    // The menu entry names the source in the working set, and the shown bank is the target:
    // working A goes into set bank C.
    EXPECT_EQ(rig.set(1).PrgData[2][10], rig.app.WorkingSet.PrgData[0][10]);
    EXPECT_TRUE(rig.grid(0)->isVisible());
    w.PreparePrgMenu();
    EXPECT_EQ(w.mnuSaveP->text(), "&Save Program Bank C As");
    EXPECT_TRUE(w.mnuSaveP->isEnabled());
    EXPECT_TRUE(w.mnuSendP->isEnabled());
    // Bank F shows only the F items.
    w.BnComClick(5);
    w.PreparePrgMenu();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(w.mnuPBItem[i]->isEnabled(), i == 5);
    w.mnuPBItem[5]->trigger();
    EXPECT_EQ(rig.set(1).PrgData[5][0].size(), MossProgramSize);

    // Globals removed and inserted again.
    w.mnuGLInsert->trigger();
    EXPECT_TRUE(rig.grid(4)->isVisible());
    // The "W" shows that the inserted block is the working set's. Row 0 is the heading, so
    // category 0 is in row 1.
    EXPECT_EQ(rig.Cell(4, 1, 1), "WPrgCat 0       ");
    w.PrepareGlbMenu();
    w.mnuGLRemove->trigger();
    EXPECT_FALSE(rig.grid(4)->isVisible());
    w.PrepareGlbMenu();
    EXPECT_FALSE(w.mnuGLSave->isEnabled());
    w.mnuGLInsert->trigger();
    EXPECT_TRUE(rig.grid(4)->isVisible());

    // Kits and GEs from the working set; removal hides them.
    w.mnuDKLoad->trigger();
    EXPECT_EQ(rig.grid(2)->rowCount(), 64);
    EXPECT_TRUE(rig.grid(2)->isVisible());
    w.mnuGELoad->trigger();
    EXPECT_TRUE(rig.grid(3)->isVisible());
    w.PrepareDrmMenu();
    w.mnuDKRemove->trigger();
    EXPECT_FALSE(rig.grid(2)->isVisible());

    // Saving a bank proposes the kind's dialog; Cancel writes nothing.
    w.BnComClick(2);
    w.PreparePrgMenu();
    w.mnuSaveP->trigger();
    ASSERT_EQ(rig.requests.size(), 1u);
    // Open is false for a save dialog. No answer is queued, so the dialog counts as cancelled.
    EXPECT_FALSE(rig.requests[0].Open);
    w.hide();
}

TEST(ZodLoad, CopyAndPasteFitTheTargetList) {
    Rig rig;
    Zod_Load& w = *rig.window;
    Fill(rig.set(1));
    w.AutoShow(1);
    // A MOSS program never pastes into A..E.
    ASSERT_TRUE(w.PreparePopup(0, 0));
    SetMossClipboard(rig.app, Named(MossProgramSize, "Moss clip", 3));
    ASSERT_TRUE(w.PreparePopup(0, 4));
    // The clipboard holds a program, but of the wrong size for bank A, so the entry is disabled
    // instead of failing when chosen.
    EXPECT_FALSE(w.mnuPaste->isEnabled());
    EXPECT_EQ(w.mnuCopy->text(), "&Copy aprg4           ");
    // Bank F: the paste takes the MOSS clipboard, and the pasted row stays current.
    w.BnComClick(5);
    ASSERT_TRUE(w.PreparePopup(0, 4));
    EXPECT_TRUE(w.mnuPaste->isEnabled());
    // The paste entry drops the blanks after the name, while the copy entry above keeps the name
    // at 16 characters.
    EXPECT_EQ(w.mnuPaste->text(), "&Paste Moss clip");
    w.mnuPaste->trigger();
    EXPECT_EQ(rig.set(1).PrgData[5][4], rig.app.Clips.MossClipboard.Items[0]);
    EXPECT_EQ(rig.Cell(0, 4, 1), "Moss clip       ");
    // Pasting redraws the list, which must not lose the current row.
    EXPECT_EQ(rig.grid(0)->currentRow(), 4);
    // A program copied from bank A goes to the program clipboard, then into bank A slot 9.
    w.BnComClick(0);
    ASSERT_TRUE(w.PreparePopup(0, 2));
    w.mnuCopy->trigger();
    EXPECT_EQ(rig.app.Clips.PrgClipboard.Items[0], rig.set(1).PrgData[0][2]);
    ASSERT_TRUE(w.PreparePopup(0, 9));
    EXPECT_EQ(w.mnuPaste->text(), "&Paste aprg2");
    w.mnuPaste->trigger();
    EXPECT_EQ(rig.set(1).PrgData[0][9], rig.set(1).PrgData[0][2]);

    // A 928-byte combination pastes as 1024 bytes with four initial insert effects after byte 40.
    Bytes old = Named(928, "Old combi", 5);
    // The clipboard is filled by hand to get a record of the old size into it. The flag and the
    // count are set along with the item.
    rig.app.Clips.CmbClipboard.Items[0] = old;
    rig.app.Clips.CmbClipboard.HoldsData = true;
    rig.app.Clips.CmbClipboard.Count = 1;
    ASSERT_TRUE(w.PreparePopup(1, 6));
    w.mnuPaste->trigger();
    const Bytes& pasted = rig.set(1).CmbData[0][6];
    ASSERT_EQ(pasted.size(), CombiSize);
    EXPECT_EQ(pasted.mid(1, 40), old.mid(1, 40));
    Bytes fourIFX;
    for (int i = 0; i < 4; ++i) fourIFX += InitialIFX();
    // Four effects of 24 bytes make the 96 bytes between 928 and 1024. What followed position 40
    // in the old record therefore begins at 137 instead of 41.
    EXPECT_EQ(pasted.mid(41, 96), fourIFX);
    EXPECT_EQ(pasted.from(137), old.from(41));
    EXPECT_EQ(rig.grid(1)->currentRow(), 6);

    // A GE copies with its 32-character name.
    ASSERT_TRUE(w.PreparePopup(3, 10));
    w.mnuCopy->trigger();
    EXPECT_TRUE(rig.manager.GEClip.HoldsData);
    // User GEs start at FirstUserGE in the set, so row 10 of the list is record FirstUserGE + 10.
    EXPECT_EQ(rig.manager.GEClip.Name, rig.set(1).GEData[FirstUserGE + 10].text(1, 32));
    ASSERT_TRUE(w.PreparePopup(3, 11));
    EXPECT_EQ(w.mnuPaste->text().toStdString(), "&Paste " + rig.manager.GEClip.Name);
    w.mnuPaste->trigger();
    EXPECT_EQ(rig.set(1).GEData[FirstUserGE + 11], rig.set(1).GEData[FirstUserGE + 10]);
    EXPECT_EQ(rig.grid(3)->currentRow(), 11);
    // Drum kits through the kit clipboard; the category list has no popup.
    ASSERT_TRUE(w.PreparePopup(2, 1));
    w.mnuCopy->trigger();
    ASSERT_TRUE(w.PreparePopup(2, 2));
    w.mnuPaste->trigger();
    EXPECT_EQ(rig.set(1).DrumKits[2], rig.set(1).DrumKits[1]);
    EXPECT_FALSE(w.PreparePopup(4, 3));
    w.hide();
}

TEST(ZodLoad, RenameCommitsOnEnterOrAClickElsewhere) {
    Rig rig;
    Zod_Load& w = *rig.window;
    Fill(rig.set(1));
    w.AutoShow(1);
    QTableWidget* programs = rig.grid(0);
    // Types a name over the old one in the rename box, then leaves it by Enter or by a click on
    // row 0 of the program list. Both ways must store the text and hide the box.
    auto rename = [&](int list, int row, const QString& text, bool enter) {
        QTableWidget* g = rig.grid(list);
        g->setCurrentCell(row, 1);
        w.OpenRename(list, row);
        EXPECT_TRUE(w.RenText->isVisible());
        // Selecting the old name makes the typed text replace it instead of being inserted into
        // it.
        w.RenText->selectAll();
        QTest::keyClicks(w.RenText, text);
        if (enter) QTest::keyClick(w.RenText, Qt::Key_Return);
        else rig.ClickRow(0, 0);
        EXPECT_FALSE(w.RenText->isVisible());
    };
    rename(0, 3, "Twenty characters!!!", true);
    // The 20 characters typed are cut to the 16 a program name holds.
    EXPECT_EQ(rig.set(1).PrgData[0][3].text(1, 16), "Twenty character");
    EXPECT_EQ(programs->item(3, 1)->text(), "Twenty character");
    rename(0, 4, "abc", false);
    // A short name is filled with blanks, 13 after "abc", so nothing of the old name is left
    // behind it.
    EXPECT_EQ(rig.set(1).PrgData[0][4].text(1, 16), "abc" + std::string(13, ' '));
    const QString ge = "A user GE named with 32 letters!";
    rename(3, 7, ge + "xyz", true);
    // GE names hold 32 characters, so "xyz" is cut off. The set's separate name table has to
    // change along with the record.
    EXPECT_EQ(rig.set(1).GENames[FirstUserGE + 7], ge.toStdString());
    EXPECT_EQ(rig.Cell(3, 7, 1), ge);
    // Row 22: combination category 3, and the combination list follows.
    rename(4, 22, "Organs", true);
    EXPECT_EQ(rig.Cell(4, 22, 1), "Organs          ");
    // Combination 3 has category 3, so its category cell must be redrawn when that name changes in
    // the other list.
    EXPECT_EQ(rig.Cell(1, 3, 2), "Organs          ");
    // The headings take no rename box.
    rig.grid(4)->setCurrentCell(18, 1);
    w.OpenRename(4, 18);
    EXPECT_FALSE(w.RenText->isVisible());
    w.hide();
}

TEST(ZodLoad, DroppedFilesTryTheWholeSetThenTheListsPart) {
    Rig rig;
    Zod_Load& w = *rig.window;
    ASSERT_TRUE(StoreSetProgramBank(rig.set(1), 0, Bank(PcmProgramSize, "keep")).stored);
    // A drop is first tried as a whole set. Giving the set a file name beforehand lets the
    // comparison catch a failed try that changes it.
    rig.set(1).AllDataFile = "/before.kar";
    w.AutoShow(1);
    const BankSet before = rig.set(1);
    Bytes kits;
    for (int k = 0; k < 3; ++k) kits += Named(DrumKitSize, "dk", k);
    const std::string dkb = rig.Put("kits.dkb", kits);
    // The file is neither a whole set nor a program bank, so on the program list both tries fail
    // and the set stays as it was.
    rig.Drop(rig.grid(0)->viewport(), dkb);
    EXPECT_EQ(rig.set(1), before);
    EXPECT_TRUE(rig.recent.empty());
    // On the drum kit frame it loads.
    rig.Drop(w.ZOZFrame[2], dkb);
    EXPECT_TRUE(rig.grid(2)->isVisible());
    EXPECT_EQ(rig.Cell(2, 0, 1).left(2), "dk");
    // A global file on the category list opens the global dialog proposing it.
    const std::string glb = rig.Put("g.kgl", GlobalWithNames("D"));
    rig.answers = {QString::fromStdString(glb)};
    rig.Drop(rig.grid(4)->viewport(), glb);
    // This is the first request recorded, so the two kit drops opened no dialog.
    ASSERT_EQ(rig.requests.size(), 1u);
    EXPECT_TRUE(rig.requests[0].Open);
    EXPECT_TRUE(rig.requests[0].FileName.endsWith("g.kgl"));
    EXPECT_EQ(rig.requests[0].Title.toStdString(), FileKindTitle(*FileKindOf(FileKind::LoadGlobal)));
    EXPECT_TRUE(rig.grid(4)->isVisible());
    EXPECT_EQ(rig.Cell(4, 1, 1), "DPrgCat 0       ");
    w.hide();
}

TEST(ZodLoadScreenshots, AFullSet) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    // GTEST_SKIP returns from the test, so nothing is built or shown unless the folder is given.
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    Rig rig;
    Fill(rig.set(1));
    const char* names[] = {"Acoustic Piano", "Warm Pad Layer", "Slap Bass", "Brass Section", "Lead Sync"};
    for (int s = 0; s < 128; ++s) {
        // "Acoustic Piano 0" fills the 16 characters exactly. Slot 10 would need 17, so the name
        // has to be fitted before it goes into the record.
        rig.set(1).PrgData[0][s].put(1, Bytes::fromText(FitEntryName(names[s % 5] + std::string(" ") + std::to_string(s), 16)));
        // Starting two names further on makes the combination list differ from the program list:
        // slot 0 is "Slap Bass".
        rig.set(1).CmbData[0][s].put(1, Bytes::fromText(FitEntryName(names[(s + 2) % 5], 16)));
    }
    rig.window->AutoShow(1);
    rig.window->AutoP->setChecked(true);
    rig.grid(0)->setCurrentCell(3, 1);
    // Lets pending layout and paint events run, so the picture shows the finished window.
    QApplication::processEvents();
    rig.window->grab().save(folder + "/Zod_Load.png");
    rig.window->PreparePrgMenu();
    // popup returns at once, where exec would block until the menu closed and the picture could
    // not be taken.
    rig.window->mnuPrg->popup(rig.window->mnpFile[1]->mapToGlobal(QPoint(0, rig.window->mnpFile[1]->height())));
    QApplication::processEvents();
    rig.window->mnuPrg->grab().save(folder + "/Zod_Load_mnuPrg.png");
    rig.window->mnuPrg->hide();
    rig.window->hide();
}

}  // namespace
}  // namespace velmoray

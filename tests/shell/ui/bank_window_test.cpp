#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "midi/program_editor_link.h"
#include "moss/moss_state.h"
#include "shell/controls.h"
#include "shell/main_window.h"
#include "shell/shortcuts.h"
#include "shell/ui/bank_window.h"

using namespace velmoray;
using velmoray::testing::InstrumentRig;

namespace {

// The piano as the windows hand it their keys.
struct RecordingPiano : PcKeyboardPiano {
    std::vector<int> down, up;
    bool PcKeyDown(int key) override {
        down.push_back(key);
        return true;
    }
    void PcKeyUp(int key) override { up.push_back(key); }
};

// The receive road's view of the lists.
struct ListsView : BankListView {
    BankWindow* prg = nullptr;
    BankWindow* cmb = nullptr;
    void ShowProgramSlotName(int b, int s, const std::string& n) override { if (prg) prg->ShowSlotName(b, s, n); }
    void ShowCombiSlotName(int b, int s, const std::string& n) override { if (cmb) cmb->ShowSlotName(b, s, n); }
    void ShowCurrentProgramName(const std::string& n) override { if (prg) prg->ShowCurrentName(n); }
    void ShowCurrentCombiName(const std::string& n) override { if (cmb) cmb->ShowCurrentName(n); }
};

struct BankRig : InstrumentRig {
    ProgramState prg;
    KarmaState karmaState;
    MossState moss;
    ProgramStateEditor editor{ProgramContext{app, prg, karmaState, moss}};
    RecordingPiano piano;
    ListsView lists;
    std::unique_ptr<MainWindow> main;
    BankWindow* programs = nullptr;
    BankWindow* combis = nullptr;

    explicit BankRig(int mode = ModeProgram) {
        receive.Links.Program = &editor;
        receive.Links.Banks = &lists;
        for (int b = 0; b < PrgBankCount; ++b)
            for (int s = 0; s < 128; ++s) {
                app.WorkingSet.PrgData[b][s] = karma.Programs[b][s];
                app.WorkingSet.CmbData[b][s] = karma.Combis[b][s];
            }
        for (int c = 0; c < 16; ++c) app.PrgCategoryNames[c] = "PrgCat " + std::to_string(c);
        for (int c = 0; c < 16; ++c) app.CmbCategoryNames[c] = "CmbCat " + std::to_string(c);
        MainWindowLinks links;
        links.Transmit = &tx;
        links.Receive = &receive;
        links.Piano = &piano;
        main = std::make_unique<MainWindow>(app, links);
        main->resize(1400, 900);
        main->show();
        app.CurrentMode = mode;
        programs = new BANKS_Prg(app, *main, &rx);
        main->MDIArea->addSubWindow(programs);
        combis = new BANKS_Cmb(app, *main, &rx);
        main->MDIArea->addSubWindow(combis);
        lists.prg = programs;
        lists.cmb = combis;
        for (auto [name, window] : {std::pair{"BANKS_Prg", programs}, std::pair{"BANKS_Cmb", combis}}) {
            RegisteredWindow& entry = main->Windows().Add(name, window);
            entry.showForMode = [window](int m) { window->Me_show(m); };
            entry.menuShort = [window](int key) { window->MENUSHORT(key); };
        }
        karma.Heard.clear();
    }
    ~BankRig() {
        programs->Loaded = false;
        combis->Loaded = false;
    }
    std::vector<Bytes> heard() const { return karma.Heard; }
    void click(BankWindow* w, int bank, int row) {
        QTableWidget* list = w->PrGrid[bank];
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row, 0)).center());
    }
    void doubleClick(BankWindow* w, int bank, int row) {
        QTableWidget* list = w->PrGrid[bank];
        const QPoint at = list->visualItemRect(list->item(row, 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    static QStringList MenuTexts(QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QString("-") : a->text() + (a->shortcut().isEmpty() ? "" : "\t" + a->shortcut().toString()));
        return texts;
    }
};

}  // namespace

TEST(BankWindows, ListsHeadersAndPerBankMenuItems) {
    BankRig r;
    BankWindow& p = *r.programs;
    EXPECT_EQ(p.windowTitle(), "Program");
    EXPECT_EQ(r.combis->windowTitle(), "Combi Banks");
    ASSERT_EQ(p.BankCount(), 7);
    ASSERT_EQ(r.combis->BankCount(), 6);
    EXPECT_EQ(p.PrGrid[0]->rowCount(), 128);
    EXPECT_EQ(p.PrGrid[0]->item(0, 0)->text(), "A000");
    EXPECT_EQ(p.PrGrid[5]->item(127, 0)->text(), "F127");
    EXPECT_EQ(p.PrGrid[6]->item(0, 0)->text(), "g001");
    EXPECT_EQ(p.PrGrid[6]->item(127, 0)->text(), "g128");
    EXPECT_EQ(p.PrGrid[2]->item(9, 1)->text(), QString::fromLatin1(ProgramName(r.karma.Programs[2][9]).c_str()));
    EXPECT_EQ(p.BnPanel[5]->text(), "Bank F - MOSS");
    EXPECT_EQ(p.BnPanel[6]->text(), "Bank GM");
    EXPECT_EQ(r.combis->BnPanel[5]->text(), "Bank F");
    EXPECT_EQ(r.combis->PrGrid[3]->item(4, 1)->text(), QString::fromLatin1(CombiName(r.karma.Combis[3][4]).c_str()));

    ASSERT_EQ(p.InitializeItems.size(), 7u);
    EXPECT_EQ(p.InitializeItems[0]->text(), "Program Bank &A");
    EXPECT_EQ(p.SaveBankItems[5]->text(), "Program Bank &F");
    EXPECT_FALSE(p.ReceiveItems[6]->isVisible());
    EXPECT_EQ(r.combis->LoadBankItems[2]->text(), "Combi Bank &C");
    EXPECT_EQ(r.combis->TransmitItems.size(), 6u);
}

TEST(BankWindows, MenuBarsInFull) {
    BankRig r;
    QStringList bars;
    for (QAction* a : r.programs->menuBar()->actions()) bars << a->text();
    EXPECT_EQ(bars, QStringList({"&File", "&Edit", "M&ode", "&Midi", "&Snapshots", "&Options", "&Tools", "&Help"}));
    bars.clear();
    for (QAction* a : r.combis->menuBar()->actions()) bars << a->text();
    EXPECT_EQ(bars, QStringList({"&File", "&Edit", "&Display", "M&ode", "&Midi", "&Options", "&Tools", "&Help"}));

    EXPECT_EQ(BankRig::MenuTexts(r.programs->FileMenu),
              QStringList({"&Initialize", "Load Program Bank To", "Save Program Bank", "Load Single Program",
                           "Save Single Program", "-", "Program Li&brarian", "P&hantom Program Banks", "-",
                           "&Load All Karma Data\tCtrl+L", "&Save All Karma Data\tCtrl+S", "-",
                           "&Karma Banks Manager\tCtrl+B", "Import &PCG\tCtrl+W", "P&atch Viewer", "-",
                           "&Exit         Esc"}));
    EXPECT_EQ(BankRig::MenuTexts(r.programs->EditMenu),
              QStringList({"&Copy Program\tCtrl+C", "&Paste Program\tCtrl+V", "-", "Initialize Program\tCtrl+I", "-",
                           "Pr&ogram Property\tCtrl+P"}));
    EXPECT_EQ(BankRig::MenuTexts(r.programs->ModeMenu), QStringList({"&PROGRAM\tF3", "&COMBI\tF4", "&SEQUENCER\tF5"}));
    EXPECT_EQ(BankRig::MenuTexts(r.programs->MidiMenu),
              QStringList({"&Receive Bank", "&Transmit Bank", "-", "Receive &All Data", "Transmit All &Data", "-",
                           "Receive &GE User Data", "Transmit G&E User Data", "-", "&Midi Setup\tF2"}));
    EXPECT_EQ(BankRig::MenuTexts(r.programs->SnapshotsMenu), QStringList({"Add Snap Shot\tF7", "&View Snapshots\tF8"}));
    EXPECT_EQ(BankRig::MenuTexts(r.programs->OptionsMenu),
              QStringList({"&PROGRAM GENETICS\tCtrl+E", "Enable Drag-Drop between banks", "-", "OFF-LINE"}));
    EXPECT_FALSE(r.programs->DragDropItem->isChecked());
    EXPECT_EQ(BankRig::MenuTexts(r.programs->ToolsMenu), QStringList({"&Mouse Piano\tF6", "&CC Joystick\tShift+F6"}));
    EXPECT_EQ(BankRig::MenuTexts(r.programs->HelpMenu), QStringList({"&Help Contents\tF1"}));
    QMenu* receive = r.programs->MidiMenu->actions()[0]->menu();
    EXPECT_EQ(receive->actions().last()->text(), "All Program Banks");
    EXPECT_TRUE(receive->actions()[7]->isSeparator());

    EXPECT_EQ(BankRig::MenuTexts(r.combis->FileMenu),
              QStringList({"&Initialize", "Load Combination Bank To", "Save Combination Bank",
                           "Load Single Combination", "Save Single Combination", "-", "Combination Li&brarian",
                           "P&hantom Combination Banks", "-", "&Load All Karma Data\tCtrl+L",
                           "&Save All Karma Data\tCtrl+S", "-", "&Karma Banks Manager\tCtrl+B", "Import &PCG \tCtrl+W",
                           "P&atch Viewer", "-", "&Exit       Esc"}));
    EXPECT_EQ(BankRig::MenuTexts(r.combis->DisplayMenu), QStringList({"&Signal Flow\tCtrl+F", "&Mixer\tCtrl+M"}));
    EXPECT_EQ(BankRig::MenuTexts(r.combis->ModeMenu),
              QStringList({"&PROGRAM\tF3", "&COMBINATION\tF4", "&SEQUENCER\tF5"}));
    EXPECT_EQ(BankRig::MenuTexts(r.combis->OptionsMenu), QStringList({"OFF-LINE"}));
    EXPECT_EQ(r.combis->MidiMenu->actions()[0]->menu()->actions().last()->text(), "All Combination  Banks");
    EXPECT_EQ(r.combis->MidiMenu->actions()[1]->menu()->actions().last()->text(), "All Combination Banks");

    // Commands whose window or operation is not there yet stay disabled.
    emit r.programs->FileMenu->aboutToShow();
    EXPECT_FALSE(r.programs->Item("Program Li&brarian")->isEnabled());
    EXPECT_FALSE(r.programs->Item("P&atch Viewer")->isEnabled());
    EXPECT_FALSE(r.combis->FlowItem->isEnabled());
    r.main->Windows().Add("PatchView", new QWidget(r.main.get()));
    emit r.programs->FileMenu->aboutToShow();
    EXPECT_TRUE(r.programs->Item("P&atch Viewer")->isEnabled());
}

TEST(BankWindows, SelectingInProgramModeAsksTheInstrumentAndTheReplyLoadsTheEditor) {
    BankRig r(ModeProgram);
    r.programs->Me_show(ModeProgram);
    r.click(r.programs, 0, 0);  // the current slot
    EXPECT_TRUE(r.heard().empty());

    r.karma.CurrentProgram = r.karma.Programs[2][9];
    r.click(r.programs, 2, 9);
    const std::vector<Bytes> heard = r.heard();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].at(1), 0xB0);  // bank select and program change on the global channel
    EXPECT_EQ(heard[1].at(1), 0xB0);
    EXPECT_EQ(heard[2], (Bytes{0xC0, 9}));
    EXPECT_EQ(heard[3], Bytes::fromHex("F0 42 30 5D 10 00 F7"));
    EXPECT_EQ(r.app.CurPrgBank, 2);
    EXPECT_EQ(r.app.CurPrgNo, 9);
    EXPECT_EQ(r.programs->CurSndN->text(), "C009");
    EXPECT_EQ(r.programs->PBnCom->text(), "Bank C");
    r.Pump();
    EXPECT_EQ(r.programs->CurSndT->text(), QString::fromLatin1(ProgramName(r.karma.Programs[2][9]).c_str()));
    EXPECT_EQ(r.prg.PrgRec.Name.text(), ProgramName(r.karma.Programs[2][9]));
    EXPECT_TRUE(r.programs->PrGrid[2]->item(9, 1)->font().bold());

    // In another mode the Program window only moves the highlight and the labels.
    for (int mode : {ModeCombi, ModeSequencer}) {
        r.app.CurrentMode = mode;
        r.karma.Heard.clear();
        r.programs->Change_Selection(1, 3 + mode);
        EXPECT_TRUE(r.heard().empty());
        EXPECT_EQ(r.programs->CurSndN->text(), QString("B%1").arg(3 + mode, 3, 10, QChar('0')));
        EXPECT_EQ(r.app.CurPrgBank, 2);
    }
}

TEST(BankWindows, TheCombinationWindowSelectsCombinations) {
    BankRig r(ModeCombi);
    r.combis->Me_show(ModeCombi);
    r.click(r.combis, 4, 17);
    const std::vector<Bytes> heard = r.heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), Bytes::fromHex("F0 42 30 5D 19 00 F7"));
    EXPECT_EQ(heard[heard.size() - 2], (Bytes{0xC0, 17}));
    EXPECT_EQ(r.app.CurCmbBank, 4);
    EXPECT_EQ(r.app.CurCmbNo, 17);
    EXPECT_EQ(r.combis->CurSndN->text(), "E017");
}

TEST(BankWindows, InEditViewASingleClickSendsNothingAndADoubleClickLoads) {
    BankRig r(ModeProgramEdit);
    r.programs->Me_show(ModeProgramEdit);
    EXPECT_EQ(r.programs->SEdit->text(), "BANKS");
    EXPECT_TRUE(r.programs->PrGrid[0]->isVisible());
    EXPECT_FALSE(r.programs->PrGrid[1]->isVisible());
    auto* common = new QWidget(r.main.get());
    r.main->Windows().Add("Prg_Common", common);
    common->show();

    r.click(r.programs, 0, 5);
    EXPECT_TRUE(r.heard().empty());
    r.doubleClick(r.programs, 0, 6);
    EXPECT_FALSE(common->isVisible());
    ASSERT_FALSE(r.heard().empty());
    EXPECT_EQ(r.heard().back(), Bytes::fromHex("F0 42 30 5D 10 00 F7"));
    EXPECT_EQ(r.app.CurPrgNo, 6);
}

TEST(BankWindows, TheViewSwitchAndTheFocusTellTheInstrumentsMode) {
    BankRig r(ModeProgram);
    r.programs->Me_show(ModeProgram);
    QTest::mouseClick(r.programs->SEdit, Qt::LeftButton);
    EXPECT_EQ(r.app.CurrentMode, ModeProgramEdit);
    EXPECT_EQ(r.programs->SEdit->text(), "BANKS");
    const std::vector<Bytes> heard = r.heard();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), Bytes::fromHex("F0 42 30 5D 4E 03 F7"));
    EXPECT_EQ(heard.back(), Bytes::fromHex("F0 42 30 5D 10 00 F7"));

    // A bank list taking the focus in Program Edit puts the instrument in Program
    // mode, without changing the editor's mode; an editor panel takes it back.
    auto* overview = new QLineEdit;
    r.programs->SetEditPanels(overview);
    r.programs->activateWindow();
    r.karma.Heard.clear();
    r.programs->PrGrid[0]->setFocus();
    QApplication::processEvents();
    r.programs->PrGrid[0]->clearFocus();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(r.programs->PrGrid[0], &in);
    EXPECT_EQ(r.app.CurrentMode, ModeProgramEdit);
    ASSERT_FALSE(r.heard().empty());
    EXPECT_EQ(r.heard().back(), Bytes::fromHex("F0 42 30 5D 4E 02 F7"));
    r.karma.Heard.clear();
    overview->setFocus();
    emit qApp->focusChanged(r.programs->PrGrid[0], overview);
    ASSERT_FALSE(r.heard().empty());
    EXPECT_EQ(r.heard().back(), Bytes::fromHex("F0 42 30 5D 4E 03 F7"));

    QTest::mouseClick(r.programs->SEdit, Qt::LeftButton);
    EXPECT_EQ(r.app.CurrentMode, ModeProgram);
    EXPECT_EQ(r.programs->SEdit->text(), "EDIT");
}

TEST(BankWindows, NarrowColumnsAndTheBankScrollBar) {
    BankRig r(ModeProgram);
    r.programs->Me_show(ModeProgram);
    QTest::mouseClick(r.programs->BnPanel[1], Qt::LeftButton);
    EXPECT_EQ(r.programs->BankWidths[1], 720);
    // Narrow: the slot numbers stay whole, the names go.
    const auto narrowShown = [&] {
        QTableWidget* list = r.programs->PrGrid[1];
        EXPECT_GE(list->width(), 48);
        EXPECT_LT(list->width(), r.programs->PrGrid[0]->width());
        EXPECT_GE(list->viewport()->width(), list->columnWidth(0));
        EXPECT_LT(list->viewport()->width(), list->columnWidth(0) + list->columnWidth(1));
    };
    narrowShown();
    r.programs->PlaceBanks(ModeProgramEdit);
    r.programs->PlaceBanks(ModeProgram);
    EXPECT_EQ(r.programs->BankWidths[1], 720);
    narrowShown();
    // Wide: both columns whole, no sideways scrolling.
    QTableWidget* wide = r.programs->PrGrid[0];
    EXPECT_GE(wide->viewport()->width(), wide->columnWidth(0) + wide->columnWidth(1));
    QTest::mouseClick(r.programs->BnPanel[1], Qt::LeftButton);
    EXPECT_EQ(r.programs->BankWidths[1], 2355);

    EXPECT_EQ(r.programs->MoreB->maximum(), 5);
    EXPECT_EQ(r.combis->MoreB->maximum(), 4);
    r.programs->MoreB->setValue(3);
    EXPECT_EQ(r.programs->BankLeft(3), 0);
    for (int b = 0; b < 3; ++b) EXPECT_LT(r.programs->BankLeft(b) + r.programs->PrGrid[b]->width(), 1) << b;
}

TEST(BankWindows, BankFFollowsTheMossBoard) {
    BankRig r(ModeProgram);
    r.programs->Me_show(ModeProgram);
    r.programs->Actions.InitializeBank = [](int) {};
    r.programs->Actions.ReceiveBank = [](int) {};
    EXPECT_FALSE(r.programs->PrGrid[5]->isEnabled());
    emit r.programs->FileMenu->aboutToShow();
    EXPECT_FALSE(r.programs->InitializeItems[5]->isEnabled());
    EXPECT_TRUE(r.programs->InitializeItems[4]->isEnabled());
    emit r.programs->MidiMenu->aboutToShow();
    EXPECT_FALSE(r.programs->ReceiveItems[5]->isEnabled());
    r.click(r.programs, 5, 3);
    EXPECT_TRUE(r.heard().empty());

    r.rx.MossBoard = true;  // the MIDI Setup window's "Close" with the box checked
    r.programs->SetMossBoard(true);
    EXPECT_TRUE(r.programs->PrGrid[5]->isEnabled());
    emit r.programs->FileMenu->aboutToShow();
    EXPECT_TRUE(r.programs->InitializeItems[5]->isEnabled());
    // The combination window has no MOSS bank.
    r.combis->Actions.InitializeBank = [](int) {};
    emit r.combis->FileMenu->aboutToShow();
    EXPECT_TRUE(r.combis->InitializeItems[5]->isEnabled());
}

TEST(BankWindows, TheBankChooserListsBanksAndCategories) {
    BankRig r(ModeProgram);
    r.programs->Me_show(ModeProgram);
    QTest::mouseClick(r.programs->PBnCom, Qt::LeftButton);
    EXPECT_FALSE(r.programs->BNList->isVisible());  // not in Program mode

    r.programs->PlaceBanks(ModeProgramEdit);
    r.karma.Heard.clear();
    QTest::mouseClick(r.programs->PBnCom, Qt::LeftButton);
    ASSERT_EQ(r.programs->BNList->count(), 7 + 1 + 16);
    EXPECT_EQ(r.programs->BNList->item(5)->text(), "Bank F (MOSS)");
    EXPECT_EQ(r.programs->BNList->item(7)->text(), "--------------");
    EXPECT_EQ(r.programs->BNList->item(23)->text(), "PrgCat 15");
    const QString before = r.programs->PBnCom->text();
    const bool shown = r.programs->BNList->isVisible();
    r.programs->ChooseBankEntry(7);  // the separator
    EXPECT_EQ(r.programs->BNList->isVisible(), shown);
    EXPECT_EQ(r.programs->PBnCom->text(), before);

    r.programs->ChooseBankEntry(3);
    EXPECT_EQ(r.app.CurPrgBank, 3);
    EXPECT_TRUE(r.programs->PrGrid[3]->isVisible());
    EXPECT_EQ(r.programs->PBnCom->text(), "Bank D");
    EXPECT_TRUE(r.heard().empty());  // the bank only; the program takes a click in the list

    // A category across all banks.
    r.app.WorkingSet.PrgData[4][11].set(479, 0x37);  // category 7
    r.app.WorkingSet.PrgData[0][3].set(479, 0x07);
    QTest::mouseClick(r.programs->PBnCom, Qt::LeftButton);
    r.programs->ChooseBankEntry(8 + 7);
    QTableWidget* cat = r.programs->CatGrid;
    EXPECT_TRUE(cat->isVisible());
    EXPECT_EQ(r.programs->PBnCom->text(), "CATEGORY");
    EXPECT_EQ(cat->toolTip(), "Category: PrgCat 7  (DoubleClick)");
    EXPECT_EQ(cat->columnWidth(3), 0);
    ASSERT_GE(cat->rowCount(), 2);
    int row = -1;
    for (int i = 0; i < cat->rowCount(); ++i)
        if (cat->item(i, 0)->text() == "E011") row = i;
    ASSERT_GE(row, 0);
    // The current program is D011 (another bank, the same slot number): still selected.
    r.app.CurPrgNo = 11;
    r.karma.Heard.clear();
    r.programs->CatGridDoubleClick(row);
    EXPECT_EQ(r.app.CurPrgBank, 4);
    ASSERT_FALSE(r.heard().empty());
    EXPECT_EQ(r.heard().back(), Bytes::fromHex("F0 42 30 5D 10 00 F7"));
}

TEST(BankWindows, TheDrumKitListSendsTheKitAsOscillatorOnesMultisample) {
    BankRig r(ModeProgramEdit);
    for (int k = 0; k < 10; ++k) r.programs->DBNList->addItem(QString("Kit %1").arg(k));
    r.programs->DBNList->show();
    QListWidget* list = r.programs->DBNList;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(7)).center());
    ASSERT_EQ(r.heard().size(), 1u);
    EXPECT_EQ(r.heard()[0], Bytes::fromHex("F0 42 30 5D 41 03 00 02 00 01 00 07 F7"));
    r.karma.Heard.clear();
    {
        UpdatingScope applying(r.app);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3)).center());
    }
    EXPECT_TRUE(r.heard().empty());
}

TEST(BankWindows, KeysPlayThePianoAndCtrlLettersReachTheWindowsCommands) {
    BankRig r(ModeCombiEdit);
    r.combis->Me_show(ModeCombiEdit);
    std::vector<std::string> done;
    r.programs->Actions.CopyCurrent = [&] { done.push_back("copy program"); };
    r.combis->Actions.ShowFlow = [&] { done.push_back("flow"); };
    r.combis->Actions.ShowMixer = [&] { done.push_back("mixer"); };
    r.combis->Actions.InitializeCurrent = [&] { done.push_back("init combi"); };

    EXPECT_EQ(ShortcutWindowNumber("BANKS_Prg"), 3);
    EXPECT_EQ(ShortcutWindowNumber("BANKS_Cmb"), 2);
    r.combis->PrGrid[0]->setFocus();
    QTest::keyClick(r.combis->PrGrid[0], Qt::Key_X);
    EXPECT_FALSE(r.piano.down.empty());
    EXPECT_FALSE(r.piano.up.empty());
    QTest::keyClick(r.combis->PrGrid[0], Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(r.combis->PrGrid[0], Qt::Key_I, Qt::ControlModifier);
    r.app.CurrentMode = ModeCombi;  // "f" and "m" act only in Combination Edit
    QTest::keyClick(r.combis->PrGrid[0], Qt::Key_M, Qt::ControlModifier);
    r.programs->MENUSHORT('c');
    EXPECT_EQ(done, std::vector<std::string>({"flow", "init combi", "copy program"}));

    // Closing only hides the window.
    r.combis->close();
    EXPECT_FALSE(r.combis->isVisible());
    r.combis->Me_show(ModeCombi);
    EXPECT_TRUE(r.combis->isVisible());
}

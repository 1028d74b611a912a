#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>

#include "core/bank_store.h"
#include "core/clipboards.h"
#include "core/records.h"
#include "karma/karma_state.h"
#include "midi/fake_instrument.h"
#include "moss/moss_state.h"
#include "widgets/controls.h"
#include "shell/main_window.h"
#include "widgets/shortcuts.h"
#include "shell/ui/bank_window.h"
#include "transfer/clipboard_links.h"
#include "transfer/program_editor_link.h"

using namespace velmoray;
using velmoray::testing::FakeRecord;
using velmoray::testing::InstrumentRig;

namespace {

// The piano as the windows hand it their keys.
struct RecordingPiano : PcKeyboardPiano {
    std::vector<int> down, up;
    bool PcKeyDown(int key) override {
        down.push_back(key);
        return key < 37 || key > 40;  // the arrows are no piano keys: they move in the lists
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

    explicit BankRig(int mode = ModeProgram, BankLists programLists = BankLists::AtOnce) {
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
        programs = new BANKS_Prg(app, *main, &rx, nullptr, programLists);
        main->MDIArea->addSubWindow(programs);
        combis = new BANKS_Cmb(app, *main, &rx);
        main->MDIArea->addSubWindow(combis);
        lists.prg = programs;
        lists.cmb = combis;
        for (auto [name, window] : {std::pair{"BANKS_Prg", programs}, std::pair{"BANKS_Cmb", combis}}) {
            RegisteredWindow& entry = main->Windows().Add(name, window);
            entry.showForMode = [w = window](int m) { w->Me_show(m); };
            entry.menuShort = [w = window](int key) { w->MENUSHORT(key); };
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

// A Program window made with its lists one a step (while the editor is idle)
// is whole as soon as it is used, however: shown, a slot chosen by the
// instrument, or its last list made. Each list shows the names the working
// banks hold then, also those changed before it was made; the current slot
// is marked and bank F takes clicks as the MOSS board says.
TEST(BankWindows, AWindowMadeWithItsListsInStepsIsWholeOnceUsed) {
    struct Use {
        const char* name;
        std::function<void(BankWindow&)> use;
        std::pair<int, int> current;  // the slot marked then
    };
    const Use uses[] = {
        {"shown", [](BankWindow& w) { w.Me_show(ModeProgram); }, {1, 5}},
        {"a slot chosen by the instrument", [](BankWindow& w) { w.FollowInstrument(4, 9); }, {4, 9}},
        {"its last list made", [](BankWindow& w) { while (w.MakeNextList()) {} }, {1, 5}},
    };
    const auto Name = [](const Bytes& program) { return QString::fromLatin1(ProgramName(program).c_str()); };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.name);
        BankRig r(ModeProgram, BankLists::InSteps);
        r.app.CurPrgBank = 1;
        r.app.CurPrgNo = 5;
        BankWindow& w = *r.programs;
        EXPECT_EQ(w.BankCount(), 0);
        EXPECT_TRUE(w.MakeNextList());
        EXPECT_TRUE(w.MakeNextList());
        ASSERT_EQ(w.BankCount(), 2);
        // Names changed in a list made and in one still to make, as the receive road tells them.
        auto& banks = r.app.WorkingSet.PrgData;
        const QString before = Name(banks[4][7]);
        banks[1][3] = r.karma.Programs[2][2];
        banks[4][7] = r.karma.Programs[3][3];
        ASSERT_NE(Name(banks[4][7]), before);
        w.ShowSlotName(1, 3, ProgramName(banks[1][3]));
        w.ShowSlotName(4, 7, ProgramName(banks[4][7]));
        r.rx.MossBoard = true;  // as MIDI Setup's "Close" sets it
        w.SetMossBoard(true);

        u.use(w);
        ASSERT_EQ(w.BankCount(), 7);
        EXPECT_EQ(w.PrGrid[6]->item(127, 0)->text(), "g128");
        EXPECT_EQ(w.PrGrid[1]->item(3, 1)->text(), Name(r.karma.Programs[2][2]));
        EXPECT_EQ(w.PrGrid[4]->item(7, 1)->text(), Name(r.karma.Programs[3][3]));
        EXPECT_TRUE(w.PrGrid[MossBankIndex]->isEnabled());
        const auto [bank, slot] = u.current;
        for (int b = 0; b < w.BankCount(); ++b)
            EXPECT_EQ(w.PrGrid[b]->currentRow(), b == bank ? slot : -1) << "list " << b;
        EXPECT_EQ(w.CurSndN->text(), w.PrGrid[bank]->item(slot, 0)->text());
        if (w.isVisible()) {
            QTest::qWait(20);
            for (QTableWidget* list : w.PrGrid) EXPECT_TRUE(list->isVisible() && list->height() > 100);
            EXPECT_EQ(w.BankLeft(1), w.PrGrid[0]->width());
        }
    }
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
    r.click(r.programs, 0, 1);
    ASSERT_EQ(r.heard().size(), 4u);
    EXPECT_EQ(r.heard()[2], (Bytes{0xC0, 1}));
    r.Pump();  // its answer: the next request goes at once
    r.karma.Heard.clear();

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

// A click in the edit view's list only moves its cursor; the bank view then
// marks the current slot, and only that one in all its lists.
TEST(BankWindows, TheBankViewMarksTheCurrentSlotAfterAClickInTheEditView) {
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program window" : "Combination window");
        BankRig r(program ? ModeProgram : ModeCombi);
        BankWindow* w = program ? r.programs : r.combis;
        w->Me_show(program ? ModeProgram : ModeCombi);
        r.click(w, 0, 3);
        r.click(w, 1, 7);
        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        ASSERT_EQ(w->SEdit->text(), "BANKS");
        r.click(w, 1, 5);
        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        ASSERT_EQ(w->SEdit->text(), "EDIT");
        EXPECT_EQ(program ? std::pair(r.app.CurPrgBank, r.app.CurPrgNo) : std::pair(r.app.CurCmbBank, r.app.CurCmbNo),
                  std::pair(1, 7));
        EXPECT_EQ(w->CurSndN->text().toStdString(), "B007");
        for (int b = 0; b < w->BankCount(); ++b) {
            QTableWidget* list = w->PrGrid[static_cast<std::size_t>(b)];
            QStringList marked;
            for (const QModelIndex& i : list->selectionModel()->selectedRows()) marked << list->item(i.row(), 0)->text();
            EXPECT_EQ(marked.join(" ").toStdString(), b == 1 ? "B007" : "") << "list " << b;
            EXPECT_EQ(list->currentRow(), b == 1 ? 7 : -1) << "list " << b;
        }
    }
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

    // The user moving the focus onto a bank list in Program Edit puts the
    // instrument in Program mode, without changing the editor's mode; onto an
    // editor panel, back in Program Edit.
    auto* overview = new QLineEdit;
    r.programs->SetEditPanels(overview);
    QTableWidget* list = r.programs->PrGrid[0];
    ASSERT_TRUE(list->isVisible() && overview->isVisible());
    r.karma.Heard.clear();
    emit qApp->focusChanged(overview, list);
    EXPECT_EQ(r.app.CurrentMode, ModeProgramEdit);
    EXPECT_EQ(r.heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 4E 02 F7")});
    r.karma.Heard.clear();
    emit qApp->focusChanged(list, overview);
    EXPECT_EQ(r.heard(), std::vector<Bytes>{Bytes::fromHex("F0 42 30 5D 4E 03 F7")});

    // A focus the user did not move sends nothing: given back from nowhere (the
    // window comes to the front, a menu closes), handed down by the frame after a
    // click, or handed on by a widget that is hidden.
    r.karma.Heard.clear();
    emit qApp->focusChanged(nullptr, list);
    emit qApp->focusChanged(r.programs->parentWidget(), overview);
    overview->hide();
    emit qApp->focusChanged(overview, list);
    overview->show();
    EXPECT_TRUE(r.heard().empty());

    QTest::mouseClick(r.programs->SEdit, Qt::LeftButton);
    EXPECT_EQ(r.app.CurrentMode, ModeProgram);
    EXPECT_EQ(r.programs->SEdit->text(), "EDIT");
}

// A bank list chooses a slot only on the user's own click or key in it: the
// focus reaching a list without a current row, or the row set from code, choose
// nothing.
TEST(BankWindows, AListChoosesASlotOnlyOnTheUsersClickOrKey) {
    BankRig r(ModeProgram);
    r.programs->Me_show(ModeProgram);
    QTableWidget* list = r.programs->PrGrid[1];
    for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::BacktabFocusReason, Qt::ActiveWindowFocusReason,
                                         Qt::OtherFocusReason, Qt::MouseFocusReason}) {
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(list, &in);
    }
    list->setCurrentCell(7, 0);
    EXPECT_TRUE(r.heard().empty());
    EXPECT_EQ(r.app.CurPrgBank, 0);
    EXPECT_EQ(r.app.CurPrgNo, 0);

    // The user's key in the list moves to the next slot and selects it.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(r.app.CurPrgBank, 1);
    EXPECT_EQ(r.app.CurPrgNo, 8);
    ASSERT_FALSE(r.heard().empty());
    EXPECT_EQ(r.heard().back(), Bytes::fromHex("F0 42 30 5D 10 00 F7"));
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

// The lists draw their cells from one text layout each; what they show is what
// the style draws: plain, bold and selected cells, the focused cell, a name too
// wide for its column, an empty name, a selection without the focus, the
// disabled bank F.
TEST(BankWindows, TheListsLookAsTheStyleDrawsThem) {
    BankRig r(ModeProgram);
    BankWindow& p = *r.programs;
    p.Me_show(ModeProgram);
    p.ShowSlotName(1, 2, "MMMMMMMMMMMMMMMM");
    p.ShowSlotName(1, 3, "");
    p.ShowSlotName(1, 4, "WWWWWWWWWWWWWWWW");
    r.click(&p, 0, 3);
    for (auto [b, row] : {std::pair{2, 5}, std::pair{5, 1}}) {
        const QSignalBlocker quiet(p.PrGrid[static_cast<size_t>(b)]);  // a selection only, no program change
        p.PrGrid[static_cast<size_t>(b)]->selectRow(row);
    }
    QApplication::processEvents();
    ASSERT_TRUE(p.PrGrid[0]->item(3, 1)->font().bold());
    for (int b : {0, 1, 2, 5}) {
        QTableWidget* list = p.PrGrid[static_cast<size_t>(b)];
        const QImage drawn = list->grab().toImage();
        list->setItemDelegate(new QStyledItemDelegate(list));
        EXPECT_TRUE(drawn == list->grab().toImage()) << "bank " << b;
    }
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

// The tool strip's buttons keep their places whatever the bank panel names:
// "Bank F - MOSS" and "CATEGORY" are wider than "Bank A", and a click where
// EDIT was still finds EDIT.
TEST(BankWindows, TheToolStripsButtonsStayPutWhateverBankIsCurrent) {
    BankRig r(ModeProgram);
    r.rx.MossBoard = true;
    r.programs->SetMossBoard(true);
    r.programs->Me_show(ModeProgram);
    BankWindow* w = r.programs;
    const auto places = [w] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        std::vector<int> x;
        for (QWidget* b : std::initializer_list<QWidget*>{w->RecMen, w->SEdit, w->SSCommandmx, w->SSCommandPh, w->SSnap})
            x.push_back(b->mapTo(w, QPoint(0, 0)).x());
        return x;
    };
    r.click(w, 0, 3);
    r.Pump();
    ASSERT_EQ(w->PBnCom->text(), "Bank A");
    const std::vector<int> bankA = places();
    r.click(w, 5, 3);
    r.Pump();
    ASSERT_EQ(w->PBnCom->text(), "Bank F - MOSS");
    EXPECT_EQ(places(), bankA);

    // The edit view ("BANKS" where "EDIT" was) and its chooser: a bank by its
    // longer name, and a category.
    QTest::mouseClick(w->SEdit, Qt::LeftButton);
    ASSERT_EQ(w->SEdit->text(), "BANKS");
    EXPECT_EQ(places(), bankA);
    for (int entry : {5, 0, 8 + 7}) {
        QTest::mouseClick(w->PBnCom, Qt::LeftButton);
        ASSERT_TRUE(w->BNList->isVisible());
        w->ChooseBankEntry(entry);
        SCOPED_TRACE(w->PBnCom->text().toStdString());
        EXPECT_EQ(places(), bankA);
    }
    EXPECT_EQ(w->PBnCom->text(), "CATEGORY");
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
    // The keys the Display menu shows run its items in Combination mode too, as the items do.
    r.app.CurrentMode = ModeCombi;
    QTest::keyClick(r.combis->PrGrid[0], Qt::Key_M, Qt::ControlModifier);
    r.programs->MENUSHORT('c');
    EXPECT_EQ(done, std::vector<std::string>({"flow", "init combi", "mixer", "copy program"}));

    // Closing only hides the window.
    r.combis->close();
    EXPECT_FALSE(r.combis->isVisible());
    r.combis->Me_show(ModeCombi);
    EXPECT_TRUE(r.combis->isVisible());
}

// ---- Slot operations ----------------------------------------------------------------------

namespace {

// The rig with the clipboards on the senders, bank F on, and the window's
// messages and single-sound files recorded.
struct OpsRig : BankRig {
    std::vector<std::string> told;
    std::vector<Bytes> saved;
    std::vector<bool> loads;  // the MOSS kind of each load asked for
    Bytes loadAnswer;
    explicit OpsRig(int mode = ModeProgram) : BankRig(mode) {
        LinkClipboards(app, tx, receive, rx);
        rx.MossBoard = true;
        programs->SetMossBoard(true);
        for (int s = 0; s < 128; ++s) app.WorkingSet.PrgData[GMBankIndex][s] = FakeRecord(812, "GM " + std::to_string(s), s);
        programs->RefreshBankNames(GMBankIndex);
        for (BankWindow* w : {programs, combis}) {
            w->Actions.ShowMessage = [this](const std::string& t) { told.push_back(t); };
            w->Actions.SaveRecord = [this](const Bytes& b) { saved.push_back(b); };
            w->Actions.LoadRecord = [this](bool moss, Bytes& b) {
                loads.push_back(moss);
                b = loadAnswer;
                return !b.empty();
            };
        }
        programs->Me_show(mode);
        karma.Heard.clear();
    }
    // Makes a row current without selecting it on the instrument.
    static void current(BankWindow* w, int bank, int row) {
        const QSignalBlocker quiet(w->PrGrid[bank]);
        w->PrGrid[bank]->setCurrentCell(row, 0);
    }
    static QPoint rowCentre(BankWindow* w, int bank, int row) {
        QTableWidget* list = w->PrGrid[bank];
        list->scrollToItem(list->item(row, 0));
        return list->visualItemRect(list->item(row, 0)).center();
    }
    // Mouse events straight to a list (a list scrolled out of the window gets them too).
    static void mouse(QWidget* to, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at) {
        QMouseEvent e(type, QPointF(at), QPointF(to->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(to, &e);
    }
    void rightClick(BankWindow* w, int bank, int row) {
        QWidget* to = w->PrGrid[bank]->viewport();
        mouse(to, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, rowCentre(w, bank, row));
        mouse(to, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, rowCentre(w, bank, row));
        w->PopMenu->hide();
    }
    // A drag of (bank, row) by the mouse, over and dropped on (toBank, toRow);
    // returns the exchange text shown while over the target.
    QString drag(BankWindow* w, int bank, int row, int toBank, int toRow) {
        current(w, bank, row);
        QWidget* from = w->PrGrid[bank]->viewport();
        const QPoint start = rowCentre(w, bank, row);
        QString shown;
        w->ExecDrag = [&](QDrag* d) {
            QWidget* to = w->PrGrid[toBank]->viewport();
            const QPoint at = rowCentre(w, toBank, toRow);
            QDragEnterEvent enter(at, Qt::MoveAction, d->mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(to, &enter);
            QDragMoveEvent move(at, Qt::MoveAction, d->mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(to, &move);
            shown = main->StatB->text();
            QDropEvent drop(at, Qt::MoveAction, d->mimeData(), Qt::LeftButton, {});
            QApplication::sendEvent(to, &drop);
        };
        mouse(from, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, start);
        mouse(from, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, start + QPoint(0, 30));
        mouse(from, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, start + QPoint(0, 30));
        return shown;
    }
    void dropFile(BankWindow* w, int bank, const QString& path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QWidget* to = w->PrGrid[bank]->viewport();
        const QPoint at = rowCentre(w, bank, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(to, &enter);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(to, &drop);
    }
    std::vector<int> functions() const {
        std::vector<int> f;
        for (const Bytes& m : karma.HeardSysex()) f.push_back(m.at(5));
        return f;
    }
    QString row(BankWindow* w, int bank, int slot) const { return w->PrGrid[bank]->item(slot, 1)->text(); }
};

QString Name(const Bytes& program) { return QString::fromLatin1(ProgramName(program).c_str()); }
// A name as the paste captions show it: blanks trimmed.
QString Trimmed(const QString& name) { return name.trimmed(); }

}  // namespace

TEST(BankWindowOperations, TheSlotPopupFollowsTheSlotAndTheClipboard) {
    OpsRig r;
    BankWindow& p = *r.programs;
    r.app.WorkingSet.PrgData[0][4] = Bytes{};
    ASSERT_TRUE(CopyProgram(r.app, r.karma.Programs[2][2], 0));
    r.rightClick(&p, 0, 4);
    EXPECT_EQ(p.PopBank, 0);
    EXPECT_EQ(p.PopSlot, 4);
    EXPECT_FALSE(p.PopCopy->isEnabled());
    EXPECT_FALSE(p.PopSave->isEnabled());
    EXPECT_FALSE(p.PopLoad->isEnabled());
    EXPECT_FALSE(p.PopInsert->isEnabled());
    EXPECT_TRUE(p.PopPaste->isEnabled());
    EXPECT_EQ(p.PopPaste->text(), "&Paste: " + Trimmed(Name(r.karma.Programs[2][2])));
    EXPECT_EQ(p.PopCopy->text(), "&Copy") << "an empty slot leaves the caption";
    p.PopPaste->trigger();
    EXPECT_EQ(r.functions(), std::vector<int>{0x72});
    EXPECT_EQ(r.app.WorkingSet.PrgData[0][4], r.karma.Programs[2][2]);
    r.Pump();
    EXPECT_EQ(r.row(&p, 0, 4), Name(r.karma.Programs[2][2]));

    // A GM slot: copy, save and load; no paste, no initial program.
    r.rightClick(&p, GMBankIndex, 0);
    EXPECT_TRUE(p.PopCopy->isEnabled());
    EXPECT_TRUE(p.PopSave->isEnabled());
    EXPECT_TRUE(p.PopLoad->isEnabled());
    EXPECT_FALSE(p.PopPaste->isEnabled());
    EXPECT_FALSE(p.PopInsert->isEnabled());
    EXPECT_TRUE(p.PopCopy->text().startsWith("&Copy: "));
    p.PopSave->trigger();
    ASSERT_EQ(r.saved.size(), 1u);
    EXPECT_EQ(r.saved[0], r.app.WorkingSet.PrgData[GMBankIndex][0]);
    r.karma.Heard.clear();
    r.loadAnswer = FakeRecord(812, "From a file", 5);
    p.PopLoad->trigger();
    EXPECT_EQ(r.loads, std::vector<bool>{false});
    EXPECT_TRUE(r.karma.Heard.empty()) << "the GM bank is never written";

    // Insert Initial on bank F while bank A is current: the MOSS initial program as a slot write.
    r.app.CurPrgBank = 0;
    r.rightClick(&p, MossBankIndex, 9);
    ASSERT_TRUE(p.PopInsert->isEnabled());
    r.karma.Heard.clear();
    p.PopInsert->trigger();
    ASSERT_EQ(r.karma.HeardSysex().size(), 1u);
    EXPECT_EQ(r.karma.HeardSysex()[0].size(), RxLength::MossSlotDump);
    EXPECT_EQ(r.karma.HeardSysex()[0].at(7), 0x25);
    EXPECT_EQ(r.app.WorkingSet.PrgData[MossBankIndex][9], InitialMossPrg());
    EXPECT_EQ(r.row(&p, MossBankIndex, 9), "INITIAL MOSS PRG");
    // A file loaded from bank F's popup asks for the MOSS kind and is written there.
    r.Pump();  // the instrument's answer to the write before: the next write goes once it came
    r.karma.Heard.clear();
    r.loadAnswer = FakeRecord(876, "Moss from file", 6);
    p.PopLoad->trigger();
    EXPECT_EQ(r.loads.back(), true);
    EXPECT_EQ(r.functions(), std::vector<int>{0x72});
    EXPECT_EQ(r.app.WorkingSet.PrgData[MossBankIndex][9], r.loadAnswer);

    // The combination popup: its own clipboard, and Insert INITIAL to the edit buffer only.
    BankWindow& c = *r.combis;
    r.rightClick(&c, 2, 3);
    EXPECT_FALSE(c.PopPaste->isEnabled());
    EXPECT_EQ(c.PopPaste->text(), "&Paste:");
    c.PopCopy->trigger();
    r.rightClick(&c, 4, 1);
    EXPECT_TRUE(c.PopPaste->isEnabled());
    EXPECT_EQ(c.PopPaste->text(), "&Paste: " + Trimmed(QString::fromLatin1(CombiName(r.karma.Combis[2][3]).c_str())));
    r.Pump();
    r.karma.Heard.clear();
    c.PopInsert->trigger();
    EXPECT_EQ(r.functions(), std::vector<int>{0x49});
    EXPECT_EQ(r.row(&c, 4, 1), "KARMA COMBI INIT");
}

TEST(BankWindowOperations, TheEditMenuWorksOnTheCurrentSound) {
    OpsRig r;
    BankWindow& p = *r.programs;
    r.app.CurPrgBank = 1;
    r.app.CurPrgNo = 7;
    r.app.Edit.Loaded(EditKind::Program, SlotRef{1, 7}, SoundSource::Instrument, r.karma.Programs[1][7]);
    QAction* paste = p.Item("&Paste Program");
    emit p.EditMenu->aboutToShow();
    EXPECT_FALSE(paste->isEnabled());
    EXPECT_EQ(paste->text(), "&Paste");
    ASSERT_TRUE(CopyProgram(r.app, r.karma.Programs[0][1], 0));
    emit p.EditMenu->aboutToShow();
    EXPECT_TRUE(paste->isEnabled());
    EXPECT_EQ(paste->text(), "&Paste " + Trimmed(Name(r.karma.Programs[0][1])));
    paste->trigger();
    EXPECT_EQ(r.functions(), std::vector<int>{0x40}) << "the edit buffer only, no slot write";
    EXPECT_EQ(r.app.WorkingSet.PrgData[1][7], r.karma.Programs[0][1]);
    EXPECT_NE(r.karma.Programs[1][7], r.karma.Programs[0][1]);

    r.Pump();  // the instrument's answer to the paste: the next dump goes once it came
    r.karma.Heard.clear();
    p.Item("Initialize Program")->trigger();
    EXPECT_EQ(r.functions(), std::vector<int>{0x40});
    EXPECT_EQ(r.app.WorkingSet.PrgData[1][7], InitialPcmPrg());
    EXPECT_EQ(r.row(&p, 1, 7), "KARMA PROGRAM   ");

    // Bank F pastes from the MOSS clipboard only.
    r.app.CurPrgBank = MossBankIndex;
    emit p.EditMenu->aboutToShow();
    EXPECT_FALSE(paste->isEnabled());

    // "&Initialize" > B: 128 initial programs in the list, nothing sent.
    r.karma.Heard.clear();
    p.InitializeItems[1]->trigger();
    EXPECT_TRUE(r.karma.Heard.empty());
    for (int s : {0, 127}) EXPECT_EQ(r.row(&p, 1, s), "KARMA PROGRAM   ");
    EXPECT_EQ(r.app.WorkingSet.PrgData[1][127], InitialPcmPrg());
}

TEST(BankWindowOperations, RenameFitsSixteenCharactersAndSendsNothing) {
    OpsRig r;
    BankWindow& p = *r.programs;
    std::vector<std::string> named;
    p.Actions.RenameEditRecord = [&](const std::string& n) { named.push_back(n); };
    r.app.WorkingSet.CurProgram = r.karma.Programs[0][0];
    p.ShowCurrentName(ProgramName(r.app.WorkingSet.CurProgram));
    const auto stored = r.app.WorkingSet.PrgData;
    const struct {
        QString typed;
        std::string name;
    } cases[] = {{"Twenty characters!!!", "Twenty character"}, {"Pad", "Pad             "}};
    for (const auto& c : cases) {
        QTest::mouseClick(p.CurSndT, Qt::LeftButton);
        ASSERT_TRUE(p.ReText->isVisible());
        EXPECT_EQ(p.ReText->text(), p.CurSndT->text().right(16));
        p.ReText->clear();
        QTest::keyClicks(p.ReText, c.typed);
        QTest::keyClick(p.ReText, Qt::Key_Return);
        EXPECT_FALSE(p.ReText->isVisible());
        EXPECT_EQ(p.CurSndT->text().toStdString(), c.name);
        EXPECT_EQ(ProgramName(r.app.WorkingSet.CurProgram), c.name);
        ASSERT_FALSE(named.empty());
        EXPECT_EQ(named.back(), c.name);
    }
    EXPECT_EQ(named.size(), 2u) << "one commit per rename";
    EXPECT_TRUE(r.karma.Heard.empty());
    EXPECT_EQ(r.app.WorkingSet.PrgData, stored);
}

// Enter in the rename box gives the focus back where it was: no other bank
// list takes it and picks its first slot, on-line or off-line, and the new
// name stays on the label.
TEST(BankWindowOperations, EnterInTheRenameBoxKeepsTheSlotAndTheName) {
    for (bool offLine : {false, true}) {
        SCOPED_TRACE(offLine ? "off-line" : "on-line");
        OpsRig r(ModeCombi);
        BankWindow& c = *r.combis;
        c.Me_show(ModeCombi);
        r.main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r.main.get()));
        r.app.OffLineEditing = offLine;
        r.click(&c, 1, 6);
        r.Pump();
        ASSERT_EQ(r.app.CurCmbBank, 1);
        ASSERT_EQ(r.app.CurCmbNo, 6);
        ASSERT_EQ(QApplication::focusWidget(), c.PrGrid[1]);
        r.karma.Heard.clear();

        QTest::mouseClick(c.CurSndT, Qt::LeftButton);
        ASSERT_TRUE(c.ReText->hasFocus());
        c.ReText->selectAll();
        QTest::keyClicks(c.ReText, "Tour Combi");
        QTest::keyClick(c.ReText, Qt::Key_Return);
        r.Pump();
        EXPECT_EQ(c.CurSndT->text(), "Tour Combi      ");
        EXPECT_EQ(r.app.CurCmbBank, 1);
        EXPECT_EQ(r.app.CurCmbNo, 6);
        EXPECT_EQ(QApplication::focusWidget(), c.PrGrid[1]);
        EXPECT_TRUE(r.heard().empty());
    }
}

TEST(BankWindowOperations, DraggingExchangesTwoSlots) {
    OpsRig r;
    BankWindow& p = *r.programs;
    const Bytes a3 = r.app.WorkingSet.PrgData[0][3], b3 = r.app.WorkingSet.PrgData[1][3];

    // Unchecked option: the text shows, nothing changes.
    EXPECT_EQ(r.drag(&p, 0, 3, 1, 40), " Exchange: A003 <-> B003");
    EXPECT_EQ(r.app.WorkingSet.PrgData[0][3], a3);
    EXPECT_TRUE(r.karma.Heard.empty());
    EXPECT_TRUE(p.DragBuffer().empty());
    EXPECT_FALSE(p.DragOn);
    EXPECT_EQ(r.main->StatB->text(), "");

    p.DragDropItem->setChecked(true);
    // Off-line: both rows at once, nothing sent.
    r.app.OffLineEditing = true;
    r.drag(&p, 0, 3, 1, 3);
    EXPECT_EQ(r.app.WorkingSet.PrgData[0][3], b3);
    EXPECT_EQ(r.app.WorkingSet.PrgData[1][3], a3);
    EXPECT_EQ(r.row(&p, 0, 3), Name(b3));
    EXPECT_EQ(r.row(&p, 1, 3), Name(a3));
    EXPECT_TRUE(r.karma.Heard.empty());
    EXPECT_EQ(p.PrGrid[1]->currentRow(), 3);

    // On-line: the first write, 50, its reply, the second write, its reply, 100 and closed.
    r.app.OffLineEditing = false;
    r.drag(&p, 0, 3, 1, 3);
    EXPECT_EQ(r.functions(), std::vector<int>{0x72});
    EXPECT_EQ(r.karma.HeardSysex()[0].at(7), 0x20);
    EXPECT_TRUE(p.SmallTransmit->isVisible());
    EXPECT_EQ(p.SmallTransmit->windowTitle(), "Transmiting....");
    EXPECT_EQ(p.SmallTransmit->ProgressBar1->value(), 50);
    r.Pump();
    EXPECT_EQ(r.functions(), (std::vector<int>{0x72, 0x72}));
    EXPECT_EQ(r.karma.HeardSysex()[1].at(7), 0x21);
    EXPECT_EQ(p.SmallTransmit->ProgressBar1->value(), 100);
    EXPECT_FALSE(p.SmallTransmit->isVisible());
    EXPECT_EQ(r.karma.Programs[0][3], a3);
    EXPECT_EQ(r.karma.Programs[1][3], b3);
    EXPECT_TRUE(r.told.empty());

    // Within one list the row under the mouse is the other slot.
    r.karma.Heard.clear();
    r.app.OffLineEditing = true;
    const Bytes a7 = r.app.WorkingSet.PrgData[0][7];
    EXPECT_EQ(r.drag(&p, 0, 3, 0, 7), " Exchange: A003 <-> A007");
    EXPECT_EQ(r.app.WorkingSet.PrgData[0][3], a7);

    // A onto F: no text, no exchange; F onto A: the text, but no exchange; GM: nothing.
    const auto before = r.app.WorkingSet.PrgData;
    EXPECT_EQ(r.drag(&p, 0, 5, MossBankIndex, 5), "");
    EXPECT_EQ(r.drag(&p, MossBankIndex, 5, 0, 5), " Exchange: F005 <-> A005");
    EXPECT_EQ(r.drag(&p, 0, 5, GMBankIndex, 5), "");
    EXPECT_EQ(r.drag(&p, GMBankIndex, 5, 0, 5), " Exchange: g006 <-> A005");
    EXPECT_EQ(r.app.WorkingSet.PrgData, before);
    EXPECT_TRUE(r.karma.Heard.empty());

    // The Combination window exchanges without any option.
    const Bytes ca = r.app.WorkingSet.CmbData[0][3], cf = r.app.WorkingSet.CmbData[5][3];
    EXPECT_EQ(r.drag(r.combis, 0, 3, 5, 3), " Exchange: A003 <-> F003");
    EXPECT_EQ(r.app.WorkingSet.CmbData[0][3], cf);
    EXPECT_EQ(r.app.WorkingSet.CmbData[5][3], ca);
}

// With the instrument silent, the parked second write is dropped and named.
TEST(BankWindowOperations, AnUnconfirmedExchangeTellsWhichSlotWasNotWritten) {
    for (bool closeByHand : {false, true}) {
        SCOPED_TRACE(closeByHand ? "closed by the user" : "no reply in time");
        OpsRig r;
        BankWindow& p = *r.programs;
        p.DragDropItem->setChecked(true);
        r.karma.Answers = false;
        const Bytes a3 = r.app.WorkingSet.PrgData[0][3], b3 = r.app.WorkingSet.PrgData[1][3];
        r.drag(&p, 0, 3, 1, 3);
        ASSERT_TRUE(p.SmallTransmit->isVisible());
        // The first write's answer is overdue once the reply wait has passed.
        if (closeByHand) p.SmallTransmit->close();
        else r.app.Questions.Expire(r.karma.Outgoing().Now() + std::chrono::seconds(10));
        EXPECT_FALSE(p.SmallTransmit->isVisible());
        ASSERT_EQ(r.told.size(), 1u);
        EXPECT_NE(r.told[0].find("B003"), std::string::npos) << r.told[0];
        // A later, unrelated reply writes nothing more.
        r.karma.Heard.clear();
        r.karma.Send(r.karma.Header() + Bytes{0x23, 0xF7});
        r.Pump();
        EXPECT_TRUE(r.karma.Heard.empty());
        EXPECT_EQ(r.app.WorkingSet.PrgData[0][3], b3);
        EXPECT_EQ(r.app.WorkingSet.PrgData[1][3], a3);
        EXPECT_EQ(r.told.size(), 1u);
    }
}

TEST(BankWindowOperations, FilesDroppedOnTheLists) {
    OpsRig r;
    QTemporaryDir dir;
    const auto put = [&](const QString& name, const Bytes& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    };
    std::vector<std::pair<QString, int>> handed;
    MainWindowLinks links = r.main->links();
    links.Actions.OpenDroppedDataFile = [&](const QString& path, int kind) { handed.push_back({path, kind}); };
    r.main->SetLinks(links);
    Bytes bank;
    for (int s = 0; s < 128; ++s) bank += FakeRecord(812, "Dropped " + std::to_string(s), s);
    const QString kpb = put("b.kpb", bank);
    r.dropFile(r.programs, 1, kpb);
    EXPECT_EQ(r.row(r.programs, 1, 5), "Dropped 5       ");
    EXPECT_EQ(r.app.WorkingSet.PrgData[1][127], bank.mid(1 + 127 * 812, 812));
    const Bytes f0 = r.app.WorkingSet.PrgData[MossBankIndex][0], gm0 = r.app.WorkingSet.PrgData[GMBankIndex][0];
    r.dropFile(r.programs, MossBankIndex, kpb);
    r.dropFile(r.programs, GMBankIndex, kpb);
    EXPECT_EQ(r.app.WorkingSet.PrgData[MossBankIndex][0], f0);
    EXPECT_EQ(r.app.WorkingSet.PrgData[GMBankIndex][0], gm0);
    EXPECT_TRUE(handed.empty());
    const QString kar = put("all.kar", Bytes(3000, 1));
    r.dropFile(r.programs, 0, kar);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].first, kar);
    EXPECT_EQ(handed[0].second, 29);

    Bytes combis;
    for (int s = 0; s < 128; ++s) combis += FakeRecord(1024, "Combi drop " + std::to_string(s), s);
    r.dropFile(r.combis, 5, put("c.kcb", combis));
    EXPECT_EQ(r.row(r.combis, 5, 5), "Combi drop 5    ");
    r.dropFile(r.combis, 2, put("c.syx", BuildBankDump(r.karma.Header(), CombiBankDumpFunction, combis)));
    EXPECT_EQ(r.app.WorkingSet.CmbData[2][127], combis.mid(1 + 127 * 1024, 1024));
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_TRUE(r.karma.Heard.empty());
}

// Pictures of the exchange progress window and the slot popup for a person to
// look at, when VELMORAY_SCREENSHOTS names a folder.
TEST(BankWindowOperations, Screenshots) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREENSHOTS is not set";
    OpsRig r;
    BankWindow& p = *r.programs;
    ASSERT_TRUE(CopyProgram(r.app, r.karma.Programs[2][2], 0));
    p.OpenSlotPopup(1, 4, p.mapToGlobal(QPoint(200, 200)));
    QApplication::processEvents();
    p.PopMenu->grab().save(folder + "/slot_popup.png");
    r.main->grab().save(folder + "/program_window_popup.png");
    p.PopMenu->hide();
    p.SmallTransmit->Start(50);
    QApplication::processEvents();
    p.SmallTransmit->grab().save(folder + "/trn_small.png");
    p.SmallTransmit->FinishSmallTransmit();
}

// The bank windows and the windows around them as a user drives them, with the
// simulated instrument on the ports: the EDIT switch, the menu items and panels
// the windows bind to other windows, and the Setup window's MOSS box.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTableWidget>
#include <QAbstractButton>
#include <QCheckBox>
#include <QWidgetAction>
#include <QActionGroup>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <functional>

#include "app/application.h"
#include "bankmanager/ui/zod_load.h"
#include "core/model.h"
#include "editor_on_fake.h"
#include "karma/ui/krm_mod.h"
#include "midi/fake_instrument.h"
#include "transfer/ui/midi_io.h"
#include "moss/ui/moss_cnt.h"
#include "program/program_pack.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_prog_edit.h"
#include "widgets/controls.h"
#include "shell/help_window.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

class WindowControls : public EditorOnFakeTest {
protected:
    Application& Start() { return StartWith(FakeOptions(), {}, false); }
    using EditorOnFakeTest::Bank;
    BankWindow* Bank(const char* name) { return qobject_cast<BankWindow*>(app->Window->Windows().Get(name)); }
    MIDI_IO* SetupWindow() { return qobject_cast<MIDI_IO*>(app->Window->Windows().Get("MIDI_IO")); }
};

const Bytes ProgramRequest{0xF0, 0x42, 0x30, 0x5D, 0x10, 0x00, 0xF7};

}  // namespace

// EDIT keeps the sound a click chose: the edit view shows its bank, and the
// instrument hears only the mode change (and, for a program, the request for the
// program it already plays).
TEST_F(WindowControls, EditKeepsTheChosenSlotAndSendsOnlyTheModeChange) {
    struct Case {
        const char* window;
        int bank, slot;
        const char* label;
        int bankMode, editMode;
        bool requestsProgram;
    };
    const Case cases[] = {
        {"BANKS_Prg", 0, 3, "A003", ModeProgram, ModeProgramEdit, true},
        {"BANKS_Prg", MossBankIndex, 3, "F003", ModeProgram, ModeProgramEdit, true},
        {"BANKS_Cmb", 0, 5, "A005", ModeCombi, ModeCombiEdit, false},
    };
    Application& a = Start();
    a.Midi->Rx.MossBoard = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        BankWindow* w = Bank(c.window);
        ASSERT_NE(w, nullptr);
        w->SetMossBoard(true);
        w->Me_show(c.bankMode);
        Settle();
        ClickRow(w->PrGrid[static_cast<std::size_t>(c.bank)], c.slot);
        Settle();
        const int bank = c.bankMode == ModeProgram ? a.State.CurPrgBank : a.State.CurCmbBank;
        const int slot = c.bankMode == ModeProgram ? a.State.CurPrgNo : a.State.CurCmbNo;
        ASSERT_EQ(bank, c.bank);
        ASSERT_EQ(slot, c.slot);
        ASSERT_EQ(w->CurSndN->text(), c.label);

        karma->Heard.clear();
        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        Settle();
        EXPECT_EQ(a.State.CurrentMode, c.editMode);
        std::vector<Bytes> expected{ModeChange(c.editMode)};
        if (c.requestsProgram) expected.push_back(ProgramRequest);
        EXPECT_EQ(karma->Heard, expected);
        EXPECT_EQ(c.bankMode == ModeProgram ? a.State.CurPrgBank : a.State.CurCmbBank, c.bank);
        EXPECT_EQ(c.bankMode == ModeProgram ? a.State.CurPrgNo : a.State.CurCmbNo, c.slot);
        EXPECT_EQ(w->CurSndN->text(), c.label);
        EXPECT_EQ(w->PBnCom->text(), w->BnPanel[static_cast<std::size_t>(c.bank)]->text());
        EXPECT_TRUE(w->PrGrid[static_cast<std::size_t>(c.bank)]->isVisible());
        for (int b = 0; b < w->BankCount(); ++b) {
            if (b != c.bank) { EXPECT_FALSE(w->PrGrid[static_cast<std::size_t>(b)]->isVisible()) << b; }
        }

        // Back to the banks: the same slot stays current.
        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        Settle();
        EXPECT_EQ(c.bankMode == ModeProgram ? a.State.CurPrgNo : a.State.CurCmbNo, c.slot);
    }
}

// The Program window's Snapshots menu and SNAP panel and the Combination
// window's Display menu open what the main window's keys open.
TEST_F(WindowControls, SnapshotAndDisplayCommandsOfTheBankWindowsAct) {
    Application& a = Start();
    BankWindow* p = Bank("BANKS_Prg");
    p->Me_show(ModeProgramEdit);
    emit p->SnapshotsMenu->aboutToShow();
    QAction* take = p->Item("Add Snap Shot");
    QAction* view = p->Item("&View Snapshots");
    ASSERT_TRUE(take && view);
    EXPECT_TRUE(take->isEnabled());
    EXPECT_TRUE(view->isEnabled());
    const int before = a.Program.Snapshots.Count();
    take->trigger();
    EXPECT_EQ(a.Program.Snapshots.Count(), before + 1);
    QTest::mouseClick(p->SSnap, Qt::LeftButton);
    EXPECT_EQ(a.Program.Snapshots.Count(), before + 2);
    view->trigger();
    ASSERT_NE(a.Window->Windows().Find("SNAP"), nullptr);
    EXPECT_TRUE(a.Window->Windows().Get("SNAP")->isVisible());

    BankWindow* c = Bank("BANKS_Cmb");
    c->Me_show(ModeCombiEdit);
    Settle();
    emit c->DisplayMenu->aboutToShow();
    ASSERT_TRUE(c->FlowItem->isEnabled());
    ASSERT_TRUE(c->MixerItem->isEnabled());
    c->FlowItem->trigger();
    EXPECT_TRUE(a.Window->Windows().Get("Cmb_Flow")->isVisible());
    a.Window->Windows().Get("Cmb_Flow")->hide();
    // Ctrl+M in the window, in Combination Edit mode.
    c->activateWindow();
    QTest::keyClick(c->PrGrid[0], Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(a.Window->Windows().Get("Cmb_Mix")->isVisible());
}

// The Combination window's category panel shows the category of the
// combination that arrives and the one chosen from its menu.
TEST_F(WindowControls, TheCombinationCategoryPanelFollowsTheCombination) {
    Application& a = Start();
    karma->CurrentCombi.put(CmbCategoryPos, Bytes{static_cast<std::uint8_t>((karma->CurrentCombi.at(CmbCategoryPos) & 0xF0) | 5)});
    BankWindow* c = Bank("BANKS_Cmb");
    c->Me_show(ModeCombi);
    Settle();
    ClickRow(c->PrGrid[1], 7);
    (void)QTest::qWaitFor([&] { return c->Cat->text() == Latin1(a.State.CmbCategoryNames[5]); }, 2000);
    EXPECT_EQ(c->Cat->text(), Latin1(a.State.CmbCategoryNames[5]));

    QTest::mouseClick(c->Cat, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* eleven = nullptr;
    for (QAction* item : menu->actions())
        if (item->text() == Latin1(a.State.CmbCategoryNames[11])) eleven = item;
    ASSERT_NE(eleven, nullptr);
    eleven->trigger();
    menu->hide();
    EXPECT_EQ(c->Cat->text(), Latin1(a.State.CmbCategoryNames[11]));
}

// "MOSS BOARD preset" and Close: bank F's list takes clicks exactly while the
// board is set, at once.
TEST_F(WindowControls, TheMossBoxDecidesBankFOnClose) {
    Application& a = Start();
    BankWindow* p = Bank("BANKS_Prg");
    MIDI_IO* setup = SetupWindow();
    setup->show();
    const bool was = a.Midi->Rx.MossBoard;
    for (bool board : {!was, was, !was}) {
        if (setup->Check3->isChecked() != board) QTest::mouseClick(setup->Check3, Qt::LeftButton);
        ASSERT_EQ(a.Midi->Rx.MossBoard, board);
        if (!setup->isVisible()) setup->show();
        QTest::mouseClick(setup->welcl, Qt::LeftButton);
        EXPECT_FALSE(setup->isVisible());
        EXPECT_EQ(p->PrGrid[MossBankIndex]->isEnabled(), board);
    }
}

// A click on the "Start Seed" value steps its slider (minimum, middle,
// maximum), which sends.
TEST_F(WindowControls, TheStartSeedValueStepsItsSlider) {
    Application& a = Start();
    Bank("BANKS_Prg")->Me_show(ModeProgramEdit);
    auto* w = qobject_cast<Krm_Mod*>(a.Window->Windows().Get("Krm_Mod"));
    ASSERT_NE(w, nullptr);
    w->show();
    Settle();
    ParamSlider* seed = w->TPs[1];
    const int minimum = seed->minimum();
    {
        const QSignalBlocker quiet(seed);
        seed->setValue(minimum);
    }
    karma->Heard.clear();
    QTest::mouseClick(w->TPv[1], Qt::LeftButton);
    EXPECT_GT(seed->value(), minimum);
    EXPECT_LT(seed->value(), seed->maximum());
    EXPECT_FALSE(karma->HeardSysex().empty());
}

// Common, Program Select and the Level window are unloaded when closed (their
// memory goes with them), but only hidden when the editor leaves their mode.
TEST_F(WindowControls, ClosingCommonProgramSelectOrLevelUnloadsItLeavingTheModeHidesIt) {
    Application& a = Start();
    WindowRegistry& windows = a.Window->Windows();
    struct Case {
        const char* name;
        int mode;
        std::function<int()> openFlag;
    };
    const Case cases[] = {
        {"Cmb_Common", ModeCombiEdit, [&] { return a.Combi.CmbWinOpen[CmbWinCommon]; }},
        {"Cmb_PrgSel", ModeCombiEdit, [&] { return a.Combi.CmbWinOpen[CmbWinProgramSelect]; }},
        {"Seq_Cnt", ModeSequencer, [&] { return a.Song.SongWinOpen[1]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.Window->Modes().ChangeMode(c.mode);
        windows.ShowRestored(c.name);
        Settle();
        QPointer<QWidget> w = windows.Find(c.name)->widget.data();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(c.openFlag(), 1);

        a.Window->Modes().ChangeMode(ModeProgram);
        Settle();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isVisible());

        a.Window->Modes().ChangeMode(c.mode);
        windows.ShowRestored(c.name);
        Settle();
        ASSERT_EQ(windows.Find(c.name)->widget.data(), w.data());
        w->close();
        Settle();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(c.openFlag(), 0);
        EXPECT_FALSE(windows.IsOpen(c.name));

        windows.ShowRestored(c.name);  // made again on its next use
        Settle();
        ASSERT_NE(windows.Find(c.name)->widget.data(), nullptr);
        EXPECT_TRUE(windows.Find(c.name)->widget->isVisible());
        windows.Find(c.name)->widget->close();
        Settle();
    }
}

// The panels under the overview show the program that arrived in bank view as
// soon as the edit view opens.
TEST_F(WindowControls, EditPanelsShowTheLoadedProgramWhenShown) {
    Application& a = Start();
    a.Midi->Rx.MossBoard = true;
    BankWindow* p = Bank("BANKS_Prg");
    p->SetMossBoard(true);

    // A PCM program: the oscillator panel's values are there without a click.
    p->Me_show(ModeProgram);
    Settle();
    ClickRow(p->PrGrid[2], 9);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.Program.PrgRec.Name == karma->CurrentProgram.mid(1, 16); }, 2000));
    QTest::mouseClick(p->SEdit, Qt::LeftButton);
    Settle();
    auto* detail = qobject_cast<X_ProgEdit*>(p->Detail());
    auto* moss = qobject_cast<MossCnt*>(p->Moss());
    ASSERT_TRUE(detail && moss);
    ASSERT_TRUE(detail->isVisible());
    const auto values = [detail] {
        QStringList texts;
        for (ClickLabel* label : detail->ParLB)
            if (label) texts << label->text();
        return texts;
    };
    const QStringList shown = values();
    EXPECT_FALSE(shown.join("").trimmed().isEmpty());
    detail->RefreshProgEdit();
    EXPECT_EQ(shown, values()) << "the panel did not show the program it holds";

    // A MOSS program: the panel shows a page at once.
    QTest::mouseClick(p->SEdit, Qt::LeftButton);
    Settle();
    karma->CurrentProgram = a.State.WorkingSet.PrgData[MossBankIndex][3];  // a MOSS program, as the instrument plays it
    ClickRow(p->PrGrid[MossBankIndex], 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !a.Moss.CurMossBlock.empty(); }, 2000));
    QTest::mouseClick(p->SEdit, Qt::LeftButton);
    Settle();
    ASSERT_TRUE(moss->isVisible());
    EXPECT_GE(a.Moss.MossPageShown, 0);
    EXPECT_NE(moss->ParT[0], nullptr);
    EXPECT_FALSE(moss->ParT[0]->text().isEmpty());
}

// The Program window hands its editor panels in when its edit view first opens,
// not for the bank view (it may have made them hidden before): they then show
// the program the editor holds, with what was edited since it arrived, and the
// window's category panel follows the program before as after.
TEST_F(WindowControls, ProgramEditPanelsAreMadeOnTheFirstEditViewWithTheProgramHeld) {
    Application& a = Start();
    BankWindow* p = Bank("BANKS_Prg");
    p->Me_show(ModeProgram);
    Settle();
    EXPECT_EQ(p->Overview(), nullptr);
    EXPECT_EQ(p->Detail(), nullptr);
    EXPECT_EQ(p->Moss(), nullptr);
    EXPECT_EQ(a.Program.Detail, nullptr);
    // The program the editor held when the window was made names its category at once.
    const int held = CurrentPrgCategory(a.ProgramCtx());
    ASSERT_GE(held, 0);
    EXPECT_EQ(p->Cat->text(), QString::fromLatin1(a.State.PrgCategoryNames[static_cast<std::size_t>(held)].c_str()));

    // A program arrives in bank view: the category panel shows its category.
    karma->CurrentProgram = a.State.WorkingSet.PrgData[1][4];
    karma->CurrentProgram.put(1, Bytes::fromText("Arrived In Banks"));
    karma->CurrentProgram.setBits(PrgCategoryPos, 3, 0, 6);
    ClickRow(p->PrGrid[1], 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.Program.PrgRec.Name == karma->CurrentProgram.mid(1, 16); }, 2000));
    EXPECT_EQ(p->Cat->text(), QString::fromLatin1(a.State.PrgCategoryNames[6].c_str()));
    // Edited before the panels exist: the second oscillator's level of the high multisample.
    Bytes& osc = a.Program.PrgRec.Osc[1];
    osc.set(4, (osc.at(4) + 17) % 128);
    const int level = osc.at(4);

    karma->Answers = false;  // the panels show what the editor holds, not a new dump
    QTest::mouseClick(p->SEdit, Qt::LeftButton);
    Settle();
    auto* overview = qobject_cast<TritonLE_Prg*>(p->Overview());
    auto* detail = qobject_cast<X_ProgEdit*>(p->Detail());
    ASSERT_TRUE(overview && detail && p->Moss());
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(a.Program.Overview, overview);
    EXPECT_EQ(a.Program.PrgRec.Osc[1].at(4), level) << "the edit was lost";
    EXPECT_EQ(overview->LevHV[1]->text().trimmed(), QString::number(level));
    EXPECT_EQ(p->Cat->text(), QString::fromLatin1(a.State.PrgCategoryNames[6].c_str()));
}

// The editor's own initial drum kits are named by zero bytes: the lists show
// blanks, never characters no font has.
TEST_F(WindowControls, InitialKitNamesShowAsBlanks) {
    Application& a = Start();
    auto* manager = qobject_cast<Zod_Load*>(a.Window->Windows().Get("Zod_Load"));
    ASSERT_NE(manager, nullptr);
    a.BankManager.Sets[1] = a.State.WorkingSet;  // the editor's own kits in a set of the manager
    manager->AutoShow(1);
    manager->ShowSetDrumKits();
    QTableWidget* kits = manager->ZOZGrid[2];
    ASSERT_GT(kits->rowCount(), 0);
    ASSERT_NE(kits->item(0, 1), nullptr);
    const QString name = kits->item(0, 1)->text();
    ASSERT_FALSE(name.isEmpty());
    for (QChar ch : name) EXPECT_TRUE(ch.isPrint()) << static_cast<int>(ch.unicode());
}

// Esc closes the Bank Manager (its File menu says so) and the help window.
TEST_F(WindowControls, EscClosesTheBankManagerAndHelp) {
    Application& a = Start();
    auto* manager = qobject_cast<Zod_Load*>(a.Window->Windows().Get("Zod_Load"));
    manager->AutoShow(1);
    manager->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(manager));
    QTest::keyClick(manager, Qt::Key_Escape);
    EXPECT_FALSE(manager->isVisible());

    a.Window->ShowHelp(HelpContents);
    HelpWindow* help = a.Window->Help();
    ASSERT_NE(help, nullptr);
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help->Text, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

// The keys the Bank Manager's File menu shows act as its items wherever the
// focus is in it: Ctrl+S saves the set, Ctrl+O loads one, each through the
// file dialog; the main window's "Save All Karma Data" stays out of it.
TEST_F(WindowControls, TheBankManagersFileKeysRunItsOwnItems) {
    Application& a = Start();
    std::vector<std::string> asked;
    a.Dialog->Chooser = [&asked](const FileDialogRequest& r) -> std::optional<QString> {
        asked.push_back(r.Open ? "open" : "save");
        return std::nullopt;
    };
    int mainSaves = 0;
    QObject::connect(a.Window->SaveAllItem, &QAction::triggered, [&mainSaves] { ++mainSaves; });
    auto* manager = qobject_cast<Zod_Load*>(a.Window->Windows().Get("Zod_Load"));
    ASSERT_NE(manager, nullptr);
    manager->AutoShow(1);
    manager->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(manager));
    for (QWidget* focus : {static_cast<QWidget*>(manager->ZOZGrid[0]), static_cast<QWidget*>(manager)}) {
        SCOPED_TRACE(focus->metaObject()->className());
        asked.clear();
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
        EXPECT_EQ(asked, (std::vector<std::string>{"save", "open"}));
        EXPECT_TRUE(manager->isVisible());
    }
    EXPECT_EQ(mainSaves, 0);
}

namespace {

// The slots a control's signals reach (QObject::receivers is for the object itself only).
// Reached through a pointer to QObject's own member, so no object is cast to a
// type it is not.
struct SignalPeek : QObject {
    static int Count(const QObject* o, const char* signal) { return (o->*(&SignalPeek::receivers))(signal); }
};
int Receivers(const QObject* o, const char* signal) { return SignalPeek::Count(o, signal); }

// Whether an action does anything when chosen: a slot on it, on its group or
// on a menu that holds it, or a submenu.
bool ActionBound(const QAction* action) {
    // A tool bar's widget holder: the widget itself is looked at.
    if (action->isSeparator() || action->menu() || qobject_cast<const QWidgetAction*>(action)) return true;
    if (Receivers(action, SIGNAL(triggered(bool))) + Receivers(action, SIGNAL(toggled(bool))) > 0) return true;
    if (action->actionGroup() && Receivers(action->actionGroup(), SIGNAL(triggered(QAction*))) > 0) return true;
    for (const QObject* holder : action->associatedObjects())
        if (qobject_cast<const QMenu*>(holder) && Receivers(holder, SIGNAL(triggered(QAction*))) > 0) return true;
    return false;
}

bool ButtonBound(const QAbstractButton* b) {
    // A check box holds a choice the commands read when they run.
    if (b->group() || !b->isEnabled() || qobject_cast<const QCheckBox*>(b)) return true;
    if (auto* push = qobject_cast<const QPushButton*>(b); push && push->menu()) return true;
    if (auto* tool = qobject_cast<const QToolButton*>(b); tool && tool->menu()) return true;
    return Receivers(b, SIGNAL(clicked(bool))) + Receivers(b, SIGNAL(toggled(bool))) + Receivers(b, SIGNAL(pressed())) +
               Receivers(b, SIGNAL(released())) >
           0;
}

bool LabelBound(const ClickLabel* l) {
    return Receivers(l, SIGNAL(clicked())) + Receivers(l, SIGNAL(rightClicked())) + Receivers(l, SIGNAL(doubleClicked())) +
               Receivers(l, SIGNAL(pressed(Qt::MouseButton))) + Receivers(l, SIGNAL(released(Qt::MouseButton))) >
           0;
}

QString Path(const QObject* o, const QWidget* window) {
    QString path = o->objectName();
    if (auto* a = qobject_cast<const QAction*>(o)) path = "\"" + a->text() + "\"";
    if (auto* l = qobject_cast<const QLabel*>(o); l && o->objectName().isEmpty()) path = "\"" + l->text() + "\"";
    return window->objectName() + "/" + path;
}

// The labels and buttons of the windows that a click leaves alone on purpose:
// value panels beside a control that moves them, captions, and the few a window
// lists as doing nothing.
bool InertByDesign(const QString& window, const QString& name) {
    const auto index = [&name] { return name.section('_', -1).toInt(); };
    const QString kind = name.section('_', 0, 0);
    static const QStringList mixerPanels{"iLev", "iPan", "iSend1", "iSend2", "iPanIFX1", "iSendI1", "iSendI2",
                                         "iReturn", "iChainLev", "iChainSig", "iBusIFX"};
    if (window == "A_Cnt_Glb") return name == "GlP_0" || (kind == "TPv" && index() >= 3 && index() <= 5);
    if (window == "A_Drm_Voice") return name == "Desc";  // shows the last line picked
    if (window == "BANKS_Cmb") return name == "GrpL_100";  // the "K A R M A" caption
    if (window == "BANKS_Drm") return name == "DrmP_4" || name == "DrmP_15";  // the Level values
    if (window == "BANKS_Prg") return name == "ParLB_12" || name == "ParLB_13";
    if (window == "Cmb_Common") return name == "ComP_15";
    if (window == "Cmb_Mix") return mixerPanels.contains(kind);  // the knobs and faders beside them act
    if (window.startsWith("FXWindows")) return name == "MFXType" || name == "InsBusV";
    if (window == "GENE") return name == "mnpFile_2";  // "&Options"
    if (window == "Krm_Com") return kind == "KPv" && index() % 6 >= 3;  // minimum, maximum, value
    if (window == "Krm_GE") return kind == "GPv" && index() % 3 == 2;  // the value
    if (window == "Krm_Mod") return kind == "TPv" && index() <= 4 && index() != 1;  // TPv(0); the seed's hidden bytes
    if (window == "Krm_Sw") return name == "TPv_0";
    if (window == "PROP_PRG" || window == "PROP_CMB") return kind == "ParS";  // the properties only show
    if (window == "PhanFX") return name == "BfCom";
    return false;
}

// Every menu item, button and clickable label of `window` (and of the windows
// it holds) that nothing is bound to and that is not meant to be inert.
QStringList DeadControls(const QWidget* window) {
    QStringList dead;
    // A control is inert by design when one of the named windows or panels
    // that hold it, up to `window`, lists it so.
    const auto inert = [window](const QObject* o) {
        for (const QObject* p = o->parent(); p; p = p->parent()) {
            if (!p->objectName().isEmpty() && InertByDesign(p->objectName(), o->objectName())) return true;
            if (p == window) break;
        }
        return false;
    };
    const auto report = [&](const QObject* o) {
        if (!inert(o)) dead << Path(o, window);
    };
    for (const QAction* action : window->findChildren<QAction*>())
        if (!ActionBound(action)) report(action);
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (!ButtonBound(button)) report(button);
    for (const ClickLabel* label : window->findChildren<ClickLabel*>())
        if (!LabelBound(label)) report(label);
    return dead;
}

}  // namespace

// Every registered window, the two bank windows in both views among them: no
// control is left without what it is to do, and the bank windows' items whose
// command a hook supplies are all there.
TEST_F(WindowControls, NoControlOfARegisteredWindowIsLeftUnbound) {
    Application& a = Start();
    a.Midi->Rx.MossBoard = true;
    WindowRegistry& windows = a.Window->Windows();
    QStringList dead;
    for (const QString& name : windows.Names())
        if (QWidget* w = windows.Get(name)) dead << DeadControls(w);
    dead << DeadControls(a.Window.get());
    dead.removeDuplicates();
    EXPECT_TRUE(dead.isEmpty()) << dead.join("\n").toStdString();

    for (const auto& [name, bankMode, editMode] : {std::tuple{"BANKS_Prg", ModeProgram, ModeProgramEdit},
                                                   std::tuple{"BANKS_Cmb", ModeCombi, ModeCombiEdit}}) {
        BankWindow* w = Bank(name);
        for (int mode : {bankMode, editMode}) {
            w->Me_show(mode);
            Settle();
            QStringList off;
            for (QMenu* menu : w->menuBar()->findChildren<QMenu*>()) {
                emit menu->aboutToShow();
                for (QAction* item : menu->actions())
                    if (!item->isSeparator() && item->isVisible() && !item->isEnabled()) off << item->text();
            }
            // Paste waits for something copied.
            off.removeAll(w->Kind() == BankKind::Program ? "&Paste Program" : "&Paste Combination");
            off.removeAll("&Paste");  // the list's own pop-up menu, which the menu bar holds too
            off.removeAll("&Paste ");
            EXPECT_TRUE(off.isEmpty()) << name << " mode " << mode << ": " << off.join(", ").toStdString();
        }
    }
}

// The sound on screen is the sound being edited: a mode switch keeps the slot
// the user chose and sends only its own mode change, the editors show the
// start-up sound, an off-line selection loads its slot, and every path that
// changes a working bank shows the new names at once. The whole editor runs
// with the simulated instrument on its ports.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <tuple>

#include "app/application.h"
#include "core/model.h"
#include "core/records.h"
#include "bankmanager/pcg_fixtures.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "bankmanager/ui/zod_load.h"
#include "editor_on_fake.h"
#include "global/drum_kit.h"
#include "global/ui/drum_kits_window.h"
#include "library/ui/library_window.h"
#include "midi/channel_messages.h"
#include "midi/fake_instrument.h"
#include "midi/midi_port.h"
#include "midi/midi_transmit.h"
#include "midi/sysex_messages.h"
#include "moss/moss_block.h"
#include "moss/moss_state.h"
#include "moss/ui/moss_cnt.h"
#include "program/ui/tritonle_prg.h"
#include "program/ui/x_prog_edit.h"
#include "widgets/cell_text_delegate.h"
#include "widgets/controls.h"
#include "widgets/file_dialog.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"

using namespace velmoray;
using namespace velmoray::testing;

namespace {

class CurrentSound : public EditorOnFakeTest {
public:
    Application& Start() {
        Application::Options o = FakeOptions();
        o.ChooseFile = [this](const FileDialogRequest&) { return answer; };
        o.IdleQuiet = idleQuiet;
        Application& a = StartWith(std::move(o), beforePorts);
        a.Midi->Rx.MossBoard = true;
        return a;
    }
    BankWindow* Bank(bool program) {
        BankWindow* w = EditorOnFakeTest::Bank(program);
        if (w) w->SetMossBoard(true);
        return w;
    }
    // The Program window, once the editor made it unseen while idle, its edit
    // panels made and handed in (null when that did not come within 10 s).
    BankWindow* PreparedWhileIdle() {
        BankWindow* w = nullptr;
        const bool made = QTest::qWaitFor(
            [&] {
                const RegisteredWindow* entry = app->Window->Windows().Find("BANKS_Prg");
                w = entry ? qobject_cast<BankWindow*>(entry->widget.data()) : nullptr;
                return w && w->PrepareEditPanels.empty() && w->Overview();
            },
            10000);
        return made ? w : nullptr;
    }
    QAction* MenuItem(QMenu* menu, const QString& caption) {
        for (QAction* a : menu->actions())
            if (a->text() == caption) return a;
        ADD_FAILURE() << "no item " << caption.toStdString();
        static QAction none;
        return &none;
    }
    // The names of the top-level windows shown.
    static std::vector<std::string> VisibleWindows() {
        std::vector<std::string> names;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) names.push_back(top->objectName().toStdString());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::pair<int, int> Current(bool program) const {
        const AppState& s = app->State;
        return program ? std::pair{s.CurPrgBank, s.CurPrgNo} : std::pair{s.CurCmbBank, s.CurCmbNo};
    }

    std::function<void()> beforePorts;  // runs before the ports open at the start
    std::chrono::milliseconds idleQuiet{150};  // the editor's quiet moment before its idle steps
    std::optional<QString> answer;  // what the shared file dialog answers
};

const Bytes CurrentProgramRequest{0xF0, 0x42, 0x30, 0x5D, 0x10, 0x00, 0xF7};

// Counts the events of one type the objects it watches receive.
struct EventCount : QObject {
    explicit EventCount(QEvent::Type type) : Type(type) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == Type) ++Count;
        return false;
    }
    QEvent::Type Type;
    int Count = 0;
};

}  // namespace

// A slot clicked in any bank of either window stays the current sound across
// every way of leaving the window's mode and coming back: the instrument hears
// the two mode changes and nothing else, and the list still highlights the slot.
TEST_F(CurrentSound, AModeSwitchKeepsTheSlotTheUserClicked) {
    struct Switch {
        const char* name;
        std::function<void(CurrentSound&, bool program)> leave, back;
        std::function<std::vector<Bytes>(bool program)> heard;
    };
    const auto own = [](bool program) { return program ? ModeProgram : ModeCombi; };
    const auto other = [](bool program) { return program ? ModeCombi : ModeProgram; };
    const std::vector<Switch> switches = {
        {"F3 and F4",
         [](CurrentSound& t, bool program) { t.Press(program ? Qt::Key_F4 : Qt::Key_F3); },
         [](CurrentSound& t, bool program) { t.Press(program ? Qt::Key_F3 : Qt::Key_F4); },
         [&](bool program) { return std::vector{ModeChange(other(program)), ModeChange(own(program))}; }},
        {"F5",
         [](CurrentSound& t, bool) { t.Press(Qt::Key_F5); },
         [](CurrentSound& t, bool program) { t.Press(program ? Qt::Key_F3 : Qt::Key_F4); },
         [&](bool program) { return std::vector{ModeChange(ModeSequencer), ModeChange(own(program))}; }},
        {"the bank windows' Mode menus",
         [](CurrentSound& t, bool program) {
             t.MenuItem(t.Bank(program)->ModeMenu, program ? "&COMBI" : "&PROGRAM")->trigger();
         },
         [](CurrentSound& t, bool program) {
             t.MenuItem(t.Bank(!program)->ModeMenu, program ? "&PROGRAM" : "&COMBI")->trigger();
         },
         [&](bool program) { return std::vector{ModeChange(other(program)), ModeChange(own(program))}; }},
        {"the main window's Mode menu",
         [](CurrentSound& t, bool program) {
             t.MenuItem(t.app->Window->ModeMenu, program ? "&COMBINATION" : "&PROGRAM")->trigger();
         },
         [](CurrentSound& t, bool program) {
             t.MenuItem(t.app->Window->ModeMenu, program ? "&PROGRAM" : "&COMBINATION")->trigger();
         },
         [&](bool program) { return std::vector{ModeChange(other(program)), ModeChange(own(program))}; }},
        {"the toolbar",
         [](CurrentSound& t, bool program) { t.app->Window->Button(program ? "CMBmode" : "PRGmode")->trigger(); },
         [](CurrentSound& t, bool program) { t.app->Window->Button(program ? "PRGmode" : "CMBmode")->trigger(); },
         [&](bool program) { return std::vector{ModeChange(other(program)), ModeChange(own(program))}; }},
        {"EDIT and BANKS",
         [](CurrentSound& t, bool program) { QTest::mouseClick(t.Bank(program)->SEdit, Qt::LeftButton); },
         [](CurrentSound& t, bool program) { QTest::mouseClick(t.Bank(program)->SEdit, Qt::LeftButton); },
         [](bool program) {
             return program ? std::vector{ModeChange(ModeProgramEdit), CurrentProgramRequest, ModeChange(ModeProgram)}
                            : std::vector{ModeChange(ModeCombiEdit), ModeChange(ModeCombi)};
         }},
        {"Esc and the main window's Mode menu",
         [](CurrentSound& t, bool) { t.Press(Qt::Key_Escape); },
         [](CurrentSound& t, bool program) {
             t.MenuItem(t.app->Window->ModeMenu, program ? "&PROGRAM" : "&COMBINATION")->trigger();
         },
         [](bool) { return std::vector<Bytes>{}; }},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        Start();
        for (const bool program : {true, false}) {
            BankWindow* w = Bank(program);
            ASSERT_NE(w, nullptr);
            w->Me_show(own(program));
            Settle();
            for (int bank = 0; bank < w->BankCount(); ++bank) {
                SCOPED_TRACE((program ? "program bank " : "combination bank ") + std::to_string(bank));
                const int slot = 3 + bank;
                ClickRow(w->PrGrid[static_cast<std::size_t>(bank)], slot);
                Settle();
                ASSERT_EQ(Current(program), std::pair(bank, slot));
                const auto otherSound = Current(!program);
                const QString label = w->CurSndN->text();
                karma->Heard.clear();

                s.leave(*this, program);
                Settle();
                s.back(*this, program);
                Settle();
                EXPECT_EQ(Hex(karma->Heard), Hex(s.heard(program)));
                EXPECT_EQ(Current(program), std::pair(bank, slot));
                EXPECT_EQ(Current(!program), otherSound);
                EXPECT_EQ(w->CurSndN->text().toStdString(), label.toStdString());
                EXPECT_EQ(w->PBnCom->text().toStdString(), w->BnPanel[static_cast<std::size_t>(bank)]->text().toStdString());
                QTableWidget* list = w->PrGrid[static_cast<std::size_t>(bank)];
                EXPECT_TRUE(list->isVisible());
                EXPECT_EQ(list->currentRow(), slot) << "the list highlights another slot";
                EXPECT_TRUE(list->item(slot, 1)->font().bold());
                if (app->State.CurrentMode != own(program)) w->Me_show(own(program));
            }
        }
        app.reset();
    }
}

// From the edit views each switch sends the one mode change of the mode it goes
// to, wherever the keyboard focus was: on the bank list or on an editor panel.
// A program dump and a parameter change the instrument sends while the
// toolbar's Open dialog is up wait for it; they are handled in order as it
// closes, before what the user chose is acted on.
TEST_F(CurrentSound, WhatTheInstrumentSendsWhileTheOpenDialogIsUpArrivesWhenItCloses) {
    Application& a = Start();
    a.State.CurrentMode = ModeProgramEdit;
    const Bytes sent = FakeRecord(PcmProgramSize, "SENT MEANWHILE", 9);
    bool arrivedWhileOpen = true;
    a.Dialog->Chooser = [&](const FileDialogRequest&) {
        karma->Send(BuildProgramDump(karma->Header(), sent));
        karma->InjectParChange(ModeProgramEdit, 39, 5, 195);
        Settle();  // the dialog's own event loop runs meanwhile
        arrivedWhileOpen = ProgramName(a.Midi->Transmit.Hooks.GetProgramData()) == ProgramName(sent);
        return std::nullopt;
    };
    a.Window->Button("Open")->trigger();
    EXPECT_FALSE(arrivedWhileOpen);
    EXPECT_EQ(a.Midi->Transmit.Hooks.GetProgramData(), sent);
    // The parameter change waits for its timer whatever came first; the status
    // line shows the last message handled: the change, not the dump.
    EXPECT_EQ(a.Window->StatB->text().toStdString(), " SYSEX SIZE: 13") << "the dump was handled last";
    Settle();
    const Bytes shown = a.Midi->Transmit.Hooks.GetProgramData();
    EXPECT_EQ(ProgramName(shown), ProgramName(sent));
    EXPECT_NE(shown, sent) << "the parameter change came after the dump";
    EXPECT_TRUE(messages.empty());
}

TEST_F(CurrentSound, ASwitchFromAnEditViewSendsOneModeChange) {
    struct Case {
        const char* name;
        bool program;
        std::function<void(CurrentSound&)> act;
        std::vector<Bytes> heard;
    };
    const std::vector<Case> cases = {
        {"Program Edit, toolbar", true, [](CurrentSound& t) { t.app->Window->Button("CMBmode")->trigger(); },
         {ModeChange(ModeCombi)}},
        {"Program Edit, F4", true, [](CurrentSound& t) { t.Press(Qt::Key_F4); }, {ModeChange(ModeCombi)}},
        {"Program Edit, F5", true, [](CurrentSound& t) { t.Press(Qt::Key_F5); }, {ModeChange(ModeSequencer)}},
        {"Program Edit, Mode menu", true,
         [](CurrentSound& t) { t.MenuItem(t.app->Window->ModeMenu, "&COMBINATION")->trigger(); },
         {ModeChange(ModeCombi)}},
        {"Program Edit, BANKS", true, [](CurrentSound& t) { QTest::mouseClick(t.Bank(true)->SEdit, Qt::LeftButton); },
         {ModeChange(ModeProgram)}},
        {"Combination Edit, toolbar", false, [](CurrentSound& t) { t.app->Window->Button("PRGmode")->trigger(); },
         {ModeChange(ModeProgram)}},
        {"Combination Edit, F3", false, [](CurrentSound& t) { t.Press(Qt::Key_F3); }, {ModeChange(ModeProgram)}},
        {"Combination Edit, F5", false, [](CurrentSound& t) { t.Press(Qt::Key_F5); }, {ModeChange(ModeSequencer)}},
        {"Combination Edit, BANKS", false,
         [](CurrentSound& t) { QTest::mouseClick(t.Bank(false)->SEdit, Qt::LeftButton); }, {ModeChange(ModeCombi)}},
    };
    for (const Case& c : cases) {
        for (const bool onPanel : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (onPanel ? ", focus on the editor panel" : ", focus on the list"));
            Start();
            // Both modes were entered once: the instrument is on their header's slots.
            Bank(!c.program)->Me_show(c.program ? ModeCombi : ModeProgram);
            Settle();
            BankWindow* w = Bank(c.program);
            w->Me_show(c.program ? ModeProgram : ModeCombi);
            Settle();
            ClickRow(w->PrGrid[1], 4);
            Settle();
            QTest::mouseClick(w->SEdit, Qt::LeftButton);
            Settle();
            if (onPanel) {
                // A click on a slider of the panel gives it the focus.
                QList<QSlider*> sliders = w->Overview()->findChildren<QSlider*>();
                ASSERT_FALSE(sliders.isEmpty());
                QSlider* slider = sliders.front();
                for (QSlider* s : sliders)
                    if (s->isVisible()) slider = s;
                slider->setFocus(Qt::MouseFocusReason);
                Settle();
            }
            karma->Heard.clear();
            c.act(*this);
            Settle();
            EXPECT_EQ(Hex(karma->Heard), Hex(c.heard));
            EXPECT_EQ(Current(c.program), std::pair(1, 4));
            app.reset();
        }
    }
}

// While the editor is idle after F3 the Program window makes its edit panels,
// unseen: nothing shows (also after F4 and F3), nothing is sent, the current
// sound and the mode stay. EDIT then sends what it always sends and shows those
// panels, not new ones, with the program the editor holds at that moment;
// also when it comes before the idle steps were all made.
TEST_F(CurrentSound, TheEditPanelsAreMadeUnseenWhileTheEditorIsIdle) {
    const auto made = [](BankWindow* w) {
        return std::tuple(w->findChildren<TritonLE_Prg*>().size(), w->findChildren<X_ProgEdit*>().size(),
                          w->findChildren<MossCnt*>().size());
    };
    // How many of the idle steps run before EDIT: all (-1), one or four (EDIT
    // comes between two of them: the oscillator panel made but not measured, or
    // the overview made and its pictures being drawn), none (EDIT comes before
    // the editor is idle).
    for (const int before : {-1, 1, 4, 0}) {
        SCOPED_TRACE(std::to_string(before) + " steps before EDIT");
        // With steps counted, the editor is never idle long enough.
        idleQuiet = before >= 0 ? std::chrono::hours(1) : std::chrono::milliseconds(150);
        Application& a = Start();
        BankWindow* w = Bank(true);
        ASSERT_NE(w, nullptr);
        Press(Qt::Key_F3);
        ASSERT_EQ(a.State.CurrentMode, ModeProgram);
        ClickRow(w->PrGrid[2], 9);
        Settle();
        karma->Answers = false;  // the panels show what the editor holds, not a new dump
        const auto current = Current(true);
        const std::vector<std::string> windows = VisibleWindows();
        karma->Heard.clear();
        // Edited since it arrived, as the instrument's own panel edits come in:
        // the second oscillator's level of the high multisample.
        int level = 0;
        const auto edit = [&] {
            Bytes& osc = a.Program.PrgRec.Osc[1];
            osc.set(4, (osc.at(4) + 17) % 128);
            level = osc.at(4);
        };
        if (before < 0) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return made(w) == std::tuple(1, 1, 1); }, 5000)) << "no panels were made while idle";
            Settle();
            Press(Qt::Key_F4);
            Press(Qt::Key_F3);
            EXPECT_EQ(Hex(karma->Heard), Hex({ModeChange(ModeCombi), ModeChange(ModeProgram)}));
            karma->Heard.clear();
            for (QWidget* panel : std::initializer_list<QWidget*>{w->findChild<TritonLE_Prg*>(),
                                                                  w->findChild<X_ProgEdit*>(), w->findChild<MossCnt*>()})
                EXPECT_FALSE(panel->isVisible()) << panel->objectName().toStdString();
            EXPECT_EQ(w->Overview(), w->findChild<TritonLE_Prg*>()) << "the panels were not handed in";
            EXPECT_EQ(VisibleWindows(), windows);
            EXPECT_EQ(a.State.CurrentMode, ModeProgram);
            EXPECT_EQ(Current(true), current);
            EXPECT_EQ(w->PrGrid[2]->currentRow(), 9);
            EXPECT_EQ(w->SEdit->text(), "EDIT");
            edit();
            QTest::mouseClick(w->SEdit, Qt::LeftButton);
        } else {
            // The idle moments there were ran this many steps.
            ASSERT_GT(w->PrepareEditPanels.size(), static_cast<std::size_t>(before));
            for (int step = 0; step < before; ++step) {
                const std::function<void()> next = w->PrepareEditPanels.front();
                w->PrepareEditPanels.erase(w->PrepareEditPanels.begin());
                next();
            }
            edit();
            QTest::mouseClick(w->SEdit, Qt::LeftButton);
        }
        Settle();
        EXPECT_EQ(Hex(karma->Heard), Hex({ModeChange(ModeProgramEdit), CurrentProgramRequest}));
        EXPECT_EQ(made(w), std::tuple(1, 1, 1)) << "the panels were made twice";
        auto* overview = qobject_cast<TritonLE_Prg*>(w->Overview());
        ASSERT_NE(overview, nullptr);
        EXPECT_EQ(overview, w->findChild<TritonLE_Prg*>());
        EXPECT_TRUE(overview->isVisible());
        EXPECT_TRUE(w->Detail() && w->Detail()->isVisible());
        EXPECT_EQ(a.Program.Overview, overview);
        EXPECT_EQ(overview->LevHV[1]->text().trimmed(), QString::number(level));
        EXPECT_EQ(overview->PicturesLeft(), 0);
        for (const QLabel* picture : {static_cast<QLabel*>(overview->GrpPn[4]), static_cast<QLabel*>(overview->GrpBM[6])})
            EXPECT_FALSE(picture->pixmap().isNull()) << picture->objectName().toStdString();
        EXPECT_EQ(Current(true), current);
        app.reset();
    }
}

// The idle preparation makes the Program window a step before it puts it in
// the document area: F3 between the two shows that window, made once, whole.
TEST_F(CurrentSound, F3BetweenTheProgramWindowsMakingAndItsPlaceShowsTheWindowMadeWhileIdle) {
    // F3 as the first program window is being made, before the next idle step.
    struct FirstMade : QObject {
        std::function<void(BankWindow*)> seen;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (auto* w = qobject_cast<BankWindow*>(object); w && seen) std::exchange(seen, nullptr)(w);
            return QObject::eventFilter(object, event);
        }
    } firstMade;
    QPointer<BankWindow> made;
    firstMade.seen = [&](BankWindow* w) {
        made = w;
        EXPECT_EQ(app->Window->Windows().Find("BANKS_Prg")->widget, nullptr) << "put in place in the same step";
        QMetaObject::invokeMethod(qApp, [this] { Press(Qt::Key_F3); }, Qt::QueuedConnection);
    };
    qApp->installEventFilter(&firstMade);
    Application& a = Start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.State.CurrentMode == ModeProgram; }, 10000)) << "no F3";
    qApp->removeEventFilter(&firstMade);
    Settle();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Bank(true), made.data());
    EXPECT_TRUE(made->isVisible());
    int programWindows = 0;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* w = qobject_cast<BankWindow*>(widget); w && w->Kind() == BankKind::Program) ++programWindows;
    EXPECT_EQ(programWindows, 1);
    for (QTableWidget* list : made->PrGrid) EXPECT_EQ(list->rowCount(), SlotsPerBank) << list->objectName().toStdString();
    app.reset();
}

// After the start, while the editor is idle, the Program window is made unseen,
// laid out at the size it shows at, with the texts of its lists laid out and
// its edit panels made and handed in: nothing shows, nothing is sent, the mode
// stays. F3 then shows it as it was laid out and paints its lists without
// laying a text out again; EDIT shows the panels made then.
TEST_F(CurrentSound, TheProgramWindowIsMadeUnseenWhileTheEditorIsIdleAfterTheStart) {
    Application& a = Start();
    const std::vector<std::string> windows = VisibleWindows();
    const int mode = a.State.CurrentMode;
    ASSERT_NE(mode, ModeProgram);
    karma->Heard.clear();
    BankWindow* w = PreparedWhileIdle();
    ASSERT_NE(w, nullptr) << "the window was not made while the editor was idle";
    Settle();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Overview()->isVisible());
    EXPECT_EQ(VisibleWindows(), windows);
    EXPECT_EQ(a.State.CurrentMode, mode);
    EXPECT_EQ(Hex(karma->Heard), Hex({}));
    const int editViewHeight = w->EditViewHeight();
    std::vector<long> layouts;
    for (QTableWidget* list : w->PrGrid) {
        const auto* cells = qobject_cast<const CellTextDelegate*>(list->itemDelegate());
        ASSERT_NE(cells, nullptr);
        EXPECT_EQ(cells->KeptCells(), list->rowCount() * list->columnCount()) << list->objectName().toStdString();
        layouts.push_back(cells->Layouts());
    }

    EventCount listPaints(QEvent::Paint);
    for (QTableWidget* list : w->PrGrid) list->viewport()->installEventFilter(&listPaints);
    Press(Qt::Key_F3);
    ASSERT_EQ(a.State.CurrentMode, ModeProgram);
    ASSERT_TRUE(w->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return listPaints.Count > 0; }, 5000)) << "the lists were not painted";
    Settle();
    EXPECT_EQ(w->EditViewHeight(), editViewHeight) << "it shows at another size than it was laid out at";
    for (std::size_t b = 0; b < w->PrGrid.size(); ++b)
        EXPECT_EQ(qobject_cast<const CellTextDelegate*>(w->PrGrid[b]->itemDelegate())->Layouts(), layouts[b])
            << "list " << b << " laid a text out again";
    EXPECT_FALSE(w->Overview()->isVisible());

    QWidget* overview = w->Overview();
    karma->Heard.clear();
    QTest::mouseClick(w->SEdit, Qt::LeftButton);
    Settle();
    EXPECT_EQ(Hex(karma->Heard), Hex({ModeChange(ModeProgramEdit), CurrentProgramRequest}));
    EXPECT_EQ(w->Overview(), overview);
    EXPECT_TRUE(overview->isVisible());
    EXPECT_TRUE(w->Detail() && w->Detail()->isVisible());
    EXPECT_EQ(w->findChildren<TritonLE_Prg*>().size(), 1);
}

// EDIT and BANKS change the view inside the Program and Combination windows:
// the window and its frame stay shown, never hidden and shown again.
TEST_F(CurrentSound, EditAndBanksKeepTheWindowShown) {
    Start();
    for (const bool program : {true, false}) {
        SCOPED_TRACE(program ? "Program window" : "Combination window");
        BankWindow* w = Bank(program);
        w->Me_show(program ? ModeProgram : ModeCombi);
        Settle();
        EventCount hides(QEvent::Hide);
        w->installEventFilter(&hides);
        w->parentWidget()->installEventFilter(&hides);
        for (const int mode : {program ? ModeProgramEdit : ModeCombiEdit, program ? ModeProgram : ModeCombi}) {
            QTest::mouseClick(w->SEdit, Qt::LeftButton);
            Settle();
            ASSERT_EQ(app->State.CurrentMode, mode);
        }
        EXPECT_EQ(hides.Count, 0);
        EXPECT_TRUE(w->isVisible());
    }
}

// Panels made before the Program window first shows stay hidden in its bank view.
TEST_F(CurrentSound, PanelsMadeBeforeTheProgramWindowShowsStayHiddenInItsBankView) {
    idleQuiet = std::chrono::hours(1);  // the editor's own steps wait
    Start();
    BankWindow* w = Bank(true);
    while (w->PrepareEditPanels.size() > 1) ASSERT_TRUE(w->PrepareEditPanelsStep());  // all but the hand-in
    Press(Qt::Key_F3);
    ASSERT_TRUE(w->isVisible());
    for (QWidget* panel : std::initializer_list<QWidget*>{w->findChild<TritonLE_Prg*>(), w->findChild<X_ProgEdit*>(),
                                                          w->findChild<MossCnt*>()}) {
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->isVisible()) << panel->metaObject()->className();
    }
}

// The Program window shown before its edit panels were all painted unseen (F3
// at once after the start) paints them, a strip a step, while the editor is
// idle: a key of the user's puts the next strip back by a quiet moment, also
// one that changes nothing else on the window, and a menu the user opened holds
// every strip back until a quiet moment after it closed.
TEST_F(CurrentSound, TheProgramWindowsStripsWaitAfterTheUsersKeyAndWhileAMenuIsOpen) {
    constexpr int quiet = 150;  // the editor's quiet moment
    enum class Act { NextSlot, NextColumn, FileMenu };
    struct Case {
        Act act;
        const char* name;
    };
    const Case cases[] = {
        {Act::NextSlot, "Down: the next slot"},
        {Act::NextColumn, "Right: the list's cursor to the name, nothing chosen"},
        {Act::FileMenu, "a click that opens the File menu"},
    };
    for (const Case& c : cases) {
        const Act act = c.act;
        SCOPED_TRACE(c.name);
        Start();
        Press(Qt::Key_F3);
        BankWindow* w = Bank(true);
        ASSERT_TRUE(w && w->isVisible());
        ASSERT_FALSE(w->PrepareEditPanels.empty()) << "the panels were made before F3";
        const auto [bank, slot] = Current(true);
        QElapsedTimer sinceActed;  // since the key, or since the menu closed
        bool menuClosed = false, menuOpenAtStrip = false;
        std::optional<qint64> firstStrip;  // when the first strip after the user's act was painted
        // After the panels' hand-in, before its strips: the user acts.
        EventCount painted(QEvent::Paint);
        w->PrepareEditPanels.push_back([&] {
            ASSERT_NE(w->Overview(), nullptr);
            w->Overview()->installEventFilter(&painted);
            sinceActed.start();
            if (act != Act::FileMenu) {
                const Qt::Key key = act == Act::NextSlot ? Qt::Key_Down : Qt::Key_Right;
                QCoreApplication::postEvent(QApplication::focusWidget(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
                return;
            }
            QTimer::singleShot(0, w, [&] {
                QMenuBar* bar = w->menuBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(w->FileMenu->menuAction()).center());
                ASSERT_TRUE(w->FileMenu->isVisible());
                QTimer::singleShot(4 * quiet, w, [&] {
                    w->FileMenu->close();
                    menuClosed = true;
                    sinceActed.start();
                });
            });
        });
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (!firstStrip && painted.Count > 0) {
                    firstStrip = sinceActed.elapsed();
                    menuOpenAtStrip = act == Act::FileMenu && !menuClosed;
                }
                return firstStrip.has_value();
            },
            10000))
            << "no strip was painted";
        EXPECT_FALSE(menuOpenAtStrip) << "a strip was painted while the menu was open";
        EXPECT_GE(*firstStrip, quiet - 20) << "the strip did not wait for a quiet moment";
        EXPECT_EQ(Current(true), std::pair(bank, act == Act::NextSlot ? slot + 1 : slot));
        app.reset();
    }
}

// EDIT KIT puts the instrument in Global mode as the Drum Kits window comes up,
// then asks for the kit; leaving the kits gives the instrument its mode back.
TEST_F(CurrentSound, EditKitSendsGlobalModeAndThenTheKitRequest) {
    Application& a = Start();
    BankWindow* w = Bank(true);
    w->Me_show(ModeProgram);
    Settle();
    ClickRow(w->PrGrid[0], 2);
    Settle();
    QTest::mouseClick(w->SEdit, Qt::LeftButton);
    Settle();
    QWidget* editKit = DrumProgramOn(w, 5);
    ASSERT_NE(editKit, nullptr);
    karma->Heard.clear();
    QTest::mouseClick(editKit, Qt::LeftButton);
    QTest::qWait(60);
    const Bytes kitRequest{0xF0, 0x42, 0x30, 0x5D, 0x0D, 0x01, 0x05, 0x00, 0xF7};
    EXPECT_EQ(Hex(karma->Heard), Hex({ModeChange(ModeGlobal), kitRequest}));

    // A click into the open kits window is no new activation.
    auto* kits = qobject_cast<BANKS_Drm*>(a.Window->Windows().Get("BANKS_Drm"));
    ASSERT_TRUE(kits && kits->isVisible());
    karma->Heard.clear();
    QTest::mouseClick(kits->findChild<QTableWidget*>("RKGrid")->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    Settle();
    for (const Bytes& m : karma->Heard) EXPECT_NE(m, ModeChange(ModeGlobal));
    EXPECT_EQ(a.State.CurPrgBank, 0);
    EXPECT_EQ(a.State.CurPrgNo, 2);

    // Back from the Cubase map editor, the kits are activated once: Global mode goes out once.
    a.ShowDrumMapEditor();
    QWidget* map = a.Window->Windows().Get("CubDrmMap");
    ASSERT_TRUE(map && map->isVisible());
    map->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(map));
    Settle();
    karma->Heard.clear();
    map->close();
    a.Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(a.Window.get()));
    Settle();
    ASSERT_TRUE(kits->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(Hex(karma->Heard), Hex({ModeChange(ModeGlobal)}));
}

namespace {

// Everything a panel shows: each label's text, look and state, each picture
// switch and each slider, by object name and place.
QStringList Fields(const QWidget* panel) {
    QStringList fields;
    if (!panel) return fields;
    int n = 0;
    for (const QLabel* l : panel->findChildren<QLabel*>())
        fields << QString("%1 %2: %3 [%4] %5 %6")
                      .arg(n++)
                      .arg(l->objectName(), l->text(), l->styleSheet())
                      .arg(l->isEnabled())
                      .arg(l->isVisibleTo(panel));
    for (const PictureSwitch* p : panel->findChildren<PictureSwitch*>())
        fields << QString("%1: picture %2").arg(p->objectName()).arg(p->Shown());
    for (const QAbstractSlider* s : panel->findChildren<QAbstractSlider*>())
        fields << QString("%1: value %2").arg(s->objectName()).arg(s->value());
    return fields;
}

QString CategoryName(const AppState& s, bool program, const Bytes& record) {
    const int category = program ? record.at(479) % 16 : record.at(789) % 16;
    return QString::fromLatin1((program ? s.PrgCategoryNames : s.CmbCategoryNames)[static_cast<std::size_t>(category)].c_str());
}

}  // namespace

// What the Program and Combination windows and their panels show of a sound,
// checked against the same record loaded through the receive road: the name
// and category panels and every field of the overview (the editor page).
class SoundShown : public CurrentSound {
protected:
    void ExpectShows(bool program, const Bytes& record) {
        ASSERT_EQ(record.size(), program ? (record.size() == MossProgramSize ? MossProgramSize : PcmProgramSize)
                                         : CombiSize);
        BankWindow* w = Bank(program);
        const QString name = QString::fromLatin1((program ? ProgramName(record) : CombiName(record)).c_str());
        EXPECT_EQ(w->CurSndT->text().toStdString(), name.toStdString());
        EXPECT_EQ(w->Cat->text().toStdString(), CategoryName(app->State, program, record).toStdString());
        // The Program window makes its editor panels on its first edit view.
        if (program && !w->Overview()) return;
        const QStringList shown = Fields(w->Overview());
        ASSERT_FALSE(shown.isEmpty());
        if (program) app->Midi->Receive.LoadCurrentProgram(record);
        else app->Midi->Receive.LoadCurrentCombi(record);
        Settle();
        const QStringList loaded = Fields(w->Overview());
        ASSERT_EQ(shown.size(), loaded.size());
        for (int i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].toStdString(), loaded[i].toStdString());
        EXPECT_EQ(w->CurSndT->text().toStdString(), name.toStdString());
    }
};

// A fresh start whose instrument does not answer shows the initial program
// and combination, in whichever order the windows are made and viewed.
TEST_F(SoundShown, TheStartUpSoundIsShown) {
    beforePorts = [this] { karma->Answers = false; };
    for (const bool programFirst : {true, false}) {
        SCOPED_TRACE(programFirst ? "program window first" : "combination window first");
        Application& a = Start();
        for (const bool program : {programFirst, !programFirst}) {
            BankWindow* w = Bank(program);
            ASSERT_NE(w, nullptr);
            w->Me_show(program ? ModeProgramEdit : ModeCombiEdit);
            Settle();
            karma->Heard.clear();
            const Bytes& record = program ? a.State.WorkingSet.CurProgram : a.State.WorkingSet.CurCombi;
            EXPECT_EQ(record, program ? InitialPrg(a.State) : InitialCmb());
            ExpectShows(program, record);
            // The effect types of the overview name the record's effects.
            if (program) {
                auto* overview = qobject_cast<TritonLE_Prg*>(w->Overview());
                ASSERT_NE(overview, nullptr);
                for (const int i : {32, 33, 34, 35, 36, 56, 76})
                    EXPECT_FALSE(overview->ParV[static_cast<std::size_t>(i)]->text().trimmed().isEmpty()) << i;
                EXPECT_FALSE(overview->ParMV->text().trimmed().isEmpty());
            }
        }
        app.reset();
    }
}

// A program that arrived before the Program window was first made is the one
// the window and its panels show: making the window loads nothing over it.
TEST_F(SoundShown, ASoundReceivedBeforeTheWindowIsMadeStaysShown) {
    Application& a = Start();
    a.Window->Button("GETdump")->trigger();
    Settle();
    a.State.CurrentMode = ModeProgram;
    a.Window->Button("GETdump")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.State.WorkingSet.CurProgram == karma->CurrentProgram; }, 2000));
    BankWindow* w = Bank(true);
    w->Me_show(ModeProgramEdit);
    Settle();
    EXPECT_EQ(a.State.WorkingSet.CurProgram, karma->CurrentProgram);
    ExpectShows(true, karma->CurrentProgram);
}

// Off-line, a selected slot loads from the working bank through the receive
// road: a PCM program after a MOSS one, and a combination, each shown whole;
// nothing goes out, and the edits of the selected sound stay when the edit
// view opens.
TEST_F(SoundShown, OffLineASelectedSlotIsShownFromTheWorkingBank) {
    Application& a = Start();
    BankSet& set = a.State.WorkingSet;
    set.PrgData[0][1] = karma->Programs[0][1];
    set.PrgData[MossBankIndex][3] = karma->Programs[MossBankIndex][3];
    set.CmbData[0][5] = karma->Combis[0][5];
    a.Window->OffLineItem->trigger();
    ASSERT_TRUE(a.State.OffLineEditing);
    karma->Heard.clear();

    BankWindow* p = Bank(true);
    p->Me_show(ModeProgram);
    Settle();
    for (const auto& [bank, slot] : {std::pair{MossBankIndex, 3}, std::pair{0, 1}}) {
        SCOPED_TRACE(bank == 0 ? "A001" : "F003");
        ClickRow(p->PrGrid[static_cast<std::size_t>(bank)], slot);
        Settle();
        EXPECT_EQ(set.CurProgram, set.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]);
        ExpectShows(true, set.PrgData[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]);
    }
    // The edit view's panels, made now, show the selected program whole, and
    // an edit of it stays through BANKS and EDIT.
    EXPECT_EQ(p->Overview(), nullptr);
    QTest::mouseClick(p->SEdit, Qt::LeftButton);
    Settle();
    auto* overview = qobject_cast<TritonLE_Prg*>(p->Overview());
    ASSERT_NE(overview, nullptr);
    ExpectShows(true, set.PrgData[0][1]);
    overview->ArpS_Click();
    // The switch starts off: a program whose KARMA is on already needs a second click.
    if (a.Midi->Transmit.Hooks.GetProgramData() == set.PrgData[0][1]) overview->ArpS_Click();
    const Bytes edited = a.Midi->Transmit.Hooks.GetProgramData();
    ASSERT_NE(edited, set.PrgData[0][1]);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(p->SEdit, Qt::LeftButton);
        Settle();
    }
    EXPECT_EQ(a.Midi->Transmit.Hooks.GetProgramData(), edited);

    BankWindow* c = Bank(false);
    c->Me_show(ModeCombi);
    Settle();
    ClickRow(c->PrGrid[0], 5);
    Settle();
    EXPECT_EQ(set.CurCombi, set.CmbData[0][5]);
    ExpectShows(false, set.CmbData[0][5]);
    EXPECT_TRUE(karma->Heard.empty()) << Hex(karma->Heard);
    EXPECT_TRUE(messages.empty());
}

// Off-line, a step that can only end with the instrument's answer says so at
// once and waits for nothing.
TEST_F(CurrentSound, OffLineAStepThatNeedsTheInstrumentSaysSo) {
    struct Case {
        const char* name;
        std::function<void(CurrentSound&)> act;
    };
    const std::vector<Case> cases = {
        {"Receive Bank A",
         [](CurrentSound& t) {
             emit t.Bank(true)->MidiMenu->aboutToShow();
             t.Bank(true)->ReceiveItems[0]->trigger();
         }},
        {"Receive All Data",
         [](CurrentSound& t) {
             emit t.Bank(true)->MidiMenu->aboutToShow();
             t.Bank(true)->Item("Receive &All Data")->trigger();
         }},
        {"Receive GE User Data",
         [](CurrentSound& t) {
             emit t.Bank(false)->MidiMenu->aboutToShow();
             t.Bank(false)->Item("Receive &GE User Data")->trigger();
         }},
        {"the Receive window's Start",
         [](CurrentSound& t) {
             // Opened on line, started after going off-line.
             t.app->State.OffLineEditing = false;
             emit t.Bank(true)->MidiMenu->aboutToShow();
             t.Bank(true)->ReceiveItems[1]->trigger();
             t.app->State.OffLineEditing = true;
             QWidget* rec = t.app->Window->Windows().Find("M_REC")->widget;
             ASSERT_TRUE(rec && rec->isVisible());
             rec->findChild<QPushButton*>("StartCom")->click();
         }},
        {"EDIT KIT",
         [](CurrentSound& t) {
             BankWindow* w = t.Bank(true);
             w->Me_show(ModeProgramEdit);
             auto* overview = qobject_cast<TritonLE_Prg*>(w->Overview());
             t.app->Program.OscMode = 2;
             t.app->State.CurDrumKit = 3;
             overview->PROGRAMMODE(2);
             QTest::mouseClick(overview->SSEdit, Qt::LeftButton);
         }},
        {"Global Settings RECEIVE",
         [](CurrentSound& t) {
             t.app->Window->Windows().ShowRestored("A_Cnt_Glb");
             auto* global = t.app->Window->Windows().Get("A_Cnt_Glb");
             for (QAction* item : global->findChildren<QAction*>())
                 if (item->text() == "RECEIVE") item->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application& a = Start();
        a.Window->OffLineItem->trigger();
        ASSERT_TRUE(a.State.OffLineEditing);
        karma->Heard.clear();
        c.act(*this);
        QTest::qWait(100);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), OffLineAnswerText);
        for (const char* waiting : {"M_REC", "RPQ"}) {
            const RegisteredWindow* e = a.Window->Windows().Find(waiting);
            EXPECT_FALSE(e && e->widget && e->widget->isVisible()) << waiting << " waits";
        }
        EXPECT_TRUE(karma->Heard.empty()) << Hex(karma->Heard);
        app.reset();
        messages.clear();
    }
}

// Every path that replaces records of a working bank shows the bank's new
// names in its list at once, while the window is open beside it.
TEST_F(CurrentSound, EveryPathThatChangesAWorkingBankShowsTheNewNames) {
    Application& a = Start();
    BankWindow* p = Bank(true);
    BankWindow* c = Bank(false);
    p->Me_show(ModeProgram);
    Settle();
    // Questions that follow a change are answered Cancel: the change stays.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
    });
    answerer.start(20);
    const auto file = [this](const std::string& name, const Bytes& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return QString::fromStdString((dir / name).string());
    };
    const auto bankFile = [](std::size_t size, const std::string& prefix) {
        Bytes all;
        for (int i = 0; i < SlotsPerBank; ++i) all += NamedRecord(size, prefix + std::to_string(i), i);
        return all;
    };
    const QString pcg = file("k.pcg", KarmaPcg());
    const auto pcgManager = [&a, this, pcg]() {
        auto* w = qobject_cast<Cnt_PCG*>(a.Window->Windows().Get("Cnt_PCG"));
        if (w->LastPcgPath.empty()) {
            answer = pcg;
            w->mnuLoad->trigger();
        }
        return w;
    };
    // A part of the Bank Manager's set loaded from a file by the part's menu,
    // then sent to the working set by the same menu.
    const auto bankManagerSend = [&a, p, file, this](const std::string& name, const Bytes& bytes, QAction* Zod_Load::*load,
                                               QMenu* Zod_Load::*menu, std::function<QAction*(Zod_Load&)> send) {
        emit p->FileMenu->aboutToShow();
        p->Item("&Karma Banks Manager")->trigger();
        auto* w = qobject_cast<Zod_Load*>(a.Window->Windows().Get("Zod_Load"));
        ASSERT_TRUE(w && w->isVisible());
        answer = file(name, bytes);
        (w->*load)->trigger();
        emit (w->*menu)->aboutToShow();
        send(*w)->trigger();
    };
    // A library record sent by its "Send" cell with Auto write ticked, into the
    // slot the user chose in the bank window: the library filled with working
    // bank `from` by its File menu.
    const auto autoWrite = [&a, this](BankWindow* w, const char* library, int from, std::pair<int, int> to) {
        const bool program = w == Bank(true);
        w->Me_show(program ? ModeProgram : ModeCombi);
        Settle();
        ClickRow(w->PrGrid[static_cast<std::size_t>(to.first)], to.second);
        Settle();
        emit w->FileMenu->aboutToShow();
        w->Item(program ? "Program Li&brarian" : "Combination Li&brarian")->trigger();
        Settle();
        auto* lib = qobject_cast<Lib_PRG*>(a.Window->Windows().Get(library));
        ASSERT_TRUE(lib && lib->isVisible());
        lib->mnuLSB[static_cast<std::size_t>(from)]->trigger();
        // The first record of the bank, in its category.
        const auto& banks = program ? a.State.WorkingSet.PrgData : a.State.WorkingSet.CmbData;
        const Bytes record = banks[static_cast<std::size_t>(from)][0];
        const int category = record.at(program ? 479 : 789) % 16;
        QTest::mouseClick(lib->CatGrid->viewport(), Qt::LeftButton, {},
                          lib->CatGrid->visualItemRect(lib->CatGrid->item(category + 1, 1)).center());
        const auto& shown = lib->Library().ShownList();
        const auto at = std::find(shown.begin(), shown.end(), record);
        ASSERT_NE(at, shown.end());
        const int row = 1 + static_cast<int>(at - shown.begin());
        if (!lib->AutoWrite->isChecked()) QTest::mouseClick(lib->AutoWrite, Qt::LeftButton);
        ASSERT_TRUE(lib->AutoWrite->isChecked() && lib->AutoWrite->isEnabled());
        const QModelIndex send = lib->GridX->model()->index(row, 3);
        lib->GridX->scrollTo(send);
        QTest::mouseClick(lib->GridX->viewport(), Qt::LeftButton, {}, lib->GridX->visualRect(send).center());
        Settle();
        EXPECT_EQ(banks[static_cast<std::size_t>(to.first)][static_cast<std::size_t>(to.second)], record);
    };
    // The Drum Kits window, opened from the program editor's kit button, stays
    // open beside the windows that replace the kits.
    const auto drumKits = [&a, p]() -> BANKS_Drm* {
        const RegisteredWindow* e = a.Window->Windows().Find("BANKS_Drm");
        if (auto* open = e ? qobject_cast<BANKS_Drm*>(e->widget.data()) : nullptr; open && open->isVisible()) return open;
        p->Me_show(ModeProgram);
        Settle();
        QTest::mouseClick(p->SEdit, Qt::LeftButton);
        Settle();
        auto* overview = qobject_cast<TritonLE_Prg*>(p->Overview());
        a.Program.OscMode = 2;
        a.State.CurDrumKit = 4;
        overview->PROGRAMMODE(2);
        QTest::mouseClick(overview->SSEdit, Qt::LeftButton);
        QTest::qWait(100);
        auto* kits = qobject_cast<BANKS_Drm*>(a.Window->Windows().Get("BANKS_Drm"));
        EXPECT_TRUE(kits && kits->isVisible());
        return kits;
    };
    struct Path {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Path> paths = {
        {"PCG Manager, program Send To bank B",
         [&] {
             Cnt_PCG* w = pcgManager();
             w->PrepareMenu(1);
             w->mnuPrgTo[1]->trigger();
         }},
        {"PCG Manager, combination Send To bank C",
         [&] {
             Cnt_PCG* w = pcgManager();
             w->PrepareMenu(2);
             w->mnuCmbTo[2]->trigger();
         }},
        {"toolbar Open into bank A",
         [&] {
             answer = file("open.kpb", bankFile(PcmProgramSize, "Opened "));
             a.Window->Button("Open")->trigger();
         }},
        {"File menu, Load Program Bank To D",
         [&] {
             answer = file("d.kpb", bankFile(PcmProgramSize, "Loaded D "));
             emit p->FileMenu->aboutToShow();
             p->LoadBankItems[3]->trigger();
         }},
        {"File menu, Load Combination Bank To E",
         [&] {
             answer = file("e.kcb", bankFile(CombiSize, "Combi E "));
             emit c->FileMenu->aboutToShow();
             c->LoadBankItems[4]->trigger();
         }},
        {"a bank file dropped on bank C",
         [&] { p->DropFilesOnList(2, {QUrl::fromLocalFile(file("c.kpb", bankFile(PcmProgramSize, "Dropped ")))}); }},
        {"File menu, Initialize bank D", [&] { p->InitializeItems[3]->trigger(); }},
        {"slot popup, Paste into E010",
         [&] {
             p->OpenSlotPopup(1, 7, {}, false);
             p->PopCopy->trigger();
             p->OpenSlotPopup(4, 10, {}, false);
             p->PopPaste->trigger();
         }},
        {"receiving bank B from the instrument",
         [&] {
             emit p->MidiMenu->aboutToShow();
             p->ReceiveItems[1]->trigger();
             // The receive window is deleted when it closes.
             QPointer<QWidget> rec = a.Window->Windows().Find("M_REC")->widget;
             rec->findChild<QPushButton*>("StartCom")->click();
             EXPECT_TRUE(QTest::qWaitFor([&] { return !rec || !rec->isVisible(); }, 10000));
         }},
        {"the toolbar's dump of a renamed program into its slot",
         [&] {
             ClickRow(p->PrGrid[0], 6);
             Settle();
             p->StartRename();
             p->ReText->setText("RENAMED SOUND");
             p->CommitRename();
             a.Window->Button("SENDdump")->trigger();
         }},
        {"program library, Auto write into B020",
         [&] { autoWrite(p, "Lib_PRG", 0, {1, 20}); }},
        {"combination library, Auto write into A030",
         [&] { autoWrite(c, "Lib_CMB", 4, {0, 30}); }},
        {"Bank Manager, program Send To bank C",
         [&] {
             bankManagerSend("m.kpb", bankFile(PcmProgramSize, "Managed "), &Zod_Load::mnuPBFile, &Zod_Load::mnuPrg,
                             [](Zod_Load& w) { return w.mnuSendPItem[2]; });
         }},
        {"Bank Manager, combination Send To bank F",
         [&] {
             bankManagerSend("m.kcb", bankFile(CombiSize, "Managed C "), &Zod_Load::mnuCBFile, &Zod_Load::mnuCMB,
                             [](Zod_Load& w) { return w.mnuSendCItem[5]; });
         }},
        {"PCG Manager, drum kit Send To the kit bank",
         [&] {
             drumKits();
             Cnt_PCG* w = pcgManager();
             w->PrepareMenu(3);
             w->mnuDrmSend->trigger();
         }},
        {"Bank Manager, drum kit Send To the kit bank",
         [&] {
             drumKits();
             Bytes kits;
             for (int k = 0; k <= LastUserKit; ++k) kits += NamedRecord(DrumKitSize, "Managed kit " + std::to_string(k), k);
             bankManagerSend("m.kdk", kits, &Zod_Load::mnuDKFile, &Zod_Load::mnuDRM,
                             [](Zod_Load& w) { return w.mnuDKSend; });
         }},
    };
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        const BankSet before = a.State.WorkingSet;
        path.act();
        Settle();
        bool changed = false;
        for (const bool program : {true, false}) {
            BankWindow* w = program ? p : c;
            const auto& banks = program ? a.State.WorkingSet.PrgData : a.State.WorkingSet.CmbData;
            const auto& was = program ? before.PrgData : before.CmbData;
            int wrong = 0;
            std::string first;
            for (int b = 0; b < w->BankCount(); ++b)
                for (int slot = 0; slot < SlotsPerBank; ++slot) {
                    const Bytes& r = banks[static_cast<std::size_t>(b)][static_cast<std::size_t>(slot)];
                    changed = changed || r != was[static_cast<std::size_t>(b)][static_cast<std::size_t>(slot)];
                    const std::string name = program ? ProgramName(r) : CombiName(r);
                    const QString shown = w->PrGrid[static_cast<std::size_t>(b)]->item(slot, 1)->text();
                    if (shown != QString::fromLatin1(name.c_str()) && wrong++ == 0)
                        first = std::to_string(b) + "/" + std::to_string(slot) + " shows \"" + shown.toStdString() +
                                "\" for \"" + name + "\"";
                }
            EXPECT_EQ(wrong, 0) << (program ? "program" : "combination") << " lists, first: " << first;
        }
        // The kits: the Drum Kits window's kit name and its user kit list, opened
        // by "BANK INT" after the change.
        const BankSet& set = a.State.WorkingSet;
        changed = changed || set.DrumKits != before.DrumKits;
        const RegisteredWindow* e = a.Window->Windows().Find("BANKS_Drm");
        if (auto* kits = e ? qobject_cast<BANKS_Drm*>(e->widget.data()) : nullptr; kits && kits->isVisible()) {
            EXPECT_EQ(kits->Desc->text().toStdString(), ShownName(DrumKitName(set, a.State.CurDrumKit)).toStdString());
            // The user comes back to the Drum Kits window, in the main window.
            a.Window->activateWindow();
            Settle();
            ASSERT_FALSE(kits->BNList->isVisible());
            QTest::mouseClick(kits->PBnCom[0], Qt::LeftButton);
            ASSERT_TRUE(kits->BNList->isVisible());
            ASSERT_EQ(kits->BNList->count(), set.LastKit + 1);
            int wrong = 0;
            std::string first;
            for (int k = 0; k <= set.LastKit; ++k) {
                const std::string name = set.DrumKits[static_cast<std::size_t>(k)].text(1, 16);
                const QString shown = kits->BNList->item(k)->text();
                if (!shown.endsWith(QString::fromLatin1(name.c_str())) && wrong++ == 0)
                    first = std::to_string(k) + " shows \"" + shown.toStdString() + "\" for \"" + name + "\"";
            }
            EXPECT_EQ(wrong, 0) << "kit list, first: " << first;
            // A click on the window's ground takes the focus from the list, which closes it.
            kits->setFocus(Qt::MouseFocusReason);
            EXPECT_FALSE(kits->BNList->isVisible());
        }
        EXPECT_TRUE(changed) << "the path changed no working bank";
    }
    answerer.stop();
}

namespace {

// What selecting `slot` of `bank` on the global channel sends, then the
// request for the current sound.
std::vector<Bytes> SelectAndRequest(bool program, int bank, int slot, int bankMap) {
    std::vector<Bytes> heard = SelectMessages(program, bank, slot, bankMap);
    heard.push_back(program ? CurrentProgramRequest : Bytes{0xF0, 0x42, 0x30, 0x5D, 0x19, 0x00, 0xF7});
    return heard;
}

// A user's own bank A in the data folder: slot s is named "USER" and its number.
std::vector<Bytes> PutUserBankA(const std::filesystem::path& dir, bool program) {
    std::vector<Bytes> bank;
    Bytes file;
    for (int s = 0; s < SlotsPerBank; ++s) {
        const std::string name = "USER " + std::to_string(s);
        bank.push_back(program ? FakeRecord(PcmProgramSize, name, 300 + s) : FakeCombi(name, 300 + s));
        file += bank.back();
    }
    PutFile(dir / (program ? "tkbprg0.dat" : "tkbcmb0.dat"), file);
    return bank;
}

struct BankKindCase {
    const char* name;
    bool program;
    Qt::Key modeKey;
};
const BankKindCase kBothWindows[] = {{"Program window", true, Qt::Key_F3}, {"Combination window", false, Qt::Key_F4}};

}  // namespace

// From the start the header names the slot that is current, and SENDdump
// stores the sound being edited into that slot; a click on that slot, chosen
// already, does nothing (nothing is sent, however often); another slot is
// selected and loaded: on line the instrument is asked for it, off line it
// loads from the working bank.
TEST_F(CurrentSound, TheHeaderNamesTheCurrentSlotFromTheStart) {
    for (const BankKindCase& k : kBothWindows) {
        SCOPED_TRACE(k.name);
        const std::vector<Bytes> user = PutUserBankA(dir, k.program);
        {
            Application& a = Start();
            Press(k.modeKey);
            BankWindow* w = Bank(k.program);
            ASSERT_TRUE(w && w->isVisible());
            EXPECT_EQ(w->CurSndN->text().toStdString(), "A000");
            EXPECT_EQ(w->PBnCom->text().toStdString(), "Bank A");
            // EDIT, then SENDdump: the slot the header names takes the sound.
            QTest::mouseClick(w->SEdit, Qt::LeftButton);
            Settle();
            const QString label = w->CurSndN->text();
            const int bank = label.at(0).unicode() - 'A', slot = label.mid(1).toInt();
            a.Window->Button("SENDdump")->trigger();
            Settle();
            const Bytes held = k.program ? a.Midi->Transmit.Hooks.GetProgramData() : a.Midi->Transmit.Hooks.GetCombiData();
            const auto& banks = k.program ? a.State.WorkingSet.PrgData : a.State.WorkingSet.CmbData;
            EXPECT_EQ(banks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)], held) << label.toStdString();
            EXPECT_EQ(w->PrGrid[static_cast<std::size_t>(bank)]->item(slot, 1)->text().trimmed().toStdString(),
                      w->CurSndT->text().trimmed().toStdString());
            for (int other = 1; other < 3; ++other) EXPECT_EQ(banks[0][static_cast<std::size_t>(other)], user[static_cast<std::size_t>(other)]);
            app.reset();
        }
        PutUserBankA(dir, k.program);  // as the user left it, before the dump above was saved
        Application& a = Start();
        Press(k.modeKey);
        BankWindow* w = Bank(k.program);
        QTableWidget* listA = w->PrGrid[0];
        for (int click = 0; click < 2; ++click) {
            SCOPED_TRACE(click == 0 ? "first click on A000" : "second click on A000");
            karma->Heard.clear();
            ClickRow(listA, 0);
            Settle();
            EXPECT_TRUE(karma->Heard.empty()) << Hex(karma->Heard);
        }
        karma->Heard.clear();
        ClickRow(listA, 1);
        Settle();
        EXPECT_EQ(Hex(karma->Heard), Hex(SelectAndRequest(k.program, 0, 1, a.Midi->Transmit.BankMap)));
        a.Window->OffLineItem->trigger();
        ASSERT_TRUE(a.State.OffLineEditing);
        karma->Heard.clear();
        ClickRow(listA, 0);
        Settle();
        EXPECT_EQ(k.program ? a.State.WorkingSet.CurProgram : a.State.WorkingSet.CurCombi, user[0]);
        EXPECT_EQ(w->CurSndT->text().trimmed().toStdString(), "USER 0");
        EXPECT_EQ(w->CurSndN->text().toStdString(), "A000");
        EXPECT_TRUE(karma->Heard.empty()) << Hex(karma->Heard);
        app.reset();
        std::filesystem::remove(dir / (k.program ? "tkbprg0.dat" : "tkbcmb0.dat"));
    }
}

// A slot chosen off line is selected on the instrument when OFF-LINE Editing
// is left, by the main window's item or the bank window's own: the editor's
// mode, bank select and program change on the global channel, then the
// request, so that EDIT shows that slot with the sound the instrument answers.
TEST_F(CurrentSound, LeavingOffLineSelectsTheSlotTheHeaderNames) {
    struct Way {
        const char* name;
        std::function<void(CurrentSound&, BankWindow*)> leave;
    };
    const std::vector<Way> ways = {
        {"the main window's OFF-LINE Editing", [](CurrentSound& t, BankWindow*) { t.app->Window->OffLineItem->trigger(); }},
        {"the bank window's OFF-LINE",
         [](CurrentSound&, BankWindow* w) {
             emit w->OptionsMenu->aboutToShow();
             w->OffLineItem->trigger();
         }},
    };
    for (const BankKindCase& k : kBothWindows) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(k.name) + ", " + way.name);
            Application& a = Start();
            Press(k.modeKey);
            BankWindow* w = Bank(k.program);
            ClickRow(w->PrGrid[1], 7);  // the instrument plays B007
            Settle();
            a.Window->OffLineItem->trigger();
            ASSERT_TRUE(a.State.OffLineEditing);
            ClickRow(w->PrGrid[1], 9);
            Settle();
            karma->Heard.clear();

            way.leave(*this, w);
            Settle();
            EXPECT_FALSE(a.State.OffLineEditing);
            EXPECT_FALSE(a.Window->OffLineItem->isChecked());
            std::vector<Bytes> heard{ModeChange(k.program ? ModeProgram : ModeCombi)};
            for (const Bytes& m : SelectAndRequest(k.program, 1, 9, a.Midi->Transmit.BankMap)) heard.push_back(m);
            EXPECT_EQ(Hex(karma->Heard), Hex(heard));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return (k.program ? a.State.WorkingSet.CurProgram : a.State.WorkingSet.CurCombi) ==
                           (k.program ? karma->CurrentProgram : karma->CurrentCombi);
                },
                2000));
            QTest::mouseClick(w->SEdit, Qt::LeftButton);
            Settle();
            EXPECT_EQ(w->CurSndN->text().toStdString(), "B009");
            EXPECT_EQ(Current(k.program), std::pair(1, 9));
            app.reset();
        }
    }
}

// Off line, the Write dialog stores the sound into the working slot the user
// picks, "Use WRITE command" ticked as it opens, and the bank window's list
// shows it at once.
TEST_F(CurrentSound, OffLineWriteStoresIntoTheWorkingBank) {
    Application& a = Start();
    a.Window->OffLineItem->trigger();
    karma->Heard.clear();
    Press(Qt::Key_F3);
    BankWindow* w = Bank(true);
    ASSERT_TRUE(w && w->isVisible());
    a.State.WorkingSet.PrgData[0][10] = FakeRecord(PcmProgramSize, "WAS THERE", 7);
    bool driven = false;
    std::optional<Bytes> storedAtOnce;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* writeType = dialog->findChild<QCheckBox*>("WriteType");
        auto* list = dialog->findChild<QListWidget*>("Combo1");
        driven = writeType && writeType->isChecked() && list;
        if (!driven) return dialog->reject();
        QTest::mouseClick(dialog->findChild<QPushButton*>("SSbnk_0"), Qt::LeftButton);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(10)).center());
        QTest::mouseClick(dialog->findChild<QPushButton*>("Write"), Qt::LeftButton);
        storedAtOnce = a.State.WorkingSet.PrgData[0][10];
        dialog->reject();
    });
    a.Window->Button("Write")->trigger();
    ASSERT_TRUE(driven);
    const Bytes held = a.Midi->Transmit.Hooks.GetProgramData();
    EXPECT_EQ(storedAtOnce, held);
    EXPECT_EQ(a.State.WorkingSet.PrgData[0][10], held);
    EXPECT_EQ(a.Midi->Rx.PendingAction, PendingNothing);
    EXPECT_EQ(w->PrGrid[0]->item(10, 1)->text().trimmed().toStdString(), w->CurSndT->text().trimmed().toStdString());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(karma->Heard.empty()) << Hex(karma->Heard);
}

// A MOSS program's oscillator boxes show that program's own amplifier levels
// (amplifier 1 beside oscillator 1, amplifier 2 beside oscillator 2) and its
// pan, the same on line (from the instrument) as off line (from the working
// bank), whether it is the first program edited or follows a PCM program whose
// values stood there; a change of one of them from the instrument shows too.
TEST_F(CurrentSound, TheMossOverviewShowsTheMossProgramsOwnLevelsAndPan) {
    // F003 with amplifier levels 71 and 33 and the pan at L24.
    MossState moss;
    Bytes f003 = InitialMossPrg();
    moss.CurMossBlock = f003.mid(MossBlockPos, MossBlockSize);
    ASSERT_EQ(PutMossPar(moss, 356, 71), MossChange::Stored);
    ASSERT_EQ(PutMossPar(moss, 366, 33), MossChange::Stored);
    ASSERT_EQ(PutMossPar(moss, 286, 40), MossChange::Stored);
    f003.put(MossBlockPos, moss.CurMossBlock);
    for (const bool online : {true, false})
        for (const bool pcmFirst : {true, false}) {
            SCOPED_TRACE(std::string(online ? "on line" : "off line") + (pcmFirst ? ", after A002" : ", first"));
            Application& a = Start();
            karma->FollowsSelection = true;
            karma->Programs[MossBankIndex][3] = f003;
            a.State.WorkingSet.PrgData[MossBankIndex][3] = f003;
            if (!online) a.Window->OffLineItem->trigger();
            ASSERT_EQ(a.State.OffLineEditing, !online);
            BankWindow* w = Bank(true);
            w->Me_show(ModeProgram);
            Settle();
            if (pcmFirst) {
                ClickRow(w->PrGrid[0], 2);
                Settle();
                QTest::mouseClick(w->SEdit, Qt::LeftButton);
                Settle();
                QTest::mouseClick(w->SEdit, Qt::LeftButton);
                Settle();
            }
            ClickRow(w->PrGrid[MossBankIndex], 3);
            Settle();
            QTest::mouseClick(w->SEdit, Qt::LeftButton);
            Settle();
            auto* overview = qobject_cast<TritonLE_Prg*>(w->Overview());
            ASSERT_NE(overview, nullptr);
            ASSERT_EQ(a.State.CurPrgBank, MossBankIndex);
            EXPECT_EQ(overview->VoiceH[0]->text().trimmed(), "00: Standard");
            EXPECT_EQ(overview->VolV[0]->text().trimmed(), "71");
            EXPECT_EQ(overview->VolV[1]->text().trimmed(), "33");
            EXPECT_EQ(overview->PanV[0]->text().trimmed(), "L24");
            EXPECT_EQ(overview->PanV[1]->text().trimmed(), "L24");
            if (online) {
                // The instrument's own edit of amplifier 2's level (MOSS page 52, parameter 8).
                karma->InjectParChange(ModeProgramEdit, 52, 8, 50);
                Settle();
                EXPECT_EQ(overview->VolV[1]->text().trimmed(), "50");
            }
            app.reset();
        }
}

// The Program edit panel's lower bands are made while the editor is idle
// exactly where the edit view shows them, so EDIT makes none, at the sizes of
// common screens: made where the view reaches below the upper bands, left for
// later where it does not.
TEST_F(CurrentSound, EditMakesNoBandTheIdlePreparationLeftAtAnyWindowSize) {
    for (const QSize size : {QSize(1366, 768), QSize(1280, 1024), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        Application& a = Start();
        a.Window->resize(size);
        BankWindow* w = PreparedWhileIdle();
        ASSERT_NE(w, nullptr) << "the window was not made while the editor was idle";
        auto* detail = qobject_cast<X_ProgEdit*>(w->Detail());
        ASSERT_NE(detail, nullptr);
        const bool madeWhileIdle = detail->AllBandsMade();
        Press(Qt::Key_F3);
        QTest::mouseClick(w->SEdit, Qt::LeftButton);
        Settle();
        ASSERT_TRUE(detail->isVisible());
        EXPECT_EQ(detail->AllBandsMade(), madeWhileIdle) << "EDIT made the lower bands";
        app.reset();
    }
}

/*
 * Sends key events to widgets and checks where each one ends up: at a window that opens or closes,
 * a menu item, a window's menuShort letter, the piano, or the control with the focus. ShortcutRig
 * joins the parts. Its filter sits on the application, so it sees a key before the widget does,
 * and the piano and letters it records let a test show that a key reached one place and no other.
 * The key codes and the note table are checked by direct calls.
 */
#include <gtest/gtest.h>

#include <QDialog>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "widgets/pc_keys.h"
#include "widgets/shortcuts.h"
#include "widgets/window_registry.h"

using namespace velmoray;

namespace {

struct RecordingPiano : PcKeyboardPiano {
    std::vector<int> down, up;
    // The answer PcKeyDown gives: true claims the key, so the focused control does not get it;
    // false lets it travel on.
    bool consume = false;
    bool PcKeyDown(int key) override {
        down.push_back(key);
        return consume;
    }
    void PcKeyUp(int key) override { up.push_back(key); }
};

// Tool windows, each with a child control that has the focus, the three windows
// the dispatcher shows, and the dispatcher installed for the whole application.
struct ShortcutRig {
    // Declared first because the dispatcher and the filter are built from it. Members are
    // destroyed in reverse order, so the widgets in owned go while the registry still exists.
    WindowRegistry windows;
    ShortcutDispatcher dispatcher{windows};
    ShortcutFilter filter{dispatcher, windows};
    RecordingPiano piano;
    // Owns the windows under their names; the registry and inner are given bare pointers.
    std::map<std::string, std::unique_ptr<QWidget>> owned;
    std::map<std::string, QWidget*> inner;  // a control inside each window
    std::vector<std::string> menuShorts;    // "window:key"

    ShortcutRig() {
        filter.Piano = &piano;
        // These three are the targets of the shortcuts: Shift+F6 shows jsk, Ctrl+F6 CntCnt and
        // Ctrl+G A_Cnt_Glb.
        for (const char* n : {"jsk", "CntCnt", "A_Cnt_Glb"}) windows.Add(n, make(n));
        for (const char* n : {"BANKS_Prg", "Lib_PRG", "FXWindows1", "FXWindows2", "A_Cnt_EQ"}) {
            RegisteredWindow& w = windows.Add(n, make(n));
            // A_Cnt_EQ stays without a menuShort, to stand for a registered window that has no
            // letters. The lambda copies only the pointer n, which is enough because it points to
            // a string literal. The key arrives as the letter's code, so 83 from Lib_PRG is
            // recorded as "Lib_PRG:S".
            if (std::string(n) != "A_Cnt_EQ")
                w.menuShort = [this, n](int key) { menuShorts.push_back(std::string(n) + ":" + char(key)); };
        }
        // Made but not added, for keys pressed in a window the registry does not know.
        make("unregistered");
        qApp->installEventFilter(&filter);
    }
    // The destructor body runs before the members are destroyed, so events from the dying widgets
    // no longer pass through the filter.
    ~ShortcutRig() { qApp->removeEventFilter(&filter); }

    // The attribute lets a window count as visible after show() without appearing on the desktop,
    // which is what visible() relies on. The child belongs to its window, so inner must not be
    // used once the window is gone.
    QWidget* make(const std::string& name) {
        auto w = std::make_unique<QWidget>();
        w->setAttribute(Qt::WA_DontShowOnScreen);
        auto* child = new QWidget(w.get());  // ignores keys: they travel on to the window
        inner[name] = child;
        QWidget* raw = w.get();
        owned[name] = std::move(w);
        return raw;
    }
    // Sends both press and release, to the inner control and not to the window. The name must be
    // one given to make(), as operator[] would add a null entry for another.
    void press(const std::string& window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(inner[window], key, mods);
    }
    bool visible(const std::string& name) { return owned[name]->isVisible(); }
};

}  // namespace

TEST(Shortcuts, FunctionKeysAndCtrlGReachTheirWindowsFromEveryWindow) {
    for (const char* from : {"BANKS_Prg", "Lib_PRG", "FXWindows2", "A_Cnt_EQ", "unregistered"}) {
        SCOPED_TRACE(from);
        // A new rig for each starting window, since windows left visible by the last pass would
        // hide a key that did nothing.
        ShortcutRig rig;
        rig.press(from, Qt::Key_F6, Qt::ControlModifier);
        EXPECT_TRUE(rig.visible("CntCnt"));
        EXPECT_TRUE(rig.owned["CntCnt"]->windowFlags() & Qt::WindowStaysOnTopHint);
        // Checked before Shift+F6 is pressed, so each key is shown to open its own window and not
        // the next one's.
        EXPECT_FALSE(rig.visible("jsk"));
        rig.press(from, Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_TRUE(rig.visible("jsk"));
        EXPECT_FALSE(rig.visible("A_Cnt_Glb"));
        rig.press(from, Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(rig.visible("A_Cnt_Glb"));
        EXPECT_TRUE(rig.piano.down.empty());
    }
}

TEST(Shortcuts, CtrlLettersGoToTheMenuShortOfTheWindowThatHasTheKey) {
    struct Case {
        const char* from;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // The recorded letters in order; empty means that no window's menuShort was called.
        std::vector<std::string> reached;
    };
    // Only Ctrl on its own makes a letter: S with Alt, with Shift, or with Ctrl and Shift together
    // reaches nothing. A function key is not a letter either, so Ctrl+F5 is not passed on.
    const std::vector<Case> cases = {
        {"Lib_PRG", Qt::Key_S, Qt::ControlModifier, {"Lib_PRG:S"}},
        {"BANKS_Prg", Qt::Key_C, Qt::ControlModifier, {"BANKS_Prg:C"}},
        {"BANKS_Prg", Qt::Key_G, Qt::ControlModifier, {"BANKS_Prg:G"}},  // after Global Settings
        {"FXWindows2", Qt::Key_C, Qt::ControlModifier, {"FXWindows2:C"}},
        {"FXWindows1", Qt::Key_V, Qt::ControlModifier, {"FXWindows1:V"}},
        {"A_Cnt_EQ", Qt::Key_S, Qt::ControlModifier, {}},      // no shortcuts of its own
        {"unregistered", Qt::Key_S, Qt::ControlModifier, {}},
        {"Lib_PRG", Qt::Key_F5, Qt::ControlModifier, {}},
        {"Lib_PRG", Qt::Key_S, Qt::AltModifier, {}},
        {"Lib_PRG", Qt::Key_S, Qt::ShiftModifier, {}},
        {"Lib_PRG", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + QKeySequence(c.key | c.mods).toString().toStdString());
        ShortcutRig rig;
        rig.press(c.from, c.key, c.mods);
        EXPECT_EQ(rig.menuShorts, c.reached);
        EXPECT_TRUE(rig.piano.down.empty());
        EXPECT_FALSE(rig.visible("jsk") || rig.visible("CntCnt"));
    }
    // Ctrl and Shift each open a window with F6, but held together they open neither, and Alt
    // opens none.
    ShortcutRig rig;
    rig.press("Lib_PRG", Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    rig.press("Lib_PRG", Qt::Key_F6, Qt::AltModifier);
    EXPECT_FALSE(rig.visible("jsk") || rig.visible("CntCnt"));
}

TEST(Shortcuts, PlainKeysPlayThePianoOnceAndTextBoxesKeepThem) {
    ShortcutRig rig;
    rig.press("Lib_PRG", Qt::Key_X);
    rig.press("unregistered", Qt::Key_Apostrophe);
    // 88 is the code of X and 222 that of the apostrophe. The inner control ignores the key and Qt
    // passes it on to the window, so the application's filter can meet the same press twice; each
    // must still be recorded once.
    EXPECT_EQ(rig.piano.down, (std::vector<int>{88, 222}));
    EXPECT_EQ(rig.piano.up, (std::vector<int>{88, 222}));

    auto* box = new QLineEdit(rig.owned["Lib_PRG"].get());
    QTest::keyClicks(box, "xz");
    EXPECT_EQ(box->text(), "xz");
    // Still the two keys from before: neither x nor z typed into the box was played.
    EXPECT_EQ(rig.piano.down.size(), 2u);

    // A key the piano uses up never reaches the control; one it leaves does.
    for (bool consume : {true, false}) {
        rig.piano.consume = consume;
        auto* check = new QCheckBox(rig.owned["Lib_PRG"].get());
        // Space toggles a check box, so its state tells whether the key got through. The piano is
        // asked first in both passes, which is why 32 is recorded even when the box is toggled.
        QTest::keyClick(check, Qt::Key_Space);
        EXPECT_EQ(rig.piano.down.back(), 32);
        EXPECT_EQ(check->isChecked(), !consume);
    }
}

TEST(Shortcuts, NoKeyTypedIntoATextBoxOrItsListReachesThePianoOrAShortcut) {
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget* window)> make;  // the box, with the focus
    };
    const std::vector<Case> cases = {
        {"line edit", [](QWidget* w) { return new QLineEdit(w); }},
        {"spin box", [](QWidget* w) { return new QSpinBox(w); }},
        {"editable combo box",
         [](QWidget* w) {
             auto* combo = new QComboBox(w);
             combo->setEditable(true);
             return combo;
         }},
        {"completer list",
         [](QWidget* w) {
             // The completer's list is a popup and not a text box, yet keys sent to it are still
             // typing meant for the line edit it serves.
             auto* box = new QLineEdit(w);
             auto* completer = new QCompleter(QStringList{"tourcombi.k_c", "tourbus.k_c"}, box);
             box->setCompleter(completer);
             box->setText("tour");
             completer->complete();
             return static_cast<QWidget*>(completer->popup());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShortcutRig rig;
        QWidget* window = rig.owned["Lib_PRG"].get();
        window->show();
        QWidget* box = c.make(window);
        box->show();
        box->setFocus();
        for (Qt::Key key : {Qt::Key_Z, Qt::Key_M, Qt::Key_C, Qt::Key_Period, Qt::Key_1}) QTest::keyClick(box, key);
        // Lib_PRG has a menuShort, so this key would be recorded as "Lib_PRG:S" if the box did not
        // keep it.
        QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(rig.piano.down.empty());
        EXPECT_TRUE(rig.piano.up.empty());
        EXPECT_TRUE(rig.menuShorts.empty());
        EXPECT_TRUE(window->isVisible());
    }
}

TEST(Shortcuts, AKeyTwoMenusCarryRunsTheItemOfTheWindowWithTheFocus) {
    // The main window's menu and a window inside its work area both carry Ctrl+W
    // (the work area's own window menu does too).
    ShortcutRig rig;
    // Declared after the rig, so the frame and the bank window inside it are destroyed before the
    // registry that points to them.
    QMainWindow frame;
    QAction* mainItem = frame.menuBar()->addMenu("&File")->addAction("Import &PCG");
    mainItem->setShortcut(Qt::CTRL | Qt::Key_W);
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    auto* bank = new QMainWindow;
    QAction* bankItem = bank->menuBar()->addMenu("&File")->addAction("Import &PCG");
    // To Qt, two shortcuts with the same key in one active window are ambiguous and it triggers
    // neither, so the choice has to come from where the focus is.
    bankItem->setShortcut(Qt::CTRL | Qt::Key_W);
    auto* list = new QListWidget;
    bank->setCentralWidget(list);
    area->addSubWindow(bank)->showMaximized();
    rig.windows.Add("Qmain", &frame);
    rig.windows.Add("BANKS_Prg", bank);
    frame.show();
    frame.activateWindow();
    // Qt runs shortcuts only for the active window, and activation comes later, through the event
    // loop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    int mainRan = 0, bankRan = 0;
    QObject::connect(mainItem, &QAction::triggered, [&] { ++mainRan; });
    QObject::connect(bankItem, &QAction::triggered, [&] { ++bankRan; });

    list->setFocus();
    QTest::keyClick(list, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(bankRan, 1);
    EXPECT_EQ(mainRan, 0);

    // The menu bar belongs to the frame and lies outside the bank window, so the same key now runs
    // the main item and the bank's count stays at 1.
    frame.menuBar()->setFocus();
    QTest::keyClick(frame.menuBar(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(bankRan, 1);
    EXPECT_EQ(mainRan, 1);
}

// Every key a menu of a window shows runs that item from any control of the
// window: a tool window's popup menus name their keys after a tab, a window in
// the work area has its own menu bar; the main window's items keep the keys
// no other menu of the focused window shows.
TEST(Shortcuts, AKeyAMenuShowsRunsItsItemWhereverTheFocusIsInTheWindow) {
    ShortcutRig rig;
    QMainWindow frame;
    QMenu* file = frame.menuBar()->addMenu("&File");
    QAction* saveAll = file->addAction("&Save All Karma Data");
    // The library's Save below names the same key. The focused window decides: Ctrl+S in the
    // library runs its own item, and in the bank window, where no menu shows the key, it runs this
    // one.
    saveAll->setShortcut(Qt::CTRL | Qt::Key_S);
    QAction* manager = file->addAction("&Karma Banks Manager");
    manager->setShortcut(Qt::CTRL | Qt::Key_B);
    auto* area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    rig.windows.Add("Qmain", &frame);

    // A bank window in the work area: its items show their keys, the dispatcher
    // hands them to nothing else.
    auto* bank = new QMainWindow;
    QAction* flow = bank->menuBar()->addMenu("&Display")->addAction("&Signal Flow");
    flow->setShortcut(Qt::CTRL | Qt::Key_F);
    // With this context Qt itself would trigger the item only when a widget the action was added
    // to has the focus, which neither the list nor the slider is. The key therefore has to be
    // matched to the menu by other means.
    flow->setShortcutContext(Qt::WidgetShortcut);
    auto* bankBody = new QWidget;
    auto* bankList = new QListWidget(bankBody);
    auto* bankSlider = new QSlider(bankBody);
    bank->setCentralWidget(bankBody);
    area->addSubWindow(bank)->showMaximized();
    rig.windows.Add("BANKS_Cmb", bank).menuShort = [&rig](int key) { rig.menuShorts.push_back(std::string("BANKS_Cmb:") + char(key)); };

    // A library: a tool window owned by the main window, its menus popups.
    auto* library = new QMainWindow(&frame, Qt::Tool);
    // The library has no menu bar. Text after a tab is drawn in the shortcut column but sets no
    // shortcut on the action, so Qt alone would not run these items by key.
    auto* menu = new QMenu("&File", library);
    QAction* save = menu->addAction("Save\tCtrl+S");
    QAction* del = menu->addAction("&Delete\tShift+Del");
    QAction* copy = menu->addAction("&Copy\tCtrl+C");
    QAction* paste = menu->addAction("&Paste Add\tCtrl+V");
    paste->setEnabled(false);  // as the menu last opened: the letter still pastes
    auto* body = new QWidget;
    auto* list = new QListWidget(body);
    auto* grid = new QTableWidget(3, 3, body);
    auto* slider = new QSlider(body);
    library->setCentralWidget(body);
    rig.windows.Add("Lib_PRG", library).menuShort = [&rig](int key) { rig.menuShorts.push_back(std::string("Lib_PRG:") + char(key)); };

    std::map<QAction*, int> ran;
    // The lambda takes a by value, since the loop variable is gone by the time the action is
    // triggered.
    for (QAction* a : {saveAll, manager, flow, save, del, copy, paste})
        QObject::connect(a, &QAction::triggered, [&ran, a] { ++ran[a]; });
    frame.show();

    struct Case {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QAction* item;           // the item that runs, or null
        const char* menuShort;   // or the window's letter that is reached
    };
    // One key can end in three ways. An enabled item of the focused window's menu wins, as with
    // Ctrl+S in the library. Failing that, a main window item takes it, as with Ctrl+B from the
    // bank's slider. Ctrl+V, whose item is disabled, and Ctrl+O, which no menu shows, go to the
    // library's menuShort.
    const Case cases[] = {
        {list, Qt::Key_S, Qt::ControlModifier, save, nullptr},
        {grid, Qt::Key_S, Qt::ControlModifier, save, nullptr},
        {slider, Qt::Key_S, Qt::ControlModifier, save, nullptr},
        {grid, Qt::Key_Delete, Qt::ShiftModifier, del, nullptr},
        {slider, Qt::Key_V, Qt::ControlModifier, nullptr, "Lib_PRG:V"},
        {list, Qt::Key_O, Qt::ControlModifier, nullptr, "Lib_PRG:O"},
        {bankList, Qt::Key_F, Qt::ControlModifier, flow, nullptr},
        {bankSlider, Qt::Key_F, Qt::ControlModifier, flow, nullptr},
        {bankList, Qt::Key_S, Qt::ControlModifier, saveAll, nullptr},
        {bankSlider, Qt::Key_B, Qt::ControlModifier, manager, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus->metaObject()->className() + std::string(" in ") +
                     (c.focus->window() == library ? "the library " : "the main window ") +
                     QKeySequence(c.key | c.mods).toString().toStdString());
        QWidget* window = c.focus->window();
        window->show();
        window->activateWindow();
        // The library is a window of its own, so the active window changes between cases and must
        // be settled before the focus is set and the key is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        c.focus->setFocus();
        ran.clear();
        rig.menuShorts.clear();
        QTest::keyClick(c.focus, c.key, c.mods);
        if (c.item) {
            // Comparing the whole map shows at once that the item ran, that it ran once, and that
            // no other item did.
            EXPECT_EQ(ran, (std::map<QAction*, int>{{c.item, 1}}));
        } else {
            EXPECT_TRUE(ran.empty());
        }
        EXPECT_EQ(rig.menuShorts, c.menuShort ? std::vector<std::string>{c.menuShort} : std::vector<std::string>{});
        EXPECT_TRUE(rig.piano.down.empty());
    }

    // A window whose menus name keys only as labels keeps its letters.
    library->setProperty(MenuKeysAreLabelsProperty, true);
    list->setFocus();
    ran.clear();
    rig.menuShorts.clear();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(rig.menuShorts, std::vector<std::string>{"Lib_PRG:C"});
}

TEST(Shortcuts, EscClosesToolWindowsButNotTheBankWindows) {
    ShortcutRig rig;
    for (const char* n : {"Lib_PRG", "BANKS_Prg", "FXWindows1", "unregistered"}) rig.owned[n]->show();
    for (const char* n : {"Lib_PRG", "BANKS_Prg", "FXWindows1", "unregistered"}) rig.press(n, Qt::Key_Escape);
    // Lib_PRG and FXWindows1 are registered and close. BANKS_Prg is registered too but stays, and
    // a window the registry does not know is left alone.
    EXPECT_FALSE(rig.visible("Lib_PRG"));
    EXPECT_FALSE(rig.visible("FXWindows1"));
    EXPECT_TRUE(rig.visible("BANKS_Prg"));
    EXPECT_TRUE(rig.visible("unregistered"));
    EXPECT_TRUE(rig.piano.down.empty());
}

// Esc in a dialog a tool window owns closes the dialog only: the window, whose
// close may delete it, stays while its dialog runs.
TEST(Shortcuts, EscInADialogOfAToolWindowLeavesTheWindow) {
    ShortcutRig rig;
    QWidget* window = rig.owned["Lib_PRG"].get();
    window->show();
    // The dialog lives on the stack with the window as its parent. Declared after the rig, it is
    // destroyed first; were the window deleted while it still existed, Qt would try to delete the
    // dialog as its child.
    QDialog dialog(window);
    auto* field = new QWidget(&dialog);
    field->setFocusPolicy(Qt::StrongFocus);
    dialog.show();
    field->setFocus();
    // The plain field ignores Esc, so it travels on to the dialog, and QDialog closes itself on
    // that key.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(dialog.isVisible());
}

TEST(Shortcuts, KeyCodesOfQtKeys) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code;
    };
    // The code stands for the key and not for the character: comma and < share 188, semicolon and
    // colon share 186. The keypad modifier alone tells the two zeros apart, 48 and 96. A key with
    // no code, such as the accented letter, gives 0.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 65},        {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},        {Qt::Key_0, Qt::KeypadModifier, 96},
        {Qt::Key_9, Qt::KeypadModifier, 105},   {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Plus, Qt::KeypadModifier, 107}, {Qt::Key_Minus, Qt::KeypadModifier, 109},
        {Qt::Key_Period, Qt::KeypadModifier, 110}, {Qt::Key_Slash, Qt::KeypadModifier, 111},
        {Qt::Key_F1, Qt::NoModifier, 112},      {Qt::Key_F10, Qt::NoModifier, 121},
        {Qt::Key_Space, Qt::NoModifier, 32},    {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_Comma, Qt::NoModifier, 188},   {Qt::Key_Less, Qt::ShiftModifier, 188},
        {Qt::Key_Period, Qt::NoModifier, 190},  {Qt::Key_Semicolon, Qt::NoModifier, 186},
        {Qt::Key_Colon, Qt::ShiftModifier, 186}, {Qt::Key_Slash, Qt::NoModifier, 191},
        {Qt::Key_Apostrophe, Qt::NoModifier, 222}, {Qt::Key_QuoteLeft, Qt::NoModifier, 192},
        {Qt::Key_Minus, Qt::NoModifier, 189},   {Qt::Key_Plus, Qt::ShiftModifier, 187},
        {Qt::Key_Delete, Qt::ControlModifier, 46}, {Qt::Key_Eacute, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(VirtualKeyCode(e), c.code) << QKeySequence(c.key).toString().toStdString();
    }
    // All three modifiers at once must give all three bits; the key itself plays no part.
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F6, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(ShiftState(e), ShiftBit | CtrlBit | AltBit);
}

TEST(Shortcuts, NoteKeyTableCoversSeventeenKeysFromOneBelowTheBase) {
    const auto& keys = PcNoteKeys();
    ASSERT_EQ(keys.size(), 17u);
    // Offsets run without a gap from -1 at index 0 to 15 at index 16, so X with offset 0 is the
    // second entry and the quote the last.
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].offset, static_cast<int>(i) - 1);
    EXPECT_EQ(PcNoteOffset('X'), 0);
    EXPECT_EQ(PcNoteOffset(VKey::Quote), 15);
    // -1 is a real offset, so callers must compare with NoNoteKey and not test for a negative
    // number.
    EXPECT_EQ(PcNoteOffset('Q'), NoNoteKey);
}

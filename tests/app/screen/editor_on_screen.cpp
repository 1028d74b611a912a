// The whole editor on a real X server (run by run_on_screen.sh under Xvfb at
// 1366x768 with a window manager): every registered window opened the way a
// user opens it, and checked where the editor put it on the screen; typing in a
// real file dialog; every shortcut key with a bank window active.

#include <gtest/gtest.h>

#include <QAction>
#include <QBackingStore>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>
#include <xcb/xcb.h>

#include "app/application.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "core/model.h"
#include "core/working_store.h"
#include "midi/loopback_midi.h"
#include "shell/main_window.h"
#include "widgets/message_boxes.h"
#include "shell/ui/bank_window.h"
#include "widgets/controls.h"
#include "global/ui/drum_kits_window.h"
#include "program/ui/tritonle_prg.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

QRect OnScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

std::string Text(const QString& s) { return s.toStdString(); }

// The editor, started once for the whole program as main() starts it, in a
// fresh data folder, on loopback ports whose every byte is kept.
class Editor {
public:
    Editor() {
        home = fs::temp_directory_path() / ("velmoray-screen-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        ::setenv("VELMORAY_HOME", home.c_str(), 1);
        const DataDirResult dataDir = ResolveDataDir(QCoreApplication::applicationFilePath().toLocal8Bit().constData());
        Application::Options o;
        o.DataDir = dataDir.dir;
        o.DataDirProblem = dataDir.problem;
        o.MakeMidi = [this](AppState& state, StatusSink& status) {
            auto loop = std::make_unique<LoopbackMidi>();
            out = loop.get();
            return std::make_unique<MidiRoad>(state, status, std::make_unique<LoopbackMidiIn>(),
                                              std::make_unique<LoopbackMidiIn>(KeyboardInTag), std::move(loop));
        };
        app = std::make_unique<Application>(std::move(o));
        app->Main();
        (void)QTest::qWaitFor([this] { return app->Window && app->Window->isVisible(); }, 10000);
        (void)QTest::qWaitForWindowExposed(app->Window.get());
        // Modal boxes that come up on their own are answered after a look at them.
        closer.setInterval(60);
        QObject::connect(&closer, &QTimer::timeout, [this] { CloseModal(); });
        closer.start();
    }
    ~Editor() {
        closer.stop();
        app.reset();
        fs::remove_all(home);
    }

    MainWindow& Main() { return *app->Window; }
    WindowRegistry& Windows() { return app->Window->Windows(); }

    // A modal box: looked at (OnModal) and closed, unless a test answers it itself.
    void CloseModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || holdModals) return;
        if (OnModal) OnModal(modal);
        seenModals.push_back(Text(modal->objectName()) + " \"" + Text(modal->windowTitle()) + "\"");
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
    }

    std::size_t NotesSent() const {
        std::size_t notes = 0;
        for (const Bytes& m : out->ShortSent())
            if (m.size() >= 1 && (m.at(1) & 0xF0) == 0x90) ++notes;
        return notes;
    }

    fs::path home;
    std::unique_ptr<Application> app;
    LoopbackMidi* out = nullptr;
    QTimer closer;
    bool holdModals = false;
    std::function<void(QWidget*)> OnModal;
    std::vector<std::string> seenModals;
};

Editor* editor = nullptr;

void Settle(int ms = 150) { QTest::qWait(ms); }

// Brings the main window to the front with the focus; false when the desktop
// would not give it.
bool ActivateMain() {
    MainWindow& main = editor->Main();
    for (int attempt = 0; attempt < 3; ++attempt) {
        main.raise();
        main.activateWindow();
        if (QTest::qWaitForWindowActive(&main, 1000)) return true;
    }
    return false;
}

// Presses a key where the keyboard focus is, as the X server would deliver it.
void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::activePopupWidget();
    if (!to) to = QApplication::focusWidget();
    if (!to) to = QApplication::activeWindow();
    if (!to) to = &editor->Main();
    QTest::keyClick(to, static_cast<Qt::Key>(key), modifiers);
}

// Where a top-level window stands on the X server: its inside, and its frame
// once the window manager has framed it (_NET_FRAME_EXTENTS).
struct XPlace {
    QRect inside;
    QRect frame;
    bool framed = false;
};

XPlace OnX(QWidget* w) {
    XPlace at;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->windowHandle()) return at;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t id = static_cast<xcb_window_t>(w->winId());
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_translate_coordinates_reply_t* pos = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    static const char extentsName[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof extentsName - 1, extentsName), nullptr);
    if (pos && size) at.inside = QRect(pos->dst_x, pos->dst_y, size->width, size->height);
    at.frame = at.inside;
    if (atom && atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        if (p && xcb_get_property_value_length(p) == 16) {
            const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(p));
            at.frame = at.inside.marginsAdded(QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])));
            at.framed = true;
        }
        free(p);
    }
    free(pos);
    free(size);
    free(atom);
    return at;
}

// What is wrong with a window where it stands on the screen (empty: nothing).
std::vector<std::string> ScreenProblems(const QString& name, QWidget* w) {
    std::vector<std::string> problems;
    const std::string at = Text(name) + ": ";
    if (!w) return {at + "not made"};
    MainWindow& main = editor->Main();
    const QRect screen = main.screen()->geometry();
    if (!w->isVisible()) return {at + "not visible"};
    const QSize minimum = w->minimumSizeHint();
    if (minimum.isValid() && (w->width() < minimum.width() || w->height() < minimum.height()))
        problems.push_back(at + "size " + std::to_string(w->width()) + "x" + std::to_string(w->height()) +
                           " below its minimum " + std::to_string(minimum.width()) + "x" +
                           std::to_string(minimum.height()));
    if (!w->isWindow()) {
        // A child of the main window's work area stays inside it.
        const QRect area = OnScreen(main.MDIArea->viewport());
        const QRect shown = w->parentWidget() && qobject_cast<QMdiSubWindow*>(w->parentWidget())
                                ? OnScreen(w->parentWidget())
                                : OnScreen(w);
        if (!area.contains(shown))
            problems.push_back(at + "outside the work area (" + std::to_string(shown.x()) + "," +
                               std::to_string(shown.y()) + " " + std::to_string(shown.width()) + "x" +
                               std::to_string(shown.height()) + ")");
        return problems;
    }
    // The desktop frames a window shortly after it shows.
    XPlace x = OnX(w);
    if (QTest::qWaitFor([&] { return (x = OnX(w)).framed; }, 3000)) QTest::qWait(30);
    x = OnX(w);
    const QRect frame = x.frame;
    const std::string where = " (" + std::to_string(frame.x()) + "," + std::to_string(frame.y()) + " " +
                              std::to_string(frame.width()) + "x" + std::to_string(frame.height()) + ")";
    if (!screen.contains(frame)) problems.push_back(at + "not inside the screen" + where);
    if (w != &main) {
        if (frame.intersects(OnScreen(main.menuBar()))) problems.push_back(at + "covers the main menu bar" + where);
        if (frame.intersects(OnScreen(main.Toolbar1))) problems.push_back(at + "covers the main tool bar" + where);
    }
    if ((w->windowFlags() & Qt::FramelessWindowHint) || !x.framed || frame.top() >= x.inside.top())
        problems.push_back(at + "has no title bar to move it by" + where);
    return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& l : lines) all += "\n  " + l;
    return all;
}

class OnScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X server (xcb platform)";
        if (!editor) editor = new Editor;
    }
};

// How a user opens each window; the rest open through the registry.
struct UserPath {
    const char* name;
    std::function<void()> open;
};

QAction* MenuItem(QMenu* menu, const QString& caption) {
    for (QAction* a : menu->actions())
        if (a->text() == caption) return a;
    return nullptr;
}

// Program Edit of a drum program, then EDIT KIT.
void EditKit() {
    editor->app->Program.OscMode = 2;
    editor->app->State.CurDrumKit = 0;
    auto* overview = editor->Windows().Get("BANKS_Prg")->findChild<TritonLE_Prg*>();
    ASSERT_NE(overview, nullptr);
    overview->PROGRAMMODE(2);
    if (overview->SSEdit->isVisible()) QTest::mouseClick(overview->SSEdit, Qt::LeftButton);
    else overview->SSEdit_Click();
    Settle(300);
}

std::vector<UserPath> UserPaths() {
    MainWindow& m = editor->Main();
    return {
        {"BANKS_Prg", [] { Press(Qt::Key_F3); }},
        {"BANKS_Cmb", [] { Press(Qt::Key_F4); }},
        {"Seq_Main", [&m] { m.Button("SEQmode")->trigger(); }},
        {"MIDI_IO", [] { Press(Qt::Key_F2); }},
        {"A_Cnt_Glb", [] { Press(Qt::Key_G, Qt::ControlModifier); }},
        {"CntCnt", [] { Press(Qt::Key_F6, Qt::ControlModifier); }},
        {"jsk", [] { Press(Qt::Key_F6, Qt::ShiftModifier); }},
        {"Cnt_PCG", [] { Press(Qt::Key_W, Qt::ControlModifier); }},
        {"Zod_Load", [] { Press(Qt::Key_B, Qt::ControlModifier); }},
        {"PatchView", [&m] { MenuItem(m.FileMenu, "P&atch Viewer")->trigger(); }},
        // The program editor's drum-kit edit button (EDIT KIT) of a drum program.
        {"BANKS_Drm", [] { EditKit(); }},
        // A click on a key's sample opens the drum sample picker.
        {"A_Drm_Voice",
         [] {
             EditKit();
             auto* kits = qobject_cast<BANKS_Drm*>(editor->Windows().Get("BANKS_Drm"));
             if (auto* sample = kits->findChild<ClickLabel*>("DrmP_1"); sample && sample->isEnabled())
                 QTest::mouseClick(sample, Qt::LeftButton);
         }},
    };
}

void CloseAfterLook(const QString& name, QWidget* w) {
    if (!w || name == "Qmain" || name == "BANKS_Prg" || name == "BANKS_Cmb") return;
    if (w->isVisible()) w->close();
    if (w && w->isVisible()) w->hide();
    Settle(50);
}

}  // namespace

// A slot clicked with the mouse stays the current sound when a mode key hides
// its window and brings it back: the instrument hears the two mode changes
// only, and the list still highlights the slot. First of the tests, while the
// lists hold no row the editor has not chosen.
TEST_F(OnScreenTest, AModeKeyAfterASlotClickKeepsTheSlot) {
    struct Case {
        const char* window;
        int bank, slot;
        Qt::Key leave, back;
        int leaveMode, backMode;
    };
    const Case cases[] = {
        {"BANKS_Prg", 0, 3, Qt::Key_F4, Qt::Key_F3, ModeCombi, ModeProgram},
        {"BANKS_Cmb", 0, 5, Qt::Key_F3, Qt::Key_F4, ModeProgram, ModeCombi},
    };
    const auto modeChange = [](int mode) {
        return Bytes{0xF0, 0x42, 0x30, 0x5D, 0x4E, static_cast<std::uint8_t>(mode), 0xF7};
    };
    // The MIDI Setup window of the first start is closed first: the clicks go to the main window.
    if (const RegisteredWindow* setup = editor->Windows().Find("MIDI_IO"); setup && setup->widget)
        setup->widget->close();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        ASSERT_TRUE(ActivateMain());
        Press(c.back);
        Settle();
        ASSERT_TRUE(ActivateMain());
        auto* w = qobject_cast<BankWindow*>(editor->Windows().Get(c.window));
        ASSERT_TRUE(w && w->isVisible());
        QTableWidget* list = w->PrGrid.at(static_cast<std::size_t>(c.bank));
        list->scrollToItem(list->item(c.slot, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(c.slot, 1)).center());
        Settle();
        const bool program = std::string(c.window) == "BANKS_Prg";
        const AppState& s = editor->app->State;
        const auto current = [&] { return program ? std::pair{s.CurPrgBank, s.CurPrgNo} : std::pair{s.CurCmbBank, s.CurCmbNo}; };
        ASSERT_EQ(current(), std::pair(c.bank, c.slot));
        ASSERT_EQ(QApplication::focusWidget(), list)
            << "focus in " << (QApplication::focusWidget() ? Text(QApplication::focusWidget()->objectName()) + " " +
                                                                 QApplication::focusWidget()->metaObject()->className()
                                                           : std::string("nothing"));
        const std::size_t mark = editor->out->Sent.size();
        Press(c.leave);
        Settle();
        Press(c.back);
        Settle();
        const std::vector<Bytes> heard(editor->out->Sent.begin() + static_cast<std::ptrdiff_t>(mark), editor->out->Sent.end());
        EXPECT_EQ(heard, (std::vector<Bytes>{modeChange(c.leaveMode), modeChange(c.backMode)}));
        EXPECT_EQ(current(), std::pair(c.bank, c.slot));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(list->currentRow(), c.slot);
        EXPECT_EQ(Text(w->CurSndN->text()), Text(list->item(c.slot, 0)->text()));
        if (const QString folder = qEnvironmentVariable("VELMORAY_SCREEN_GRABS"); !folder.isEmpty())
            editor->Main().screen()->grabWindow(0).save(folder + "/mode_key_after_click_" + c.window + ".png");
    }
}

TEST_F(OnScreenTest, EveryRegisteredWindowIsUsableWhereTheEditorPutsIt) {
    WindowRegistry& windows = editor->Windows();
    std::vector<std::string> problems;
    std::set<QString> done;
    ActivateMain();
    if (qEnvironmentVariableIsSet("SCREEN_DEBUG")) {
        MainWindow& m = editor->Main();
        const auto r = [](QRect q) { return std::to_string(q.x()) + "," + std::to_string(q.y()) + " " + std::to_string(q.width()) + "x" + std::to_string(q.height()); };
        std::printf("main frame %s inner %s menu %s tool %s centre %s\n", r(m.frameGeometry()).c_str(), r(m.geometry()).c_str(),
                    r(OnScreen(m.menuBar())).c_str(), r(OnScreen(m.Toolbar1)).c_str(), r(OnScreen(m.centralWidget())).c_str());
    }
    Press(Qt::Key_F3);  // Program mode, as the editor starts
    Settle();
    const auto look = [&](const QString& name) {
        Settle();
        QWidget* w = windows.Find(name) ? windows.Find(name)->widget.data() : nullptr;
        if (w && w->isWindow()) (void)QTest::qWaitForWindowExposed(w, 2000);
        const std::vector<std::string> found = ScreenProblems(name, w);
        problems.insert(problems.end(), found.begin(), found.end());
        // A box the window brought up (the kit request) is looked at too.
        if (name == "BANKS_Drm")
            if (QWidget* box = windows.Find("RPQ") ? windows.Find("RPQ")->widget.data() : nullptr; box && box->isVisible()) {
                const auto boxProblems = ScreenProblems("RPQ", box);
                problems.insert(problems.end(), boxProblems.begin(), boxProblems.end());
                if (box->windowTitle() != ProgramTitle) problems.push_back("RPQ: caption \"" + Text(box->windowTitle()) + "\"");
                done.insert("RPQ");
            }
        CloseAfterLook(name, w);
        ActivateMain();
        done.insert(name);
    };
    // The windows that belong to a drum program or to the MOSS bank are looked at there.
    editor->app->Program.OscMode = 2;
    editor->app->State.CurDrumKit = 0;
    for (const UserPath& path : UserPaths()) {
        if (!windows.Find(path.name)) continue;
        path.open();
        look(path.name);
    }
    editor->app->Program.OscMode = 0;
    Press(Qt::Key_F3);
    Settle();
    for (const QString& name : windows.Names()) {
        if (done.count(name)) continue;
        editor->app->State.CurPrgBank = name.contains("MOSS") ? 5 : 0;
        if (!windows.ShowForMode(name, editor->app->State.CurrentMode)) continue;
        look(name);
    }
    editor->app->State.CurPrgBank = 0;
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    // Boxes that came up on their own are ordinary dialogs with the program's caption.
    for (const std::string& box : editor->seenModals) EXPECT_NE(box.find(ProgramTitle), std::string::npos) << box;
}

// A window that only hides when closed gives its pixels back while hidden and,
// opened again the same way, is whole, placed and painted anew.
TEST_F(OnScreenTest, AWindowClosedAndOpenedAgainIsPaintedAnewWhereTheEditorPutsIt) {
    WindowRegistry& windows = editor->Windows();
    std::vector<std::string> problems;
    ActivateMain();
    Press(Qt::Key_F3);
    Settle();
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"A_Cnt_Glb", [] { Press(Qt::Key_G, Qt::ControlModifier); }},
        {"Zod_Load", [] { Press(Qt::Key_B, Qt::ControlModifier); }},
        {"Cnt_PCG", [] { Press(Qt::Key_W, Qt::ControlModifier); }},
    };
    for (const auto& [name, open] : paths) {
        if (!windows.Find(name)) continue;
        for (int round = 0; round < 2; ++round) {
            const std::string at = std::string(name) + " (opening " + std::to_string(round + 1) + "): ";
            open();
            Settle();
            QWidget* w = windows.Find(name)->widget.data();
            if (!w || !QTest::qWaitForWindowExposed(w, 2000)) {
                problems.push_back(at + "not shown");
                break;
            }
            Settle(100);
            const std::vector<std::string> found = ScreenProblems(name, w);
            problems.insert(problems.end(), found.begin(), found.end());
            // Painted: the window's area on the screen holds more than its background.
            const QImage shot = w->screen()->grabWindow(0, w->x(), w->y(), w->width(), w->height()).toImage();
            std::set<QRgb> colours;
            for (int y = 0; y < shot.height() && colours.size() < 3; y += 7)
                for (int x = 0; x < shot.width() && colours.size() < 3; x += 7) colours.insert(shot.pixel(x, y));
            if (colours.size() < 3) problems.push_back(at + "not painted");
            w->close();
            Settle(100);
            if (w->isVisible()) problems.push_back(at + "still shown after its close");
            else if (w->backingStore()) problems.push_back(at + "keeps its backing store while hidden");
            ActivateMain();
        }
    }
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(OnScreenTest, MessageBoxesAreFramedDialogsWithTheCaptionOverTheWindowThatAsked) {
    ActivateMain();
    QWidget* pcg = editor->Windows().Get("Cnt_PCG");
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([pcg] { return QApplication::activeWindow() == pcg; }, 2000));
    std::vector<std::string> problems;
    QWidget* parentSeen = nullptr;
    editor->OnModal = [&](QWidget* box) {
        const auto found = ScreenProblems("the message box", box);
        problems.insert(problems.end(), found.begin(), found.end());
        if (box->windowTitle() != ProgramTitle) problems.push_back("the message box: caption \"" + Text(box->windowTitle()) + "\"");
        parentSeen = box->parentWidget();
    };
    editor->app->ShowMessage("Something to read.");
    editor->OnModal = nullptr;
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    EXPECT_EQ(parentSeen, pcg);
    // The window that asked has the focus again.
    EXPECT_TRUE(QTest::qWaitFor([pcg] { return QApplication::activeWindow() == pcg; }, 2000));
    pcg->close();
}

TEST_F(OnScreenTest, PcgManagerStaysInFrontAfterItsFileDialogAndQuestion) {
    ActivateMain();
    QWidget* pcg = editor->Windows().Get("Cnt_PCG");
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([pcg] { return QApplication::activeWindow() == pcg; }, 2000));
    QWidget* dialogParent = nullptr;
    editor->OnModal = [&](QWidget* box) { dialogParent = box->parentWidget(); };
    // The open dialog of its File menu, cancelled.
    qobject_cast<Cnt_PCG*>(pcg)->OpenPCG();
    EXPECT_EQ(dialogParent, pcg);
    EXPECT_TRUE(QTest::qWaitFor([pcg] { return QApplication::activeWindow() == pcg; }, 2000))
        << "after the file dialog the active window is "
        << (QApplication::activeWindow() ? Text(QApplication::activeWindow()->objectName()) : "none");
    // A question asked for it (its links name the main window as the owner).
    dialogParent = nullptr;
    AskConfirm("Replace it?", true, false, &editor->Main());
    EXPECT_EQ(dialogParent, pcg);
    EXPECT_TRUE(QTest::qWaitFor([pcg] { return QApplication::activeWindow() == pcg; }, 2000));
    editor->OnModal = nullptr;
    pcg->close();
}

TEST_F(OnScreenTest, ANameTypedIntoTheFileDialogArrivesWholeWithItsCompleterShowing) {
    ActivateMain();
    const fs::path folder = editor->home / "songs";
    fs::create_directories(folder);
    for (const char* name : {"tourcombi.k_c", "tourbus.k_c"}) std::ofstream(folder / name) << "x";
    editor->app->LastFolder = folder;
    const std::size_t notesBefore = editor->NotesSent();
    bool completerShown = false;
    editor->holdModals = true;
    QTimer::singleShot(300, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* box = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!box) return;
        box->setFocus();
        box->clear();
        for (const QChar c : QString("tourcombi.k_c")) {
            Press(c.unicode() >= 'a' && c.unicode() <= 'z' ? Qt::Key_A + (c.unicode() - 'a') : c.unicode());
            QTest::qWait(30);
            if (box->completer() && box->completer()->popup() && box->completer()->popup()->isVisible())
                completerShown = true;
        }
        if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
        QTest::qWait(30);
        if (box->text() != "tourcombi.k_c") {
            ADD_FAILURE() << "the name box holds \"" << Text(box->text()) << "\"";
            dialog->reject();
            return;
        }
        QTest::keyClick(box, Qt::Key_Return);
    });
    std::string name;
    const bool chosen = editor->app->Dialog->ShowFileDialog(3, name, "open");
    editor->holdModals = false;
    EXPECT_TRUE(completerShown) << "the completer list never showed";
    EXPECT_TRUE(chosen);
    EXPECT_EQ(fs::path(name).filename(), "tourcombi.k_c");
    EXPECT_EQ(editor->NotesSent(), notesBefore) << "a note went out while typing";
}

TEST_F(OnScreenTest, EachShortcutKeyRunsOneItemWithABankWindowActive) {
    ActivateMain();
    Press(Qt::Key_F3);
    Settle();
    auto* bank = qobject_cast<BankWindow*>(editor->Windows().Get("BANKS_Prg"));
    ASSERT_TRUE(bank && bank->isVisible());
    // Every item that runs, through its menu item or the shortcut dispatcher.
    int ran = 0;
    std::vector<QMetaObject::Connection> counting;
    std::vector<QKeySequence> keys;
    for (QAction* a : editor->Main().findChildren<QAction*>()) {
        counting.push_back(QObject::connect(a, &QAction::triggered, [&ran] { ++ran; }));
        for (const QKeySequence& k : a->shortcuts())
            if (!k.isEmpty() && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    }
    for (const QString& name : editor->Windows().Names()) {
        RegisteredWindow* entry = editor->Windows().Find(name);
        if (!entry->menuShort) continue;
        entry->menuShort = [inner = entry->menuShort, &ran](int key) {
            ++ran;
            inner(key);
        };
    }
    MainWindowLinks links = editor->Main().links();
    for (auto* hook : {&links.Actions.TakeSnapshot, &links.Actions.ShowSnapshots})
        *hook = [inner = *hook, &ran] {
            ++ran;
            if (inner) inner();
        };
    editor->Main().SetLinks(links);
    int ambiguous = 0;
    static int* ambiguousCount = nullptr;
    ambiguousCount = &ambiguous;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        if (text.contains("Ambiguous shortcut")) ++*ambiguousCount;
    });
    std::vector<std::string> problems;
    for (const QKeySequence& k : keys) {
        if (k == QKeySequence(Qt::CTRL | Qt::Key_Q)) continue;  // ends the run
        if (!ActivateMain()) problems.push_back(Text(k.toString()) + ": the main window could not be activated");
        bank->PrGrid.at(0)->setFocus();
        Settle(40);
        ran = 0;
        ambiguous = 0;
        const QKeyCombination combination = k[0];
        Press(combination.key(), combination.keyboardModifiers());
        Settle(80);
        if (ran != 1 || ambiguous)
            problems.push_back(Text(k.toString()) + ": " + std::to_string(ran) + " items ran" +
                               (ambiguous ? ", Qt found the key ambiguous" : "") + " (focus in " +
                               (QApplication::focusWidget() ? Text(QApplication::focusWidget()->objectName()) + " of " +
                                                                  Text(QApplication::focusWidget()->window()->objectName())
                                                            : std::string("nothing")) +
                               ")");
        // Whatever the key opened is closed again.
        for (const QString& name : editor->Windows().Names())
            if (name != "Qmain" && name != "BANKS_Prg" && name != "BANKS_Cmb")
                if (RegisteredWindow* e = editor->Windows().Find(name); e->widget && e->widget->isVisible()) e->widget->close();
        Settle(40);
        if (!bank->isVisible()) Press(Qt::Key_F3);
    }
    qInstallMessageHandler(previous);
    for (const auto& c : counting) QObject::disconnect(c);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(OnScreenTest, LeavingTheDrumKitsWithEscShowsTheProgramAgain) {
    ActivateMain();
    Press(Qt::Key_F3);
    Settle();
    WindowRegistry& windows = editor->Windows();
    EditKit();
    QWidget* kits = windows.Find("BANKS_Drm")->widget;
    QWidget* programs = windows.Get("BANKS_Prg");
    ASSERT_TRUE(kits && kits->isVisible());
    EXPECT_FALSE(programs->isVisible());
    kits->setFocus();
    auto* grid = kits->findChild<QTableWidget*>("RKGrid");
    if (grid) grid->setFocus();
    Press(Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(kits->isVisible());
    EXPECT_TRUE(programs->isVisible()) << "the work area is empty after Esc";
}

// Whole-screen grabs of the drum-kit and song windows, each opened the user's
// way, for a person to look at: only when VELMORAY_SCREEN_GRABS names a folder.
TEST_F(OnScreenTest, WholeScreenGrabsForLookingAt) {
    const QString folder = qEnvironmentVariable("VELMORAY_SCREEN_GRABS");
    if (folder.isEmpty()) GTEST_SKIP() << "VELMORAY_SCREEN_GRABS names no folder";
    WindowRegistry& windows = editor->Windows();
    const auto grab = [&](const char* file) {
        Settle(400);
        EXPECT_TRUE(editor->Main().screen()->grabWindow(0).save(folder + "/" + file + ".png")) << file;
    };
    ActivateMain();
    Press(Qt::Key_F3);
    EditKit();
    grab("drum_kits");
    auto* kits = qobject_cast<BANKS_Drm*>(windows.Get("BANKS_Drm"));
    if (auto* sample = kits->findChild<ClickLabel*>("DrmP_1")) QTest::mouseClick(sample, Qt::LeftButton);
    grab("drum_sample_picker");
    windows.Get("A_Drm_Voice")->close();
    QTest::mouseClick(kits->mnpFile[1], Qt::LeftButton);  // Library
    grab("drum_sound_library");
    windows.Get("PhanDrm")->close();
    windows.ShowRestored("CubDrmMap");  // the picker's "Cubase Drum Map Editor"
    grab("cubase_drum_map_editor");
    windows.Get("CubDrmMap")->close();
    kits->close();
    editor->app->Program.OscMode = 0;
    ActivateMain();
    Press(Qt::Key_F5);
    grab("song_setup");
    ActivateMain();
    Press(Qt::Key_F3);
    Press(Qt::Key_F6, Qt::ControlModifier);
    grab("karma_continuous_controls");
    windows.Get("CntCnt")->close();
    // The Bank Manager closed (its pixels given back) and opened again.
    ActivateMain();
    Press(Qt::Key_B, Qt::ControlModifier);
    Settle();
    windows.Get("Zod_Load")->close();
    ActivateMain();
    Press(Qt::Key_B, Qt::ControlModifier);
    grab("bank_manager_opened_again");
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const int rc = RUN_ALL_TESTS();
    delete editor;
    editor = nullptr;
    return rc;
}

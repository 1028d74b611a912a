// The whole editor on a real X server (run by run_on_screen.sh under Xvfb at
// 1366x768 with a window manager): every registered window opened the way a
// user opens it, and checked where the editor put it on the screen; typing in a
// real file dialog; every shortcut key with a bank window active.

#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QAction>
#include <QBackingStore>
#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <algorithm>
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
#include "widgets/shortcuts.h"
#include "global/ui/drum_kits_window.h"
#include "library/ui/library_window.h"
#include "program/ui/snap.h"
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
        if (frame.intersects(OnScreen(main.SSPanel1))) problems.push_back(at + "covers the main status line" + where);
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

// The cells of the window's grids and lists whose text the view cuts short
// although the cell lies wholly in sight (a cell at the edge of a view that
// scrolls is no cut). A cell is cut when its text needs more room than it has.
std::vector<std::string> CutCells(const QString& name, QWidget* w) {
    std::vector<std::string> cut;
    if (!w || !w->isVisible()) return cut;
    for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
        if (!view->isVisible() || !view->model() || !view->itemDelegate()) continue;
        const QRect sight = view->viewport()->rect();
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row)
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QString text = index.data(Qt::DisplayRole).toString();
                const QRect cell = view->visualRect(index);
                if (text.trimmed().isEmpty() || !cell.isValid() || !sight.contains(cell)) continue;
                QStyleOptionViewItem option;
                option.initFrom(view);
                option.widget = view;
                option.font = view->font();
                option.fontMetrics = QFontMetrics(option.font);
                option.rect = cell;
                const int needed = view->itemDelegate()->sizeHint(option, index).width();
                if (needed > cell.width() && cut.size() < 5)
                    cut.push_back(Text(name) + ": \"" + Text(text) + "\" cut in " + Text(view->objectName()) + " (" +
                                  std::to_string(needed) + " wanted, " + std::to_string(cell.width()) + " given)");
            }
    }
    return cut;
}

// The top-level windows on the X server, from the bottom of the stack to the
// top: the window manager's frames, children of the root.
std::vector<xcb_window_t> Stacking() {
    std::vector<xcb_window_t> order;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return order;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr)) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        order.assign(children, children + xcb_query_tree_children_length(tree));
        free(tree);
    }
    return order;
}

// Where a window's frame stands in the stack (higher is nearer the front); -1
// when it is not on the screen.
int StackPlace(QWidget* w) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !w->windowHandle() || !w->isVisible()) return -1;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_window_t at = static_cast<xcb_window_t>(w->winId());
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr);
        if (!tree) return -1;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE) break;
        at = parent;
    }
    const std::vector<xcb_window_t> order = Stacking();
    const auto it = std::find(order.begin(), order.end(), at);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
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
    auto* programs = qobject_cast<BankWindow*>(editor->Windows().Get("BANKS_Prg"));
    ASSERT_NE(programs, nullptr);
    if (!programs->Overview()) {  // the editor panels come with the first edit view
        programs->Me_show(ModeProgram);
        QTest::mouseClick(programs->SEdit, Qt::LeftButton);
        Settle();
    }
    auto* overview = programs->findChild<TritonLE_Prg*>();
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

// F3 opens the Program bank window, and each of its lists paints once: none
// is asked to paint again a moment after the window is on the screen. The first
// test, so that the window is made here.
TEST_F(OnScreenTest, TheProgramBankWindowPaintsEachListOnceWhenFirstOpened) {
    ASSERT_EQ(editor->Windows().Find("BANKS_Prg")->widget.data(), nullptr) << "an earlier test made the window";
    // The first run's Setup window closed: raising the main window would hand it the focus.
    ActivateMain();
    Settle();
    editor->Windows().HideIfOpen("MIDI_IO");
    ASSERT_TRUE(ActivateMain());
    Settle();
    struct ListPaints : QObject {
        std::map<QString, int> paints;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->isWidgetType()) {
                auto* list = qobject_cast<QTableWidget*>(static_cast<QWidget*>(watched)->parentWidget());
                if (list && list->viewport() == watched && list->objectName().startsWith("PrGrid_"))
                    ++paints[list->objectName()];
            }
            return false;
        }
    } count;
    qApp->installEventFilter(&count);
    Press(Qt::Key_F3);
    Settle(500);
    qApp->removeEventFilter(&count);
    auto* programs = qobject_cast<BankWindow*>(editor->Windows().Find("BANKS_Prg")->widget.data());
    ASSERT_NE(programs, nullptr);
    ASSERT_TRUE(programs->isVisible());
    for (QTableWidget* list : programs->PrGrid) {
        if (!list->isVisible()) continue;
        EXPECT_EQ(count.paints[list->objectName()], 1) << Text(list->objectName());
    }
}

// A slot clicked with the mouse stays the current sound when a mode key hides
// its window and brings it back: the instrument hears the two mode changes
// only, and the list still highlights the slot. Second of the tests (the
// first only opens the window), while the lists hold no row the editor has not chosen.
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
    // The instrument asked nothing any more: what the editor asked (a start
    // sequence, sent again while nothing answers; a slot's request) has ended.
    QuestionLedger& asked = editor->app->State.Questions;
    const auto quiet = [&] {
        const bool ended = QTest::qWaitFor(
            [&] {
                return !asked.Pending(asked.LastAsked()) && !asked.Out(AnswerKind::ProgramDump) &&
                       !asked.Out(AnswerKind::CombiDump) && !asked.Out(AnswerKind::LoadReply);
            },
            30000);
        Settle();
        return ended;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Both kinds' slots are known to the instrument (the first entry into
        // a kind's modes since a start sequence puts it on the header's slot).
        ASSERT_TRUE(quiet());
        ASSERT_TRUE(ActivateMain());
        Press(c.leave);
        Settle();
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
        // Nothing the editor asked is still out or waiting to go (the slot's
        // request, one left from before): only the keys send now.
        ASSERT_TRUE(quiet());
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
        // The windows laid out as grids and columns show every text whole, their
        // headings over their columns.
        if (QStringList{"BANKS_Drm", "Cmb_Mix", "Krm_Mod", "PatchView", "Seq_Main"}.contains(name)) {
            const std::vector<std::string> cut = CutCells(name, w);
            problems.insert(problems.end(), cut.begin(), cut.end());
        }
        // The mixer opens with its bus drawing in sight, down to the last individual output's caption.
        if (name == "Cmb_Mix") {
            const auto* last = w->findChild<QLabel*>("LabTop");
            const QPoint end = last ? last->mapTo(w, last->rect().bottomLeft()) : QPoint(0, w->height());
            if (!w->rect().contains(end) || w->mapToGlobal(end).y() > w->screen()->availableGeometry().bottom())
                problems.push_back("Cmb_Mix: the bus drawing ends at " + std::to_string(end.y()) + " in a window " +
                                   std::to_string(w->height()) + " pixels high");
        }
        if (name == "Seq_Main") {
            for (const char* column : {"InsVol", "InsPan", "InsSC", "InsSD", "InsAT", "InsRT", "InsBT"}) {
                const auto* heading = w->findChild<QLabel*>(QString("Head_") + column);
                const auto* cell = w->findChild<QWidget*>(QString(column) + "_0");
                if (!heading || !cell) {
                    problems.push_back("Seq_Main: no heading or cell of " + std::string(column));
                    continue;
                }
                const int middle = heading->mapTo(w, heading->rect().center()).x();
                const int cellMiddle = cell->mapTo(w, cell->rect().center()).x();
                if (std::abs(middle - cellMiddle) > cell->width() / 4)
                    problems.push_back("Seq_Main: the heading \"" + Text(heading->text()) + "\" stands " +
                                       std::to_string(middle - cellMiddle) + " pixels off its column");
            }
        }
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

// The windows the main window owns stay in front of it whatever brings the main
// window forward: a click on it, a message box it owns, or the end of their own
// dialogs (Patch View's "Create Cubase Script": a note, the save dialog, then
// the message naming the file written).
TEST_F(OnScreenTest, OwnedWindowsStayInFrontOfTheMainWindow) {
    MainWindow& main = editor->Main();
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"PatchView", [&main] { MenuItem(main.FileMenu, "P&atch Viewer")->trigger(); }},
        {"Cnt_PCG", [] { Press(Qt::Key_W, Qt::ControlModifier); }},
    };
    // Each opened twice: the window manager is told of the owner at every show.
    for (int round = 1; round <= 2; ++round)
        for (const auto& [name, open] : paths) {
            SCOPED_TRACE(std::string(name) + ", opening " + std::to_string(round));
            ActivateMain();
            open();
            QWidget* w = editor->Windows().Get(name);
            ASSERT_TRUE(w && QTest::qWaitForWindowExposed(w, 2000));
            Settle(300);
            ASSERT_TRUE(ActivateMain());
            Settle(300);
            EXPECT_GT(StackPlace(w), StackPlace(&main)) << "behind the main window after a click on it";
            editor->app->ShowMessage("Something to read.");
            Settle(300);
            EXPECT_GT(StackPlace(w), StackPlace(&main)) << "behind the main window after its message box";
            if (round == 1) w->close();
            Settle();
        }
    auto* view = editor->Windows().Get("PatchView");
    auto* create = view->findChild<QPushButton*>("Command1");
    ASSERT_NE(create, nullptr);
    view->activateWindow();
    (void)QTest::qWaitForWindowActive(view, 2000);
    const QString script = QString::fromStdString((editor->home / "stack_test_script.txt").string());
    editor->holdModals = true;
    QTimer answer;
    answer.setInterval(80);
    QObject::connect(&answer, &QTimer::timeout, [&script] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            // The path typed into the name box, then Return, as a user answers it.
            if (auto* box = files->findChild<QLineEdit*>("fileNameEdit"); box && box->isVisible()) {
                box->setText(script);
                QTest::keyClick(box, Qt::Key_Return);
            }
        } else if (auto* box = qobject_cast<QDialog*>(modal)) {
            box->accept();
        }
    });
    answer.start();
    QTest::mouseClick(create, Qt::LeftButton);
    Settle(400);
    answer.stop();
    editor->holdModals = false;
    EXPECT_TRUE(fs::exists(script.toStdString())) << "the script was not written";
    EXPECT_TRUE(view->isVisible());
    EXPECT_GT(StackPlace(view), StackPlace(&main)) << "Patch View went behind the main window";
    view->close();
    editor->Windows().Get("Cnt_PCG")->close();
    Settle();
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

namespace {

// The keys a menu item shows: its shortcuts, and the key named after a tab in
// its caption (the tool windows' popup menus name theirs so).
std::vector<QKeySequence> ShownKeys(const QAction* a) {
    std::vector<QKeySequence> keys;
    for (const QKeySequence& k : a->shortcuts())
        if (!k.isEmpty()) keys.push_back(k);
    const qsizetype tab = a->text().lastIndexOf(QChar('\t'));
    if (tab >= 0) {
        const QKeySequence k = QKeySequence::fromString(a->text().mid(tab + 1).trimmed(), QKeySequence::PortableText);
        if (!k.isEmpty()) keys.push_back(k);
    }
    return keys;
}

// The name of the registered window an item belongs to.
QString WindowOf(QAction* a) {
    for (QObject* o = a->parent(); o; o = o->parent())
        if (auto* w = qobject_cast<QWidget*>(o))
            if (RegisteredWindow* e = editor->Windows().FindHolding(w)) return e->name;
    return "?";
}

// Opens a registered window as the sweep of windows opens it; a bank window in
// its bank view or its edit view.
QWidget* OpenForKeys(const QString& name, bool editView = false) {
    WindowRegistry& windows = editor->Windows();
    if (name == "BANKS_Prg" || name == "BANKS_Cmb") {
        ActivateMain();
        Press(name == "BANKS_Prg" ? Qt::Key_F3 : Qt::Key_F4);
        Settle(100);
        auto* bank = qobject_cast<BankWindow*>(windows.Get(name));
        if (bank && (bank->SEdit->text() == "EDIT") == editView) QTest::mouseClick(bank->SEdit, Qt::LeftButton);
    } else {
        editor->app->State.CurPrgBank = name.contains("MOSS") ? 5 : 0;
        (void)windows.ShowForMode(name, editor->app->State.CurrentMode);
        editor->app->State.CurPrgBank = 0;
    }
    Settle(100);
    RegisteredWindow* entry = windows.Find(name);
    QWidget* w = entry ? entry->widget.data() : nullptr;
    return w && w->isVisible() ? w : nullptr;
}

}  // namespace

// Every key a menu shows runs that menu's item from anywhere in its window: in
// each window that shows keys in its menus, with the focus in a list, a grid
// and a slider in turn, each key runs exactly one item, the window's own (a
// bank window also runs the main window's, whose work area holds it).
TEST_F(OnScreenTest, EveryKeyAMenuShowsRunsOneItemOfItsWindowWhereverTheFocusIs) {
    WindowRegistry& windows = editor->Windows();
    MainWindow& main = editor->Main();
    ActivateMain();
    Press(Qt::Key_F3);
    Settle();

    // What ran: items by their window and caption, a window's letters, the piano's F7 and F8.
    std::vector<std::string> ran;
    std::vector<QMetaObject::Connection> counting;
    const auto countNewItems = [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QAction* a : top->findChildren<QAction*>()) {
                if (a->property("sweepCounted").toBool()) continue;
                a->setProperty("sweepCounted", true);
                counting.push_back(QObject::connect(a, &QAction::triggered, [&ran, a] {
                    ran.push_back(Text(WindowOf(a)) + " item \"" + Text(a->text()) + "\"");
                }));
            }
    };
    std::map<QString, std::function<void(int)>> letters;
    for (const QString& name : windows.Names()) {
        RegisteredWindow* entry = windows.Find(name);
        if (!entry->menuShort) continue;
        letters[name] = entry->menuShort;
        entry->menuShort = [inner = entry->menuShort, &ran, name](int key) {
            ran.push_back(Text(name) + " letters");
            inner(key);
        };
    }
    const MainWindowLinks before = main.links();
    MainWindowLinks links = before;
    for (auto* hook : {&links.Actions.TakeSnapshot, &links.Actions.ShowSnapshots})
        *hook = [inner = *hook, &ran] {
            ran.push_back("piano F7/F8");
            if (inner) inner();
        };
    main.SetLinks(links);

    std::vector<std::string> problems;
    std::set<std::string> swept, kindsUsed;
    // Every window, and the bank windows also in their edit views.
    std::vector<std::pair<QString, bool>> views;
    for (const QString& name : windows.Names())
        if (name != "Qmain") views.emplace_back(name, false);
    views.emplace_back("BANKS_Prg", true);
    views.emplace_back("BANKS_Cmb", true);
    for (const auto& sweptView : views) {
        const QString name = sweptView.first;
        const bool editView = sweptView.second;
        QWidget* w = OpenForKeys(name, editView);
        if (!w || w->property(MenuKeysAreLabelsProperty).toBool()) {
            if (w && w->isWindow() && w != &main) w->close();
            continue;
        }
        RegisteredWindow* entry = windows.Find(name);
        const bool inWorkArea = !w->isWindow();
        // The keys its menus show, with their items; a bank window's keys and the main window's.
        std::vector<std::pair<QKeySequence, QAction*>> keyed;
        const auto addItems = [&](QWidget* holder, RegisteredWindow* owner) {
            for (QMenu* menu : holder->findChildren<QMenu*>())
                if (windows.FindHolding(menu) == owner)
                    for (QAction* a : menu->actions())
                        for (const QKeySequence& k : ShownKeys(a))
                            if (k != QKeySequence(Qt::CTRL | Qt::Key_Q) &&
                                std::none_of(keyed.begin(), keyed.end(), [&](const auto& p) { return p.first == k; }))
                                keyed.emplace_back(k, a);
        };
        addItems(w, entry);
        if (keyed.empty()) {
            if (w->isWindow()) w->close();
            continue;
        }
        if (inWorkArea) addItems(main.menuBar(), windows.Find("Qmain"));
        const std::string view = Text(name) + (editView ? " (edit view)" : "");
        swept.insert(view);
        // A list, a grid and a slider of the window, where it has them; else the window.
        const auto firstOf = [&w](const std::string& kind) -> QWidget* {
            if (kind == "window") return w;
            for (QWidget* c : w->findChildren<QWidget*>()) {
                if (!c->isVisible() || !c->isEnabled() || c->window() != w->window()) continue;
                if ((kind == "list" && qobject_cast<QListView*>(c)) || (kind == "grid" && qobject_cast<QTableView*>(c)) ||
                    (kind == "slider" && qobject_cast<QAbstractSlider*>(c) && !qobject_cast<QScrollBar*>(c)))
                    return c;
            }
            return nullptr;
        };
        std::vector<std::string> focus;
        for (const char* kind : {"list", "grid", "slider"})
            if (firstOf(kind)) focus.push_back(kind);
        if (focus.empty()) focus.push_back("window");

        for (const std::string& kind : focus) {
            kindsUsed.insert(kind);
            for (const auto& [keys, item] : keyed) {
                const std::string at = view + ", focus in a " + kind + ", " + Text(keys.toString()) + ": ";
                QWidget* target = w && w->isVisible() ? firstOf(kind) : nullptr;
                if (!target) {
                    w = OpenForKeys(name, editView);
                    target = w ? firstOf(kind) : nullptr;
                }
                if (!target) {
                    problems.push_back(at + "the window could not be opened again");
                    break;
                }
                QWidget* window = w->window();
                window->raise();
                window->activateWindow();
                (void)QTest::qWaitForWindowActive(window, 1000);
                target->setFocus(Qt::OtherFocusReason);
                Settle(30);
                countNewItems();
                // The item as its menu shows it when opened now.
                for (QObject* at : item->associatedObjects())
                    if (auto* menu = qobject_cast<QMenu*>(at)) emit menu->aboutToShow();
                const bool enabled = item->isEnabled();
                ran.clear();
                const QKeyCombination pressed = keys[0];
                QTest::keyClick(target, pressed.key(), pressed.keyboardModifiers());
                Settle(60);
                const std::string expected = Text(WindowOf(item)) + " item \"" + Text(item->text()) + "\"";
                // A bank window's function keys (F1 to F8) run the same command
                // by the main window's item or the piano: one of them, once; its
                // other keys run its own item.
                const auto family = [&](const std::string& r) {
                    return r.rfind(Text(name) + " ", 0) == 0 || r.rfind("Qmain ", 0) == 0 || r == "piano F7/F8";
                };
                const bool functionKey = pressed.keyboardModifiers() == Qt::NoModifier;
                const bool good = inWorkArea && (functionKey || !enabled)
                                      ? ran.size() == 1 && family(ran[0]) &&
                                            (!enabled || ran[0] != Text(name) + " letters")
                                  : enabled
                                      ? ran == std::vector<std::string>{expected}
                                      : ran.empty() || ran == std::vector<std::string>{Text(name) + " letters"};
                if (!good) {
                    std::string what;
                    for (const std::string& r : ran) what += (what.empty() ? "" : ", ") + r;
                    problems.push_back(at + "ran [" + what + "], its menu shows it on " + expected +
                                       (enabled ? "" : " (disabled)"));
                }
                // Whatever the key opened is closed again.
                for (const QString& other : windows.Names())
                    if (other != name && other != "Qmain" && other != "BANKS_Prg" && other != "BANKS_Cmb")
                        if (RegisteredWindow* e = windows.Find(other); e->widget && e->widget->isVisible())
                            e->widget->close();
                Settle(30);
            }
        }
        if (w && w->isVisible() && w->isWindow()) w->close();
        if (editView) OpenForKeys(name, false);
        Settle(50);
    }
    for (const auto& c : counting) QObject::disconnect(c);
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAction* a : top->findChildren<QAction*>()) a->setProperty("sweepCounted", QVariant());
    for (const auto& [name, inner] : letters) windows.Find(name)->menuShort = inner;
    main.SetLinks(before);
    ActivateMain();
    Press(Qt::Key_F3);
    // The windows whose menus show keys are all swept.
    for (const char* name : {"BANKS_Prg", "BANKS_Cmb", "BANKS_Prg (edit view)", "BANKS_Cmb (edit view)", "Lib_PRG",
                             "Phan_PRG", "Zod_Load", "Cnt_PCG", "SNAP"})
        EXPECT_TRUE(swept.count(name)) << name << " was not swept";
    EXPECT_EQ(kindsUsed, (std::set<std::string>{"grid", "list", "slider", "window"}));
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The Snapshots window belongs to the main window: a click on SNAP in the
// Program window leaves it in front, with the new snapshot in sight.
TEST_F(OnScreenTest, SnapshotsStayInFrontOfTheMainWindowWithEachNewSnapshot) {
    WindowRegistry& windows = editor->Windows();
    MainWindow& main = editor->Main();
    ActivateMain();
    Press(Qt::Key_F3);
    Settle();
    auto* bank = qobject_cast<BankWindow*>(windows.Get("BANKS_Prg"));
    ASSERT_TRUE(bank && bank->SSnap && bank->SSnap->isVisible());
    Press(Qt::Key_F8);  // View Snapshots
    auto* snap = qobject_cast<SNAP*>(windows.Find("SNAP") ? windows.Find("SNAP")->widget.data() : nullptr);
    ASSERT_TRUE(snap && QTest::qWaitForWindowExposed(snap, 2000));
    Settle(300);
    const int rows = snap->SnGrid->rowCount();
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        ActivateMain();  // the main window in front and active, as a click on it leaves it
        QTest::mouseClick(bank->SSnap, Qt::LeftButton);
        Settle(400);
        EXPECT_EQ(snap->SnGrid->rowCount(), rows + click);
        EXPECT_TRUE(snap->isVisible());
        EXPECT_GT(StackPlace(snap), StackPlace(&main)) << "the Snapshots window is behind the main window";
        EXPECT_TRUE(main.isActiveWindow()) << "the focus stays where the snapshot was taken";
    }
    snap->close();
    Settle();
}

// A window whose Ctrl+O first asks about its unsaved work, then shows the open
// dialog, has the keys again once a file is loaded: Esc closes it. (The
// question's close and the dialog's opening follow each other before the
// window manager has handed the focus back.)
TEST_F(OnScreenTest, EscClosesAWindowAfterItsQuestionAndItsOpenDialog) {
    const fs::path library = editor->home / "esc_test.klp";
    {
        Bytes record(PcmProgramSize, 1);
        record.put(1, Bytes::fromText("ESC TEST        "));
        std::ofstream(library, std::ios::binary)
            .write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    }
    ActivateMain();
    Press(Qt::Key_F3);
    Settle();
    auto* programs = qobject_cast<BankWindow*>(editor->Windows().Get("BANKS_Prg"));
    ASSERT_NE(programs, nullptr);
    QTest::mouseClick(programs->SSCommandmx, Qt::LeftButton);  // "Lib"
    auto* lib = qobject_cast<Lib_PRG*>(editor->Windows().Find("Lib_PRG")->widget.data());
    ASSERT_TRUE(lib && QTest::qWaitFor([lib] { return QApplication::activeWindow() == lib; }, 2000));
    // A library with an entry not saved: Ctrl+O asks first.
    lib->Library().PasteAdd(Bytes(PcmProgramSize, 2));
    ASSERT_EQ(lib->Library().LibChanged(), 1);
    editor->holdModals = true;
    std::vector<std::string> answered;
    QTimer answer;
    answer.setInterval(40);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            answered.push_back("question");
            box->button(QMessageBox::Discard)->click();
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            if (auto* name = files->findChild<QLineEdit*>("fileNameEdit"); name && name->isVisible()) {
                answered.push_back("open dialog");
                name->setText(QString::fromStdString(library.string()));
                QTest::keyClick(name, Qt::Key_Return);
            }
        }
    });
    answer.start();
    Press(Qt::Key_O, Qt::ControlModifier);
    answer.stop();
    editor->holdModals = false;
    EXPECT_EQ(answered, (std::vector<std::string>{"question", "open dialog"}));
    EXPECT_EQ(lib->Library().LibFile(), library.string());
    EXPECT_TRUE(QTest::qWaitFor([lib] { return QApplication::activeWindow() == lib; }, 2000))
        << "after the open dialog the active window is "
        << (QApplication::activeWindow() ? Text(QApplication::activeWindow()->objectName()) : "none");
    Press(Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(lib->isVisible()) << "Esc left the library open";
    if (lib->isVisible()) lib->close();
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
    windows.Get("Zod_Load")->close();

    // The windows that must leave the main window's status line in sight, the
    // Snapshots window after a click on SNAP, and the combination editor page.
    ActivateMain();
    Press(Qt::Key_F3);
    Press(Qt::Key_F8);
    ActivateMain();
    QTest::mouseClick(qobject_cast<BankWindow*>(windows.Get("BANKS_Prg"))->SSnap, Qt::LeftButton);
    grab("snapshots_after_snap");
    windows.Get("SNAP")->close();
    MenuItem(editor->Main().FileMenu, "P&atch Viewer")->trigger();
    grab("patch_viewer");
    windows.Get("PatchView")->close();
    (void)windows.ShowForMode("Krm_Mod", editor->app->State.CurrentMode);
    grab("karma_module");
    windows.Get("Krm_Mod")->close();
    ActivateMain();
    Press(Qt::Key_F4);
    Settle();
    Press(Qt::Key_M, Qt::ControlModifier);
    grab("combination_mixer");
    windows.Get("Cmb_Mix")->close();
    auto* combis = qobject_cast<BankWindow*>(windows.Get("BANKS_Cmb"));
    QTest::mouseClick(combis->SEdit, Qt::LeftButton);
    grab("combination_edit_page");
    (void)windows.ShowForMode("Cmb_Common", editor->app->State.CurrentMode);
    grab("combination_common");
    windows.Get("Cmb_Common")->close();
    QTest::mouseClick(combis->SEdit, Qt::LeftButton);
    ActivateMain();
    Press(Qt::Key_F3);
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

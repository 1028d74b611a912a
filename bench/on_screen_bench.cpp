// The first shows a user waits for, measured on the display server the editor
// runs on: run under Xvfb with the xcb platform, one benchmark a process (the
// first show of anything in a process is what costs), as bench/on_screen.sh
// does:
//   BM_StartUp              the editor started as main() starts it (splash,
//                           stages) until its main window is painted
//   BM_ProgramWindowFromF3  F3 in the started editor (in Combination mode)
//                           until the Program bank window is painted
//   BM_PcgManagerFirstOpen  a 4 MB PCG file opened in the shown PCG Manager
//                           until its lists are painted
//   BM_PcgManagerCtrlO      the same file written by another process and
//                           opened as the user does it in a fresh editor:
//                           Ctrl+O, the path typed into the open dialog,
//                           Return; the time runs from Return
//   BM_PcgManagerCtrlOThird the same Ctrl+O after two opens of the file
//   BM_ProgramEditFromF3    EDIT clicked in the Program bank window F3 showed
//                           until the program's edit view is painted
//   BM_ProgramLibraryLoad   a 100,000-program library file written by another
//                           process, loaded as the user does it in a fresh
//                           editor: F3, Lib, Ctrl+O, the path typed into the
//                           open dialog, Return; the time runs from Return
// The time runs from the user's action until the last paint of the span is on
// the display server (the span ends once nothing has painted for a while).
// Beside it: the CPU time of the span (process_cpu_ms; for the start-up also
// the whole process's, from its start) and the system's share of it (sys_ms),
// the paint events of all widgets, of top-level windows (the start-up's splash
// is one), of the main window and of lists (item views' viewports), the cells
// the lists drew, the pages the process touched for the first time
// (page_faults) and the heap the span left taken (heap_kib). Instruction
// counts: run under callgrind with --toggle-collect='*MeasuredSpan*'
// (on_screen.sh --callgrind).
// VELMORAY_PAINT_LOG=1: every paint event is written to the standard error.
// VELMORAY_GRABS=DIR: each benchmark saves what the screen shows of the window
// it measured as DIR/<window>.png, to compare the pictures of two builds.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QProxyStyle>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/application.h"
#include "bankmanager/ui/cnt_pcg.h"
#include "core/model.h"
#include "core/records.h"
#include "core/working_store.h"
#include "library/ui/library_window.h"
#include "shell/main_window.h"
#include "widgets/file_dialog.h"
#include "shell/ui/bank_window.h"
#include "widgets/settings.h"
#include "bench_app.h"
#include "bench_data.h"
#include "user_folder.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

// Nothing painted for this long (VELMORAY_QUIET_MS, longer under callgrind):
// the span is over.
int QuietMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("VELMORAY_QUIET_MS", &ok);
    return ok && ms > 0 ? ms : 400;
}
constexpr int LongestSpanMs = 120000;

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double HeapKiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

double WallMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The cells every item view draws go through the style's item-view drawing.
class CellCountingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    mutable long Cells = 0;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ItemViewItem) ++Cells;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// The benchmark's QApplication: it counts the paint events it delivers and
// notes when a delivery that painted was over, once the display server has
// taken what it was sent.
class CountingApp : public QApplication {
public:
    CountingApp(int& argc, char** argv) : QApplication(argc, argv) {
        style_ = new CellCountingStyle(QApplication::style()->name());
        setStyle(style_);
    }
    long Paints = 0, WindowPaints = 0, MainWindowPaints = 0, ListPaints = 0;
    long Cells() const { return style_->Cells; }
    double LastPaintedMs = 0, LastPaintedCpuMs = 0;
    std::function<void()> Painted;

    bool notify(QObject* receiver, QEvent* event) override {
        if (event->type() == QEvent::Paint && receiver->isWidgetType()) {
            auto* w = static_cast<QWidget*>(receiver);
            ++Paints;
            if (w->isWindow()) ++WindowPaints;
            if (w->isWindow() && qobject_cast<QMainWindow*>(w)) ++MainWindowPaints;
            if (qobject_cast<QAbstractItemView*>(w->parentWidget()) &&
                static_cast<QAbstractItemView*>(w->parentWidget())->viewport() == w)
                ++ListPaints;
            paintedInside_ = true;
            if (logPaints_)
                std::fprintf(stderr, "%.1f ms paint %s %s in %s\n", WallMs(), w->metaObject()->className(),
                             qPrintable(w->objectName()),
                             qPrintable(w->parentWidget() ? w->parentWidget()->objectName() : QString()));
        }
        ++depth_;
        const bool taken = QApplication::notify(receiver, event);
        if (--depth_ == 0 && paintedInside_) {
            paintedInside_ = false;
            (void)QCursor::pos();  // a round trip: the display server is through with the picture
            LastPaintedMs = WallMs();
            LastPaintedCpuMs = ProcessCpuMs();
            if (Painted) Painted();
        }
        return taken;
    }

private:
    CellCountingStyle* style_ = nullptr;
    const bool logPaints_ = qEnvironmentVariableIsSet("VELMORAY_PAINT_LOG");
    int depth_ = 0;
    bool paintedInside_ = false;
};

CountingApp* App() { return static_cast<CountingApp*>(BenchAppHolder().get()); }

// The process's one QApplication (a second benchmark of the process finds it made).
void MakeApp() {
    if (BenchAppHolder()) return;
    static int argc = 1;
    static char name[] = "bench_on_screen";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchAppHolder() = std::make_unique<CountingApp>(argc, argv);
    App()->setQuitOnLastWindowClosed(false);
}

// Runs the event loop until nothing has painted for QuietMs().
void RunUntilQuiet() {
    QEventLoop loop;
    QTimer quiet, longest;
    quiet.setSingleShot(true);
    quiet.setInterval(QuietMs());
    QObject::connect(&quiet, &QTimer::timeout, &loop, &QEventLoop::quit);
    longest.setSingleShot(true);
    QObject::connect(&longest, &QTimer::timeout, &loop, &QEventLoop::quit);
    App()->Painted = [&quiet] { quiet.start(); };
    quiet.start();
    longest.start(LongestSpanMs);
    loop.exec();
    App()->Painted = nullptr;
}

// A returning user's data folder of the process's own.
fs::path MakeDataFolder() {
    const fs::path home = fs::temp_directory_path() / ("velmoray-on-screen-bench-" + std::to_string(::getpid()));
    fs::remove_all(home);
    (void)MakeUserFolder(home);
    return home;
}

// The editor as main() starts it, on no ports, in the prepared folder.
std::unique_ptr<Application> StartEditor(const fs::path& home) {
    Application::Options o;
    o.DataDir = home;
    o.MakeMidi = MidiRoad::WithoutPorts;
    o.ShowMessage = [](const std::string&) {};
    o.ChooseFile = [](const FileDialogRequest&) { return std::optional<QString>(); };
    o.SaveDialog = [](const SaveDialogRequest&, QWidget*) { return std::optional<QString>(); };
    auto editor = std::make_unique<Application>(std::move(o));
    editor->Main();
    return editor;
}

void WaitForMainWindow(Application& editor) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (editor.Window && editor.Window->isVisible() && editor.Window->windowHandle() &&
            editor.Window->windowHandle()->isExposed())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

// The started editor, its main window in front with the focus, nothing left to paint.
struct Desk {
    fs::path home = MakeDataFolder();
    std::unique_ptr<Application> editor;
    Desk() {
        MakeApp();
        editor = StartEditor(home);
        WaitForMainWindow(*editor);
        editor->Window->activateWindow();
        (void)QTest::qWaitForWindowActive(editor->Window.get(), 2000);
        RunUntilQuiet();
    }
    ~Desk() {
        editor.reset();
        fs::remove_all(home);
    }
};

// What the span cost, beside its time.
rusage Usage() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u;
}

double Ms(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; }
double SysMs() { return Ms(Usage().ru_stime); }
long MinorFaults() { return Usage().ru_minflt; }

struct Span {
    double wallStart = WallMs(), cpuStart = ProcessCpuMs(), heapStart = HeapKiB();
    long faultStart = MinorFaults();
    double sysStart = SysMs();
    long paints = App() ? App()->Paints : 0, windowPaints = App() ? App()->WindowPaints : 0,
         mainWindowPaints = App() ? App()->MainWindowPaints : 0, listPaints = App() ? App()->ListPaints : 0,
         cells = App() ? App()->Cells() : 0;
    void Report(benchmark::State& st) const {
        CountingApp* app = App();
        st.SetIterationTime((app->LastPaintedMs - wallStart) / 1e3);
        st.counters["process_cpu_ms"] = app->LastPaintedCpuMs - cpuStart;
        st.counters["paints"] = static_cast<double>(app->Paints - paints);
        st.counters["window_paints"] = static_cast<double>(app->WindowPaints - windowPaints);
        st.counters["main_window_paints"] = static_cast<double>(app->MainWindowPaints - mainWindowPaints);
        st.counters["list_paints"] = static_cast<double>(app->ListPaints - listPaints);
        st.counters["cells"] = static_cast<double>(app->Cells() - cells);
        st.counters["heap_kib"] = HeapKiB() - heapStart;
        st.counters["page_faults"] = static_cast<double>(MinorFaults() - faultStart);
        st.counters["sys_ms"] = SysMs() - sysStart;
    }
};

// What the screen shows of `window` (its frame inside the main window, or the
// inside of a top-level window), saved for comparing two builds.
void SaveGrab(QWidget* window, const char* name) {
    const QByteArray folder = qgetenv("VELMORAY_GRABS");
    if (folder.isEmpty() || !window) return;
    const QPoint at = window->mapToGlobal(QPoint(0, 0));
    QScreen* screen = window->screen();
    const QPixmap shot = screen->grabWindow(0, at.x(), at.y(), window->width(), window->height());
    shot.save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

// The measured spans: one function each, for callgrind's --toggle-collect.
[[gnu::noinline]] std::unique_ptr<Application> MeasuredSpanStartUp(const fs::path& home) {
    MakeApp();
    std::unique_ptr<Application> editor = StartEditor(home);
    WaitForMainWindow(*editor);
    RunUntilQuiet();
    return editor;
}

[[gnu::noinline]] void MeasuredSpanF3(QWidget* to) {
    QTest::keyClick(to, Qt::Key_F3);
    RunUntilQuiet();
}

[[gnu::noinline]] void MeasuredSpanEdit(QWidget* edit) {
    QTest::mouseClick(edit, Qt::LeftButton);
    RunUntilQuiet();
}

[[gnu::noinline]] void MeasuredSpanOpenPcgFile(Cnt_PCG& manager, const std::string& path) {
    manager.OpenPcgFile(path);
    RunUntilQuiet();
}

}  // namespace

// Start-up: the time runs through the splash's pauses; its CPU time is the figure.
static void BM_StartUp(benchmark::State& st) {
    const fs::path home = MakeDataFolder();
    for (auto _ : st) {
        // The QApplication is made inside the span (unless an earlier benchmark of the process made it).
        const Span span;
        std::unique_ptr<Application> editor = MeasuredSpanStartUp(home);
        span.Report(st);
        const rusage u = Usage();
        st.counters["cpu_since_exec_ms"] = Ms(u.ru_utime) + Ms(u.ru_stime);
        SaveGrab(editor->Window.get(), "main_window");
        editor.reset();
    }
    fs::remove_all(home);
}
BENCHMARK(BM_StartUp)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_ProgramWindowFromF3(benchmark::State& st) {
    Desk d;
    for (auto _ : st) {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : d.editor->Window.get();
        const Span span;
        MeasuredSpanF3(to);
        span.Report(st);
    }
    QWidget* banks = d.editor->Window->Windows().Find("BANKS_Prg") ? d.editor->Window->Windows().Find("BANKS_Prg")->widget.data()
                                                                    : nullptr;
    if (!banks || !banks->isVisible() || d.editor->State.CurrentMode != ModeProgram) {
        st.SkipWithError("F3 did not show the Program bank window");
        return;
    }
    SaveGrab(banks->parentWidget() ? banks->parentWidget() : banks, "program_bank_window");
}
BENCHMARK(BM_ProgramWindowFromF3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Ctrl+W in the started editor: the PCG Manager shown, nothing left to paint.
static Cnt_PCG* ShowPcgManager(Desk& d, benchmark::State& st) {
    QTest::keyClick(d.editor->Window.get(), Qt::Key_W, Qt::ControlModifier);
    auto* entry = d.editor->Window->Windows().Find("Cnt_PCG");
    auto* manager = qobject_cast<Cnt_PCG*>(entry ? entry->widget.data() : nullptr);
    if (!manager || !manager->isVisible()) {
        st.SkipWithError("Ctrl+W did not show the PCG Manager");
        return nullptr;
    }
    RunUntilQuiet();
    return manager;
}

// A PCG file of about 4 MB: every program and combination bank and the global
// block, with 300 drum kits (4.06 MB).
static void BM_PcgManagerFirstOpen(benchmark::State& st) {
    Desk d;
    const fs::path file = d.home / "four_mb.pcg";
    (void)WriteWholeFile(file, BenchLargestPcgFile(false, 300));
    Cnt_PCG* manager = ShowPcgManager(d, st);
    if (!manager) return;
    for (auto _ : st) {
        const Span span;
        MeasuredSpanOpenPcgFile(*manager, file.string());
        span.Report(st);
    }
    st.counters["file_mb"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    if (manager->PCGList[2]->count() == 0) st.SkipWithError("the file was refused");
    SaveGrab(manager, "pcg_manager");
}
BENCHMARK(BM_PcgManagerFirstOpen)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The PCG Manager's Ctrl+O of a file another process wrote ----------------------------

namespace {

// The 4 MB file of BM_PcgManagerFirstOpen, written by a child process: the
// editor's heap has never held it, as when the user opens a file of their own.
bool WritePcgFileInChild(const fs::path& file) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(WriteWholeFile(file, BenchLargestPcgFile(false, 300)) ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The open dialog as the user meets it: once it is on the screen the path is
// typed into its file name box and Return pressed, the span starting there.
std::optional<QString> TypePathIntoOpenDialog(const FileDialogRequest& request, QWidget* parent, const QString& path,
                                              std::optional<Span>& span) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, path, &span] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (!name || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) return;
        poll->stop();
        QTest::keyClicks(name, path);
        QTest::qWait(QuietMs());  // what the typing shows (the completer) is drawn before the span
        // The dialog may still have been settling on its folder while the path was
        // typed, and taken the box back: the path is typed again then.
        if (name->text() != path) {
            name->selectAll();
            QTest::keyClicks(name, path);
            QTest::qWait(QuietMs());
        }
        span.emplace();
        QTest::keyClick(name, Qt::Key_Return);
        poll->deleteLater();
    });
    poll->start(5);
    return ChooseWithQFileDialog(request, parent);
}

[[gnu::noinline]] void MeasuredSpanCtrlOAndReturn(QWidget* manager) {
    QTest::keyClick(manager, Qt::Key_O, Qt::ControlModifier);
    RunUntilQuiet();
}

// Ctrl+O in `window`, the path of `file` typed into the open dialog, Return,
// measured once each iteration; false when no open dialog came.
bool MeasureCtrlOOf(Desk& d, benchmark::State& st, QWidget* window, const fs::path& file) {
    std::optional<Span> span;
    d.editor->Dialog->Chooser = [&](const FileDialogRequest& request) {
        return TypePathIntoOpenDialog(request, window, QString::fromStdString(file.string()), span);
    };
    for (auto _ : st) {
        MeasuredSpanCtrlOAndReturn(QApplication::focusWidget() ? QApplication::focusWidget() : window);
        if (!span) break;
        span->Report(st);
    }
    // Any dialog after this is cancelled, as the desk's own chooser does.
    d.editor->Dialog->Chooser = [](const FileDialogRequest&) { return std::optional<QString>(); };
    return span.has_value();
}

}  // namespace

// Ctrl+O of the file in the shown PCG Manager after `opensBefore` opens of it.
static void PcgManagerCtrlO(benchmark::State& st, int opensBefore) {
    Desk d;
    const fs::path file = d.home / "four_mb.pcg";
    if (!WritePcgFileInChild(file)) {
        st.SkipWithError("the child process did not write the PCG file");
        return;
    }
    Cnt_PCG* manager = ShowPcgManager(d, st);
    if (!manager) return;
    for (int open = 0; open < opensBefore; ++open) {
        manager->OpenPcgFile(file.string());
        RunUntilQuiet();
    }
    const bool opened = MeasureCtrlOOf(d, st, manager, file);
    st.counters["file_mb"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    if (!opened) st.SkipWithError("Ctrl+O did not show the open dialog");
    else if (manager->PCGList[2]->count() == 0) st.SkipWithError("the file was not opened");
    if (opensBefore == 0) SaveGrab(manager, "pcg_manager_ctrl_o");
}

// Instructions under callgrind cover Ctrl+O to the painted lists, the dialog included.
static void BM_PcgManagerCtrlO(benchmark::State& st) { PcgManagerCtrlO(st, 0); }
BENCHMARK(BM_PcgManagerCtrlO)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// The third open: the memory of the file the second one replaced holds it.
static void BM_PcgManagerCtrlOThird(benchmark::State& st) { PcgManagerCtrlO(st, 2); }
BENCHMARK(BM_PcgManagerCtrlOThird)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// F3 in the started editor: the Program bank window shown, nothing left to paint.
static BankWindow* ProgramBankWindowFromF3(Desk& d, benchmark::State& st) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : d.editor->Window.get();
    QTest::keyClick(to, Qt::Key_F3);
    RunUntilQuiet();
    const RegisteredWindow* registered = d.editor->Window->Windows().Find("BANKS_Prg");
    auto* banks = qobject_cast<BankWindow*>(registered ? registered->widget.data() : nullptr);
    if (!banks || !banks->isVisible()) {
        st.SkipWithError("F3 did not show the Program bank window");
        return nullptr;
    }
    return banks;
}

// The first EDIT after F3: the Program bank window shown, its EDIT clicked.
static void BM_ProgramEditFromF3(benchmark::State& st) {
    Desk d;
    BankWindow* banks = ProgramBankWindowFromF3(d, st);
    if (!banks) return;
    for (auto _ : st) {
        const Span span;
        MeasuredSpanEdit(banks->SEdit);
        span.Report(st);
    }
    if (d.editor->State.CurrentMode != ModeProgramEdit || !banks->Overview() || !banks->Overview()->isVisible()) {
        st.SkipWithError("EDIT did not show the program's edit view");
        return;
    }
    SaveGrab(banks->parentWidget() ? banks->parentWidget() : banks, "program_edit_view");
}
BENCHMARK(BM_ProgramEditFromF3)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The first load of a 100,000-program library through the Program library window ------

namespace {

// `count` programs over 16 categories written by a child process.
bool WriteLibraryInChild(const fs::path& file, int count) {
    const pid_t child = ::fork();
    if (child == 0) {
        Bytes all;
        for (int i = 0; i < count; ++i) {
            Bytes r = BenchProgram(i);
            r.set(479, i % 16);
            all.append(r);
        }
        ::_exit(WriteWholeFile(file, all) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

static void BM_ProgramLibraryLoad(benchmark::State& st) {
    constexpr int Programs = 100000;
    Desk d;
    const fs::path file = d.home / "hundred_thousand.klp";
    if (!WriteLibraryInChild(file, Programs)) {
        st.SkipWithError("the child process did not write the library file");
        return;
    }
    BankWindow* banks = ProgramBankWindowFromF3(d, st);
    if (!banks) return;
    QTest::mouseClick(banks->SSCommandmx, Qt::LeftButton);
    RunUntilQuiet();
    const RegisteredWindow* entry = d.editor->Window->Windows().Find("Lib_PRG");
    auto* library = qobject_cast<Lib_PRG*>(entry ? entry->widget.data() : nullptr);
    if (!library || !library->isVisible()) {
        st.SkipWithError("Lib did not show the Program library");
        return;
    }
    if (!MeasureCtrlOOf(d, st, library, file)) st.SkipWithError("Ctrl+O did not show the open dialog");
    else if (library->Library().TotalCount() != static_cast<std::size_t>(Programs))
        st.SkipWithError("the library was not loaded whole");
    SaveGrab(library, "program_library");
}
BENCHMARK(BM_ProgramLibraryLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

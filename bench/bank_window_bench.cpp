// The Program bank window: made with its seven banks of 128 named slots and shown
// (what the first opening costs), and the category list filled from all 896
// programs. Runs on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTableWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "core/app_state.h"
#include "core/model.h"
#include "core/records.h"
#include "widgets/grid_routines.h"
#include "shell/main_window.h"
#include "shell/ui/bank_window.h"
#include "bench_app.h"

using namespace velmoray;

namespace {

struct Desk {
    AppState app;
    std::unique_ptr<MainWindow> main;
    Desk() {
        BenchApp();
        for (auto& bank : app.WorkingSet.PrgData)
            for (Bytes& prg : bank) prg = InitialPcmPrg();
        app.CurrentMode = ModeProgram;
        main = std::make_unique<MainWindow>(app);
        main->resize(1400, 900);
        main->show();
    }
};

// Waits until the main window is on screen: its window exposed and the display
// server through with what it was sent (one round trip), so that the server's
// work on the main window's own first picture is not counted against the bank
// window. Without it the bank window's first question to the server waits some
// 15 ms under Xvfb behind the main window's picture.
void WaitUntilOnScreen(QWidget& window) {
    QElapsedTimer waited;
    waited.start();
    while (window.windowHandle() && !window.windowHandle()->isExposed() && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QApplication::processEvents();
    (void)QCursor::pos();  // asks the display server, so waits for it
}

}  // namespace

// The first Program bank window of the process: the main window is on screen
// and painted, then the bank window is made, shown and painted once. Registered
// first so that nothing else has warmed Qt's caches. Under Xvfb:
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" bench_bank_window
static void BM_FirstShowOfTheProgramWindow(benchmark::State& st) {
    Desk d;
    WaitUntilOnScreen(*d.main);
    for (auto _ : st) {
        auto* window = new BANKS_Prg(d.app, *d.main, nullptr);
        d.main->MDIArea->addSubWindow(window);
        window->Me_show(ModeProgram);
        window->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FirstShowOfTheProgramWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_OpenTheProgramWindow(benchmark::State& st) {
    Desk d;
    for (auto _ : st) {
        auto* window = new BANKS_Prg(d.app, *d.main, nullptr);
        d.main->MDIArea->addSubWindow(window);
        window->Me_show(ModeProgram);
        QApplication::processEvents();
        st.PauseTiming();
        window->Loaded = false;
        delete window->parentWidget();
        QApplication::processEvents();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheProgramWindow)->Unit(benchmark::kMillisecond);

static void BM_FillACategoryFromAllPrograms(benchmark::State& st) {
    Desk d;
    QTableWidget grid(0, 4);
    for (auto _ : st) {
        FillPrgCatGrid(&grid, d.app, 0);
        benchmark::DoNotOptimize(grid.rowCount());
    }
}
BENCHMARK(BM_FillACategoryFromAllPrograms)->Unit(benchmark::kMillisecond);

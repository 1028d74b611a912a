// What each registered window costs: the whole editor started on loopback
// ports in a fresh folder, then every window of the registry made and shown
// (painted), and closed again as its close box would. Prints one row per window
// (heap bytes while shown, heap bytes still held after its close) and the
// editor's resident size at start-up, with every window shown, and after all
// were closed.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/application.h"
#include "shell/main_window.h"
#include "widgets/window_release.h"
#include "bench_app.h"

using namespace velmoray;
namespace fs = std::filesystem;

namespace {

double HeapKiB() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / 1024.0;
}

double RssMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The editor gives freed memory back to the system a moment after a window
// closes: the resident figures are read after that moment, as a user would see
// them, with nothing trimmed by the benchmark itself.
void SettleAsTheEditorDoes() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < HeapTrimDelayMs + 150) {
        Settle();
        QThread::msleep(10);
    }
}

struct Editor {
    fs::path home;
    std::unique_ptr<Application> app;
    Editor() {
        BenchApp();
        home = fs::temp_directory_path() / ("velmoray-window-memory-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        Application::Options o;
        o.DataDir = home;
        o.Quiet = true;
        o.MakeMidi = MidiRoad::WithoutPorts;
        o.ShowMessage = [](const std::string&) {};
        o.ChooseFile = [](const FileDialogRequest&) { return std::optional<QString>(); };
        o.SaveDialog = [](const SaveDialogRequest&, QWidget*) { return std::optional<QString>(); };
        app = std::make_unique<Application>(std::move(o));
        app->Main(false);
        for (int tick = 1; tick <= 8; ++tick) app->SplashStage(tick);
        app->Window->resize(1366, 768);
        Settle();
    }
    ~Editor() {
        app->Shutdown();
        app.reset();
        Settle();
        fs::remove_all(home);
    }
    WindowRegistry& Windows() { return app->Window->Windows(); }
};

void Show(WindowRegistry& windows, const QString& name) {
    windows.ShowRestored(name);
    if (QWidget* w = windows.Find(name) ? windows.Find(name)->widget.data() : nullptr) w->repaint();
    QApplication::processEvents();
}

// Closed as its close box would: also a window that a mode change or another
// window had hidden meanwhile (a window unloaded when closed goes, one that
// only hides stays made).
void Close(WindowRegistry& windows, const QString& name) {
    if (RegisteredWindow* entry = windows.Find(name))
        if (entry->widget) entry->widget->close();
}

QStringList ShownNames(WindowRegistry& windows) {
    QStringList names = windows.Names();
    names.removeAll("MIDI_IO");  // the port dialog is modal
    return names;
}

void BM_EveryWindowMadeAndShown(benchmark::State& state) {
    for (auto _ : state) {
        {
            // All at once, then all closed: the first editor of the process.
            Editor editor;
            WindowRegistry& windows = editor.Windows();
            const QStringList names = ShownNames(windows);
            SettleAsTheEditorDoes();
            const double startRss = RssMiB();
            for (const QString& name : names) Show(windows, name);
            Settle();
            const double peakRss = RssMiB();
            for (const QString& name : names) Close(windows, name);
            SettleAsTheEditorDoes();
            const double afterRss = RssMiB();
            std::printf("\nresident MiB: start-up %.1f, every window shown %.1f, all closed %.1f\n", startRss,
                        peakRss, afterRss);
            state.counters["startup_MiB"] = startRss;
            state.counters["all_shown_MiB"] = peakRss;
            state.counters["all_closed_MiB"] = afterRss;
        }
        // One at a time in a second editor: made and shown, then closed.
        Editor editor;
        WindowRegistry& windows = editor.Windows();
        struct Row {
            QString name;
            double shown, kept;
        };
        std::vector<Row> rows;
        for (const QString& name : ShownNames(windows)) {
            const double before = HeapKiB();
            Show(windows, name);
            const double shown = HeapKiB() - before;
            Close(windows, name);
            Settle();
            rows.push_back({name, shown, HeapKiB() - before});
        }
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.shown > b.shown; });
        std::printf("\n%-14s %12s %12s\n", "window", "shown KiB", "kept KiB");
        for (const Row& r : rows)
            std::printf("%-14s %12.0f %12.0f\n", r.name.toLatin1().constData(), r.shown, r.kept);
        std::printf("\n");
    }
}
BENCHMARK(BM_EveryWindowMadeAndShown)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

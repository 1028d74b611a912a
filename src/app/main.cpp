#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/working_store.h"
#include "app/application.h"
#include "app/data_folder_lock.h"
#include "app/process_setup.h"
#include "app/signal_close.h"
#include "app/test_control.h"
#include "shell/main_window.h"
#include "widgets/message_boxes.h"

int main(int argc, char** argv) {
    // --quit-after-start: start up completely, then close at once (used to check
    // that the editor starts and stops cleanly).
    // --open-window NAME: once the main window shows, open the registered window
    // NAME as its menu would, then write "opened NAME" on the standard output
    // (used to start a window's devices in a test of the whole editor).
    // --test-control: driven by a test through its standard input and output
    // (see test_control.h); quiet as the two above.
    bool quitAfterStart = false, testControl = false;
    std::vector<QString> openWindows;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quit-after-start") == 0) quitAfterStart = true;
        else if (std::strcmp(argv[i], "--open-window") == 0 && i + 1 < argc) openWindows.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--test-control") == 0) testControl = true;
    }

    velmoray::SetUpTheProcess();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);  // the splash closes before the main window shows

    const velmoray::DataDirResult dataDir = velmoray::ResolveDataDir(argv[0]);
    const bool quiet = quitAfterStart || !openWindows.empty() || testControl;  // no message box waits for an answer
    // One editor at a time on a data folder: a second start tells so and ends
    // before it reads or writes anything there.
    const velmoray::DataFolderLock lock(dataDir.dir);
    if (lock.InUse()) {
        const std::string text = lock.InUseMessage();
        std::fprintf(stderr, "%s\n", text.c_str());
        if (!quiet) velmoray::ShowMessage(QString::fromStdString(text));
        return 1;
    }
    velmoray::Application::Options options;
    options.DataDir = dataDir.dir;
    options.DataDirProblem = dataDir.problem;
    options.LockProblem = lock.Told();
    options.Quiet = quiet;
    velmoray::Application editor(std::move(options));
    // A logout, `kill` or Ctrl+C closes the editor as File > Exit does.
    velmoray::SignalClose signalClose([&editor](int signal) { editor.CloseOnSignal(signal); });
    editor.Main();
    std::unique_ptr<velmoray::TestControl> control;
    if (testControl) control = std::make_unique<velmoray::TestControl>(editor);

    if (quitAfterStart || !openWindows.empty()) {
        // Acts as soon as the main window has been shown (splash tick 8).
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [&editor, poll, quitAfterStart, openWindows] {
            if (!editor.Window || !editor.Window->isVisible()) return;
            poll->stop();
            for (const QString& name : openWindows) {
                const bool shown = editor.Window->Windows().ShowRestored(name);
                std::printf("%s %s\n", shown ? "opened" : "no window", name.toLocal8Bit().constData());
                std::fflush(stdout);
            }
            if (quitAfterStart) editor.Window->close();
        });
        poll->start(50);
    }
    const int rc = app.exec();
    return rc != 0 ? rc : editor.ExitStatus();
}

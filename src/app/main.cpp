#include <QApplication>
#include <QTimer>
#include <cstring>

#include "core/working_store.h"
#include "app/application.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
    // --quit-after-start: start up completely, then close at once (used to check
    // that the editor starts and stops cleanly).
    bool quitAfterStart = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit-after-start") == 0) quitAfterStart = true;

    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);  // the splash closes before the main window shows

    const velmoray::DataDirResult dataDir = velmoray::ResolveDataDir(argv[0]);
    velmoray::Application::Options options;
    options.DataDir = dataDir.dir;
    options.DataDirProblem = dataDir.problem;
    options.Quiet = quitAfterStart;
    velmoray::Application editor(std::move(options));
    editor.Main();

    if (quitAfterStart) {
        // Close as soon as the main window has been shown (splash tick 8).
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, [&editor, poll] {
            if (editor.Window && editor.Window->isVisible()) {
                poll->stop();
                editor.Window->close();
            }
        });
        poll->start(50);
    }
    const int rc = app.exec();
    return rc != 0 ? rc : (editor.Problems().empty() ? 0 : 1);
}

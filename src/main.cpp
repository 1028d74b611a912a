/*
 * Starts the editor: fills one AppState from the working store, hands it to the main window and
 * runs the event loop. Load problems are gathered first and shown once the window is up.
 */
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <cstring>

#include "core/app_state.h"
#include "core/working_store.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
    bool quitAfterStart = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit-after-start") == 0) quitAfterStart = true;

    QApplication app(argc, argv);
    velmoray::AppState state;

    // The working bank set comes from the store before any window shows it.
    const velmoray::DataDirResult dataDir = velmoray::ResolveDataDir(argv[0]);
    state.DataDir = dataDir.dir;
    velmoray::StoreReport loaded = velmoray::LoadWorkingStore(state);
    if (!dataDir.problem.empty()) loaded.problems.insert(loaded.problems.begin(), dataDir.problem);
    velmoray::MarkWorkingSetPresent(state.WorkingSet);

    velmoray::MainWindow window(state);
    window.setQuiet(quitAfterStart);
    window.show();
    if (!loaded.ok()) window.reportProblems(QString::fromLocal8Bit(loaded.text().c_str()));
    // The zero timer fires only once app.exec() runs, so the window closes inside a running event
    // loop.
    if (quitAfterStart) QTimer::singleShot(0, &window, &QWidget::close);
    const int rc = app.exec();
    // A nonzero loop result wins; otherwise savedCleanly() decides between 0 and 1.
    return rc != 0 ? rc : (window.savedCleanly() ? 0 : 1);
}

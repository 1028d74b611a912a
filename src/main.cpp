#include <QApplication>
#include <QTimer>
#include <cstring>

#include "core/app_state.h"
#include "shell/main_window.h"

int main(int argc, char** argv) {
    bool quitAfterStart = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--quit-after-start") == 0) quitAfterStart = true;

    QApplication app(argc, argv);
    velmoray::AppState state;
    velmoray::MainWindow window(state);
    window.show();
    if (quitAfterStart) QTimer::singleShot(0, &window, &QWidget::close);
    return app.exec();
}

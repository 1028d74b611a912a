#pragma once
// The one QApplication of a benchmark program, made on first use. It runs on the
// offscreen platform unless QT_QPA_PLATFORM names another.

#include <QApplication>

namespace velmoray {

inline QApplication& BenchApp() {
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

}  // namespace velmoray

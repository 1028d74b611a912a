#pragma once
// The one QApplication of a benchmark program, made on first use. It runs on the
// offscreen platform unless QT_QPA_PLATFORM names another. The program's main
// (bench_main.cpp) takes it down after the figures, before Qt's own globals go.

#include <QApplication>
#include <memory>

namespace velmoray {

inline std::unique_ptr<QApplication>& BenchAppHolder() {
    static std::unique_ptr<QApplication> app;
    return app;
}

inline QApplication& BenchApp() {
    std::unique_ptr<QApplication>& app = BenchAppHolder();
    if (!app) {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    return *app;
}

}  // namespace velmoray

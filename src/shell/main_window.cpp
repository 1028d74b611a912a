#include "shell/main_window.h"

#include <QMdiArea>

#include "core/app_state.h"

namespace velmoray {

MainWindow::MainWindow(AppState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
    setObjectName("ZOD_Main");
    setWindowTitle("Velmoray");
    auto* area = new QMdiArea(this);
    area->setObjectName("MDIArea");
    setCentralWidget(area);
    resize(1024, 720);
}

}  // namespace velmoray

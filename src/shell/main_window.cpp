#include "shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <cstdio>

#include "core/app_state.h"
#include "core/working_store.h"

namespace velmoray {

MainWindow::MainWindow(AppState& state, QWidget* parent) : QMainWindow(parent), state_(state) {
    setObjectName("ZOD_Main");
    setWindowTitle("Velmoray");
    auto* area = new QMdiArea(this);
    area->setObjectName("MDIArea");
    setCentralWidget(area);
    resize(1024, 720);
}

void MainWindow::reportProblems(const QString& text) {
    if (quiet_) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        return;
    }
    QMessageBox::warning(this, windowTitle(), text);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StoreReport saved = SaveBanksAtExit(state_);
    QApplication::restoreOverrideCursor();
    savedCleanly_ = saved.ok();
    if (!saved.ok()) reportProblems(QString::fromLocal8Bit(saved.text().c_str()));
    event->accept();
}

}  // namespace velmoray

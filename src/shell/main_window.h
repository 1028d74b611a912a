#pragma once

#include <QMainWindow>

class QCloseEvent;

namespace velmoray {

struct AppState;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppState& state, QWidget* parent = nullptr);

    // Quiet: problems go to the error output instead of a message box (used when
    // the program is started only to check that it starts).
    void setQuiet(bool quiet) { quiet_ = quiet; }
    // Shows one message about the store (files set aside, files not saved).
    void reportProblems(const QString& text);
    // False when closing could not save every bank.
    bool savedCleanly() const { return savedCleanly_; }

protected:
    // Closing saves the program banks, then the combination banks, to the store.
    void closeEvent(QCloseEvent* event) override;

private:
    AppState& state_;
    bool quiet_ = false;
    bool savedCleanly_ = true;
};

}  // namespace velmoray

#pragma once

#include <QMainWindow>

namespace velmoray {

struct AppState;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppState& state, QWidget* parent = nullptr);

private:
    AppState& state_;
};

}  // namespace velmoray

#pragma once
// The program's frame: menu bar, status line, and the command table.

#include <QMainWindow>

namespace taviq::shell {

class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace taviq::shell

/*
 * Gives the main window its title as it is constructed.
 */
#include "main_window.h"

namespace taviq::shell {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) { setWindowTitle(QStringLiteral("Taviq 0.00")); }

} // namespace taviq::shell

// SPDX-License-Identifier: GPL-3.0-or-later
#include "help.h"

#include "common/program_folders.h"
#include "help_window.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace taviq::help {

namespace {

// Empty until helpFileName() works out the default or setHelpFileName() gives a path.
QString g_helpFileName;
// A QPointer turns null by itself when the window is deleted, which is how present() knows that it
// must make a new one.
QPointer<HelpWindow> g_window;

// The one help window, made at the first request and brought to the front at every one.
HelpWindow& present(QWidget* asker) {
    if (!g_window) {
        g_window = new HelpWindow(Help::helpFileName());
        // Centred over the asker's top-level window only when newly made, so later requests leave
        // it where the user put it. A help window 600 wide over an asker 800 wide at x 100 starts
        // at x 200.
        if (asker) {
            QRect frame = g_window->frameGeometry();
            frame.moveCenter(asker->window()->frameGeometry().center());
            g_window->move(frame.topLeft());
        }
    }
    // show() alone would leave a minimised window minimised.
    if (g_window->isMinimized()) {
        g_window->showNormal();
    } else {
        g_window->show();
    }
    g_window->raise();
    g_window->activateWindow();
    return *g_window;
}

} // namespace

// Like the other requests, goes through present() first, so the window exists and is visible
// before it is told what to display.
void Help::showIndex(QWidget* asker) {
    present(asker).showIndex();
}

void Help::showKeyword(QWidget* asker, const QString& keyword) {
    present(asker).showKeyword(keyword);
}

void Help::showContext(QWidget* asker, HelpContext context) {
    present(asker).showContext(context);
}

void Help::showUsingHelp(QWidget* asker) {
    present(asker).showUsingHelp();
}

// Harmless when no window is open, since deleting null does nothing; a later request makes a fresh
// window.
void Help::quit() {
    delete g_window.data();
}

QString Help::helpFileName() {
    // The default is worked out once and kept, and a path set beforehand takes its place.
    if (g_helpFileName.isEmpty()) {
        // Found from the program's own place, however long its path.
        const QString data = QString::fromStdString(common::OwnProgramFolders().data.string());
        g_helpFileName = QDir(data).filePath(QStringLiteral("Taviq.qch"));
    }
    return g_helpFileName;
}

void Help::setHelpFileName(const QString& path) {
    g_helpFileName = path;
    // The path is made absolute for this comparison only; g_helpFileName keeps it as given. After
    // the window closes, the next request opens one on the new file.
    if (g_window && g_window->helpFileName() != QFileInfo(path).absoluteFilePath()) {
        quit();
    }
}

HelpWindow* help_testing::window() {
    return g_window.data();
}

} // namespace taviq::help

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up of the desktop program.

#include <QStringList>
#include <filesystem>

namespace taviq::app {

// The look, the version test, the single-instance rule, the main window with its About box,
// then the event loop; returns the program's exit code.
int RunApplication(int argc, char** argv);

// The settings file: the one named by "--settings FILE" (or "--settings=FILE"), else the
// default one.
std::filesystem::path SettingsFileFromArguments(const QStringList& arguments);

} // namespace taviq::app

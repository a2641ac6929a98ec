// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loads a module of the program's own (the desktop program, the audio writer)
// and hands it the arguments, so that a command pays for the libraries it uses alone.

namespace taviq::cli {

// Runs entry(argc, argv) of the module; 2 when the module or its entry cannot be loaded.
int RunModule(const char* module, const char* entry, const char* what, int argc, char** argv);

int LaunchDesktopProgram(int argc, char** argv);

// Whether the desktop program can open its windows: a display server is named, or Qt is told
// to use a platform that needs none (offscreen, vnc, ...). Without, Qt would abort.
[[nodiscard]] bool DisplayAvailable();

} // namespace taviq::cli

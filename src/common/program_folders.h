// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the program's own files are, found from the place of the running executable, so
// that any install prefix works and nothing depends on the folder the build was made in.
//   one folder (the build tree, the distributed folder): everything beside the executable;
//   installed (bin/taviq): the modules in lib/taviq, the help and samples in share/taviq,
//   at the places the install gave them relative to the executable.

#include <filesystem>

namespace taviq::common {

struct ProgramFolders {
    std::filesystem::path modules; // libtaviq_gui.so, libtaviq_audio.so
    std::filesystem::path data;    // Taviq.qch, the sample scripts, templates and read-me
};

// The folders of a program whose executable lies in `executableFolder`.
[[nodiscard]] ProgramFolders FindProgramFolders(const std::filesystem::path& executableFolder);

// The folders of this running program (from /proc/self/exe; the working folder if that is
// unreadable).
[[nodiscard]] const ProgramFolders& OwnProgramFolders();

} // namespace taviq::common

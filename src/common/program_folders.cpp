// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_folders.h"

#include <system_error>

#ifndef TAVIQ_MODULES_FROM_BIN
#error "TAVIQ_MODULES_FROM_BIN names the modules' folder relative to the executable's"
#endif

namespace taviq::common {

namespace fs = std::filesystem;

ProgramFolders FindProgramFolders(const fs::path& executableFolder) {
    // One folder where the desktop module lies beside the executable, or where there is no
    // installed module folder (a copy of the executable alone stays one folder).
    std::error_code ec;
    const fs::path modules = (executableFolder / TAVIQ_MODULES_FROM_BIN).lexically_normal();
    if (fs::is_regular_file(executableFolder / "libtaviq_gui.so", ec) || !fs::is_directory(modules, ec)) {
        return {executableFolder, executableFolder};
    }
    return {modules, (executableFolder / TAVIQ_DATA_FROM_BIN).lexically_normal()};
}

const ProgramFolders& OwnProgramFolders() {
    static const ProgramFolders folders = [] {
        std::error_code ec;
        const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
        return FindProgramFolders(ec ? fs::path(".") : executable.parent_path());
    }();
    return folders;
}

} // namespace taviq::common

// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui_launcher.h"

#include "common/program_folders.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string_view>

namespace taviq::cli {

// Loads a shared library of the program at run time and passes control to an entry point looked up
// by name; LaunchDesktopProgram does so with fixed names. RTLD_NOW makes an unresolved symbol fail
// at loading instead of in the middle of the run. DisplayAvailable reads nothing but the
// environment, so it can be asked before anything is loaded.
int RunModule(const char* module, const char* entry, const char* what, int argc, char** argv) {
    const auto path = common::OwnProgramFolders().modules / module;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "taviq: cannot load the %s: %s\n", what, ::dlerror());
        return 2;
    }
    using Entry = int (*)(int, char**);
    auto function = reinterpret_cast<Entry>(::dlsym(handle, entry));
    if (!function) {
        std::fprintf(stderr, "taviq: %s holds no %s\n", path.c_str(), what);
        ::dlclose(handle);
        return 2;
    }
    return function(argc, argv);
}

int LaunchDesktopProgram(int argc, char** argv) {
    return RunModule("libtaviq_gui.so", "taviq_gui_main", "desktop program", argc, argv);
}

bool DisplayAvailable() {
    const auto isSet = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // Only the start of the name counts, so wayland-egl needs WAYLAND_DISPLAY too, and xcb with
    // WAYLAND_DISPLAY alone gives false.
    const std::string_view name = platform ? platform : "";
    if (name.starts_with("xcb")) {
        return isSet("DISPLAY");
    }
    if (name.starts_with("wayland")) {
        return isSet("WAYLAND_DISPLAY");
    }
    return !name.empty() || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

} // namespace taviq::cli

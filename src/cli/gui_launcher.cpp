#include "gui_launcher.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace taviq::cli {

int launchDesktopProgram(int argc, char** argv) {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto module = (ec ? std::filesystem::path(".") : exe.parent_path()) / "libtaviq_gui.so";
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "taviq: cannot load the desktop program: %s\n", ::dlerror());
        return 2;
    }
    using Entry = int (*)(int, char**);
    auto entry = reinterpret_cast<Entry>(::dlsym(handle, "taviq_gui_main"));
    if (!entry) {
        std::fprintf(stderr, "taviq: %s holds no desktop program\n", module.c_str());
        return 2;
    }
    return entry(argc, argv);
}

} // namespace taviq::cli

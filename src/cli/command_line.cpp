#include "command_line.h"

#include "gui_launcher.h"

namespace taviq::cli {

int run(int argc, char** argv) { return launchDesktopProgram(argc, argv); }

} // namespace taviq::cli

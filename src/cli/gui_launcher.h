#pragma once
// Loads the desktop program module that lies beside the executable and hands it the arguments.

namespace taviq::cli {

int launchDesktopProgram(int argc, char** argv);

} // namespace taviq::cli

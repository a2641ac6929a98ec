#pragma once
// Start-up of the desktop program.

namespace taviq::shell {

int runApplication(int argc, char** argv);

} // namespace taviq::shell

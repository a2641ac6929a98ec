// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the audio module, called by the taviq executable with the arguments after
// "audio": the sound libraries load only for this command.
#include "cli/audio_command.h"

#include <string>
#include <vector>

extern "C" __attribute__((visibility("default"))) int taviq_audio_main(int argc, char** argv) {
    return taviq::cli::RunAudio(std::vector<std::string>(argv, argv + argc));
}

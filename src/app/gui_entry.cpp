// Entry point of the desktop program module, called by the taviq executable.
#include "application.h"

extern "C" __attribute__((visibility("default"))) int taviq_gui_main(int argc, char** argv) {
    return taviq::app::runApplication(argc, argv);
}

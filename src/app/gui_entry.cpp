// SPDX-License-Identifier: GPL-3.0-or-later
// Entry points of the desktop program module, called by the taviq executable.
#include "application.h"
#include "textfiles/pdf_command.h"

extern "C" __attribute__((visibility("default"))) int taviq_gui_main(int argc, char** argv) {
    return taviq::app::RunApplication(argc, argv);
}

// taviq pdf: the renderer of printed pages, without the desktop program around it.
extern "C" __attribute__((visibility("default"))) int taviq_pdf_main(int argc, char** argv) {
    return taviq::textfiles::RunPdfCommand(argc, argv);
}

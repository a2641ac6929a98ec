// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing_state.h"

namespace taviq::shell {

namespace {
// Only the user-interface thread prints and closes windows.
bool g_printingActive = false;
} // namespace

bool PrintingActive() {
    return g_printingActive;
}
void SetPrintingActive(bool active) {
    g_printingActive = active;
}

} // namespace taviq::shell

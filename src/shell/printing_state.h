// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a document is being printed. While it is, the main window refuses to close.

namespace taviq::shell {

bool PrintingActive();
void SetPrintingActive(bool active);

} // namespace taviq::shell

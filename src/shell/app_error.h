// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's error report for a window or dialog that cannot be made.

namespace taviq::shell {

// Error codes of the report.
enum AppErrorCode : int {
    ErrorCreatingWindow = -1,
    ErrorMemoryShort = -2,
    ErrorCreatingChild = -4,
    ErrorMainWindow = -5,
};

// Asks "Error code = <code>. Continue?" (caption "Application Error", Yes and No, stop icon).
// Yes returns and the program goes on without the window; No ends the program at once with
// the code as its exit status.
void ReportAppError(int code);

} // namespace taviq::shell

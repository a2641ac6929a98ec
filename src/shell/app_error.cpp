// SPDX-License-Identifier: GPL-3.0-or-later
#include "app_error.h"

#include "message_box.h"

#include <QString>
#include <cstdio>
#include <cstdlib>

namespace taviq::shell {

// The call blocks until the box is answered.
void ReportAppError(int code) {
    const int answer = ShowMessageBox(nullptr, QStringLiteral("Error code = %1. Continue?").arg(code),
                                      QStringLiteral("Application Error"), MbYesNo | MbIconStop);
    if (answer == IdNo) {
        // std::_Exit runs no destructors or exit handlers and need not flush C streams, so they
        // are flushed here first.
        std::fflush(nullptr);
        std::_Exit(code);
    }
}

} // namespace taviq::shell

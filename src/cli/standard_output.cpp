// SPDX-License-Identifier: GPL-3.0-or-later
#include "standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace taviq::cli {

// Turns a failed write to standard output into a message and an exit status. The first failure's
// reason is kept, so fclose's errno counts only when the flush and ferror found nothing. A status
// of 2 stays 2.
int FinishStandardOutput(int status) {
    // Cleared so that an error left by an earlier write, which ferror reports without setting
    // errno, gives "a write failed" and not an unrelated reason.
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    int reason = errno;
    if (std::fclose(stdout) != 0 && !failed) {
        failed = true;
        reason = errno;
    }
    if (!failed) {
        return status;
    }
    std::fprintf(stderr, "taviq: could not write standard output: %s\n",
                 reason != 0 ? std::strerror(reason) : "a write failed");
    return status == 0 ? 1 : status;
}

} // namespace taviq::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard output is a file like any other: what the last writes left in its buffer can fail
// on a full disk or a closed pipe, so a command ends by writing it out and closing it, and
// a failure there is reported and fails the command, as GNU tools do.

namespace taviq::cli {

// Writes out and closes standard output. Returns status, or 1 when standard output could not
// be written and status was 0; the reason is then on standard error.
[[nodiscard]] int FinishStandardOutput(int status);

} // namespace taviq::cli

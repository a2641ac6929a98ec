// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Putting the files of one test set in place whole. The two sheets are written to temporary
// files beside them and the code text is written, all synced to the disk and checked; only
// then do the three go into place as one, through an intent record (replace_together.h). A
// set that cannot be written keeps its old code source and sheets, all three; a kill leaves
// it old, or new once the next start has finished its renames. The names are the program's
// own: a file of that name that is a link is replaced as a link, never written through.

#include "written_tests/template_merge.h"
#include "written_tests/work_files.h"

#include <string>
#include <string_view>

namespace taviq::written_tests {

// Puts a merged set in place and removes the work files of its letter. Returns an error
// text naming the file that could not be written, empty on success. The caller syncs the
// folder once the run's renames are done.
[[nodiscard]] std::string PutTestSetInPlace(const TestDirectory& directory, std::string_view testBaseName, char letter,
                                            const TestSetSheets& sheets);

// A letter whose sheets were not merged (Cancel, a failed merge): its code text becomes its
// code source only when the letter has no sheets yet, so that a new code source never stands
// beside old sheets; otherwise the code text is removed and the old set stays whole. The work
// files of the letter are removed. Returns an error text, empty on success.
[[nodiscard]] std::string PlaceUnmergedCodeText(const TestDirectory& directory, std::string_view testBaseName,
                                                char letter);

} // namespace taviq::written_tests

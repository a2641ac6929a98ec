// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// taviq generate-tests: writes test sets (code source, test sheet, answer sheet) into the
// current directory, as Written Tests > Generate with GO! does, on the same settings, which
// it never changes.

#include <string>
#include <vector>

namespace taviq::cli {

// Exit status: 0 when every test set was written; 1 for "Could not generate a QSO " or
// "Could not generate test "; 2 for a usage error or a script or template that cannot be opened.
int RunGenerateTests(const std::vector<std::string>& arguments);

} // namespace taviq::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// taviq pdf: text files as one PDF file, laid out as they print, each from a page of its own.
// The command line checks the arguments and the files; the pages themselves are made by the
// desktop program's renderer, which this command loads.

#include <string>
#include <vector>

namespace taviq::cli {

// Exit status: 0 when the PDF was written; 1 when it could not be written; 2 for a usage
// error or a file that cannot be read.
int RunPdf(const std::vector<std::string>& arguments);

} // namespace taviq::cli

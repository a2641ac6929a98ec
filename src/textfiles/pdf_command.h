// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The renderer's half of taviq pdf, run inside the desktop program's module without any
// window: arguments are the PDF file, the paper ("a4", "letter", or empty for the locale's)
// and the text files, already checked by the command line; or "--each", the paper, and pairs
// of a text file and the PDF file of its own it goes into.

namespace taviq::textfiles {

// Exit status: 0 written, 1 could not be written, 2 a text file could not be read.
int RunPdfCommand(int argc, char** argv);

} // namespace taviq::textfiles

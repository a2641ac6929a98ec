// SPDX-License-Identifier: GPL-3.0-or-later
#include "terminal_ui.h"

#include "cli/terminal_text.h"

#include <string>

namespace taviq::cli {

// Prints error messages on stderr and runs the prompt that asks whether to abort, retry or ignore.
// Both pass their text through ForStream for the stream they write to, and ask repeats its
// question until a line matches or the input ends.
void PrintError(const std::string& text) {
    // Error texts name files and quote their lines: control characters in them are shown.
    const std::string shown = ForStream(stderr, text);
    std::fprintf(stderr, "taviq: %.*s\n", static_cast<int>(shown.size()), shown.data());
}

void TerminalUi::showError(const std::string& text) {
    PrintError(text);
}

int TerminalUi::ask(const std::string& text) {
    const std::string shown = ForStream(m_out, text);
    std::fprintf(m_out, "%.*s\n", static_cast<int>(shown.size()), shown.data());
    for (;;) {
        std::fputs("Abort, Retry or Ignore? [a/r/i] ", m_out);
        std::fflush(m_out);
        std::string line;
        int c = 0;
        while ((c = std::fgetc(m_in)) != EOF && c != '\n') {
            // The rest of a longer line is read and dropped, so it cannot spill into the next
            // answer.
            if (line.size() < 16) {
                line += static_cast<char>(c);
            }
        }
        // Only an end of input with nothing before it closes the prompt: a last "r" without a line
        // feed still means Retry.
        if (c == EOF && line.empty()) {
            std::fputs("\n", m_out);
            return 0;
        }
        // Lines ending in CR LF leave the CR behind, which would keep "a" from matching.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "a" || line == "A" || line == "abort") {
            return Abort;
        }
        if (line == "r" || line == "R" || line == "retry") {
            return Retry;
        }
        if (line == "i" || line == "I" || line == "ignore") {
            return Ignore;
        }
    }
}

} // namespace taviq::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's side of a generation run on the terminal: messages on stderr, the
// characters-missing prompt answered on stdin.

#include "qso/qso_run_ui.h"

#include <cstdio>

namespace taviq::cli {

class TerminalUi final : public qso::MessageOwner,
                         public qso::MissingPrompt,
                         public qso::NumberDisplay,
                         public qso::QsoCounter {
public:
    TerminalUi(std::FILE* in, std::FILE* out) : m_in(in), m_out(out) {}

    void showError(const std::string& text) override;
    // Asks "Abort, Retry or Ignore?" until it gets one of them; the end of the input
    // closes the prompt without an answer.
    int ask(const std::string& text) override;
    // The terminal shows no running count.
    void showNumber(const std::string&) override {}
    void moveTo(int) override {}

    qso::QsoRunUi ui() { return {*this, *this, *this}; }

private:
    std::FILE* m_in;
    std::FILE* m_out;
};

// "taviq: " and the text, on stderr.
void PrintError(const std::string& text);

} // namespace taviq::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a QSO generation run needs from the user's side: the desktop program implements
// these with its dialogs and message boxes, the command line with the terminal.

#include <string>

namespace taviq::qso {

// Shows the run's failures: "Could not open file *.PHR script file: Could not read TAVIQ.PHR:
// it is a folder", "Could not generate a QSO ". The desktop program shows them with the caption "Error" and the stop
// icon.
class MessageOwner {
public:
    virtual ~MessageOwner() = default;
    virtual void showError(const std::string& text) = 0;
};

// The characters-missing prompt. Its buttons end it with their ids; any other result means
// it was closed otherwise (Escape, the close box).
class MissingPrompt {
public:
    enum Button : int { Abort = 3, Retry = 4, Ignore = 102 };

    virtual ~MissingPrompt() = default;
    virtual int ask(const std::string& text) = 0;
};

// The number of the QSO being made, as "3", or "3[1]" to "3[11]" while replacements are made.
class NumberDisplay {
public:
    virtual ~NumberDisplay() = default;
    virtual void showNumber(const std::string& text) = 0;
};

// The QSO Generate dialog's QSO count, which the run moves to each QSO as it starts it.
class QsoCounter {
public:
    virtual ~QsoCounter() = default;
    virtual void moveTo(int number) = 0;
};

struct QsoRunUi {
    MessageOwner& owner;
    MissingPrompt& prompt;
    NumberDisplay& display;
};

} // namespace taviq::qso

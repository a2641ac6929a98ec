// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window that may hold work not yet saved (an editor's text, a typed copy). Before the
// program ends, the main window asks each such window it owns, one after the other, the
// question the window's own close asks; a Cancel there keeps the program and every window
// open, and nothing is closed before every window has its answer.

class QWidget;

namespace taviq::shell {

class UnsavedWork {
public:
    UnsavedWork() = default;
    UnsavedWork(const UnsavedWork&) = delete;
    UnsavedWork& operator=(const UnsavedWork&) = delete;
    virtual ~UnsavedWork();

    // Asks about the work, if any, and saves it or lets it go as answered: false when the
    // program is to stay open (Cancel, or a save that did not happen).
    [[nodiscard]] virtual bool settleUnsavedWork() = 0;
};

// Asks every window that `owner` owns and that holds unsaved work, in turn, each brought to
// the front while it asks: false as soon as one keeps the program open.
[[nodiscard]] bool SettleUnsavedWork(QWidget& owner);

} // namespace taviq::shell

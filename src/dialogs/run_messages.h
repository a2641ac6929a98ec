// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The messages of a run, shown in message boxes owned by a window ("Error", stop icon).
// A run shows the wait cursor; a box shows the arrow while it waits for its answer.

#include "qso/qso_run_ui.h"

class QWidget;

namespace taviq::dialogs {

class RunMessages final : public qso::MessageOwner {
public:
    explicit RunMessages(QWidget* owner) : m_owner(owner) {}
    void showError(const std::string& text) override;

private:
    QWidget* m_owner;
};

// Puts the arrow over the wait cursor of a run for as long as it lives.
class ArrowWhileAsking {
public:
    ArrowWhileAsking();
    ~ArrowWhileAsking();
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;
};

} // namespace taviq::dialogs

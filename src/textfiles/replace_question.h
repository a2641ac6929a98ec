// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question before a command writes over a file the user named that is already there.

#include <QString>

class QWidget;

namespace taviq::textfiles {

// True when nothing is at the path, or when the user agrees to replace what is there.
[[nodiscard]] bool MayReplace(QWidget* owner, const QString& path, const QString& caption);

} // namespace taviq::textfiles

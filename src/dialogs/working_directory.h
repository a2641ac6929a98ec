// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's current directory, where test sets and temporary files are written and
// which the file name dialog changes.

#include <filesystem>
#include <optional>

class QWidget;

namespace taviq::dialogs {

// The directory in full; one that cannot be read (removed meanwhile) is reported in a
// message box owned by owner and gives nothing.
std::optional<std::filesystem::path> WorkingDirectory(QWidget* owner);

} // namespace taviq::dialogs

// SPDX-License-Identifier: GPL-3.0-or-later
#include "working_directory.h"

#include "run_messages.h"

#include <system_error>

namespace taviq::dialogs {

// Uses the error_code form of current_path, so a failure arrives in ec instead of as an exception.
std::optional<std::filesystem::path> WorkingDirectory(QWidget* owner) {
    std::error_code ec;
    std::filesystem::path directory = std::filesystem::current_path(ec);
    if (ec) {
        RunMessages(owner).showError("Could not read the current directory: " + ec.message() +
                                     ". Choose a directory in one of the file dialogs first.");
        // The user has already been told at this point; a caller only has to test for the empty
        // value and stop.
        return std::nullopt;
    }
    return directory;
}

} // namespace taviq::dialogs

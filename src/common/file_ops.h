// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small file operations shared by the generators and the commands.

#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::common {

// True when the path is not empty and names a regular file that can be opened for reading.
bool FileExists(const std::filesystem::path& path);

// Deletes the file; every error, a missing file included, is ignored.
void DeleteFile(const std::filesystem::path& path);

// Renames the file; every error is ignored, and an existing target makes it fail.
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// The file that the program names itself (TAVIQ.PHR, A.TMP, template.tpl, ...), found
// whatever the case of its file name on disk. The directory part is taken as given.
// When no such file exists, the path is returned unchanged.
std::filesystem::path FindFileAnyCase(const std::filesystem::path& path);

} // namespace taviq::common

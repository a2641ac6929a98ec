#pragma once
// Small file operations shared by the generators and the commands.

#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::common {

// True when the path is not empty and names a file that can be opened for reading.
bool FileExists(const std::filesystem::path& path);

// Deletes the file; every error, a missing file included, is ignored.
void DeleteFile(const std::filesystem::path& path);

// Renames the file; every error is ignored, and an existing target makes it fail.
void RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts `from` in place of `to` in one rename, so that `to` is never missing or half
// written: either the old file or the new one. Returns an error text, empty on success.
std::string ReplaceFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates a new file of a unique name in the folder of target, for a later rename over it,
// with the permissions target has, or else those of a new file. Returns its open descriptor,
// its path in created; -1, with errno set, when it cannot be created.
int CreateFileBeside(const std::filesystem::path& target, std::filesystem::path& created);

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames
// it over the target. The old file stays intact on any failure. Returns an error text,
// empty on success.
std::string WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The file that the program names itself (TAVIQ.PHR, A.TMP, template.tpl, ...), found
// whatever the case of its file name on disk. The directory part is taken as given.
// When no such file exists, the path is returned unchanged.
std::filesystem::path FindFileAnyCase(const std::filesystem::path& path);

} // namespace taviq::common

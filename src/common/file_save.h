// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a file so that nothing is lost: the new text is written to a temporary file beside
// the file it replaces, flushed to the disk and checked, and only then renamed over it, so a
// full disk, a kill or a power cut leaves the old file or the new one, never a mix.
//
// Where the file is found:
// - A file the user chose (the QSO file, --output, an editor's file, a template) that is a
//   symbolic link is written at the link's target, as editors do; a device, a FIFO or the
//   program's own standard output ("-", as command-line tools name it, or /dev/stdout) is
//   written through directly, with no temporary file.
// - A file the program names itself in its working folder (a test sheet) is never followed:
//   a link of that name is replaced as a link, by the rename.
// A read-only file is never replaced.

#include "common/output_file.h"
#include "common/temporary_files.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::common {

enum class LinkPolicy {
    WriteTarget, // the user chose the name: a link leads to the file to replace
    ReplaceLink, // the program chose the name: whatever stands there is replaced, never followed
};

// What a save does with a device or FIFO the user named: outputs write through it (the
// desktop program only into a FIFO that a program already reads, as it must never wait); a
// file written only where none exists yet (a default template) refuses it.
enum class SpecialFiles { WriteThrough, WriteThroughWithoutWaiting, Refuse };

class FileSave {
public:
    // what names the kind of file in messages: "QSO file", "template", "file".
    FileSave(std::filesystem::path requested, std::string what, LinkPolicy links = LinkPolicy::WriteTarget,
             SpecialFiles special = SpecialFiles::WriteThrough);

    // Finds the file to replace, refuses a folder or a read-only file, and makes the
    // temporary file (or opens a device or FIFO for writing through). An error text for the
    // user, naming the requested file, empty on success.
    [[nodiscard]] std::string open();

    bool write(std::string_view bytes) { return m_out.write(bytes); }
    bool failed() const { return m_out.failed(); }
    OutputFile& output() { return m_out; }

    // Writes out, syncs and closes the temporary file: only the rename is left. An error
    // removes the temporary file and leaves the old file as it was.
    [[nodiscard]] std::string finish();
    // finish() if it was not called, then the rename over the old file, made lasting by a
    // sync of the folder unless the caller syncs it once for many files.
    [[nodiscard]] std::string commit(bool syncFolder = true);
    // Gives the save up: the temporary file is removed, the old file stays.
    void cancel();

    // Puts a complete file, open as fd, in place of the target by renaming it, with the
    // permissions the target has, when both are on one file system; the save is then done.
    // False when they are not, or when the save writes through: the save then stays open
    // for the file's bytes.
    bool adopt(int fd, const std::filesystem::path& complete);

    bool writesThrough() const { return m_writeThrough; }
    // The finished temporary file, for a caller that renames it into place itself together
    // with other files (ReplaceTogether); replaced() then tells the save it is done.
    const std::filesystem::path& temporaryPath() const { return m_temporary.path(); }
    void replaced() { m_temporary.release(); }
    // The file that will be replaced: the requested one, or its link's target.
    const std::filesystem::path& target() const { return m_target; }
    // The requested file as messages name it: "the QSO file /home/x/TAVIQ.QSO".
    std::string shownName() const;

private:
    std::string fail(std::string_view verb, const std::string& reason);

    std::filesystem::path m_requested;
    std::string m_what;
    LinkPolicy m_links;
    SpecialFiles m_special;
    std::filesystem::path m_target;
    mode_t m_mode = 0;
    bool m_exists = false;
    bool m_writeThrough = false;
    bool m_finished = false;
    TemporaryFile m_temporary;
    OutputFile m_out;
};

// The whole save in one call. An error text naming the file, empty on success.
[[nodiscard]] std::string SaveFileBytes(const std::filesystem::path& path, std::string_view bytes,
                                        std::string_view what, LinkPolicy links = LinkPolicy::WriteTarget,
                                        SpecialFiles special = SpecialFiles::WriteThrough);

// Creates a work file the program names itself (A.TMP, QSO.TMP) anew: a file or link of that
// name left by an earlier run is removed, and the new one is created exclusively, never
// through a link. Returns the descriptor, or -1 with errno set.
int CreateWorkFile(const std::filesystem::path& path);

// Forces the renames made in the folder onto the disk.
void SyncFolder(const std::filesystem::path& folder);

// The permissions a file made to replace target gets: target's own, or those of a new file.
mode_t ModeForReplacing(const std::filesystem::path& target);

// Why a regular file must not be replaced: it is read-only ("the file is read-only"), or the
// program may not write it; empty when it may be, or is no regular file. Links are not followed.
[[nodiscard]] std::string ReplaceRefusal(const std::filesystem::path& path);

// Where a link the user chose leads, through every link of a chain; the path itself when it
// is no link. A dangling link leads to the file it would create. Empty, with errno set, for
// a loop of links.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

} // namespace taviq::common

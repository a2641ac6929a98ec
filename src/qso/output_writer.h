// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where generated text goes, byte by byte: a file (the QSO file's temporary, the code text of
// a test, its work files) or memory. A file writer keeps the first error it met, so that a
// full disk or a vanished folder stops the run at once and is reported when the file is
// closed instead of going unseen.

#include "common/output_file.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::qso {

class OutputWriter {
public:
    virtual ~OutputWriter() = default;
    virtual void write(std::string_view bytes) = 0;
    // True once a write has failed: the run stops, as nothing more can be kept.
    virtual bool failed() const { return false; }
};

class StringWriter final : public OutputWriter {
public:
    void write(std::string_view bytes) override { m_bytes += bytes; }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// Writes to a file of its own, or to the open file of a save (the QSO file of the command line).
class FileWriter final : public OutputWriter {
public:
    FileWriter() = default;
    explicit FileWriter(common::OutputFile& file) : m_file(&file) {}
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Creates a work file that the program names itself (QSO.TMP, A.TMP, A.TML) anew, never
    // through a link of that name. Returns an error text, empty on success.
    [[nodiscard]] std::string create(const std::filesystem::path& path);

    void write(std::string_view bytes) override { m_file->write(bytes); }
    bool failed() const override { return m_file->failed(); }

    // Closes the file of its own, first forcing its data onto the disk when it is to replace
    // another file. Returns the first error met since it was created, empty when every byte
    // was written.
    [[nodiscard]] std::string close(bool syncToDisk) { return m_file->close(syncToDisk); }

    const std::filesystem::path& path() const { return m_path; }

private:
    common::OutputFile m_own;
    common::OutputFile* m_file = &m_own;
    std::filesystem::path m_path;
};

} // namespace taviq::qso

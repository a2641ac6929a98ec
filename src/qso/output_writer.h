#pragma once
// Where generated text goes, byte by byte: a file (the QSO file's temporary, the code text of
// a test, its work files) or memory. A file writer keeps the first error it met, so that a
// full disk or a vanished folder is reported when the file is closed instead of going unseen.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace taviq::qso {

class OutputWriter {
public:
    virtual ~OutputWriter() = default;
    virtual void write(std::string_view bytes) = 0;
};

class StringWriter final : public OutputWriter {
public:
    void write(std::string_view bytes) override { m_bytes += bytes; }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

class FileWriter final : public OutputWriter {
public:
    FileWriter() = default;
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Creates the file empty, replacing an earlier one. Returns an error text, empty on success.
    std::string create(const std::filesystem::path& path);
    // Creates a new file of a unique name in the folder of target, for a later rename over it.
    std::string createBeside(const std::filesystem::path& target);

    void write(std::string_view bytes) override;

    // Closes the file, first forcing its data onto the disk when it is to replace another
    // file. Returns the first error met since it was created, empty when every byte was written.
    std::string close(bool syncToDisk);

    const std::filesystem::path& path() const { return m_path; }

private:
    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    std::string m_error;
};

} // namespace taviq::qso

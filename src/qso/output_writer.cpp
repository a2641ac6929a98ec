#include "output_writer.h"

#include "common/file_ops.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace taviq::qso {

namespace {
std::string errorText(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}
} // namespace

FileWriter::~FileWriter() {
    if (m_file) {
        std::fclose(m_file);
    }
}

std::string FileWriter::create(const std::filesystem::path& path) {
    m_path = path;
    m_file = std::fopen(path.c_str(), "wb");
    m_error = m_file ? std::string() : errorText("Could not create", path);
    return m_error;
}

std::string FileWriter::createBeside(const std::filesystem::path& target) {
    const int fd = common::CreateFileBeside(target, m_path);
    if (fd < 0) {
        m_error = errorText("Could not create a temporary file for", target);
        return m_error;
    }
    m_file = ::fdopen(fd, "wb");
    if (!m_file) {
        // The file would never be renamed over the target: it must not stay behind.
        m_error = errorText("Could not create", m_path);
        ::close(fd);
        common::DeleteFile(m_path);
    }
    return m_error;
}

void FileWriter::write(std::string_view bytes) {
    if (m_file && m_error.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
        m_error = errorText("Could not write", m_path);
    }
}

std::string FileWriter::close(bool syncToDisk) {
    if (!m_file) {
        return m_error.empty() ? "Could not write " + m_path.string() : m_error;
    }
    if (m_error.empty() && (std::fflush(m_file) != 0 || (syncToDisk && ::fsync(::fileno(m_file)) != 0))) {
        m_error = errorText("Could not write", m_path);
    }
    if (std::fclose(m_file) != 0 && m_error.empty()) {
        m_error = errorText("Could not write", m_path);
    }
    m_file = nullptr;
    return m_error;
}

} // namespace taviq::qso

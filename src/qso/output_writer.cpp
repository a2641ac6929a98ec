// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_writer.h"

#include "common/file_save.h"

#include <cerrno>
#include <cstring>

namespace taviq::qso {

std::string FileWriter::create(const std::filesystem::path& path) {
    m_path = path;
    const int fd = common::CreateWorkFile(path);
    if (fd < 0) {
        std::string error = "Could not create " + path.string() + ": " + std::strerror(errno);
        // The error goes to m_own as well as to the caller, because failed() and close() ask that
        // object in a writer made without a file.
        m_own.fail(error);
        return error;
    }
    m_own.attach(fd, path.string());
    return {};
}

} // namespace taviq::qso

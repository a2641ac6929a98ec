// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole files as bytes, for tests that write their input and compare what was written.

#include <QByteArray>
#include <QString>
#include <filesystem>

namespace taviq::test {

// The file's bytes; a file that cannot be read reads as "<missing>", so that a failed
// comparison says why.
QByteArray readBytes(const QString& path);
QByteArray readBytes(const std::filesystem::path& path);

// Writes the bytes as the whole file; a file that cannot be written fails the running test.
void writeBytes(const QString& path, const QByteArray& bytes);
void writeBytes(const std::filesystem::path& path, const QByteArray& bytes);

} // namespace taviq::test

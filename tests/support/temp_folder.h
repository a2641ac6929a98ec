// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh temporary folder, removed with all it holds, for the core's file operations.

#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

namespace taviq::test {

struct TempFolder {
    QTemporaryDir dir;
    std::filesystem::path path = QFile::encodeName(dir.path()).toStdString();
};

} // namespace taviq::test

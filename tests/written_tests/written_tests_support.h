#pragma once
// Helpers shared by the written-tests tests: fixture work files copied into a temporary
// folder, and a generator that draws chosen positions.

#include "common/random.h"
#include "support/bytes_of.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace taviq::test {

inline std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

inline QByteArray fixture(const QString& name) {
    return readBytes(fixturePath("written_tests/" + name));
}

// Copies fixtures from tests/data/written_tests into the folder.
inline void copyFixtures(const QTemporaryDir& dir, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        writeBytes(dir.filePath(name), fixture(name));
    }
}

// A generator whose next draws of Random(4) are the given positions.
inline common::Random randomDrawing(std::initializer_list<int> positions) {
    for (std::uint32_t state = 0;; ++state) {
        common::Random random(0u);
        random.setState(state);
        bool matches = true;
        for (const int p : positions) {
            matches = matches && random(4) == p;
        }
        if (matches) {
            random.setState(state);
            return random;
        }
    }
}

} // namespace taviq::test

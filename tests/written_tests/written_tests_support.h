// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <optional>
#include <string>
#include <vector>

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

// A generator whose next draws of Random(4) are the given positions, searched for among the
// first 2^24 states; none when a position is not one Random(4) draws or no state is found.
inline std::optional<common::Random> findDrawing(const std::vector<int>& positions) {
    for (const int p : positions) {
        if (p < 0 || p > 3) {
            return std::nullopt;
        }
    }
    for (std::uint32_t state = 0; state < (1u << 24); ++state) {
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
    return std::nullopt;
}

// As findDrawing; a drawing that cannot be found fails the running test.
inline common::Random randomDrawing(const std::vector<int>& positions) {
    std::optional<common::Random> random = findDrawing(positions);
    if (!random) {
        QTest::qFail("no generator draws these positions", __FILE__, __LINE__);
        return common::Random(0u);
    }
    return *random;
}

} // namespace taviq::test

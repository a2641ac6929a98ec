// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The core's texts as QByteArray, so that a failed QCOMPARE shows both sides.

#include <QByteArray>
#include <string>

namespace taviq::test {

inline QByteArray bytesOf(const std::string& text) {
    return QByteArray::fromStdString(text);
}

} // namespace taviq::test

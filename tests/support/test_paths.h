// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the tests find their fixtures, the shipped sample files and the built programs.

#include <QString>

namespace taviq::test {

QString fixturePath(const QString& name); // tests/data/<name>
QString distPath(const QString& name);    // dist/<name>
QString binPath(const QString& name);     // the build's bin/<name>

} // namespace taviq::test

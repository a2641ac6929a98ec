// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Looks topics up in the built help file on its own, beside the program's help window, so
// that a test compares what the window shows with what the file says.

#include <QHelpEngineCore>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace taviq::test {

class HelpLookup {
public:
    HelpLookup();

    bool isOpen() const { return m_open; }
    // The page that carries the identifier or the keyword; empty when the file has none.
    QUrl identifier(const QString& id) const;
    QUrl keyword(const QString& keyword) const;
    QUrl context(int number) const { return identifier(QStringLiteral("ctx-%1").arg(number)); }
    QHelpEngineCore& engine() { return *m_engine; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QHelpEngineCore> m_engine;
    bool m_open = false;
};

} // namespace taviq::test

// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_help_lookup.h"

#include "support/test_paths.h"

#include <QHelpLink>

namespace taviq::test {

// Registers Taviq.qch in a collection of its own in a temporary folder and answers look-ups from
// it. Read-only mode goes off first, because registering writes to the collection. The steps stop
// at the first failure, which leaves m_open false.
HelpLookup::HelpLookup() {
    m_engine = std::make_unique<QHelpEngineCore>(m_dir.filePath(QStringLiteral("lookup.qhc")));
    m_engine->setReadOnly(false);
    m_open = m_dir.isValid() && m_engine->setupData() &&
             m_engine->registerDocumentation(binPath(QStringLiteral("Taviq.qch")));
}

QUrl HelpLookup::identifier(const QString& id) const {
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(id);
    return links.isEmpty() ? QUrl() : links.first().url;
}

QUrl HelpLookup::keyword(const QString& keyword) const {
    const QList<QHelpLink> links = m_engine->documentsForKeyword(keyword);
    return links.isEmpty() ? QUrl() : links.first().url;
}

} // namespace taviq::test

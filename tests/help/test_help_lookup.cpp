#include "test_help_lookup.h"

#include <QHelpLink>

#include "support/test_paths.h"

namespace taviq::test {

HelpLookup::HelpLookup() {
    m_engine = std::make_unique<QHelpEngineCore>(m_dir.filePath(QStringLiteral("lookup.qhc")));
    m_engine->setReadOnly(false);
    m_open = m_dir.isValid() && m_engine->setupData() && m_engine->registerDocumentation(binPath(QStringLiteral("Taviq.qch")));
}

QUrl HelpLookup::identifier(const QString& id) const {
    const QList<QHelpLink> links = m_engine->documentsForIdentifier(id);
    return links.isEmpty() ? QUrl() : links.first().url;
}

QUrl HelpLookup::keyword(const QString& keyword) const {
    const QList<QHelpLink> links = m_engine->documentsForKeyword(keyword);
    return links.isEmpty() ? QUrl() : links.first().url;
}

QList<int> allHelpContexts() {
    return {5,  10,  15,  20,  25,  30,  35,  40,  45,  50,  55,  60,  61,  62,  65,  70,  71,  75, 80,
            85, 90,  95,  100, 105, 110, 115, 120, 125, 206, 207, 208, 300, 301, 302, 303, 306, 307, 904};
}

} // namespace taviq::test

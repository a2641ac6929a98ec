// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_browser.h"

#include <QDesktopServices>
#include <QHelpEngineCore>

namespace taviq::help {

namespace {
const QString kHelpScheme = QStringLiteral("qthelp");
}

HelpBrowser::HelpBrowser(const QHelpEngineCore& engine, QWidget* parent) : QTextBrowser(parent), m_engine(engine) {
    setObjectName(QStringLiteral("helpTopic"));
    setOpenLinks(false);
    // Pages of the help file open here; anything else (a web address in a page) goes to the
    // desktop's own program for it.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == kHelpScheme) {
            setSource(url);
        } else {
            QDesktopServices::openUrl(url);
        }
    });
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() == kHelpScheme) {
        return m_engine.fileData(name);
    }
    return QTextBrowser::loadResource(type, name);
}

} // namespace taviq::help

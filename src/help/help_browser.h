// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The topic pane of the help window: shows the pages of the help file, which live inside
// the compressed help file and are read through the help engine.

#include <QTextBrowser>

class QHelpEngineCore;

namespace taviq::help {

class HelpBrowser final : public QTextBrowser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpBrowser)

public:
    HelpBrowser(const QHelpEngineCore& engine, QWidget* parent);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    const QHelpEngineCore& m_engine;
};

} // namespace taviq::help

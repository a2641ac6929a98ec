// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The resource library is a static library: its pictures are linked in only when named.
static void initTaviqResources() {
    // The macro declares a function of the global namespace, so it cannot be used inside
    // taviq::shell.
    Q_INIT_RESOURCE(taviq);
}

namespace taviq::shell {

namespace {
// The static local runs the registration on the first call only.
void ensureResources() {
    static const bool initialised = (initTaviqResources(), true);
    (void)initialised;
}
} // namespace

// Resource paths are case-sensitive, so the name is lowered: "Taviq" gives
// ":/taviq/bitmaps/taviq.png". ButtonGlyph does not do this and needs the exact name.
QString BitmapPath(const QString& name) {
    ensureResources();
    return QStringLiteral(":/taviq/bitmaps/%1.png").arg(name.toLower());
}

QString ButtonFacePath(int resourceNumber) {
    ensureResources();
    return QStringLiteral(":/taviq/faces/%1.png").arg(resourceNumber);
}

QIcon ButtonGlyph(const QString& name) {
    ensureResources();
    return QIcon(QStringLiteral(":/taviq/glyphs/%1.png").arg(name));
}

QIcon TaviqIcon() {
    ensureResources();
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/taviq/icon/%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

// Needs the application object to exist, since it builds a QPixmap.
QCursor HelpCursor() {
    ensureResources();
    return QCursor(QPixmap(QStringLiteral(":/taviq/helpcursor.png")), 0, 0);
}

} // namespace taviq::shell

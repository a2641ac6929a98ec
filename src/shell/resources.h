// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's pictures, icon, cursor and button faces, kept as resources.

#include <QString>

class QCursor;
class QIcon;

namespace taviq::shell {

// The resource path of a named bitmap ("Taviq" is the About picture) or of a numbered
// button face (1000, 3000, 5000 plus the button id, and 2000, 4000, 6000 plus it for the
// small faces).
QString BitmapPath(const QString& name);
QString ButtonFacePath(int resourceNumber);

// The glyph of a standard dialog button: "ok", "cancel", "no", "help", "abort", "retry", "ignore".
QIcon ButtonGlyph(const QString& name);

QIcon TaviqIcon();
// The arrow with a question mark shown in help mode; its hot spot is the arrow's tip.
QCursor HelpCursor();

} // namespace taviq::shell

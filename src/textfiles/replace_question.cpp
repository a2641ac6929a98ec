// SPDX-License-Identifier: GPL-3.0-or-later
#include "replace_question.h"

#include "shell/message_box.h"

#include <QDir>
#include <QFileInfo>

namespace taviq::textfiles {

bool MayReplace(QWidget* owner, const QString& path, const QString& caption) {
    // A link that points nowhere is there too: writing goes to its target.
    const QFileInfo target(path);
    if (!target.exists() && !target.isSymLink()) {
        return true;
    }
    return shell::ShowMessageBox(
               owner, QStringLiteral("%1 already exists.\n\nReplace it?").arg(QDir::toNativeSeparators(path)), caption,
               shell::MbYesNo | shell::MbIconQuestion) == shell::IdYes;
}

} // namespace taviq::textfiles

// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory_list.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <algorithm>

namespace taviq::textfiles {

namespace {
constexpr int kEntryPathRole = Qt::UserRole;
} // namespace

// Clearing deletes the old items, so item pointers kept from before the call are no longer valid.
void FillDirectoryList(QListWidget* list, const QString& directory) {
    list->clear();
    auto add = [list](const QString& text, const QString& entryPath) {
        // Constructing the item with the list as parent also appends it, so the calls below set
        // the order shown.
        auto* item = new QListWidgetItem(u'[' + text + u']', list);
        item->setData(kEntryPathRole, entryPath);
    };
    const QDir dir(directory);
    if (!dir.isRoot()) {
        add(QStringLiteral(".."), QStringLiteral("../"));
    }
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        // A directory "src" is shown as "[src]" and keeps "src/".
        add(name, name + u'/');
    }
    for (const QFileInfo& root : QDir::drives()) {
        add(root.absoluteFilePath(), root.absoluteFilePath());
    }
}

bool SetCurrentDirectory(const QString& directory) {
    const QFileInfo info(directory);
    return info.isDir() && info.isReadable() && info.isExecutable() && QDir::setCurrent(directory);
}

QString SelectedEntryPath(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    // The current item can be unselected, so both are checked.
    return item && item->isSelected() ? item->data(kEntryPathRole).toString() : QString();
}

void MakeRoomForPath(QLabel* label, const QString& directory) {
    const QScreen* screen = label->screen();
    const int room = screen ? screen->availableGeometry().width() * 2 / 3 : 400;
    // On a screen 1500 wide the room is 1000: a path 300 wide asks for 302, one 1200 wide for
    // 1000. A larger minimum set before is kept.
    const int whole = std::min(label->fontMetrics().horizontalAdvance(directory) + 2, room);
    label->setMinimumWidth(std::max(label->minimumWidth(), whole));
}

void ShowDirectoryPath(QLabel* label, const QString& directory) {
    label->setToolTip(directory);
    // The cut fits the label's width at this moment, so it must be called again after the label
    // changes size.
    label->setText(label->fontMetrics().elidedText(directory, Qt::ElideMiddle, label->width()));
}

} // namespace taviq::textfiles

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Search (32530) and Replace (32531) dialogs. They show a window's SearchSettings and
// write the controls back only on OK.

#include "search.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace taviq::textfiles {

enum class SearchDialogKind { Find, Replace };

class SearchDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchDialog)

public:
    SearchDialog(QWidget* owner, SearchDialogKind kind, SearchSettings& settings);

    void accept() override; // OK (1) stores the controls
    void reject() override; // Cancel (2) leaves the settings as they were

private:
    SearchDialogKind m_kind;
    SearchSettings& m_settings;
    QLineEdit* m_findEdit = nullptr;
    QCheckBox* m_matchCaseBox = nullptr;
    QLineEdit* m_newTextEdit = nullptr;
    QCheckBox* m_replaceEveryBox = nullptr;
    QCheckBox* m_askEachBox = nullptr;
};

} // namespace taviq::textfiles

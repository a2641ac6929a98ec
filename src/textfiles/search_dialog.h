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
    QLineEdit* m_findEdit = nullptr;        // 100
    QCheckBox* m_matchCaseBox = nullptr;    // 101
    QLineEdit* m_newTextEdit = nullptr;     // 102
    QCheckBox* m_replaceEveryBox = nullptr; // 103
    QCheckBox* m_askEachBox = nullptr;      // 104
};

} // namespace taviq::textfiles

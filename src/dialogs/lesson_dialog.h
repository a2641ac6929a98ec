// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// QSO > Lesson...: a lesson's file made from the desktop program, as taviq generate-lesson
// makes it. The lesson (its characters shown beside it), the kind of material, its minutes,
// the weak characters for code groups and the file; the lesson order can be changed here
// and is then kept in the settings. GO! writes the file and shows what it holds; the dialog
// stays open for the next lesson's file.

#include "settings/settings.h"

#include <QDialog>
#include <filesystem>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace taviq::dialogs {

class LessonDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LessonDialog)

public:
    // The files go into folder; settings gives the speeds and scripts, and takes a changed
    // order (store.setChanged() then).
    LessonDialog(QWidget* owner, settings::SettingsStore& store, std::filesystem::path folder);

    // Writes the lesson's file; false, with the reason shown in the dialog, when it could not.
    bool generate();

    QString resultText() const;

private:
    void orderEdited();
    void lessonChanged();

    settings::SettingsStore& m_store;
    std::filesystem::path m_folder;
    QLineEdit* m_order;
    QSpinBox* m_lesson;
    QLabel* m_characters;
    QComboBox* m_kind;
    QDoubleSpinBox* m_minutes;
    QLineEdit* m_weak;
    QLineEdit* m_file;
    QLabel* m_result;
    QPushButton* m_go;
    QString m_defaultFile; // the file name the lesson gives, until the user types another
};

// The command: the dialog on the working folder.
void GenerateLessonCommand(QWidget* owner, settings::SettingsStore& store);

} // namespace taviq::dialogs

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Listen window's exercise marks: each exercise's number sent before it, BT between two,
// and a pause of silence between two, so that students know where they are in a file of
// several QSOs. Kept in the settings, as `taviq audio` reads them.

#include "sender/exercise_marks.h"
#include "settings/settings.h"

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace taviq::listen {

class ExerciseRow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExerciseRow)

public:
    explicit ExerciseRow(QWidget* parent = nullptr);

    sender::ExerciseMarks marks() const;
    // The first control, for a label's buddy.
    QWidget* first() const;

    void loadFrom(const settings::ProgramSettings& settings);
    void storeTo(settings::ProgramSettings& settings) const;

signals:
    void changed();

private:
    QCheckBox* m_numbered = nullptr;
    QCheckBox* m_sign = nullptr;
    QSpinBox* m_pause = nullptr;
};

} // namespace taviq::listen

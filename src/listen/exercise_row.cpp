// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/exercise_row.h"

#include "written_tests/speed_details.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace taviq::listen {

// Three controls edit the marks sent around exercises, and a change by the user in any of them is
// passed on as changed(). loadFrom() fills them from the settings without that signal, marks()
// gives their state to whoever builds the sound, and storeTo() writes it into a settings record.
// The row keeps no copy: the controls themselves are the state.
ExerciseRow::ExerciseRow(QWidget* parent) : QWidget(parent) {
    m_numbered = new QCheckBox(QStringLiteral("Nu&mbered"), this);
    m_numbered->setObjectName(QStringLiteral("numberExercises"));
    m_numbered->setToolTip(QStringLiteral("Send each exercise's number before it (an exercise ends at an empty line)"));
    m_sign = new QCheckBox(QStringLiteral("Si&gn BT between"), this);
    m_sign->setObjectName(QStringLiteral("exerciseSign"));
    m_pause = new QSpinBox(this);
    m_pause->setObjectName(QStringLiteral("exercisePause"));
    m_pause->setRange(0, sender::kLongestExercisePause);
    m_pause->setSuffix(QStringLiteral(" s"));
    m_pause->setAccessibleName(QStringLiteral("Pause between exercises"));
    auto* pauseLabel = new QLabel(QStringLiteral("Pa&use:"), this);
    pauseLabel->setBuddy(m_pause);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_numbered);
    layout->addWidget(m_sign);
    layout->addWidget(pauseLabel);
    layout->addWidget(m_pause);
    layout->addStretch();
    connect(m_numbered, &QCheckBox::toggled, this, &ExerciseRow::changed);
    connect(m_sign, &QCheckBox::toggled, this, &ExerciseRow::changed);
    connect(m_pause, &QSpinBox::valueChanged, this, &ExerciseRow::changed);
}

// Filled by position, so the order must stay that of the fields in ExerciseMarks.
sender::ExerciseMarks ExerciseRow::marks() const {
    return {m_numbered->isChecked(), m_sign->isChecked(), m_pause->value()};
}

QWidget* ExerciseRow::first() const {
    return m_numbered;
}

// The blockers hold until the end of the function. Without them each differing value would emit
// changed(), with the later controls still showing old values.
void ExerciseRow::loadFrom(const settings::ProgramSettings& settings) {
    const QSignalBlocker numbered(m_numbered);
    const QSignalBlocker sign(m_sign);
    const QSignalBlocker pause(m_pause);
    const sender::ExerciseMarks marks = written_tests::ExerciseMarksOf(settings);
    m_numbered->setChecked(marks.Numbered);
    m_sign->setChecked(marks.Sign);
    m_pause->setValue(marks.PauseSeconds);
}

// Writes the record alone; the caller compares it and marks the settings as changed.
void ExerciseRow::storeTo(settings::ProgramSettings& settings) const {
    settings.NumberExercises = m_numbered->isChecked() ? 1 : 0;
    settings.ExerciseSign = m_sign->isChecked() ? 1 : 0;
    settings.ExercisePause = m_pause->value();
}

} // namespace taviq::listen

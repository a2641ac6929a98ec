// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Listen window's Conditions section: presets a teacher picks in one step (Clear, Good
// band, Noisy, Crowded) beside the detailed controls of two operators, their fists, noise and
// its filter, crashes, fading and QRM. Any change is told at once, so that playing takes it
// from the next element.

#include "sender/band_conditions.h"
#include "settings/settings.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

namespace taviq::listen {

class ConditionsSection final : public QGroupBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConditionsSection)

public:
    explicit ConditionsSection(QWidget* parent = nullptr);

    // The conditions shown, with this seed.
    sender::BandConditions conditions(std::uint64_t seed) const;
    void setConditions(const sender::BandConditions& conditions);

    void loadFrom(const settings::ProgramSettings& settings);
    void storeTo(settings::ProgramSettings& settings) const;

signals:
    void changed();

private:
    void choosePreset(int index);
    void controlsChanged();

    QComboBox* m_preset = nullptr;
    QCheckBox* m_twoOperators = nullptr;
    QSpinBox* m_toneLow = nullptr;
    QSpinBox* m_toneHigh = nullptr;
    QSpinBox* m_speedSpread = nullptr;
    QSpinBox* m_fistLow = nullptr;
    QSpinBox* m_fistHigh = nullptr;
    QCheckBox* m_noise = nullptr;
    QSpinBox* m_signalToNoise = nullptr;
    QLabel* m_sUnits = nullptr;
    QSpinBox* m_filter = nullptr;
    QSpinBox* m_crashes = nullptr;
    QSpinBox* m_fadingDepth = nullptr;
    QSpinBox* m_fadingPeriod = nullptr;
    QCheckBox* m_qrm = nullptr;
    QSpinBox* m_qrmLevel = nullptr;
    QSpinBox* m_qrmOffset = nullptr;
    bool m_showing = false; // while controls are set from a record, not by the user
};

} // namespace taviq::listen

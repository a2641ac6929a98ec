// SPDX-License-Identifier: GPL-3.0-or-later
#include "listen/conditions_section.h"

#include "sender/band_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace taviq::listen {

namespace {

// The item after the presets, shown once a control differs from every preset.
constexpr int kCustom = static_cast<int>(std::size(sender::kBandPresets));

} // namespace

// The controls are made first, then laid out, then filled. Each spin box and check box reports to
// controlsChanged(), which reads nearly all the others, so no report may arrive before the last of
// them exists. The closing setConditions() makes the first one.
ConditionsSection::ConditionsSection(QWidget* parent) : QGroupBox(QStringLiteral("Conditions"), parent) {
    setObjectName(QStringLiteral("conditions"));
    auto spin = [this](const char* name, int low, int high, const char* suffix, int step = 1) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(low, high);
        box->setSuffix(QString::fromLatin1(suffix));
        box->setSingleStep(step);
        // Connected after setRange(): a new spin box stands at 0, so a range that leaves 0 out
        // moves the value and emits valueChanged(), which would run controlsChanged() while later
        // controls are still null.
        connect(box, &QSpinBox::valueChanged, this, &ConditionsSection::controlsChanged);
        return box;
    };
    auto check = [this](const char* name, const char* text) {
        auto* box = new QCheckBox(QString::fromUtf8(text), this);
        box->setObjectName(QString::fromLatin1(name));
        connect(box, &QCheckBox::toggled, this, &ConditionsSection::controlsChanged);
        return box;
    };
    m_preset = new QComboBox(this);
    m_preset->setObjectName(QStringLiteral("preset"));
    // Added in the order of kBandPresets, so that an item's index is also the preset's index in
    // the array and "Custom", added next, lands on kCustom. choosePreset() and controlsChanged()
    // both count on this.
    for (const sender::BandPreset preset : sender::kBandPresets) {
        m_preset->addItem(QString::fromUtf8(sender::PresetName(preset).data()));
    }
    m_preset->addItem(QStringLiteral("Custom"));
    m_twoOperators = check("twoOperators", "T&wo operators");
    m_toneLow = spin("toneLow", sender::kLowestVoiceTone, sender::kHighestVoiceTone, " Hz", 10);
    m_toneHigh = spin("toneHigh", sender::kLowestVoiceTone, sender::kHighestVoiceTone, " Hz", 10);
    m_speedSpread = spin("speedSpread", 0, sender::kHighestSpeedSpread, " wpm");
    m_fistLow = spin("fistLow", 0, sender::kHighestFist, "", 5);
    m_fistHigh = spin("fistHigh", 0, sender::kHighestFist, "", 5);
    m_noise = check("noise", "&Noise");
    m_signalToNoise = spin("signalToNoise", sender::kLowestSignalToNoise, sender::kHighestSignalToNoise, " dB");
    m_sUnits = new QLabel(this);
    m_sUnits->setObjectName(QStringLiteral("sUnits"));
    m_filter = spin("filter", sender::kNarrowestFilter, sender::kWidestFilter, " Hz", 50);
    m_crashes = spin("crashes", 0, sender::kMostCrashes, " a minute");
    m_fadingDepth = spin("fadingDepth", 0, sender::kDeepestFading, " dB");
    m_fadingPeriod = spin("fadingPeriod", sender::kShortestFadingPeriod, sender::kLongestFadingPeriod, " s");
    m_qrm = check("qrm", "&QRM");
    m_qrmLevel = spin("qrmLevel", sender::kLowestQrmLevel, sender::kHighestQrmLevel, " dB");
    m_qrmOffset = spin("qrmOffset", -sender::kWidestQrmOffset, sender::kWidestQrmOffset, " Hz", 10);

    auto* grid = new QGridLayout(this);
    int row = 0;
    const auto label = [this](const char* text, QWidget* buddy) {
        auto* shown = new QLabel(QString::fromUtf8(text), this);
        shown->setBuddy(buddy);
        return shown;
    };
    const auto pair = [this](QWidget* first, const char* between, QWidget* second) {
        auto* row = new QHBoxLayout;
        row->addWidget(first);
        row->addWidget(new QLabel(QString::fromUtf8(between), this));
        row->addWidget(second);
        row->addStretch();
        return row;
    };
    // The last widget put in a grid row carries the row++, so a control added to a row must go
    // before it or take over the increment.
    grid->addWidget(label("&Band:", m_preset), row, 0);
    grid->addWidget(m_preset, row++, 1);
    grid->addWidget(m_twoOperators, row, 0);
    grid->addLayout(pair(m_toneLow, "to", m_toneHigh), row, 1);
    grid->addWidget(label("Speeds &differ by:", m_speedSpread), row, 2);
    grid->addWidget(m_speedSpread, row++, 3);
    grid->addWidget(label("&Fist:", m_fistLow), row, 0);
    grid->addLayout(pair(m_fistLow, "to", m_fistHigh), row++, 1);
    grid->addWidget(m_noise, row, 0);
    grid->addLayout(pair(m_signalToNoise, "", m_sUnits), row, 1);
    grid->addWidget(label("F&ilter:", m_filter), row, 2);
    grid->addWidget(m_filter, row++, 3);
    grid->addWidget(label("C&rashes:", m_crashes), row, 0);
    grid->addWidget(m_crashes, row, 1);
    grid->addWidget(label("F&ading:", m_fadingDepth), row, 2);
    grid->addLayout(pair(m_fadingDepth, "every", m_fadingPeriod), row++, 3);
    grid->addWidget(m_qrm, row, 0);
    grid->addLayout(pair(m_qrmLevel, "at", m_qrmOffset), row++, 1);
    grid->setColumnStretch(1, 1);

    // activated() comes from a choice by the user, not from setCurrentIndex(). With
    // currentIndexChanged() the index set in controlsChanged() would apply a preset again.
    connect(m_preset, &QComboBox::activated, this, &ConditionsSection::choosePreset);
    // A default record brings the enabled states, the S meter text and the preset shown into line
    // with the controls.
    setConditions({});
}

// Either box of a pair may hold the larger value: tones of 700 to 500 come out as ToneLow 500 and
// ToneHigh 700, and the boxes stay as typed. Values of disabled controls are included too.
sender::BandConditions ConditionsSection::conditions(std::uint64_t seed) const {
    sender::BandConditions c;
    c.Operators = m_twoOperators->isChecked() ? 2 : 1;
    c.ToneLow = std::min(m_toneLow->value(), m_toneHigh->value());
    c.ToneHigh = std::max(m_toneLow->value(), m_toneHigh->value());
    c.SpeedSpread = m_speedSpread->value();
    c.FistLow = std::min(m_fistLow->value(), m_fistHigh->value());
    c.FistHigh = std::max(m_fistLow->value(), m_fistHigh->value());
    c.Noise = m_noise->isChecked();
    c.SignalToNoise = m_signalToNoise->value();
    c.Filter = m_filter->value();
    c.Crashes = m_crashes->value();
    c.FadingDepth = m_fadingDepth->value();
    c.FadingPeriod = m_fadingPeriod->value();
    c.Qrm = m_qrm->isChecked();
    c.QrmLevel = m_qrmLevel->value();
    c.QrmOffset = m_qrmOffset->value();
    c.Seed = seed;
    return c;
}

// Sets the controls with m_showing on, so that a dozen separate changes end in one
// controlsChanged() and one changed(). A value outside a spin box's range is cut to that range, so
// conditions() may then give back something else than c.
void ConditionsSection::setConditions(const sender::BandConditions& c) {
    m_showing = true;
    // More than two operators also tick the box, and conditions() then gives 2.
    m_twoOperators->setChecked(c.Operators >= 2);
    m_toneLow->setValue(c.ToneLow);
    m_toneHigh->setValue(c.ToneHigh);
    m_speedSpread->setValue(c.SpeedSpread);
    m_fistLow->setValue(c.FistLow);
    m_fistHigh->setValue(c.FistHigh);
    m_noise->setChecked(c.Noise);
    m_signalToNoise->setValue(c.SignalToNoise);
    m_filter->setValue(c.Filter);
    m_crashes->setValue(c.Crashes);
    m_fadingDepth->setValue(c.FadingDepth);
    m_fadingPeriod->setValue(c.FadingPeriod);
    m_qrm->setChecked(c.Qrm);
    m_qrmLevel->setValue(c.QrmLevel);
    m_qrmOffset->setValue(c.QrmOffset);
    // Cleared before the call, since controlsChanged() returns at once while it is set.
    m_showing = false;
    controlsChanged();
}

void ConditionsSection::choosePreset(int index) {
    // Choosing Custom itself changes no control; it keeps the values already shown.
    if (index < kCustom) {
        setConditions(sender::PresetConditions(sender::kBandPresets[index], 0));
    }
}

// Brings what depends on the controls up to date, then tells the owner. A disabled detail keeps
// its value, so ticking its box again brings the old setting back.
void ConditionsSection::controlsChanged() {
    if (m_showing) {
        return;
    }
    for (QWidget* detail : std::initializer_list<QWidget*>{m_toneLow, m_toneHigh, m_speedSpread}) {
        detail->setEnabled(m_twoOperators->isChecked());
    }
    m_signalToNoise->setEnabled(m_noise->isChecked());
    m_qrmLevel->setEnabled(m_qrm->isChecked());
    m_qrmOffset->setEnabled(m_qrm->isChecked());
    m_fadingPeriod->setEnabled(m_fadingDepth->value() > 0);
    // As a receiver's meter reads it: the signal at S9, the noise so many S units below.
    const int units = m_signalToNoise->value() / sender::kDecibelsPerSUnit;
    // Counted in whole S units down from 9: 2 units give "(S9 over S7)", 8 give S1. From 9 units
    // on there is no S number left to name, and the label is empty.
    m_sUnits->setText(m_noise->isChecked() && units >= 0 && units < 9 ? QStringLiteral("(S9 over S%1)").arg(9 - units)
                                                                      : QString());
    // Both sides of the comparison get seed 0, so that a seed cannot make a preset look changed.
    const sender::BandConditions shown = conditions(0);
    int preset = kCustom;
    for (int i = 0; i < kCustom; ++i) {
        // The loop runs on after a match, so of two equal presets the later one would be shown.
        if (sender::PresetConditions(sender::kBandPresets[i], 0) == shown) {
            preset = i;
        }
    }
    m_preset->setCurrentIndex(preset);
    emit changed();
}

// Goes through setConditions(), so changed() is emitted here as well; an owner that must not hear
// of it loads before connecting.
void ConditionsSection::loadFrom(const settings::ProgramSettings& settings) {
    setConditions(sender::ConditionsFromSettings(settings));
}

// Stores tones and fists already put in order, so a pair typed the wrong way round shows low to
// high at the next load. The seed stored from here is 0, whatever seed is being played.
void ConditionsSection::storeTo(settings::ProgramSettings& settings) const {
    sender::StoreConditions(conditions(0), settings);
}

} // namespace taviq::listen

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band condition options of taviq audio: a preset, two operators, fists, noise (as a
// ratio in dB or as S units), crashes, fading, QRM, the filter and the seed. Each one not
// given falls back to the preset when one is named, else to its key in the settings file.

#include "cli/option_parser.h"
#include "sender/band_conditions.h"
#include "settings/settings.h"

#include <cstdint>
#include <optional>

namespace taviq::cli {

class BandOptions {
public:
    void addTo(OptionParser& parser);

    // The conditions to send in; the seed is drawn at random when none was given.
    sender::BandConditions conditions(const settings::ProgramSettings& settings) const;
    bool hasSeed() const { return m_seed.has_value(); }

private:
    std::optional<sender::BandPreset> m_preset;
    std::optional<int> m_operators, m_toneLow, m_toneHigh, m_speedSpread, m_fistLow, m_fistHigh;
    std::optional<bool> m_noise;
    std::optional<int> m_signalToNoise, m_filter, m_crashes, m_fadingDepth, m_fadingPeriod;
    std::optional<bool> m_qrm;
    std::optional<int> m_qrmLevel, m_qrmOffset;
    std::optional<std::uint64_t> m_seed;
};

} // namespace taviq::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band conditions as the [Sound] section of the settings keeps them: one reading and one
// storing for every window and command that sends in them.

#include "sender/band_conditions.h"
#include "settings/settings.h"

#include <cstdint>

namespace taviq::sender {

// The conditions the settings hold, with this seed. A range kept high end first (a file
// written by hand) is put in order.
BandConditions ConditionsFromSettings(const settings::ProgramSettings& settings, std::uint64_t seed = 0);

// Keeps every condition but the seed, which no file holds.
void StoreConditions(const BandConditions& conditions, settings::ProgramSettings& settings);

} // namespace taviq::sender

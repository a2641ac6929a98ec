// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/band_options.h"

#include "sender/band_settings.h"

#include <random>
#include <string_view>

namespace taviq::cli {

namespace {

// A whole number, maybe signed, within the range.
std::optional<int> signedInRange(std::string_view text, int low, int high) {
    // The sign is noted before it is removed, since ParseNumber delivers an unsigned number: "-12"
    // is parsed as 12 and turned back into -12 below.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    unsigned long long number = 0;
    // The limit of 1000000 is wide enough to be only a first bound; it keeps the negation below
    // free of overflow. The range proper is tested on the signed value, so the final cast to int
    // cannot lose anything.
    if (!ParseNumber(std::string(text), 1000000, number)) {
        return std::nullopt;
    }
    const long long value = negative ? -static_cast<long long>(number) : static_cast<long long>(number);
    if (value < low || value > high) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

// "the filter's width goes from 200 to 2700 Hz"
std::string range(std::string_view what, int low, int high, std::string_view unit = {}) {
    // Without a unit no space is left at the end: "the fist" with 0 and 100 gives "the fist goes
    // from 0 to 100".
    return std::string(what) + " goes from " + std::to_string(low) + " to " + std::to_string(high) +
           (unit.empty() ? "" : " ") + std::string(unit);
}

// "A,B" of two numbers within their ranges.
bool pairInRange(const std::string& text, int lowA, int highA, int lowB, int highB, int& a, int& b) {
    // The text is split at its first comma; anything after that, a second comma included, belongs
    // to the second number.
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    const std::optional<int> first = signedInRange(std::string_view(text).substr(0, comma), lowA, highA);
    const std::optional<int> second = signedInRange(std::string_view(text).substr(comma + 1), lowB, highB);
    if (!first || !second) {
        return false;
    }
    // The results are set only when both halves have passed, so a refused text leaves the caller's
    // values alone.
    a = *first;
    b = *second;
    return true;
}

// "A,B" of two numbers within one range, taken in either order.
bool RangeInOrder(const std::string& text, int low, int high, int& a, int& b) {
    if (!pairInRange(text, low, high, low, high, a, b)) {
        return false;
    }
    // Both numbers were held to the same range, so swapping them cannot put one outside it:
    // 900,400 becomes 400,900. Callers can store a as the low end and b as the high one; equal
    // numbers stay as they are.
    if (a > b) {
        std::swap(a, b);
    }
    return true;
}

// "S9,S5": the signal and the noise as a meter reads them, an S unit being 6 dB.
std::optional<int> sUnits(const std::string& text) {
    const std::size_t comma = text.find(',');
    // The length is tested first, so the fixed positions 0, 1, 3 and 4 exist when they are read.
    // S10 or a space after the comma does not fit this form.
    if (text.size() != 5 || comma != 2 || (text[0] != 'S' && text[0] != 's') || (text[3] != 'S' && text[3] != 's')) {
        return std::nullopt;
    }
    // A character that is no digit gives a number below 0 or above 9, so the test on 1 to 9
    // refuses it along with the digit 0.
    const int signal = text[1] - '0', noise = text[4] - '0';
    if (signal < 1 || signal > 9 || noise < 1 || noise > 9) {
        return std::nullopt;
    }
    // S9,S5 is four units and gives 24 dB. A noise above the signal gives a negative ratio: S3,S5
    // is -12 dB.
    return (signal - noise) * sender::kDecibelsPerSUnit;
}

} // namespace

void BandOptions::addTo(OptionParser& parser) {
    using namespace sender;
    // The handlers capture this object and write into it when the arguments are parsed, so it must
    // stay alive and in place until then. They only record what was given; a field left empty is
    // filled by conditions() from the preset or the settings.
    parser.addOption(
        "--band", "PRESET", "clear, good, noisy or crowded conditions in one step", [this](const std::string& value) {
            static constexpr std::pair<std::string_view, BandPreset> kNames[] = {{"clear", BandPreset::Clear},
                                                                                 {"good", BandPreset::GoodBand},
                                                                                 {"noisy", BandPreset::Noisy},
                                                                                 {"crowded", BandPreset::Crowded}};
            for (const auto& [name, preset] : kNames) {
                if (value == name) {
                    // The preset is only remembered here and applied in conditions(), so --band
                    // may stand before or after the options that change single values of it.
                    m_preset = preset;
                    return std::string();
                }
            }
            return std::string("the presets are clear, good, noisy and crowded");
        });
    parser.addOption("--operators", "N", "2: each station its own voice (default: Operators, 1)",
                     [this](const std::string& value) {
                         // The result goes straight into the field: an empty one means the value
                         // was refused, and the message follows from that.
                         m_operators = signedInRange(value, 1, kMaxOperators);
                         return m_operators ? std::string() : range("the number of operators", 1, kMaxOperators);
                     });
    parser.addOption("--tones", "LOW,HIGH", "two operators' tones (default: ToneLow,ToneHigh, 400,900)",
                     [this](const std::string& value) {
                         int low = 0, high = 0;
                         if (!RangeInOrder(value, kLowestVoiceTone, kHighestVoiceTone, low, high)) {
                             return "give two tones; " + range("each", kLowestVoiceTone, kHighestVoiceTone, "Hz");
                         }
                         // Both tones are set together, so conditions() takes the pair from this
                         // option or the pair from its base, not one of each.
                         m_toneLow = low;
                         m_toneHigh = high;
                         return std::string();
                     });
    parser.addOption("--speed-spread", "WPM", "two operators' speed offsets, -WPM to WPM (default: SpeedSpread, 5)",
                     [this](const std::string& value) {
                         // The value is the reach to either side and so has no sign of its own: 5
                         // means offsets from -5 to 5.
                         m_speedSpread = signedInRange(value, 0, kHighestSpeedSpread);
                         return m_speedSpread ? std::string()
                                              : range("the speed spread", 0, kHighestSpeedSpread, "wpm");
                     });
    parser.addOption("--fist", "N[,HIGH]", "0 (exact) to 100, or a range (default: FistLow,FistHigh, 0,0)",
                     [this](const std::string& value) {
                         int low = 0, high = 0;
                         // The comma decides which form is meant. A single 30 is stored as the
                         // range 30 to 30, and 40,20 as 20 to 40, so conditions() has one form to
                         // deal with.
                         if (value.find(',') != std::string::npos) {
                             if (!RangeInOrder(value, 0, kHighestFist, low, high)) {
                                 return range("each end of the fist's range", 0, kHighestFist);
                             }
                         } else if (const std::optional<int> fist = signedInRange(value, 0, kHighestFist)) {
                             low = high = *fist;
                         } else {
                             return range("the fist", 0, kHighestFist);
                         }
                         m_fistLow = low;
                         m_fistHigh = high;
                         return std::string();
                     });
    parser.addOption("--noise", "DB|S9,S5|off", "signal-to-noise ratio in the filter (default: Noise, SignalToNoise)",
                     [this](const std::string& value) {
                         if (value == "off") {
                             // Only the switch is turned off. The ratio is left as it is, and
                             // conditions() still fills it in.
                             m_noise = false;
                             return std::string();
                         }
                         // The S units are tried first; a plain number has no comma, so the two
                         // forms cannot be mistaken for each other.
                         std::optional<int> ratio = sUnits(value);
                         if (!ratio) {
                             ratio = signedInRange(value, kLowestSignalToNoise, kHighestSignalToNoise);
                         }
                         // The range is tested again because sUnits checks the digits and not
                         // their difference: S1,S9 comes out as -48 dB and has to meet the same
                         // limits as a number given in dB.
                         if (!ratio || *ratio < kLowestSignalToNoise || *ratio > kHighestSignalToNoise) {
                             return range("the signal-to-noise ratio", kLowestSignalToNoise, kHighestSignalToNoise,
                                          "dB") +
                                    " (or give S units, as in S9,S5, or off)";
                         }
                         m_noise = true;
                         m_signalToNoise = *ratio;
                         return std::string();
                     });
    parser.addOption("--filter", "HZ", "receiver filter bandwidth, 200 to 2700 (default: Filter, 500)",
                     [this](const std::string& value) {
                         m_filter = signedInRange(value, kNarrowestFilter, kWidestFilter);
                         return m_filter ? std::string()
                                         : range("the filter's width", kNarrowestFilter, kWidestFilter, "Hz");
                     });
    parser.addOption("--crashes", "N", "static crashes a minute, 0 to 60 (default: Crashes, 0)",
                     [this](const std::string& value) {
                         m_crashes = signedInRange(value, 0, kMostCrashes);
                         return m_crashes ? std::string() : range("the number of crashes a minute", 0, kMostCrashes);
                     });
    parser.addOption(
        "--fading", "DB,SEC|off", "fading depth and period (default: FadingDepth,FadingPeriod)",
        [this](const std::string& value) {
            int depth = 0, period = 0;
            if (value == "off") {
                // Fading has no switch of its own: a depth of 0 stands for off, and the period is
                // left untouched.
                m_fadingDepth = 0;
                return std::string();
            }
            if (!pairInRange(value, 0, kDeepestFading, kShortestFadingPeriod, kLongestFadingPeriod, depth, period)) {
                return range("the depth", 0, kDeepestFading, "dB") + " and " +
                       range("the period", kShortestFadingPeriod, kLongestFadingPeriod, "seconds");
            }
            m_fadingDepth = depth;
            m_fadingPeriod = period;
            return std::string();
        });
    parser.addOption("--qrm", "DB,HZ|off",
                     "a station calling CQ: its level and offset (default: QRM, QRMLevel,QRMOffset)",
                     [this](const std::string& value) {
                         int level = 0, offset = 0;
                         if (value == "off") {
                             m_qrm = false;
                             return std::string();
                         }
                         // The offset can lie on either side of zero, so its lower limit is the
                         // negative of the upper one, and a minus sign after the comma is
                         // accepted.
                         if (!pairInRange(value, kLowestQrmLevel, kHighestQrmLevel, -kWidestQrmOffset, kWidestQrmOffset,
                                          level, offset)) {
                             return range("the level", kLowestQrmLevel, kHighestQrmLevel, "dB") + " and " +
                                    range("the offset", -kWidestQrmOffset, kWidestQrmOffset, "Hz");
                         }
                         // Giving a level and an offset also turns the station on, even where the
                         // settings or the preset have it off.
                         m_qrm = true;
                         m_qrmLevel = level;
                         m_qrmOffset = offset;
                         return std::string();
                     });
    parser.addOption("--seed", "N", "the same seed, the same conditions (default: drawn at random)",
                     [this](const std::string& value) {
                         unsigned long long seed = 0;
                         // The limit is the greatest unsigned 32-bit number, so a given seed
                         // covers the same range as one drawn in conditions().
                         if (!ParseNumber(value, 4294967295ull, seed)) {
                             return std::string("the seed goes from 0 to 4294967295");
                         }
                         m_seed = seed;
                         return std::string();
                     });
}

sender::BandConditions BandOptions::conditions(const settings::ProgramSettings& settings) const {
    // A preset takes the place of the settings' conditions as a whole; the two are not mixed. With
    // --band noisy --filter 300, the filter is 300 and the other conditions are the preset's,
    // whatever the settings say. The 0 passed as the preset's seed does not matter, as Seed is set
    // below.
    const sender::BandConditions base =
        m_preset ? sender::PresetConditions(*m_preset, 0) : sender::ConditionsFromSettings(settings);
    sender::BandConditions c = base;
    // value_or asks whether an option was given and not whether its value is zero, so --crashes 0
    // and --noise off do override a base that has crashes or noise.
    c.Operators = m_operators.value_or(base.Operators);
    c.ToneLow = m_toneLow.value_or(base.ToneLow);
    c.ToneHigh = m_toneHigh.value_or(base.ToneHigh);
    c.SpeedSpread = m_speedSpread.value_or(base.SpeedSpread);
    c.FistLow = m_fistLow.value_or(base.FistLow);
    c.FistHigh = m_fistHigh.value_or(base.FistHigh);
    c.Noise = m_noise.value_or(base.Noise);
    c.SignalToNoise = m_signalToNoise.value_or(base.SignalToNoise);
    c.Filter = m_filter.value_or(base.Filter);
    c.Crashes = m_crashes.value_or(base.Crashes);
    c.FadingDepth = m_fadingDepth.value_or(base.FadingDepth);
    c.FadingPeriod = m_fadingPeriod.value_or(base.FadingPeriod);
    c.Qrm = m_qrm.value_or(base.Qrm);
    c.QrmLevel = m_qrmLevel.value_or(base.QrmLevel);
    c.QrmOffset = m_qrmOffset.value_or(base.QrmOffset);
    // The base's seed is not used. Without --seed a new one is drawn at each call, so a caller
    // that needs the same conditions twice must keep the result instead of calling again.
    c.Seed = m_seed ? *m_seed : std::random_device()();
    return c;
}

} // namespace taviq::cli

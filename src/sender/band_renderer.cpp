// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/band_renderer.h"

#include "sender/qrm_text.h"

#include <algorithm>
#include <cmath>

namespace taviq::sender {

namespace {

// Mixes keyed Morse with noise, crashes, fading and a second station into 16-bit samples, in
// blocks of at most 256. A keyer hands over one element at a time; renderBlock() puts the wanted
// tone in one buffer and the second station and noise in another, filters only the latter, then
// sums, scales and limits the two. apply() has to come before seek(), which resets the filter in
// the mix that apply() builds. The position, the current element and the filter's state carry over
// between blocks, so sound is rendered in order unless seek() intervenes.
constexpr int kBlock = 256;
// As the clean sender: full volume peaks 1 dB below full scale.
constexpr double kFullVolumePeak = 29204.0;
// Above the knee a sample is rounded off towards the ceiling, which it never reaches.
constexpr double kKnee = 27000.0, kCeiling = 32000.0;
// Filtered noise lies within four standard deviations but for one sample in 16,000.
constexpr double kNoisePeaks = 4.0;
// A crash at its strongest is 6 dB above the signal in the filter's band.
constexpr double kCrashOverSignal = 4.0;
// Keyed through the filter, a tone overshoots its steady level a little.
constexpr double kFilterOvershoot = 1.1;

// An amplitude ratio, hence the 20: -6 dB gives about 0.5.
double decibels(double db) {
    return std::pow(10.0, db / 20.0);
}

// The curve leaves the knee with a slope of 1, so there is no corner: 29,000 becomes 27,000 +
// 5,000 * tanh(0.4), about 28,900. However large the input, the result fits the 16-bit cast in
// renderBlock().
double limited(double value) {
    const double size = std::abs(value);
    if (size <= kKnee) {
        return value;
    }
    const double rounded = kKnee + (kCeiling - kKnee) * std::tanh((size - kKnee) / (kCeiling - kKnee));
    return value < 0 ? -rounded : rounded;
}

// The receiver is tuned to the tone, or between the two operators' tone range.
double centreOf(const ToneShape& shape, const BandConditions& conditions) {
    return conditions.Operators >= 2 ? (conditions.ToneLow + conditions.ToneHigh) / 2.0 : shape.Frequency;
}

} // namespace

// What is derived from one shape and one set of conditions. apply() replaces it as a whole, so its
// levels and filter always belong together.
struct BandRenderer::Mix {
    // The noise is first built silent, because its levels depend on the gain of the finished
    // filter; the body then replaces it.
    Mix(const ToneShape& shape, const BandConditions& conditions)
        : tone(shape.RiseTime, shape.SampleRate),
          filter(centreOf(shape, conditions), conditions.Filter, shape.SampleRate),
          noise(0, 0, 0, shape.SampleRate, conditions.Seed),
          fadings{Fading(conditions.FadingDepth, conditions.FadingPeriod, conditions.Seed, 0),
                  Fading(conditions.FadingDepth, conditions.FadingPeriod, conditions.Seed, 1)} {
        // The wanted signal's amplitude is 1 here; its power is 1/2. White noise of standard
        // deviation s puts s² (2 B / rate) times the filter's mean band gain into the band.
        const double band = 2.0 * (filter.highEdge() - filter.lowEdge()) / shape.SampleRate * filter.meanBandGain();
        // With a 500 Hz band at 8 kHz and a mean gain of 1, band is 0.125; at 10 dB the noise
        // level is sqrt(0.5 / 10 / 0.125), about 0.63.
        const double noiseLevel =
            conditions.Noise ? std::sqrt(0.5 / std::pow(10.0, conditions.SignalToNoise / 10.0) / band) : 0.0;
        const double crashLevel = conditions.Crashes > 0 ? std::sqrt(0.5 * kCrashOverSignal / band) : 0.0;
        noise = BandNoise(noiseLevel, crashLevel, conditions.Crashes, shape.SampleRate, conditions.Seed);
        qrmLevel = conditions.Qrm ? decibels(conditions.QrmLevel) : 0.0;
        // Fading is left out: it acts on the wanted tone's gain and needs neither the second
        // buffer nor the filter.
        air = conditions.Noise || conditions.Crashes > 0 || conditions.Qrm;
        const double spread = std::sqrt(filter.noiseGain());
        // The highest level expected when the wanted signal is 1. A second station at 0.5 and no
        // noise give 1 + 1.1 * 0.5 = 1.55, so the signal is turned down by that factor to make
        // room. Crashes count for half their peak, which leaves the strongest to limited().
        const double peak = 1.0 + kFilterOvershoot * qrmLevel + kNoisePeaks * noiseLevel * spread +
                            (conditions.Crashes > 0 ? 0.5 * kNoisePeaks * crashLevel * spread : 0.0);
        const double full = kFullVolumePeak * std::clamp(shape.Volume, 0, kHighestVolume) / 100.0;
        signal = full / peak;
    }

    KeyedTone tone;
    BandFilter filter;
    BandNoise noise;
    std::array<Fading, 2> fadings;
    double qrmLevel = 0;
    bool air = false;
    double signal = 0;
};

BandRenderer::BandRenderer(const SendText& text, const std::vector<Over>& overs, const ToneShape& shape,
                           const BandConditions& conditions)
    : BandRenderer(std::make_unique<HeldText>(text, overs), shape, conditions) {}

// m_source is taken from *m_held, so m_held must be initialised first; the order of declaration in
// the class decides that, not the order written here.
BandRenderer::BandRenderer(std::unique_ptr<HeldText> held, const ToneShape& shape, const BandConditions& conditions)
    : m_held(std::move(held)), m_source(*m_held), m_shape(shape), m_conditions(conditions),
      m_keyer(m_source, shape.SampleRate) {
    start();
}

BandRenderer::BandRenderer(KeyedText& text, const ToneShape& shape, const BandConditions& conditions)
    : m_source(text), m_shape(shape), m_conditions(conditions), m_keyer(m_source, shape.SampleRate) {
    start();
}

void BandRenderer::start() {
    // The second station calls at the speeds the text begins with, changed by its own offset.
    if (const SentCharacter* first = m_source.character(0)) {
        // Set ahead of apply(), which parses the second station's text at these speeds. Without a
        // first character they keep their initial value.
        m_qrmSpeeds = first->Speed;
    }
    apply();
    seek(0);
}

BandRenderer::~BandRenderer() = default;

// Rebuilds the mix from m_shape and m_conditions and passes the conditions on to the keyers. Both
// members must hold their new values before the call.
void BandRenderer::apply() {
    auto mix = std::make_unique<Mix>(m_shape, m_conditions);
    // The same band goes on filtering from where it was: no jump in the noise.
    if (m_mix && m_mix->filter.lowEdge() == mix->filter.lowEdge() &&
        m_mix->filter.highEdge() == mix->filter.highEdge()) {
        mix->filter = m_mix->filter;
    }
    m_mix = std::move(mix);
    m_signal = m_mix->signal;
    m_keyer.setConditions(m_conditions, m_shape.Frequency);
    if (m_conditions.Qrm) {
        // The tone stays between 100 Hz and 45 % of the sample rate: a centre of 650 Hz with an
        // offset of -600 gives 100, not 50.
        const double tone =
            std::clamp(centreOf(m_shape, m_conditions) + m_conditions.QrmOffset, 100.0, 0.45 * m_shape.SampleRate);
        const Voice voice = DrawQrmVoice(m_conditions, static_cast<int>(std::lround(tone)));
        if (m_qrmKeyer && m_qrmSeed == m_conditions.Seed) {
            // It goes on calling, in its new voice from its next element.
            m_qrmKeyer->setConditions(m_conditions, m_shape.Frequency);
            m_qrmKeyer->setFixedVoice(voice, 1);
            return;
        }
        m_qrmSeed = m_conditions.Seed;
        // The old keyer goes before the text is replaced and the new one comes after, so no keyer
        // exists while the text changes.
        m_qrmKeyer.reset();
        m_qrmText = ParseSendText(QrmText(m_qrmSeed), m_qrmSpeeds);
        m_qrmKeyer.emplace(m_qrmSource, m_shape.SampleRate);
        m_qrmKeyer->setConditions(m_conditions, m_shape.Frequency);
        m_qrmKeyer->setFixedVoice(voice, 1);
        // It begins calling where the sound is.
        m_qrmKeyer->restart(static_cast<double>(m_position) / m_shape.SampleRate);
        m_qrmElement = m_qrmKeyer->next();
    } else {
        m_qrmKeyer.reset();
        m_qrmElement.reset();
    }
}

// Runs a copy of the keyer through the rest of the text, leaving m_keyer at its place. The current
// element has already been taken from the keyer, so its end is the starting value. Each call costs
// a pass over all that remains.
std::int64_t BandRenderer::keyedLength() const {
    Keyer rest = m_keyer;
    std::int64_t end = m_element ? m_element->End : rest.end();
    while (const std::optional<KeyedElement> element = rest.next()) {
        end = element->End;
    }
    return end + std::llround(kLeadSilence * m_shape.SampleRate);
}

void BandRenderer::setConditions(const ToneShape& shape, const BandConditions& conditions) {
    if (shape.SampleRate != m_shape.SampleRate) {
        m_shape = shape;
        m_conditions = conditions;
        const std::int64_t at = m_position;
        m_qrmKeyer.reset();
        apply();
        seek(at);
        return;
    }
    // renderBlock() takes this up when the current element ends; another call before then replaces
    // it.
    m_pending.emplace(shape, conditions);
}

// The keyer is restarted and walked forward, so a later position takes longer to reach. An
// element's End is exclusive: one ending exactly at `sample` is passed over, while one that spans
// it stays current and is rendered from its middle.
void BandRenderer::seek(std::int64_t sample) {
    m_keyer.restart();
    m_element = m_keyer.next();
    m_recentCount = 0;
    while (m_element && m_element->End <= sample) {
        m_element = m_keyer.next();
    }
    if (m_element) {
        m_recent[m_recentCount++ % m_recent.size()] = {m_element->Start, m_element->Character};
    }
    // Needed before the position, which is clamped to it.
    m_total = keyedLength();
    m_position = std::clamp<std::int64_t>(sample, 0, m_total);
    if (m_qrmKeyer) {
        m_qrmKeyer->restart();
        m_qrmElement = m_qrmKeyer->next();
        while (m_qrmElement && m_qrmElement->End <= m_position) {
            m_qrmElement = m_qrmKeyer->next();
        }
    }
    // Otherwise sound from the old position would ring on into the new one.
    m_mix->filter.reset();
}

// A character without an element of its own gets the start of the next element, and one past the
// end gets the keyer's end. The search uses a copy, so rendering is not disturbed.
std::int64_t BandRenderer::characterStart(std::size_t character) const {
    Keyer keyer = m_keyer;
    keyer.restart();
    while (const std::optional<KeyedElement> element = keyer.next()) {
        if (element->Character >= character) {
            return element->Start;
        }
    }
    return keyer.end();
}

// Searches the ring of recent elements from the newest back, since the newest may start after
// `sample`. It answers only for samples near the rendered position: older entries are overwritten,
// and seek() empties the ring. The result is -1 when no remembered element had started.
std::ptrdiff_t BandRenderer::characterAt(std::int64_t sample) const {
    const std::size_t known = std::min(m_recentCount, m_recent.size());
    for (std::size_t back = 1; back <= known; ++back) {
        const auto& [start, character] = m_recent[(m_recentCount - back) % m_recent.size()];
        if (start <= sample) {
            return static_cast<std::ptrdiff_t>(character);
        }
    }
    return -1;
}

// Returns fewer than `count` samples only at the end of the sound, and 0 from then on. m_total is
// read afresh for each block because renderBlock() may change it.
std::size_t BandRenderer::render(std::int16_t* out, std::size_t count) {
    std::size_t written = 0;
    while (written < count && m_position < m_total) {
        const auto n = static_cast<int>(std::min<std::int64_t>(
            {static_cast<std::int64_t>(count - written), m_total - m_position, std::int64_t(kBlock)}));
        renderBlock(out + written, n);
        written += static_cast<std::size_t>(n);
        m_position += n;
    }
    return written;
}

void BandRenderer::renderBlock(std::int16_t* out, int count) {
    std::array<double, kBlock> signal{};
    std::array<double, kBlock> air{};
    const std::int64_t from = m_position;
    const std::int64_t to = from + count;
    const double rate = m_shape.SampleRate;
    while (m_element && m_element->Start < to) {
        const std::int64_t begin = std::max(m_element->Start, from);
        const std::int64_t end = std::min(m_element->End, to);
        if (end > begin) {
            // There are two fadings, so Station must be 0 or 1. The gain is worked out at the
            // first and last sample of this piece, at most 255 samples apart.
            const Fading& fading = m_mix->fadings[static_cast<std::size_t>(m_element->Station)];
            m_mix->tone.add(*m_element, begin, signal.data() + (begin - from), static_cast<int>(end - begin),
                            fading.gain(static_cast<double>(begin) / rate),
                            fading.gain(static_cast<double>(end - 1) / rate));
        }
        // The element goes on in the next block and stays current. One that ends exactly at `to`
        // is finished, and the next is fetched now.
        if (m_element->End > to) {
            break;
        }
        // New conditions are taken up between elements, before the next is keyed, so that it is
        // already formed under them.
        if (m_pending) {
            std::tie(m_shape, m_conditions) = *m_pending;
            m_pending.reset();
            apply();
            // New conditions can shorten the text, but render() is about to move the position to
            // `to`, and the total must not fall behind it.
            m_total = std::max(to, keyedLength());
        }
        m_element = m_keyer.next();
        if (m_element) {
            m_recent[m_recentCount++ % m_recent.size()] = {m_element->Start, m_element->Character};
        }
    }
    if (m_mix->air) {
        while (m_qrmElement && m_qrmElement->Start < to) {
            const std::int64_t begin = std::max(m_qrmElement->Start, from);
            const std::int64_t end = std::min(m_qrmElement->End, to);
            if (end > begin) {
                // The same level at both ends: the second station does not fade.
                m_mix->tone.add(*m_qrmElement, begin, air.data() + (begin - from), static_cast<int>(end - begin),
                                m_mix->qrmLevel, m_mix->qrmLevel);
            }
            if (m_qrmElement->End > to) {
                break;
            }
            m_qrmElement = m_qrmKeyer->next();
        }
        m_mix->noise.add(from, air.data(), count);
        m_mix->filter.filter(air.data(), count);
    }
    for (int i = 0; i < count; ++i) {
        // Halves away from zero, as lround, without its call.
        const double value = limited((signal[i] + air[i]) * m_signal);
        out[i] = static_cast<std::int16_t>(value < 0 ? value - 0.5 : value + 0.5);
    }
}

} // namespace taviq::sender

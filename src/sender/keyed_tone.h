// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sound of one keyed element at its tone: a sine with the raised-cosine rise and fall of
// the clean sender, added into a buffer of samples.

#include "sender/keyer.h"

#include <cstdint>
#include <vector>

namespace taviq::sender {

class KeyedTone {
public:
    KeyedTone(int riseMilliseconds, int sampleRate);

    // Adds amplitude times the element's samples [from, from + count) to out, the gain
    // going in a straight line from gainFrom to gainTo across them.
    void add(const KeyedElement& element, std::int64_t from, double* out, int count, double gainFrom,
             double gainTo) const;

private:
    double envelope(std::int64_t offset, std::int64_t length) const;

    int m_sampleRate;
    std::vector<double> m_rise;
};

} // namespace taviq::sender

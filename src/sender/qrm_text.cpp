// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/qrm_text.h"

#include "sender/counter_random.h"

namespace taviq::sender {

std::string DrawQrmCall(std::uint64_t seed) {
    // index moves on with each draw, so the order of the draws decides the call: one more draw in
    // the middle would change what follows it for the same seed.
    std::uint64_t index = 0;
    const auto below = [&](int count) {
        return static_cast<int>(UnitDraw(DrawBits(seed, RandomStream::Qrm, index++)) * count);
    };
    const auto letter = [&] { return static_cast<char>('A' + below(26)); };
    std::string call(1, letter());
    if (below(2) == 1) {
        call += letter();
    }
    call += static_cast<char>('0' + below(10));
    for (int suffix = 1 + below(3); suffix > 0; --suffix) {
        call += letter();
    }
    return call;
}

std::string QrmText(std::uint64_t seed) {
    // Drawn once and sent twice. The closing K ends the over, so FindOvers sees one.
    const std::string call = DrawQrmCall(seed);
    return "CQ CQ CQ DE " + call + " " + call + " K";
}

} // namespace taviq::sender

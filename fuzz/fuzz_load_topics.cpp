// SPDX-License-Identifier: GPL-3.0-or-later
// The topics loader on any bytes, then lookups of every topic's cross reference.

#include "script/script_model.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace taviq;

// Loads the whole input as topics, with its first byte doubling as the seed (0 when empty). Aborts
// on an overlong name or value or a negative line count. The lookups, ending with an empty name,
// have their results ignored and need only return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    common::DosText text(std::string(reinterpret_cast<const char*>(data), size));
    common::Random random(size > 0 ? data[0] : 0);
    const script::TopicList topics = script::LoadTopics(text, random);
    for (const script::Topic& topic : topics) {
        if (topic.Name.size() > script::kScriptLineLength || topic.Value.size() > script::kScriptLineLength ||
            topic.LineCount < 0) {
            std::abort();
        }
        if (topic.CrossReference) {
            script::FindTopic(topics, *topic.CrossReference);
        }
    }
    script::FindTopic(topics, "");
    return 0;
}

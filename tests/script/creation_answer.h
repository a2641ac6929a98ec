// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the question asked before missing script or template files are created, as the
// test tells it to, and remembers what it was asked.

#include "script/script_files.h"

#include <string>
#include <string_view>

namespace taviq::test {

class CreationAnswer final : public script::FileCreationQuestion {
public:
    explicit CreationAnswer(bool ok) : m_ok(ok) {}
    bool confirmCreate(std::string_view text, const std::string& caption) override {
        ++asked;
        lastText = std::string(text);
        lastCaption = caption;
        return m_ok;
    }
    int asked = 0;
    std::string lastText, lastCaption;

private:
    bool m_ok;
};

} // namespace taviq::test

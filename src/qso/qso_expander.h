// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the script model of one attempt into the text of one QSO: one phrase line per
// section, topic references filled, patterns turned into random characters steered
// towards the required characters still missing. In test mode answers are collected
// and blanked out.

#include "common/char_set.h"
#include "common/dos_text.h"
#include "common/random.h"
#include "qso/compiled_lines.h"
#include "qso/qso_text.h"
#include "script/phrase_script.h"
#include "script/script_model.h"
#include "script/topics_script.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace taviq::qso {

// A pattern character x is held between the two passes as the character 128 + x.
constexpr bool IsPlaceholder(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 128 + '0' && u <= 128 + '9') || (u >= 128 + 'A' && u <= 128 + 'Z');
}

// testLetter: 'A' to 'Z' in test mode, none for QSO generation.
// missingSet: the required characters in, the ones the QSO lacks out.
void ExpandQso(script::PhraseList& sections, const script::TopicList& topics, common::DosText& phraseFile,
               std::optional<char> testLetter, common::CharSet& missingSet, common::Random& random);

// The same on parsed scripts whose bytes are upper-cased, as a run keeps them: the sections
// drawn by PhraseScript::drawSections (parsed: their numbers in the file) and the topics
// drawn into draw. The same calls of Random in the same order give the same QSO. Without
// keepTestText, for a QSO of which no blanked text is written, TestText is left empty;
// lines, made for the same two scripts, then join the lines they can.
void ExpandQso(script::PhraseList& sections, const std::vector<std::uint32_t>& parsed,
               const script::PhraseScript& phrases, const script::TopicsScript& topics, const script::TopicDraw& draw,
               CompiledLines& lines, std::optional<char> testLetter, bool keepTestText, common::CharSet& missingSet,
               common::Random& random);

// The same for a QSO of which only the text is written (QSO generation): the sections as
// numbers, each text a stretch of qso.bytes. The same calls of Random give the same text.
void ExpandQsoText(const script::DrawnOrder& order, const script::PhraseScript& phrases,
                   const script::TopicsScript& topics, const script::TopicDraw& draw, CompiledLines& lines,
                   common::CharSet& missingSet, common::Random& random, QsoText& qso);

// First pass for one section: picks its phrase line (or repeats its link's text), expands
// the references and takes the text's characters out of missingSet.
void GenerateSection(script::PhraseSection& section, const script::TopicIndex& topics, common::DosText& phraseFile,
                     bool testMode, common::CharSet& missingSet, common::Random& random);

// Replaces the references of Text from the front, again and again, so that topic values
// holding references are expanded too; fills TestText and, in test mode, the Answers.
void ExpandReferences(script::PhraseSection& section, const script::TopicIndex& topics, bool testMode);

// Second pass for one section: fills the placeholders, the missing required characters
// first, and draws the wrong answers.
void ResolveSection(script::PhraseSection& section, bool testMode, common::CharSet& missingSet, common::Random& random);

// The text a name that finds no topic stands for: each digit and capital letter becomes
// its placeholder.
void AppendPattern(std::string& out, std::string_view name);

// A letter from 'A' to x, or a digit from '0' to x.
char DrawPlaceholder(char x, common::Random& random);

} // namespace taviq::qso

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copy as plain text with each error marked in brackets: [S>H] for an H copied as S,
// [-H] for a missed H, [+X] for an extra X; missed or extra characters in a row share one
// bracket. Word spaces stand where the copy has them (where the sent text has them around
// missed characters).

#include "copy_check/copy_score.h"
#include "copy_check/keyed_text.h"

#include <string>

namespace taviq::copy_check {

std::string MarkedCopy(const KeyedText& sent, const KeyedText& copied, const CopyScore& score);

// Whether a word space goes before the edit: the copy's space for an edit with a copied
// character, the sent text's for a missed one.
bool WordSpaceBefore(const KeyedText& sent, const KeyedText& copied, const Edit& edit);

} // namespace taviq::copy_check

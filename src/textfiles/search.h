// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Find and replace in an editor's text. A search goes forward from the end of the
// selection, line by line: a match never spans a line end.

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace taviq::textfiles {

inline constexpr int kSearchTextLength = 80;

// One per editor window, kept between searches.
struct SearchSettings {
    QString FindText;
    bool MatchCase = false;
    QString NewText;
    bool ReplaceEvery = false;
    bool AskEach = false;
    bool ReplaceMode = false; // the last search came from Replace
};

// Finds (and in ReplaceMode replaces) as the settings say; messages and questions are
// owned by messageOwner.
void RunSearch(QPlainTextEdit& edit, const SearchSettings& settings, QWidget* messageOwner);

} // namespace taviq::textfiles

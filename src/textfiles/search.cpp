// SPDX-License-Identifier: GPL-3.0-or-later
#include "search.h"

#include "shell/message_box.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <array>

namespace taviq::textfiles {

namespace {

// The lower-case mapping of the Windows ANSI character set, which the program's texts
// (one byte a character) are written in.
constexpr std::array<char16_t, 256> makeAnsiLower() {
    std::array<char16_t, 256> table{};
    // Each code maps to itself first, so digits, signs and letters that are already small come
    // through unchanged and only capitals need an entry below.
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<char16_t>(i);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[c] = static_cast<char16_t>(c + 32);
    }
    // In this block a capital stands 32 below its small letter, for example 0xC4 becomes 0xE4.
    // 0xD7 is the multiplication sign and must stay itself, or it would match the division sign
    // 0xF7.
    for (int c = 0xC0; c <= 0xDE; ++c) {
        if (c != 0xD7) {
            table[c] = static_cast<char16_t>(c + 32);
        }
    }
    // These four capitals lie outside the two regular runs, so adding 32 would give the wrong
    // character.
    table[0x8A] = 0x9A;
    table[0x8C] = 0x9C;
    table[0x8E] = 0x9E;
    table[0x9F] = 0xFF;
    return table;
}
constexpr std::array<char16_t, 256> kAnsiLower = makeAnsiLower();

inline char16_t lowered(QChar c) {
    const char16_t u = c.unicode();
    // Either way one UTF-16 unit gives one unit, so an index in the lowered text is also an index
    // in the original.
    return u < 256 ? kAnsiLower[u] : c.toLower().unicode();
}

qsizetype indexOfIgnoringCase(QStringView text, const std::u16string& loweredNeedle, qsizetype from) {
    const auto m = static_cast<qsizetype>(loweredNeedle.size());
    // The needle must not be empty and must already be lowered with the same mapping; findForward
    // sees to both.
    const char16_t first = loweredNeedle[0];
    // The bound keeps text[i + k] inside the line and ends the loop at once when the needle is
    // longer than what is left.
    for (qsizetype i = from; i + m <= text.size(); ++i) {
        if (lowered(text[i]) != first) {
            continue;
        }
        qsizetype k = 1;
        while (k < m && lowered(text[i + k]) == loweredNeedle[k]) {
            ++k;
        }
        if (k == m) {
            return i;
        }
    }
    return -1;
}

// Position of the next match at or after `from`, or -1.
int findForward(const QTextDocument& document, int from, const QString& needle, bool matchCase) {
    // An empty needle would match at the same place without end, and one with a line break cannot
    // occur inside a single block's text.
    if (needle.isEmpty() || needle.contains(u'\n') || needle.contains(QChar::ParagraphSeparator)) {
        return -1;
    }
    std::u16string loweredNeedle;
    for (const QChar c : needle) {
        loweredNeedle.push_back(lowered(c));
    }
    QTextBlock block = document.findBlock(from);
    // Only the first block is entered part way: with from at 12 and a block starting at 10, the
    // offset is 2. The loop step sets it to 0 for the blocks after it.
    qsizetype offset = from - block.position();
    for (; block.isValid(); block = block.next(), offset = 0) {
        const QString text = block.text();
        const qsizetype at = matchCase ? text.indexOf(needle, offset, Qt::CaseSensitive)
                                       : indexOfIgnoringCase(text, loweredNeedle, offset);
        if (at >= 0) {
            return block.position() + static_cast<int>(at);
        }
    }
    return -1;
}

} // namespace

void RunSearch(QPlainTextEdit& edit, const SearchSettings& settings, QWidget* messageOwner) {
    // ReplaceEvery counts only in ReplaceMode, so a tick left over from a replace does not make a
    // plain find run through the whole text.
    const bool everyMatch = settings.ReplaceMode && settings.ReplaceEvery;
    // Replacing every match without questions is one step for Undo.
    const bool oneEdit = everyMatch && !settings.AskEach;
    // This is a copy of the editor's cursor; the visible caret and selection stay put until
    // setTextCursor is called.
    QTextCursor cursor = edit.textCursor();
    if (oneEdit) {
        cursor.beginEditBlock();
    }
    // Starting behind the selection lets a repeated search pass the match it selected last time.
    int from = cursor.selectionEnd();
    for (;;) {
        const int at = findForward(*edit.document(), from, settings.FindText, settings.MatchCase);
        if (at < 0) {
            // A run over every match ends here in the normal way, so it stays silent, even when it
            // found nothing.
            if (!everyMatch) {
                shell::ShowMessageBox(messageOwner, QStringLiteral("\"%1\" not found.").arg(settings.FindText.left(60)),
                                      QStringLiteral("Find error"), shell::MbOk | shell::MbIconExclamation);
            }
            break;
        }
        // The first call drops the old selection and sets the anchor; the second stretches the
        // selection over the match, which insertText then replaces.
        cursor.setPosition(at);
        cursor.setPosition(at + static_cast<int>(settings.FindText.size()), QTextCursor::KeepAnchor);
        if (!oneEdit) {
            edit.setTextCursor(cursor);
            edit.ensureCursorVisible();
        }
        if (settings.ReplaceMode) {
            bool replace = true;
            if (settings.AskEach) {
                const int answer = shell::ShowMessageBox(messageOwner, QStringLiteral("Replace this occurrence?"),
                                                         QStringLiteral("Search/Replace"),
                                                         shell::MbYesNoCancel | shell::MbIconQuestion);
                if (answer == shell::IdCancel) {
                    // Replacements made before Cancel stay, and the match asked about remains
                    // selected.
                    break;
                }
                replace = answer == shell::IdYes;
            }
            if (replace) {
                cursor.insertText(settings.NewText); // the caret stands behind the new text
                if (!oneEdit) {
                    edit.setTextCursor(cursor);
                }
            }
        }
        // After a replacement this is the end of the new text, so changing "a" to "aa" does not
        // find its own result again. After a No it is the end of the match left alone.
        from = cursor.selectionEnd();
        if (!everyMatch) {
            break;
        }
    }
    if (oneEdit) {
        // Must pair with beginEditBlock above; the loop is left only by break, so control gets
        // here on each path.
        cursor.endEditBlock();
        edit.setTextCursor(cursor);
        edit.ensureCursorVisible();
    }
}

} // namespace taviq::textfiles

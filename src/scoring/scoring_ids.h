#pragma once
// Help contexts of the copy check's command and windows.

#include "help/help_contexts.h"

namespace taviq::scoring {

inline constexpr help::HelpContext kCheckCopyContext =
    help::HcCheckCopy; // Written Tests > Check copy..., its file choices
inline constexpr help::HelpContext kCopyWindowContext = help::HcCopyWindow;   // the Copy window
inline constexpr help::HelpContext kScoreWindowContext = help::HcScoreWindow; // the score window

} // namespace taviq::scoring

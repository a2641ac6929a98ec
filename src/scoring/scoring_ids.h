#pragma once
// Help contexts of the copy check's command and windows.

namespace taviq::scoring {

inline constexpr int kCheckCopyContext = 130;   // Written Tests > Check copy..., its file choices
inline constexpr int kCopyWindowContext = 131;  // the Copy window
inline constexpr int kScoreWindowContext = 132; // the score window

} // namespace taviq::scoring

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The wait cursor over the whole program for as long as it lives, for work that keeps the
// program busy (reading, writing, checking, generating); it goes however the work ends.

namespace taviq::shell {

class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace taviq::shell

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's menu bar as a table: popups, items with their command ids, separators.

#include <span>

namespace taviq::app {

struct MenuEntry {
    int depth;        // 0: a popup of the menu bar; 1: an entry of that popup; 2: of a sub-popup
    const char* text; // nullptr: a separator
    int id;           // the command id; 0: a popup holding the entries that follow, one level deeper
};

std::span<const MenuEntry> MainMenuEntries();

} // namespace taviq::app

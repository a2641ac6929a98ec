# SPDX-License-Identifier: GPL-3.0-or-later
"""menu_places.py MENU: prints "submenu/path desktop-file-id" for every item of the menu MENU
as pyxdg lays it out under the XDG folders of the environment, one line each."""
import sys

import xdg.Menu


def walk(menu, path):
    for entry in menu.getEntries():
        if isinstance(entry, xdg.Menu.Menu):
            walk(entry, path + [entry.getName()])
        elif isinstance(entry, xdg.Menu.MenuEntry):
            print("/".join(path), entry.DesktopFileID)


walk(xdg.Menu.parse(sys.argv[1]), [])

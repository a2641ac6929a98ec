# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader finds in the running program over AT-SPI: the main menu's commands
# with their hints, a dialog's controls by their names (the character list with each
# character's tick), and a message box's text. The keys go in as a user types them.
import subprocess
import sys
import time

import pyatspi

TIMEOUT = 20


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def walk(node, depth=0):
    if node is None or depth > 30:
        return
    yield node
    for i in range(node.childCount):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def wait_for(what, find):
    deadline = time.time() + TIMEOUT
    while time.time() < deadline:
        try:
            found = find()
        except Exception:
            found = None
        if found is not None:
            return found
        time.sleep(0.2)
    fail("not found: " + what)


def the_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(root, role, name=None, state=None):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            if state is None or node.getState().contains(state):
                return node
    return None


def keys(*sequence):
    for key in sequence:
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        time.sleep(0.15)


def main():
    pid = int(sys.argv[1])
    app = wait_for("the program on the accessibility bus", lambda: the_app(pid))

    # The About box comes first; Enter passes it.
    wait_for("the About box", lambda: find(app, pyatspi.ROLE_DIALOG, state=pyatspi.STATE_ACTIVE))
    keys("Return")

    # The menu's commands, each with the status line's hint as its description.
    generate = wait_for("the menu command Generate...", lambda: find(app, pyatspi.ROLE_MENU_ITEM, "Generate..."))
    if generate.description != "Generate one or more QSO's, write them to selected QSO file.":
        fail("the hint of Generate... reads %r" % generate.description)
    for name in ("Check for...", "Listen...", "Edit Phrases...", "About...", "Exit"):
        wait_for("the menu command " + name, lambda: find(app, pyatspi.ROLE_MENU_ITEM, name))

    # Character Checking > Check for...: the list by its label, each character with its tick.
    keys("alt+c", "c")
    dialog = wait_for("the Character checking dialog",
                      lambda: find(app, pyatspi.ROLE_DIALOG, "Character checking"))
    characters = wait_for("the list Check for characters...",
                          lambda: find(dialog, pyatspi.ROLE_LIST, "Check for characters..."))
    wait_for("the ticked row A", lambda: find(characters, pyatspi.ROLE_LIST_ITEM, "A", pyatspi.STATE_CHECKED))
    quote = wait_for("the row \"", lambda: find(characters, pyatspi.ROLE_LIST_ITEM, '"'))
    if quote.getState().contains(pyatspi.STATE_CHECKED):
        fail("the row \" is read as ticked, yet it is not selected")
    for button in ("OK", "Cancel", "Help"):
        wait_for("the button " + button, lambda: find(dialog, pyatspi.ROLE_PUSH_BUTTON, button))
    keys("Escape")
    wait_for("the dialog to close", lambda: None if find(app, pyatspi.ROLE_DIALOG, "Character checking") else True)

    # Scripts > Check Topics: the message box is an alert whose text is read.
    keys("alt+s", "p")
    alert = wait_for("the message box", lambda: find(app, pyatspi.ROLE_ALERT))
    texts = [node.name for node in walk(alert)] + [alert.description]
    if not any("No errors detected" in text for text in texts):
        fail("the message box reads %r" % texts)
    keys("Return")
    print("read over AT-SPI: menu commands with hints, the character list, the message box")


main()

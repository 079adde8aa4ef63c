# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Reads the calculator's window over the desktop's accessibility bus (AT-SPI), as a screen
reader does, and prints what it finds as JSON. Usage:

  read_accessible_window.py controls   the boxes and buttons: role, name, description, text
  read_accessible_window.py alert      waits for the message box and prints its role and texts
  read_accessible_window.py press NAME presses the push button named NAME (in any of the
                                       program's windows) and prints its role and name
  read_accessible_window.py type NAME TEXT  replaces the text of the box named NAME
  read_accessible_window.py focused    waits until a box has the focus and prints it
  read_accessible_window.py focused-control NAME  waits until the control named NAME (a box or
                                       a button) has the focus and prints it
"""
import json
import sys
import time

import pyatspi

APPLICATION = "loan"
# The roles by their names in AT-SPI's role list, which stay; the display names that
# getRoleName() gives change between at-spi2-core releases ("push button" became "button").
ROLE_NAMES = {
    pyatspi.ROLE_TEXT: "text",
    pyatspi.ROLE_ENTRY: "entry",
    pyatspi.ROLE_PUSH_BUTTON: "push button",
    pyatspi.ROLE_ALERT: "alert",
    pyatspi.ROLE_LABEL: "label",
}


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def application(timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APPLICATION:
                return app
        time.sleep(0.1)
    sys.exit(f"no application named {APPLICATION!r} on the accessibility bus")


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def role_of(node):
    return ROLE_NAMES.get(node.getRole(), node.getRoleName())


def describe(node):
    return {
        "role": role_of(node),
        "name": node.name,
        "description": node.description,
        "text": text_of(node),
    }


def controls(app):
    wanted = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PUSH_BUTTON}
    return [describe(node) for node in walk(app) if node.getRole() in wanted]


def alert(app, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for node in walk(app):
            if node.getRole() == pyatspi.ROLE_ALERT:
                return {
                    "role": role_of(node),
                    "name": node.name,
                    "texts": [child.name for child in walk(node) if child.getRole() == pyatspi.ROLE_LABEL],
                    "buttons": [child.name for child in walk(node)
                                if child.getRole() == pyatspi.ROLE_PUSH_BUTTON],
                }
        time.sleep(0.1)
    sys.exit("no alert appeared on the accessibility bus")


def press(app, name, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for node in walk(app):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
                action = node.queryAction()
                for i in range(action.nActions):
                    if action.getName(i) in ("press", "click", "Press"):
                        action.doAction(i)
                        return describe(node)
                action.doAction(0)
                return describe(node)
        time.sleep(0.1)
    sys.exit(f"no push button named {name!r} on the accessibility bus")


def type_into(app, name, text, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for node in walk(app):
            if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and node.name == name:
                node.queryEditableText().setTextContents(text)
                return describe(node)
        time.sleep(0.1)
    sys.exit(f"no box named {name!r} on the accessibility bus")


def focused(app, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for node in walk(app):
            if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and \
                    node.getState().contains(pyatspi.STATE_FOCUSED):
                return describe(node)
        time.sleep(0.1)
    sys.exit("no box has the focus on the accessibility bus")


def focused_control(app, name, timeout):
    wanted = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PUSH_BUTTON}
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for node in walk(app):
            if node.getRole() in wanted and node.name == name and \
                    node.getState().contains(pyatspi.STATE_FOCUSED):
                return describe(node)
        time.sleep(0.1)
    sys.exit(f"the control {name!r} did not get the focus")


def main():
    app = application(10)
    if sys.argv[1] == "controls":
        result = controls(app)
    elif sys.argv[1] == "type":
        result = type_into(app, sys.argv[2], sys.argv[3], 10)
    elif sys.argv[1] == "focused":
        result = focused(app, 10)
    elif sys.argv[1] == "focused-control":
        result = focused_control(app, sys.argv[2], 10)
    elif sys.argv[1] == "press":
        result = press(app, sys.argv[2], 10)
    else:
        result = alert(app, 10)
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()

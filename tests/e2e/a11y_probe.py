#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader learns from a running program, through AT-SPI.

  a11y_probe.py tree PID TIMEOUT_S
      Every accessible object of the program with process id PID, one per line:
      "DEPTH<TAB>ROLE<TAB>NAME<TAB>TEXT", waiting up to TIMEOUT_S seconds for the program to
      register; TEXT is what the object's text interface holds (a label's shown text).
  a11y_probe.py box PID TIMEOUT_S TITLE_FILE TEXT_FILE
      Waits for an alert or dialog of the program and writes its title and the texts of its
      labels (one label a line) into the two files.

Needs a session bus whose accessibility bus is up before the program starts.
"""
import sys
import time

import pyatspi


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def walk(node, depth=0):
    yield depth, node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def one_line(text):
    return " ".join((text or "").split())


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return ""
    return text.getText(0, text.characterCount)


def wait_for(what, timeout):
    deadline = time.monotonic() + timeout
    while True:
        found = what()
        if found is not None or time.monotonic() >= deadline:
            return found
        time.sleep(0.1)


def tree(pid, timeout):
    app = wait_for(lambda: application(pid), timeout)
    if app is None:
        print(f"no accessible application with process id {pid}", file=sys.stderr)
        return 1
    for depth, node in walk(app):
        print(f"{depth}\t{node.getRoleName()}\t{one_line(node.name)}\t{one_line(text_of(node))}")
    return 0


BOX_ROLES = (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG)


def open_box(pid):
    app = application(pid)
    if app is None:
        return None
    for index in range(app.childCount):
        window = app.getChildAtIndex(index)
        if window is not None and window.getRole() in BOX_ROLES:
            return window
    return None


def box(pid, timeout, title_path, text_path):
    window = wait_for(lambda: open_box(pid), timeout)
    if window is None:
        print(f"no open box of process {pid} within {timeout} s", file=sys.stderr)
        return 1
    texts = [node.name for _, node in walk(window) if node.getRole() == pyatspi.ROLE_LABEL and node.name]
    with open(title_path, "w", encoding="utf-8") as f:
        f.write(window.name + "\n")
    with open(text_path, "w", encoding="utf-8") as f:
        f.write("\n".join(texts) + "\n")
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "tree":
        return tree(int(argv[2]), float(argv[3]))
    if len(argv) == 6 and argv[1] == "box":
        return box(int(argv[2]), float(argv[3]), argv[4], argv[5])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

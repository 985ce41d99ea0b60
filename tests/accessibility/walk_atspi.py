"""Walks one application's accessibility tree through AT-SPI, as a screen
reader sees it, and prints as JSON: every control that takes the focus and
has no name (its role and the names of its ancestors), how many such controls
there are, and the first item names of each list.

    walk_atspi.py <process id>

Lists of many rows are walked to their first rows only."""
import json
import sys

import pyatspi

ROWS_WALKED = 12
LISTS = {pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE}
ITEMS = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM}


def application(pid):
    # The test starts the walk once the window is up, so it has registered.
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    raise SystemExit("no accessible application with process id %d" % pid)


def walk(node, path, report, depth=0):
    if node is None or depth > 60:
        return
    role = node.getRole()
    states = node.getState()
    name = node.name or ""
    showing = states.contains(pyatspi.STATE_SHOWING)
    if showing and states.contains(pyatspi.STATE_FOCUSABLE):
        report["focusable"] += 1
        if not name.strip() and role not in ITEMS:
            report["unnamed"].append({"role": node.getRoleName(), "path": " / ".join(path),
                                      "description": node.description or ""})
    if not showing and depth > 2:
        return
    count = node.childCount
    if role in LISTS:
        items = []
        for i in range(min(count, ROWS_WALKED)):
            child = node.getChildAtIndex(i)
            if child is not None and child.getRole() in ITEMS:
                items.append(child.name or "")
        report["lists"].setdefault(name or node.getRoleName(), items)
        count = min(count, ROWS_WALKED)
    for i in range(count):
        walk(node.getChildAtIndex(i), path + ["%s '%s'" % (node.getRoleName(), name)], report, depth + 1)


def main():
    report = {"focusable": 0, "unnamed": [], "lists": {}}
    walk(application(int(sys.argv[1])), [], report)
    print(json.dumps(report))


main()

#!/usr/bin/python3
"""What a screen reader meets in the running program, read over the accessibility bus.

Usage: accessible_tree.py NAMES_FILE

Lists the window's accessible tree before and after a training run, and fails when any name,
description, text or value is one of the controls' internal names (NAMES_FILE, one a line), when
the window is not a frame, or when a weight bar's value cannot be set: each bar is set to a new
weight, which must come back as its value and show in its value label.
"""
import re
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

warnings.simplefilter("ignore", DeprecationWarning)


def find_window(seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is None or app.get_name() != "quillmere":
                continue
            for j in range(app.get_child_count()):
                window = app.get_child_at_index(j)
                if window is not None and window.get_name() == "Quillmere":
                    return window
        time.sleep(0.2)
    sys.exit("the program's window did not appear on the accessibility bus")


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def readings(node):
    """Everything the node says: name, description, text and value, as (what, text) pairs."""
    node.clear_cache()
    said = [("name", node.get_name() or ""), ("description", node.get_description() or "")]
    interfaces = node.get_interfaces()
    if "Text" in interfaces:
        said.append(("text", Atspi.Text.get_text(node, 0, -1) or ""))
    if "Value" in interfaces:
        said.append(("value", str(Atspi.Value.get_current_value(node))))
    return said


def internal_names_said(window, names):
    """(node, what, text) for every reading that is, or holds as a word, an internal name."""
    # A word that looks like an identifier (a capital inside it or a digit) may be a name.
    identifier = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
    found = []
    for node in walk(window):
        for what, text in readings(node):
            parts = [text] + text.split(": ")[1:]
            words = [w for w in identifier.findall(text) if re.search(r"[0-9]|[a-z][A-Z]", w)]
            if any(p in names for p in parts) or any(w in names for w in words):
                found.append((node.get_role_name(), what, text))
    return found


def check_no_internal_names(window, names, when):
    found = internal_names_said(window, names)
    for role, what, text in found:
        print(f"{when}: a {role}'s {what} is an internal name: {text!r}")
    return not found


def labelled(window, name):
    for node in walk(window):
        node.clear_cache()
        if node.get_role_name() == "label" and (node.get_name() or "").startswith(name):
            return node
    return None


def check_bars(window):
    bars = [n for n in walk(window) if n.get_role_name() == "scroll bar"]
    ok = len(bars) == 9
    if not ok:
        print(f"{len(bars)} scroll bars, not 9")
    for i, bar in enumerate(bars):
        name = bar.get_name()
        if "Value" not in bar.get_interfaces():
            print(f"{name}: no value")
            ok = False
            continue
        position = 11 + 4 * i if i % 2 == 0 else -13 - 3 * i
        weight = position / 10  # the value is the weight itself, in tenths
        if not Atspi.Value.set_current_value(bar, weight):
            print(f"{name}: setting its value was refused")
            ok = False
            continue
        expected = f"{name} value: {'-' if position < 0 else ''}{abs(position) // 10 or ''}." \
                   f"{abs(position) % 10}00"
        deadline = time.monotonic() + 5
        while True:
            bar.clear_cache()
            value = Atspi.Value.get_current_value(bar)
            label = labelled(window, f"{name} value")
            shown = label.get_name() if label else None
            if (value == weight and shown == expected) or time.monotonic() > deadline:
                break
            time.sleep(0.1)
        print(f"{name}: set to {weight:g}, reads {value:g}; its label reads {shown!r}")
        if value != weight or shown != expected:
            print(f"{name}: expected {weight:g} and {expected!r}")
            ok = False
    return ok


def press(window, button_name):
    for node in walk(window):
        if node.get_role_name() == "push button" and node.get_name() == button_name:
            return Atspi.Action.do_action(node, 0)
    return False


def main():
    with open(sys.argv[1], encoding="utf-8") as listing:
        names = {line.strip() for line in listing if line.strip()}
    window = find_window(60)
    ok = True
    role = window.get_role_name()
    print(f"the window is a {role} with {sum(1 for _ in walk(window)) - 1} accessible objects")
    if role != "frame":
        print("the window is not a frame")
        ok = False
    for node in walk(window):
        node.clear_cache()
        if node.get_role_name() == "label" and (node.get_name() or "").startswith(
                ("Largest row error", "Learning rate")):
            print(f"before the first run: {node.get_name()!r}")
    ok = check_no_internal_names(window, names, "before the first run") and ok
    ok = check_bars(window) and ok
    if not press(window, "Train"):
        print("Train could not be pressed")
        ok = False
    deadline = time.monotonic() + 10
    while labelled(window, "Largest row error").get_name().endswith("not measured yet"):
        if time.monotonic() > deadline:
            print("the run never wrote the largest row error")
            ok = False
            break
        time.sleep(0.1)
    print(f"after a run: {labelled(window, 'Largest row error').get_name()!r}")
    ok = check_no_internal_names(window, names, "after a run") and ok
    sys.exit(0 if ok else 1)


main()

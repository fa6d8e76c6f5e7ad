#!/usr/bin/env python3
"""Finds casts of an event to a Qt event subclass that no type check of the right kind precedes.

An event filter or event() override receives every kind of event; casting a QEvent to QMouseEvent before
its type is known reads fields that a paint or timer event does not have (undefined behaviour, and the
sanitizer build stops on it). A cast passes when, earlier in the same function or lambda body, the text
names one of the event types that class is delivered with (`QEvent::MouseMove`, a `case QEvent::...:`
label) or calls the QEvent test for it (`isPointerEvent()`). dynamic_cast is not looked at.

usage: check_event_casts.py PATH...   (folders are searched for C++ sources)
Prints one line per finding, file:line: text, and exits 1 when there is any.
"""
import os
import re
import sys

import source_walk

MOUSE = ["MouseButtonPress", "MouseButtonRelease", "MouseButtonDblClick", "MouseMove",
         "NonClientAreaMouseButtonPress", "NonClientAreaMouseButtonRelease",
         "NonClientAreaMouseButtonDblClick", "NonClientAreaMouseMove"]
TOUCH = ["TouchBegin", "TouchUpdate", "TouchEnd", "TouchCancel"]
TABLET = ["TabletPress", "TabletMove", "TabletRelease", "TabletEnterProximity", "TabletLeaveProximity"]
KEY = ["KeyPress", "KeyRelease", "ShortcutOverride"]

# The event types each class arrives with, and the QEvent member functions that vouch for it.
EVENT_TYPES = {
    "QMouseEvent": MOUSE,
    "QEnterEvent": ["Enter"],
    "QHoverEvent": ["HoverEnter", "HoverLeave", "HoverMove"],
    "QWheelEvent": ["Wheel"],
    "QTouchEvent": TOUCH,
    "QTabletEvent": TABLET,
    "QNativeGestureEvent": ["NativeGesture"],
    "QGestureEvent": ["Gesture", "GestureOverride"],
    "QSinglePointEvent": MOUSE + TABLET + ["Wheel", "Enter", "HoverEnter", "HoverLeave", "HoverMove",
                                           "NativeGesture", "isSinglePointEvent"],
    "QPointerEvent": MOUSE + TABLET + TOUCH + ["Wheel", "Enter", "HoverEnter", "HoverLeave", "HoverMove",
                                               "NativeGesture", "isPointerEvent", "isSinglePointEvent"],
    "QInputEvent": MOUSE + TABLET + TOUCH + KEY + ["Wheel", "Enter", "HoverEnter", "HoverLeave",
                                                   "HoverMove", "NativeGesture", "ContextMenu",
                                                   "isInputEvent", "isPointerEvent", "isSinglePointEvent"],
    "QKeyEvent": KEY,
    "QFocusEvent": ["FocusIn", "FocusOut", "FocusAboutToChange"],
    "QResizeEvent": ["Resize"],
    "QMoveEvent": ["Move"],
    "QPaintEvent": ["Paint"],
    "QShowEvent": ["Show"],
    "QHideEvent": ["Hide"],
    "QCloseEvent": ["Close"],
    "QContextMenuEvent": ["ContextMenu"],
    "QDragEnterEvent": ["DragEnter"],
    "QDragMoveEvent": ["DragEnter", "DragMove"],
    "QDropEvent": ["DragEnter", "DragMove", "Drop"],
    "QDragLeaveEvent": ["DragLeave"],
    "QWindowStateChangeEvent": ["WindowStateChange"],
    "QHelpEvent": ["ToolTip", "WhatsThis", "QueryWhatsThis"],
    "QStatusTipEvent": ["StatusTip"],
    "QWhatsThisClickedEvent": ["WhatsThisClicked"],
    "QTimerEvent": ["Timer"],
    "QChildEvent": ["ChildAdded", "ChildPolished", "ChildRemoved"],
    "QDynamicPropertyChangeEvent": ["DynamicPropertyChange"],
    "QInputMethodEvent": ["InputMethod"],
    "QInputMethodQueryEvent": ["InputMethodQuery"],
    "QShortcutEvent": ["Shortcut"],
    "QActionEvent": ["ActionAdded", "ActionChanged", "ActionRemoved"],
    "QFileOpenEvent": ["FileOpen"],
    "QIconDragEvent": ["IconDrag"],
    "QScrollEvent": ["Scroll"],
    "QScrollPrepareEvent": ["ScrollPrepare"],
    "QExposeEvent": ["Expose"],
    "QPlatformSurfaceEvent": ["PlatformSurface"],
    "QApplicationStateChangeEvent": ["ApplicationStateChange"],
    "QToolBarChangeEvent": ["ToolBarChange"],
}

SOURCE_SUFFIXES = (".cpp", ".cc", ".cxx", ".h", ".hpp")
CAST = re.compile(r"\b(?:static_cast|reinterpret_cast)\s*<\s*(?:const\s+)?(Q\w*Event)\s*\*\s*>"
                  r"|\(\s*(?:const\s+)?(Q\w*Event)\s*\*\s*\)\s*(?=[A-Za-z_(])(?!override\b|const\b|final\b|noexcept\b)")
CONTROL = {"if", "for", "while", "switch", "catch"}
QUALIFIERS = re.compile(r"(?:\s*(?:const|override|final|noexcept|mutable)\b|\s*->\s*[\w:<>\s*&]+?)*\s*$")


def blank_comments_and_strings(text):
    """The text with comments and string and character literals replaced by spaces, newlines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
        elif c in "\"'":
            end = i + 1
            while end < n and text[end] != c and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            end = min(end + 1, n)
        else:
            out.append(c)
            i += 1
            continue
        out.append(re.sub(r"[^\n]", " ", text[i:end]))
        i = end
    return "".join(out)


def opens_function_body(code, brace):
    """Whether the brace at this offset opens a function or lambda body (not a block, class or list)."""
    head = code[:brace]
    head = head[:len(head) - len(QUALIFIERS.search(head).group(0))] if QUALIFIERS.search(head) else head
    head = head.rstrip()
    if head.endswith("]"):
        return True  # a lambda without a parameter list
    if not head.endswith(")"):
        return False
    depth = 0
    for at in range(len(head) - 1, -1, -1):
        if head[at] == ")":
            depth += 1
        elif head[at] == "(":
            depth -= 1
            if depth == 0:
                word = re.search(r"(\w+|\])?\s*$", head[:at]).group(1)
                return word not in CONTROL
    return False


def function_start(code, offset):
    """Offset of the body of the innermost function or lambda that holds this offset (0 at file level)."""
    stack = []
    for at in range(offset):
        if code[at] == "{":
            stack.append(at)
        elif code[at] == "}" and stack:
            stack.pop()
    for brace in reversed(stack):
        if opens_function_body(code, brace):
            return brace
    return 0


def findings(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        text = source.read()
    if not CAST.search(text):
        return  # most files cast no event; only those are read closely
    code = blank_comments_and_strings(text)
    lines = text.splitlines()
    for match in CAST.finditer(code):
        cls = match.group(1) or match.group(2)
        if cls == "QEvent":
            continue
        line = code.count("\n", 0, match.start()) + 1
        where = f"{path}:{line}: {lines[line - 1].strip()}"
        types = EVENT_TYPES.get(cls)
        if types is None:
            yield f"{where}\n    {cls} is not in the table of event classes of {os.path.basename(__file__)}"
            continue
        before = code[function_start(code, match.start()):match.start()]
        if not any(re.search(rf"(?:\.|->)\s*{name}\s*\(" if name.startswith("is") else rf"\bQEvent::{name}\b",
                             before) for name in types):
            yield f"{where}\n    cast to {cls} before the event's type is known to be one of: " \
                  + ", ".join(t for t in types if not t.startswith("is"))


def sources(paths):
    return source_walk.sources(paths, SOURCE_SUFFIXES, lambda name: name.startswith((".", "build")))


def main(paths):
    if not paths:
        sys.exit(__doc__)
    found = [f for path in sources(paths) for f in findings(path)]
    for finding in found:
        print(finding)
    print(f"{len(found)} unchecked event cast(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

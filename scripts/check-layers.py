#!/usr/bin/env python3
"""The layering check: every #include in src/, tools/, tests/, bench/ and fuzz/ against the
layer rules, in the manner of gn check. Run by ctest (test "layers") and so by the test command.

    python3 scripts/check-layers.py [--root DIR] [FILE ...]

Each quoted include is resolved the way the compiler finds it (beside the including file, then
the include roots src/, src/app/ and tests/); what it lands in is a layer, and the including
file's layer must be allowed to use it. Angle includes of the windowing, GL, audio and browser
libraries are allowed only where those backends live. A violation prints one line,

    src/core/game/Grid.cpp:12: includes "engine/scene/Scene.h": core may use base, core only

and the exit status is 1. With no violation it prints a one-line count and exits 0.

The rules (each layer may use what stands left of it in this chain, and itself):

    base <- core <- engine <- infra <- services <- view <- app

  - engine uses core's plain value types only (the headers in CORE_VALUE_TYPES, which in turn
    include nothing else of core).
  - platform knows engine and base only (and its own backends).
  - app may use every layer of src/ (it picks the backend and builds the game scene).
  - inside view, the rooms keep an order of their own (VIEW_ROOMS):

        tuning <- audio <- board, hud <- play <- list <- templates

    the tuning record and the tween rules below everything; the sound player; the board's
    views and the HUD side by side (neither uses the other); the board in play, which moves
    the board and updates the HUD; the level list; the designer templates, which assemble
    objects from every room and which only app includes. A file directly in src/view, outside
    a room, is refused.
  - tools link the board model alone: base and core.
  - inside core, the rooms keep the board model apart from the level files: records (Level,
    LevelPack) use data only; format (the level file format) uses data and records; the board
    model's rooms (data, items, moves, builders, game) and the solver never use format or store.
  - tests/, bench/ and fuzz/ may use everything; nothing in src/ includes a test framework or
    anything under tests/, so test programs live under tests/.
Layers that do not exist yet (a folder arrives by merge) are checked as soon as they appear.
"""

import argparse
import os
import re
import sys

LAYERS = ["base", "core", "engine", "infra", "services", "view", "app", "platform"]

ALLOWED = {
    "base": {"base"},
    "core": {"base", "core"},
    "engine": {"base", "core-values", "engine"},
    "infra": {"base", "core", "engine", "infra"},
    "services": {"base", "core", "engine", "infra", "services"},
    "view": {"base", "core", "engine", "infra", "services", "view"},
    "app": {"base", "core", "engine", "infra", "services", "view", "app", "platform"},
    "platform": {"base", "engine", "platform"},
    "tools": {"base", "core", "tools"},
}
EVERYTHING = set(LAYERS) | {"tools", "tests"}

# The rooms of the view layer (src/view/ROOM/...) and the rooms each may use, itself included.
VIEW_ROOM_ORDER = ["tuning", "audio", "board", "hud", "play", "list", "templates"]
VIEW_ROOMS = {
    "tuning": {"tuning"},
    "audio": {"tuning", "audio"},
    "board": {"tuning", "audio", "board"},
    "hud": {"tuning", "audio", "hud"},
    "play": {"tuning", "audio", "board", "hud", "play"},
    "list": {"tuning", "audio", "board", "hud", "play", "list"},
    "templates": set(VIEW_ROOM_ORDER),
}

# The plain value types of the board model the engine may use (positions, directions, the
# swipe direction flags): no rule, no level store, no board.
CORE_VALUE_TYPES = {
    "core/data/Point.h",
    "core/data/Direction.h",
    "core/data/DirectionExtensions.h",
    "core/data/SwipeDirection.h",
}

# The rooms of core that may be used from each room of core (a room missing here may use every
# room but format and store).
CORE_ROOMS = ["data", "items", "moves", "builders", "game", "records", "format", "store", "solve"]
CORE_ROOM_ALLOWED = {
    "records": {"data", "records"},
    "format": {"data", "records", "format"},
    "store": set(CORE_ROOMS) - {"solve"},
}
CORE_ROOM_DEFAULT = set(CORE_ROOMS) - {"format", "store"}


def core_room(rel):
    parts = rel.split("/")
    if len(parts) > 3 and parts[0] == "src" and parts[1] == "core":
        return parts[2]
    return None


# System libraries that belong to one place: "what" is said in the message.
SYSTEM_RULES = [
    (re.compile(r"^(GLFW|GL|GLES\d?|EGL|KHR|glad)/"), {"platform"}, "the windowing and GL libraries"),
    (re.compile(r"^(AL|alc?\.h)"), {"platform"}, "the audio library"),
    (re.compile(r"^emscripten"), {"platform"}, "the browser platform"),
    (re.compile(r"^(gtest|gmock)/"), {"tests"}, "the test framework"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
TREES = ["src", "tools", "tests", "bench", "fuzz"]


def layer_of(rel):
    """The layer a repository-relative path belongs to, or None outside the checked trees."""
    parts = rel.split("/")
    if parts[0] == "src" and len(parts) > 2:
        if parts[1] == "core" and rel in ("src/" + v for v in CORE_VALUE_TYPES):
            return "core-values"
        return parts[1] if parts[1] in LAYERS else "src-other"
    if parts[0] == "tools":
        return "tools"
    if parts[0] in ("tests", "bench", "fuzz"):
        return "tests"
    return None


def view_room_of(rel):
    """The view room of a repository-relative path under src/view ("" for a file outside a room)."""
    parts = rel.split("/")
    return parts[2] if len(parts) > 3 else ""


def allowed_for(layer):
    if layer == "tests":
        return EVERYTHING | {"core-values"}
    allowed = set(ALLOWED.get(layer, set()))
    if "core" in allowed:
        allowed.add("core-values")
    return allowed


def describe(allowed):
    shown = [name for name in LAYERS + ["tools"] if name in allowed]
    if "core-values" in allowed and "core" not in allowed:
        shown.insert(1 if "base" in shown else 0, "core's plain value types (" + ", ".join(sorted(CORE_VALUE_TYPES)) + ")")
    return ", ".join(shown) + " only"


def resolve(root, including, target):
    """The repository-relative file a quoted include finds, or None (a generated header)."""
    here = os.path.dirname(os.path.join(root, including))
    for base in (here, os.path.join(root, "src"), os.path.join(root, "src", "app"), os.path.join(root, "tests")):
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(candidate):
            return os.path.relpath(candidate, root).replace(os.sep, "/")
    return None


def check_file(root, rel, problems):
    layer = layer_of(rel)
    if layer is None:
        return
    if layer == "src-other":
        problems.append(f"{rel}:1: is in no layer: src/ holds only {', '.join(LAYERS)}")
        return
    checked_layer = "core" if layer == "core-values" else layer
    # The value types the engine may see bring nothing else of the board model with them.
    allowed = {"base", "core-values"} if layer == "core-values" else allowed_for(checked_layer)
    try:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
    except OSError as e:
        problems.append(f"{rel}:1: cannot be read: {e}")
        return
    room = view_room_of(rel) if checked_layer == "view" else None
    if room is not None and room not in VIEW_ROOMS:
        where = f"is in no room of view ({rel.split('/')[2]}/)" if room else "is in no room of view"
        problems.append(f"{rel}:1: {where}: src/view holds only {', '.join(VIEW_ROOM_ORDER)}")
        return
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        kind, target = m.groups()
        if kind == "<":
            for pattern, places, what in SYSTEM_RULES:
                if pattern.match(target) and checked_layer not in places and not (
                    checked_layer == "tests" or (checked_layer == "app" and "platform" in places)
                ):
                    problems.append(
                        f"{rel}:{number}: includes <{target}>: {what} belong to {', '.join(sorted(places))}, not {checked_layer}"
                    )
            continue
        found = resolve(root, rel, target)
        if found is None:
            continue
        target_layer = layer_of(found)
        if target_layer is None or target_layer == "src-other":
            continue
        if target_layer == "tests" and checked_layer != "tests":
            problems.append(f'{rel}:{number}: includes "{target}": only test programs may use tests/')
            continue
        if target_layer not in allowed:
            problems.append(f'{rel}:{number}: includes "{target}": {checked_layer} may use {describe(allowed)}')
            continue
        core_here, core_target = core_room(rel), core_room(found)
        if core_here is not None and core_target is not None:
            rooms = CORE_ROOM_ALLOWED.get(core_here, CORE_ROOM_DEFAULT)
            if core_target not in rooms:
                shown = ", ".join(r for r in CORE_ROOMS if r in rooms)
                problems.append(f'{rel}:{number}: includes "{target}": core/{core_here} may use core/{{{shown}}} only')
        if room is not None and target_layer == "view":
            target_room = view_room_of(found)
            rooms = VIEW_ROOMS[room]
            if target_room in VIEW_ROOMS and target_room not in rooms:
                shown = ", ".join(r for r in VIEW_ROOM_ORDER if r in rooms)
                problems.append(f'{rel}:{number}: includes "{target}": view/{room} may use the view rooms {shown} only')


def main():
    parser = argparse.ArgumentParser(description="Checks #include lines against the layer rules.")
    parser.add_argument("--root", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..")))
    parser.add_argument("files", nargs="*", help="repository-relative files (default: every source)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)

    files = [f.replace(os.sep, "/") for f in args.files]
    if not files:
        for tree in TREES:
            for folder, dirs, names in os.walk(os.path.join(root, tree)):
                dirs[:] = [d for d in dirs if d not in ("node_modules", ".git") and not d.startswith("build")]
                for name in names:
                    if name.endswith(SOURCE_SUFFIXES):
                        files.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    problems = []
    for rel in sorted(files):
        check_file(root, rel, problems)
    for p in problems:
        print(p)
    if problems:
        print(f"layers: {len(problems)} include(s) break the layer rules (scripts/check-layers.py, README: Layout)")
        return 1
    print(f"layers: {len(files)} files, every include within the layer rules")
    return 0


if __name__ == "__main__":
    sys.exit(main())

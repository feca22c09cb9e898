#!/usr/bin/env python3
"""Reads the callgrind dumps of bench_frame (see frame-cost.sh) and prints the main thread's
instructions per stretch of the run, the share of a frame budget of a frame at rest in play and
in list mode, and, on the GL path, how much of the main thread's frame is spent inside the GL
driver.

    frame_cost.py DIR

DIR holds <mode>.<pid>.<part>-<thread> files for the modes headless and gl, and <mode>.counts,
bench_frame's output, which gives each stretch's frames. Thread 01 is the main thread. A frame
budget is 16.7 ms, taken as 5e7 instructions.
"""
import glob
import os
import re
import sys

BUDGET = 5e7
# Shared objects of the GL stack: what the main thread spends in them is the driver's. "???" is
# code made at run time; the program's calls into it are the GL dispatch stubs.
DRIVER = re.compile(r"lib(GL|GLX|EGL|GLdispatch|gallium|glapi|LLVM|drm|dri|gbm|vulkan|xcb|X11|wayland|expat|z)\b|"
                    r"/dri/|mesa|swrast|llvmpipe|^\?\?\?$", re.IGNORECASE)


def parse(path):
    """The dump's trigger name, total instructions, and the inclusive instructions of calls made
    from the program itself into the driver's objects."""
    trigger, total = None, 0
    into_driver = 0
    names = {}  # "ob" id -> object name (callgrind compresses repeated names)
    ob = cob = None
    program = None
    pending_call = False
    call_target = None
    with open(path, errors="replace") as f:
        for line in f:
            if line.startswith("desc: Trigger:"):
                m = re.search(r"Client Request: (\S+)", line)
                trigger = m.group(1) if m else line.split(":", 2)[2].strip()
            elif line.startswith("totals:"):
                total = int(line.split()[1])
            elif line.startswith("cmd:"):
                program = os.path.basename(line.split()[1])
            elif line.startswith(("ob=", "cob=")):
                key, _, rest = line.rstrip("\n").partition("=")
                m = re.match(r"\((\d+)\)(?: (.*))?", rest)
                name = rest
                if m:
                    if m.group(2):
                        names[m.group(1)] = m.group(2)
                    name = names.get(m.group(1), rest)
                if key == "ob":
                    ob = name
                    cob = None
                else:
                    cob = name
            elif line.startswith("fn="):
                cob = None
            elif line.startswith("calls="):
                pending_call = True
                call_target = cob if cob is not None else ob
            elif line[:1].isdigit() or line[:1] in "+-*":
                if pending_call:
                    parts = line.split()
                    cost = int(parts[1]) if len(parts) > 1 else 0
                    caller_is_program = ob is not None and program is not None and ob.endswith(program)
                    if caller_is_program and call_target and DRIVER.search(call_target):
                        into_driver += cost
                    pending_call = False
                    cob = None
    return trigger, total, into_driver


def frame_counts(path):
    """Frames per stretch, from bench_frame's own lines ("NAME  N frames ...")."""
    counts = {}
    with open(path, errors="replace") as f:
        for line in f:
            m = re.match(r"^(\S+)\s+(\d+) frames", line)
            if m:
                counts[m.group(1)] = int(m.group(2))
    return counts


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    folder = sys.argv[1]
    for mode in ("headless", "gl"):
        files = sorted(glob.glob(os.path.join(folder, mode + ".*.*-01")),
                       key=lambda p: int(re.search(r"\.(\d+)-01$", p).group(1)))
        if not files:
            print("%s: no dumps" % mode)
            continue
        stretches = [parse(p) for p in files]
        counts = frame_counts(os.path.join(folder, mode + ".counts"))
        print("\n%s path, main thread (callgrind, instructions):" % mode)
        print("  %-14s %6s %14s %10s %14s" % ("stretch", "frames", "instructions", "budgets", "in GL driver"))
        per_frame = {}
        for name, total, driver in stretches:
            n = max(counts.get(name, 1), 1)
            per = total / n
            per_frame[name] = (per, driver / n)
            label = name + ("/frame" if n > 1 else "")
            print("  %-14s %6d %14.0f %10.4f %14.0f" % (label, n, per, per / BUDGET, driver / n))
        for rest, what in (("play-rest", "at rest in play mode"), ("list-rest", "at rest in list mode")):
            per, driver = per_frame.get(rest, (0, 0))
            print("  a frame %s: %.0f instructions, %.3f %% of a frame budget (goal under 5 %%)"
                  % (what, per, 100 * per / BUDGET))
            if mode == "gl":
                print("    of which in the GL driver: %.0f (%.1f %%); ours and the C/C++ libraries: %.0f"
                      % (driver, 100 * driver / max(per, 1), per - driver))
        first = per_frame.get("first-frame", (0, 0))[0]
        steady = max(per_frame.get("play-rest", (0, 0))[0], 1)
        print("  first frame: %.0f instructions = %.1f frames at rest = %.2f frame budgets"
              % (first, first / steady, first / BUDGET))
        moves = [(name, per_frame[name][0]) for name, _, _ in stretches if name.startswith("move-")]
        worst = max(moves, key=lambda s: s[1]) if moves else ("-", 0)
        print("  largest frame of the move: %s, %.0f instructions (%.3f budgets)"
              % (worst[0], worst[1], worst[1] / BUDGET))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Instructions per frame of the game scene, counted by callgrind (valgrind's instruction
counter: no hardware counters are needed, and the counts are the same on every run).

Runs bench_frames (the release build's, by default) under callgrind with one dump per frame
and prints, for the main thread: per phase (start, play, move, list) the frames, the mean and
the largest frame in instructions and as a share of a frame's budget (16.7 ms taken as 5e7
instructions; the goal is a frame under 5 % of it), the largest frame of the whole run (the
start included) and the largest after the first frame (the goal there is a quarter of a frame).
With --gl the frames include building and drawing the draw list through the software driver
(Mesa's llvmpipe, offscreen through EGL); the main thread's instructions are then split between
our code (the game, the engine, the renderer, the libraries they call) and the driver's (Mesa,
LLVM, GL and EGL), reported apart. The driver's own threads are not counted.

    python3 bench/frames.py                      # headless, the whole pack
    python3 bench/frames.py --gl --drags 6       # the GL path (slower under callgrind)
    python3 bench/frames.py --build build/release --keep /tmp/frames   # keep the dumps
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

TRIGGER = "desc: Trigger: Client Request: "
BUDGET = 5e7  # instructions in a 16.7 ms frame
GOAL = 0.05  # of the budget, per frame
HITCH = 0.25  # of the budget: no single frame after the first may cost more

DRIVER = re.compile(r"(dri|gallium|LLVM|libGL|libEGL|glapi|libdrm|mesa|libgbm|libOpenGL|libexpat|libz3|libsensors)", re.I)


def is_driver(ob):
    """Whether code of object `ob` is the GL driver's. Code with no object file ("???") is what
    llvmpipe's LLVM compiled at run time (its shaders and vertex fetch): the driver's too."""
    name = os.path.basename(ob)
    return bool(DRIVER.search(name)) or name.startswith("???")


def self_costs_by_object(path, function=None):
    """Self instructions of each object file in one callgrind dump, and the instructions spent
    inside calls to functions whose name holds `function` (under the key None)."""
    names = {}
    fnames = {}
    costs = {}
    ob = "?"
    skip_next = False
    callee = ""
    with open(path, errors="replace") as f:
        for line in f:
            if not line or line[0] == "\n":
                continue
            c = line[0]
            if c.isdigit() or c in "+-*":
                if skip_next:
                    skip_next = False
                    if function and function in callee:
                        parts = line.split()
                        if len(parts) >= 2:
                            costs[None] = costs.get(None, 0) + int(parts[1])
                    continue
                parts = line.split()
                if len(parts) >= 2:
                    costs[ob] = costs.get(ob, 0) + int(parts[1])
                continue
            if line.startswith("ob="):
                ob = resolve(names, line[3:].strip())
            elif line.startswith("cob="):
                resolve(names, line[4:].strip())
            elif line.startswith("cfn="):
                callee = resolve(fnames, line[4:].strip())
            elif line.startswith("fn="):
                resolve(fnames, line[3:].strip())
            elif line.startswith("calls="):
                skip_next = True
    return costs


def resolve(names, token):
    m = re.match(r"\((\d+)\)\s*(.*)", token)
    if not m:
        return token
    key, name = m.group(1), m.group(2)
    if name:
        names[key] = name
    return names.get(key, key)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(root, "build", "release"))
    ap.add_argument("--gl", action="store_true", help="draw every frame through the GL path")
    ap.add_argument("--drags", type=int, default=None, help="drags down the list (default: the whole pack)")
    ap.add_argument("--keep", help="keep the dumps in this folder")
    ap.add_argument("--reuse", action="store_true", help="read the dumps already in --keep instead of running")
    ap.add_argument("--function", help="also report the instructions per frame inside calls to this function "
                    "(part of its name, e.g. SpawnBoard; one that calls itself is counted once per level)")
    args = ap.parse_args()
    if args.reuse and not args.keep:
        sys.exit("frames.py: --reuse needs --keep DIR")

    exe = os.path.join(args.build, "bench", "bench_frames")
    if not os.path.exists(exe):
        sys.exit(f"frames.py: no {exe}: build it first (cmake --preset release && cmake --build --preset release --target bench_frames)")
    if not shutil.which("valgrind"):
        sys.exit("frames.py: valgrind is not installed")

    out = args.keep or tempfile.mkdtemp(prefix="quorlet-frames-")
    os.makedirs(out, exist_ok=True)
    if not args.reuse:
        record(args, exe, out)

    frames, load = read_frames(out)
    report(args, frames, load)
    if not args.keep:
        shutil.rmtree(out, ignore_errors=True)


def record(args, exe, out):
    for name in os.listdir(out):
        if name.startswith("cg.out"):
            os.remove(os.path.join(out, name))
    cmd = ["valgrind", "--tool=callgrind", "--separate-threads=yes", "--dump-instr=no", "--dump-line=no",
           f"--callgrind-out-file={os.path.join(out, 'cg.out')}", exe]
    if args.gl:
        cmd.append("--gl")
    if args.drags is not None:
        cmd += ["--drags", str(args.drags)]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0:
        sys.stderr.write(run.stderr[-4000:])
        sys.exit(f"frames.py: bench_frames failed ({run.returncode})")
    for line in run.stdout.splitlines():
        if line.startswith(("renderer:", "frames:")):
            print(line)


def read_frames(out):
    frames = []  # (number, phase, instructions, file)
    load = None
    pattern = re.compile(r"cg\.out\.(\d+)-01$")
    for name in os.listdir(out):
        m = pattern.match(name)
        if not m:
            continue
        path = os.path.join(out, name)
        label, total = None, None
        with open(path, errors="replace") as f:
            for line in f:
                if line.startswith(TRIGGER):
                    label = line[len(TRIGGER):].strip()
                elif line.startswith("summary:") or line.startswith("totals:"):
                    total = int(line.split()[1])
                    break
        if label is None or total is None:
            continue
        if label == "load":
            load = total
            continue
        parts = label.split()
        if len(parts) == 3 and parts[0] == "frame":
            frames.append((int(parts[1]), parts[2], total, path))
    frames.sort()
    if not frames:
        sys.exit("frames.py: no frame dumps found")
    return frames, load


def report(args, frames, load):
    path_kind = "GL path (offscreen EGL, llvmpipe)" if args.gl else "headless"
    print(f"instructions per frame, main thread, {path_kind}; callgrind; budget {BUDGET:.0e} a 16.7 ms frame")
    if load is not None:
        print(f"  scene build before the first frame: {load:,} ({load / BUDGET:.2f} frame budgets)")
    print(f"  {'phase':6} {'frames':>7} {'mean':>12} {'largest':>12} {'mean/budget':>12} {'largest/budget':>15}")
    phases = {}
    for _, phase, total, _ in frames:
        phases.setdefault(phase, []).append(total)
    for phase in ("start", "play", "move", "list"):
        if phase not in phases:
            continue
        v = phases[phase]
        mean = sum(v) / len(v)
        print(f"  {phase:6} {len(v):7d} {mean:12,.0f} {max(v):12,} {mean / BUDGET:12.4f} {max(v) / BUDGET:15.4f}")
    worst = max(frames, key=lambda f: f[2])
    later = [f for f in frames if f[0] > 1]
    print(f"  largest frame of the run: {worst[2]:,} (frame {worst[0]}, {worst[1]}; {worst[2] / BUDGET:.2f} budgets)")
    if later:
        w = max(later, key=lambda f: f[2])
        verdict = "within" if w[2] <= HITCH * BUDGET else "OVER"
        print(f"  largest after the first frame: {w[2]:,} (frame {w[0]}, {w[1]}; {w[2] / BUDGET:.3f} budgets, "
              f"{verdict} a quarter of a frame)")
        for phase in ("play", "move", "list"):
            if phase in phases:
                mean = sum(phases[phase]) / len(phases[phase])
                verdict = "meets" if mean <= GOAL * BUDGET else "misses"
                print(f"  {phase}: mean frame {mean / BUDGET * 100:.2f} % of the budget ({verdict} the 5 % goal)")

    if args.gl:
        print("  the main thread's instructions by whose code they are (mean per frame):")
        print(f"  {'phase':6} {'ours':>12} {'driver':>12} {'driver share':>13}")
        split = {}
        for number, phase, _, path in frames:
            if number == 1:
                continue
            costs = self_costs_by_object(path)
            driver = sum(c for ob, c in costs.items() if is_driver(ob))
            ours = sum(costs.values()) - driver
            s = split.setdefault(phase, [0, 0, 0])
            s[0] += ours
            s[1] += driver
            s[2] += 1
        for phase in ("play", "move", "list"):
            if phase in split:
                ours, driver, n = split[phase]
                total = ours + driver
                print(f"  {phase:6} {ours / n:12,.0f} {driver / n:12,.0f} {driver / total if total else 0:13.3f}")
        print("  the largest frames, split the same way:")
        for number, phase, total, path in sorted(frames, key=lambda f: -f[2])[:6]:
            costs = self_costs_by_object(path)
            driver = sum(c for ob, c in costs.items() if is_driver(ob))
            print(f"    frame {number:5d} {phase:6} {total:13,}: ours {total - driver:12,}, driver {driver:13,}")

    if args.function:
        inside = [(self_costs_by_object(path, args.function).get(None, 0), number, phase)
                  for number, phase, _, path in frames]
        busy = [i for i in inside if i[0] > 0]
        if busy:
            worst = max(busy)
            print(f"  inside {args.function}: {len(busy)} frames, mean {sum(i[0] for i in busy) / len(busy):,.0f}, "
                  f"largest {worst[0]:,} (frame {worst[1]}, {worst[2]}; {worst[0] / BUDGET:.3f} budgets)")
        else:
            print(f"  inside {args.function}: no frame calls it")


if __name__ == "__main__":
    main()

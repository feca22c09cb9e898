#!/usr/bin/env python3
"""The game's frame and start-up budget in one run: every figure beside its goal, with the
command that measured it. Instruction counts come from callgrind (the same on every run, no
hardware counters needed), on the main thread only, against a 16.7 ms frame taken as 5e7
instructions. Run it through bench/budget.sh; it is not part of the test command.

    bash bench/budget.sh                 # everything (the GL runs under callgrind take long)
    bash bench/budget.sh --quick         # shorter GL runs (see QUICK below)
    bash bench/budget.sh --build DIR     # another release build's benchmarks (a copy of
                                         # today's, say, to compare before and after)

Figures:
  list     GL path, list mode while dragging: mean frame, ours and the driver's
           (bench/frames.py --gl --drags N)
  rest     GL path, a frame at rest in play mode (bench_frame gl under callgrind, as
           bench/frame-cost.sh runs it)
  cold     GL path, the largest frame after the first with Mesa's shader cache off
           (MESA_SHADER_CACHE_DISABLE=true bench/frames.py --gl --drags N)
  start    headless start-up, process start to the first frame done, shipped pack
           (bench_frames --startup under callgrind)
  start1k  the same with a 1 000-level pack (the shipped levels repeated)
  save     a save after a move, main thread (bench_save natively; under taskset on one core,
           so the writer thread shares the main thread's core; and the browser build's
           bench_save_wasm run by node, the browser's engine and in-memory file system, where
           saves are written in the frame)
  web      the web download as brotli (build/web/site, each served file compressed at the
           server's level; needs a web build)
  first    the browser's first frame against a minimal WebGL2 program built with the same
           flags, in one run (bench/web-first-frame.mjs; needs a web build and the browser
           tests' packages)

QUICK: --quick drags the list twice instead of six times and takes the list figure from the
cold-cache run (so a shader compile in the list counts in its mean), and counts 30 frames at
rest instead of 120.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
BUDGET = 5e7
TRIGGER = "desc: Trigger: Client Request: "


def mi(n):
    return f"{n / 1e6:.2f} M ({n / BUDGET * 100:.1f} %)"


def run(cmd, env=None):
    e = dict(os.environ)
    if env:
        e.update(env)
    r = subprocess.run(cmd, capture_output=True, text=True, env=e)
    if r.returncode != 0:
        sys.stderr.write(r.stdout[-2000:] + r.stderr[-4000:])
        raise RuntimeError(f"{' '.join(cmd)} failed ({r.returncode})")
    return r.stdout


def frames_gl(build, drags, cold):
    """bench/frames.py --gl: the list mean (total, ours, driver) and the largest frame after the
    first (with its number and phase)."""
    cmd = [sys.executable, os.path.join(HERE, "frames.py"), "--gl", "--build", build, "--drags", str(drags)]
    env = {"LP_NUM_THREADS": "2"}
    if cold:
        env["MESA_SHADER_CACHE_DISABLE"] = "true"
    out = run(cmd, env)
    shown = " ".join((["MESA_SHADER_CACHE_DISABLE=true"] if cold else []) +
                     ["python3 bench/frames.py --gl --drags", str(drags)])
    res = {"cmd": shown, "raw": out}
    m = re.search(r"^\s+list\s+\d+\s+([\d,]+)\s+([\d,]+)", out, re.M)
    if m:
        res["list_mean"] = float(m.group(1).replace(",", ""))
    m = re.search(r"^\s+list\s+([\d,.]+)\s+([\d,.]+)\s+[\d.]+\s*$", out, re.M)
    if m:
        res["list_ours"] = float(m.group(1).replace(",", ""))
        res["list_driver"] = float(m.group(2).replace(",", ""))
    m = re.search(r"largest after the first frame: ([\d,]+) \(frame (\d+), (\w+)", out)
    if m:
        res["later"] = (int(m.group(1).replace(",", "")), int(m.group(2)), m.group(3))
    res["largest"] = re.findall(r"frame\s+(\d+)\s+(\w+)\s+([\d,]+): ours ([\d,]+), driver ([\d,]+)", out)
    return res


def rest_gl(build, frames):
    """bench_frame gl under callgrind: the mean frame of the play-rest stretch."""
    exe = os.path.join(build, "bench", "bench_frame")
    out = tempfile.mkdtemp(prefix="quorlet-budget-rest-")
    try:
        # frame_cost.py reads the dumps and bench_frame's own lines (gl.counts), as frame-cost.sh
        # leaves them.
        r = subprocess.run(["valgrind", "--tool=callgrind", "--separate-threads=yes",
                            f"--callgrind-out-file={out}/gl.%p", exe, "gl", "--frames", str(frames)],
                           capture_output=True, text=True, check=True, env=dict(os.environ, LP_NUM_THREADS="2"))
        with open(os.path.join(out, "gl.counts"), "w") as f:
            f.write(r.stdout)
        text = run([sys.executable, os.path.join(HERE, "frame_cost.py"), out])
    finally:
        shutil.rmtree(out, ignore_errors=True)
    m = re.search(r"^\s+play-rest(?:/frame)?\s+\d+\s+([\d.]+)\s+[\d.]+\s+([\d.]+)", text, re.M)
    value = float(m.group(1)) if m else None
    driver = float(m.group(2)) if m else None
    return {"cmd": f"valgrind --tool=callgrind bench_frame gl --frames {frames} (bench/frame-cost.sh)",
            "value": value, "driver": driver, "raw": text}


def startup(build, assets=None):
    """bench_frames --startup under callgrind: the main thread from process start to the end of
    the first frame, and the largest functions of it."""
    exe = os.path.join(build, "bench", "bench_frames")
    out = tempfile.mkdtemp(prefix="quorlet-budget-start-")
    cmd = ["valgrind", "--tool=callgrind", "--separate-threads=yes", "--dump-instr=no",
           f"--callgrind-out-file={out}/cg.out", exe, "--startup"]
    if assets:
        cmd += ["--assets", assets]
    try:
        subprocess.run(cmd, capture_output=True, text=True, check=True)
        total = 0
        for name in sorted(os.listdir(out)):
            if not re.match(r"cg\.out\.\d+-01$", name):
                continue
            label, count = None, None
            with open(os.path.join(out, name), errors="replace") as f:
                for line in f:
                    if line.startswith(TRIGGER):
                        label = line[len(TRIGGER):].strip()
                    elif line.startswith(("summary:", "totals:")):
                        count = int(line.split()[1])
                        break
            if label in ("load", "frame 1 start") and count is not None:
                total += count
    finally:
        shutil.rmtree(out, ignore_errors=True)
    return total


def big_assets(count):
    """A copy of the shipped assets whose pack repeats the shipped levels up to `count`."""
    src = os.path.join(ROOT, "assets")
    dst = tempfile.mkdtemp(prefix="quorlet-budget-assets-")
    shutil.rmtree(dst)
    shutil.copytree(src, dst)
    path = os.path.join(dst, "Levels", "BeginnerLevels.yaml")
    text = open(path, encoding="utf-8").read()
    head, body = text.split("\nlevels:\n", 1)
    # The pack's other top-level keys after the list stay after it.
    tail = ""
    m = re.search(r"(?m)^[A-Za-z_]", body)
    if m:
        body, tail = body[:m.start()], body[m.start():]
    items = re.split(r"(?m)^(?=- name:)", body)
    items = [i for i in items if i.strip()]
    levels = [items[i % len(items)] for i in range(count)]
    levels = [lv if lv.endswith("\n") else lv + "\n" for lv in levels]
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + "\nlevels:\n" + "".join(levels) + tail)
    return dst


def startup_big(build):
    assets = big_assets(1000)
    try:
        return startup(build, assets)
    finally:
        shutil.rmtree(assets, ignore_errors=True)


def save_figures(out):
    m = re.search(r"^save, writer idle ms\s+([\d.]+)\s+([\d.]+)", out, re.M)
    return (float(m.group(1)), float(m.group(2))) if m else None


def save(build):
    out = run([os.path.join(build, "bench", "bench_save"), "--saves", "100"])
    return save_figures(out), out


def save_one_core(build):
    """bench_save with the main thread and the writer thread on one core: the wall time of a save
    then counts whatever the writer takes from the main thread."""
    if not shutil.which("taskset"):
        return None, ""
    core = str(sorted(os.sched_getaffinity(0))[-1])
    out = run(["taskset", "-c", core, os.path.join(build, "bench", "bench_save"), "--saves", "100"])
    return save_figures(out), out


def save_wasm(site):
    """bench_save_wasm (the browser build's save) under node, when the web build has it."""
    js = os.path.join(os.path.dirname(site), "bench", "web", "bench_save_wasm.js")
    if not os.path.exists(js) or not shutil.which("node"):
        return None, js
    out = run(["node", "--no-experimental-fetch", js, "--saves", "100"])
    return save_figures(out), out


def first_frame(site):
    """bench/web-first-frame.mjs: the game's first frame and the minimal program's, one run."""
    modules = os.path.join(ROOT, "tests", "e2e", "web", "node_modules", "playwright-core")
    if not os.path.isdir(modules) or not os.path.isdir(site) or not shutil.which("node"):
        return None, ""
    out = run(["node", os.path.join(HERE, "web-first-frame.mjs"), "--runs", "5", "--site", site],
              env={"NODE_PATH": "/usr/share/nodejs"})
    m = re.search(r"^first frame (\d+) ms, minimal WebGL2 program (\d+) ms: ([\d.]+) x", out, re.M)
    return (int(m.group(1)), int(m.group(2)), float(m.group(3))) if m else None, out


def web_size(site):
    if not os.path.isdir(site) or not shutil.which("node"):
        return None
    script = r"""
const fs = require('fs'), path = require('path'), zlib = require('zlib');
let raw = 0, br = 0;
const files = [];
for (const name of fs.readdirSync(process.argv[1])) {
  if (name.endsWith('.br') || name.endsWith('.gz')) continue;
  const p = path.join(process.argv[1], name);
  if (!fs.statSync(p).isFile()) continue;
  const data = fs.readFileSync(p);
  const b = zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length;
  raw += data.length; br += b; files.push(`${name} ${data.length} ${b}`);
}
console.log(JSON.stringify({raw, br, files}));
"""
    import json
    return json.loads(run(["node", "-e", script, site]))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"))
    ap.add_argument("--skip", default="", help="comma-separated figures to leave out (list,rest,cold,start,"
                    "start1k,save,web,first)")
    ap.add_argument("--site", default=os.path.join(ROOT, "build", "web", "site"),
                    help="the web build's site folder (default build/web/site)")
    ap.add_argument("--jobs", type=int, default=4, help="figures measured side by side (default 4)")
    ap.add_argument("--verbose", action="store_true", help="also print each tool's own output")
    args = ap.parse_args()
    skip = set(filter(None, args.skip.split(",")))
    build = os.path.abspath(args.build)
    if not shutil.which("valgrind"):
        sys.exit("budget: valgrind is needed (apt-get install valgrind)")
    needs = {"bench_frames": {"list", "cold", "start", "start1k"}, "bench_frame": {"rest"}, "bench_save": {"save"}}
    for exe, figures in needs.items():
        if figures <= skip:
            continue
        if not os.path.exists(os.path.join(build, "bench", exe)):
            sys.exit(f"budget: no {build}/bench/{exe}: cmake --preset release && cmake --build --preset release")
    drags = 2 if args.quick else 6
    rows = []  # (figure, value, goal, command)

    # The figures are instruction counts, the same however busy the machine is, so the slow runs
    # go side by side (each is one process on one core, llvmpipe's two threads aside).
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        if "cold" not in skip or ("list" not in skip and args.quick):
            jobs["cold"] = pool.submit(frames_gl, build, drags, True)
        if "list" not in skip and not args.quick:
            jobs["warm"] = pool.submit(frames_gl, build, drags, False)
        if "rest" not in skip:
            jobs["rest"] = pool.submit(rest_gl, build, 30 if args.quick else 120)
        if "start" not in skip:
            jobs["start"] = pool.submit(startup, build)
        if "start1k" not in skip:
            jobs["start1k"] = pool.submit(startup_big, build)
        if "save" not in skip:
            jobs["save"] = pool.submit(save, build)
            jobs["save1"] = pool.submit(save_one_core, build)
            jobs["savewasm"] = pool.submit(save_wasm, args.site)
    results = {}
    for name, job in jobs.items():
        try:
            results[name] = job.result()
        except Exception as e:  # one figure that fails does not lose the others
            print(f"budget: the {name} figure failed: {e}", file=sys.stderr)
            rows.append((f"({name})", "failed: see above", "-", "-"))
    cold = results.get("cold")
    warm = results.get("warm")
    listrun = warm or cold
    if "list" not in skip and listrun and "list_mean" in listrun:
        note = "" if warm else " [cold-cache run]"
        rows.append(("GL list mode while dragging (mean; ours + driver)",
                     f"{mi(listrun['list_mean'])}: ours {listrun.get('list_ours', 0) / 1e6:.2f} M, "
                     f"driver {listrun.get('list_driver', 0) / 1e6:.2f} M{note}",
                     "5 M (10 %), ours under 1 M", listrun["cmd"]))
    if "rest" in results:
        r = results["rest"]
        if args.verbose:
            print(r["raw"])
        rows.append(("GL at rest in play mode", mi(r["value"]) + f" (driver {r['driver'] / 1e6:.2f} M)"
                     if r["value"] else "?", "under 2.5 M (5 %)", r["cmd"]))
    if cold and "cold" not in skip and "later" in cold:
        n, frame, phase = cold["later"]
        rows.append(("GL largest frame after the first, cold shader cache", f"{mi(n)} (frame {frame}, {phase})",
                     "under 12.5 M (25 %)", cold["cmd"]))
    s1 = None
    if "start" in results:
        s1 = results["start"]
        rows.append(("start-up to the first frame done, headless, shipped pack", f"{s1 / 1e6:.1f} M", "25 M",
                     "valgrind --tool=callgrind bench_frames --startup"))
    if "start1k" in results:
        s2 = results["start1k"]
        ratio = f" ({s2 / s1:.2f} x the shipped pack's)" if s1 else ""
        rows.append(("the same, 1 000-level pack", f"{s2 / 1e6:.1f} M{ratio}", "within 1.5 x of the shipped",
                     "valgrind --tool=callgrind bench_frames --startup --assets (1 000 levels)"))
    if "save" in results:
        figures, out = results["save"]
        if args.verbose:
            print(out)
        value = f"native {figures[1]:.3f} ms (shipped {figures[0]:.3f} ms)" if figures else "?"
        rows.append(("save after a move, main thread, 1 000 levels (shipped pack)", value,
                     "under 1 ms (0.2 ms)", "bench_save --saves 100 (wall clock, writer idle, median)"))
    if "save1" in results:
        figures, out = results["save1"]
        value = f"{figures[1]:.3f} ms (shipped {figures[0]:.3f} ms)" if figures else "taskset not found"
        rows.append(("the same natively, main and writer thread on one core", value, "under 1 ms (0.2 ms)",
                     "taskset -c N bench_save --saves 100 (wall clock, writer idle, median)"))
    if "savewasm" in results:
        figures, out = results["savewasm"]
        if args.verbose and figures:
            print(out)
        value = (f"{figures[1]:.3f} ms (shipped {figures[0]:.3f} ms)" if figures else
                 f"no {out}: cmake --build --preset web --target bench_save_wasm")
        rows.append(("the same in the browser build (wasm, in the frame)", value, "under 1 ms (0.2 ms)",
                     "node --no-experimental-fetch build/web/bench/web/bench_save_wasm.js --saves 100"))
    if "web" not in skip:
        w = web_size(args.site)
        value = f"{w['br'] / 1024:.0f} KB ({w['raw'] / 1024:.0f} KB raw)" if w else "no web build (build/web/site)"
        rows.append(("web download as served, brotli", value, "under 400 KB",
                     f"brotli q11 of each file of {args.site} (node zlib)"))
        if w and args.verbose:
            print("\n".join(w["files"]))
    if "first" not in skip:
        try:
            figures, out = first_frame(args.site)
        except RuntimeError as e:
            figures, out = None, str(e)
        if args.verbose:
            print(out)
        value = (f"{figures[2]:.2f} x (game {figures[0]} ms, minimal {figures[1]} ms)" if figures else
                 "not measured (needs a web build and tests/e2e/web/node_modules)")
        rows.append(("browser first frame against a minimal WebGL2 program", value, "under 2 x",
                     "node bench/web-first-frame.mjs --runs 5 (headless Chromium, medians)"))

    print(f"budget (main thread, callgrind, {os.path.relpath(build, ROOT) if build.startswith(ROOT) else build}"
          f"{', quick' if args.quick else ''}; 5e7 instructions = one 16.7 ms frame)")
    for figure, value, goal, cmd in rows:
        print(f"  {figure}\n      now:  {value}\n      goal: {goal}\n      by:   {cmd}")
    for name, r in (("cold-cache GL run", cold), ("warm-cache GL run", warm)):
        if r and r["largest"]:
            print(f"  largest frames of the {name}:")
            for frame, phase, total, ours, driver in r["largest"]:
                print(f"    frame {frame:>5} {phase:6} {total:>13}: ours {ours:>12}, driver {driver:>13}")
    if args.verbose:
        for r in (cold, warm):
            if r:
                print(r["raw"])


if __name__ == "__main__":
    main()

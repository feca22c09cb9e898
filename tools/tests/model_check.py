#!/usr/bin/env python3
"""Plays random levels through `quorlet-levels print` and `play` and compares every byte of the
output with what the separate Python board model predicts.

    model_check.py TOOL WORKDIR [--seed S] [--levels N] [--solve]

Levels are laid out from the origin (the smallest x and y are 0), with a few shifted ones to
check that the picture is drawn from the smallest coordinates. Most levels build; some are made
not to (repeated node, a node between two joined nodes, arcs that cross or share a field, an arc
on a missing field, start equal to final), so that the refusal paths are compared too. The swipe
lines mix moves the puzzle accepts with random ones it refuses.

With --solve it also checks `quorlet-levels solve` on the same pack: the par must equal the
model's own breadth-first count, and the printed line must win when replayed with `play`.

The YAML is written here by hand (no YAML library), in the format the game reads.
"""
import argparse
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import board_model as bm  # noqa: E402

DIRS = ["Up", "Down", "Left", "Right"]
PART = 8  # levels in each of the small packs that the plays read
NAMES = ["First steps", "Crossing", "岛屿", "A: colon", "quote \" and \\ slash", "", None,
         "Long way round", "Split", "éàü"]


def yaml_text(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def yaml_point(p, rng):
    # Arrays may carry further numbers; only the first two count.
    if rng.random() < 0.05:
        return "[%d, %d, %d]" % (p[0], p[1], rng.randint(-5, 5))
    return "[%d, %d]" % p


def write_pack(levels, path, rng):
    lines = ["info:", "  title: " + yaml_text("Random levels"), "  version: \"1\"",
             "currentLevel: 0", "levels:"]
    for lv in levels:
        lines.append("- nodes: [" + ", ".join(yaml_point(p, rng) for p in lv["nodes"]) + "]")
        if lv.get("name") is not None:
            lines.append("  name: " + yaml_text(lv["name"]))
        if rng.random() < 0.1:
            lines.append("  someFutureKey: {a: 1, b: [1, 2]}")
        if lv.get("moves"):
            lines.append("  moves: %d" % lv["moves"])
        if lv.get("best"):
            lines.append("  movesBestScore: %d" % lv["best"])
        if not lv["arcs"]:
            lines.append("  arcs: []")
        else:
            lines.append("  arcs:")
            for pos, d in lv["arcs"]:
                lines.append("  - parent: " + yaml_point(pos, rng))
                lines.append("    direction: " + d)
        if lv["write_start"]:
            lines.append("  startNode: " + yaml_point(lv["start"], rng))
        if lv["write_final"]:
            lines.append("  finalNode: " + yaml_point(lv["final"], rng))
        if lv.get("startPull", "None") != "None":
            lines.append("  startPull: " + lv["startPull"])
    lines.append("adCount: 2")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines) + "\n")


def random_level(rng, shifted):
    dense = rng.random() < 0.4   # small crowded boards: most of them take a few pushes to win
    if dense:
        w, h = rng.randint(2, 4), rng.randint(1, 3)
    else:
        w = rng.choice([1, 2, 3, 4, 5, 6, 8, 11])
        h = rng.choice([0, 1, 2, 3, 4, 5, 7])
    cells = [(x, y) for x in range(w + 1) for y in range(h + 1)]
    if dense:
        count = rng.randint(len(cells) // 2, min(len(cells), 14))
    else:
        count = min(len(cells), rng.randint(2, 14))
    nodes = rng.sample(cells, count)
    # Lay the level out from the origin.
    mx = min(p[0] for p in nodes)
    my = min(p[1] for p in nodes)
    ox, oy = (rng.randint(-6, 6), rng.randint(-6, 6)) if shifted else (0, 0)
    nodes = [(x - mx + ox, y - my + oy) for x, y in nodes]
    order = rng.random()
    if order < 0.75:
        nodes.sort()
    elif order < 0.85:
        nodes.sort(key=lambda p: (p[1], p[0]))
    else:
        rng.shuffle(nodes)       # may put a node between two joined ones
    if rng.random() < 0.04:
        nodes.append(rng.choice(nodes))

    start = nodes[0]
    final = nodes[-1]
    write_start = write_final = True
    r = rng.random()
    if r < 0.15:
        write_start = False
    elif r < 0.25:
        write_final = False
    else:
        start = rng.choice(nodes)
        final = rng.choice(nodes)
        if start == final and rng.random() < 0.8:
            final = next((p for p in nodes if p != start), final)
    if rng.random() < 0.05:
        start = (start[0] + 100, start[1])  # matches no node: the first node is used

    lv = {"name": rng.choice(NAMES), "nodes": nodes, "arcs": [], "start": start, "final": final,
          "write_start": write_start, "write_final": write_final}
    if not write_start:
        lv["start"] = nodes[0]
    if not write_final:
        lv["final"] = nodes[-1]
    if rng.random() < 0.3:
        lv["moves"] = rng.randint(1, 9)
    if rng.random() < 0.3:
        lv["best"] = rng.choice([rng.randint(1, 12), 1 << 40])

    # Arcs: fields chosen at random, named from either end; a few broken on purpose.
    trial = dict(lv, arcs=[])
    b = bm.Board.build(trial)
    if b is not None:
        fields = list(b.fields)
        rng.shuffle(fields)
        want = rng.randint(0, max(1, len(fields) * 2 // 3))
        if dense:
            # Grow the arcs out from the start node, so that the player has something to move.
            grown, order = {b.start}, []
            while len(order) < len(fields):
                f = next((f for f in fields if f not in order and (f.parent in grown or f.connected in grown)
                          and rng.random() < 0.7), None) or next(f for f in fields if f not in order)
                order.append(f)
                grown |= {f.parent, f.connected}
            fields = order
            want = rng.randint(1, max(1, len(fields) // 2))
        for f in fields[:want]:
            if not b.can_place(f) and rng.random() < 0.9:
                continue
            b.occupied.add(id(f))
            if rng.random() < 0.5:
                lv["arcs"].append((f.parent, f.direction))
            else:
                lv["arcs"].append((f.connected, bm.OPPOSITE[f.direction]))
        if rng.random() < 0.04:
            lv["arcs"].append((rng.choice(nodes), rng.choice(DIRS)))
        if rng.random() < 0.03 and lv["arcs"]:
            lv["arcs"].append(lv["arcs"][0])
    if rng.random() < 0.2:
        lv["startPull"] = rng.choice(DIRS)
    return lv


def random_swipes(rng, lv):
    b = bm.Board.build(lv)
    if b is None:
        return [((0, 0), "Up")]
    game = bm.Play(b, lv.get("moves", 0), lv.get("best", 0))
    if lv.get("startPull", "None") != "None":
        game.pull(b.start, lv["startPull"])
    swipes = []
    for _ in range(rng.randint(0, 16)):
        legal = game.legal_swipes()
        if legal and rng.random() < 0.75:
            pos, d = rng.choice(legal)
        elif rng.random() < 0.8:
            pos, d = rng.choice(b.nodes), rng.choice(DIRS)
        else:
            pos, d = (rng.randint(-2, 12), rng.randint(-2, 9)), rng.choice(DIRS)
        game.swipe(pos, d)
        swipes.append((pos, d))
    return swipes


def run(cmd):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return p.stdout.decode("utf-8"), p.stderr.decode("utf-8"), p.returncode


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a.splitlines(True), b.splitlines(True))):
        if x != y:
            return "line %d: expected %r, got %r" % (i + 1, x, y)
    return "expected %d lines, got %d" % (len(a.splitlines()), len(b.splitlines()))


DEFAULT_LINE = re.compile(r"^\s*-?\s*(moves|movesBestScore|winCount|timeElapsed|currentLevel|adCount|"
                          r"lockMaxLevel): 0(\.0*)?\s*$|^\s*-?\s*startPull: None\s*$")


def rewrite(tool, pack):
    """Rewrites the pack with `roundtrip` twice: the first copy must leave out default values and
    the second must equal the first byte for byte. Returns the first copy's path."""
    problems = []
    first = pack[:-5] + "-rewritten.yaml"
    second = pack[:-5] + "-rewritten-again.yaml"
    for src, dst in ((pack, first), (first, second)):
        out, err, rc = run([tool, "roundtrip", src, dst])
        if rc != 0 or out or err:
            problems.append("roundtrip %s: exit %d, %r %r" % (src, rc, out, err))
            return pack, problems
    text = open(first, encoding="utf-8").read()
    for line in text.splitlines():
        if DEFAULT_LINE.match(line):
            problems.append("roundtrip wrote a default value: %r" % line)
    if open(second, encoding="utf-8").read() != text:
        problems.append("roundtrip of its own output changed it")
    return first, problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tool")
    ap.add_argument("workdir")
    ap.add_argument("--seed", type=int, default=20261222)
    ap.add_argument("--levels", type=int, default=250)
    ap.add_argument("--solve", action="store_true")
    ap.add_argument("--roundtrip", action="store_true")
    args = ap.parse_args()

    rng = random.Random(args.seed)
    levels = [random_level(rng, shifted=(i % 10 == 9)) for i in range(args.levels)]
    os.makedirs(args.workdir, exist_ok=True)
    pack = os.path.join(args.workdir, "random-%d.yaml" % args.seed)
    write_pack(levels, pack, rng)

    failures = []
    if args.roundtrip:
        pack, problems = rewrite(args.tool, pack)
        failures += problems
    built = sum(1 for lv in levels if bm.Board.build(lv) is not None)

    want, status = bm.expected_print(levels)
    out, err, rc = run([args.tool, "print", pack])
    if out != want or rc != status:
        failures.append("print %s: exit %d (expected %d); %s" % (
            pack, rc, status, first_difference(want, out)))

    # Plays read small packs of a few levels each: reading the whole pack for every play
    # would make the run slow without checking anything more.
    parts = []
    for k in range(0, len(levels), PART):
        part = os.path.join(args.workdir, "random-%d-part-%d.yaml" % (args.seed, k // PART))
        write_pack(levels[k:k + PART], part, rng)
        if args.roundtrip:
            part, problems = rewrite(args.tool, part)
            failures += problems
        parts.append(part)

    played = wins = 0
    for n, lv in enumerate(levels):
        swipes = random_swipes(rng, lv)
        want_out, want_err, want_rc = bm.expected_play(n % PART, lv, swipes)
        cmd = [args.tool, "play", parts[n // PART], str(n % PART)] + \
            ["%d,%d,%s" % (p[0], p[1], d) for p, d in swipes]
        out, err, rc = run(cmd)
        if want_rc == 0:
            played += 1
            wins += want_out.rstrip("\n").split("\n")[-1].find("win=true") >= 0
        err_ok = want_err.fullmatch(err) is not None if hasattr(want_err, "fullmatch") else err == want_err
        if (out, rc) != (want_out, want_rc) or (want_rc != 0 and not err_ok):
            failures.append("%s\n    exit %d (expected %d), stderr %r; %s" % (
                " ".join(cmd[1:]), rc, want_rc, err, first_difference(want_out, out)))

    solved = 0
    if args.solve:
        out, err, rc = run([args.tool, "solve", pack])
        answers = {}
        lines = out.split("\n")
        i = 0
        while i < len(lines) and lines[i]:
            head, _, verdict = lines[i].partition(": ")
            n = int(head.split()[1])
            if verdict.startswith("par "):
                answers[n] = (int(verdict[4:]), lines[i + 1].split())
                i += 2
            else:
                answers[n] = (verdict, None)
                i += 1
        want_rc = 0 if built == len(levels) else 1
        if rc != want_rc or err:
            failures.append("solve %s: exit %d (expected %d), stderr %r" % (pack, rc, want_rc, err))
        for n, lv in enumerate(levels):
            got = answers.get(n)
            if bm.Board.build(lv) is None:
                if got != ("does not build", None):
                    failures.append("solve %d: expected 'does not build', got %r" % (n, got))
                continue
            par = bm.fewest_pushes(lv)
            if par == -1:
                continue  # too big for the model's plain search
            if par is None:
                if got != ("unsolvable", None):
                    failures.append("solve %d: expected unsolvable, got %r" % (n, got))
                continue
            if got is None or got[0] != par:
                failures.append("solve %d: expected par %d, got %r" % (n, par, got))
                continue
            # The line must win with exactly par pushes, every swipe accepted, and play must
            # show what the model shows along the way.
            swipes = got[1]
            out2, err2, rc2 = run([args.tool, "play", parts[n // PART], str(n % PART)] + swipes)
            parsed = [((int(x), int(y)), d) for x, y, d in (sw.split(",") for sw in swipes)]
            want2 = bm.expected_play(n % PART, lv, parsed)[0]
            if out2 != want2 or rc2 != 0:
                failures.append("play of the solution of level %d: %s" % (n, first_difference(want2, out2)))
                continue
            steps = out2.split("\n")[:len(swipes)]
            if "win=true" not in out2.rstrip("\n").split("\n")[-1] or \
                    any(l.endswith(" refused") for l in steps) or \
                    sum(1 for l in steps if l.endswith(" push ok")) != par:
                failures.append("solve %d: line %r is not a clean winning line of %d pushes" % (
                    n, " ".join(swipes), par))
                continue
            solved += 1

    print("model check, seed %d: %d levels (%d build), %d plays compared (%d end in a win)%s" % (
        args.seed, len(levels), built, played, wins,
        ", %d solutions checked" % solved if args.solve else ""))
    for f in failures[:20]:
        print("MISMATCH " + f)
    if failures:
        print("%d mismatches" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

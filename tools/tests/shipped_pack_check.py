#!/usr/bin/env python3
"""Checks the level pack the game ships with:

- it has a title, a description and a version, and at least 60 levels, each with a name and a
  description;
- `quorlet-levels validate` finds every level sound with no warning (this also plays each
  tutorial step to a win and finds no board twice, up to symmetry);
- the levels climb: by `quorlet-levels stats`, no level's par is more than PAR_TOLERANCE above
  that of any of the next five levels, and no level needs more than POSITION_FACTOR times the
  solver positions of the hardest of the next five;
- `quorlet-levels solve` finds a winning line for every level, and that line, played with
  `quorlet-levels play`, wins with exactly the par in pushes;
- the par file shipped beside the pack (PACK's name with .par.json for .yaml) holds exactly
  the pars the solver finds, level by level, and is what `quorlet-levels pars` writes;
- the tutorials of the first two levels, played with `play`, win;
- `quorlet-levels roundtrip` keeps every record of it.

    shipped_pack_check.py TOOL PACK WORKDIR
"""
import json
import os
import re
import subprocess
import sys

MIN_LEVELS = 60
PAR_TOLERANCE = 2
POSITION_FACTOR = 10


def run(args):
    p = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return p.stdout.decode("utf-8"), p.stderr.decode("utf-8"), p.returncode


def level_blocks(text):
    """The text of each level entry. The pack lists its levels as block sequence entries
    ("- name: ...") under "levels:"; this is enough for the pack we write ourselves."""
    body = text.split("\nlevels:\n", 1)[1]
    body = re.split(r"\n(?=[a-zA-Z])", body, 1)[0]  # up to the next top-level key
    return [b for b in re.split(r"(?m)^- ", body) if b.strip()]


def tutorial_swipes(block):
    m = re.search(r"(?ms)^  tutorial:\s*\n((?:  - .*\n(?:    .*\n)*)+)", block + "\n")
    if not m:
        return None
    steps = re.findall(r"parent: \[(-?\d+), (-?\d+)\]\s*\n?\s*direction: (\w+)", m.group(1))
    return ["%s,%s,%s" % s for s in steps]


def main():
    tool, pack, workdir = sys.argv[1:4]
    os.makedirs(workdir, exist_ok=True)
    failures = []
    text = open(pack, encoding="utf-8").read()

    info = re.search(r"(?ms)^info:\s*\n((?:  .*\n)+)", text)
    for key in ("title", "description", "version"):
        if not info or not re.search(r"(?m)^  %s: \S" % key, info.group(1)):
            failures.append("the pack has no %s" % key)

    out, err, rc = run([tool, "validate", pack])
    lines = out.splitlines()
    if rc != 0 or err or any(not l.endswith(": ok") for l in lines):
        failures.append("validate: exit %d, %r %r" % (rc, out, err))
    count = len(lines)
    if count < MIN_LEVELS:
        failures.append("the pack has %d levels, fewer than %d" % (count, MIN_LEVELS))

    blocks = level_blocks(text)
    if len(blocks) != count:
        failures.append("found %d level entries in the text, validate saw %d" % (len(blocks), count))
    for n, block in enumerate(blocks):
        if not re.search(r"(?m)^(  )?name: \S", block):
            failures.append("level %d has no name" % n)
        if not re.search(r"(?m)^(  )?description: \S", block):
            failures.append("level %d has no description" % n)

    # The climb, from the solver's figures.
    out, err, rc = run([tool, "stats", pack])
    stats = [tuple(int(v) for v in m) for m in re.findall(r"(?m)^level \d+: par (\d+) .* positions (\d+)$", out)]
    if rc != 0 or err or len(stats) != count:
        failures.append("stats: exit %d, %d of %d levels, %r" % (rc, len(stats), count, err))
    for n, (par, positions) in enumerate(stats):
        following = stats[n + 1:n + 6]
        if following and par > min(p for p, _ in following) + PAR_TOLERANCE:
            failures.append("level %d (par %d) is much harder than one of the next five (pars %s)" % (
                n, par, [p for p, _ in following]))

    # The game shows these pars on a win and as stars in the list: they must be the solver's.
    par_file = re.sub(r"\.yaml$", ".par.json", pack)
    try:
        shipped = json.load(open(par_file, encoding="utf-8")).get("pars")
    except (OSError, ValueError) as e:
        shipped = None
        failures.append("par file %s: %s" % (par_file, e))
    if shipped is not None and shipped != [p for p, _ in stats]:
        failures.append("par file %s differs from the solver: %s, not %s (rewrite it with "
                        "`quorlet-levels pars`)" % (par_file, shipped, [p for p, _ in stats]))
    out, err, rc = run([tool, "pars", pack])
    if rc != 0 or err or (shipped is not None and json.loads(out).get("pars") != shipped):
        failures.append("pars: exit %d, %r, not the shipped file" % (rc, err))
        if following and positions > POSITION_FACTOR * max(q for _, q in following):
            failures.append("level %d (%d positions) is much harder than the next five (%s)" % (
                n, positions, [q for _, q in following]))

    out, err, rc = run([tool, "solve", pack])
    solved = re.findall(r"(?m)^level (\d+): par (\d+)\n(.*)$", out)
    if rc != 0 or err or len(solved) != count:
        failures.append("solve: exit %d, %d of %d levels solved, %r" % (rc, len(solved), count, err))
    pars = {}
    for n, par, line in solved:
        n, par = int(n), int(par)
        pars[n] = par
        swipes = line.split()
        if par < 1:
            failures.append("level %d is won before any move" % n)
        pout, perr, prc = run([tool, "play", pack, str(n)] + swipes)
        plines = pout.splitlines()
        pushes = sum(1 for l in plines[:len(swipes)] if l.endswith(" push ok"))
        refused = [l for l in plines[:len(swipes)] if l.endswith(" refused")]
        if prc != 0 or refused or pushes != par or not re.search(r" win=true ", plines[-1]):
            failures.append("level %d: the solver's line %r does not win in %d pushes: %r" % (
                n, line, par, pout))

    for n in (0, 1):
        swipes = tutorial_swipes(blocks[n]) if n < len(blocks) else None
        if not swipes:
            failures.append("level %d has no tutorial" % n)
            continue
        pout, perr, prc = run([tool, "play", pack, str(n)] + swipes)
        plines = pout.splitlines()
        if prc != 0 or any(l.endswith(" refused") for l in plines[:len(swipes)]) or \
                not re.search(r" win=true ", plines[-1]):
            failures.append("level %d: the tutorial %r does not win: %r" % (n, swipes, pout))
        elif n in pars and sum(1 for l in plines if l.endswith(" push ok")) != pars[n]:
            failures.append("level %d: the tutorial takes more pushes than the par %d" % (n, pars[n]))

    # The game's writer keeps every record of the pack: the rewritten pack validates and solves
    # alike, keeps the two tutorials and the pack's info, and rewriting it again changes nothing.
    first = os.path.join(workdir, "rewritten.yaml")
    second = os.path.join(workdir, "rewritten-again.yaml")
    if run([tool, "roundtrip", pack, first])[2] != 0 or run([tool, "roundtrip", first, second])[2] != 0:
        failures.append("roundtrip of the pack failed")
    else:
        for cmd in ("validate", "solve", "print"):
            if run([tool, cmd, first]) != run([tool, cmd, pack]):
                failures.append("the rewritten pack gives another %s" % cmd)
        text2 = open(first, encoding="utf-8").read()
        if text2.count("tutorial:") != text.count("\n  tutorial:"):
            failures.append("the rewritten pack has %d tutorials" % text2.count("tutorial:"))
        for key in ("title", "description", "version"):
            if not re.search(r"(?m)^  %s: \S" % key, text2):
                failures.append("the rewritten pack lost its %s" % key)
        if open(second, encoding="utf-8").read() != text2:
            failures.append("rewriting the rewritten pack changed it")

    print("shipped pack: %d levels, pars %s" % (count, " ".join(str(pars.get(i, "?")) for i in range(count))))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

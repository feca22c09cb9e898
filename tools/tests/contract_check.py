#!/usr/bin/env python3
"""The promises of quorlet-levels that a script using it relies on: exit statuses (0 done,
1 bad file or refused input, 2 usage error), one `error: ` line on stderr for every failure,
the reasons `validate` gives, what `solve` says about levels without an answer, refusals of
boards too large to draw, and `roundtrip` failures.

    contract_check.py TOOL WORKDIR
"""
import os
import stat
import re
import subprocess
import sys

GOOD = """info: {title: Tiny, description: two small levels, version: '1'}
levels:
- name: Walk
  nodes: [[0, 0], [2, 0], [4, 0]]
  arcs: [{parent: [0, 0], direction: Right}]
  startNode: [0, 0]
  finalNode: [4, 0]
- name: Held
  nodes: [[0, 0], [2, 0], [2, 2]]
  arcs: [{parent: [0, 0], direction: Right}]
  startNode: [2, 0]
  finalNode: [2, 2]
  startPull: Right
"""

# One level for each reason validate gives; the expected line follows each level.
REASONS = [
    ("{nodes: [[0, 0], [1, 0]], arcs: []}", "ok"),
    ("{nodes: [[0, 0], [1, 0]], arcs: [], startNode: [1, 0], finalNode: [1, 0]}",
     "start equals final (1,0)"),
    ("{nodes: [[0, 0], [1, 0], [1, 0], [2, 0]], arcs: []}", "repeated node (1,0)"),
    ("{nodes: [[0, 0], [4, 0], [2, 0]], arcs: []}",
     "node (2,0) lies between the joined nodes (0,0) and (4,0)"),
    ("{nodes: [[0, 0], [1, 0]], arcs: [{parent: [0, 0], direction: Up}]}",
     "arc {(0,0), Up}: no field leaves (0,0) going Up (arc on a missing field)"),
    ("{nodes: [[0, 0], [1, 0]], arcs: [{parent: [5, 5], direction: Right}]}",
     "arc {(5,5), Right}: no node at (5,5)"),
    ("{nodes: [[0, 0], [1, 0]], arcs: [{parent: [0, 0], direction: Right}, "
     "{parent: [1, 0], direction: Left}]}",
     "arc {(1,0), Left}: the field (0,0) -> (1,0) [1] already carries an arc "
     "(two arcs share a field)"),
    ("{nodes: [[0, 1], [1, 0], [1, 2], [2, 1]], arcs: [{parent: [0, 1], direction: Right}, "
     "{parent: [1, 0], direction: Up}]}",
     "arc {(1,0), Up}: the field (1,0) -> (1,2) [2] crosses the arc on (0,1) -> (2,1) [2]"),
    ("{nodes: [[0, 0], [1, 0], [1, 2]], arcs: [{parent: [0, 0], direction: Right}], "
     "startNode: [0, 0], finalNode: [1, 2], startPull: Up}",
     "start pull 0,0,Up is refused: no arc lies behind (0,0) for a swipe Up"),
    ("{nodes: [[0, 0], [1, 0], [1, 2]], arcs: [{parent: [0, 0], direction: Right}], "
     "startNode: [0, 0], finalNode: [1, 2], tutorial: [{parent: [1, 0], direction: Right}, "
     "{parent: [1, 0], direction: Up}]}",
     "tutorial step 2 (1,0,Up) is refused: wrong length: the field (1,0) -> (1,2) [2] is 2 "
     "long, the held arc 1"),
    ("{nodes: [[0, 0], [2, 0], [4, 0], [4, 2]], arcs: [{parent: [0, 0], direction: Right}], "
     "startNode: [0, 0], finalNode: [4, 2], tutorial: [{parent: [2, 0], direction: Right}, "
     "{parent: [4, 0], direction: Left}]}",
     "tutorial step 2 (4,0,Left) is refused: (4,0) is not on the player's island"),
    # A tutorial that has been won before is no longer played, so it is not checked.
    ("{nodes: [[0, 0], [1, 0], [1, 2]], arcs: [{parent: [0, 0], direction: Right}], "
     "startNode: [0, 0], finalNode: [1, 2], winCount: 1, tutorial: [{parent: [0, 0], "
     "direction: Down}]}", "ok"),
]

# Levels for solve: one without an answer, one that does not build, one held at the start.
SOLVE = """levels:
- nodes: [[0, 0], [1, 0], [3, 0]]
  arcs: [{parent: [0, 0], direction: Right}]
- nodes: [[0, 0], [0, 0]]
  arcs: []
- nodes: [[0, 0], [2, 0], [2, 2]]
  arcs: [{parent: [0, 0], direction: Right}]
  startNode: [2, 0]
  finalNode: [2, 2]
  startPull: Right
- nodes: [[0, 0], [1, 0]]
  arcs: [{parent: [0, 0], direction: Right}]
"""


# The first line of `print`, and the line after a picture of a level never won.
LEGEND = "legend: S start node, F final node, O other node, - and | arcs; the first line is the lowest row\n"
BEST_0 = "best 0 (the fewest pushes of a win; 0: never won)\n"


# Levels for validate's warnings: sound, but probably not what was meant.
WARNINGS = """levels:
- name: Won
  nodes: [[0, 0], [1, 0], [3, 0]]
  arcs: [{parent: [0, 0], direction: Right}]
  startNode: [0, 0]
  finalNode: [1, 0]
- name: Half a tutorial
  nodes: [[0, 0], [2, 0], [4, 0]]
  arcs: [{parent: [0, 0], direction: Right}]
  startNode: [0, 0]
  finalNode: [4, 0]
  tutorial: [{parent: [2, 0], direction: Right}]
- name: Corner
  nodes: [[0, 0], [2, 0], [2, 1], [2, 3]]
  arcs: [{parent: [0, 0], direction: Right}, {parent: [2, 0], direction: Up}]
  startNode: [0, 0]
  finalNode: [2, 3]
- name: Corner turned and moved
  nodes: [[5, 5], [5, 7], [4, 7], [2, 7]]
  arcs: [{parent: [5, 5], direction: Up}, {parent: [4, 7], direction: Right}]
  startNode: [5, 5]
  finalNode: [2, 7]
- name: Full tutorial
  nodes: [[0, 0], [2, 0], [4, 0], [4, 2]]
  arcs: [{parent: [0, 0], direction: Right}]
  startNode: [0, 0]
  finalNode: [4, 2]
  tutorial: [{parent: [2, 0], direction: Right}, {parent: [2, 0], direction: Right},
             {parent: [4, 0], direction: Right}, {parent: [4, 0], direction: Up}]
"""


def big(width):
    return "levels:\n- name: Wide\n  nodes: [[0, 0], [%d, 0], [0, 1]]\n  arcs: []\n" % width


class Checker:
    def __init__(self, tool, workdir):
        self.tool = tool
        self.workdir = workdir
        self.failures = []
        self.count = 0

    def file(self, name, text):
        path = os.path.join(self.workdir, name)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
        return path

    def run(self, args, rc, out=None, err=None, out_re=None, warnings=None, progress=False):
        """Runs the tool; checks the exit status, stdout (exact or a pattern) and stderr (a
        pattern that the single error line must match, or empty). With `warnings`, stderr must
        be exactly those lines; with `progress`, `generate:` progress lines come first."""
        self.count += 1
        p = subprocess.run([self.tool] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        got_out = p.stdout.decode("utf-8")
        got_err = p.stderr.decode("utf-8")
        what = " ".join(os.path.basename(a) if os.sep in a else a for a in args)
        if p.returncode != rc:
            self.failures.append("%s: exit %d, expected %d (stderr %r)" % (what, p.returncode, rc, got_err))
        if out is not None and got_out != out:
            self.failures.append("%s: stdout %r, expected %r" % (what, got_out, out))
        if out_re is not None and not re.fullmatch(out_re, got_out, re.S):
            self.failures.append("%s: stdout %r does not match %r" % (what, got_out, out_re))
        if progress:
            got_err = "".join(l for l in got_err.splitlines(True) if not re.fullmatch(
                r"generate: \d+ of \d+ levels, \d+ boards, \d+ positions searched\n", l))
        if warnings is not None:
            if got_err != "".join("warning: %s\n" % w for w in warnings):
                self.failures.append("%s: stderr %r, expected the warnings %r" % (what, got_err, warnings))
        elif err is None:
            if got_err:
                self.failures.append("%s: unexpected stderr %r" % (what, got_err))
        else:
            lines = got_err.split("\n")
            if len(lines) != 2 or lines[1] != "" or not re.fullmatch("error: " + err, lines[0]):
                self.failures.append("%s: stderr %r, expected one line 'error: %s'" % (what, got_err, err))
        return got_out


def main():
    tool, workdir = sys.argv[1], sys.argv[2]
    os.makedirs(workdir, exist_ok=True)
    c = Checker(tool, workdir)
    good = c.file("good.yaml", GOOD)
    missing = os.path.join(workdir, "no-such-file.yaml")
    broken = c.file("broken.yaml", "levels:\n- nodes: [[0, 0], [1, 0]]\n  arcs: [\n")
    no_arcs = c.file("no-arcs.yaml", "levels:\n- nodes: [[0, 0], [1, 0]]\n")
    not_yaml = c.file("not-yaml.yaml", "\x00\x01\x02 this is not a level pack {{{\n")

    # Usage errors: exit 2 and one error line, before any file is read.
    c.run([], 2, out="", err=r".+")
    c.run(["frobnicate", good], 2, out="", err=r"unknown command 'frobnicate'.*")
    c.run(["print"], 2, out="", err=r".+")
    c.run(["print", good, "0", "1"], 2, out="", err=r".+")
    c.run(["print", good, "first"], 2, out="", err=r"LEVEL must be a level number, not 'first'.*")
    c.run(["print", good, "-1"], 2, out="", err=r".+")
    c.run(["play", good], 2, out="", err=r".+")
    for bad in ["1,2", "1,2,Diagonal", "1,2,None", "a,2,Up", "1,2,up", "1,,Up", "1,2,Up,3",
                "99999999999,0,Up"]:
        c.run(["play", good, "0", "2,0,Right", bad], 2, out="", err=r"'%s' is not a swipe.*" % re.escape(bad))
    c.run(["validate"], 2, out="", err=r".+")
    c.run(["roundtrip", good], 2, out="", err=r".+")
    c.run(["help"], 0, out_re=r"usage:\n.*quorlet-levels print FILE.*")

    # Files that cannot be read: exit 1, the file named, the line where the YAML goes wrong.
    for cmd in (["print"], ["validate"], ["solve"], ["play", "*", "0"], ["roundtrip", "*", "out.yaml"]):
        for path, pattern in [(missing, r".*no-such-file\.yaml: .+"),
                              (broken, r".*broken\.yaml: line \d+: .+"),
                              (no_arcs, r".*no-arcs\.yaml: line \d+: .+"),
                              (not_yaml, r".*not-yaml\.yaml: .+")]:
            args = [cmd[0], path] + [a if a != "out.yaml" else os.path.join(workdir, "x.yaml") for a in cmd[2:]]
            c.run(args, 1, out="", err=pattern)
    c.run(["print", good, "2"], 1, out="", err=r".*good\.yaml has no level 2 \(it has 2 levels\)")
    c.run(["play", good, "7"], 1, out="", err=r".*good\.yaml has no level 7 \(it has 2 levels\)")

    # A level that does not build: print goes on with the others and fails at the end.
    mixed = c.file("mixed.yaml", "levels:\n- name: Bad\n  nodes: [[0, 0], [0, 0]]\n  arcs: []\n"
                                 "- nodes: [[0, 0], [1, 0]]\n  arcs: []\n")
    c.run(["print", mixed], 1, out=LEGEND + "level 0: Bad\ndoes not build\nlevel 1: \nS F\n" + BEST_0)
    c.run(["print", mixed, "1"], 0, out=LEGEND + "level 1: \nS F\n" + BEST_0)
    c.run(["play", mixed, "0", "0,0,Up"], 1, out="", err=r"level 0 does not build")

    # A level saved while an arc was held starts with that arc pulled again: it lies in (2,0)
    # and may go back where it came from or up to (2,2).
    c.run(["play", good, "1"], 0,
          out="O###O\n    #\n    #\n    #\n    O\nmoves=0 best=0 win=false held=2 player=(2,0)\n")

    # Pictures are refused past 4096 columns or rows; a level file cannot make the tool
    # allocate without bound.
    c.run(["print", c.file("wide-ok.yaml", big(2047))], 0,
          out=LEGEND + "level 0: Wide\nS" + " " * 4093 + "O\n" + " " * 4095 + "\nF" + " " * 4094 + "\n" + BEST_0)
    wide = c.file("wide.yaml", big(2048))
    c.run(["print", wide], 1, out=LEGEND + "level 0: Wide\n",
          err=r"level 0: the board is too large to draw \(4097 columns, 3 rows; at most 4096\)")
    c.run(["play", wide, "0"], 1, out="", err=r"level 0: the board is too large to draw.*")
    tall = c.file("tall.yaml", "levels:\n- nodes: [[0, 0], [0, 100000]]\n  arcs: []\n")
    c.run(["print", tall], 1, out=LEGEND + "level 0: \n", err=r"level 0: the board is too large to draw.*")

    # validate: one line per level, a reason for each fault, exit 0 only when all are sound.
    reasons = c.file("reasons.yaml", "levels:\n" + "".join("- %s\n" % lv for lv, _ in REASONS))
    c.run(["validate", reasons], 1,
          out="".join("level %d: %s\n" % (i, why) for i, (_, why) in enumerate(REASONS)))
    c.run(["validate", good], 0, out="level 0: ok\nlevel 1: ok\n")

    # solve: no answer, no board, and a level resumed with an arc held (its line starts with
    # the push); a level won from the start has par 0 and an empty line.
    solve = c.file("solve.yaml", SOLVE)
    c.run(["solve", solve], 1, out="level 0: unsolvable\nlevel 1: does not build\n"
                                   "level 2: par 1\n2,0,Up\nlevel 3: par 0\n\n")
    c.run(["solve", solve, "2"], 0, out="level 2: par 1\n2,0,Up\n")
    # The search stops at its limit and says so; it never calls such a level unsolvable.
    c.run(["solve", solve, "0", "--max-states=2"], 1, out="",
          err=r"level 0: the search stopped at its limit of 2 positions \(--max-states\); the level is too large to solve")
    for bad in ["--max-states=0", "--max-states=many", "--max-states="]:
        c.run(["solve", solve, "0", bad], 2, out="", err=r"--max-states takes a positive number.*")

    # validate's warnings: exit 0, every level ok, one warning line each on stderr.
    warn = c.file("warnings.yaml", WARNINGS)
    c.run(["validate", warn], 0, out="".join("level %d: ok\n" % i for i in range(5)), warnings=[
        "level 0: already won at the start",
        "level 1: the tutorial ends without a win",
        "level 3: the same board as level 2 (up to a shift, turn or mirror)"])
    c.run(["validate", good], 0, out="level 0: ok\nlevel 1: ok\n", warnings=[])

    # stats: one line a level.
    c.run(["stats", warn], 0, out=(
        "level 0: par 0 nodes 3 arcs 1 fields 2 crossings 0 positions 1\n"
        "level 1: par 1 nodes 3 arcs 1 fields 2 crossings 0 positions 4\n"
        "level 2: par 1 nodes 4 arcs 2 fields 3 crossings 0 positions 6\n"
        "level 3: par 1 nodes 4 arcs 2 fields 3 crossings 0 positions 6\n"
        "level 4: par 2 nodes 4 arcs 1 fields 3 crossings 0 positions 6\n"))
    c.run(["stats", solve, "0"], 0, out="level 0: par unsolvable nodes 3 arcs 1 fields 2 crossings 0 positions 3\n")
    c.run(["stats", mixed], 1, out="level 0: does not build\n"
                                   "level 1: par unsolvable nodes 2 arcs 0 fields 1 crossings 0 positions 1\n")
    c.run(["stats", warn, "9"], 1, out="", err=r".*warnings\.yaml has no level 9 \(it has 5 levels\)")
    c.run(["stats"], 2, out="", err=r".+")
    c.run(["stats", missing], 1, out="", err=r".*no-such-file\.yaml: .+")

    # generate: usage errors before anything is made; the same arguments give the same pack,
    # byte for byte, which validates and solves with the pars asked for; --avoid is obeyed.
    for bad in [[], ["--seed", "1"], ["x.yaml", "--seed"], ["x.yaml", "--seed", "-1"],
                ["x.yaml", "--count", "0"], ["x.yaml", "--size", "11x5"], ["x.yaml", "--size", "5"],
                ["x.yaml", "--min-par", "5", "--max-par", "4"], ["x.yaml", "--ideas", "loops"],
                ["x.yaml", "--ideas", "lengths,"], ["x.yaml", "--nodes", "3-2"], ["x.yaml", "--frobnicate", "1"]]:
        c.run(["generate"] + bad, 2, out="", err=r".+")
    gen_args = ["--seed", "5", "--count", "6", "--size", "5x5", "--min-par", "2", "--max-par", "4"]
    gen1, gen2 = os.path.join(workdir, "gen1.yaml"), os.path.join(workdir, "gen2.yaml")
    c.run(["generate", gen1] + gen_args, 0, out="", progress=True)
    c.run(["generate", gen2] + gen_args + ["--quiet"], 0, out="")
    text1 = open(gen1, encoding="utf-8").read() if os.path.exists(gen1) else ""
    if not text1 or text1 != (open(gen2, encoding="utf-8").read() if os.path.exists(gen2) else None):
        c.failures.append("generate: the same arguments gave two different packs")
    c.run(["generate", "-"] + gen_args + ["--quiet"], 0, out=text1)
    c.run(["validate", gen1], 0, out="".join("level %d: ok\n" % i for i in range(6)), warnings=[])
    pars = [int(p) for p in re.findall(r"(?m)^level \d+: par (\d+)$", c.run(["solve", gen1], 0))]
    if len(pars) != 6 or any(p < 2 or p > 4 for p in pars):
        c.failures.append("generate: pars %r, expected six between 2 and 4" % pars)
    # Levels of the first pack are never made again when it is avoided, whatever the seed
    # (their own seed makes them first otherwise); the joined packs hold no duplicate.
    gen3 = os.path.join(workdir, "gen3.yaml")
    c.run(["generate", gen3] + gen_args + ["--avoid", gen1, "--quiet"], 0, out="")
    text3 = open(gen3, encoding="utf-8").read() if os.path.exists(gen3) else "levels:\n"
    entries = lambda text: "".join(l for l in text.split("\nlevels:\n", 1)[-1].splitlines(True)
                                   if l.startswith("  "))
    joined = c.file("joined.yaml", "levels:\n" + entries(text1) + entries(text3))
    c.run(["validate", joined], 0, out="".join("level %d: ok\n" % i for i in range(12)), warnings=[])
    c.run(["generate", os.path.join(workdir, "none.yaml"), "--size", "2x2", "--min-par", "40",
           "--max-boards", "30", "--quiet"], 1, out="", err=r"found 0 of 10 levels in 30 boards.*")

    # roundtrip: writes the pack; a folder that does not exist is reported, nothing is made.
    out_path = os.path.join(workdir, "written.yaml")
    c.run(["roundtrip", good, out_path], 0, out="")
    c.run(["print", out_path], 0, out=c.run(["print", good], 0))
    c.run(["roundtrip", good, os.path.join(workdir, "no-such-dir", "x.yaml")], 1, out="",
          err=r".*no-such-dir.*")

    # roundtrip to "-" writes the same text to stdout; anything at OUT but a regular file is
    # refused and left as it was.
    c.run(["roundtrip", good, "-"], 0, out=open(out_path, encoding="utf-8").read())
    fifo = os.path.join(workdir, "fifo")
    link = os.path.join(workdir, "link.yaml")
    folder = os.path.join(workdir, "folder.yaml")
    for left in (fifo, link):  # from an earlier run in the same folder
        if os.path.lexists(left):
            os.remove(left)
    if os.path.isdir(folder):
        os.rmdir(folder)
    os.mkfifo(fifo)
    target = c.file("target.yaml", "keep me\n")
    os.symlink(target, link)
    os.mkdir(folder)
    # (No device here: a tool that got this wrong would replace a shared device node.)
    for path, kind in ((fifo, "a FIFO"), (link, "a symbolic link"), (folder, "a folder")):
        c.run(["roundtrip", good, path], 1, out="", err=r".*it is %s, not a regular file.*" % kind)
    if not (stat.S_ISFIFO(os.lstat(fifo).st_mode) and os.path.islink(link) and os.path.isdir(folder)
            and open(target, encoding="utf-8").read() == "keep me\n"):
        c.failures.append("roundtrip replaced or wrote through what it refused")

    print("contract check: %d runs" % c.count)
    for f in c.failures:
        print("FAIL " + f)
    return 1 if c.failures else 0


if __name__ == "__main__":
    sys.exit(main())

"""A second, deliberately separate model of the board rules, written straight from the rules of
the game and sharing no code with the C++ board model.

It knows just enough to predict, character for character, what `quorlet-levels print` and
`quorlet-levels play` write for a level: which nodes get joined by fields, which fields cross,
which arc lists build, how pulls and pushes change the islands, the move counter and the best
score, and how the text picture of a board looks. It is plain Python 3 (standard library only)
so that it runs wherever the build runs.

The model works on plain positions instead of objects: a field is known by its lower/left end,
its direction (Up or Right) and its length; an arc is just an occupied field (every arc has the
length of the field it lies on, so two arcs on one field are impossible and arcs of equal length
are interchangeable).
"""

import re

MAX_FIELD = 9            # longest field: nodes further apart than this are never joined
PICTURE_LIMIT = 4096     # the printer refuses pictures wider or taller than this

STEP = {"Up": (0, 1), "Down": (0, -1), "Left": (-1, 0), "Right": (1, 0)}
OPPOSITE = {"Up": "Down", "Down": "Up", "Left": "Right", "Right": "Left", "None": "None"}
FIELD_BUILD_ORDER = ["Up", "Down", "Left", "Right"]


class Field:
    def __init__(self, parent, direction, length):
        self.parent = parent          # lower (vertical) or left (horizontal) end
        self.direction = direction    # "Up" or "Right"
        self.length = length
        dx, dy = STEP[direction]
        self.connected = (parent[0] + dx * length, parent[1] + dy * length)
        self.interior = {(parent[0] + dx * i, parent[1] + dy * i) for i in range(1, length)}

    @property
    def horizontal(self):
        return self.direction == "Right"

    def ends(self):
        return (self.parent, self.connected)

    def crosses(self, other):
        return self.horizontal != other.horizontal and bool(self.interior & other.interior)


class Board:
    """A built board. `Board.build` returns None for a level that does not build."""

    def __init__(self):
        self.nodes = []          # positions in placement order
        self.node_set = set()
        self.fields = []         # Field objects
        self.field_at = {}       # (pos, direction leaving pos) -> Field
        self.occupied = set()    # ids of fields that carry an arc
        self.start = None
        self.final = None

    # ---- building -------------------------------------------------------------------------

    def _place_node(self, pos):
        if pos in self.node_set:
            return False
        # A node strictly inside an existing field would sit between two joined nodes.
        for f in self.fields:
            if pos in f.interior:
                return False
        self.nodes.append(pos)
        self.node_set.add(pos)
        for d in FIELD_BUILD_ORDER:
            dx, dy = STEP[d]
            for k in range(1, MAX_FIELD + 1):
                other = (pos[0] + dx * k, pos[1] + dy * k)
                if other in self.node_set:
                    if d in ("Down", "Left"):
                        f = Field(other, OPPOSITE[d], k)
                    else:
                        f = Field(pos, d, k)
                    self.fields.append(f)
                    self.field_at[(f.parent, f.direction)] = f
                    self.field_at[(f.connected, OPPOSITE[f.direction])] = f
                    break
        return True

    def can_place(self, f):
        if id(f) in self.occupied:
            return False
        for g in self.fields:
            if id(g) in self.occupied and f.crosses(g):
                return False
        return True

    @staticmethod
    def build(level):
        """level: dict with nodes (list of (x, y)), arcs (list of ((x, y), dir)), start, final."""
        b = Board()
        if level["start"] == level["final"]:
            return None
        nodes = level["nodes"]
        if not nodes:
            return None
        b.start = level["start"] if level["start"] in nodes else nodes[0]
        b.final = level["final"] if level["final"] in nodes else nodes[-1]
        for p in nodes:
            if not b._place_node(p):
                return None
        for pos, d in level["arcs"]:
            if pos not in b.node_set:
                return None
            f = b.field_at.get((pos, d))
            if f is None or not b.can_place(f):
                return None
            b.occupied.add(id(f))
        return b

    # ---- islands --------------------------------------------------------------------------

    def island_of(self, pos):
        seen = {pos}
        todo = [pos]
        while todo:
            p = todo.pop()
            for d in STEP:
                f = self.field_at.get((p, d))
                if f is not None and id(f) in self.occupied:
                    q = f.connected if p == f.parent else f.parent
                    if q not in seen:
                        seen.add(q)
                        todo.append(q)
        return seen

    # ---- picture ---------------------------------------------------------------------------

    def picture(self, marked_fields=()):
        """The text picture; None when it would be larger than the printer allows."""
        min_x = min(p[0] for p in self.nodes)
        min_y = min(p[1] for p in self.nodes)
        max_x = max(p[0] for p in self.nodes)
        max_y = max(p[1] for p in self.nodes)
        cols = 2 * (max_x - min_x) + 1
        rows = 2 * (max_y - min_y) + 1
        if cols > PICTURE_LIMIT or rows > PICTURE_LIMIT:
            return None
        grid = [[" "] * cols for _ in range(rows)]
        for (x, y) in self.nodes:
            grid[2 * (y - min_y)][2 * (x - min_x)] = "O"

        def mark(f, ch):
            px, py = 2 * (f.parent[0] - min_x), 2 * (f.parent[1] - min_y)
            for i in range(1, 2 * f.length):
                if f.horizontal:
                    grid[py][px + i] = ch
                else:
                    grid[py + i][px] = ch

        for f in self.fields:
            if id(f) in self.occupied:
                mark(f, "-" if f.horizontal else "|")
        for f in marked_fields:
            mark(f, "#")
        return "".join("".join(r) + "\n" for r in grid)


class Play:
    """One play of a built board, as the puzzle runs it: pulls and pushes, counting and score."""

    def __init__(self, board, moves=0, best=0):
        self.b = board
        self.player = board.start
        self.held = None         # length of the held arc, or None
        self.moves = moves
        self.best = best

    def island(self):
        return self.b.island_of(self.player)

    def won(self):
        return self.b.final in self.island()

    def _move_to(self, pos):
        self.player = pos
        if self.won() and (self.best == 0 or self.moves < self.best):
            self.best = self.moves + 1

    def pull(self, pos, d):
        """A swipe at pos in direction d with nothing held: the arc behind the node comes in."""
        if self.held is not None or d not in STEP:
            return False
        f = self.b.field_at.get((pos, OPPOSITE[d]))
        if f is None or id(f) not in self.b.occupied:
            return False
        isl = self.island()
        if f.parent not in isl and f.connected not in isl:
            return False
        self.b.occupied.discard(id(f))
        self.held = f.length
        self._move_to(pos)
        return True

    def push_fields(self):
        if self.held is None:
            return []
        isl = self.island()
        return [f for f in self.b.fields
                if (f.parent in isl or f.connected in isl)
                and f.length == self.held and self.b.can_place(f)]

    def push(self, pos, d):
        """A swipe at pos in direction d while holding: the arc goes onto the field leaving pos."""
        if self.held is None or d not in STEP:
            return False
        f = self.b.field_at.get((pos, d))
        if f is None or f.length != self.held or not self.b.can_place(f):
            return False
        isl = self.island()
        if f.parent not in isl and f.connected not in isl:
            return False
        self.b.occupied.add(id(f))
        self.held = None
        self._move_to(f.parent)
        self.moves += 1
        return True

    def swipe(self, pos, d):
        if self.held is not None:
            return "push", self.push(pos, d)
        return "pull", self.pull(pos, d)

    def legal_swipes(self):
        """Every swipe the puzzle would accept now, as (pos, dir), in a fixed order."""
        out = []
        isl = self.island()
        for pos in self.b.nodes:
            for d in FIELD_BUILD_ORDER:
                if self.held is None:
                    f = self.b.field_at.get((pos, OPPOSITE[d]))
                    if f is not None and id(f) in self.b.occupied and pos in isl:
                        out.append((pos, d))
                else:
                    f = self.b.field_at.get((pos, d))
                    if (f is not None and f.length == self.held and self.b.can_place(f)
                            and (f.parent in isl or f.connected in isl)):
                        out.append((pos, d))
        return out


def point_text(p):
    return "(%d,%d)" % p


PRINT_LEGEND = ("legend: S start node, F final node, O other node, - and | arcs; "
                "the first line is the lowest row\n")


def marked_picture(b):
    """The picture of `print`: the start node drawn as S, the final node as F."""
    rows = [list(r) for r in b.picture().split("\n")[:-1]]
    min_x = min(p[0] for p in b.nodes)
    min_y = min(p[1] for p in b.nodes)
    for (x, y), ch in ((b.final, "F"), (b.start, "S")):
        rows[2 * (y - min_y)][2 * (x - min_x)] = ch
    return "".join("".join(r) + "\n" for r in rows)


def expected_print(levels):
    """Expected stdout and exit status of `print FILE` for a list of level dicts."""
    out = [PRINT_LEGEND]
    status = 0
    for n, lv in enumerate(levels):
        out.append("level %d: %s\n" % (n, lv.get("name") or ""))
        b = Board.build(lv)
        if b is None:
            out.append("does not build\n")
            status = 1
            continue
        out.append(marked_picture(b))
        out.append("best %d (the fewest pushes of a win; 0: never won)\n" % lv.get("best", 0))
    return "".join(out), status


def expected_play(n, lv, swipes):
    """Expected (stdout, stderr, exit status) of `play FILE n SWIPES...`."""
    b = Board.build(lv)
    if b is None:
        return "", "error: level %d does not build\n" % n, 1
    game = Play(b, lv.get("moves", 0), lv.get("best", 0))
    if lv.get("startPull", "None") != "None":
        game.pull(b.start, lv["startPull"])
    out = []
    refused = []
    for i, (pos, d) in enumerate(swipes):
        kind, ok = game.swipe(pos, d)
        out.append("%d,%d,%s %s %s\n" % (pos[0], pos[1], d, kind, "ok" if ok else "refused"))
        if not ok:
            refused.append((i + 1, pos, d, kind))
    out.append(b.picture(game.push_fields()))
    out.append("moves=%d best=%d win=%s held=%s player=%s\n" % (
        game.moves, game.best, "true" if game.won() else "false",
        "none" if game.held is None else str(game.held), point_text(game.player)))
    if not refused:
        return "".join(out), "", 0
    # Each refused swipe is named on stderr; the reason after the colon is the tool's own.
    err = "".join(re.escape("error: swipe %d (%d,%d,%s, a %s) is refused: " % (i, p[0], p[1], d, kind)) + ".+\n"
                  for i, p, d, kind in refused)
    return "".join(out), re.compile(err), 1


def fewest_pushes(lv, limit=200000):
    """Breadth-first search for the fewest pushes that win; None when no line wins.

    Pulls are free, so the search runs in layers of pushes: from every position reached with k
    pushes, every pull followed by every push gives the positions of layer k + 1.
    """
    b = Board.build(lv)
    if b is None:
        return None
    game = Play(b, 0, 0)
    if lv.get("startPull", "None") != "None":
        game.pull(b.start, lv["startPull"])

    def key(g):
        isl = g.island()
        return (frozenset(g.b.occupied), g.held, min(isl))

    def snapshot(g):
        return (set(g.b.occupied), g.held, g.player)

    def restore(g, s):
        g.b.occupied = set(s[0])
        g.held = s[1]
        g.player = s[2]

    if game.won():
        return 0
    # Each layer holds positions with an arc held, ready to be pushed.
    layer = []
    seen = set()
    start = snapshot(game)
    if game.held is None:
        for pos, d in game.legal_swipes():
            restore(game, start)
            game.pull(pos, d)
            k = key(game)
            if k not in seen:
                seen.add(k)
                layer.append(snapshot(game))
    else:
        seen.add(key(game))
        layer.append(start)
    pushes = 0
    while layer and len(seen) < limit:
        pushes += 1
        next_layer = []
        for s in layer:
            restore(game, s)
            for pos, d in game.legal_swipes():
                restore(game, s)
                game.push(pos, d)
                if game.won():
                    return pushes
                after_push = snapshot(game)
                for ppos, pd in game.legal_swipes():
                    restore(game, after_push)
                    game.pull(ppos, pd)
                    k = key(game)
                    if k not in seen:
                        seen.add(k)
                        next_layer.append(snapshot(game))
        layer = next_layer
    return None if not layer else -1

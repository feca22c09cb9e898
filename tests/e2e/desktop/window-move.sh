#!/usr/bin/env bash
# The game in a real window: a mouse drag through the X server on a node of the board in play
# makes a move that the event log records, and the window's last frame is not blank. The node's
# place comes from the "play" entry the window writes to the event log once the board is at
# rest; the swipe is the first of the level tool's solution, so it is a move the game accepts.
# Skipped (exit 0, saying so) when the executable has only the demo scene.
# Run under xvfb-run (scripts/stages/50-desktop-e2e.sh does).
#   window-move.sh QUORLET_EXE PNG_STATS_EXE LEVEL_TOOL
set -euo pipefail
exe="$1"
stats="$2"
tool="$3"
root="$(cd "$(dirname "$0")/../../.." && pwd)"
[ -n "${DISPLAY:-}" ] || { echo "window-move: no DISPLAY; run under xvfb-run" >&2; exit 1; }

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window-move: $*" >&2; cat "$work/stderr.txt" >&2 || true; exit 1; }

# Bounded waits on the game's own state, its event log.
wait_until() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if "$@"; then return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}
logged() { grep -qF -- "$1" "$work/events.jsonl" 2>/dev/null; }
# A build whose window runs the game takes --demo for the demo scene; one without it only has
# the demo scene, whose window has no board to play.
if ! "$exe" --help 2>/dev/null | grep -q -- '--demo'; then
  echo "window-move: skipped: this build's window runs the demo scene (no board in play)"
  exit 0
fi

ALSOFT_DRIVERS=null QUORLET_WINDOW_SCREENSHOT="$work/window.png" \
  "$exe" --data "$work/data" --events "$work/events.jsonl" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
win="$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorlet$' | head -1 || true)"
[ -n "$win" ] || fail "the game window did not appear"
wait_until 120 logged '"type":"play"' || fail "the window never wrote the board in play to the event log"

# The node to drag and where to, from the last "play" entry and the level's solution.
read -r from_x from_y to_x to_y node <<<"$(python3 - "$work/events.jsonl" "$tool" "$root" <<'PY'
import json, subprocess, sys
play = [json.loads(l) for l in open(sys.argv[1]) if '"type":"play"' in l][-1]
out = subprocess.run([sys.argv[2], "solve", sys.argv[3] + "/assets/Levels/BeginnerLevels.yaml", str(play["level"])],
                     capture_output=True, text=True, timeout=60, check=True).stdout.splitlines()
x, y, direction = out[1].split()[0].split(",")
node = next(n for n in play["nodes"] if n["x"] == int(x) and n["y"] == int(y))
dx, dy = {"Up": (0, -1), "Down": (0, 1), "Left": (-1, 0), "Right": (1, 0)}[direction]
print(node["windowX"], node["windowY"], node["windowX"] + 90 * dx, node["windowY"] + 90 * dy, f"{x},{y},{direction}")
PY
)"
[ -n "${node:-}" ] || fail "no swipe to make"
# One xdotool run for the whole drag, so that no process start per step stretches it past the
# second within which the game takes a swipe.
drag=(mousemove --window "$win" "$from_x" "$from_y" mousedown 1)
for step in 1 2 3 4 5 6; do
  drag+=(mousemove --window "$win" $((from_x + (to_x - from_x) * step / 6)) $((from_y + (to_y - from_y) * step / 6)) sleep 0.02)
done
xdotool "${drag[@]}" mouseup 1
moved=0
wait_until 60 logged '"type":"move"' && moved=1
kill -TERM "$pid" 2>/dev/null || true
timeout 120 tail --pid="$pid" -f /dev/null || fail "the game did not quit on SIGTERM"
wait "$pid" || fail "the game exited with an error"
pid=""
[ "$moved" = 1 ] || fail "no move in the event log after a drag on node $node"
grep -F '"type":"move"' "$work/events.jsonl" | head -1 | grep -qF '"accepted":true' \
  || fail "the move was refused: $(grep -F '"type":"move"' "$work/events.jsonl" | head -1)"
"$stats" "$work/window.png" 50 0.02
echo "window-move: passed ($node)"

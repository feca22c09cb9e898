#!/usr/bin/env bash
# The game in a real window on a virtual X display: it opens on the first level, a mouse drag
# made through the X server (xdotool) from the board's middle node reaches the board as a swipe
# (a move in the event log), and the window's last frame is written as a PNG that is not blank. Run under xvfb-run (scripts/stages/50-desktop-e2e.sh does).
#   window-swipe.sh QUORLET_EXE PNG_STATS_EXE
set -euo pipefail
exe="$1"
stats="$2"
[ -n "${DISPLAY:-}" ] || { echo "window-swipe: no DISPLAY; run under xvfb-run" >&2; exit 1; }

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Waits until the event log has an entry matching every grep pattern given, or the game exits,
# or SECONDS pass (a bound for a hung game, not a pace: each check is on the game's own state).
wait_for_event() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if [ -f "$work/events.jsonl" ]; then
      local lines
      lines="$(cat "$work/events.jsonl")"
      for pattern in "$@"; do lines="$(printf '%s\n' "$lines" | grep -F -- "$pattern" || true)"; done
      [ -n "$lines" ] && return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# No sound card on the test machines: OpenAL's null driver plays into nothing in real time.
# The window writes its last frame where QUORLET_WINDOW_SCREENSHOT says (--screenshot would ask
# for the offscreen run instead). The run has no frame limit: the test ends it with SIGTERM,
# which quits the way closing the window does, once the drag has been seen.
ALSOFT_DRIVERS=null QUORLET_WINDOW_SCREENSHOT="$work/window.png" \
  "$exe" --data "$work/data" --events "$work/events.jsonl" \
  >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

win="$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorlet$' | head -1 || true)"
if [ -z "$win" ]; then
  echo "window-swipe: the game window did not appear" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
# The window maps before its first frame has run; a drag sent then would arrive all in one
# frame. The game writes "ready" once its first frame is done.
if ! wait_for_event 120 '"type":"ready"'; then
  echo "window-swipe: the game never became ready" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
# A swipe made while the first board still waves in reaches no node: the game writes "play" once
# its board is in play.
if ! wait_for_event 120 '"type":"play"'; then
  echo "window-swipe: the window never wrote the board in play to the event log" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$win")"   # WIDTH, HEIGHT of the window
cx=$((WIDTH / 2)); cy=$((HEIGHT / 2))
# A right swipe from the middle, where the first level's board has its middle node: press, move
# in steps, release. One xdotool run sends it all: a process started for each step would, on a
# loaded machine, stretch the drag past the second within which the game takes a swipe.
drag=(mousemove --window "$win" "$cx" "$cy" mousedown 1)
for step in 1 2 3 4 5 6 7 8; do
  drag+=(mousemove --window "$win" $((cx + step * WIDTH / 32)) "$cy" sleep 0.02)
done
xdotool "${drag[@]}" mouseup 1

swiped=0
wait_for_event 120 '"type":"move"' '"direction":"Right"' && swiped=1
# Quit whatever happened, so the last frame and the log's end are written.
kill -TERM "$pid" 2>/dev/null || true
if ! timeout 120 tail --pid="$pid" -f /dev/null; then
  echo "window-swipe: the game did not quit on SIGTERM" >&2
  exit 1
fi
wait "$pid" || { echo "window-swipe: the game exited with an error" >&2; cat "$work/stderr.txt" >&2; exit 1; }
pid=""

if [ "$swiped" != 1 ]; then
  echo "window-swipe: no right swipe on the board in the event log" >&2
  tail -20 "$work/events.jsonl" >&2 || true
  exit 1
fi
for type in quit end; do
  grep -q "\"type\":\"$type\"" "$work/events.jsonl" || {
    echo "window-swipe: no \"$type\" entry after the quit signal" >&2
    exit 1
  }
done
"$stats" "$work/window.png" 50 0.02
grep '"type":"move"' "$work/events.jsonl" | head -3
echo "window-swipe: passed"

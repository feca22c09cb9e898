#!/usr/bin/env bash
# The game in a real window on a virtual X display: it opens, a mouse drag made through the X
# server (xdotool) reaches the engine as a swipe, and the window's last frame is written as a
# PNG that is not blank. Run under xvfb-run (scripts/stages/50-desktop-e2e.sh does).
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

# No sound card on the test machines: OpenAL's null driver plays into nothing in real time.
# The window writes its last frame where QUORLET_WINDOW_SCREENSHOT says (--screenshot would ask
# for the offscreen run instead).
ALSOFT_DRIVERS=null QUORLET_WINDOW_SCREENSHOT="$work/window.png" \
  "$exe" --data "$work/data" --events "$work/events.jsonl" --frames 1500 \
  >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!

win="$(timeout 30 xdotool search --sync --onlyvisible --name '^Quorlet$' | head -1 || true)"
if [ -z "$win" ]; then
  echo "window-swipe: the game window did not appear" >&2
  cat "$work/stderr.txt" >&2
  exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$win")"   # WIDTH, HEIGHT of the window
# The window maps before its first frames have run; a drag sent now would arrive all in one
# frame. Give the game a moment to be drawing.
sleep 2
cx=$((WIDTH / 2)); cy=$((HEIGHT / 2))
# A right swipe through the middle: press, move in steps, release.
xdotool mousemove --window "$win" $((cx - WIDTH / 4)) "$cy" mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$win" $((cx - WIDTH / 4 + step * WIDTH / 16)) "$cy"
  sleep 0.02
done
xdotool mouseup 1

if ! timeout 120 tail --pid="$pid" -f /dev/null; then
  echo "window-swipe: the game did not finish its frames" >&2
  exit 1
fi
wait "$pid" || { echo "window-swipe: the game exited with an error" >&2; cat "$work/stderr.txt" >&2; exit 1; }
pid=""

"$stats" "$work/window.png" 50 0.02
if ! grep '"type":"gesture"' "$work/events.jsonl" | grep '"kind":"swipe"' | grep -q '"direction":"Right"'; then
  echo "window-swipe: no right swipe in the event log" >&2
  tail -20 "$work/events.jsonl" >&2 || true
  exit 1
fi
grep '"type":"gesture"' "$work/events.jsonl" | head -3
echo "window-swipe: passed"

#!/usr/bin/env bash
# The desktop window remembers its place: it opens where the preferences say, a window moved
# and resized by the player is saved there when the game quits, a remembered place that lies off
# every screen is ignored, and without a sound device the game says so in one line of stderr
# (not the sound libraries' dozen). Run under xvfb-run (scripts/stages/50-desktop-e2e.sh does).
#   window-place.sh QUORLET_EXE
set -euo pipefail
exe="$1"
[ -n "${DISPLAY:-}" ] || { echo "window-place: no DISPLAY; run under xvfb-run" >&2; exit 1; }

work="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window-place: $*" >&2; [ -f "$work/stderr.txt" ] && cat "$work/stderr.txt" >&2; exit 1; }

# Bounded waits on the game's own state (its event log, the X server's idea of the window).
wait_until() {
  local seconds="$1"; shift
  local deadline=$((SECONDS + seconds))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if "$@"; then return 0; fi
    [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null && return 1
    sleep 0.05
  done
  return 1
}
ready() { grep -qF '"type":"ready"' "$work/events.jsonl" 2>/dev/null; }
geometry_is() { # X Y WIDTH HEIGHT
  local g
  g="$(xdotool getwindowgeometry --shell "$win" 2>/dev/null)" || return 1
  eval "$g"
  [ "$X" = "$1" ] && [ "$Y" = "$2" ] && [ "$WIDTH" = "$3" ] && [ "$HEIGHT" = "$4" ]
}
pref() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2], ""))' "$work/data/prefs.json" "$1"; }

# No ALSOFT_DRIVERS: the test machines have no sound card, as a player's server might not.
start_game() {
  rm -f "$work/events.jsonl"
  env -u ALSOFT_DRIVERS -u ALSOFT_CONF "$exe" --data "$work/data" --events "$work/events.jsonl" \
    >"$work/stdout.txt" 2>"$work/stderr.txt" &
  pid=$!
  win="$(timeout 60 xdotool search --sync --onlyvisible --name '^Quorlet$' | head -1 || true)"
  [ -n "$win" ] || fail "the game window did not appear"
  wait_until 120 ready || fail "the game never became ready"
}
stop_game() {
  kill -TERM "$pid" 2>/dev/null || true
  timeout 120 tail --pid="$pid" -f /dev/null || fail "the game did not quit on SIGTERM"
  wait "$pid" || fail "the game exited with an error"
  pid=""
}

mkdir -p "$work/data"
printf '{"window.x": 40, "window.y": 30, "window.width": 500, "window.height": 700}\n' >"$work/data/prefs.json"
start_game
wait_until 10 geometry_is 40 30 500 700 || fail "the window did not open at its remembered place: $(xdotool getwindowgeometry "$win")"

# The player moves and resizes it; the game saves the new place as it quits.
xdotool windowsize "$win" 420 760 windowmove "$win" 60 50
wait_until 10 geometry_is 60 50 420 760 || fail "the window could not be moved: $(xdotool getwindowgeometry "$win")"
stop_game
for key in window.x:60 window.y:50 window.width:420 window.height:760; do
  [ "$(pref "${key%%:*}")" = "${key#*:}" ] || fail "${key%%:*} is $(pref "${key%%:*}") in the preferences, not ${key#*:}"
done

# Without a sound device: one line about it, not the drivers' noise.
noise="$(grep -ciE 'alsa|al lib|sound|audio' "$work/stderr.txt" || true)"
[ "$noise" -le 1 ] || fail "$noise lines about sound on stderr"

# A place off every screen (a monitor that is gone) is not used.
printf '{"window.x": 9000, "window.y": 30, "window.width": 500, "window.height": 700}\n' >"$work/data/prefs.json"
start_game
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$X" -lt 720 ] || fail "the window opened off the screen at x=$X"
stop_game
echo "window-place: passed"

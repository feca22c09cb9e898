#!/usr/bin/env bash
# The desktop game in a real window on a virtual X display (Xvfb, Mesa's llvmpipe): the window
# opens, a mouse drag sent through the X server is recognised as a swipe, and the window's last
# frame is written as a PNG that is not blank; the window opens where it was left, saves a new
# place when it quits, and says in one line that there is no sound device. Uses the dev build
# made by the test command.
#
# The dev build runs under AddressSanitizer. Its leak check stays on for the offscreen tests in
# ctest; here it is off, because the X11 GL driver's own allocations are reported from a module
# that is already unloaded when the check runs, and cannot be suppressed by name.
set -euo pipefail
ROOT="${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}"
BUILD="$ROOT/build/dev"
exe="$BUILD/src/app/quorlet"
stats="$BUILD/tests/e2e/desktop/quorlet_png_stats"
for f in "$exe" "$stats"; do
  [ -x "$f" ] || { echo "50-desktop-e2e: $f is missing (build the dev preset first)" >&2; exit 1; }
done
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
timeout 300 xvfb-run -a -s "-screen 0 720x1280x24" bash "$ROOT/tests/e2e/desktop/window-swipe.sh" "$exe" "$stats"
timeout 300 xvfb-run -a -s "-screen 0 720x1280x24" bash "$ROOT/tests/e2e/desktop/window-place.sh" "$exe"
timeout 300 xvfb-run -a -s "-screen 0 720x1280x24" bash "$ROOT/tests/e2e/desktop/window-move.sh" "$exe" "$stats" "$BUILD/tools/quorlet-levels"

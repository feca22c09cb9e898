#!/usr/bin/env bash
# The play command: installs what is missing, builds the optimised game and starts it in a
# window. Without a display there is no window to open: it says so and points to the browser
# build instead.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display here (DISPLAY is not set); to play in a browser run: bash scripts/serve-web.sh"
  exit 1
fi

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target quorlet -j "${QUORLET_JOBS:-$(nproc)}"
exec build/release/src/app/quorlet "$@"

#!/usr/bin/env bash
# Builds the web version and serves it on http://127.0.0.1:8080 (PORT=... to change).
# First run: installs the Debian packages (scripts/setup.sh) and builds yaml-cpp for wasm.
set -euo pipefail
cd "$(dirname "$0")/.."
PORT="${PORT:-8080}"
if [ "${QUORLET_SKIP_SETUP:-0}" != 1 ]; then
  bash scripts/setup.sh
fi
bash scripts/setup-web.sh
cmake --preset web >/dev/null
cmake --build --preset web
SITE=build/web/site
if [ ! -f "$SITE/index.html" ]; then
  echo "serve-web: the build made no game page in $SITE" >&2
  exit 1
fi
echo "serve-web: open http://127.0.0.1:$PORT/ (on a phone: forward the port, e.g. adb reverse tcp:$PORT tcp:$PORT)"
exec node scripts/web-server.mjs "$SITE" "$PORT"

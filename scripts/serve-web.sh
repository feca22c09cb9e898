#!/usr/bin/env bash
# Builds the web version and serves it on http://127.0.0.1:8080 (PORT=... to change).
# First run: installs the Debian packages (scripts/setup.sh), prepares the web toolchain and
# builds yaml-cpp for wasm (scripts/setup-web.sh); each step says what it is doing.
# The server sends the precompressed copies (brotli, gzip) of the page, program and data it
# writes beside them (scripts/web-server.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
PORT="${PORT:-8080}"
export NODE_PATH=/usr/share/nodejs
say() { echo "serve-web: $*"; }
if [ "${QUORLET_SKIP_SETUP:-0}" != 1 ]; then
  bash scripts/setup.sh
fi
bash scripts/setup-web.sh
say "configuring the web build (build/web)"
mkdir -p build
if ! cmake --preset web >build/web-configure.log 2>&1; then
  tail -n 40 build/web-configure.log >&2
  echo "serve-web: configuring the web build failed (the whole log: build/web-configure.log)" >&2
  exit 1
fi
say "building the game for the browser"
cmake --build --preset web
SITE=build/web/site
if [ ! -f "$SITE/index.html" ]; then
  echo "serve-web: the build made no game page in $SITE" >&2
  exit 1
fi
say "compressing and serving $SITE"
say "open http://127.0.0.1:$PORT/ (on a phone: forward the port, e.g. adb reverse tcp:$PORT tcp:$PORT)"
exec node scripts/web-server.mjs "$SITE" "$PORT"

#!/usr/bin/env bash
# The file server of the web build on folders of its own, then the browser tests of the web
# build: yaml-cpp for wasm, the `web` preset, playwright-core from the lock file, then the tests
# in Debian's chromium. Every step is bounded in time.
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS="${JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs

step() { printf -- '-- web: %s\n' "$*"; }

step "the file server, against folders of its own (no browser)"
(cd tests/e2e/web && timeout 300 /usr/bin/node --test server.test.mjs)

step "yaml-cpp for wasm"
timeout 600 bash scripts/setup-web.sh

step "configure and build (preset web)"
timeout 120 cmake --preset web >/dev/null
timeout 1200 cmake --build --preset web -j "$JOBS"

step "decimal text of level files in the web build"
timeout 60 /usr/bin/node --no-experimental-fetch build/web/tests/e2e/web/quorlet_web_realtext_check.js

step "playwright-core (npm ci)"
(cd tests/e2e/web && timeout 300 npm ci --no-audit --no-fund --loglevel=error)

SITE=build/web/site
if [ ! -f "$SITE/index.html" ] || [ ! -f "$SITE/sw.js" ] || ! compgen -G "$SITE/quorlet.*.wasm" >/dev/null; then
  echo "web: the build made no game page in $SITE" >&2
  exit 1
fi
step "browser tests against $SITE"
for f in "$SITE"/*.wasm "$SITE"/*.js "$SITE"/*.data; do
  [ -f "$f" ] && printf -- '-- web: %s: %d bytes, %d gzipped\n' "$(basename "$f")" "$(stat -c %s "$f")" "$(gzip -9c "$f" | wc -c)"
done
(cd tests/e2e/web && QUORLET_WEB_SITE="$PWD/../../../$SITE" timeout 900 node --test page.test.mjs input.test.mjs storage.test.mjs play.test.mjs access.test.mjs shell.test.mjs)
step "installed and offline: the manifest, the service worker, a new build at the next start"
(cd tests/e2e/web && QUORLET_WEB_SITE="$PWD/../../../$SITE" timeout 300 node --test offline.test.mjs)
# The game's language (English beside Chinese), in a browser of its own after the others.
(cd tests/e2e/web && QUORLET_WEB_SITE="$PWD/../../../$SITE" timeout 300 node --test language.test.mjs)
step "browser tests of the caption, the win moment and the list"
(cd tests/e2e/web && QUORLET_WEB_SITE="$PWD/../../../$SITE" timeout 600 node --test winlist.test.mjs)

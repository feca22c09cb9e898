#!/usr/bin/env bash
# Prepares what the WebAssembly build needs beyond Debian's emscripten:
#   - yaml-cpp compiled for wasm (with -fexceptions: the level writer reports errors by
#     throwing) and libyaml (the level reader's event parser), each from Debian's own source
#     package, and
#   - the header-only libraries (nlohmann-json, GLM, stb) made visible to the wasm build
#     without exposing /usr/include, whose glibc headers must not mix with emscripten's libc.
# Everything lands in build/web-deps/sysroot, which the `web` preset adds to the find root.
# Idempotent: a finished sysroot is reused (a stamp per library records the version it holds).
# The source package is fetched through a private apt configuration derived from the
# machine's own sources (as deb-src), so the system's apt configuration is never changed.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
DEPS="$ROOT/build/web-deps"
SYSROOT="$DEPS/sysroot"
STAMP="$SYSROOT/.yaml-cpp.stamp"
LIBYAML_STAMP="$SYSROOT/.libyaml.stamp"
export NODE_PATH=/usr/share/nodejs
JOBS="${JOBS:-$(nproc)}"

log() { echo "setup-web: $*"; }

for tool in emcmake emcc apt-get dpkg-source; do
  command -v "$tool" >/dev/null || { echo "setup-web: '$tool' is missing; run scripts/setup.sh first" >&2; exit 1; }
done

stage_header_libs() {
  # Header-only libraries: their CMake package files compute the prefix from their own
  # location, so a copy of them beside links to the headers describes this sysroot.
  mkdir -p "$SYSROOT/include" "$SYSROOT/share/cmake"
  local inc
  for inc in nlohmann glm stb; do
    if [ -d "/usr/include/$inc" ]; then ln -sfn "/usr/include/$inc" "$SYSROOT/include/$inc"; fi
  done
  local pkg
  for pkg in nlohmann_json glm; do
    if [ -d "/usr/share/cmake/$pkg" ]; then
      rm -rf "$SYSROOT/share/cmake/$pkg"
      cp -r "/usr/share/cmake/$pkg" "$SYSROOT/share/cmake/$pkg"
    fi
  done
}

# The toolchain's own system libraries (libc, libc++ with exceptions, the WebGL, OpenAL and
# IndexedDB glue) are built into its cache the first time a program needs them, which on a fresh
# machine or for a new user takes a minute or two with no output of its own. A tiny program linked
# with the game's flags builds them here, once, with a word about what is going on.
warm_toolchain() {
  local cache version stamp probe start pid elapsed
  cache="$(em-config CACHE 2>/dev/null || true)"
  version="$(emcc -dumpversion 2>/dev/null || echo unknown)"
  stamp="$DEPS/.toolchain-$(printf '%s %s %s' "$cache" "$version" "$(id -u)" | md5sum | cut -c1-12)"
  [ -f "$stamp" ] && return 0
  mkdir -p "$DEPS"
  probe="$(mktemp -d)"
  trap 'rm -rf "$probe"' RETURN
  cat >"$probe/probe.cpp" <<'CPP'
#include <AL/al.h>
#include <emscripten/html5.h>
#include <stdexcept>
#include <string>
int main(int argc, char**) {
    try { if (argc > 5) throw std::runtime_error("x"); } catch (const std::exception& e) { return static_cast<int>(std::string(e.what()).size()); }
    alGetError();
    return emscripten_get_device_pixel_ratio() > 0 ? 0 : 1;
}
CPP
  log "preparing the web toolchain's libraries in ${cache:-its cache} (first time only; this can take two minutes)"
  start=$SECONDS
  em++ -O2 -fwasm-exceptions -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 \
    -sENVIRONMENT=web -lidbfs.js -lopenal -lGL "$probe/probe.cpp" -o "$probe/probe.js" >"$probe/log" 2>&1 &
  pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 5
    elapsed=$((SECONDS - start))
    if kill -0 "$pid" 2>/dev/null && [ $((elapsed % 15)) -lt 5 ]; then
      log "still building the toolchain's libraries (${elapsed} s)"
    fi
  done
  if ! wait "$pid"; then
    echo "setup-web: the web toolchain could not build its libraries:" >&2
    tail -n 30 "$probe/log" >&2
    return 1
  fi
  touch "$stamp"
  log "web toolchain ready ($((SECONDS - start)) s)"
}
warm_toolchain

have_yaml_cpp() { [ -f "$STAMP" ] && [ -f "$SYSROOT/lib/libyaml-cpp.a" ]; }
have_libyaml() { [ -f "$LIBYAML_STAMP" ] && [ -f "$SYSROOT/lib/libyaml.a" ]; }

if have_yaml_cpp && have_libyaml; then
  stage_header_libs
  log "yaml-cpp and libyaml for wasm present ($(cat "$STAMP"), $(cat "$LIBYAML_STAMP"))"
  exit 0
fi

APT="$DEPS/apt"
rm -rf "$APT" "$DEPS/src" "$DEPS/yaml-cpp-build" "$DEPS/libyaml-build"
mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial" "$DEPS/src"

# deb-src twins of the machine's Debian entries (one-line and deb822 formats).
n=0
shopt -s nullglob
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] || continue
  grep -E '^[[:space:]]*deb[[:space:]]' "$f" | grep -i 'debian' \
    | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' >>"$APT/sources.list.d/machine-src.list" || true
done
for f in /etc/apt/sources.list.d/*.sources; do
  # Keep every stanza that names a Debian URI; turn its types into deb-src.
  awk 'BEGIN{RS=""; ORS="\n\n"} tolower($0) ~ /uris:[^\n]*debian/ {
         gsub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' "$f" \
    >"$APT/sources.list.d/machine-src-$((n++)).sources"
done
shopt -u nullglob
if ! grep -qs -E 'deb-src' "$APT"/sources.list.d/*; then
  echo "setup-web: no Debian entries found in /etc/apt to derive deb-src lines from" >&2
  exit 1
fi

APT_OPTS=(
  -o "Dir::Etc::SourceList=/dev/null"
  -o "Dir::Etc::SourceParts=$APT/sources.list.d"
  -o "Dir::State::Lists=$APT/lists"
  -o "Dir::Cache=$APT/cache"
  -o "APT::Sandbox::User=root"
  -o "Debug::NoLocking=1"
  -o "Acquire::Languages=none"
)
log "fetching the source index (private apt configuration in $APT)"
apt-get "${APT_OPTS[@]}" -qq update
if ! have_yaml_cpp; then
  log "fetching Debian's yaml-cpp source package"
  (cd "$DEPS/src" && apt-get "${APT_OPTS[@]}" -qq source yaml-cpp >/dev/null)
  SRC="$(find "$DEPS/src" -mindepth 1 -maxdepth 1 -type d -name 'yaml-cpp-*' | head -n 1)"
  [ -n "$SRC" ] || { echo "setup-web: apt-get source yaml-cpp left no source tree" >&2; exit 1; }
  VERSION="$(basename "$(ls "$DEPS"/src/yaml-cpp_*.dsc | head -n 1)" .dsc)"

  log "building $VERSION for wasm"
  emcmake cmake -S "$SRC" -B "$DEPS/yaml-cpp-build" -G Ninja \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-fexceptions" \
    -DCMAKE_INSTALL_PREFIX="$SYSROOT" \
    -DYAML_CPP_BUILD_TESTS=OFF -DYAML_CPP_BUILD_TOOLS=OFF -DYAML_CPP_BUILD_CONTRIB=OFF \
    -DYAML_BUILD_SHARED_LIBS=OFF >"$DEPS/yaml-cpp-configure.log" 2>&1 \
    || { cat "$DEPS/yaml-cpp-configure.log" >&2; exit 1; }
  cmake --build "$DEPS/yaml-cpp-build" -j "$JOBS" >"$DEPS/yaml-cpp-build.log" 2>&1 \
    || { tail -n 50 "$DEPS/yaml-cpp-build.log" >&2; exit 1; }
  cmake --install "$DEPS/yaml-cpp-build" >/dev/null
  echo "$VERSION" >"$STAMP"
fi

if ! have_libyaml; then
  log "fetching Debian's libyaml source package"
  (cd "$DEPS/src" && apt-get "${APT_OPTS[@]}" -qq source libyaml >/dev/null)
  SRC="$(find "$DEPS/src" -mindepth 1 -maxdepth 1 -type d -name 'libyaml-*' | head -n 1)"
  [ -n "$SRC" ] || { echo "setup-web: apt-get source libyaml left no source tree" >&2; exit 1; }
  VERSION="$(basename "$(ls "$DEPS"/src/libyaml_*.dsc | head -n 1)" .dsc)"
  log "building $VERSION for wasm"
  emcmake cmake -S "$SRC" -B "$DEPS/libyaml-build" -G Ninja \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$SYSROOT" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DINSTALL_CMAKE_DIR=share/cmake/yaml >"$DEPS/libyaml-configure.log" 2>&1 \
    || { cat "$DEPS/libyaml-configure.log" >&2; exit 1; }
  cmake --build "$DEPS/libyaml-build" -j "$JOBS" >"$DEPS/libyaml-build.log" 2>&1 \
    || { tail -n 50 "$DEPS/libyaml-build.log" >&2; exit 1; }
  cmake --install "$DEPS/libyaml-build" >/dev/null
  echo "$VERSION" >"$LIBYAML_STAMP"
fi
stage_header_libs
rm -rf "$APT/cache/archives"
log "done: $SYSROOT ($(cat "$STAMP"), $(cat "$LIBYAML_STAMP"))"

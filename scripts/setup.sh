#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need.
# Idempotent: safe to run again; it only installs what is missing.
set -euo pipefail

PACKAGES=(
  # build and test
  cmake ninja-build g++ clang libclang-rt-14-dev clang-tidy clang-format
  libgtest-dev libgmock-dev libbenchmark-dev pkg-config git
  # libraries
  libyaml-cpp-dev libyaml-dev nlohmann-json3-dev libglm-dev libstb-dev
  libglfw3-dev libopenal-dev libegl-dev libgles-dev libgl-dev python3-glad libtweeny-dev
  # offscreen / window tests
  xvfb xauth xdotool libegl-mesa0 libgl1-mesa-dri mesa-utils-bin
  # fonts (the shipped subset is generated from these) and tools
  fonts-noto-cjk fonttools python3
  # web build and browser tests (dpkg-dev unpacks the source packages of yaml-cpp and libyaml for the wasm build)
  emscripten nodejs chromium dpkg-dev
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm for the browser tests. Debian ships it as its own package; a Node.js from elsewhere
# (for example one that bundles npm) already has it, and Debian's npm would conflict with it.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

#!/usr/bin/env bash
# The one test command: installs what is missing, configures, builds and runs every test.
# Each configuration is built once; sanitizer, fuzz and browser stages stay small and bounded.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"
JOBS="${QUORLET_JOBS:-$(nproc)}"

START=$SECONDS
stage() { printf '\n==== %s (at %ds) ====\n' "$*" "$((SECONDS - START))"; }

stage "set-up"
bash scripts/setup.sh

stage "dev build (Debug, ASan + UBSan, warnings as errors)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$JOBS"

stage "unit, scene and tool tests"
ctest --test-dir build/dev --output-on-failure -j "$JOBS" --timeout 600

# Further stages (fuzzing, ThreadSanitizer, browser and desktop end-to-end) are listed in
# scripts/stages/ and run in name order; each is a bash script run from the repository root.
for s in scripts/stages/*.sh; do
  [ -e "$s" ] || continue
  stage "$(basename "$s" .sh)"
  JOBS="$JOBS" ROOT="$ROOT" bash "$s"
done

stage "all tests passed"

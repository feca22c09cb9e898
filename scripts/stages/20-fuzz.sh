#!/usr/bin/env bash
# Fuzz stage: builds the libFuzzer targets (preset "fuzz", clang with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each one over its seed corpus for a bounded time.
# QUORLET_FUZZ_SECONDS (default 60) is shared out between the targets. Any crash, leak, hang
# or sanitizer report fails the stage; the input that caused it is kept in build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS="${JOBS:-$(nproc)}"
TOTAL="${QUORLET_FUZZ_SECONDS:-60}"
BUILD=build/fuzz

cmake --preset fuzz >/dev/null
cmake --build "$BUILD" --target quorlet_fuzz -j "$JOBS"

LIST="$BUILD/fuzz/fuzz_targets.txt"
[ -s "$LIST" ] || { echo "fuzz: no fuzz targets were configured ($LIST)" >&2; exit 1; }
mapfile -t TARGETS < <(grep -v '^[[:space:]]*$' "$LIST")
PER=$(( TOTAL / ${#TARGETS[@]} ))
[ "$PER" -ge 5 ] || PER=5

mkdir -p "$BUILD/artifacts"
for name in "${TARGETS[@]}"; do
  exe="$BUILD/fuzz/fuzz_$name"
  seeds="fuzz/corpus/$name"
  [ -x "$exe" ] || { echo "fuzz: $exe was not built" >&2; exit 1; }
  # New inputs go to a scratch folder, so the committed seed corpus stays as it is.
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  args=(-max_total_time="$PER" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
        -artifact_prefix="$BUILD/artifacts/$name-")
  [ -f "fuzz/$name.dict" ] && args+=(-dict="fuzz/$name.dict")
  echo "fuzz: $name for ${PER}s"
  corpora=("$work")
  [ -d "$seeds" ] && corpora+=("$seeds")
  log="$BUILD/artifacts/$name.log"
  set +e
  "$exe" "${args[@]}" "${corpora[@]}" >"$log" 2>&1
  status=$?
  set -e
  # The progress lines are many; the summary, the final statistics and any report are kept.
  grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|RELOAD)' "$log" | tail -n 80 || true
  rm -rf "$work"
  trap - EXIT
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $name failed (exit $status); see $BUILD/artifacts/" >&2
    exit 1
  fi
done
echo "fuzz: all targets ran clean"

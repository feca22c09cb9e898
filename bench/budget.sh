#!/usr/bin/env bash
# Every figure of the game's frame and start-up budget in one run, each beside its goal and the
# command that measured it (see bench/budget.py for the list and what --quick shortens).
#
#   bash bench/budget.sh [--quick] [--build DIR] [--skip list,rest,...] [--verbose]
#
# Builds the release preset's benchmarks when they are missing. Needs valgrind. Not part of the
# test command: the GL runs under callgrind take tens of minutes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/release"
for ((i = 1; i <= $#; ++i)); do
    if [[ "${!i}" == "--build" ]]; then
        j=$((i + 1))
        build="${!j}"
    fi
done
if [[ "$build" == "$root/build/release" ]]; then
    for exe in bench_frames bench_frame bench_save; do
        if [[ ! -x "$build/bench/$exe" ]]; then
            (cd "$root" && cmake --preset release >/dev/null &&
                cmake --build --preset release -j6 --target bench_frames bench_frame bench_save)
            break
        fi
    done
fi
# The browser build's save benchmark, when there is a browser build to add it to.
if [[ -f "$root/build/web/build.ninja" && ! -f "$root/build/web/bench/web/bench_save_wasm.js" ]]; then
    (cd "$root" && NODE_PATH=/usr/share/nodejs cmake --build --preset web --target bench_save_wasm >/dev/null) || true
fi
exec python3 "$root/bench/budget.py" "$@"

#!/usr/bin/env bash
# Instructions of the game scene's frames on the main thread, counted by callgrind in a release
# build: the start, the first frame, the frames until the first board is at rest, a frame at
# rest in play mode, each frame of a move, a frame at rest in list mode, headless and on the GL
# path (offscreen through EGL, Mesa's llvmpipe on machines without a GPU), with the GL driver's
# share of the GL frame shown apart. Then the top of the first frame by inclusive cost, and
# bench_frame's own allocation counts per frame.
#
#   bash bench/frame-cost.sh [STEADY_FRAMES]     (default 120)
#
# Builds the release preset's bench_frame when it is missing. Needs valgrind. A frame at rest is
# the average of STEADY_FRAMES frames. LP_NUM_THREADS=2 makes llvmpipe rasterise on two threads,
# as a 2-core machine would; only the main thread's instructions are counted (callgrind's
# --separate-threads).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
frames="${1:-120}"
bench="$root/build/release/bench/bench_frame"
if [[ ! -x "$bench" ]]; then
    (cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release -j8 --target bench_frame)
fi
command -v valgrind >/dev/null || { echo "frame-cost: valgrind is needed (apt-get install valgrind)" >&2; exit 1; }

out="$(mktemp -d /tmp/quorlet-frame-cost-XXXXXX)"
trap 'rm -rf "$out"' EXIT
for mode in headless gl; do
    LP_NUM_THREADS=2 valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$out/$mode.%p" "$bench" "$mode" --frames "$frames" \
        >"$out/$mode.counts" 2>"$out/$mode.log" ||
        { echo "frame-cost: bench_frame $mode failed:" >&2; tail -20 "$out/$mode.log" >&2; exit 1; }
done

python3 "$root/bench/frame_cost.py" "$out"

for mode in headless gl; do
    first="$(grep -l 'Client Request: first-frame' "$out/$mode".*-01 | head -1)"
    echo
    echo "$mode: where the first frame goes (inclusive, main thread):"
    callgrind_annotate --inclusive=yes "$first" 2>/dev/null |
        grep -E '^ *[0-9,]+ \(' | grep -v 'PROGRAM TOTALS' | sed -n '1,40p' |
        grep -vE 'libc-start|below main|ld-linux|_Function_handler|RunStretch|\?\?\?:main ' | head -14 |
        sed -E 's/ \[[^]]*\]$//' | cut -c1-150
done

for mode in headless gl; do
    echo
    echo "$mode: allocations per frame on the main thread (bench_frame, outside valgrind):"
    LP_NUM_THREADS=2 "$bench" "$mode" --frames "$frames" 2>/dev/null | sed 's/^/  /'
done

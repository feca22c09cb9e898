#!/usr/bin/env bash
# ThreadSanitizer stage: builds only the infrastructure, services and core tests (and what they link)
# with the "tsan" preset (clang, -fsanitize=thread, no desktop platform) and runs the thread
# hand-over tests - the timer scheduler's, the ad manager's and the stand-in advertising SDK's
# worker thread, and the level store's background writer with the snapshots it is handed -
# repeated, with a time limit. Any report fails the stage.
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS="${JOBS:-$(nproc)}"
BUILD=build/tsan
REPEAT="${QUORLET_TSAN_REPEAT:-50}"

timeout 300 cmake --preset tsan >/dev/null
timeout 1200 cmake --build "$BUILD" --target quorlet_infra_tests quorlet_services_tests quorlet_core_tests -j "$JOBS"

exe="$BUILD/tests/unit/infra/quorlet_infra_tests"
services="$BUILD/tests/unit/services/quorlet_services_tests"
core="$BUILD/tests/unit/core/quorlet_core_tests"
SERVICES_REPEAT="${QUORLET_TSAN_SERVICES_REPEAT:-10}"
SAVES_REPEAT="${QUORLET_TSAN_SAVES_REPEAT:-20}"
for built in "$exe" "$services" "$core"; do
  [ -x "$built" ] || { echo "tsan: $built was not built" >&2; exit 1; }
done

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 exitcode=66 ${TSAN_OPTIONS:-}"
log="$BUILD/tsan-handover.log"
# Every hand-over test once (a singleton destroyed in one run stays destroyed for the process),
# then the stress test again and again.
# The level store's hand-over: saves while the writer converts and writes earlier snapshots.
# The services' hand-over: reports from another thread through the ad manager, and the whole
# rewarded-video path with the stand-in SDK's own worker thread.
run() {
  timeout 300 "$@" "$exe" --gtest_filter='HandOver.*' --gtest_brief=1 >"$log" 2>&1 &&
    timeout 600 "$@" "$exe" --gtest_filter='HandOver.Stress*' --gtest_repeat="$REPEAT" --gtest_brief=1 >>"$log" 2>&1 &&
    timeout 600 "$@" "$services" --gtest_filter='HandOver.*:*StandInAdsTest*SdkThread*:ResetLevelWithTheStandIn.*' \
      --gtest_repeat="$SERVICES_REPEAT" --gtest_brief=1 >>"$log" 2>&1 &&
    timeout 600 "$@" "$core" --gtest_filter='SaveHandOver.*:LevelStore.Saves*:LevelStore.Synchronous*' \
      --gtest_repeat="$SAVES_REPEAT" --gtest_brief=1 >>"$log" 2>&1
}

set +e
run
status=$?
# ThreadSanitizer of clang 14 cannot map its shadow memory under the high address-space
# randomisation of newer kernels; it then stops before the first test. Run it without
# randomisation in that case.
if [ "$status" -ne 0 ] && grep -q "unexpected memory mapping" "$log"; then
  echo "tsan: the kernel's address-space layout is not one ThreadSanitizer can use; running without randomisation"
  run setarch "$(uname -m)" -R
  status=$?
fi
set -e

tail -n 40 "$log"
if [ "$status" -ne 0 ]; then
  echo "tsan: the thread hand-over tests failed (exit $status); the full output is in $log" >&2
  exit 1
fi
echo "tsan: thread hand-over tests clean ($REPEAT runs of the scheduler's, $SERVICES_REPEAT of the services', $SAVES_REPEAT of the level writer's)"

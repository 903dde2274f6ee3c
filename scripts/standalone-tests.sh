#!/usr/bin/env bash
# Runs every test program of a build as one process: once in its written order, then shuffled
# under three seeds. A test that leans on what an earlier one left behind fails here, where ctest,
# which runs each test in a process of its own, cannot see it. As many runs at once as there are
# cores (each run is one process, as under ctest -j).
#   standalone-tests.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}
# Where ctest runs them, so relative paths resolve alike.
cd "$dir/tests"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)
runs=()
for program in test_*; do
  [[ -f $program && -x $program && $program != *.* ]] || continue
  for seed in written 1 2 3; do runs+=("$program.$seed"); done
done
# One run: its log, and its status in a file beside it.
one() {
  local program=${1%.*} seed=${1##*.} args=()
  [[ $seed == written ]] || args=(--gtest_shuffle "--gtest_random_seed=$seed")
  local rc=0
  ./"$program" "${args[@]}" >"$logs/$1.log" 2>&1 || rc=$?
  echo "$rc" >"$logs/$1.rc"
}
for run in "${runs[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  one "$run" &
done
wait
passed=0
failed=0
for run in "${runs[@]}"; do
  if [ "$(cat "$logs/$run.rc")" = 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    seed=${run##*.}
    echo "FAILED: ${run%.*} $([[ $seed == written ]] && echo "(written order)" || echo "--gtest_shuffle --gtest_random_seed=$seed")"
    grep -E '^\[  FAILED  \]|Failure|bound|Abort|Segmentation' "$logs/$run.log" | head -20 || tail -20 "$logs/$run.log"
  fi
done
echo "standalone: $passed passed, $failed failed"
[[ $failed -eq 0 ]]

#!/usr/bin/env bash
# Runs every test program of a build as one process: once in its written order, then shuffled
# under three seeds. A test that leans on what an earlier one left behind fails here, where ctest,
# which runs each test in a process of its own, cannot see it.
#   standalone-tests.sh [BUILD_DIR]   (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}
# Where ctest runs them, so relative paths resolve alike.
cd "$dir/tests"
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
passed=0
failed=0
for program in test_*; do
  [[ -f $program && -x $program && $program != *.* ]] || continue
  for seed in written 1 2 3; do
    args=()
    [[ $seed == written ]] || args=(--gtest_shuffle "--gtest_random_seed=$seed")
    log="$logs/$program.$seed.log"
    if ./"$program" "${args[@]}" >"$log" 2>&1; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "FAILED: $program ${args[*]:-(written order)}"
      grep -E '^\[  FAILED  \]|Failure|bound|Abort|Segmentation' "$log" | head -20 || tail -20 "$log"
    fi
  done
done
echo "standalone: $passed passed, $failed failed"
[[ $failed -eq 0 ]]

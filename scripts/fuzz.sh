#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each for a bounded time over a
# scratch copy of its seed corpus (fuzz/corpus/<target>/); the tree's seeds are never changed.
#   fuzz.sh [SECONDS_PER_TARGET [TARGET...]]   (default: 20 seconds, every target)
# Optimised (FUZZ_BUILD_TYPE, default RelWithDebInfo): unoptimised, the build takes half the time but
# the readers of JSON run ten times slower.
# FUZZ_DIR names a tree configured with -DRINGFALL_FUZZ=ON already (CI's sanitizer tree, which builds
# the tests too); the targets are built there instead of in build/fuzz.
# A crash leaves its input in <tree>/found/<target>/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds=${1:-20}
shift || true
dir=${FUZZ_DIR:-build/fuzz}
if [ -z "${FUZZ_DIR:-}" ]; then
  cc=$(command -v clang-14 || command -v clang)
  cxx=$(command -v clang++-14 || command -v clang++)
  source scripts/build-options.sh
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${FUZZ_BUILD_TYPE:-RelWithDebInfo}" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_CXX_COMPILER="$cxx" -DRINGFALL_FUZZ=ON -DRINGFALL_TESTS=OFF -DRINGFALL_BENCH=OFF "${build_options[@]}" >/dev/null
elif ! grep -q '^RINGFALL_FUZZ:BOOL=ON' "$dir/CMakeCache.txt" 2>/dev/null; then
  echo "fuzz: $dir is not a tree configured with -DRINGFALL_FUZZ=ON"
  exit 2
fi
cmake --build "$dir" --parallel --target fuzz_all
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# One target: its fuzzer over a scratch corpus seeded from the tree; the log in build/fuzz/<target>.log.
run() {
  local t=$1 work found
  work=$(mktemp -d)
  found="$dir/found/$t"
  mkdir -p "$found"
  local dict=()
  case "$t" in
    fuzz_layers | fuzz_themes | fuzz_ads) dict=(-dict=fuzz/json.dict) ;;
    fuzz_script) dict=(-dict=fuzz/script.dict) ;;
  esac
  local rc=0
  "$dir/fuzz/$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
    -artifact_prefix="$found/" "$work" "fuzz/corpus/$t" >"$dir/$t.log" 2>&1 || rc=$?
  rm -rf "$work"
  return $rc
}

# As many at once as there are cores.
jobs=$(nproc 2>/dev/null || echo 2)
declare -A names=()  # pid -> target
failed=()
reap() {
  local pid rc=0
  wait -n -p pid || rc=$?
  local t=${names[$pid]}
  unset "names[$pid]"
  if [ "$rc" -eq 0 ]; then
    echo "fuzz: $t: $(grep -E '^Done' "$dir/$t.log" | tail -n 1)"
  else
    failed+=("$t")
    tail -n 40 "$dir/$t.log"
  fi
}
for t in "${targets[@]}"; do
  [ ${#names[@]} -lt "$jobs" ] || reap
  echo "fuzz: $t for ${seconds}s"
  run "$t" &
  names[$!]=$t
done
while [ ${#names[@]} -gt 0 ]; do reap; done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} target(s) found a fault: ${failed[*]} (inputs in $dir/found/)"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran clean"

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each for a bounded time over a
# scratch copy of its seed corpus (fuzz/corpus/<target>/); the tree's seeds are never changed.
#   fuzz.sh [SECONDS_PER_TARGET [TARGET...]]   (default: 20 seconds, every target)
# A crash leaves its input in build/fuzz/found/<target>/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds=${1:-20}
shift || true
dir=build/fuzz
cc=$(command -v clang-14 || command -v clang)
cxx=$(command -v clang++-14 || command -v clang++)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DRINGFALL_FUZZ=ON -DRINGFALL_TESTS=OFF -DRINGFALL_BENCH=OFF >/dev/null
cmake --build "$dir" --parallel --target fuzz_all
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for d in fuzz/corpus/*/; do targets+=("$(basename "$d")"); done
fi
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  found="$dir/found/$t"
  mkdir -p "$found"
  echo "fuzz: $t for ${seconds}s"
  dict=()
  case "$t" in
    fuzz_layers | fuzz_themes | fuzz_ads) dict=(-dict=fuzz/json.dict) ;;
    fuzz_script) dict=(-dict=fuzz/script.dict) ;;
  esac
  if ! "$dir/fuzz/$t" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=0 \
      -artifact_prefix="$found/" "$work" "fuzz/corpus/$t" >"$dir/$t.log" 2>&1; then
    failed+=("$t")
    tail -n 40 "$dir/$t.log"
  else
    grep -E '^(Done|#[0-9]+)' "$dir/$t.log" | tail -n 1 || true
  fi
  rm -rf "$work"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: ${#failed[@]} target(s) found a fault: ${failed[*]} (inputs in $dir/found/)"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets ran clean"

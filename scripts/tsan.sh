#!/usr/bin/env bash
# The tests of code that crosses threads (the call queue, the ad services, the sandbox store, the
# save's checkpoints) under ThreadSanitizer, which instruments the libraries whose threads cross
# (CMakeLists.txt).
#   tsan.sh [BUILT_TREE]   with a tree built already of the same sources (CI's build/release), the
#   libraries of the other layers are linked from it rather than compiled again.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=build/tsan
source scripts/build-options.sh
from=""
[ -z "${1:-}" ] || from=$(cd "$1" && pwd)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRINGFALL_TSAN=ON -DRINGFALL_BENCH=OFF \
  -DRINGFALL_TSAN_LIBS_FROM="$from" "${build_options[@]}" >/dev/null
cmake --build "$dir" --parallel --target test_diagnostics test_services test_platform
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir "$dir" --output-on-failure \
  -R '^(MainThreadQueue|Ad|Device|SandboxStore|Prefs)' -j "$(nproc 2>/dev/null || echo 2)"

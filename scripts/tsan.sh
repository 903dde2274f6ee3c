#!/usr/bin/env bash
# The tests of code that crosses threads (the call queue, the ad services, the sandbox store, the
# save's checkpoints) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=build/tsan
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRINGFALL_TSAN=ON -DRINGFALL_BENCH=OFF >/dev/null
cmake --build "$dir" --parallel --target test_diagnostics test_services test_platform
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir "$dir" --output-on-failure \
  -R '^(MainThreadQueue|Ad|Device|SandboxStore|Prefs)' -j "$(nproc 2>/dev/null || echo 2)"

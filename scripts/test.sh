#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   test.sh [DIR BUILD_TYPE [cmake options...]]   (default: build/release Release)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${1:-build/release}
type=${2:-Release}
shift 2 || true
bash scripts/build.sh "$dir" "$type" "$@"
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$dir" --output-on-failure --timeout 600 -j "$jobs"

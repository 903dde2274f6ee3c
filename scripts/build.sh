#!/usr/bin/env bash
# Configures and builds into a folder: build.sh DIR BUILD_TYPE [extra cmake options...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/release}
type=${2:-Release}
shift 2 || true
source scripts/build-options.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${build_options[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel

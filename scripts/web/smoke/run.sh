#!/usr/bin/env bash
# Builds the smoke program with the browser toolchain and runs it under node; prints OK when every
# library worked.   bash scripts/web/smoke/run.sh [PREFIX [BUILD_DIR]]
# PREFIX is the one scripts/web-deps.sh filled (default build/web-deps).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
prefix=$(realpath -m "${1:-${RINGFALL_WEB_PREFIX:-$root/build/web-deps}}")
build=$(realpath -m "${2:-$root/build/web-smoke}")

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ ! -f "$font" ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends fonts-dejavu-core
fi

cmake -S "$root/scripts/web/smoke" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web/toolchain.cmake" -DRINGFALL_WEB_PREFIX="$prefix" \
  -DRINGFALL_SMOKE_FONT="$font" >"$build.configure.log" 2>&1 || {
  cat "$build.configure.log" >&2
  exit 1
}
cmake --build "$build"
# Node 18 and later would fetch() the .wasm and the preloaded data by URL and fail on a path.
cd "$build"
node --no-experimental-fetch smoke.js

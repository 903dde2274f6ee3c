#!/usr/bin/env bash
# The browser part of CI: builds the page with the test programs for node (scripts/web.sh), plays
# it in headless Chromium (tests/web/play.js: the first-run flow by touch, levels won by the win
# bot, a reload and a browser restart that keep the level and the wallet, the page judged
# installable, a level won with the network cut, a new version replacing the cached one;
# screenshots in build/web-test/shots), checks that seeded runs under node build the same towers
# as the native program (tests/web/node_runs.py), and runs the config, tower, ball and UI test
# programs and the table of random draws under node.
#   bash scripts/web-test.sh [NATIVE_BUILD]   (default build/release, built if missing)
# RINGFALL_WEB_CACHE keeps the libraries built from Debian's sources between clones (CI points it
# outside the clone); Chromium is Debian's, playwright-core npm's (tests/web/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build/release}
tree=build/web-build
export RINGFALL_WEB_CACHE=${RINGFALL_WEB_CACHE:-/var/cache/ringfall-web}
start=$SECONDS
step() {
  echo "web-test: $1 ($((SECONDS - start)) s)"
}

step "browser tools"
bash scripts/web/browser-tools.sh

step "the page and the programs for node"
# Unity builds (each em++ run starts Python, so fewer, larger sources build faster) and the tests'
# own code unoptimised, as in the native trees.
RINGFALL_WEB_CMAKE_OPTIONS="-DCMAKE_UNITY_BUILD=ON -DRINGFALL_TESTS=ON -DRINGFALL_TEST_FLAGS=-O0 \
${RINGFALL_WEB_CMAKE_OPTIONS:-}" bash scripts/web.sh

step "test programs under node"
# The node program links meanwhile.
cmake --build "$tree" --target ringfall_node >"$tree/ringfall_node.log" 2>&1 &
linking=$!
ctest --test-dir "$tree" -j"$(nproc)" --output-on-failure
wait "$linking" || {
  cat "$tree/ringfall_node.log" >&2
  exit 1
}

step "seeded runs, native and under node"
[ -x "$native/ringfall" ] || bash scripts/build.sh "$native" Release
python3 tests/web/node_runs.py "$native/ringfall" "$tree/ringfall_node.js" --seeds 1,2,3 --frames 4000

step "playing the page in Chromium"
node tests/web/play.js build/web build/web-test/shots

step "done"

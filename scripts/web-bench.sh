#!/usr/bin/env bash
# Measures the page in headless Chromium at 540×960 (tests/web/bench.js): what a first visit
# fetches, each file raw and gzipped; the first frame after navigation; the frame intervals' median
# and 95th percentile on the seven-day page, the shop, the seven-day page over the shop, and play.
#   bash scripts/web-bench.sh [PAGE_DIR] [--seconds S]    (default build/web, built if missing)
# The figures also go to build/web-test/bench.json. Goals: under 4 MB gzipped, first frame
# within 3 s, median ≤ 17.5 ms and 95th percentile ≤ 20 ms; reported, never failed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web/browser-tools.sh
page=build/web
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then
  page=$1
  shift
fi
if [ ! -f "$page/index.html" ]; then
  bash scripts/web.sh
fi
mkdir -p build/web-test
node tests/web/bench.js "$page" --json build/web-test/bench.json "$@"

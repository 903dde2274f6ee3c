#!/usr/bin/env bash
# A windowed soak: the win bot plays from a level on under Xvfb with the software rasteriser,
# and the game's resident memory is sampled every 15 s into a CSV. By hand, not in CI.
#
#   scripts/soak.sh [--minutes N] [--level N] [--bot MODE] [--cpus LIST] [--display N]
#                   [--bin PROGRAM] [--data DIR] [--out DIR]
#
# OUT/rss.csv holds seconds, RSS, its anonymous part and peak RSS (kB) per sample; OUT/minutes.txt the smallest and
# largest RSS of each minute and the spread after the first one; OUT/game.log the game's log.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=30 level=5000 bot=win cpus=0,1 display=97
bin=build/release/ringfall data=data out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --level) level=$2; shift 2 ;;
    --bot) bot=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --bin) bin=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    *) echo "soak.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
done
[ -n "$out" ] || out=$(mktemp -d /tmp/ringfall-soak.XXXXXX)
command -v Xvfb >/dev/null || { echo "soak.sh: needs Xvfb" >&2; exit 2; }
[ -x "$bin" ] || { echo "soak.sh: no program at '$bin' (build first)" >&2; exit 2; }
mkdir -p "$out"
rm -f "$out"/store.db*

# A save that has just finished the level before the first one played.
python3 - "$out/store.db" "$((level - 1))" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)")
db.execute("INSERT OR REPLACE INTO prefs VALUES('currentLevel', 'int', ?)", (int(sys.argv[2]),))
db.commit()
PY

Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
game=""
stop() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null || true
}
trap stop EXIT
sleep 2

DISPLAY=":$display" LP_NUM_THREADS=2 taskset -c "$cpus" "$bin" --data "$data" --store "$out/store.db" \
  --autoplay "$bot" --log "$out/game.log" >"$out/out.log" 2>&1 &
game=$!
start=$(date +%s)
end=$((start + minutes * 60))
# The anonymous part is the heap and the driver's buffers; the rest, pages of the program and
# its libraries (the rasteriser's compiler among them) as they come into use.
echo "seconds,rss_kb,anon_kb,peak_kb" >"$out/rss.csv"
while kill -0 "$game" 2>/dev/null && [ "$(date +%s)" -lt "$end" ]; do
  t=$(($(date +%s) - start))
  a=$(awk '/^Anonymous:/ {print $2}' "/proc/$game/smaps_rollup" 2>/dev/null || echo "")
  awk -v t="$t" -v a="$a" '/^VmRSS/ {r = $2} /^VmHWM/ {h = $2} END {print t "," r "," a "," h}' \
    "/proc/$game/status" >>"$out/rss.csv"
  sleep 15
done
kill -0 "$game" 2>/dev/null || echo "soak.sh: the game ended early; see $out/out.log" >&2

awk -F, 'NR > 1 && $2 != "" {
    m = int($1 / 60); if (!(m in lo) || $2 < lo[m]) lo[m] = $2; if ($2 > hi[m]) hi[m] = $2
    if (m > last) last = m
    if (m >= 1) { if (!any || $2 < alo) alo = $2; if ($2 > ahi) ahi = $2; any = 1 }
  }
  END {
    print "minute min_mb max_mb"
    for (m = 0; m <= last; ++m) if (m in lo) printf "%d %.1f %.1f\n", m, lo[m] / 1024, hi[m] / 1024
    if (any) printf "after minute 1: %.1f - %.1f MB (spread %.1f MB)\n", alo / 1024, ahi / 1024, (ahi - alo) / 1024
  }' "$out/rss.csv" | tee "$out/minutes.txt"
echo "soak.sh: samples in $out/rss.csv"

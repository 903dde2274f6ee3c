#!/usr/bin/env bash
# Plays the human-like bot from a new player's first start on several seeds and checks that it
# keeps ending games: at least one in every stretch of frames, so no screen holds it for long.
#   bot-stretches.sh [SEEDS [FRAMES [STRETCH [PROGRAM]]]]   (default: 8 seeds, 50000 frames in
#   stretches of 10000, build/release/ringfall)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-8}
frames=${2:-50000}
stretch=${3:-10000}
program=${4:-build/release/ringfall}
[ -x "$program" ] || { echo "bot-stretches: no program at $program (build it first)"; exit 2; }
command -v sqlite3 >/dev/null || { echo "bot-stretches: needs sqlite3 (scripts/setup.sh installs it)"; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run a seed: a dump after each stretch. Endless stamina, as in the kill test: a refill takes
# longer than a stretch, and the bot does not buy stamina; this is about what holds it on a screen.
run() {
  local seed=$1 script="$work/$1.txt" n=0
  sqlite3 "$work/$seed.db" "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);
                            INSERT INTO prefs VALUES('inifiteSpirite', 'int', 1);"
  : >"$script"
  while ((n * stretch < frames)); do
    n=$((n + 1))
    printf 'wait %d\ndump %s\n' "$stretch" "$work/$seed.$n.json" >>"$script"
  done
  echo quit >>"$script"
  "$program" --headless --autoplay human --seed "$seed" --clock 2026-03-07T10:00:00 --fixed-dt 0.016666668 \
    --script "$script" --store "$work/$seed.db" >"$work/$seed.log" 2>&1
}

jobs=$(nproc 2>/dev/null || echo 2)
pids=()
for ((s = 1; s <= seeds; s++)); do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run "$s" &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" -eq 0 ] || { echo "bot-stretches: a run failed"; tail -n 20 "$work"/*.log; exit 1; }

python3 - "$work" "$seeds" "$frames" "$stretch" <<'PY'
import json, math, sys
work, seeds, frames, stretch = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
stretches = math.ceil(frames / stretch)
bad = []
print(f"bot-stretches: games ended in each stretch of {stretch} frames")
for s in range(1, seeds + 1):
    ended, before, doing = [], 0, ""
    for n in range(1, stretches + 1):
        bot = json.load(open(f"{work}/{s}.{n}.json"))["bot"]
        ended.append(bot["gamesEnded"] - before)
        before, doing = bot["gamesEnded"], bot["doing"]
    print(f"  seed {s}: {' '.join(f'{e:3d}' for e in ended)}  (total {before})")
    if min(ended) == 0:
        bad.append(f"seed {s} ended no game in stretch {ended.index(0) + 1} (at the end: {doing})")
for b in bad:
    print("bot-stretches: " + b)
sys.exit(1 if bad else 0)
PY
echo "bot-stretches: every seed ended games in every stretch"

#!/usr/bin/env bash
# Starts the bot on one store again and again and kills it (kill -9) at a random moment each time.
# After every kill the store must be whole, every stored value must read as its kind, and what play
# never takes back must not have gone backwards: the level, the best score, the login days, the
# seven-day count, the coins, diamonds and crowns (the bot never buys) and every owned skin.
# Then it buys a pack with crowns again and again, each time on a fresh store, and kills that at
# a random moment: the price and the goods must be in the store together or not at all.
#   killtest.sh [KILLS [PROGRAM]]   (default: 300 kills of build/release/ringfall, a tenth as many
#                                    purchases, at least 20)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-300}
program=${2:-build/release/ringfall}
[ -x "$program" ] || { echo "killtest: no program at $program (build it first)"; exit 2; }
command -v sqlite3 >/dev/null || { echo "killtest: needs sqlite3 (scripts/setup.sh installs it)"; exit 2; }

work=$(mktemp -d)
# The runs' default log goes there too, not into the real home.
export XDG_STATE_HOME="$work/state"
trap 'rm -rf "$work"' EXIT
store="$work/store.db"
# Endless stamina, so every run can play rather than wait at the stamina shop.
sqlite3 "$store" "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);
                  INSERT INTO prefs VALUES('inifiteSpirite', 'int', 1);"

rising=(currentLevel bestScore loginDays rewardsTimes currentCoin currentDiamond currentCrown)
declare -A last
for k in "${rising[@]}"; do last[$k]=0; done
lastSkins=""

fail() {
  echo "killtest: after kill $1: $2"
  trap - EXIT
  echo "killtest: the store and the last run's output are kept in $work"
  exit 1
}

for ((i = 1; i <= kills; i++)); do
  "$program" --headless --autoplay --seed "$RANDOM" --frames 100000000 --store "$store" >"$work/run.txt" 2>&1 &
  pid=$!
  ms=$((10 + RANDOM % 500))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  # 137 is the kill; a run that ended by itself before it must have ended well.
  if [ "$status" -ne 137 ] && [ "$status" -ne 0 ]; then
    tail -n 20 "$work/run.txt"
    fail "$i" "the run ended by itself with status $status"
  fi

  check=$(sqlite3 "$store" 'PRAGMA integrity_check' 2>&1) || fail "$i" "the store cannot be opened: $check"
  [ "$check" = "ok" ] || fail "$i" "integrity check: $check"
  bad=$(sqlite3 "$store" "SELECT key || ' (' || kind || ', ' || typeof(value) || '): ' || quote(value) FROM prefs WHERE NOT (
           (kind = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR
           (kind = 'float' AND typeof(value) IN ('real', 'integer')) OR
           (kind = 'string' AND typeof(value) = 'text'))")
  [ -z "$bad" ] || fail "$i" "values that do not read as their kind: $bad"

  declare -A now=()
  while IFS='|' read -r key value; do now[$key]=$value; done < <(sqlite3 "$store" "SELECT key, value FROM prefs")
  for k in strMaterial strShopData strHellData; do
    v=${now[$k]-}
    [ -z "$v" ] || [[ "$v" =~ ^-?[0-9]+(,-?[0-9]+){19}$ ]] || fail "$i" "\"$k\" is not 20 numbers: '$v'"
  done
  for k in firstTime lastTime startTime; do
    v=${now[$k]-}
    [ -z "$v" ] || [[ "$v" =~ ^[0-9]+(#[0-9]+){4}$ ]] || fail "$i" "\"$k\" is not a time stamp: '$v'"
  done
  skins=${now[strSkin]-}
  [ -z "$skins" ] || [[ "$skins" =~ ^[01]{20}$ ]] || fail "$i" "\"strSkin\" is not 20 of 0 and 1: '$skins'"
  for ((c = 0; c < ${#lastSkins}; c++)); do
    [ "${lastSkins:c:1}" != 1 ] || [ "${skins:c:1}" = 1 ] || fail "$i" "skin $c was owned and is not: '$lastSkins' → '$skins'"
  done
  [ -z "$skins" ] || lastSkins=$skins
  for k in "${rising[@]}"; do
    v=${now[$k]-0}
    [ "$v" -ge "${last[$k]}" ] || fail "$i" "\"$k\" went back from ${last[$k]} to $v"
    last[$k]=$v
  done
  unset now
done

summary=""
for k in "${rising[@]}"; do summary+=" $k ${last[$k]}"; done
echo "killtest: $kills kills, the store whole and nothing taken back after each; at the end:$summary"

# 500 coins for 5 crowns (pack 15). The kills are spread over the length of a whole run, timed
# here first, as the start-up takes most of it on one machine and little on another.
buys=$((kills / 10 > 20 ? kills / 10 : 20))
printf 'wait 10\ntap ShopButton\nwait 2\ntap GiftItem15\nwait 10\nquit\n' >"$work/buy.txt"
shop="$work/shop.db"
freshShop() {
  rm -f "$shop" "$shop".*
  sqlite3 "$shop" "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value);
                   INSERT INTO prefs VALUES('currentCrown', 'int', 5), ('currentCoin', 'int', 0),
                     ('lastrewards', 'string', '2026#3#7#0#0'), ('isFirstPlay', 'int', 0);"
}
buy=("$program" --headless --clock 2026-03-07T10:00:00 --store "$shop" --script "$work/buy.txt")
freshShop
start=$(date +%s%N)
"${buy[@]}" >"$work/run.txt" 2>&1 || { tail -n 20 "$work/run.txt"; fail "the timed purchase" "it did not end well"; }
runMs=$((($(date +%s%N) - start) / 1000000 + 1))
[ "$(sqlite3 "$shop" "SELECT value FROM prefs WHERE key = 'currentCoin'")" = 500 ] ||
  fail "the timed purchase" "a whole run did not buy the pack"
bought=0
for ((i = 1; i <= buys; i++)); do
  freshShop
  "${buy[@]}" >"$work/run.txt" 2>&1 &
  pid=$!
  ms=$((1 + RANDOM % runMs))
  sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  { wait "$pid"; } 2>/dev/null || status=$?
  if [ "$status" -ne 137 ] && [ "$status" -ne 0 ]; then
    tail -n 20 "$work/run.txt"
    fail "purchase $i" "the run ended by itself with status $status"
  fi
  wallet=$(sqlite3 "$shop" "SELECT group_concat(key || '=' || value, ' ') FROM (SELECT key, value FROM prefs
                            WHERE key IN ('currentCrown', 'currentCoin') ORDER BY key)")
  case "$wallet" in
    "currentCoin=0 currentCrown=5") [ "$status" -ne 0 ] || fail "purchase $i" "a whole run bought nothing" ;;
    "currentCoin=500 currentCrown=0") bought=$((bought + 1)) ;;
    *) fail "purchase $i" "the price and the goods are apart: $wallet" ;;
  esac
done
echo "killtest: $buys purchases killed at random over a ${runMs} ms run, each whole or not made ($bought made)"
